// A module that holds only the field descriptors of the profile-record
// tests; the tests make it their resource module.
#include "win/Modules.h"

extern "C" __attribute__((visibility("default"))) HMODULE BwTestRecordsModule() {
  return BwModuleFromAddress(reinterpret_cast<const void*>(&BwTestRecordsModule));
}
