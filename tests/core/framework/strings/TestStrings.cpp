// A module that holds only the string resources of the wide-string tests;
// the tests make it their resource module.
#include "win/Modules.h"

extern "C" __attribute__((visibility("default"))) HMODULE BwTestStringsModule() {
  return BwModuleFromAddress(reinterpret_cast<const void*>(&BwTestStringsModule));
}
