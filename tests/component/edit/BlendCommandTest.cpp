// The blend run as a macro runs it, through the range's Blend member: the
// figures it leaves above the highest selected one, what is stepped
// (shape, widths, colours), the checks made before anything changes, the
// question about grouping and undo and redo through its record.
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "EditCommandFixture.h"
#include "bwfdm/FdmGeometry.h"
#include "edit/BlendCommand.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "interaction/SelectionRecords.h"
#include "interaction/items/SelectionItem.h"
#include "win/Image.h"

namespace {

using edittest::Bytes;
using membercalls::B;
using membercalls::L;

constexpr int32_t kBlendFailed = 0x2020BC2;

struct BlendOptions {
  bool group = false;
  bool invert = false;
  bool reverse = false;
  bool origin = false;
  bool preview = false;
};

class BlendCommandTest : public edittest::EditCommandTest {
 protected:
  // Range.Blend(steps, ...): the run-time error, the member's answer.
  int32_t Blend(int32_t steps, BlendOptions o = {}, int32_t* answer = nullptr) {
    shared::OwnedScriptValue range;
    EXPECT_EQ(membercalls::Call(doc, u"Range", kSprInvokeMethod, {}, &range), 0);
    IScriptObject* object = range.GetObject();
    if (!object) return -1;
    shared::OwnedScriptValue result;
    const int32_t error = membercalls::CallOn(
        object, u"Blend", kSprInvokeMethod,
        {L(steps), B(o.group), B(o.invert), B(o.reverse), B(o.origin), B(o.preview)}, &result);
    object->Release();
    if (answer) *answer = result.ToLong();
    return error;
  }
  static std::vector<FDMPOINT> Anchors(const Bytes& r) { return figtest::PointsOf(r.data()); }
  Bytes Bezier(const std::vector<FDMPOINT>& points, bool closed = false) {
    Bytes r(shared::kMaxSimpleFigureBytes, 0);
    InitFigureRecordHeader(9, r.data());
    BuildBezierFromPoints(r.data(), points.data(), static_cast<int>(points.size()), closed,
                          nullptr);
    r.resize(figtest::U16(r, figures::kLengthAt));
    return r;
  }
  static Bytes Coloured(Bytes r, uint32_t colour, uint16_t width = 0) {
    shared::PutU32LE(r.data() + figures::kColourAt, colour);
    shared::PutU16LE(r.data() + figures::kWeightAt, width);
    return r;
  }
  static bool Closed(const Bytes& r) {
    return (figtest::U16(r, figures::kStyleAt) & figures::kBezierClosed) != 0;
  }
};

// Two lines and steps 3: the copies and three intermediates at 1/4, 2/4
// and 3/4 go above the highest selected figure, the sources go, the five
// are selected; undo gives the page back, redo blends again.
TEST_F(BlendCommandTest, TwoFiguresAndThreeStepsGiveFiveFiguresAboveTheHighestSelected) {
  const Bytes below = figtest::Line(-500, 0, -500, 50);
  const Bytes between = figtest::Line(-600, 0, -600, 50);
  const Bytes above = figtest::Line(-700, 0, -700, 50);
  const Bytes first = figtest::Line(0, 0, 0, 1000);
  const Bytes second = figtest::Line(400, 0, 400, 1000);
  for (const Bytes& r : {below, first, between, second, above}) Append(r);
  const std::vector<Bytes> before = PageRecords(page);
  Select({1, 3});
  int32_t answer = -1;
  ASSERT_EQ(Blend(3, {}, &answer), 0);
  EXPECT_EQ(answer, 1);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 8u);
  EXPECT_EQ(after[0], below);
  EXPECT_EQ(after[1], between);
  EXPECT_EQ(after[2], first);
  for (int i = 1; i <= 3; ++i) {
    const Bytes& step = after[2 + i];
    ASSERT_EQ(figures::RecordKindOf(step.data()), shared::FigureKind::Bezier) << i;
    const std::vector<FDMPOINT> anchors = Anchors(step);
    ASSERT_EQ(anchors.size(), 2u);
    EXPECT_EQ(anchors[0].x, 100 * i);
    EXPECT_EQ(anchors[1].x, 100 * i);
    EXPECT_EQ(anchors[1].y, 1000);
  }
  EXPECT_EQ(after[6], second);
  EXPECT_EQ(after[7], above);
  EXPECT_EQ(Current(), (std::vector<int>{2, 3, 4, 5, 6}));
  CUndoRecord* head = Manager()->GetActiveList()->GetUndoHead();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetCategory(), 37);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), after);
}

// Steps 0 leaves copies of the figures in walking order; with Invert the
// walk starts at the last selected figure, so three figures are blended
// and stacked from it.
TEST_F(BlendCommandTest, StepsZeroCopiesAndInvertWalksFromTheLast) {
  const Bytes lines[] = {figtest::Line(0, 0, 0, 500), figtest::Line(400, 0, 400, 500),
                         figtest::Line(800, 0, 800, 500)};
  for (const Bytes& r : lines) Append(r);
  Select({0, 1, 2});
  ASSERT_EQ(Blend(0), 0);
  EXPECT_EQ(PageRecords(page), (std::vector<Bytes>{lines[0], lines[1], lines[2]}));
  ClearPage();
  for (const Bytes& r : lines) Append(r);
  Select({0, 1, 2});
  ASSERT_EQ(Blend(1, {.invert = true}), 0);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 5u);
  EXPECT_EQ(after[0], lines[2]);
  EXPECT_EQ(Anchors(after[1])[0].x, 600);
  EXPECT_EQ(after[2], lines[1]);
  EXPECT_EQ(Anchors(after[3])[0].x, 200);
  EXPECT_EQ(after[4], lines[0]);
}

// The copies are the whole figures: a block of attached data stays.
TEST_F(BlendCommandTest, TheCopiesKeepTheFiguresAttachedData) {
  Bytes withData(shared::kMaxSimpleFigureBytes, 0);
  const Bytes line = figtest::Line(0, 0, 0, 500);
  std::copy(line.begin(), line.end(), withData.begin());
  const char data[] = "macro";
  ASSERT_NE(FdmSetFigureData(doc->GetStore(), withData.data(), 3, data, sizeof data), 0);
  withData.resize(figtest::U16(withData, figures::kLengthAt));
  ASSERT_GT(withData.size(), line.size());
  Append(withData);
  Append(figtest::Line(400, 0, 400, 500));
  const Bytes stored = RecordAt(0);
  Select({0, 1});
  ASSERT_EQ(Blend(1), 0);
  EXPECT_EQ(RecordAt(0), stored);
}

// Reverse walks the second figure backwards; the intermediates take the
// active pane's input plane while the copies keep their own; Group makes
// one composite of the copies and intermediates, selected.
TEST_F(BlendCommandTest, ReverseInputPlaneAndGroup) {
  activePane->SetInputPlaneMask(shared::PlaneBit(3));
  ASSERT_EQ(activePane->GetInputPlaneNumber(), 3);
  const Bytes first = figtest::Line(0, 0, 0, 1000);
  const Bytes second = figtest::Line(400, 0, 400, 1000);
  Append(first);
  Append(second);
  Select({0, 1});
  ASSERT_EQ(Blend(1, {.reverse = true}), 0);
  const Bytes step = RecordAt(1);
  EXPECT_EQ(step[figures::kPlaneAt], 3);
  EXPECT_EQ(RecordAt(0)[figures::kPlaneAt], first[figures::kPlaneAt]);
  const std::vector<FDMPOINT> anchors = Anchors(step);
  ASSERT_EQ(anchors.size(), 2u);
  for (const FDMPOINT& p : anchors) {
    EXPECT_EQ(p.x, 200);
    EXPECT_EQ(p.y, 500) << "each end meets the other line's far end";
  }

  ClearPage();
  Append(first);
  Append(second);
  Select({0, 1});
  int32_t answer = -1;
  ASSERT_EQ(Blend(1, {.group = true}, &answer), 0);
  EXPECT_EQ(answer, 1);
  ASSERT_EQ(Count(), 1);
  const Bytes group = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(group.data()), shared::FigureKind::Composite);
  EXPECT_EQ(ContainerChildCount(group.data()), 3);
  EXPECT_EQ(Current(), std::vector<int>{0});
}

// In point editing the items are read again after the run: the group of
// the blend is selected with an item for each of its three figures.
TEST_F(BlendCommandTest, InPointEditingTheGroupsItemIsReadAgain) {
  Append(figtest::Line(0, 0, 0, 1000));
  Append(figtest::Line(400, 0, 400, 1000));
  Select({0, 1});
  selection->SetFeedbackState(CSelectionManager::kPointEditingState);
  ASSERT_EQ(Blend(1, {.group = true}), 0);
  selection->SetFeedbackState(0);
  ASSERT_EQ(Count(), 1);
  CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetChildCount(), 3u);
}

// The checks: fewer than two figures, a figure that is no outline (a
// point, a fill of two outlines), a blend that would pass 30000 figures
// on the page (Step -1 is 4294967295 steps) or curves resampled to 250
// anchors or more change nothing.
TEST_F(BlendCommandTest, WhatIsRefusedChangesNothing) {
  Bytes twoOutlines = figtest::FillOf(figtest::Ellipse(500, 500, 100, 100));
  {
    CFillFigure fill;
    fill.SetDocument(doc);
    ASSERT_TRUE(fill.SetRecord(twoOutlines.data()));
    const Bytes inner = figtest::Ellipse(500, 500, 50, 50);
    ASSERT_TRUE(fill.AddOutline(inner.data()));
    const uint8_t* r = fill.GetRecord();
    twoOutlines.assign(r, r + shared::ReadU16LE(r + figures::kLengthAt));
  }
  // 130 anchors each: resampled against each other, both would hold 259.
  const auto zigzag = [](int32_t y) {
    std::vector<FDMPOINT> points;
    for (int32_t i = 0; i < 130; ++i) points.push_back({20 * i, y + (i % 2) * 100});
    return points;
  };
  struct Case {
    const char* name;
    std::vector<Bytes> figures;
    int32_t steps;
    int32_t error;
  };
  const Case cases[] = {
      {"one figure", {figtest::Line(0, 0, 100, 0)}, 3, 0x2020D4D},
      {"a point", {figtest::Point(5, 5), figtest::Line(0, 0, 100, 0)}, 3, kBlendFailed},
      {"a fill of two outlines", {twoOutlines, figtest::Line(0, 0, 100, 0)}, 3, kBlendFailed},
      {"steps 29999",
       {figtest::Line(0, 0, 100, 0), figtest::Line(0, 50, 100, 50)},
       29999,
       0x2020CAA},
      {"steps -1", {figtest::Line(0, 0, 100, 0), figtest::Line(0, 50, 100, 50)}, -1, 0x2020CAA},
      {"curves resampled to 259 anchors", {Bezier(zigzag(0)), Bezier(zigzag(3000))}, 1,
       0x2020BB0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    std::vector<int> all;
    for (const Bytes& r : c.figures) all.push_back(Append(r));
    const std::vector<Bytes> before = PageRecords(page);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n : all) ASSERT_EQ(selection->AddToWorkingSelection(page, n), 1);
    selection->CommitWorkingSelection(1, 1);
    EXPECT_EQ(Blend(c.steps), c.error);
    EXPECT_EQ(PageRecords(page), before);
  }
}

// Widths from the invisible line style to 80 step 20, 40, 60; colours step
// channel by channel.
TEST_F(BlendCommandTest, WidthsAndColoursStepEvenly) {
  Bytes invisible(shared::kMaxSimpleFigureBytes, 0);
  const Bytes line = Coloured(figtest::Line(0, 0, 0, 500), 0x000000, 10);
  std::copy(line.begin(), line.end(), invisible.begin());
  const uint8_t style[6] = {1, 0, 0, 0, 0, 0};
  ASSERT_TRUE(PutUserLineStyleBlock(invisible.data(), style));
  invisible.resize(figtest::U16(invisible, figures::kLengthAt));
  Append(invisible);
  Append(Coloured(figtest::Line(400, 0, 400, 500), 0x4080FF, 80));
  Select({0, 1});
  ASSERT_EQ(Blend(3), 0);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 5u);
  const uint32_t colours[] = {0x10203F, 0x20407F, 0x3060BF};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(figtest::U16(after[i], figures::kWeightAt), 20 * i) << i;
    EXPECT_EQ(shared::ReadU32LE(after[i].data() + figures::kColourAt), colours[i - 1]) << i;
  }
  EXPECT_EQ(CBlendCommand::InterpolateColour(0xAA102030, 0xBB302010, 0.5), 0x00202020u);
}

// Curves of 4 and 6 anchors are both resampled to 8; with Origin two
// curves of 5 anchors are paired by index.
TEST_F(BlendCommandTest, CurvesAreResampledToTheSameAnchorsUnlessOriginPairsThem) {
  Append(Bezier({{0, 0}, {300, 0}, {600, 0}, {900, 0}}));
  Append(Bezier({{0, 1000}, {180, 1000}, {360, 1000}, {540, 1000}, {720, 1000}, {900, 1000}}));
  Select({0, 1});
  ASSERT_EQ(Blend(1), 0);
  ASSERT_EQ(Count(), 3);
  const std::vector<FDMPOINT> step = Anchors(RecordAt(1));
  ASSERT_EQ(step.size(), 8u);
  EXPECT_EQ(step.front().x, 0);
  EXPECT_EQ(step.back().x, 900);
  for (const FDMPOINT& p : step) EXPECT_EQ(p.y, 500);

  ClearPage();
  Append(Bezier({{0, 0}, {100, 0}, {200, 0}, {300, 0}, {900, 0}}));
  Append(Bezier({{0, 1000}, {700, 1000}, {800, 1000}, {850, 1000}, {900, 1000}}));
  Select({0, 1});
  ASSERT_EQ(Blend(1, {.origin = true}), 0);
  const std::vector<FDMPOINT> paired = Anchors(RecordAt(1));
  ASSERT_EQ(paired.size(), 5u);
  const int32_t xs[] = {0, 400, 500, 575, 900};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(paired[i].x, xs[i]) << i;
}

// A closed curve starts at its picked point: the first intermediate's
// first anchor lies halfway between the picked corner and the other
// square's first corner.
TEST_F(BlendCommandTest, AClosedCurveStartsAtItsPickedPoint) {
  for (int picked : {-1, 2}) {
    SCOPED_TRACE(picked);
    ClearPage();
    Append(figtest::Polyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 0x0400));
    Append(
        figtest::Polyline({{2000, 0}, {3000, 0}, {3000, 1000}, {2000, 1000}, {2000, 0}}, 0x0400));
    Select({0, 1});
    if (picked >= 0) {
      CSelectionItem* item = selection->GetSelection(CSelectionManager::kCurrentSlot)->FindItem(0);
      ASSERT_NE(item, nullptr);
      item->TogglePoint(static_cast<int16_t>(picked));
    }
    ASSERT_EQ(Blend(1, {.origin = true}), 0);
    const FDMPOINT first = Anchors(RecordAt(1)).front();
    EXPECT_EQ(first.x, picked < 0 ? 1000 : 1500);
    EXPECT_EQ(first.y, picked < 0 ? 0 : 500);
  }
}

// An open curve blended with a closed one gives open intermediates, in
// either order.
TEST_F(BlendCommandTest, AnOpenCurveAgainstAClosedOneStaysOpen) {
  const Bytes open = Bezier({{0, 0}, {500, 0}, {500, 500}});
  const Bytes closed = Bezier({{1000, 0}, {1500, 0}, {1500, 500}, {1000, 0}}, true);
  ASSERT_TRUE(Closed(closed));
  for (bool openFirst : {true, false}) {
    SCOPED_TRACE(openFirst);
    ClearPage();
    Append(openFirst ? open : closed);
    Append(openFirst ? closed : open);
    Select({0, 1});
    ASSERT_EQ(Blend(1), 0);
    EXPECT_FALSE(Closed(RecordAt(1)));
  }
}

// A full circle with start angle 0 and no picked point, blended with a
// polyline, starts in the direction of the polyline's first point from
// the centre of the polyline's bounds.
TEST_F(BlendCommandTest, AFullCircleStartsTowardThePolylinesFirstPoint) {
  Append(figtest::Ellipse(0, 0, 1000, 1000));
  const std::vector<FDMPOINT> points{{3000, 0}, {4000, 1000}, {5000, 0}};
  Append(figtest::Polyline(points));
  Select({0, 1});
  ASSERT_EQ(Blend(1), 0);
  const FDMPOINT middle = Anchors(RecordAt(1)).front();
  const FDMPOINT circleStart{2 * middle.x - points[0].x, 2 * middle.y - points[0].y};
  const FDMPOINT centre{0, 0};
  const FDMPOINT polylineCentre{4000, 500};
  const int expected = FdmVectorAngle(&polylineCentre, &points[0]);
  EXPECT_NEAR(FdmVectorAngle(&centre, &circleStart), expected, 64) << "within a degree";
}

// A fill outlined by an arc is closed into one path (by two radii, or by
// its chord with style bit 9) before it is blended: the intermediates'
// outlines are closed curves.
TEST_F(BlendCommandTest, AFillOfAnArcIsClosedIntoOnePath) {
  for (uint16_t mode : {uint16_t{0}, figures::kArcFillMode2}) {
    SCOPED_TRACE(mode);
    ClearPage();
    Bytes arc = figtest::Ellipse(0, 0, 400, 400);
    shared::PutU16LE(arc.data() + 30, 5760);
    shared::PutU16LE(arc.data() + figures::kStyleAt, mode);
    Append(figtest::FillOf(arc));
    Append(
        figtest::FillOf(figtest::Polyline({{2000, 0}, {2400, 0}, {2400, 400}, {2000, 0}}, 0x0400)));
    Select({0, 1});
    ASSERT_EQ(Blend(1), 0);
    ASSERT_EQ(Count(), 3);
    const Bytes step = RecordAt(1);
    ASSERT_EQ(figures::RecordKindOf(step.data()), shared::FigureKind::Fill);
    Bytes outline;
    ASSERT_TRUE(CopyContainerChild(doc->GetStore(), step.data(), 0, &outline));
    ASSERT_EQ(figures::RecordKindOf(outline.data()), shared::FigureKind::Bezier);
    EXPECT_TRUE(Closed(outline));
    const std::vector<FDMPOINT> anchors = Anchors(outline);
    EXPECT_EQ(anchors.front().x, anchors.back().x);
    EXPECT_EQ(anchors.front().y, anchors.back().y);
  }
}

// Two plain fills: each stands for its fill colour, and the intermediates'
// fill colours step between them.
TEST_F(BlendCommandTest, PlainFillsStepTheirColours) {
  Bytes a = figtest::FillOf(figtest::Ellipse(0, 0, 300, 300));
  Bytes b = figtest::FillOf(figtest::Ellipse(2000, 0, 300, 300));
  shared::PutU32LE(a.data() + figures::kFillColourAt, 0x000000);
  shared::PutU32LE(b.data() + figures::kFillColourAt, 0x0000FF);
  Append(a);
  Append(b);
  Select({0, 1});
  ASSERT_EQ(Blend(1), 0);
  const Bytes step = RecordAt(1);
  ASSERT_EQ(figures::RecordKindOf(step.data()), shared::FigureKind::Fill);
  EXPECT_EQ(shared::ReadU32LE(step.data() + figures::kFillColourAt), 0x00007Fu);
  EXPECT_EQ(shared::ReadU32LE(step.data() + figures::kFillSecondColourAt), 0x00007Fu)
      << "each plain fill's background became its fill colour";
}

// A fill with one inner gradation stop at a position, fill colour and
// background given.
Bytes GradationFill(int32_t x, uint16_t position, uint32_t stop, uint32_t fillColour,
                    uint32_t background) {
  const Bytes plain = figtest::FillOf(figtest::Ellipse(x, 0, 300, 300));
  Bytes r(shared::kMaxSimpleFigureBytes, 0);
  std::copy(plain.begin(), plain.end(), r.begin());
  const figures::TransitionColour transitions[] = {{position, stop}};
  EXPECT_TRUE(figures::WriteGradation(r.data(), figures::GradationSettings{}, fillColour,
                                      background, transitions));
  r.resize(figtest::U16(r, figures::kLengthAt));
  shared::PutU32LE(r.data() + figures::kFillColourAt, fillColour);
  shared::PutU32LE(r.data() + figures::kFillSecondColourAt, background);
  return r;
}

// The inner stops {position, colour} of a gradation fill's block.
std::vector<std::pair<int, uint32_t>> InnerStopsOf(const Bytes& fill) {
  const int outlines = figtest::U16(fill, figures::kFillOutlineCountAt);
  const int at = figtest::U16(fill, figures::kFillTableAt + 2 * outlines);
  const int count = figtest::U16(fill, at + 32);
  std::vector<std::pair<int, uint32_t>> stops;
  for (int k = 0; k + 2 < count; ++k) {
    stops.emplace_back(figtest::U16(fill, at + 34 + 6 * k),
                       shared::ReadU32LE(fill.data() + at + 36 + 6 * k));
  }
  return stops;
}

// Two gradations with inner stops at 30 and at 60 both get stops at 30 and
// 60; each new stop takes its own fill's colour there, brightness kept.
TEST_F(BlendCommandTest, GradationsTakeEachOthersStopPositions) {
  Append(GradationFill(0, 30, 0x0000C8, 0x000000, 0x000064));
  Append(GradationFill(2000, 60, 0x00FF00, 0x0000FF, 0x000000));
  Select({0, 1});
  ASSERT_EQ(Blend(1), 0);
  ASSERT_EQ(Count(), 3);
  using Stops = std::vector<std::pair<int, uint32_t>>;
  // First: 60 lies 3/7 of the way from 30 (0xC8) to 100 (0x64).
  EXPECT_EQ(InnerStopsOf(RecordAt(0)), (Stops{{30, 0x0000C8}, {60, 0x00009D}}));
  // Second: 30 lies halfway from 0 (0x0000FF) to 60 (0x00FF00): 0x007F7F
  // brought back to the brightness 255.
  EXPECT_EQ(InnerStopsOf(RecordAt(2)), (Stops{{30, 0x00FFFF}, {60, 0x00FF00}}));
  const Stops step = InnerStopsOf(RecordAt(1));
  ASSERT_EQ(step.size(), 2u);
  EXPECT_EQ(step[0].first, 30);
  EXPECT_EQ(step[1].first, 60);
  EXPECT_EQ(step[0].second, CBlendCommand::InterpolateColour(0x0000C8, 0x00FFFF, 0.5));
  EXPECT_EQ(step[1].second, CBlendCommand::InterpolateColour(0x00009D, 0x00FF00, 0.5));
}

// The first fill a record holds: itself, or a composite's first child.
Bytes FirstFillOf(HFDM store, const Bytes& record) {
  if (figures::RecordKindOf(record.data()) != shared::FigureKind::Composite) return record;
  Bytes child;
  EXPECT_TRUE(CopyContainerChild(store, record.data(), 0, &child));
  return child;
}

// Gradations inside composites take each other's stops as well: the grown
// fill goes back into its composite, whose attached data (a group name)
// moves behind it.
TEST_F(BlendCommandTest, GradationsInsideCompositesTakeEachOthersStopPositions) {
  HFDM store = doc->GetStore();
  Bytes first = seltest::Composite(store, figures::kPlainGroup,
                                   {GradationFill(0, 30, 0x0000C8, 0x000000, 0x000064)});
  const uint8_t name[] = "two rings";
  ASSERT_TRUE(figures::SetAttachedBlock(store, first.data(), figures::kGroupNameKey, name));
  Append(first);
  Append(seltest::Composite(store, figures::kPlainGroup,
                            {GradationFill(2000, 60, 0x00FF00, 0x0000FF, 0x000000)}));
  Select({0, 1});
  ASSERT_EQ(Blend(1), 0);
  ASSERT_EQ(Count(), 3);
  using Stops = std::vector<std::pair<int, uint32_t>>;
  const Bytes copy = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(copy.data()), shared::FigureKind::Composite);
  EXPECT_EQ(InnerStopsOf(FirstFillOf(store, copy)), (Stops{{30, 0x0000C8}, {60, 0x00009D}}));
  EXPECT_EQ(InnerStopsOf(FirstFillOf(store, RecordAt(2))),
            (Stops{{30, 0x00FFFF}, {60, 0x00FF00}}));
  const uint8_t* block = FindAttachedBlock(copy.data(), figures::kGroupNameKey);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(shared::ReadU16LE(block), figures::kGroupNameKey);
  EXPECT_STREQ(reinterpret_cast<const char*>(block + figures::kAttachedEntryHeadBytes),
               "two rings");
  const Stops step = InnerStopsOf(FirstFillOf(store, RecordAt(1)));
  ASSERT_EQ(step.size(), 2u);
  EXPECT_EQ(step[0].second, CBlendCommand::InterpolateColour(0x0000C8, 0x00FFFF, 0.5));
}

// A composite that its grown fill would take past 28000 bytes raises
// 0x2020B3D and the page stays as it was.
TEST_F(BlendCommandTest, ACompositeItsFillWouldTakePast28000BytesRaises) {
  HFDM store = doc->GetStore();
  Bytes big = seltest::Composite(store, figures::kPlainGroup,
                                 {GradationFill(0, 30, 0x0000C8, 0x000000, 0x000064)});
  // A figure macro fills the composite to within 6 bytes of the limit: the
  // one stop the fill takes over (6 bytes) passes it.
  const int room = shared::kMaxCompositeBytes - figtest::U16(big, figures::kLengthAt);
  const std::vector<uint8_t> macro(
      static_cast<size_t>(room - figures::kAttachedEntryHeadBytes - 4), 'm');
  ASSERT_TRUE(figures::SetAttachedBlock(store, big.data(), figures::kFigureMacroKey, macro));
  const int length = figtest::U16(big, figures::kLengthAt);
  ASSERT_GT(length + 6, static_cast<int>(shared::kMaxCompositeBytes));
  ASSERT_LE(length, static_cast<int>(shared::kMaxCompositeBytes));
  Append(big);
  Append(GradationFill(2000, 60, 0x00FF00, 0x0000FF, 0x000000));
  const std::vector<Bytes> before = PageRecords(page);
  Select({0, 1});
  EXPECT_EQ(Blend(1), 0x2020B3D);
  EXPECT_EQ(PageRecords(page), before);
}

// A plain fill against a gradation: for the blend the plain fill's
// background becomes its fill colour (its copy stays as it was), so the
// colour it stands for at each stop, its fill colour, is blended into the
// gradation's stop colours.
TEST_F(BlendCommandTest, APlainFillBlendsIntoAGradationsStops) {
  Bytes plain = figtest::FillOf(figtest::Ellipse(0, 0, 300, 300));
  shared::PutU32LE(plain.data() + figures::kFillColourAt, 0x0000FF);
  shared::PutU32LE(plain.data() + figures::kFillSecondColourAt, 0x123456);
  Append(plain);
  Append(GradationFill(2000, 50, 0x00FF00, 0x000000, 0x000000));
  Select({0, 1});
  ASSERT_EQ(Blend(1), 0);
  ASSERT_EQ(Count(), 3);
  EXPECT_EQ(RecordAt(0), plain);
  const std::vector<std::pair<int, uint32_t>> step = InnerStopsOf(RecordAt(1));
  ASSERT_EQ(step.size(), 1u);
  EXPECT_EQ(step[0], (std::pair<int, uint32_t>{50, 0x007F7F}));
}

// Group with three figures and steps 99 would group 201: the question
// 0x2021266; answer 6 cancels with the page unchanged, another answer
// blends without grouping; with Preview 0x2020B3C.
TEST_F(BlendCommandTest, GroupingMoreThanTwoHundredAsksOrWithPreviewRaises) {
  struct Case {
    std::optional<LONG> answer;
    bool preview;
    int32_t error;
    int count;
  };
  for (const Case& c :
       {Case{6, false, 0, 3}, Case{5, false, 0, 201}, Case{{}, true, 0x2020B3C, 3}}) {
    SCOPED_TRACE(c.count);
    ClearPage();
    for (int i = 0; i < 3; ++i) Append(figtest::Line(400 * i, 0, 400 * i, 500));
    const std::vector<Bytes> before = PageRecords(page);
    Select({0, 1, 2});
    sink->answer = c.answer;
    sink->Clear();
    EXPECT_EQ(Blend(99, {.group = true, .preview = c.preview}), c.error);
    sink->answer.reset();
    EXPECT_EQ(Count(), c.count);
    if (c.count == 3) EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(edittest::InquiryMessages(*sink),
              c.preview ? std::vector<LONG>{} : std::vector<LONG>{0x2021266});
  }
}

// Eight curves of 150 anchors do not fit one composite, so the grouping
// raises 0x2020B3D inside the run, while the wait cursor shows: the host is
// asked 0x2021266, answer 6 rolls everything back (the member answers 0),
// another keeps the blend ungrouped; with Preview the error passes on.
TEST_F(BlendCommandTest, AGroupingThatRaisesAsksUnderTheWaitCursorOrWithPreviewPassesOn) {
  std::vector<FDMPOINT> top, bottom;
  for (int32_t i = 0; i < 150; ++i) {
    top.push_back({20 * i, (i % 2) * 100});
    bottom.push_back({20 * i, 2000 + (i % 2) * 100});
  }
  const Bytes first = Bezier(top);
  const Bytes second = Bezier(bottom);
  const HCURSOR wait = LoadCursorW(nullptr, IDC_WAIT);
  struct Case {
    std::optional<LONG> answer;
    bool preview;
    int32_t error;
    int32_t memberAnswer;
    int count;
  };
  for (const Case& c : {Case{6, false, 0, 0, 2}, Case{5, false, 0, 1, 8},
                        Case{{}, true, 0x2020B3D, -1, 2}}) {
    SCOPED_TRACE(c.count);
    ClearPage();
    Append(first);
    Append(second);
    const std::vector<Bytes> before = PageRecords(page);
    Select({0, 1});
    const HCURSOR cursorBefore = GetCursor();
    ASSERT_NE(cursorBefore, wait);
    std::vector<HCURSOR> cursorsAsked;
    sink->answer = c.answer;
    sink->Clear();
    sink->onEvent = [&](DISPID id) {
      if (id == kEventXbwInquire) cursorsAsked.push_back(GetCursor());
    };
    int32_t answer = -1;
    EXPECT_EQ(Blend(6, {.group = true, .origin = true, .preview = c.preview}, &answer), c.error);
    sink->onEvent = nullptr;
    sink->answer.reset();
    if (c.memberAnswer >= 0) EXPECT_EQ(answer, c.memberAnswer);
    EXPECT_EQ(GetCursor(), cursorBefore) << "the cursor from before shows again";
    ASSERT_EQ(Count(), c.count);
    if (c.count == 2) EXPECT_EQ(PageRecords(page), before);
    for (int n = 0; n < Count(); ++n) {
      EXPECT_EQ(figures::RecordKindOf(RecordAt(n).data()), shared::FigureKind::Bezier) << n;
    }
    EXPECT_EQ(cursorsAsked, c.preview ? std::vector<HCURSOR>{} : std::vector<HCURSOR>{wait});
  }
}

}  // namespace
