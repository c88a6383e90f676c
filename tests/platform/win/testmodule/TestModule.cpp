// A module loaded by name in the tests.
#include "win/Modules.h"
#include "win/OrdinalTable.h"

extern "C" __attribute__((visibility("default"))) int BwTestModuleAnswer() { return 42; }

// Finds the module from the address of a function inside it, so it needs no name or stored handle.
extern "C" __attribute__((visibility("default"))) HMODULE BwTestModuleSelf() {
  return BwModuleFromAddress(reinterpret_cast<const void*>(&BwTestModuleAnswer));
}

// Ordinals 7 and 9 lead to the functions above; the zero entry closes the table.
BW_ORDINAL_TABLE_EXPORT const BwOrdinalEntry BwOrdinalTable[] = {
    {7, reinterpret_cast<FARPROC>(&BwTestModuleAnswer)},
    {9, reinterpret_cast<FARPROC>(&BwTestModuleSelf)},
    {0, nullptr},
};
