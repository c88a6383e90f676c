// libFuzzer entry: every input goes through the compound file reader, the
// element walk and a copy into a new file.
#include <cstddef>
#include <cstdint>

#include "CompoundFileExerciser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  storagetest::ExerciseCompoundFile(data, size);
  return 0;
}
