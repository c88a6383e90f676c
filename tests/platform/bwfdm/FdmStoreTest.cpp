/*
 * Checks the figures kept in a page set: records are appended, inserted, replaced, deleted and
 * read back by an index that starts at 0. The contents live in movable-memory blocks whose handles
 * the page set holds, while the store remembers which page is read and which is edited, so a test
 * selects both before it works by index. Calls that are given the page set and a page number need
 * no such selection. A refusal shows in the return value and its reason in FdmGetLastError.
 * Because the figures are in the blocks, a transaction on the blocks also covers the figures.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"

namespace {

using fdmtest::Rec;

class FdmStoreTest : public testing::Test {
 protected:
  void SetUp() override {
    store_ = FdmCreateStore();
    ASSERT_EQ(FdmCreatePageSet(store_, &set_, 3, 0), 1);
  }
  // The caller frees the set's blocks itself. The store is told of the set first, while the
  // handles are still valid, and is destroyed last.
  void TearDown() override {
    FdmRefreshPageInfo(store_, &set_);
    for (uint32_t block : set_.blocks) MiscBlockFree(block);
    FdmDestroyStore(store_);
  }

  // Reads and edits by index follow two separate selections; with only one of them set, a test
  // could change one page and read another. A failed ASSERT in here leaves only this helper, and
  // the calling test runs on.
  void SelectBoth(int page) {
    ASSERT_EQ(FdmSelectPage(store_, &set_, page), 1);
    ASSERT_EQ(FdmSelectEditPage(store_, &set_, page), 1);
  }

  // A failed read gives an empty vector, so comparing it with an expected record fails instead of
  // matching leftover bytes.
  std::vector<uint8_t> ReadWhole(int n) {
    std::vector<uint8_t> buffer(28000);
    int got = FdmReadFigure(store_, n, buffer.data(), int(buffer.size()), FDM_PART_WHOLE);
    buffer.resize(got > 0 ? got : 0);
    return buffer;
  }

  // Copies the raw bytes of the set's blocks, so that two states can be compared even where no
  // figure call looks, as in the text block.
  std::vector<std::string> Blocks() const {
    std::vector<std::string> contents;
    for (uint32_t block : set_.blocks) {
      std::string bytes(MiscBlockSize(block), '\0');
      MiscBlockRead(block, 0, uint32_t(bytes.size()), bytes.data());
      contents.push_back(bytes);
    }
    return contents;
  }

  HFDM store_ = nullptr;
  FDMPAGESET set_{};
};

TEST_F(FdmStoreTest, NewPageSetHasItsSlotsAndNoFigures) {
  // The -1 makes sure that the 0 expected in reserved was written by the call.
  int slots = 0, reserved = -1;
  EXPECT_EQ(FdmGetPageCount(store_, &set_, &slots, &reserved), 1);
  EXPECT_EQ(slots, 3);
  EXPECT_EQ(reserved, 0);
  for (int page = 1; page <= 3; ++page) EXPECT_EQ(FdmGetFigureCount(store_, &set_, page), 0);
  EXPECT_EQ(FdmIsPageEmpty(store_, &set_), 1);
  for (uint32_t block : set_.blocks) EXPECT_NE(block, 0u);
  EXPECT_EQ(MiscBlockSize(set_.blocks[2]), 0u);  // the text block starts empty
}

TEST_F(FdmStoreTest, FiguresAreInsertedReadReplacedAndDeletedByIndex) {
  SelectBoth(2);
  Rec a = fdmtest::Point(1, 2), b = fdmtest::Line(0, 0, 5, 5), c = fdmtest::Point(7, 7);
  // c is appended before b, so the insertion at 1 has to push it back to give a, b, c.
  ASSERT_EQ(FdmAppendFigure(store_, a.data()), 1);
  ASSERT_EQ(FdmAppendFigure(store_, c.data()), 1);
  ASSERT_EQ(FdmInsertFigure(store_, 1, b.data()), 1);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 2), 3);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 0);
  EXPECT_EQ(ReadWhole(0), a.bytes);
  EXPECT_EQ(ReadWhole(1), b.bytes);
  EXPECT_EQ(ReadWhole(2), c.bytes);
  int kind = -1, size = -1;
  EXPECT_EQ(FdmGetFigureInfo(store_, &set_, 2, 1, &kind, &size), 1);
  EXPECT_EQ(kind, 1);
  EXPECT_EQ(size, 32);
  // An index just past the last figure is no error for this call: it succeeds, and the size of 0
  // tells that nothing is there.
  EXPECT_EQ(FdmGetFigureInfo(store_, &set_, 2, 3, &kind, &size), 1);
  EXPECT_EQ(size, 0);  // absent

  ASSERT_EQ(FdmSetFigureMark(store_, 1, 1), 1);
  Rec longer = fdmtest::Polyline({{0, 0}, {1, 1}, {2, 2}});
  ASSERT_EQ(FdmReplaceFigure(store_, 1, longer.data()), 1);
  EXPECT_EQ(ReadWhole(1), longer.bytes);
  EXPECT_EQ(FdmGetFigureMark(store_, 1), 1);  // a replaced figure keeps its mark
  EXPECT_EQ(ReadWhole(2), c.bytes);

  ASSERT_EQ(FdmDeleteFigure(store_, 0), 1);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 2), 2);
  EXPECT_EQ(ReadWhole(0), longer.bytes);
  EXPECT_EQ(FdmIsPageEmpty(store_, &set_), 0);
}

TEST_F(FdmStoreTest, ChangesInOneSlotLeaveTheOthersAlone) {
  for (int page = 1; page <= 3; ++page) {
    SelectBoth(page);
    for (int i = 0; i < 2; ++i) {
      Rec p = fdmtest::Point(page, i);
      ASSERT_EQ(FdmAppendFigure(store_, p.data()), 1);
    }
  }
  // Slot 2 lies between the other two, so a wrong boundary after its changes would show in slot 3.
  // Its figures go from p0, p1 to big, p0, p1 and, once index 2 is deleted, to big, p0.
  SelectBoth(2);
  Rec big = fdmtest::Polyline({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}});
  ASSERT_EQ(FdmInsertFigure(store_, 0, big.data()), 1);
  ASSERT_EQ(FdmDeleteFigure(store_, 2), 1);
  EXPECT_EQ(ReadWhole(0), big.bytes);
  EXPECT_EQ(ReadWhole(1), fdmtest::Point(2, 0).bytes);
  for (int page : {1, 3}) {
    SelectBoth(page);
    EXPECT_EQ(FdmGetFigureCount(store_, &set_, page), 2);
    EXPECT_EQ(ReadWhole(0), fdmtest::Point(page, 0).bytes);
    EXPECT_EQ(ReadWhole(1), fdmtest::Point(page, 1).bytes);
  }
}

TEST_F(FdmStoreTest, ReadFigurePartGivesAGroupsName) {
  SelectBoth(1);
  Rec group = fdmtest::Composite({fdmtest::Point(0, 0)});
  // Makes room for the chain, which takes 4 + 16 = 20 bytes. The append sees only a pointer and
  // goes by the record's own length word, so the spare bytes are not stored.
  group.bytes.resize(200);
  ASSERT_EQ(FdmSetFigureData(store_, group.data(), 1, "master-name-0001", 16), 1);
  ASSERT_EQ(FdmAppendFigure(store_, group.data()), 1);
  char name[16] = {};
  int length = 0;
  ASSERT_EQ(FdmReadFigurePart(store_, 0, 1, name, sizeof name, &length), 1);
  EXPECT_EQ(length, 16);
  EXPECT_EQ(std::string(name, 16), "master-name-0001");
  EXPECT_EQ(FdmReadFigurePart(store_, 0, 2, name, sizeof name, &length), 0);
  EXPECT_EQ(length, 0);
}

TEST_F(FdmStoreTest, HeadPartAndInformationBlock) {
  SelectBoth(1);
  // The ends are given out of order on purpose: the information block holds sorted bounds,
  // smallest x -30, largest x 10, smallest y 20, largest y 40. The 5 put into the record's first
  // byte comes back at offset 22.
  Rec line = fdmtest::Line(10, 20, -30, 40);
  line.bytes[0] = 5;
  ASSERT_EQ(FdmAppendFigure(store_, line.data()), 1);
  ASSERT_EQ(FdmSetFigureMark(store_, 0, 1), 1);
  uint8_t info[FDM_FIGURE_INFO_BYTES] = {};
  ASSERT_EQ(FdmReadFigureHeader(store_, 0, info), 1);
  Rec view(FDM_FIGURE_INFO_BYTES, 0);
  std::copy(info, info + FDM_FIGURE_INFO_BYTES, view.bytes.begin());
  EXPECT_EQ(view.ReadI32LE(0), 32);
  EXPECT_EQ(info[4], 1);
  EXPECT_EQ(info[5], FDM_INFO_PRESENT | FDM_INFO_MARKED);
  EXPECT_EQ(view.ReadI32LE(6), -30);
  EXPECT_EQ(view.ReadI32LE(10), 10);
  EXPECT_EQ(view.ReadI32LE(14), 20);
  EXPECT_EQ(view.ReadI32LE(18), 40);
  EXPECT_EQ(view.ReadU16LE(22), 5);

  // A whole read into too small a buffer is refused, not cut short. The head read below succeeds
  // and reports 32, the same length as the information block gives.
  uint8_t small[8];
  EXPECT_EQ(FdmReadFigure(store_, 0, small, sizeof small, FDM_PART_WHOLE), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_TOO_LARGE);
  uint8_t head[FDM_HEAD_BYTES];
  EXPECT_EQ(FdmReadFigure(store_, 0, head, sizeof head, FDM_PART_HEAD), 32);
}

TEST_F(FdmStoreTest, RefusalsRecordTheirCodes) {
  Rec point = fdmtest::Point(0, 0);
  EXPECT_EQ(FdmAppendFigure(store_, point.data()), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_FIGURE);  // no edit page chosen
  EXPECT_EQ(FdmSelectPage(store_, &set_, 4), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_FIGURE);
  SelectBoth(1);
  EXPECT_EQ(FdmDeleteFigure(store_, 0), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_FIGURE);
  Rec huge(6502, 6);
  huge.U16(4, 6502);
  EXPECT_EQ(FdmAppendFigure(store_, huge.data()), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
  // A failed count is -1, because 0 is a valid answer for an empty page.
  FDMPAGESET bogus{{0, 0, 0, 0}};
  EXPECT_EQ(FdmGetFigureCount(store_, &bogus, 1), -1);
  EXPECT_LT(FdmGetLastError(store_), 0);  // the memory library's bad-handle code
}

TEST_F(FdmStoreTest, APlannedAppendFailureStoresNothingAndRecordsItsReason) {
  SelectBoth(1);
  // The last argument is the number of calls let through first: with 1, the first append works,
  // the second fails with the planned code and the third works again.
  BwFdmProbe().PlanFailure("FdmAppendFigure", FDM_ERROR_BLOCK_MEMORY, 1);
  Rec point = fdmtest::Point(0, 0);
  EXPECT_EQ(FdmAppendFigure(store_, point.data()), 1);
  EXPECT_EQ(FdmAppendFigure(store_, point.data()), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BLOCK_MEMORY);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 1);
  EXPECT_EQ(FdmAppendFigure(store_, point.data()), 1) << "the plan is used up";
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 2);
}

TEST_F(FdmStoreTest, APlannedReadFailureReadsNothingAndRecordsItsReason) {
  SelectBoth(1);
  Rec point = fdmtest::Point(0, 0);
  ASSERT_EQ(FdmAppendFigure(store_, point.data()), 1);
  BwFdmProbe().PlanFailure("FdmReadPageFigure", FDM_ERROR_BLOCK_MEMORY, 1);
  std::vector<uint8_t> buffer(256, 0xAB);
  EXPECT_GT(FdmReadPageFigure(store_, &set_, 1, 0, buffer.data(), 256, FDM_PART_WHOLE, nullptr), 0);
  // The first read has filled the buffer, so it is reset; otherwise an untouched buffer could not
  // be told after the failed read.
  std::fill(buffer.begin(), buffer.end(), 0xAB);
  EXPECT_EQ(FdmReadPageFigure(store_, &set_, 1, 0, buffer.data(), 256, FDM_PART_WHOLE, nullptr), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BLOCK_MEMORY);
  EXPECT_EQ(buffer, std::vector<uint8_t>(256, 0xAB)) << "nothing read";
  EXPECT_GT(FdmReadPageFigure(store_, &set_, 1, 0, buffer.data(), 256, FDM_PART_WHOLE, nullptr), 0)
      << "the plan is used up";
}

TEST_F(FdmStoreTest, RecordWhosePointsRunPastItsLengthIsNotStored) {
  SelectBoth(1);
  Rec poly = fdmtest::Polyline({{0, 0}, {5, 5}});
  // The record's length still fits two points, but the word at 16 now claims 40, which would be
  // read from behind its end.
  poly.U16(16, 40);
  EXPECT_EQ(FdmAppendFigure(store_, poly.data()), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 0);
}

TEST_F(FdmStoreTest, DeleteListClearAndCopyWorkOnWholePages) {
  SelectBoth(1);
  for (int i = 0; i < 5; ++i) {
    Rec p = fdmtest::Point(i, i);
    ASSERT_EQ(FdmAppendFigure(store_, p.data()), 1);
  }
  // Indices must ascend. The refused list must also leave the page whole, since the count of 3
  // below is 5 - 2.
  const int32_t descending[] = {3, 1};
  EXPECT_EQ(FdmDeleteFigureList(store_, 2, descending), 0);
  // Both indices mean places before the call: (1, 1) and (3, 3) go, and the points 0, 2 and 4
  // stay. Deleted one after the other, index 3 would by then be (4, 4).
  const int32_t list[] = {1, 3};
  ASSERT_EQ(FdmDeleteFigureList(store_, 2, list), 1);
  ASSERT_EQ(FdmGetFigureCount(store_, &set_, 1), 3);
  EXPECT_EQ(ReadWhole(1), fdmtest::Point(2, 2).bytes);
  EXPECT_EQ(ReadWhole(2), fdmtest::Point(4, 4).bytes);

  FDMPAGESET other{};
  ASSERT_EQ(FdmCreatePageSet(store_, &other, 1, 0), 1);
  ASSERT_EQ(FdmCopyPage(store_, &set_, 1, &other, 1), 1);
  EXPECT_EQ(FdmGetFigureCount(store_, &other, 1), 3);
  // The source is cleared before the copy is read, which shows that the copy has figures of its
  // own.
  ASSERT_EQ(FdmClearPage(store_, &set_, 1), 1);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 0);
  ASSERT_EQ(FdmSelectPage(store_, &other, 1), 1);
  EXPECT_EQ(ReadWhole(2), fdmtest::Point(4, 4).bytes);
  for (uint32_t block : other.blocks) MiscBlockFree(block);
}

// Slot 0 keeps the groups that reference figures name, apart from the pages.
TEST_F(FdmStoreTest, SlotZeroHoldsFiguresOfItsOwn) {
  SelectBoth(0);
  Rec master = fdmtest::Composite({fdmtest::Line(0, 0, 400, 200)});
  ASSERT_EQ(FdmAppendFigure(store_, master.data()), 1);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 0), 1);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 0);
  EXPECT_EQ(ReadWhole(0), master.bytes);
  // This call takes no page number: a figure in slot 0 alone is enough to make the set count as
  // not empty.
  EXPECT_EQ(FdmIsPageEmpty(store_, &set_), 0);
  SelectBoth(1);
  Rec point = fdmtest::Point(1, 2);
  ASSERT_EQ(FdmAppendFigure(store_, point.data()), 1);
  EXPECT_EQ(ReadWhole(0), point.bytes);
  // Only the read page moves back to slot 0; the edit page stays at 1.
  ASSERT_EQ(FdmSelectPage(store_, &set_, 0), 1);
  EXPECT_EQ(ReadWhole(0), master.bytes);
  EXPECT_EQ(FdmSelectPage(store_, &set_, -1), 0);
}

TEST_F(FdmStoreTest, PageFlagsSetAndClearTheirMaskBits) {
  // Page -1 stands for all pages of the set. The next argument sets (1) or clears (0) the bits of
  // the mask that follows: clearing 3 from 7 leaves 4 on page 2.
  ASSERT_EQ(FdmSetPageFlags(store_, &set_, -1, 1, 7), 1);
  for (int page = 1; page <= 3; ++page) EXPECT_EQ(FdmGetPageFlags(store_, &set_, page), 7);
  ASSERT_EQ(FdmSetPageFlags(store_, &set_, 2, 0, 3), 1);
  EXPECT_EQ(FdmGetPageFlags(store_, &set_, 2), 4);
  EXPECT_EQ(FdmGetPageFlags(store_, &set_, 1), 7);
  EXPECT_EQ(FdmSetPageFlags(store_, &set_, 9, 1, 1), 0);
}

TEST_F(FdmStoreTest, RolledBackTransactionLeavesThePageSetExactlyAsBefore) {
  SelectBoth(2);
  Rec first = fdmtest::Line(0, 0, 10, 10), second = fdmtest::Point(3, 4);
  ASSERT_EQ(FdmAppendFigure(store_, first.data()), 1);
  ASSERT_EQ(FdmAppendFigure(store_, second.data()), 1);
  MiscBlockInsert(set_.blocks[2], 0, 5, "texts");
  const std::vector<std::string> before = Blocks();

  // A transaction belongs to a single block, so each block of the set needs its own.
  // MiscBlockOp490 begins it, MiscBlockOp489 takes the changes back and MiscBlockOp487 keeps them.
  for (uint32_t block : set_.blocks) ASSERT_EQ(MiscBlockOp490(block), 1);
  // Line, point becomes line, polyline, point, then ellipse, polyline, point, and at last ellipse,
  // polyline. The count is 2 before and after, so it takes the raw blocks to show that something
  // changed and was undone.
  Rec added = fdmtest::Polyline({{1, 1}, {2, 2}, {3, 3}});
  ASSERT_EQ(FdmInsertFigure(store_, 1, added.data()), 1);
  Rec replacement = fdmtest::Ellipse(0, 0, 50, 50);
  ASSERT_EQ(FdmReplaceFigure(store_, 0, replacement.data()), 1);
  ASSERT_EQ(FdmDeleteFigure(store_, 2), 1);
  ASSERT_EQ(FdmSetPageFlags(store_, &set_, -1, 1, 7), 1);
  ASSERT_NE(Blocks(), before);
  for (uint32_t block : set_.blocks) ASSERT_EQ(MiscBlockOp489(block), 1);

  EXPECT_EQ(Blocks(), before);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 2), 2);
  EXPECT_EQ(ReadWhole(0), first.bytes);
  EXPECT_EQ(ReadWhole(1), second.bytes);
}

TEST_F(FdmStoreTest, CommittedTransactionKeepsTheChange) {
  SelectBoth(1);
  for (uint32_t block : set_.blocks) MiscBlockOp490(block);
  Rec p = fdmtest::Point(9, 9);
  ASSERT_EQ(FdmAppendFigure(store_, p.data()), 1);
  for (uint32_t block : set_.blocks) ASSERT_EQ(MiscBlockOp487(block), 1);
  EXPECT_EQ(FdmGetFigureCount(store_, &set_, 1), 1);
  EXPECT_EQ(ReadWhole(0), p.bytes);
}

TEST_F(FdmStoreTest, ReleasedPageSetIsNoLongerSelected) {
  SelectBoth(1);
  // The call leaves the blocks themselves to the caller; TearDown still frees them.
  ASSERT_EQ(FdmRefreshPageInfo(store_, &set_), 1);
  uint8_t buffer[64];
  EXPECT_EQ(FdmReadFigure(store_, 0, buffer, sizeof buffer, FDM_PART_WHOLE), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_NO_FIGURE);
}

}  // namespace
