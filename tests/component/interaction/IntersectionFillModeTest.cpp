// The intersection fill mode installed by the document's input-mode switch
// and fed clicks: the region its clicked figures bound becomes a fill below
// the lowest of them, in one undoable step; the picks, their markers and
// their limits; the errors of regions that cannot be traced. The strict
// crossing test of the trace is checked on its own.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "DocumentMemberCalls.h"
#include "UndoFixture.h"
#include "figures/FigureRecord.h"
#include "figures/FillFigure.h"
#include "figures/FillRecord.h"
#include "geometry/EllipseGeometry.h"
#include "geometry/FillOutlineTrace.h"
#include "interaction/IntersectionFillMode.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravEvents.h"
#include "win/Input.h"

namespace {

using figtest::Bytes;
using shared::FigureKind;

constexpr UINT kLeft = MK_LBUTTON;
constexpr uint32_t kTraceError = 0x2020BC2;
constexpr uint32_t kPointCountError = 0x2020CA9;

bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

// A Bezier curve of straight segments through the anchors.
Bytes StraightBezier(const std::vector<FDMPOINT>& anchors) {
  Bytes r(6500, 0);
  InitFigureRecordHeader(9, r.data());
  BuildBezierFromPoints(r.data(), anchors.data(), static_cast<int>(anchors.size()), false, nullptr);
  r.resize(shared::ReadU16LE(r.data() + figures::kLengthAt));
  return r;
}

// n anchors along y from x0 in steps of 200.
std::vector<FDMPOINT> AnchorsAlong(int n, int32_t x0, int32_t y) {
  std::vector<FDMPOINT> anchors;
  for (int i = 0; i < n; ++i) anchors.push_back(FDMPOINT{x0 + 200 * i, y});
  return anchors;
}

class IntersectionFillModeTest : public undotest::UndoViewTest {
 protected:
  void SetUp() override {
    UndoViewTest::SetUp();
    interior_ = doc->GetInterior();
    ASSERT_NE(interior_, nullptr);
    savedInterior_ = {interior_->m_interiorType, interior_->m_fillStyle};
  }
  void TearDown() override {
    doc->SetInputMode(1);
    interior_->m_interiorType = savedInterior_[0];
    interior_->m_fillStyle = savedInterior_[1];
    UndoViewTest::TearDown();
  }
  CIntersectionFillMode* Start() {
    EXPECT_EQ(doc->SetInputMode(55), 1);
    return dynamic_cast<CIntersectionFillMode*>(doc->GetCurrentMode());
  }
  void Click(CMouseMode* mode, FDMPOINT p) {
    mode->OnLButtonDown(kLeft, page, p.x, p.y);
    mode->OnLButtonUp(0, page, p.x, p.y);
  }
  // The four lines of a "#": horizontals at y 2000 and 4000, verticals at x
  // 2000 and 4000, each from 1000 to 5000; the top one may be given.
  void AppendHash(const Bytes& top = figtest::Line(1000, 2000, 5000, 2000)) {
    Append(top);
    Append(figtest::Line(1000, 4000, 5000, 4000));
    Append(figtest::Line(2000, 1000, 2000, 5000));
    Append(figtest::Line(4000, 1000, 4000, 5000));
  }
  // Clicks on the inner stretches of the "#", in turn round the square.
  static std::vector<FDMPOINT> InnerClicks() {
    return {{3000, 2000}, {4000, 3000}, {3000, 4000}, {2000, 3000}};
  }
  static std::vector<FDMPOINT> Square() {
    return {{2000, 2000}, {4000, 2000}, {4000, 4000}, {2000, 4000}, {2000, 2000}};
  }
  static std::vector<FDMPOINT> OutlinePoints(const Bytes& fill) {
    return figtest::PointsOf(FillOutlineAt(fill.data(), 0));
  }

  CInterior* interior_ = nullptr;
  std::vector<int16_t> savedInterior_;
};

TEST(FillOutlineTraceTest, StrictCrossingTakesOnlyInnerCrossings) {
  struct Case {
    const char* what;
    FDMPOINT a0, a1, b0, b1;
    bool cross;
  } cases[] = {
      {"an X", {0, 0}, {100, 100}, {0, 100}, {100, 0}, true},
      {"an X, the other way round", {0, 100}, {100, 0}, {0, 0}, {100, 100}, true},
      {"parallel", {0, 0}, {100, 0}, {0, 10}, {100, 10}, false},
      {"on one line, overlapping", {0, 0}, {100, 0}, {50, 0}, {150, 0}, false},
      {"an end on the other", {0, 0}, {100, 0}, {50, 0}, {50, 100}, false},
      {"ends touching", {0, 0}, {100, 0}, {100, 0}, {200, 100}, false},
      {"apart", {0, 0}, {100, 0}, {200, -50}, {200, 50}, false},
      {"far coordinates",
       {-2000000000, 0},
       {2000000000, 0},
       {0, -2000000000},
       {0, 2000000000},
       true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(geometry::SegmentsCrossStrictly(c.a0, c.a1, c.b0, c.b1), c.cross) << c.what;
    EXPECT_EQ(geometry::SegmentsCrossStrictly(c.b0, c.b1, c.a0, c.a1), c.cross) << c.what;
  }
}

TEST(FillOutlineTraceTest, AFigureTakesTwentyCrossingsAtMost) {
  // A long line crossed first by other lines clicked away from the region,
  // then by the two sides of a small square closed by a short bottom line.
  const auto vertical = [](int32_t x, FDMPOINT click) {
    return geometry::FillTraceFigure{
        {{x, -500}, {x, 500}}, geometry::OutlineClosure::kOpen, {click}};
  };
  struct Case {
    int before;  // lines crossing the long line before the square's sides
    bool traced;
  } cases[] = {{18, true}, {19, false}};
  for (const Case& c : cases) {
    std::vector<geometry::FillTraceFigure> figures;
    figures.push_back({{{0, 0}, {10000, 0}}, geometry::OutlineClosure::kOpen, {{5150, 0}}});
    for (int k = 0; k < c.before; ++k)
      figures.push_back(vertical(100 + 100 * k, {100 + 100 * k, -300}));
    figures.push_back(vertical(5100, {5100, 200}));
    figures.push_back({{{5050, 400}, {5250, 400}}, geometry::OutlineClosure::kOpen, {{5150, 400}}});
    figures.push_back(vertical(5200, {5200, 200}));
    if (c.traced) {
      const std::vector<FDMPOINT> square = geometry::TraceFillOutline(figures);
      EXPECT_EQ(square.size(), 5u) << c.before;
      for (const FDMPOINT& p : square) {
        EXPECT_TRUE((p.x == 5100 || p.x == 5200) && (p.y == 0 || p.y == 400)) << p.x << "," << p.y;
      }
    } else {
      EXPECT_EQ(seltest::RaisedCode([&] { geometry::TraceFillOutline(figures); }), kTraceError)
          << c.before;
    }
  }
}

// Every segment of a full ellipse is crossed with the other figure, also
// one that runs from the overlap of the two figures' bounds to a point well
// outside it: a walk that tested only the segments ending at a point near
// the overlap would miss the right-hand crossing here, where the diamond's
// side runs from (1000, 0), beside the line, down to (0, 1000).
TEST(FillOutlineTraceTest, AFullEllipseIsCrossedOnEverySegment) {
  const std::vector<geometry::FillTraceFigure> figures = {
      {{{0, -1000}, {1000, 0}, {0, 1000}, {-1000, 0}},
       geometry::OutlineClosure::kFullEllipse,
       {{500, 500}}},
      {{{-2000, 20}, {2000, 20}}, geometry::OutlineClosure::kOpen, {{0, 20}}},
  };
  std::vector<std::pair<int32_t, int32_t>> traced;
  for (const FDMPOINT& p : geometry::TraceFillOutline(figures)) traced.emplace_back(p.x, p.y);
  EXPECT_EQ(traced, (std::vector<std::pair<int32_t, int32_t>>{
                        {980, 20}, {0, 1000}, {-980, 20}, {980, 20}}));
}

TEST(FillOutlineTraceTest, EllipsesAreTracedWithEightyPointsOrOneEvery700Units) {
  struct Case {
    int16_t rx, ry;
    int points;
  } cases[] = {
      {1000, 1000, 80},    {8000, 7999, 80}, {8000, 8000, 71},  // 2 pi 8000 / 700
      {20000, 20000, 179},                                      // 2 pi 20000 / 700
      {30000, 10000, 191},  // pi (60000 - sqrt(30000 * 10000)) / 700
  };
  for (const Case& c : cases) {
    const Bytes ellipse = figtest::Ellipse(0, 0, c.rx, c.ry);
    EXPECT_EQ(EllipsePolygonPointCount(ellipse.data()), c.points) << c.rx << " " << c.ry;
  }
}

TEST_F(IntersectionFillModeTest, HashSquareBecomesOneSelectedFillBelowTheLowestClickedFigure) {
  // The lowest figure lends the outline its line attributes.
  Bytes top = seltest::Weighted(figtest::Line(1000, 2000, 5000, 2000), 20);
  shared::PutU32LE(top.data() + figures::kColourAt, 0x0000FF);
  AppendHash(top);
  interior_->m_interiorType = 1;
  interior_->m_fillStyle = 2;
  const std::vector<Bytes> before = PageRecords(page);
  CIntersectionFillMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  // Clicked from the last line on, so that the lowest number is not the first.
  const std::vector<FDMPOINT> clicks = InnerClicks();
  for (size_t i = clicks.size(); i-- > 0;) Click(mode, clicks[i]);
  EXPECT_EQ(mode->GetPickCount(), 4);
  EXPECT_EQ(mode->GetMarkerCount(), 4);
  EXPECT_EQ(mode->GetPickState(), CIntersectionFillMode::kPicking);
  Click(mode, clicks[0]);  // the last point again finishes

  EXPECT_EQ(mode->GetPickState(), CIntersectionFillMode::kIdle);
  EXPECT_EQ(mode->GetMarkerCount(), 0);
  EXPECT_EQ(doc->GetCurrentMode(), mode) << "the mode waits for the next fill";
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 5u);
  ASSERT_EQ(figures::RecordKindOf(after[0].data()), FigureKind::Fill);
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i + 1], before[i]);
  const uint8_t* outline = FillOutlineAt(after[0].data(), 0);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(figures::RecordKindOf(outline), FigureKind::Polyline);
  EXPECT_EQ(shared::ReadU16LE(outline + figures::kWeightAt), 20);
  EXPECT_EQ(shared::ReadU32LE(outline + figures::kColourAt), 0x0000FFu);
  EXPECT_EQ(shared::ReadU16LE(outline + figures::kStyleAt) &
                (figures::kStyleLineMask | figures::kStyleUserLine),
            figures::kStyleUserLine);
  EXPECT_EQ(after[0][figures::kPlaneAt], activePane->GetInputPlaneNumber());
  const std::vector<FDMPOINT> points = OutlinePoints(after[0]);
  const std::vector<FDMPOINT> square = Square();
  ASSERT_EQ(points.size(), square.size());
  // The square from any corner and in either direction.
  EXPECT_TRUE(Same(points.front(), points.back()));
  for (const FDMPOINT& corner : square) {
    bool found = false;
    for (const FDMPOINT& p : points) found = found || Same(p, corner);
    EXPECT_TRUE(found) << corner.x << "," << corner.y;
  }
  EXPECT_EQ(Current(), std::vector<int>{0});
  auto object = CreateFigureObjectFromRecord(doc, after[0].data());
  auto* fill = dynamic_cast<CFillFigure*>(object.get());
  ASSERT_NE(fill, nullptr);
  CInterior read;
  ASSERT_TRUE(fill->GetInteriorInfo(&read, true));
  EXPECT_EQ(read.m_interiorType, 1);
  EXPECT_EQ(read.m_fillStyle, 2);
  CUndoRecord* head = Manager()->GetMainList()->GetUndoHead();
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(head->GetCategory(), CIntersectionFillMode::kUndoCategory);
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before) << "one undo takes the fill away";
}

TEST_F(IntersectionFillModeTest, CircleCutByALineGivesASegmentWithACurvedOutline) {
  Append(figtest::Ellipse(3000, 3000, 1000, 1000));
  Append(figtest::Line(1500, 3500, 4500, 3500));
  CIntersectionFillMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  Click(mode, FDMPOINT{3000, 4000});  // on the arc beyond the line
  Click(mode, FDMPOINT{3000, 3500});  // on the line inside the circle
  mode->OnLButtonDblClk(kLeft, page, 3000, 3500);

  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 3u);
  ASSERT_EQ(figures::RecordKindOf(after[0].data()), FigureKind::Fill);
  const uint8_t* outline = FillOutlineAt(after[0].data(), 0);
  ASSERT_NE(outline, nullptr);
  EXPECT_EQ(figures::RecordKindOf(outline), FigureKind::Bezier);
  // Every anchor lies in the cut-off segment: between the line and the
  // circle's far side, on the circle or on the chord.
  const int count = shared::ReadU16LE(outline + figures::kCountAt);
  ASSERT_GE(count, 3);
  int onChord = 0;
  for (int i = 0; i < count; ++i) {
    const FDMPOINT p = figures::ReadRecordPoint(outline + figures::kListPointsAt + 8 * i);
    EXPECT_GE(p.y, 3500);
    EXPECT_LE(p.y, 4001);
    const double dx = p.x - 3000.0, dy = p.y - 3000.0;
    EXPECT_LE(dx * dx + dy * dy, 1001.0 * 1001.0);
    if (p.y == 3500) ++onChord;
  }
  EXPECT_GE(onChord, 2) << "both ends of the chord";
}

TEST_F(IntersectionFillModeTest, OneFigureClickedOnTwoStretchesKeepsBoth) {
  // An open three-sided frame around the square's top, right and bottom,
  // closed on the left and right by two vertical lines.
  Append(seltest::Polyline({{1000, 2000}, {5000, 2000}, {5000, 4000}, {1000, 4000}}));
  Append(figtest::Line(2000, 1000, 2000, 5000));
  Append(figtest::Line(4000, 1000, 4000, 5000));
  CIntersectionFillMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  for (FDMPOINT p : InnerClicks()) Click(mode, p);
  mode->OnEnterKey(0, page, 6000, 6000);  // Enter away from any figure

  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 4u);
  ASSERT_EQ(figures::RecordKindOf(after[0].data()), FigureKind::Fill);
  const std::vector<FDMPOINT> points = OutlinePoints(after[0]);
  EXPECT_EQ(points.size(), 5u);
  for (const FDMPOINT& p : points) {
    EXPECT_TRUE((p.x == 2000 || p.x == 4000) && (p.y == 2000 || p.y == 4000)) << p.x << "," << p.y;
  }
}

TEST_F(IntersectionFillModeTest, ClosedFigureAloneCannotBeFilled) {
  Append(seltest::Polyline({{2000, 2000}, {4000, 2000}, {4000, 4000}, {2000, 4000}, {2000, 2000}}));
  const std::vector<Bytes> before = PageRecords(page);
  CIntersectionFillMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  Click(mode, FDMPOINT{3000, 2000});
  Click(mode, FDMPOINT{3000, 2000});
  EXPECT_EQ(mode->GetPickCount(), 2) << "the first point again is a second pick";
  EXPECT_EQ(seltest::RaisedCode([&] { Click(mode, FDMPOINT{3000, 2000}); }), kTraceError);
  EXPECT_EQ(mode->GetPickState(), CIntersectionFillMode::kIdle);
  EXPECT_EQ(mode->GetMarkerCount(), 0);
  EXPECT_EQ(doc->GetMouseCapture(), nullptr);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(IntersectionFillModeTest, OutlinesOfMoreThanFourHundredPointsAreRefused) {
  // A Bezier curve takes 16 points a segment: 25 anchors give 385 points, 26
  // give 401.
  std::vector<FDMPOINT> long_polyline;
  for (int i = 0; i < 401; ++i) long_polyline.push_back(FDMPOINT{1000 + 10 * i, 2000});
  struct Case {
    const char* what;
    Bytes top;
    uint32_t error;
    bool more;  // four more curves of 385 points picked: 1925 points in all
  } cases[] = {
      {"25 anchors", StraightBezier(AnchorsAlong(25, 1000, 2000)), 0, false},
      {"26 anchors", StraightBezier(AnchorsAlong(26, 1000, 2000)), kPointCountError, false},
      {"401 polyline points", seltest::Polyline(long_polyline), kPointCountError, false},
      {"1925 points in all", StraightBezier(AnchorsAlong(25, 1000, 2000)), kPointCountError, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    AppendHash(c.top);
    if (c.more) {
      for (int32_t y : {1500, 2500, 3500, 4500}) Append(StraightBezier(AnchorsAlong(25, 1000, y)));
    }
    const std::vector<Bytes> before = PageRecords(page);
    CIntersectionFillMode* mode = Start();
    ASSERT_NE(mode, nullptr);
    std::vector<FDMPOINT> clicks = InnerClicks();
    if (c.more) {
      for (int32_t y : {1500, 2500, 3500, 4500})
        clicks.insert(clicks.begin() + 1, FDMPOINT{3000, y});
    }
    for (FDMPOINT p : clicks) Click(mode, p);
    EXPECT_EQ(seltest::RaisedCode([&] { Click(mode, clicks.back()); }), c.error);
    EXPECT_EQ(mode->GetMarkerCount(), 0);
    const std::vector<Bytes> after = PageRecords(page);
    if (c.error) {
      EXPECT_EQ(after, before);
    } else {
      ASSERT_EQ(after.size(), 5u);
      const uint8_t* outline = FillOutlineAt(after[0].data(), 0);
      ASSERT_NE(outline, nullptr);
      EXPECT_EQ(figures::RecordKindOf(outline), FigureKind::Bezier) << "a curve was picked";
      EXPECT_EQ(OutlinePoints(after[0]).size(), 5u);
    }
  }
}

// n points from (x0, y) every 10 units right, every other one 10 lower: no
// two steps in a row are the same, so tracing keeps every point. With
// `bend` the step after point 100 goes through a point of its own.
std::vector<FDMPOINT> Zigzag(int n, int32_t x0, int32_t y, bool bend = false) {
  std::vector<FDMPOINT> points;
  for (int i = 0; i < n; ++i) {
    points.push_back(FDMPOINT{x0 + 10 * i, y + 10 * (i % 2)});
    if (bend && i == 100) points.push_back(FDMPOINT{x0 + 10 * i + 3, y - 20});
  }
  return points;
}

TEST_F(IntersectionFillModeTest, TracedOutlinesOfMoreThanSevenHundredPointsAreRefused) {
  // Two zigzags closed by two upright lines that cross their first and
  // last segments: the outline holds both zigzags' inner points, their four
  // crossings and the closing point again.
  struct Case {
    int n;
    bool bend;
    size_t points;
    uint32_t error;
  } cases[] = {{349, true, 700, 0}, {350, false, 701, kPointCountError}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    const int32_t right = 1000 + 10 * (c.n - 1) - 5;
    Append(seltest::Polyline(Zigzag(c.n, 1000, 2000)));
    Append(seltest::Polyline(Zigzag(c.n, 1000, 4000, c.bend)));
    Append(figtest::Line(1005, 1500, 1005, 4500));
    Append(figtest::Line(right, 1500, right, 4500));
    const std::vector<Bytes> before = PageRecords(page);
    CIntersectionFillMode* mode = Start();
    ASSERT_NE(mode, nullptr);
    const std::vector<FDMPOINT> clicks = {
        {2005, 2005}, {right, 3000}, {2005, 4005}, {1005, 3000}};
    for (FDMPOINT p : clicks) Click(mode, p);
    EXPECT_EQ(seltest::RaisedCode([&] { Click(mode, clicks.back()); }), c.error);
    const std::vector<Bytes> after = PageRecords(page);
    if (c.error) {
      EXPECT_EQ(after, before);
    } else {
      ASSERT_EQ(after.size(), 5u);
      EXPECT_EQ(OutlinePoints(after[0]).size(), c.points);
    }
  }
}

TEST_F(IntersectionFillModeTest, CurvedOutlineTooLongForItsBezierFormIsRefused) {
  // A circle cut by a zigzag: the arc above and the zigzag's stretch inside
  // the circle give over 300 points, more than a Bezier outline takes.
  Append(figtest::Ellipse(3000, 3000, 1400, 1400));
  Append(seltest::Polyline(Zigzag(301, 1500, 3000)));
  const std::vector<Bytes> before = PageRecords(page);
  CIntersectionFillMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  Click(mode, FDMPOINT{3000, 1600});
  Click(mode, FDMPOINT{3005, 3005});
  EXPECT_EQ(seltest::RaisedCode([&] { Click(mode, FDMPOINT{3005, 3005}); }), kTraceError);
  EXPECT_EQ(mode->GetPickState(), CIntersectionFillMode::kIdle);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(IntersectionFillModeTest, PicksPastOneHundredFiftyAreIgnoredAndPastThirtyTakeNoPart) {
  AppendHash();
  // A curve too long to trace, away from the square: picked 31st it must not
  // take part.
  const int far = Append(StraightBezier(AnchorsAlong(26, 1000, 6000)));
  CIntersectionFillMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  for (FDMPOINT p : InnerClicks()) Click(mode, p);
  for (int i = 0; i < 26; ++i) Click(mode, FDMPOINT{2100 + 20 * i, 2000});
  ASSERT_EQ(mode->GetPickCount(), 30);
  Click(mode, FDMPOINT{1100, 6000});
  ASSERT_EQ(mode->GetPickCount(), 31);
  mode->OnEnterKey(0, page, 6000, 7000);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 6u);
  EXPECT_EQ(figures::RecordKindOf(after[0].data()), FigureKind::Fill);
  EXPECT_EQ(OutlinePoints(after[0]).size(), 5u);
  (void)far;

  // 150 picks are recorded, one marker each; the 151st is ignored.
  for (int i = 0; i < 151; ++i) Click(mode, FDMPOINT{1300 + 20 * i, 6000});
  EXPECT_EQ(mode->GetPickCount(), 150);
  EXPECT_EQ(mode->GetMarkerCount(), 150);
  EXPECT_EQ(mode->OnEscapeKey(0, page, 0, 0), 1);
  EXPECT_EQ(mode->GetMarkerCount(), 0);
  EXPECT_EQ(mode->OnEscapeKey(0, page, 0, 0), 0) << "idle: Esc is not handled";
}

TEST_F(IntersectionFillModeTest, RightButtonTakesBackPicksAndEndsWithTheLast) {
  AppendHash();
  CIntersectionFillMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->OnRButtonDown(0, page, 3000, 2000), 0) << "idle: nothing to take back";
  Click(mode, FDMPOINT{3000, 2000});
  Click(mode, FDMPOINT{4000, 3000});
  EXPECT_NE(doc->GetMouseCapture(), nullptr);
  EXPECT_EQ(mode->AllowsPageChange(), 0);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  EXPECT_EQ(mode->ReservedQuery(), 1);
  EXPECT_EQ(mode->ReportsRawPoint(), 1);
  EXPECT_EQ(mode->OnBackspaceKey(0, page, 0, 0), 1);
  EXPECT_EQ(mode->GetPickCount(), 1);
  EXPECT_EQ(mode->GetMarkerCount(), 1);
  EXPECT_EQ(mode->OnRButtonDown(0, page, 3000, 2000), 1);
  EXPECT_EQ(mode->GetPickState(), CIntersectionFillMode::kIdle);
  EXPECT_EQ(mode->GetMarkerCount(), 0);
  EXPECT_EQ(doc->GetMouseCapture(), nullptr);
  EXPECT_EQ(mode->AllowsPageChange(), 1);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  EXPECT_EQ(doc->GetFigureCount(page), 4);
}

TEST_F(IntersectionFillModeTest, MembersOfOneCompositeBoundAFillBelowTheComposite) {
  const int outside = Append(figtest::Line(6000, 1000, 6000, 5000));
  const int group = Append(seltest::Composite(
      doc->GetStore(), 0,
      {figtest::Line(1000, 2000, 5000, 2000), figtest::Line(1000, 4000, 5000, 4000),
       figtest::Line(2000, 1000, 2000, 5000), figtest::Line(4000, 1000, 4000, 5000)}));
  const std::vector<Bytes> before = PageRecords(page);
  CIntersectionFillMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  // A member first: a figure outside the composite is refused.
  const std::vector<FDMPOINT> clicks = InnerClicks();
  Click(mode, clicks[0]);
  ASSERT_EQ(mode->GetPickCount(), 1);
  Click(mode, FDMPOINT{6000, 3000});
  EXPECT_EQ(mode->GetPickCount(), 1) << "a figure outside the composite";
  for (size_t i = 1; i < clicks.size(); ++i) Click(mode, clicks[i]);
  ASSERT_EQ(mode->GetPickCount(), 4);
  ASSERT_EQ(seltest::RaisedCode([&] { Click(mode, clicks.back()); }), 0u);

  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after[outside], before[outside]);
  ASSERT_EQ(figures::RecordKindOf(after[group].data()), FigureKind::Fill);
  EXPECT_EQ(after[group + 1], before[group]);
  EXPECT_EQ(OutlinePoints(after[group]).size(), 5u);

  // A plain figure first: the composite is refused.
  Click(mode, FDMPOINT{6000, 3000});
  ASSERT_EQ(mode->GetPickCount(), 1);
  Click(mode, clicks[1]);
  EXPECT_EQ(mode->GetPickCount(), 1) << "a composite after a plain figure";
}

TEST_F(IntersectionFillModeTest, SpecialFigureOfOneMemberCountsAsThatMember) {
  // The top line of the "#" inside a special figure of kind 1.
  AppendHash(seltest::Composite(doc->GetStore(), 1, {figtest::Line(1000, 2000, 5000, 2000)}));
  const std::vector<Bytes> before = PageRecords(page);
  ASSERT_EQ(figures::RecordKindOf(before[0].data()), FigureKind::Composite);
  CIntersectionFillMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  const std::vector<FDMPOINT> clicks = InnerClicks();
  for (FDMPOINT p : clicks) Click(mode, p);
  ASSERT_EQ(mode->GetPickCount(), 4) << "plain figures after it are taken";
  ASSERT_EQ(seltest::RaisedCode([&] { Click(mode, clicks.back()); }), 0u);
  const std::vector<Bytes> after = PageRecords(page);
  ASSERT_EQ(after.size(), 5u);
  ASSERT_EQ(figures::RecordKindOf(after[0].data()), FigureKind::Fill);
  EXPECT_EQ(after[1], before[0]) << "the special figure itself is kept";
  EXPECT_EQ(OutlinePoints(after[0]).size(), 5u);
}

TEST_F(IntersectionFillModeTest, StartedByEcItGuidesOffersItsMenuWhileIdleAndRepeatsAfterAFill) {
  AppendHash();
  sink->Clear();
  shared::OwnedScriptValue ignored;
  ASSERT_EQ(membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(4013)}, &ignored), 0);
  EXPECT_EQ(doc->GetInputModeType(), 55);
  auto* mode = dynamic_cast<CIntersectionFillMode*>(doc->GetCurrentMode());
  ASSERT_NE(mode, nullptr);
  auto lastArg = [&](DISPID id) {
    LONG value = -1;
    for (const RouteEvent& event : sink->events) {
      if (event.id == id && !event.args.empty()) value = event.args[0].lVal;
    }
    return value;
  };
  EXPECT_EQ(lastArg(kEventGuidance), 16);
  EXPECT_EQ(lastArg(kEventOperationGuidance), 0);

  sink->Clear();
  EXPECT_EQ(mode->OnContextMenu(page, 40, 50), 1);
  ASSERT_EQ(sink->CountOf(kEventShortcutMenuRequired), 1u);
  const RouteEvent& menu = sink->events.back();
  ASSERT_EQ(menu.args.size(), 4u);
  EXPECT_EQ(menu.args[0].lVal, 323);
  EXPECT_EQ(menu.args[1].lVal, 40);
  EXPECT_EQ(menu.args[2].lVal, 50);
  EXPECT_EQ(menu.args[3].lVal, 1);

  const std::vector<FDMPOINT> clicks = InnerClicks();
  Click(mode, clicks[0]);
  EXPECT_EQ(lastArg(kEventGuidance), 17);
  sink->Clear();
  EXPECT_EQ(mode->OnContextMenu(page, 40, 50), 0) << "no menu while picking";
  EXPECT_EQ(sink->CountOf(kEventShortcutMenuRequired), 0u);
  for (size_t i = 1; i < clicks.size(); ++i) Click(mode, clicks[i]);
  Click(mode, clicks.back());
  EXPECT_EQ(lastArg(kEventGuidance), 16);
  ASSERT_EQ(doc->GetFigureCount(page), 5);
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 0u) << "Repeat waits for the mode's end";
  doc->SetInputMode(1);
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 1u);
}

TEST_F(IntersectionFillModeTest, CursorShowsWhereAFigureCanBePickedAndNothingElseIsPicked) {
  AppendHash();
  Append(seltest::TextFrame(6000, 6000, 7000, 7000));
  CIntersectionFillMode* mode = Start();
  ASSERT_NE(mode, nullptr);
  struct Case {
    FDMPOINT at;
    int cursor;
  } cases[] = {{{3000, 2000}, CIntersectionFillMode::kPickCursor},
               {{3000, 3000}, CIntersectionFillMode::kNoPickCursor},
               {{6500, 6000}, CIntersectionFillMode::kNoPickCursor}};
  for (const Case& c : cases) {
    mode->OnMouseMove(0, page, c.at.x, c.at.y);
    EXPECT_EQ(activePane->GetCursorShape(), c.cursor) << c.at.x << "," << c.at.y;
    Click(mode, c.at);
  }
  EXPECT_EQ(mode->GetPickCount(), 1) << "only the line was picked";
}

}  // namespace
