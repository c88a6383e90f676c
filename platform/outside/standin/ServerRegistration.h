// What the stand-ins' own modules share: their path as the registry names
// it, the class key an in-process server leaves, the registration entries
// over the classes a module serves, the class object they hand out and its
// making of objects.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "com/ComApi.h"

namespace outside::standin {

// The full path of the module that holds `address` (a static of the
// module's own); empty when it cannot be told whole.
std::u16string ModulePathOf(const void* address);

// CLSID\{clsid} named typeName, and its InprocServer32 naming the module;
// with a progId also the progId's key (named typeName, its CLSID naming
// the class) and the class's ProgID. False, having written what it could,
// when the path is empty or the registry refuses.
bool RegisterInprocServer(REFCLSID clsid, std::u16string_view typeName,
                          std::u16string_view modulePath, std::u16string_view progId = {});

// A class a module serves, with its program id (empty: none).
struct ServedClass {
  CLSID clsid;
  std::u16string_view progId;
};

// A module's DllRegisterServer: each class registered as an in-process
// server of the module that holds `anchor` (a static of the module's own),
// named typeName. S_OK, or SELFREG_E_CLASS from the first class the
// registry refuses (the module's path cannot be told: the first class).
HRESULT RegisterModuleClasses(const void* anchor, std::u16string_view typeName,
                              std::span<const ServedClass> classes);
// A module's DllUnregisterServer: each class's key and its program id's
// key removed, with all below them. S_OK.
HRESULT UnregisterModuleClasses(std::span<const ServedClass> classes);

// The factory's iid interface for the caller; the caller's reference to
// the factory is let go of either way.
HRESULT HandOutClassObject(IClassFactory* factory, REFIID iid, void** object);

// A class object's CreateInstance: aggregation is refused, else the object
// `make` answers (with the one reference it is made with) is handed out as
// iid and that reference let go of, so that an interface it lacks leaves
// nothing alive.
template <class Make>
HRESULT CreateObject(IUnknown* outer, REFIID iid, void** object, Make make) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (outer) return CLASS_E_NOAGGREGATION;
  auto* made = make();
  const HRESULT hr = made->QueryInterface(iid, object);
  made->Release();
  return hr;
}

}  // namespace outside::standin
