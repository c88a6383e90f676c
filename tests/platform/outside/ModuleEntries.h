// The entries of a stand-in's own module, called as a registration tool
// calls them, and the server the registry names for a class.
#pragma once

#include <string>

#include "ProcessStateGuard.h"
#include "com/ComApi.h"
#include "win/Modules.h"
#include "win/Registry.h"

namespace outsidetest {

// The module loaded until the guard's end; null when it cannot be loaded.
inline HMODULE LoadModule(testsupport::ProcessStateGuard& state, const char16_t* name) {
  HMODULE module = LoadLibraryW(name);
  if (module) state.AtEnd([module] { FreeLibrary(module); });
  return module;
}

// What its entry without arguments ("DllRegisterServer",
// "DllUnregisterServer") answers; E_FAIL when it has no such entry.
inline HRESULT CallEntry(HMODULE module, const char* entry) {
  using EntryFn = HRESULT (*)();
  const auto call = reinterpret_cast<EntryFn>(GetProcAddress(module, entry));
  return call ? call() : E_FAIL;
}

// What its DllGetClassObject answers for the class; a class object handed
// out is let go of.
inline HRESULT ClassObjectAnswer(HMODULE module, REFCLSID clsid) {
  using GetClassObjectFn = HRESULT (*)(REFCLSID, REFIID, void**);
  const auto get = reinterpret_cast<GetClassObjectFn>(GetProcAddress(module, "DllGetClassObject"));
  if (!get) return E_FAIL;
  void* factory = nullptr;
  const HRESULT hr = get(clsid, IID_IClassFactory, &factory);
  if (factory) static_cast<IClassFactory*>(factory)->Release();
  return hr;
}

// The module the class's InprocServer32 key names; empty when none.
inline std::u16string ServerOf(REFCLSID clsid) {
  return win::RegReadString(HKEY_CLASSES_ROOT,
                            u"CLSID\\" + com::GuidToString(clsid) + u"\\InprocServer32", nullptr)
      .value_or(std::u16string());
}

}  // namespace outsidetest
