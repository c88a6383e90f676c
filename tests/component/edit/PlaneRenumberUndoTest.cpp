// Undo of renumbering the planes of a page: each figure gets the plane it
// had back, the others keep theirs; redo renumbers again.
#include <gtest/gtest.h>

#include "UndoFixture.h"
#include "edit/PageOperationUndo.h"
#include "figures/FigureRecord.h"

namespace {

using undotest::Bytes;

class PlaneRenumberUndoTest : public undotest::UndoViewTest {};

TEST_F(PlaneRenumberUndoTest, UndoGivesEachFigureItsPlaneBackAndRedoRenumbersAgain) {
  for (uint8_t plane : {1, 2, 1, 4}) {
    Bytes line = figtest::Line(0, plane, 100, plane);
    line[figures::kPlaneAt] = plane;
    Append(line);
  }
  const std::vector<Bytes> before = PageRecords(page);
  // The arrays pair by index, 1 to 3 and 4 to 1, so planes 1, 2, 1, 4 become 3, 2, 3, 1. Plane 1
  // is both an old and a new number: mapping back pair by pair in this order would send 3 to 1 and
  // then on to 4, which the comparison with the earlier records would catch.
  const int16_t olds[] = {1, 4};
  const int16_t news[] = {3, 1};
  ASSERT_EQ(doc->RenumberPlanes(page, olds, news, 2), 1);
  auto planes = [&] {
    std::vector<int> result;
    for (const Bytes& record : PageRecords(page)) result.push_back(record[figures::kPlaneAt]);
    return result;
  };
  ASSERT_EQ(planes(), (std::vector<int>{3, 2, 3, 1}));
  const std::vector<Bytes> after = PageRecords(page);
  EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 58);

  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->CanRedo(), 1);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
  EXPECT_EQ(Manager()->GetNesting(), 0);
  // A second undo shows that the redone step can be taken back again from the same records.
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace
