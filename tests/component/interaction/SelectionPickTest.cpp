// Picks through the selection manager on a page in a view: scan order,
// pick size, cycling through stacked figures, point mode and the filters
// of the selection codes.
#include <gtest/gtest.h>

#include <vector>

#include "view/EditPane.h"
#include "SelectionFixture.h"

namespace {

using seltest::Bytes;
using seltest::SelectionSettings;
using seltest::SelectionViewTest;
namespace code = selection_code;

class SelectionPickTest : public SelectionViewTest {
 protected:
  // Three lines crossing at the origin of the page area, in figure order.
  void AppendThreeCrossingLines() {
    Append(figtest::Line(-1000, 0, 1000, 0));
    Append(figtest::Line(0, -1000, 0, 1000));
    Append(figtest::Line(-1000, -1000, 1000, 1000));
  }
  void StartPointEditing() { selection->SetFeedbackState(CSelectionManager::kPointEditingState); }
};

// A single pick scans from the frontmost figure with SelectPriority 1 and
// from the backmost with any other value.
TEST_F(SelectionPickTest, SelectPriorityChoosesTheFrontOrTheBackFigure) {
  AppendThreeCrossingLines();
  struct Case {
    int16_t priority;
    int figure;
  };
  for (const Case& c : {Case{1, 2}, Case{0, 0}, Case{2, 0}}) {
    SelectionSettings settings;
    settings.priority = c.priority;
    seltest::ApplySelectionSettings(settings);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    EXPECT_EQ(PickAt(0, 0, code::kPick), 1);
    EXPECT_EQ(Working(), std::vector<int>{c.figure}) << c.priority;
  }
}

// The pick square's half-size is the pane's 0.25 mm of screen doubled
// (aperture - 1) times; aperture 0 takes SelectAperture.
TEST_F(SelectionPickTest, ApertureSetsThePickSquare) {
  // 0.25 mm of screen (40 document units a millimetre) at the pane's zoom
  // in tenths of a percent.
  const int32_t base = activePane->GetBasePickHalfSize();
  ASSERT_EQ(base, static_cast<int32_t>(0.25 * 40 * 1000 / activePane->GetZoom()));
  ASSERT_GT(base, 0);
  // A horizontal line 4 base half-sizes below the pick point, and one
  // just beyond.
  struct Case {
    int16_t setting;
    int aperture;
    int32_t distance;
    int hit;
  };
  const Case cases[] = {
      {3, 0, 4 * base, 1},     {3, 0, 4 * base + 1, 0}, {2, 0, 4 * base, 0},
      {1, 3, 4 * base, 1},     {1, 3, 4 * base + 1, 0}, {1, 2, 2 * base, 1},
      {1, 2, 2 * base + 1, 0}, {1, 1, base, 1},         {1, -5, base + 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.setting << " " << c.aperture << " " << c.distance);
    SelectionSettings settings;
    settings.aperture = c.setting;
    seltest::ApplySelectionSettings(settings);
    doc->DeleteFigure(page, 0);
    Append(figtest::Line(-500, c.distance, 500, c.distance));
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    EXPECT_EQ(PickAt(0, 0, code::kPick, 0, c.aperture), c.hit);
    EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kWorkingSlot), c.hit);
  }
}

// A large aperture (from the settings record or the caller) stops
// doubling far beyond any page instead of overflowing: the pick square
// still takes the figure near the point.
TEST_F(SelectionPickTest, ALargeApertureDoesNotOverflowThePickSquare) {
  Append(figtest::Line(-500, 100, 500, 100));
  for (int16_t setting : {40, 1000, 32767}) {
    SCOPED_TRACE(setting);
    SelectionSettings settings;
    settings.aperture = setting;
    seltest::ApplySelectionSettings(settings);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    EXPECT_EQ(PickAt(0, 0, code::kPick), 1);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    EXPECT_EQ(PickAt(0, 0, code::kPick, 0, setting), 1);
  }
}

// A point pick on a selected figure deselects it; the figure store's hit
// value is kept in the item.
TEST_F(SelectionPickTest, APointPickTogglesTheFigureAndKeepsItsHitValue) {
  Append(seltest::Polyline({{0, 0}, {400, 0}, {400, 400}}));
  ASSERT_EQ(PickAt(400, 200, code::kPick), 1);
  ASSERT_EQ(Working(), std::vector<int>{0});
  EXPECT_EQ(selection->GetItemAt(CSelectionManager::kWorkingSlot, 0)->GetHitValue(), 2);
  EXPECT_EQ(PickAt(400, 200, code::kPick), 0);
  EXPECT_TRUE(Working().empty());
  EXPECT_EQ(PickAt(2000, 2000, code::kPick), 0);
}

// Repeated cycling picks at one point walk from the frontmost figure to the
// back and wrap around; each sets the cycle flag.
TEST_F(SelectionPickTest, CyclingPicksWalkFromFrontToBackAndWrap) {
  AppendThreeCrossingLines();
  Append(figtest::Line(3000, 3000, 3100, 3100));  // not under the point
  std::vector<int> walked;
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(PickAt(0, 0, code::kCycle), 1);
    EXPECT_EQ(selection->TakeCycleFlag(), 1);
    EXPECT_EQ(selection->TakeCycleFlag(), 0);
    walked.push_back(Working().at(0));
    selection->CommitWorkingSelection(0, 0);
  }
  EXPECT_EQ(walked, (std::vector<int>{2, 1, 0, 2}));
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  EXPECT_EQ(PickAt(5000, 5000, code::kCycle), 0);
}

// In point editing with point mode allowed the cycling code picks points.
TEST_F(SelectionPickTest, CyclingInPointEditingIsAPointPick) {
  AppendThreeCrossingLines();
  StartPointEditing();
  ASSERT_EQ(PickAt(1000, 0, code::kCycle, 1), 1);
  EXPECT_EQ(selection->TakeCycleFlag(), 0);
  ASSERT_EQ(Working(), std::vector<int>{0});
  EXPECT_EQ(selection->GetItemAt(CSelectionManager::kWorkingSlot, 0)->GetCurrentVertex(), 1);
  // Without point mode allowed it cycles.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  ASSERT_EQ(PickAt(0, 0, code::kCycle, 0), 1);
  EXPECT_EQ(selection->TakeCycleFlag(), 1);
}

// Code 34 (touching rectangle, text frames only) takes the text frames even
// when the restriction excludes them; the same rectangle without the bit
// takes only what the restriction lets through.
TEST_F(SelectionPickTest, TextFrameCodeIgnoresTheKindRestriction) {
  Append(figtest::Line(0, 0, 400, 400));
  Append(seltest::TextFrame(100, 100, 300, 200));
  SelectionSettings settings;
  settings.restriction = 1;
  settings.restrictedKinds = 64;  // text frames
  seltest::ApplySelectionSettings(settings);
  const FDMRECT rect{0, 0, 500, 500};
  ASSERT_EQ(selection->SelectAt(activePane, page, rect, FDMPOINT{0, 0}, 34, 0, 0), 1);
  EXPECT_EQ(Working(), std::vector<int>{1});
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  ASSERT_EQ(selection->SelectAt(activePane, page, rect, FDMPOINT{0, 0}, code::kTouching, 0, 0), 1);
  EXPECT_EQ(Working(), std::vector<int>{0});
}

// A one-outline fill takes the restriction bit of its outline (8 for an
// ellipse), a fill of two outlines the fill bit 32.
TEST_F(SelectionPickTest, FillsAreRestrictedByTheirOutlines) {
  Append(figtest::FillOf(figtest::Ellipse(0, 0, 200, 200)));
  Append(seltest::FillOfOutlines(
      {figtest::Ellipse(1000, 0, 200, 200), figtest::Ellipse(1000, 0, 100, 100)}));
  struct Case {
    int32_t restricted;
    int figure;
    int hit;
  };
  const Case cases[] = {{32, 0, 1}, {8, 0, 0}, {32, 1, 0}, {8, 1, 1}, {0, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.restricted << " " << c.figure);
    SelectionSettings settings;
    settings.restriction = 1;
    settings.restrictedKinds = c.restricted;
    seltest::ApplySelectionSettings(settings);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    EXPECT_EQ(PickAt(c.figure == 0 ? 150 : 1150, 0, code::kPick), c.hit);
  }
}

// Code 0x4000009 picks children 1 and above of a unit (sub-kind 3), never
// child 0.
TEST_F(SelectionPickTest, GroupChildPicksNeverYieldChildZero) {
  const HFDM store = doc->GetStore();
  Append(seltest::Composite(store, 3,
                            {figtest::Line(-100, 0, 100, 0), figtest::Line(500, 0, 700, 0),
                             figtest::Line(600, -100, 600, 100)}));
  Append(seltest::Composite(store, 0, {figtest::Line(2000, 0, 2200, 0)}));
  EXPECT_EQ(PickAt(0, 0, code::kGroupChildren), 0);
  EXPECT_TRUE(Working().empty());
  ASSERT_EQ(PickAt(600, 0, code::kGroupChildren), 1);
  const CSelectionItem* unit = selection->FindItem(CSelectionManager::kWorkingSlot, 0);
  ASSERT_NE(unit, nullptr);
  ASSERT_EQ(unit->GetChildCount(), 1u);
  EXPECT_EQ(unit->FirstChild()->GetNumber(), 2);
  // Other composites give nothing.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  EXPECT_EQ(PickAt(2100, 0, code::kGroupChildren), 0);
}

// The codes that pick children: the outline of a one-outline fill or the
// first child of a unit (0x3000009), fills outline by outline (0x5000009,
// and 0x6000009 whole when no outline is hit), the text frames of a
// dimension figure (0x7000009).
TEST_F(SelectionPickTest, ChildPicksByCode) {
  const HFDM store = doc->GetStore();
  Append(figtest::FillOf(figtest::Ellipse(0, 0, 1000, 1000)));  // 0
  Append(seltest::Composite(store, 3,
                            {figtest::Line(3000, -300, 3000, 300),  // 1
                             figtest::Line(2800, 0, 3200, 0)}));
  Append(seltest::Composite(store, 0, {figtest::Line(5000, -300, 5000, 300)}));  // 2
  Append(seltest::Composite(store, 10,
                            {figtest::Line(7000, 0, 8000, 0),  // 3
                             seltest::TextFrame(7200, 300, 7800, 600)}));
  struct Case {
    uint32_t code;
    int32_t x, y;
    int figure;  // -1: nothing picked
    int child;   // -1: the figure whole
  };
  const Case cases[] = {
      {code::kFirstChild, 1000, 0, 0, 0},
      {code::kFirstChild, 3000, 200, 1, 0},
      {code::kFirstChild, 5000, 0, -1, -1},
      {code::kFillOutlines, 0, 0, -1, -1},
      {code::kFillOutlines, -1000, 0, 0, 0},
      {code::kFillOutlinesOrWhole, 0, 0, 0, -1},
      {code::kDimensionTexts, 7500, 450, 3, 1},
      {code::kDimensionTexts, 7500, 0, -1, -1},
      {code::kPick, 0, 0, 0, 0},  // a whole-fill pick gives the fill its outlines
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.code << std::dec << " " << c.x);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    EXPECT_EQ(PickAt(c.x, c.y, c.code, 0, 1), c.figure >= 0 ? 1 : 0);
    if (c.figure < 0) {
      EXPECT_TRUE(Working().empty());
      continue;
    }
    ASSERT_EQ(Working(), std::vector<int>{c.figure});
    const CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kWorkingSlot);
    if (c.child < 0) {
      EXPECT_EQ(item->GetChildCount(), 0u);
    } else {
      ASSERT_EQ(item->GetChildCount(), 1u);
      EXPECT_EQ(item->FirstChild()->GetNumber(), c.child);
    }
  }
}

class PointModePickTest : public SelectionPickTest {
 protected:
  void SetUp() override {
    SelectionPickTest::SetUp();
    Append(seltest::Polyline({{0, 0}, {400, 0}, {800, 0}, {1200, 0}}));
    StartPointEditing();
  }
  // A rubber band over the middle vertices 1 and 2.
  int PickMiddle(int fresh, uint32_t pickCode) {
    return selection->SelectInRect(fresh, page, FDMPOINT{300, -100}, FDMPOINT{900, 100}, pickCode);
  }
};

// A point-mode rectangle over two vertices selects both; the same pick
// again deselects them and, no point being left, the figure.
TEST_F(PointModePickTest, ARectangleTogglesTheVerticesInside) {
  ASSERT_EQ(PickMiddle(1, code::kEnclosing), 1);
  ASSERT_EQ(Current(), std::vector<int>{0});
  const CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  ASSERT_EQ(item->GetRanges().size(), 1u);
  EXPECT_EQ(item->GetRanges()[0]->first, 1);
  EXPECT_EQ(item->GetRanges()[0]->count, 2);
  EXPECT_EQ(PickMiddle(0, code::kEnclosing), 0);
  EXPECT_TRUE(Current().empty());
}

// With bit 0x1000 only end points are toggled: a rectangle over the middle
// vertices selects nothing, one over the last vertex selects it.
TEST_F(PointModePickTest, EndPointPicksSkipMiddleVertices) {
  EXPECT_EQ(PickMiddle(1, code::kEnclosing | code::kEndPointsOnly), 0);
  EXPECT_TRUE(Current().empty());
  ASSERT_EQ(selection->SelectInRect(1, page, FDMPOINT{700, -100}, FDMPOINT{1300, 100},
                                    code::kEnclosing | code::kEndPointsOnly),
            1);
  const CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  ASSERT_NE(item, nullptr);
  ASSERT_EQ(item->GetRanges().size(), 1u);
  EXPECT_EQ(item->GetRanges()[0]->first, 3);
  EXPECT_EQ(item->GetRanges()[0]->count, 1);
}

// Outside point editing the same rectangle takes whole figures.
TEST_F(PointModePickTest, OutsidePointEditingRectanglesTakeWholeFigures) {
  selection->ResetFeedbackState();
  ASSERT_EQ(
      selection->SelectInRect(1, page, FDMPOINT{1300, 100}, FDMPOINT{-100, -100}, code::kEnclosing),
      1);
  const CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(item->HasRanges());
  // The document's last point is the selection's data origin.
  FDMPOINT last{};
  doc->GetLastPoint(&last);
  EXPECT_EQ(last.x, 0);
  EXPECT_EQ(last.y, 0);
}

// A single point-mode pick toggles only the first vertex in the square;
// at the start of a closed polyline also the last one, which lies on it.
TEST_F(SelectionPickTest, ASinglePointPickOnTheStartOfAClosedPolylineTakesItsLastPointToo) {
  const std::vector<FDMPOINT> square = {{0, 0}, {400, 0}, {400, 400}, {0, 400}, {0, 0}};
  struct Case {
    int closure;
    std::vector<std::pair<int, int>> ranges;
  };
  const Case cases[] = {{1, {{0, 1}, {4, 1}}}, {2, {{0, 1}, {4, 1}}}, {0, {{0, 1}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.closure);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    Append(seltest::Polyline(square, c.closure));
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    ASSERT_EQ(PickAt(0, 0, code::kPointModePick), 1);
    const CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kWorkingSlot);
    ASSERT_NE(item, nullptr);
    std::vector<std::pair<int, int>> ranges;
    for (const PointRange* r : item->GetRanges()) ranges.emplace_back(r->first, r->count);
    EXPECT_EQ(ranges, c.ranges);
  }
}

// Planes the pane does not let be selected take no part; the pane's focus
// figure is the only one a point pick tests.
TEST_F(SelectionPickTest, PlanesAndTheFocusFigureLimitThePick) {
  Append(seltest::OnPlane(figtest::Line(-100, 0, 100, 0), 2));
  Append(seltest::OnPlane(figtest::Line(-100, 0, 100, 0), 1));
  activePane->ApplyPagePlaneSettings(activePane->GetInputPlaneMask(),
                                     activePane->GetViewPlaneMask(), shared::PlaneBit(2), 255);
  ASSERT_EQ(PickAt(0, 0, code::kPick), 1);
  EXPECT_EQ(Working(), std::vector<int>{0});
  activePane->ApplyPagePlaneSettings(activePane->GetInputPlaneMask(),
                                     activePane->GetViewPlaneMask(), 0x3FFF, 255);
  activePane->SetFocusFigure(0);
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  ASSERT_EQ(PickAt(0, 0, code::kPick), 1);
  EXPECT_EQ(Working(), std::vector<int>{0});
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  ASSERT_EQ(PickAt(0, 0, code::kPick | code::kIgnoreFocus), 1);
  EXPECT_EQ(Working(), std::vector<int>{1});
}

// With bit 0x40 a pick on a figure of a selection of several keeps the
// whole selection.
TEST_F(SelectionPickTest, KeepIfHitKeepsTheCurrentSelection) {
  AppendThreeCrossingLines();
  SelectCurrent({0, 1});
  ASSERT_EQ(selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot),
            1);
  ASSERT_EQ(PickAt(500, 0, code::kPick | code::kKeepIfHit), 1);
  EXPECT_EQ(Working(), Current());
  // A plain pick deselects it.
  ASSERT_EQ(selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot),
            1);
  EXPECT_EQ(PickAt(500, 0, code::kPick), 0);
  EXPECT_EQ(Working(), std::vector<int>{1});
}

// The slot that holds the current selection may run a keep-if-hit pick
// itself: the current selection's items it walks stay alive, and a hit
// keeps them all.
TEST_F(SelectionPickTest, KeepIfHitOnTheCurrentSlotItselfKeepsTheSelection) {
  AppendThreeCrossingLines();
  SelectCurrent({0, 1});
  const std::vector<int> before = Current();
  ASSERT_EQ(before.size(), 2u);
  SelectionContext context;
  context.pageSet = doc->GetPageSet();
  context.pane = activePane;
  context.page = page;
  context.point = {500, 0};
  context.code = code::kPick | code::kKeepIfHit;
  const int32_t h = activePane->GetBasePickHalfSize();
  context.rect = {500 - h, -h, 500 + h, h};
  CSelectionSlot* current = selection->GetSlot(CSelectionManager::kCurrentSlot);
  EXPECT_EQ(current->SelectInRegion(context), 1);
  EXPECT_EQ(Current(), before);
}

// Special target picks go to slot 3.
TEST_F(SelectionPickTest, SpecialTargetPicksFillSlotThree) {
  AppendThreeCrossingLines();
  ASSERT_EQ(PickAt(500, 500, code::kSpecialTargetPointPick), 1);
  EXPECT_EQ(seltest::NumbersOf(selection->GetSelection(CSelectionManager::kSpecialTargetSlot)),
            std::vector<int>{2});
  EXPECT_TRUE(Working().empty());
}

}  // namespace
