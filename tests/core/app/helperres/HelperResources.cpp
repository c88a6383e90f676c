// A module that holds only the resources of the shared-helper tests: the
// tests load it and read its resources through the helpers.
#include "win/Modules.h"

extern "C" __attribute__((visibility("default"))) HMODULE BwTestHelperResourcesModule() {
  return BwModuleFromAddress(reinterpret_cast<const void*>(&BwTestHelperResourcesModule));
}
