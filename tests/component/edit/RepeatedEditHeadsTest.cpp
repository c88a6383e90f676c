// The group heads of the point, cut, division and alignment commands, as
// the commands leave them: each names its category, and repeating the last
// edit through it on another selection runs the command again with the
// kept parameters, as a new step, exactly as a command built afresh with
// those parameters would have changed that selection.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "EditCommandFixture.h"
#include "edit/AlignFiguresCommand.h"
#include "edit/CutAtCrossingsCommand.h"
#include "edit/CutAtPointCommand.h"
#include "edit/CutByRectangleCommand.h"
#include "edit/DivideFigureCommand.h"
#include "edit/MovePointsCommand.h"
#include "edit/SelectionUndo.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"

namespace repeatedheads {

using edittest::Bytes;

// A corner of the page, which lies around (-16385, -16385).
constexpr int32_t kX = -15000;
constexpr int32_t kY = -15000;

class RepeatedEditHeadsTest : public edittest::EditCommandTest {
 protected:
  // Fills the working slot with the figure and, in point editing, its
  // selected points.
  CSelection* Prepare(int figure, const std::vector<int16_t>& points) {
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    EXPECT_EQ(selection->AddToWorkingSelection(page, figure), 1);
    if (!points.empty()) {
      CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kWorkingSlot);
      EXPECT_NE(item, nullptr);
      if (item) {
        for (int16_t p : points) item->TogglePoint(p);
      }
    }
    selection->SetFeedbackState(points.empty() ? 0 : CSelectionManager::kPointEditingState);
    return selection->GetSelection(CSelectionManager::kWorkingSlot);
  }
  // Runs a fresh command on the figure as its mode does: the run-time
  // error, 0 when none.
  uint32_t RunOn(int figure, const std::vector<int16_t>& points, CEditCommand& command) {
    Prepare(figure, points);
    selection->CommitWorkingSelection(1, 0);
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
  CUndoRecord* Head() const { return Manager()->GetActiveList()->GetUndoHead(); }
  void TearDown() override {
    selection->SetFeedbackState(0);
    edittest::EditCommandTest::TearDown();
  }
};

struct Case {
  const char* name;
  int category;
  std::vector<Bytes> figures;
  // The points the figures have selected (none: the whole figure). The
  // first run changes the last figure, the repeat figure 0, whose number
  // the first run leaves alone.
  std::vector<int16_t> points;
  std::function<std::unique_ptr<CEditCommand>(CDravDoc*)> make;
};

TEST_F(RepeatedEditHeadsTest, EachHeadRepeatsItsCommandOnAnotherSelection) {
  const Bytes post1 = figtest::Line(kX + 300, kY - 100, kX + 300, kY + 100);
  const Bytes post2 = figtest::Line(kX + 700, kY - 100, kX + 700, kY + 100);
  const std::vector<Case> cases{
      {"move points",
       48,
       {figtest::Line(kX, kY + 300, kX + 200, kY + 300), figtest::Line(kX, kY, kX + 500, kY)},
       {1},
       [](CDravDoc* d) {
         return std::make_unique<CMovePointsCommand>(d, FDMPOINT{0, 0}, FDMPOINT{40, 30});
       }},
      {"cut at a point",
       33,
       {figtest::Line(kX + 40, kY - 100, kX + 40, kY + 100), figtest::Line(kX, kY, kX + 100, kY)},
       {},
       [](CDravDoc* d) {
         auto c = std::make_unique<CCutAtPointCommand>(d);
         c->SetPoints(kX + 40, kY, kX + 40, kY);
         return c;
       }},
      // Both lines run between the posts; the repeat's line lies 20 below
      // the clicked point, which only places the crossings along it.
      {"cut at crossings",
       34,
       {figtest::Line(kX, kY + 20, kX + 1000, kY + 20), post1, post2,
        figtest::Line(kX, kY, kX + 1000, kY)},
       {},
       [](CDravDoc* d) {
         auto c = std::make_unique<CCutAtCrossingsCommand>(d, 0, 0);
         c->SetPoint(kX + 500, kY);
         return c;
       }},
      {"cut by rectangle",
       35,
       {figtest::Line(kX, kY + 100, kX + 1000, kY + 100), figtest::Line(kX, kY, kX + 1000, kY)},
       {},
       [](CDravDoc* d) {
         auto c = std::make_unique<CCutByRectangleCommand>(d, 0, 0);
         c->SetRectangle(kX + 200, kY - 50, kX + 600, kY + 150);
         return c;
       }},
      {"divide",
       36,
       {figtest::Line(kX, kY + 100, kX + 800, kY + 100), figtest::Line(kX, kY, kX + 400, kY)},
       {},
       [](CDravDoc* d) { return std::make_unique<CDivideFigureCommand>(d, 4); }},
      {"division marks",
       6,
       {figtest::Line(kX, kY + 100, kX + 800, kY + 100), figtest::Line(kX, kY, kX + 400, kY)},
       {},
       [](CDravDoc* d) { return std::make_unique<CDivisionMarksCommand>(d, 4, 1, 3, 2, 0xFF); }},
      // Two copies of figure 1 (a short line) along the divided line.
      {"division copies",
       6,
       {figtest::Line(kX, kY + 100, kX + 800, kY + 100),
        figtest::Line(kX - 10, kY + 500, kX + 10, kY + 500), figtest::Line(kX, kY, kX + 400, kY)},
       {},
       [](CDravDoc* d) {
         return std::make_unique<CDivisionCopiesCommand>(d, 2, 1, 0, 0, nullptr, 0, nullptr, 1);
       }},
      {"align",
       15,
       {figtest::Line(kX + 300, kY + 100, kX + 320, kY + 100),
        figtest::Line(kX + 100, kY, kX + 150, kY)},
       {},
       [](CDravDoc* d) {
         auto c = std::make_unique<CAlignFiguresCommand>(d);
         CAlignFiguresCommand::Parameters p;
         p.mode = CAlignFiguresCommand::kAlignToReference;
         p.region = 1;
         p.hmode = 1;
         p.vmode = 0;
         p.hpos = 3;
         p.vpos = 1;
         p.rectangle = FDMRECT{kX, kY, kX + 1000, kY + 500};
         c->SetParameters(p);
         return c;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    for (const Bytes& figure : c.figures) Append(figure);
    const std::vector<Bytes> before = PageRecords(page);
    const int first = static_cast<int>(c.figures.size()) - 1;
    const int other = 0;
    ASSERT_EQ(RunOn(first, c.points, *c.make(doc)), 0u);
    ASSERT_NE(Head(), nullptr);
    EXPECT_EQ(Head()->GetCategory(), c.category);
    const std::vector<Bytes> once = PageRecords(page);
    // The other figure changed by a command built afresh, then undone.
    ASSERT_EQ(RunOn(other, c.points, *c.make(doc)), 0u);
    const std::vector<Bytes> expected = PageRecords(page);
    ASSERT_NE(expected, once) << "the command changes the other figure";
    Manager()->Undo(0);
    ASSERT_EQ(PageRecords(page), once);

    auto* head = dynamic_cast<CSelectionUndo*>(Head());
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->RedoChange(doc, Prepare(other, c.points)), 1);
    EXPECT_EQ(PageRecords(page), expected);
    EXPECT_EQ(Manager()->GetHistoryCount(), 2) << "the repeat is a step of its own";
    ASSERT_NE(Head(), static_cast<CUndoRecord*>(head));
    EXPECT_EQ(Head()->GetCategory(), c.category);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), once);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

}  // namespace repeatedheads
