// A module that holds only the bitmaps and strings of the toolbar tests;
// the tests make it their toolbars' resource module.
#include "win/Modules.h"

extern "C" __attribute__((visibility("default"))) HMODULE BwTestToolbarModule() {
  return BwModuleFromAddress(reinterpret_cast<const void*>(&BwTestToolbarModule));
}
