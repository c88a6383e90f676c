/*
 * Finds classes by CLSID or ProgID and creates their objects. CoCreateInstance asks
 * CoGetClassObject for a factory, which follows a TreatAs entry, then looks among the classes
 * registered in this process, and last loads the server named in the registry. Loaded modules stay
 * in a table by path until CoFreeUnusedLibraries finds that they can go. The module table and the
 * class table are shared by all threads, each under its own mutex, while the initialization count
 * belongs to one thread.
 */
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "com/ComApi.h"
#include "win/Modules.h"
#include "win/Registry.h"
#include "win/Text.h"

namespace {

// Counted per thread: a thread that has not called CoInitialize gets CO_E_NOTINITIALIZED when a
// server would have to be loaded, whatever other threads did.
thread_local int initCount = 0;

using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, LPVOID*);
using CanUnloadNowFn = HRESULT (*)();

struct ComLibraries {
  // Recursive because module code runs while it is held (LoadLibraryW, DllCanUnloadNow) and may
  // come back to this table on the same thread.
  std::recursive_mutex mutex;
  std::map<std::u16string, HMODULE> byPath;
};

ComLibraries& Libraries() {
  // Never deleted, so the table is still valid for code that runs during static destruction at
  // process exit.
  static ComLibraries* libs = new ComLibraries;
  return *libs;
}

struct RegisteredClass {
  CLSID clsid;
  IUnknown* classObject;  // held
};

struct RegisteredClasses {
  std::mutex mutex;
  std::map<DWORD, RegisteredClass> byCookie;
  DWORD nextCookie = 1;
};

RegisteredClasses& Registered() {
  static RegisteredClasses* classes = new RegisteredClasses;
  return *classes;
}

// The class object registered for clsid, with a reference; null when none.
IUnknown* FindRegisteredClass(REFCLSID clsid) {
  RegisteredClasses& r = Registered();
  std::lock_guard lock(r.mutex);
  for (const auto& [cookie, entry] : r.byCookie) {
    if (entry.clsid == clsid) {
      // The reference is taken under the lock; otherwise a revoke on another thread could release
      // the object between the lookup and the return.
      entry.classObject->AddRef();
      return entry.classObject;
    }
  }
  return nullptr;
}

// Reads the default string value of HKEY_CLASSES_ROOT\path.
bool ReadClassesString(const std::u16string& path, std::u16string* out) {
  auto text = win::RegReadString(HKEY_CLASSES_ROOT, path);
  if (!text) return false;
  *out = *text;
  return true;
}

std::u16string ClassKey(REFCLSID clsid) { return u"CLSID\\" + com::GuidToString(clsid); }

constexpr char16_t kTreatAsKey[] = u"\\TreatAs";

HMODULE LoadServer(const std::u16string& path) {
  auto& libs = Libraries();
  std::lock_guard lock(libs.mutex);
  auto it = libs.byPath.find(path);
  if (it != libs.byPath.end()) return it->second;
  HMODULE module = LoadLibraryW(path.c_str());
  // A failed load is not remembered, so the next request for the path tries again.
  if (module) libs.byPath[path] = module;
  return module;
}

}  // namespace

// The first call on a thread gives S_OK, nested ones S_FALSE; both raise the count, so both need a
// matching CoUninitialize.
HRESULT CoInitialize(LPVOID) { return initCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  // An extra call at zero does nothing. Just the call that brings this thread's count to zero
  // looks for modules to free.
  if (initCount > 0 && --initCount == 0) CoFreeUnusedLibraries();
}

HRESULT CoDisconnectObject(IUnknown* object, DWORD) { return object ? S_OK : E_INVALIDARG; }

// A size of zero still allocates one byte, so null means out of memory and nothing else.
LPVOID CoTaskMemAlloc(size_t size) { return std::malloc(size ? size : 1); }
void CoTaskMemFree(LPVOID block) { std::free(block); }

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  std::u16string text;
  if (!ReadClassesString(std::u16string(progId) + u"\\CLSID", &text)) return CO_E_CLASSSTRING;
  GUID g{};
  if (!com::ParseGuid(win::WideToUtf8(text), &g)) return CO_E_CLASSSTRING;
  *clsid = g;
  return S_OK;
}

// The text is allocated with CoTaskMemAlloc and belongs to the caller, who frees it with
// CoTaskMemFree. On failure *progId is left as it was.
HRESULT ProgIDFromCLSID(REFCLSID clsid, LPOLESTR* progId) {
  if (!progId) return E_INVALIDARG;
  std::u16string text;
  if (!ReadClassesString(ClassKey(clsid) + u"\\ProgID", &text)) return REGDB_E_CLASSNOTREG;
  auto* out = static_cast<LPOLESTR>(CoTaskMemAlloc((text.size() + 1) * sizeof(OLECHAR)));
  if (!out) return E_OUTOFMEMORY;
  std::copy(text.begin(), text.end(), out);
  out[text.size()] = u'\0';
  *progId = out;
  return S_OK;
}

HRESULT CLSIDFromString(LPCOLESTR text, LPCLSID clsid) {
  if (!text || !clsid) return E_INVALIDARG;
  GUID g{};
  // An opening brace decides: such text must parse as a GUID and is not tried as a ProgID; other
  // text is looked up in the registry.
  if (text[0] == u'{') {
    if (!com::ParseGuid(win::WideToUtf8(text), &g)) return CO_E_CLASSSTRING;
    *clsid = g;
    return S_OK;
  }
  return CLSIDFromProgID(text, clsid);
}

HRESULT IIDFromString(LPCOLESTR text, IID* iid) {
  if (!text || !iid) return E_INVALIDARG;
  GUID g{};
  if (!com::ParseGuid(win::WideToUtf8(text), &g)) return E_INVALIDARG;
  *iid = g;
  return S_OK;
}

BOOL CoIsOle1Class(REFCLSID clsid) {
  static constexpr BYTE kOleTail[8] = {0xC0, 0, 0, 0, 0, 0, 0, 0x46};
  // The upper half of Data1 must be 3 and the lower half is free:
  // 00030001-0000-0000-C000-000000000046 gives 0x00030001 >> 16 = 3 and passes, while 00000003
  // with the same rest gives 0 and fails.
  if ((clsid.Data1 >> 16) != 0x0003 || clsid.Data2 != 0 || clsid.Data3 != 0) return FALSE;
  return std::memcmp(clsid.Data4, kOleTail, sizeof(kOleTail)) == 0 ? TRUE : FALSE;
}

HRESULT CoGetTreatAsClass(REFCLSID clsid, LPCLSID treatAs) {
  if (!treatAs) return E_POINTER;
  *treatAs = clsid;
  std::u16string text;
  CLSID other{};
  // One step is followed, not a chain: if A is treated as B and B as C, asking for A gives B. A
  // missing, unreadable or self-referring entry leaves the class itself in *treatAs with S_FALSE.
  if (!ReadClassesString(ClassKey(clsid) + kTreatAsKey, &text) ||
      FAILED(CLSIDFromString(text.c_str(), &other)) || other == clsid) {
    return S_FALSE;
  }
  *treatAs = other;
  return S_OK;
}

HRESULT CoTreatAsClass(REFCLSID clsid, REFCLSID treatAs) {
  const std::u16string key = ClassKey(clsid) + kTreatAsKey;
  // The null CLSID or the class itself ends the emulation by removing the key; the result is S_OK
  // even if there was no key.
  if (treatAs == CLSID{} || treatAs == clsid) {
    RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
    return S_OK;
  }
  return win::RegWriteString(HKEY_CLASSES_ROOT, key, nullptr, com::GuidToString(treatAs))
             ? S_OK
             : REGDB_E_WRITEREGDB;
}

HRESULT CoGetClassObject(REFCLSID requested, DWORD context, LPVOID, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  CLSID clsid{};
  // The result can be ignored because clsid is filled in either way, with the replacement or with
  // the requested class.
  CoGetTreatAsClass(requested, &clsid);
  // Registered classes are served before the checks of initialization and context, so they are
  // found even on a thread that has not called CoInitialize.
  if (IUnknown* registered = FindRegisteredClass(clsid)) {
    const HRESULT hr = registered->QueryInterface(iid, object);
    registered->Release();
    return hr;
  }
  if (initCount == 0) return CO_E_NOTINITIALIZED;
  if (!(context & (CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER))) return REGDB_E_CLASSNOTREG;
  std::u16string path;
  if (!ReadClassesString(ClassKey(clsid) + u"\\InprocServer32", &path)) return REGDB_E_CLASSNOTREG;
  HMODULE module = LoadServer(path);
  if (!module) return CO_E_DLLNOTFOUND;
  auto getClassObject =
      reinterpret_cast<GetClassObjectFn>(GetProcAddress(module, "DllGetClassObject"));
  if (!getClassObject) return CO_E_ERRORINDLL;
  return getClassObject(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                         LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  IClassFactory* factory = nullptr;
  HRESULT hr = CoGetClassObject(clsid, context, nullptr, IID_IClassFactory,
                                reinterpret_cast<LPVOID*>(&factory));
  if (FAILED(hr)) return hr;
  hr = factory->CreateInstance(outer, iid, object);
  // The factory is needed for this one call; the created object has its own reference in *object.
  factory->Release();
  return hr;
}

void CoFreeUnusedLibraries() {
  std::map<std::u16string, HMODULE> unused;
  {
    auto& libs = Libraries();
    std::lock_guard lock(libs.mutex);
    for (auto it = libs.byPath.begin(); it != libs.byPath.end();) {
      auto canUnload =
          reinterpret_cast<CanUnloadNowFn>(GetProcAddress(it->second, "DllCanUnloadNow"));
      // A module without DllCanUnloadNow, or one that answers other than S_OK, stays loaded and in
      // the table.
      if (canUnload && canUnload() == S_OK) {
        unused.insert(*it);
        it = libs.byPath.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Freed after the lock is released, so code that modules run while unloading does not hold up
  // other threads at the table.
  for (auto& [_, module] : unused) FreeLibrary(module);
}

HRESULT CoRegisterClassObject(REFCLSID clsid, IUnknown* classObject, DWORD, DWORD, DWORD* cookie) {
  if (!classObject || !cookie) return E_INVALIDARG;
  *cookie = 0;
  if (IUnknown* existing = FindRegisteredClass(clsid)) {
    // FindRegisteredClass added a reference that is not needed here, as the lookup only tests for
    // a second registration of the class.
    existing->Release();
    return CO_E_OBJISREG;
  }
  RegisteredClasses& r = Registered();
  std::lock_guard lock(r.mutex);
  classObject->AddRef();
  *cookie = r.nextCookie++;
  r.byCookie[*cookie] = RegisteredClass{clsid, classObject};
  return S_OK;
}

HRESULT CoRevokeClassObject(DWORD cookie) {
  IUnknown* classObject = nullptr;
  {
    RegisteredClasses& r = Registered();
    std::lock_guard lock(r.mutex);
    auto it = r.byCookie.find(cookie);
    if (it == r.byCookie.end()) return CO_E_OBJNOTREG;
    classObject = it->second.classObject;
    r.byCookie.erase(it);
  }
  // Released outside the lock: the last Release may run the class object's destructor, and the
  // mutex is not recursive, so a call from there into the class table would deadlock.
  classObject->Release();
  return S_OK;
}
