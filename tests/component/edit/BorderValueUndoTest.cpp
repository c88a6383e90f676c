// The record of lightening or darkening line colours: undo puts the saved
// figures back, and the command its redo runs has the change's own
// direction, not the constructor's default.
#include <gtest/gtest.h>

#include "UndoFixture.h"
#include "edit/BorderValueUndo.h"

namespace {

using undotest::Bytes;

class BorderValueUndoTest : public undotest::UndoViewTest {};

TEST_F(BorderValueUndoTest, UndoPutsTheFiguresBackAndRedoKeepsTheDirection) {
  for (int direction : {CApplyBorderValueCommand::kLighten, CApplyBorderValueCommand::kDarken}) {
    SCOPED_TRACE(direction);
    Manager()->ClearAll();
    while (doc->GetFigureCount(page) > 0) ASSERT_EQ(doc->DeleteFigure(page, 0), 1);
    Append(figtest::Line(0, 0, 100, 0));
    Append(figtest::Line(0, 50, 100, 50));
    const std::vector<Bytes> before = PageRecords(page);
    SelectWorking({1});
    auto* head = static_cast<CBorderValueUndo*>(
        Manager()->AddRecord(std::make_unique<CBorderValueUndo>(30, direction)));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetCategory(), 41);
    ASSERT_EQ(doc->ReplaceFigure(page, 1, figtest::Line(0, 60, 100, 60).data()), 1);
    Manager()->EndGroup();

    const auto command = head->MakeCommand(doc);
    EXPECT_EQ(command->GetDirection(), direction);
    EXPECT_EQ(command->GetPercentage(), 30);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), std::vector<int>{1});
  }
}

}  // namespace
