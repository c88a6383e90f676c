#include "ResourceModules.h"

#include <initializer_list>

#include "zidu/ModuleState.h"

namespace core {

HMODULE FindResourceModule(WORD type, WORD id) {
  for (HMODULE module : {AfxGetResourceHandle(), AfxGetInstanceHandle()}) {
    if (module && FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(type)))
      return module;
  }
  return nullptr;
}

}  // namespace core
