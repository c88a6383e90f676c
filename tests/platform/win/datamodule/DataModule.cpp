// A module whose resources the tests read after loading it as a data file:
// its code must not run then.
#include <stdlib.h>

namespace {

struct LoadMark {
  LoadMark() { ::setenv("BW_TEST_DATA_MODULE_RAN", "1", 1); }
} mark;

}  // namespace
