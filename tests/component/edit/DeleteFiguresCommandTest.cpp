// The delete command (without closing up) with its own undo record, and the image blocks the undo
// transaction frees or rolls back with the figures that name them.
#include <gtest/gtest.h>

#include "UndoFixture.h"
#include "edit/DeleteFiguresCommand.h"
#include "edit/DeleteUndo.h"
#include "edit/UndoList.h"
#include "figures/FrameRecord.h"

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
  ASSERT_NE(Manager()->GetActiveList()->GetUndoHead(), nullptr);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 31);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), (std::vector<int>{0, 2}));
    Manager()->Redo();
    EXPECT_EQ(PageRecords(page), (std::vector<Bytes>{before[1], before[3]}));
  }
}

// The record nested in the delete's (the shift that closed up the space)
// is undone before the figures come back; when it cannot be undone the
// figures stay deleted.
TEST_F(DeleteFiguresCommandTest, UndoUndoesTheNestedRecordFirst) {
  for (int answer : {1, 0}) {
    SCOPED_TRACE(answer);
    const int base = doc->GetFigureCount(page);
    for (int i = 0; i < 3; ++i) Append(figtest::Line(0, 100 * i, 500, 100 * i));
    const std::vector<Bytes> before = PageRecords(page);
    SelectCurrent({base + 1});
    CDeleteFiguresCommand command(doc, 0);
    ASSERT_EQ(selection->ExecuteCommand(command, nullptr), 1);
    auto* record = dynamic_cast<CDeleteUndo*>(Manager()->GetActiveList()->GetUndoHead());
    ASSERT_NE(record, nullptr);
    auto log = std::make_shared<undotest::RecordLog>();
    auto* nested = new undotest::ScriptedRecord(0, log);
    nested->undoAnswer = answer;
    int countWhenNestedRan = -1;
    nested->change = [&] { countWhenNestedRan = doc->GetFigureCount(page); };
    record->AttachNested(nested);
    Manager()->Undo(0);
    EXPECT_EQ(log->undos, 1);
    EXPECT_EQ(countWhenNestedRan, base + 2);
    EXPECT_EQ(doc->GetFigureCount(page), base + (answer ? 3 : 2));
    if (answer) {
      EXPECT_EQ(PageRecords(page), before);
    }
    Manager()->ClearAll();
    EXPECT_TRUE(log->deleted);
  }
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
