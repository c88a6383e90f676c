/*
 * Writes and removes the registry entries by which COM finds a module's classes, and hands out
 * class objects. Registration first derives the module's path from an address inside it, then
 * writes keys class by class, stopping at the first failure without undoing earlier ones. Removal
 * goes through the same class list.
 */
#include "ServerRegistration.h"

#include "win/Modules.h"
#include "win/Registry.h"

namespace outside::standin {

namespace {

// The longest path a module's file name is read into.
constexpr DWORD kMostModulePath = 1024;

bool SetDefault(const std::u16string& key, std::u16string_view value) {
  // A null value name writes the key's default value.
  return win::RegWriteString(HKEY_CLASSES_ROOT, key, nullptr, value);
}

}  // namespace

std::u16string ModulePathOf(const void* address) {
  // A null module would name the program instead.
  HMODULE module = BwModuleFromAddress(address);
  if (!module) return {};
  char16_t path[kMostModulePath] = {};
  const DWORD length = GetModuleFileNameW(module, path, kMostModulePath);
  // A path that filled the buffer was cut short: registering it would
  // name a module that is not there.
  if (length == 0 || length >= kMostModulePath) return {};
  return std::u16string(path, length);
}

bool RegisterInprocServer(REFCLSID clsid, std::u16string_view typeName,
                          std::u16string_view modulePath, std::u16string_view progId) {
  if (modulePath.empty()) return false;
  const std::u16string clsidText = com::GuidToString(clsid);
  const std::u16string classKey = u"CLSID\\" + clsidText;
  if (!progId.empty()) {
    const std::u16string progIdKey(progId);
    // The program id and the class point at each other, so either can be looked up from the other.
    if (!SetDefault(progIdKey, typeName) || !SetDefault(progIdKey + u"\\CLSID", clsidText) ||
        !SetDefault(classKey + u"\\ProgID", progId)) {
      return false;
    }
  }
  return SetDefault(classKey, typeName) && SetDefault(classKey + u"\\InprocServer32", modulePath);
}

HRESULT RegisterModuleClasses(const void* anchor, std::u16string_view typeName,
                              std::span<const ServedClass> classes) {
  // An empty path is not checked here: RegisterInprocServer refuses it, so the first class fails
  // before anything is written.
  const std::u16string module = ModulePathOf(anchor);
  for (const ServedClass& served : classes) {
    if (!RegisterInprocServer(served.clsid, typeName, module, served.progId)) {
      return SELFREG_E_CLASS;
    }
  }
  return S_OK;
}

HRESULT UnregisterModuleClasses(std::span<const ServedClass> classes) {
  for (const ServedClass& served : classes) {
    // Results are ignored, so a key that is already gone does not stop the rest from being
    // removed.
    RegDeleteTreeW(HKEY_CLASSES_ROOT, (u"CLSID\\" + com::GuidToString(served.clsid)).c_str());
    if (!served.progId.empty()) {
      // Copied because a string_view need not end in the null the call relies on.
      RegDeleteTreeW(HKEY_CLASSES_ROOT, std::u16string(served.progId).c_str());
    }
  }
  return S_OK;
}

HRESULT HandOutClassObject(IClassFactory* factory, REFIID iid, void** object) {
  const HRESULT hr = factory->QueryInterface(iid, object);
  // On success the caller's new reference keeps the factory alive; on failure nothing from this
  // call does.
  factory->Release();
  return hr;
}

}  // namespace outside::standin
