// The record of moving each figure by its own offset: undo moves every one
// back by its own offset, taken from its bounds before and after.
#include <gtest/gtest.h>

#include "UndoFixture.h"
#include "edit/MoveEachFigureUndo.h"
#include "figures/FigureObject.h"

namespace {

using undotest::Bytes;

// Checks an undo record for figures that move by different amounts: the record is added first, the
// selected figures are then moved one by one, and closing the group leaves the offsets that undo
// applies.
class MoveEachFigureUndoTest : public undotest::UndoViewTest {
 protected:
  // A failed ASSERT here returns from this helper only, so the calling test still runs on.
  void MoveFigure(int n, FDMPOINT delta) {
    auto figure = doc->LoadFigureObject(&doc->GetPageSet(), page, n, FDM_PART_WHOLE);
    ASSERT_NE(figure, nullptr);
    ASSERT_TRUE(figure->Move(delta));
    ASSERT_EQ(doc->ReplaceFigure(page, n, figure->GetRecord()), 1);
  }
};

TEST_F(MoveEachFigureUndoTest, UndoMovesEveryFigureBackByItsOwnOffset) {
  Append(figtest::Line(0, 0, 100, 0));
  Append(figtest::Ellipse(300, 300, 50, 30));
  Append(figtest::Line(500, 500, 600, 650));
  const std::vector<Bytes> before = PageRecords(page);
  // The ellipse, figure 1, stays unselected, so two offsets are expected for three figures.
  SelectWorking({0, 2});
  // The manager takes ownership; head only borrows the record.
  auto* head =
      static_cast<CMoveEachFigureUndo*>(Manager()->AddRecord(std::make_unique<CMoveEachFigureUndo>(
          std::array<int16_t, 6>{1, 0, 2, 0, 0, 0}, FDMRECT{0, 0, 1000, 1000})));
  ASSERT_NE(head, nullptr);
  MoveFigure(0, {10, 5});
  MoveFigure(2, {-30, 40});
  Manager()->EndGroup();
  ASSERT_EQ(head->GetOffsets().size(), 2u);
  // Offsets are stored ready for undo, with the sign reversed: a move by (10, 5) is held as (-10,
  // -5).
  EXPECT_EQ((std::vector<int32_t>{head->GetOffsets()[0].x, head->GetOffsets()[0].y,
                                  head->GetOffsets()[1].x, head->GetOffsets()[1].y}),
            (std::vector<int32_t>{-10, -5, 30, -40}));

  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace
