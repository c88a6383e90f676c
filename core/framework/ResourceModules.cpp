#include "ResourceModules.h"

#include <initializer_list>

#include "zidu/ModuleState.h"

namespace core {

HMODULE FindResourceModule(WORD type, WORD id) {
  // The core's own module last: its records and templates are found also
  // while a caller outside the core (the run time calling a native) holds
  // the current module state.
  const AFX_MODULE_STATE* own = AfxGetStaticModuleState();
  for (HMODULE module : {AfxGetResourceHandle(), AfxGetInstanceHandle(),
                         own ? own->m_hCurrentResourceHandle : nullptr}) {
    if (module && FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type)))
      return module;
  }
  return nullptr;
}

}  // namespace core
