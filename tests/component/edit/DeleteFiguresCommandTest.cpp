// The delete command (without closing up, in the base's generic undo
// group), and the image blocks the undo transaction frees or rolls back
// with the figures that name them.
#include <gtest/gtest.h>

#include "edit/DeleteFiguresCommand.h"
#include "figures/FrameRecord.h"
#include "UndoFixture.h"

namespace {

using undotest::Bytes;

constexpr uint32_t kFiguresPresentCode = 0x202005A;

class DeleteFiguresCommandTest : public undotest::UndoViewTest {
 protected:
  int DeleteWorking() {
    CDeleteFiguresCommand command(doc, 0);
    command.SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot));
    return command.Execute(nullptr);
  }
};

TEST_F(DeleteFiguresCommandTest, DeletesTheSelectedFiguresAsOneUndoableStep) {
  for (int i = 0; i < 4; ++i) Append(figtest::Line(0, 100 * i, 500, 100 * i));
  const std::vector<Bytes> before = PageRecords(page);
  SelectCurrent({2, 0});
  CDeleteFiguresCommand command(doc, 0);
  ASSERT_EQ(selection->ExecuteCommand(command, nullptr), 1);
  EXPECT_EQ(PageRecords(page), (std::vector<Bytes>{before[1], before[3]}));
  EXPECT_TRUE(Current().empty());
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Current(), (std::vector<int>{0, 2}));
}

TEST_F(DeleteFiguresCommandTest, ClosingUpIsRefusedAndChangesNothing) {
  Append(figtest::Line(0, 0, 500, 0));
  SelectCurrent({0});
  CDeleteFiguresCommand command(doc, 1);
  EXPECT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0x2020BC2u);
  EXPECT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
}

TEST_F(DeleteFiguresCommandTest, DeletingTheLastFigureProhibitsTheFigureCommands) {
  Append(figtest::Line(0, 0, 500, 0));
  EXPECT_FALSE(Prohibited(kFiguresPresentCode));
  SelectCurrent({0});
  CDeleteFiguresCommand command(doc, 0);
  selection->ExecuteCommand(command, nullptr);
  EXPECT_TRUE(Prohibited(kFiguresPresentCode));
  Manager()->Undo(0);
  EXPECT_FALSE(Prohibited(kFiguresPresentCode));
}

// A deleted image frame's block is freed when the transaction commits and
// kept when it rolls back.
TEST_F(DeleteFiguresCommandTest, ADeletedImageFramesBlockGoesOnlyWithTheCommit) {
  MISCBLOCK block = 0;
  const int n = AppendImageFrame(&block);
  const std::vector<Bytes> before = PageRecords(page);
  SelectWorking({n});
  Manager()->BeginOperation();
  ASSERT_EQ(DeleteWorking(), 1);
  Manager()->AbortGroup();
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(MiscBlockSize(block), kImageBytes);

  SelectWorking({n});
  Manager()->BeginOperation();
  ASSERT_EQ(DeleteWorking(), 1);
  EXPECT_EQ(MiscBlockSize(block), kImageBytes) << "freed only when the transaction commits";
  Manager()->EndOperation();
  EXPECT_EQ(MiscBlockElementSize(block), 0u);
}

// An image block registered as about to change has its own transaction:
// the abort restores it, the commit keeps the change.
TEST_F(DeleteFiguresCommandTest, AChangedImageBlockFollowsTheTransaction) {
  MISCBLOCK block = 0;
  const int n = AppendImageFrame(&block);
  const Bytes original = ContentOf(block);
  const uint8_t changed[4] = {0xEE, 0xEE, 0xEE, 0xEE};
  for (bool commit : {false, true}) {
    SCOPED_TRACE(commit);
    Manager()->BeginOperation();
    Manager()->RegisterImageBlockOf(CUndoList::kChangedBlock, n, page);
    MiscBlockOverwrite(block, 0, sizeof changed, changed);
    if (commit) {
      Manager()->EndOperation();
    } else {
      Manager()->AbortGroup();
    }
    EXPECT_EQ(ContentOf(block)[0], commit ? 0xEE : original[0]);
    EXPECT_EQ(MiscBlockOp488(block), 0) << "no state is left remembered";
  }
}

}  // namespace
