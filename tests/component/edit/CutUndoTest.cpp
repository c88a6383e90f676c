// The record of a cut at crossings: undo deletes the pieces; with option
// bit 0 the cut figures stayed and are only selected again, otherwise
// their saved copies go back at their numbers.
#include <gtest/gtest.h>

#include "UndoFixture.h"
#include "edit/CutUndo.h"

namespace {

using undotest::Bytes;

class CutUndoTest : public undotest::UndoViewTest {};

TEST_F(CutUndoTest, UndoDeletesThePiecesAndGivesTheFiguresBack) {
  struct Case {
    uint32_t options;
    bool figureStays;
  };
  for (const Case& c : {Case{CCutUndo::kKeepFigures, true}, Case{0, false}}) {
    SCOPED_TRACE(c.options);
    Manager()->ClearAll();
    while (doc->GetFigureCount(page) > 0) ASSERT_EQ(doc->DeleteFigure(page, 0), 1);
    for (int i = 0; i < 3; ++i) Append(figtest::Line(0, 10 * i, 100, 10 * i));
    const std::vector<Bytes> before = PageRecords(page);
    SelectWorking({1});
    auto* head = Manager()->AddRecord(
        std::make_unique<CCutAtIntersectionsUndo>(FDMPOINT{50, 10}, c.options));
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->GetCategory(), 34);
    // The cut: two pieces at the end; the figure itself goes unless kept.
    if (!c.figureStays) ASSERT_EQ(doc->DeleteFigure(page, 1), 1);
    const int firstPiece = Append(figtest::Line(0, 10, 50, 10));
    const int secondPiece = Append(figtest::Line(50, 10, 100, 10));
    SelectWorking({firstPiece, secondPiece});
    Manager()->EndGroup();

    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), std::vector<int>{1});
  }
}

}  // namespace
