// The drawing component's library registered as an installation leaves
// it, for the tests that make its document control as the host does.
#pragma once

#include "com/ComApi.h"
#include "win/Modules.h"

namespace coretest {

inline HRESULT RegisterDrawingComponent() {
  using EntryFn = HRESULT (*)();
  HMODULE lib = LoadLibraryW(u"BWDRAV11.dll");
  if (!lib) return E_FAIL;
  auto registerServer = reinterpret_cast<EntryFn>(GetProcAddress(lib, "DllRegisterServer"));
  const HRESULT hr = registerServer ? registerServer() : E_FAIL;
  FreeLibrary(lib);
  return hr;
}

}  // namespace coretest
