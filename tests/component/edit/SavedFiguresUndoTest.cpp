// The generic group head of category 49: copies of the figures before the
// change, and after the first undo of the figures after it; undo and redo
// exchange the two states as often as asked. The paste's head of category
// 52 does the same and also undoes the masters appended to page 0.
#include <gtest/gtest.h>

#include "edit/DeleteFiguresCommand.h"
#include "edit/SavedFiguresUndo.h"
#include "UndoFixture.h"

namespace {

using undotest::Bytes;

class SavedFiguresUndoTest : public undotest::UndoViewTest {
 protected:
  // A category-49 group over the working selection in which change runs;
  // its head.
  CSavedFiguresBeforeAfterUndo* ChangeGroup(const std::function<void()>& change) {
    auto* head = dynamic_cast<CSavedFiguresBeforeAfterUndo*>(Manager()->BeginGroup(49, nullptr));
    EXPECT_NE(head, nullptr);
    change();
    Manager()->EndGroup();
    return head;
  }
  CSelection* Working() const { return selection->GetSelection(CSelectionManager::kWorkingSlot); }
  void ReplaceWith(int n, const Bytes& record) {
    ASSERT_EQ(doc->ReplaceFigure(page, n, const_cast<uint8_t*>(record.data())), 1);
  }
};

TEST_F(SavedFiguresUndoTest, UndoRedoUndoRestoresTheSameRecordsHoldingOneCopyArray) {
  Append(figtest::Point(1, 1));
  Append(figtest::Line(0, 0, 100, 0));
  Append(figtest::Ellipse(300, 300, 50, 30));
  const std::vector<Bytes> before = PageRecords(page);
  SelectWorking({1, 2});
  CSavedFiguresBeforeAfterUndo* head = ChangeGroup([&] {
    ReplaceWith(1, figtest::Line(0, 0, 200, 50));
    ReplaceWith(2, figtest::Ellipse(310, 300, 60, 30));
  });
  ASSERT_NE(head, nullptr);
  const std::vector<Bytes> after = PageRecords(page);
  EXPECT_TRUE(head->HoldsBeforeCopies());
  EXPECT_FALSE(head->HoldsAfterCopies());
  EXPECT_EQ(head->GetUndoRedrawMode(), CUndoRecord::kRedrawBoth);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), (std::vector<int>{1, 2}));
    EXPECT_FALSE(head->HoldsBeforeCopies());
    EXPECT_TRUE(head->HoldsAfterCopies());
    if (round == 1) break;
    Manager()->Redo();
    EXPECT_EQ(PageRecords(page), after);
    EXPECT_TRUE(head->HoldsBeforeCopies());
    EXPECT_FALSE(head->HoldsAfterCopies());
  }
}

// A change that emptied its target leaves a state 1 without figures: undo
// only inserts the copies, redo only deletes them again.
TEST_F(SavedFiguresUndoTest, OverAnEmptiedTargetUndoOnlyInsertsAndRedoDeletes) {
  Append(figtest::Point(1, 1));
  Append(figtest::Line(0, 0, 100, 0));
  Append(figtest::Line(0, 50, 100, 50));
  const std::vector<Bytes> before = PageRecords(page);
  SelectWorking({0, 2});
  CSavedFiguresBeforeAfterUndo* head = ChangeGroup([&] {
    CDeleteFiguresCommand command(doc, 0);
    command.SetTarget(Working());
    ASSERT_EQ(command.Execute(nullptr), 1);
  });
  ASSERT_NE(head, nullptr);
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(head->GetStateCount(CSelectionUndo::kAfter), 0);
  EXPECT_EQ(head->GetUndoRedrawMode(), CUndoRecord::kRedrawSecond);
  EXPECT_EQ(head->GetRedoRedrawMode(), CUndoRecord::kRedrawFirst);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Current(), (std::vector<int>{0, 2}));
  Manager()->Redo();
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(PageRecords(page).front(), before[1]);
  EXPECT_TRUE(Current().empty());
}

// A change that made figures where there were none: undo deletes them (the
// first area), redo inserts them again (the second area).
TEST_F(SavedFiguresUndoTest, OverAnEmptyStartUndoOnlyDeletes) {
  Append(figtest::Point(1, 1));
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  CSavedFiguresBeforeAfterUndo* head = ChangeGroup([&] {
    Append(figtest::Line(0, 0, 100, 0));
    ASSERT_EQ(selection->AddToWorkingSelection(page, 1), 1);
  });
  EXPECT_EQ(head->GetUndoRedrawMode(), CUndoRecord::kRedrawFirst);
  EXPECT_EQ(head->GetRedoRedrawMode(), CUndoRecord::kRedrawSecond);
  const std::vector<Bytes> after = PageRecords(page);
  Manager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), 1);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
  EXPECT_EQ(Current(), std::vector<int>{1});
}

// The page shown after undo is the page of state 0, after redo that of
// state 1; with neither holding figures the base page 9.
TEST_F(SavedFiguresUndoTest, ThePageToShowFollowsTheStates) {
  Append(figtest::Line(0, 0, 100, 0));
  SelectWorking({0});
  CSavedFiguresBeforeAfterUndo* head =
      ChangeGroup([&] { ReplaceWith(0, figtest::Line(0, 0, 120, 0)); });
  EXPECT_EQ(head->GetPageToShow(CUndoRecord::kAfterUndo), page);
  EXPECT_EQ(head->GetPageToShow(CUndoRecord::kAfterRedo), page);
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  CSavedFiguresBeforeAfterUndo* empty = ChangeGroup([] {});
  EXPECT_EQ(empty->GetPageToShow(CUndoRecord::kAfterUndo), CUndoRecord::kDefaultPageToShow);
  EXPECT_EQ(empty->GetUndoRedrawMode(), CUndoRecord::kRedrawNothing);
}

// A selection kept with code 0x80 is captured as item copies and rebuilt
// with its child items.
TEST_F(SavedFiguresUndoTest, ItemCopiesKeepTheChildItemsOfTheSelection) {
  Append(figtest::Point(1, 1));
  Append(seltest::Composite(doc->GetStore(), 0,
                            {figtest::Line(0, 0, 10, 10), figtest::Line(20, 20, 30, 30)}));
  SelectWorking({1});
  selection->SetSlotCode(CSelectionManager::kWorkingSlot, CSelectionUndo::kItemCopiesCode);
  ASSERT_NE(Working()->GetItemAt(0)->AddChild(1, 0), nullptr);
  const std::vector<Bytes> before = PageRecords(page);
  ChangeGroup([&] {
    ReplaceWith(1,
                seltest::Composite(doc->GetStore(), 0,
                                   {figtest::Line(0, 0, 10, 10), figtest::Line(25, 25, 30, 30)}));
  });
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  const CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetNumber(), 1);
  ASSERT_EQ(item->GetChildCount(), 1u);
  EXPECT_EQ(item->FirstChild()->GetNumber(), 1);
}

// A command run inside an open group adds nothing to the history; undoing
// the outer group undoes both changes.
TEST_F(SavedFiguresUndoTest, UndoingAnOuterGroupUndoesTheNestedCommandToo) {
  Append(figtest::Line(0, 0, 100, 0));
  Append(figtest::Line(0, 50, 100, 50));
  Append(figtest::Point(1, 1));
  const std::vector<Bytes> before = PageRecords(page);
  SelectWorking({0, 1});
  ChangeGroup([&] {
    ReplaceWith(0, figtest::Line(0, 0, 300, 0));
    CDeleteFiguresCommand command(doc, 0);
    command.SetTarget(Working());
    ASSERT_EQ(command.Run(nullptr, 1), 1);
  });
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(Manager()->GetHistoryCount(), 1);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// A record that keeps one selection state rebuilds it for undo and redo.
class SingleStateUndo final : public CSelectionUndo {
 public:
  explicit SingleStateUndo(std::vector<std::vector<int>>* seen) : seen_(seen) {
    SetFlags(kSingleState);
  }
  int GetCategory() override { return 8; }
  int UndoChange(CDravDoc*, CSelection* selection) override { return Note(selection); }
  int RedoChange(CDravDoc*, CSelection* selection) override { return Note(selection); }

 private:
  int Note(CSelection* selection) {
    seen_->push_back(seltest::NumbersOf(selection));
    return 1;
  }
  std::vector<std::vector<int>>* seen_;
};

TEST_F(SavedFiguresUndoTest, ASingleStateRecordRebuildsTheFirstStateBothWays) {
  for (int i = 0; i < 3; ++i) Append(figtest::Point(i, i));
  SelectWorking({2, 0});
  std::vector<std::vector<int>> seen;
  ASSERT_NE(Manager()->AddRecord(std::make_unique<SingleStateUndo>(&seen)), nullptr);
  SelectWorking({1});
  Manager()->EndGroup();
  Manager()->Undo(0);
  Manager()->Redo();
  EXPECT_EQ(seen, (std::vector<std::vector<int>>{{0, 2}, {0, 2}}));
  EXPECT_EQ(Current(), (std::vector<int>{0, 2}));
}

// A figure that is gone by the time of the undo cannot be rebuilt: the
// undo fails, the page data stay and the group leaves the history.
TEST_F(SavedFiguresUndoTest, AnUndoWhoseFigureIsGoneFailsAndRollsBack) {
  Append(figtest::Line(0, 0, 100, 0));
  Append(figtest::Line(0, 50, 100, 50));
  SelectWorking({1});
  ChangeGroup([&] { ReplaceWith(1, figtest::Line(0, 60, 100, 60)); });
  Manager()->BeginOperation();
  ASSERT_EQ(doc->DeleteFigure(page, 1), 1);
  Manager()->EndOperation();
  const std::vector<Bytes> now = PageRecords(page);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), now);
  EXPECT_EQ(Manager()->GetHistoryCount(), 0);
}

// Category 52 (a paste): besides the figures of the selection, masters a
// change appended to the master list (page 0) are undone on their own: undo
// takes the last ones of page 0 off, redo appends them again at its end.
TEST_F(SavedFiguresUndoTest, APasteGroupTakesTheMastersItAppendedOffAndPutsThemBack) {
  constexpr int16_t kMasters = 0;
  ASSERT_EQ(doc->AppendFigure(kMasters, figtest::Line(0, 0, 10, 0).data()), 1);
  const std::vector<Bytes> mastersBefore = PageRecords(kMasters);
  Append(figtest::Point(1, 1));
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  CUndoRecord* head = Manager()->BeginGroup(52, nullptr);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetCategory(), 52);
  Bytes first = figtest::Line(0, 0, 20, 0);
  Bytes second = figtest::Ellipse(50, 50, 10, 10);
  ASSERT_EQ(doc->AppendFigure(kMasters, first.data()), 1);
  ASSERT_EQ(doc->AppendFigure(kMasters, second.data()), 1);
  Append(figtest::Line(0, 0, 100, 0));
  ASSERT_EQ(selection->AddToWorkingSelection(page, 1), 1);
  Manager()->EndGroup();
  const std::vector<Bytes> mastersAfter = PageRecords(kMasters);
  ASSERT_EQ(mastersAfter.size(), 3u);
  const std::vector<Bytes> pageAfter = PageRecords(page);

  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(kMasters), mastersBefore);
    EXPECT_EQ(doc->GetFigureCount(page), 1);
    Manager()->Redo();
    EXPECT_EQ(PageRecords(kMasters), mastersAfter);
    EXPECT_EQ(PageRecords(page), pageAfter);
    EXPECT_EQ(Current(), std::vector<int>{1});
  }
}

}  // namespace
