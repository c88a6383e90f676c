// libFuzzer entry: every input is handed to the store's record entries as a
// caller's record; a broken rule of the exerciser stops the run.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "FigureStoreExerciser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static HFDM store = FdmCreateStore();
  static FDMPAGESET pageSet = [] {
    FDMPAGESET made{};
    FdmCreatePageSet(store, &made, 1, 0);
    return made;
  }();
  fdmtest::FigureStoreExerciser exerciser(store, pageSet, 1);
  if (const char* broken = exerciser.Exercise(data, size)) {
    std::fprintf(stderr, "broken: %s\n", broken);
    __builtin_trap();
  }
  return 0;
}
