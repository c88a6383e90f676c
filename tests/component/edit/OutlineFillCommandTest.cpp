// The line band (2034) run through its component method: each selected
// line-like figure becomes a fill shaped as a band of the input setup's
// HatchWidth around it, at its number; undo gives the figures back.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "EditCommandFixture.h"
#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "interaction/SelectionRecords.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/InputSetup.h"

namespace {

using edittest::Bytes;

constexpr int16_t kLineBand = 2034;
constexpr int32_t kBandFailed = 0x2020BC2;

class OutlineFillCommandTest : public edittest::EditCommandTest {
 protected:
  void SetUp() override {
    EditCommandTest::SetUp();
    setup_ = doc->GetInputSetup();
    ASSERT_NE(setup_, nullptr);
    savedWidth_ = setup_->m_hatchWidth;
  }
  void TearDown() override {
    setup_->m_hatchWidth = savedWidth_;
    EditCommandTest::TearDown();
  }
  // Runs the band on figure 0 alone with the width.
  int32_t Band(int32_t width) {
    setup_->m_hatchWidth = width;
    Select({0});
    return EC(kLineBand);
  }
  std::vector<Bytes> Outlines(const Bytes& fill) {
    std::vector<Bytes> outlines;
    for (int i = 0; i < ContainerChildCount(fill.data()); ++i) {
      Bytes outline;
      EXPECT_TRUE(CopyContainerChild(doc->GetStore(), fill.data(), i, &outline));
      outlines.push_back(outline);
    }
    return outlines;
  }
  static FDMRECT BoundsOf(const std::vector<FDMPOINT>& points) {
    FDMRECT r{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const FDMPOINT& p : points) {
      r.left = std::min(r.left, p.x);
      r.top = std::min(r.top, p.y);
      r.right = std::max(r.right, p.x);
      r.bottom = std::max(r.bottom, p.y);
    }
    return r;
  }
  static std::vector<std::pair<int32_t, int32_t>> Pairs(const std::vector<FDMPOINT>& points) {
    std::vector<std::pair<int32_t, int32_t>> pairs;
    for (const FDMPOINT& p : points) pairs.emplace_back(p.x, p.y);
    return pairs;
  }
  static bool SecondFillStyle(const Bytes& fill) {
    return (figtest::U16(fill, figures::kFillFlagsAt) & figures::kFillStyle2) != 0;
  }
  Bytes Bezier(int nodes) {
    Bytes r(shared::kMaxSimpleFigureBytes, 0);
    InitFigureRecordHeader(9, r.data());
    std::vector<FDMPOINT> points;
    for (int i = 0; i < nodes; ++i) points.push_back({100 * i, (i % 2) * 300});
    BuildBezierFromPoints(r.data(), points.data(), nodes, false, nullptr);
    r.resize(figtest::U16(r, figures::kLengthAt));
    return r;
  }

  CInputSetup* setup_ = nullptr;
  int32_t savedWidth_ = 0;
};

// A line of width 100 becomes the rectangle of its two offsets (h = 50 to
// either side), as a closed five-point polyline.
TEST_F(OutlineFillCommandTest, ALineBecomesTheRectangleAroundIt) {
  Append(figtest::Line(0, 0, 1000, 0));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(Band(100), 0);
  const Bytes fill = RecordAt(0);
  ASSERT_EQ(figures::RecordKindOf(fill.data()), shared::FigureKind::Fill);
  const std::vector<Bytes> outlines = Outlines(fill);
  ASSERT_EQ(outlines.size(), 1u);
  EXPECT_EQ(Pairs(figtest::PointsOf(outlines[0].data())),
            (std::vector<std::pair<int32_t, int32_t>>{
                {0, 50}, {1000, 50}, {1000, -50}, {0, -50}, {0, 50}}));
  EXPECT_FALSE(SecondFillStyle(fill));
  EXPECT_EQ(Current(), std::vector<int>{0});
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

// A circle becomes a ring of the radii plus and minus h, unless h reaches
// a radius (a width larger than the diameter): it then stays, and with
// nothing else selected the run fails.
TEST_F(OutlineFillCommandTest, ACircleBecomesARingUnlessTheBandIsWiderThanItsDiameter) {
  Append(figtest::Ellipse(2000, 2000, 100, 100));
  const std::vector<Bytes> before = PageRecords(page);
  EXPECT_EQ(Band(300), kBandFailed);
  EXPECT_EQ(PageRecords(page), before);
  ASSERT_EQ(Band(100), 0);
  const std::vector<Bytes> outlines = Outlines(RecordAt(0));
  ASSERT_EQ(outlines.size(), 2u);
  EXPECT_EQ(figtest::U16(outlines[0], 24), 150);
  EXPECT_EQ(figtest::U16(outlines[0], 26), 150);
  EXPECT_EQ(figtest::U16(outlines[1], 24), 50);
  EXPECT_EQ(figtest::U16(outlines[1], 26), 50);
}

// A quarter arc becomes one closed polyline: the arc at the radii plus h
// forward and at the radii minus h back (bits 9 and 11 of its style).
TEST_F(OutlineFillCommandTest, AnArcBecomesACurvedBand) {
  Bytes arc = figtest::Ellipse(2000, 2000, 400, 400);
  shared::PutU16LE(arc.data() + 30, 5760);
  Append(arc);
  ASSERT_EQ(Band(100), 0);
  const std::vector<Bytes> outlines = Outlines(RecordAt(0));
  ASSERT_EQ(outlines.size(), 1u);
  ASSERT_EQ(figures::RecordKindOf(outlines[0].data()), shared::FigureKind::Polyline);
  EXPECT_EQ(figtest::U16(outlines[0], figures::kStyleAt) & 0x0E00, 0x0A00);
  const std::vector<FDMPOINT> points = figtest::PointsOf(outlines[0].data());
  ASSERT_GE(points.size(), 5u);
  EXPECT_EQ(Pairs({points.front()}), Pairs({points.back()})) << "closed";
  EXPECT_EQ(Pairs({points.front()}), Pairs({{2450, 2000}})) << "the outer arc's start";
  const FDMPOINT innerStart = points[points.size() - 2];
  EXPECT_EQ(Pairs({innerStart}), Pairs({{2350, 2000}})) << "the inner arc's start, last";
}

// A closed square gives a ring of two squares h outside and h inside.
TEST_F(OutlineFillCommandTest, AClosedSquareBecomesARingOfTwoSquares) {
  Append(figtest::Polyline({{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}}, 0x0400));
  ASSERT_EQ(Band(100), 0);
  const Bytes fill = RecordAt(0);
  const std::vector<Bytes> outlines = Outlines(fill);
  ASSERT_EQ(outlines.size(), 2u);
  const std::vector<FDMPOINT> outer = figtest::PointsOf(outlines[0].data());
  const std::vector<FDMPOINT> inner = figtest::PointsOf(outlines[1].data());
  ASSERT_EQ(outer.size(), 5u);
  ASSERT_EQ(inner.size(), 5u);
  const FDMRECT o = BoundsOf(outer), i = BoundsOf(inner);
  EXPECT_EQ((std::vector<int32_t>{o.left, o.top, o.right, o.bottom}),
            (std::vector<int32_t>{-50, -50, 1050, 1050}));
  EXPECT_EQ((std::vector<int32_t>{i.left, i.top, i.right, i.bottom}),
            (std::vector<int32_t>{50, 50, 950, 950}));
  EXPECT_FALSE(SecondFillStyle(fill));
}

// A V whose corner is 10 degrees is sharper than 20: one closed outline
// along both sides, in fill style 2. An open path with wide corners gets
// the same outline in the first style.
TEST_F(OutlineFillCommandTest, AVOfTenDegreesGivesOneOutlineInFillStyleTwo) {
  struct Case {
    std::vector<FDMPOINT> points;
    bool second;
  };
  for (const Case& c : {Case{{{0, 0}, {1000, 0}, {0, 176}}, true},
                        Case{{{0, 0}, {1000, 0}, {1000, 1000}}, false}}) {
    SCOPED_TRACE(c.second);
    ClearPage();
    Append(figtest::Polyline(c.points));
    ASSERT_EQ(Band(40), 0);
    const Bytes fill = RecordAt(0);
    const std::vector<Bytes> outlines = Outlines(fill);
    ASSERT_EQ(outlines.size(), 1u);
    const std::vector<FDMPOINT> points = figtest::PointsOf(outlines[0].data());
    EXPECT_EQ(points.size(), 7u) << "three points forward, three back, closed";
    EXPECT_EQ(SecondFillStyle(fill), c.second);
  }
}

// A Bezier curve of 21 nodes is not banded; one of 20 is.
TEST_F(OutlineFillCommandTest, ABezierCurveOfMoreThanTwentyNodesStays) {
  for (int nodes : {21, 20}) {
    SCOPED_TRACE(nodes);
    ClearPage();
    Append(Bezier(nodes));
    const std::vector<Bytes> before = PageRecords(page);
    EXPECT_EQ(Band(40), nodes > 20 ? kBandFailed : 0);
    if (nodes > 20) {
      EXPECT_EQ(PageRecords(page), before);
    } else {
      EXPECT_EQ(figures::RecordKindOf(RecordAt(0).data()), shared::FigureKind::Fill);
    }
  }
}

// Two lines of a composite that meet end to end (exactly or within 2
// units) are joined into one chain and give one band.
TEST_F(OutlineFillCommandTest, TwoLinesMeetingInACompositeBecomeOneBand) {
  for (int32_t gap : {0, 2}) {
    SCOPED_TRACE(gap);
    ClearPage();
    Append(seltest::Composite(
        doc->GetStore(), figures::kPlainGroup,
        {figtest::Line(0, 0, 1000, 0), figtest::Line(1000 + gap, gap, 1000, 1000)}));
    ASSERT_EQ(Band(100), 0);
    const Bytes fill = RecordAt(0);
    ASSERT_EQ(figures::RecordKindOf(fill.data()), shared::FigureKind::Fill);
    EXPECT_EQ(Outlines(fill).size(), 1u);
  }
}

// Without a line-like figure selected the band raises 0x2020BC2 before
// anything changes.
TEST_F(OutlineFillCommandTest, NoQualifyingFigureRaisesCommandFailed) {
  Append(figtest::TextFrame(0, 0, 500, 500));
  Append(figtest::Point(10, 10));
  const std::vector<Bytes> before = PageRecords(page);
  setup_->m_hatchWidth = 100;
  Select({0, 1});
  EXPECT_EQ(EC(kLineBand), kBandFailed);
  EXPECT_EQ(PageRecords(page), before);
}

}  // namespace

namespace {

// In point editing the items are read again after the run: the item of
// the banded line, now a fill, holds its outline.
TEST_F(OutlineFillCommandTest, InPointEditingTheBandedFiguresItemIsReadAgain) {
  Append(figtest::Line(0, 0, 1000, 0));
  setup_->m_hatchWidth = 100;
  Select({0});
  selection->SetFeedbackState(CSelectionManager::kPointEditingState);
  ASSERT_EQ(EC(kLineBand), 0);
  selection->SetFeedbackState(0);
  ASSERT_EQ(figures::RecordKindOf(RecordAt(0).data()), shared::FigureKind::Fill);
  CSelectionItem* item = selection->GetFirstItem(CSelectionManager::kCurrentSlot);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetChildCount(), 1u);
}

}  // namespace
