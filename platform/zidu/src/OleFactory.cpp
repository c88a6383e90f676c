/*
 * Keeps each module's list of class factories, answers COM's requests for class objects from it,
 * and writes or removes the registry entries of classes, controls and type libraries. A factory
 * links itself into its module state's list when constructed and unlinks itself when destroyed.
 * AfxDllGetClassObject searches that list by class ID, and the factory it finds creates objects
 * through OnCreateObject.
 */
#include "zidu/OleFactory.h"

#include <string>

#include "com/ComApi.h"
#include "com/TypeLib.h"
#include "win/Modules.h"
#include "win/Registry.h"
#include "win/Resources.h"
#include "win/Text.h"
#include "zidu/Exceptions.h"

BEGIN_INTERFACE_MAP(COleObjectFactory, CCmdTarget)
  INTERFACE_PART(COleObjectFactory, IID_IClassFactory, ClassFactory)
END_INTERFACE_MAP()

COleObjectFactory::COleObjectFactory(REFCLSID clsid, const CRuntimeClass* runtimeClass,
                                     BOOL multiInstance, LPCTSTR progId,
                                     AFX_MODULE_STATE* state)
    : m_clsid(clsid),
      m_pRuntimeClass(runtimeClass),
      m_bMultiInstance(multiInstance),
      m_strProgID(progId) {
  // A factory is a static object of its module: it belongs to that module.
  m_pModuleState = state;
  // New factories go to the head of the list, so if two carry the same class ID, the one
  // constructed later is found first.
  m_pNextFactory = state->m_pFactoryFirst;
  state->m_pFactoryFirst = this;
}

COleObjectFactory::~COleObjectFactory() {
  // link is the address of the pointer that leads to each factory: first the list head, then each
  // m_pNextFactory. Removing the first factory therefore needs no special case.
  for (COleObjectFactory** link = &m_pModuleState->m_pFactoryFirst; *link;
       link = &(*link)->m_pNextFactory) {
    if (*link == this) {
      *link = m_pNextFactory;
      break;
    }
  }
}

CCmdTarget* COleObjectFactory::OnCreateObject() {
  CObject* object = m_pRuntimeClass ? m_pRuntimeClass->CreateObject() : nullptr;
  // The cast gives null both when nothing was created and when the object is not a CCmdTarget;
  // CreateInstance reports either as E_OUTOFMEMORY.
  return dynamic_cast<CCmdTarget*>(object);
}

BOOL COleObjectFactory::UpdateRegistry(BOOL bRegister) {
  if (!bRegister) return AfxOleUnregisterClass(m_clsid, m_strProgID);
  // The ProgID also serves as the readable type name here.
  return AfxOleRegisterServerClass(m_clsid, m_strProgID, m_strProgID);
}

BOOL COleObjectFactory::UpdateRegistryAll(BOOL bRegister) {
  for (COleObjectFactory* f = AfxGetModuleState()->m_pFactoryFirst; f; f = f->m_pNextFactory) {
    // The first failure ends the walk, and factories handled before it keep their changes.
    if (!f->UpdateRegistry(bRegister)) return FALSE;
  }
  return TRUE;
}

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleObjectFactory, ClassFactory)

HRESULT COleObjectFactory::XClassFactory::CreateInstance(IUnknown* outer, REFIID iid,
                                                         void** object) {
  METHOD_PROLOGUE(COleObjectFactory, ClassFactory)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  if (!object) return E_POINTER;
  *object = nullptr;
  // Aggregation is refused before anything is created, with the caller's pointer already set to
  // null.
  if (outer) return CLASS_E_NOAGGREGATION;
  CCmdTarget* target = nullptr;
  try {
    target = pThis->OnCreateObject();
  } catch (CException* e) {
    // A failed construction is the creation's result; nothing is thrown
    // across the class factory.
    HRESULT hr = COleException::Process(e);
    // Deleted only after Process has drawn the result code from it.
    e->Delete();
    return hr;
  }
  if (!target) return E_OUTOFMEMORY;
  // On success the object has two references, the creator's and the caller's, and the release
  // below leaves one. If the interface is missing, that release drops the only reference and the
  // object goes away.
  HRESULT hr = target->ExternalQueryInterface(&iid, object);
  target->InternalRelease();  // the creator's reference; the caller's stays
  return hr;
}

HRESULT COleObjectFactory::XClassFactory::LockServer(BOOL lock) {
  METHOD_PROLOGUE(COleObjectFactory, ClassFactory)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  if (lock) AfxOleLockApp();
  else AfxOleUnlockApp();
  return S_OK;
}

HRESULT AfxDllGetClassObject(REFCLSID clsid, REFIID iid, LPVOID* object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  for (COleObjectFactory* f = AfxGetModuleState()->m_pFactoryFirst; f; f = f->m_pNextFactory) {
    // The first factory with the class ID gives the final answer, even if it lacks the requested
    // interface; the search does not go on.
    if (f->GetClassID() == clsid) return f->ExternalQueryInterface(&iid, object);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

// S_FALSE is a success code too, so a caller must compare with S_OK rather than use SUCCEEDED.
HRESULT AfxDllCanUnloadNow() { return AfxOleCanExitApp() ? S_OK : S_FALSE; }

namespace {

// A null name stands for the key's default value.
bool SetString(HKEY root, const std::u16string& path, LPCWSTR name, const std::u16string& value) {
  return win::RegWriteString(root, path, name, value);
}

// Makes a key that needs no value. RegCreateKeyExW opens a key that already exists, so registering
// again succeeds.
bool MakeKey(HKEY root, const std::u16string& path) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

std::u16string ModulePath(HINSTANCE instance) {
  WCHAR path[MAX_PATH * 4];
  // The returned length leaves out the terminator and is 0 on failure. The path is then empty,
  // which the registration functions treat as an error.
  DWORD n = GetModuleFileNameW(instance, path, MAX_PATH * 4);
  return std::u16string(path, n);
}

std::u16string Version(WORD major, WORD minor) {
  // Major 1 and minor 2 give "1.2".
  return win::Utf8ToWide(std::to_string(major) + "." + std::to_string(minor));
}

bool RegisterClassKeys(REFCLSID clsid, const std::u16string& progId, const std::u16string& typeName,
                       const std::u16string& modulePath) {
  std::u16string clsidText = com::GuidToString(clsid);
  std::u16string classKey = u"CLSID\\" + clsidText;
  // The chain stops at the first write that fails and does not undo the earlier ones. The module
  // path is tested first, so nothing is written when it is unknown.
  return !modulePath.empty() && SetString(HKEY_CLASSES_ROOT, progId, nullptr, typeName) &&
         SetString(HKEY_CLASSES_ROOT, progId + u"\\CLSID", nullptr, clsidText) &&
         SetString(HKEY_CLASSES_ROOT, classKey, nullptr, typeName) &&
         SetString(HKEY_CLASSES_ROOT, classKey + u"\\ProgID", nullptr, progId) &&
         SetString(HKEY_CLASSES_ROOT, classKey + u"\\InprocServer32", nullptr, modulePath);
}

}  // namespace

CString AfxGetModuleFileName() { return CString(ModulePath(AfxGetInstanceHandle())); }

BOOL AfxOleRegisterServerClass(REFCLSID clsid, LPCTSTR progId, LPCTSTR typeName) {
  // An empty ProgID would address the root itself instead of a key below it, so it is refused
  // along with null.
  if (!progId || !*progId) return FALSE;
  return RegisterClassKeys(clsid, progId, typeName ? typeName : progId,
                           ModulePath(AfxGetInstanceHandle()))
             ? TRUE
             : FALSE;
}

BOOL AfxOleRegisterControlClass(HINSTANCE instance, REFCLSID clsid, LPCTSTR progId,
                                UINT typeNameId, UINT bitmapId, int, DWORD miscStatus,
                                REFGUID tlid, WORD verMajor, WORD verMinor) {
  if (!progId || !*progId) return FALSE;
  CString typeName;
  // Without the string resource, the ProgID stands in as the type name.
  if (!typeName.LoadString(typeNameId)) typeName = progId;
  std::u16string module = ModulePath(instance);
  std::u16string classKey = u"CLSID\\" + com::GuidToString(clsid);
  // The keys common to all classes come first, then those of a control. The Control key is a bare
  // marker, so it is made without a value. The bitmap entry joins module path and resource ID, so
  // ID 5 in C:\a.ocx gives "C:\a.ocx, 5". MiscStatus holds 0 by default, and its subkey 1 holds
  // the flags for the content aspect.
  bool ok = RegisterClassKeys(clsid, progId, typeName.str(), module) &&
            SetString(HKEY_CLASSES_ROOT, classKey + u"\\InprocServer32", u"ThreadingModel",
                      u"Apartment") &&
            MakeKey(HKEY_CLASSES_ROOT, classKey + u"\\Control") &&
            SetString(HKEY_CLASSES_ROOT, classKey + u"\\ToolboxBitmap32", nullptr,
                      module + u", " + win::Utf8ToWide(std::to_string(bitmapId))) &&
            SetString(HKEY_CLASSES_ROOT, classKey + u"\\MiscStatus", nullptr, u"0") &&
            SetString(HKEY_CLASSES_ROOT, classKey + u"\\MiscStatus\\1", nullptr,
                      win::Utf8ToWide(std::to_string(miscStatus))) &&
            SetString(HKEY_CLASSES_ROOT, classKey + u"\\TypeLib", nullptr, com::GuidToString(tlid)) &&
            SetString(HKEY_CLASSES_ROOT, classKey + u"\\Version", nullptr, Version(verMajor, verMinor));
  return ok ? TRUE : FALSE;
}

BOOL AfxOleUnregisterClass(REFCLSID clsid, LPCTSTR progId) {
  std::u16string classKey = u"CLSID\\" + com::GuidToString(clsid);
  // Both deletions run whatever the first one returns, so a failure on the class key does not
  // leave the ProgID key untried.
  LONG a = RegDeleteTreeW(HKEY_CLASSES_ROOT, classKey.c_str());
  // A null or empty ProgID skips this step, so that a recursive deletion is never aimed at
  // HKEY_CLASSES_ROOT itself.
  LONG b = progId && *progId ? RegDeleteTreeW(HKEY_CLASSES_ROOT, progId) : ERROR_SUCCESS;
  // A class that was not registered is unregistered already.
  auto ok = [](LONG r) { return r == ERROR_SUCCESS || r == ERROR_FILE_NOT_FOUND; };
  return ok(a) && ok(b) ? TRUE : FALSE;
}

BOOL AfxOleRegisterTypeLib(HINSTANCE instance, REFGUID tlid, WORD verMajor, WORD verMinor,
                           LPCTSTR name) {
  std::u16string module = ModulePath(instance);
  if (module.empty()) return FALSE;
  // Everything before the last backslash: C:\app\x.ocx gives C:\app, which is registered as the
  // help folder.
  std::u16string folder = module.substr(0, module.find_last_of(u'\\'));
  const com::TypeLibDescription* announced = com::FindModuleTypeLib(instance, tlid);
  // The module's own description is used only if both version numbers match. If it announces 1.0
  // and the caller asks for 1.1, a bare library with just the ID, version and name is registered.
  bool sameVersion = announced && announced->major == verMajor && announced->minor == verMinor;
  const com::TypeLibDescription bare{tlid, verMajor, verMinor, 0, 0, name ? name : u"",
                                     nullptr, nullptr, {}};
  ITypeLib* lib = nullptr;
  if (FAILED(com::CreateTypeLib(sameVersion ? *announced : bare, &lib))) return FALSE;
  HRESULT hr = RegisterTypeLib(lib, module.c_str(), folder.c_str());
  // The library object is needed only for the registration, so its reference is dropped whether or
  // not that worked.
  lib->Release();
  return SUCCEEDED(hr) ? TRUE : FALSE;
}

BOOL AfxOleUnregisterTypeLib(REFGUID tlid, WORD verMajor, WORD verMinor) {
  // Removes only the language-neutral (0) SYS_WIN32 entry; registrations for other languages or
  // systems stay.
  return SUCCEEDED(UnRegisterTypeLib(tlid, verMajor, verMinor, 0, SYS_WIN32)) ? TRUE : FALSE;
}
