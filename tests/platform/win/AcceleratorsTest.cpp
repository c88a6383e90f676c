// Accelerator tables loaded from a module's resources and built by callers.
#include <gtest/gtest.h>

#include <vector>

#include "win/Accelerators.h"
#include "win/Modules.h"
#include "win/Resources.h"

namespace {

constexpr WORD kTestTable = 300;

bool SameEntry(const ACCEL& a, const ACCEL& b) {
  return a.fVirt == b.fVirt && a.key == b.key && a.cmd == b.cmd;
}

std::vector<ACCEL> EntriesOf(HACCEL table) {
  std::vector<ACCEL> entries(static_cast<size_t>(CopyAcceleratorTableW(table, nullptr, 0)));
  CopyAcceleratorTableW(table, entries.data(), static_cast<int>(entries.size()));
  return entries;
}

TEST(Accelerators, LoadReadsTheEntriesWithTheirModifiersAndWithoutTheEndMark) {
  HACCEL table = LoadAcceleratorsW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(kTestTable));
  ASSERT_NE(table, nullptr);
  const ACCEL expected[] = {{FVIRTKEY | FCONTROL, 0x41, 1001},
                            {FVIRTKEY | FSHIFT | FALT, 0x42, 1002},
                            {FVIRTKEY, 0x0D, 1003}};
  const std::vector<ACCEL> entries = EntriesOf(table);
  ASSERT_EQ(entries.size(), 3u);
  for (size_t i = 0; i < entries.size(); ++i) {
    EXPECT_TRUE(SameEntry(entries[i], expected[i])) << i;
  }
}

TEST(Accelerators, LoadingTheSameTableAgainAnswersTheSameHandle) {
  HINSTANCE self = GetModuleHandleW(nullptr);
  HACCEL first = LoadAcceleratorsW(self, MAKEINTRESOURCEW(kTestTable));
  EXPECT_EQ(LoadAcceleratorsA(self, MAKEINTRESOURCEA(kTestTable)), first);
  EXPECT_EQ(LoadAcceleratorsW(self, MAKEINTRESOURCEW(kTestTable + 1)), nullptr);
}

TEST(Accelerators, CopyCutsToTheGivenCountAndRefusesAForeignHandle) {
  const ACCEL built[] = {{FVIRTKEY, 0x20, 7}, {FVIRTKEY | FSHIFT, 0x08, 8}};
  HACCEL table = CreateAcceleratorTableW(built, 2);
  ASSERT_NE(table, nullptr);
  ACCEL one[1]{};
  EXPECT_EQ(CopyAcceleratorTableW(table, one, 1), 1);
  EXPECT_TRUE(SameEntry(one[0], built[0]));
  EXPECT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 2);
  EXPECT_TRUE(DestroyAcceleratorTable(table));
  EXPECT_FALSE(DestroyAcceleratorTable(table));
  EXPECT_EQ(CopyAcceleratorTableW(table, nullptr, 0), 0);
  EXPECT_EQ(CreateAcceleratorTableW(built, 0), nullptr);
}

}  // namespace
