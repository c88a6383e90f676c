// The folder history and floppy drive of the typed-data library's
// stand-in: one history for every handle, newest first and bounded, a
// closed handle refused, and a floppy drive only when one is named.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bwvda/VdaFolderHistory.h"

namespace {

// Two handles are open at once, so what one adds or clears has to show when the other reads. The
// history, the open-handle count and the floppy root outlive a single call, so the fixture resets
// them before and after each test; the exact counts and the missing drive rely on that clean
// start.
class VdaFolderHistoryTest : public testing::Test {
 protected:
  void SetUp() override { BwVdaResetFolderHistory(); }
  void TearDown() override { BwVdaResetFolderHistory(); }
};

TEST_F(VdaFolderHistoryTest, EveryHandleReachesOneHistoryNewestFirst) {
  VdaFolderHistory first = 0, second = 0;
  ASSERT_EQ(VdaOpenFolderHistory(&first), 0);
  ASSERT_EQ(VdaOpenFolderHistory(&second), 0);
  EXPECT_GT(first, 0);
  EXPECT_NE(first, second);
  EXPECT_EQ(VdaAddFolderHistory(first, u"C:\\a"), 0);
  EXPECT_EQ(VdaAddFolderHistory(second, u"C:\\b"), 0);
  EXPECT_EQ(VdaAddFolderHistory(first, u"C:\\a"), 0);  // moves to the top
  EXPECT_EQ(VdaAddFolderHistory(first, u""), kVdaErrBadName);
  std::vector<std::u16string> folders;
  ASSERT_EQ(VdaReadFolderHistory(second, &folders), 0);
  // Added as a, b, a: the repeat leaves two entries, not three, with a ahead of b.
  EXPECT_EQ(folders, (std::vector<std::u16string>{u"C:\\a", u"C:\\b"}));
  // Limit + 3 distinct names join the two entries already held, so five must drop out for the size
  // to equal the limit.
  for (int i = 0; i < kVdaFolderHistoryLimit + 3; ++i) {
    VdaAddFolderHistory(first, (u"C:\\f" + std::u16string(1, static_cast<char16_t>(u'A' + i))).c_str());
  }
  ASSERT_EQ(VdaReadFolderHistory(first, &folders), 0);
  EXPECT_EQ(folders.size(), static_cast<size_t>(kVdaFolderHistoryLimit));
  EXPECT_EQ(VdaClearFolderHistory(second), 0);
  ASSERT_EQ(VdaReadFolderHistory(first, &folders), 0);
  EXPECT_TRUE(folders.empty());
  // Clearing empties the list but closes no handle.
  EXPECT_EQ(BwVdaFolderHistoryHandles(), 2);
  EXPECT_EQ(VdaCloseFolderHistory(first), 0);
  EXPECT_EQ(VdaCloseFolderHistory(first), kVdaErrBadHandle);
  EXPECT_EQ(VdaAddFolderHistory(first, u"C:\\a"), kVdaErrBadHandle);
  EXPECT_EQ(VdaClearFolderHistory(0), kVdaErrBadHandle);
  EXPECT_EQ(VdaCloseFolderHistory(second), 0);
  EXPECT_EQ(BwVdaFolderHistoryHandles(), 0);
}

TEST_F(VdaFolderHistoryTest, TheFloppyDriveIsThereOnlyWhenNamed) {
  std::u16string root = u"unchanged";
  EXPECT_EQ(VdaGetFloppyDrive(&root), kVdaErrNotFound);
  // A failed call leaves the caller's string untouched.
  EXPECT_EQ(root, u"unchanged");
  BwVdaSetFloppyDrive(u"A:\\");
  ASSERT_EQ(VdaGetFloppyDrive(&root), 0);
  EXPECT_EQ(root, u"A:\\");
  // A drive is named here, so the error comes from the null pointer alone.
  EXPECT_EQ(VdaGetFloppyDrive(nullptr), kVdaErrBadObject);
}

}  // namespace
