// The records of the clipping transformation and of the two-point edit:
// undo gives the figures back (or deletes the figures the command added)
// and selects the figures the command worked on; redo runs the command
// again with the record's values.
#include <gtest/gtest.h>

#include "UndoFixture.h"
#include "bwpre/Errors.h"
#include "edit/ClippingTransformUndo.h"
#include "edit/TwoPointUndo.h"

namespace {

using undotest::Bytes;

class ClippingTwoPointUndoTest : public undotest::UndoViewTest {
 protected:
  void AppendThree() {
    Append(figtest::Line(0, 0, 1000, 0));
    Append(figtest::Line(0, 500, 1000, 500));
    Append(figtest::Line(0, 900, 1000, 900));
  }
  CSelection* Working() { return selection->GetSelection(CSelectionManager::kWorkingSlot); }
};

// The right half of line 1 moves up by 300, through the clipping command
// itself; with copies the moved figure is added and line 1 stays.
TEST_F(ClippingTwoPointUndoTest, ClippingUndoAndRedoWithAndWithoutCopies) {
  const FDMRECT area{500, 400, 1500, 600};
  const FDMPOINT displacement{0, 300};
  for (bool copies : {false, true}) {
    SCOPED_TRACE(copies);
    Manager()->ClearAll();
    while (doc->GetFigureCount(page) > 0) ASSERT_EQ(doc->DeleteFigure(page, 0), 1);
    AppendThree();
    const std::vector<Bytes> before = PageRecords(page);
    SelectWorking({1});
    auto* head = static_cast<CClippingTransformUndo*>(
        Manager()->AddRecord(std::make_unique<CClippingTransformUndo>(area, displacement, copies)));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetCategory(), 40);
    EXPECT_EQ(head->GetUndoRedrawMode(), copies ? 1 : 2);
    EXPECT_EQ(head->GetRedoRedrawMode(), copies ? 3 : 2);
    EXPECT_EQ(head->HoldsBeforeCopies(), !copies);
    auto command = head->MakeCommand(doc);
    command->SetTarget(Working());
    ASSERT_EQ(command->Run(nullptr, 1), 1);
    // The copies end the change selected, as the clipping mode leaves them.
    if (copies) {
      selection->ClearSlot(CSelectionManager::kWorkingSlot);
      for (int n = 3; n < doc->GetFigureCount(page); ++n) {
        ASSERT_EQ(selection->AddToWorkingSelection(page, n), 1);
      }
    }
    Manager()->EndGroup();
    const std::vector<Bytes> after = PageRecords(page);
    ASSERT_NE(after, before);
    if (copies) {
      ASSERT_GT(after.size(), before.size());
      EXPECT_EQ(std::vector<Bytes>(after.begin(), after.begin() + 3), before);
    }

    for (int round = 0; round < 2; ++round) {
      Manager()->Undo(0);
      EXPECT_EQ(PageRecords(page), before);
      EXPECT_EQ(Current(), std::vector<int>{1});
      Manager()->Redo();
      EXPECT_EQ(PageRecords(page), after);
    }
    EXPECT_EQ(Manager()->GetNesting(), 0);
  }
}

TEST_F(ClippingTwoPointUndoTest, TwoPointUndoAndTheCommandItsRedoRuns) {
  for (int32_t newFigures : {0, 1}) {
    SCOPED_TRACE(newFigures);
    Manager()->ClearAll();
    while (doc->GetFigureCount(page) > 0) ASSERT_EQ(doc->DeleteFigure(page, 0), 1);
    AppendThree();
    const std::vector<Bytes> before = PageRecords(page);
    SelectWorking({0, 2});
    auto* head = static_cast<CTwoPointUndo*>(Manager()->AddRecord(
        std::make_unique<CTwoPointUndo>(FDMPOINT{10, 20}, FDMPOINT{30, 40}, newFigures)));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetCategory(), 48);
    EXPECT_EQ(head->HoldsBeforeCopies(), newFigures == 0);
    // The change: figure 2 changes unless new figures are made; one
    // figure is added either way and the selection holds what is left.
    if (newFigures == 0) {
      ASSERT_EQ(doc->ReplaceFigure(page, 2, figtest::Line(5, 5, 50, 5).data()), 1);
    }
    ASSERT_EQ(doc->AppendFigure(page, figtest::Line(7, 7, 70, 7).data()), 1);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    if (newFigures == 0) {
      ASSERT_EQ(selection->AddToWorkingSelection(page, 0), 1);
      ASSERT_EQ(selection->AddToWorkingSelection(page, 2), 1);
    }
    ASSERT_EQ(selection->AddToWorkingSelection(page, 3), 1);
    Manager()->EndGroup();

    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), (std::vector<int>{0, 2}));
    const auto command = head->MakeCommand(doc);
    EXPECT_EQ(command->GetStart().x, 10);
    EXPECT_EQ(command->GetStart().y, 20);
    EXPECT_EQ(command->GetOffset().x, 30);
    EXPECT_EQ(command->GetOffset().y, 40);
    EXPECT_EQ(command->GetCopy(), newFigures);
  }
}

}  // namespace
