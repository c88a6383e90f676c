// Aligning and distributing the selected figures, as the alignment mode
// runs the command: one step that undo takes back.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EditCommandFixture.h"
#include "OleItemFixture.h"
#include "edit/AlignFiguresCommand.h"
#include "edit/SelectionUndo.h"
#include "edit/UndoList.h"
#include "edit/UndoManager.h"
#include "figures/FigureRecord.h"
#include "shell/DravItemContainer.h"
#include "shell/OleItems.h"
#include "view/EditPane.h"
#include "view/PaneDisplayState.h"

namespace alignfigures {

using edittest::Bytes;

constexpr int32_t kX = -15000;
constexpr int32_t kY = -15000;

struct Box {
  int32_t left;
  int32_t width;
};

class AlignFiguresCommandTest : public edittest::EditCommandTest {
 protected:
  // One level line per box, one under the other.
  void AppendBoxes(const std::vector<Box>& boxes) {
    for (size_t i = 0; i < boxes.size(); ++i) {
      const int32_t y = kY + 100 * static_cast<int32_t>(i);
      Append(figtest::Line(boxes[i].left, y, boxes[i].left + boxes[i].width, y));
    }
  }
  int32_t LeftOf(int n) {
    const Bytes r = RecordAt(n);
    return std::min(figtest::I32(r, figures::kLineFirstAt),
                    figtest::I32(r, figures::kLineSecondAt));
  }
  uint32_t Align(CAlignFiguresCommand::Parameters p) {
    std::vector<int> all;
    SelectCurrent({});
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n = 0; n < Count(); ++n) EXPECT_EQ(selection->AddToWorkingSelection(page, n), 1);
    selection->CommitWorkingSelection(1, 0);
    CAlignFiguresCommand command(doc);
    command.SetParameters(p);
    return seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); });
  }
  static CAlignFiguresCommand::Parameters Horizontal(int16_t mode, int16_t pos, FDMRECT r,
                                                     int16_t region = 1) {
    CAlignFiguresCommand::Parameters p;
    p.mode = CAlignFiguresCommand::kAlignToReference;
    p.region = region;
    p.hmode = mode;
    p.vmode = 0;
    p.hpos = pos;
    p.vpos = 1;
    p.rectangle = r;
    return p;
  }
};

struct LeftsCase {
  const char* name;
  std::vector<Box> boxes;
  int16_t mode;
  int16_t position;
  FDMRECT reference;
  std::vector<int32_t> lefts;
};

TEST_F(AlignFiguresCommandTest, AlignAndDistributeSetTheLeftEdges) {
  const std::vector<LeftsCase> cases{
      {"AlignLeftEdges",
       {{kX + 100, 50}, {kX + 50, 80}, {kX + 300, 20}},
       1,
       1,
       {kX, kY, kX + 2000, kY + 500},
       {kX, kX, kX}},
      {"DistributeLeftEdges",
       {{kX + 700, 100}, {kX + 10, 100}, {kX + 300, 100}},
       2,
       1,
       {kX, kY, kX + 1000, kY + 500},
       {kX + 900, kX, kX + 450}},
      // Centres evenly spaced between L = 0 and R = 1000, sorted by centre
      // (150, 500, 825): the middle one's left edge is
      // (2 (2L + 100 - 201) + (2000 - 100 - 50)) / 4 = 412.
      {"DistributeCentres",
       {{kX + 800, 50}, {kX + 100, 100}, {kX + 400, 201}},
       2,
       2,
       {kX, kY, kX + 1000, kY + 500},
       {kX + 950, kX, kX + 412}},
      // Right edges evenly spaced from L + 100 to R, sorted by right edge
      // (200, 360, 540): the middle one's left edge is
      // (2 (L + 100 - 60) + (1000 - 100)) / 2 = 490.
      {"DistributeRightEdges",
       {{kX + 300, 60}, {kX + 500, 40}, {kX + 100, 100}},
       2,
       3,
       {kX, kY, kX + 1000, kY + 500},
       {kX + 490, kX + 960, kX}},
      // Equal gaps: (1000 - 400) / 2 = 300 between the figures, sorted by
      // left edge.
      {"DistributeEqualGaps",
       {{kX + 200, 200}, {kX + 600, 100}, {kX + 50, 100}},
       2,
       4,
       {kX, kY, kX + 1000, kY + 500},
       {kX + 400, kX + 900, kX}},
      // Sorted by their left edges (500, 600, 700) the widths are 20, 30
      // and 40.
      {"SideBySide",
       {{kX + 600, 30}, {kX + 500, 20}, {kX + 700, 40}},
       1,
       4,
       {kX + 10, kY, kX + 2000, kY + 500},
       {kX + 30, kX + 10, kX + 60}},
      // The figures of the first row, sorted 50, 100, 300: the second
      // comes first, the first follows it, the third comes last.
      {"SideBySideInTheSortedOrder",
       {{kX + 100, 50}, {kX + 50, 80}, {kX + 300, 20}},
       1,
       4,
       {kX, kY, kX + 2000, kY + 500},
       {kX + 80, kX, kX + 130}},
  };
  for (const LeftsCase& c : cases) {
    ClearPage();
    AppendBoxes(c.boxes);
    const std::vector<Bytes> before = PageRecords(page);
    ASSERT_EQ(Align(Horizontal(c.mode, c.position, c.reference)), 0u) << c.name;
    for (size_t i = 0; i < c.lefts.size(); ++i) {
      EXPECT_EQ(LeftOf(static_cast<int>(i)), c.lefts[i]) << c.name << " figure " << i;
    }
    EXPECT_EQ(Manager()->GetHistoryCount(), 1) << c.name;
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before) << c.name;
  }
}

TEST_F(AlignFiguresCommandTest, AVerticalReferenceLineAlignsAcrossButNotAlong) {
  AppendBoxes({{kX + 100, 50}, {kX + 300, 20}});
  const FDMRECT line{kX + 5, kY, kX + 5, kY + 1000};
  CAlignFiguresCommand::Parameters along = Horizontal(0, 1, line, 2);
  along.vmode = 1;
  const std::vector<Bytes> before = PageRecords(page);
  EXPECT_EQ(Align(along), 0x2020DDDu);
  EXPECT_EQ(PageRecords(page), before);
  ASSERT_EQ(Align(Horizontal(1, 1, line, 2)), 0u);
  EXPECT_EQ(LeftOf(0), kX + 5);
  EXPECT_EQ(LeftOf(1), kX + 5);
}

// The vertical direction by the same rules, with upright lines of the
// heights given side by side: tops to the rectangle's top, bottoms to its
// bottom, centres on its centre, tops spread from y1 to y2; neither
// direction, or a distribution of one figure, leaves everything in place.
TEST_F(AlignFiguresCommandTest, TheVerticalDirectionAndNothingToDo) {
  struct Upright {
    int32_t top;
    int32_t height;
  };
  struct Case {
    const char* name;
    std::vector<Upright> figures;
    int16_t hmode;
    int16_t vmode;
    int16_t vpos;
    std::vector<int32_t> tops;
  };
  const FDMRECT reference{kX, kY, kX + 2000, kY + 1000};
  const std::vector<Case> cases{
      {"tops", {{kY + 300, 100}, {kY + 50, 40}}, 0, 1, 1, {kY, kY}},
      {"centres", {{kY + 300, 100}, {kY + 50, 40}}, 0, 1, 2, {kY + 450, kY + 480}},
      {"bottoms", {{kY + 300, 100}, {kY + 50, 40}}, 0, 1, 3, {kY + 900, kY + 960}},
      {"spread tops",
       {{kY + 700, 100}, {kY + 10, 100}, {kY + 300, 100}},
       0,
       2,
       1,
       {kY + 900, kY, kY + 450}},
      {"neither direction", {{kY + 300, 100}, {kY + 50, 40}}, 0, 0, 1, {kY + 300, kY + 50}},
      {"one figure spread", {{kY + 300, 100}}, 2, 2, 1, {kY + 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    for (size_t i = 0; i < c.figures.size(); ++i) {
      const int32_t x = kX + 100 * static_cast<int32_t>(i);
      Append(figtest::Line(x, c.figures[i].top, x, c.figures[i].top + c.figures[i].height));
    }
    CAlignFiguresCommand::Parameters p = Horizontal(c.hmode, 1, reference);
    p.vmode = c.vmode;
    p.vpos = c.vpos;
    ASSERT_EQ(Align(p), 0u);
    for (size_t i = 0; i < c.tops.size(); ++i) {
      const Bytes r = RecordAt(static_cast<int>(i));
      EXPECT_EQ(figtest::I32(r, figures::kLineFirstAt), kX + 100 * static_cast<int32_t>(i)) << i;
      EXPECT_EQ(figtest::I32(r, figures::kLineFirstAt + 4), c.tops[i]) << i;
    }
  }
}

// A slanted reference line from (kX, kY) to (kX + 500, kY + 1000), which
// meets y = 0 at x0 = kX - 500 kY / 1000 = -7500: each figure's left edge
// (r = 0), centre (r = -40) or right edge (r = -80) lands on the line at
// the height of its centre, ((top + bottom) 500 + (2 x0 + r) 1000) / 2000,
// for level lines 100 apart and 40 wide: kX + 50 n, less 20 or 40.
TEST_F(AlignFiguresCommandTest, ASlantedReferenceLinePlacesEachFigureAtItsHeight) {
  const FDMRECT line{kX, kY, kX + 500, kY + 1000};
  struct Case {
    int16_t position;
    int32_t shift;  // from the line to the new left edge
  };
  for (const Case& c : {Case{1, 0}, Case{2, -20}, Case{3, -40}}) {
    SCOPED_TRACE(c.position);
    ClearPage();
    AppendBoxes({{kX + 700, 40}, {kX + 300, 40}, {kX + 900, 40}});
    ASSERT_EQ(Align(Horizontal(1, c.position, line, 2)), 0u);
    for (int n = 0; n < 3; ++n) EXPECT_EQ(LeftOf(n), kX + 50 * n + c.shift) << n;
  }
}

// Side by side from near the work area's right edge pushes the third
// figure in order off the page: figure 1, whose left edge is the largest.
// The step's head (category 15) moves the others back and puts figure 1
// back at its number; redo deletes it again without asking again.
TEST_F(AlignFiguresCommandTest, AFigurePushedOffThePageIsDeletedOnlyWhenTheUserAgrees) {
  FDMRECT area{};
  doc->GetWorkArea(&area);
  const FDMRECT reference{area.right - 116, kY, area.right, kY + 500};
  for (const LONG answer : {6, 1}) {
    ClearPage();
    sink->Clear();
    AppendBoxes({{kX, 100}, {kX + 400, 100}, {kX + 200, 100}});
    const std::vector<Bytes> before = PageRecords(page);
    sink->answer = answer;
    ASSERT_EQ(Align(Horizontal(1, 4, reference)), 0u) << answer;
    sink->answer.reset();
    EXPECT_EQ(edittest::InquiryMessages(*sink), std::vector<LONG>{0x2020DDE}) << answer;
    if (answer == 6) {
      EXPECT_EQ(PageRecords(page), before) << "nothing moves";
      continue;
    }
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(LeftOf(0), area.right - 116);
    EXPECT_EQ(LeftOf(1), area.right - 16);
    EXPECT_EQ(Current(), (std::vector<int>{0, 1}));
    const std::vector<Bytes> after = PageRecords(page);
    ASSERT_NE(Manager()->GetActiveList()->GetUndoHead(), nullptr);
    EXPECT_EQ(Manager()->GetActiveList()->GetUndoHead()->GetCategory(), 15);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2}));
    sink->Clear();
    Manager()->Redo();
    EXPECT_EQ(PageRecords(page), after);
    EXPECT_TRUE(edittest::InquiryMessages(*sink).empty()) << "the user agreed once";
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

// Repeating the alignment through its head on other figures is a new
// run: it asks before it pushes one of them off the page, and an answer of
// 6 leaves them where they are. (Only the head's own redo runs without
// asking again.)
TEST_F(AlignFiguresCommandTest, ARepeatOnOtherFiguresAsksBeforePushingOneOffThePage) {
  FDMRECT area{};
  doc->GetWorkArea(&area);
  AppendBoxes(
      {{kX, 100}, {kX + 400, 100}, {kX + 200, 100}, {kX, 100}, {kX + 400, 100}, {kX + 200, 100}});
  SelectCurrent({0, 1, 2});
  CAlignFiguresCommand command(doc);
  command.SetParameters(Horizontal(1, 4, FDMRECT{area.right - 116, kY, area.right, kY + 500}));
  sink->answer = 1;
  ASSERT_EQ(seltest::RaisedCode([&] { selection->ExecuteCommand(command, nullptr); }), 0u);
  ASSERT_EQ(Count(), 5) << "figure 1 went off the page";
  auto* head = dynamic_cast<CSelectionUndo*>(Manager()->GetActiveList()->GetUndoHead());
  ASSERT_NE(head, nullptr);
  const std::vector<Bytes> before = PageRecords(page);
  sink->Clear();
  sink->answer = 6;
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  for (int n : {2, 3, 4}) ASSERT_EQ(selection->AddToWorkingSelection(page, n), 1);
  EXPECT_EQ(head->RedoChange(doc, selection->GetSelection(CSelectionManager::kWorkingSlot)), 1);
  sink->answer.reset();
  EXPECT_EQ(edittest::InquiryMessages(*sink), std::vector<LONG>{0x2020DDE});
  EXPECT_EQ(PageRecords(page), before);
}

// A paste frame pushed off the page gives its item up with it: the item
// counts as removed (no longer present once the step is in), yet lives on
// for the step's undo, which puts the frame back with the item present
// again.
TEST_F(AlignFiguresCommandTest, APasteFramePushedOffThePageGivesItsItemUpUntilUndo) {
  FDMRECT area{};
  doc->GetWorkArea(&area);
  COleUtlItem* item = doc->GetItemContainer()->NewStaticItem();
  SetOleItemExtent(item, 2000, 1000);
  OleItemSetUpdateFlags(item, ItemPresent);
  AppendBoxes({{kX, 100}, {kX + 200, 100}});
  // Side by side the frame, whose left edge is the largest, comes third.
  const paste_frame::Record frame =
      ole_item_test::FrameRecord(item->GetItemNumber(), {kX + 400, kY + 200, kX + 500, kY + 300});
  const int number = Append(Bytes(frame.begin(), frame.end()));
  SetOleItemFrameLocation(item, page, number);
  const std::vector<Bytes> before = PageRecords(page);
  sink->answer = 1;
  ASSERT_EQ(Align(Horizontal(1, 4, FDMRECT{area.right - 116, kY, area.right, kY + 500})), 0u);
  sink->answer.reset();
  ASSERT_EQ(Count(), 2);
  const auto& items = doc->GetItemContainer()->GetItemList();
  ASSERT_NE(std::find(items.begin(), items.end(), item), items.end()) << "kept for undo";
  EXPECT_FALSE(OleItemHasFlags(item, ItemPresent));
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(FindFrameRecordItem(doc, RecordAt(number).data()), item);
  EXPECT_TRUE(OleItemHasFlags(item, ItemPresent));
}

// Aligned to the grid, each left edge goes to the nearest grid position of
// the active pane: a grid of 400 in two divisions snaps to multiples of 200.
TEST_F(AlignFiguresCommandTest, GridAlignmentSnapsEachEdgeToThePanesGrid) {
  CEditPane* pane = doc->GetActiveViewPane();
  ASSERT_NE(pane, nullptr);
  PaneDisplayState state = pane->GetDisplayState();
  state.grid = 1;
  state.snapMode = 1;
  state.gridInterval = SIZE{400, 400};
  state.snapDivide = {2, 2};
  state.gridOrigin = POINT{0, 0};
  pane->SetDisplayState(state);
  // Left edges at -14870, -14740 and -14650.
  AppendBoxes({{kX + 130, 50}, {kX + 260, 20}, {kX + 350, 40}});
  CAlignFiguresCommand::Parameters p = Horizontal(1, 1, FDMRECT{});
  p.mode = CAlignFiguresCommand::kAlignToGrid;
  ASSERT_EQ(Align(p), 0u);
  EXPECT_EQ(LeftOf(0), kX + 200);
  EXPECT_EQ(LeftOf(1), kX + 200);
  EXPECT_EQ(LeftOf(2), kX + 400);
}

// Undo, redo and undo again of an alignment that keeps every figure.
TEST_F(AlignFiguresCommandTest, RedoAlignsAgainWithTheKeptParameters) {
  AppendBoxes({{kX + 100, 20}, {kX + 50, 30}, {kX + 300, 40}});
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(Align(Horizontal(1, 1, FDMRECT{kX, kY, kX + 1000, kY + 500})), 0u);
  const std::vector<Bytes> after = PageRecords(page);
  for (int n = 0; n < 3; ++n) EXPECT_EQ(LeftOf(n), kX) << n;
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
  EXPECT_EQ(Current(), (std::vector<int>{0, 1, 2}));
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace alignfigures
