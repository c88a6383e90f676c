// Handle values: none reads as the small error answers (up to 32) that
// calls such as ExtractIcon give in place of a handle, whose callers test a
// handle's low word.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "win/Gdi.h"
#include "win/Handles.h"

namespace {

// Makes more handles than a low word counts, so the slot numbers pass a
// multiple of 65,536 at least once; exits with the number of handles whose
// low word is 32 or less (capped).
[[noreturn]] void MakeHandlesAndExit() {
  constexpr size_t kHandles = 0x10000 + 64;
  std::vector<HBRUSH> brushes;
  brushes.reserve(kHandles);
  int small = 0;
  for (size_t i = 0; i < kHandles; ++i) {
    HBRUSH brush = CreateSolidBrush(0x123456);
    if (!brush) std::_Exit(100);
    if ((BwHandleValue(brush) & 0xFFFF) <= 32 && small < 99) ++small;
    brushes.push_back(brush);
  }
  for (HBRUSH brush : brushes) DeleteObject(brush);
  std::_Exit(small);
}

// In a process of its own: the tens of thousands of freed slots would
// otherwise wait in the table's reuse line for the rest of the run.
TEST(HandleValuesTest, NoHandlesLowWordReadsAsAnErrorAnswer) {
  EXPECT_EXIT(MakeHandlesAndExit(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
