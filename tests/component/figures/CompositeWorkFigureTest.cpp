// Arrowheads as figures: heads built for a line, recognised again by shape
// and position, and replaced when the end type changes.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "objectmodel/attributes/ArrowStyle.h"
#include "figures/CompositeRecord.h"
#include "figures/CompositeWorkFigure.h"
#include "figures/FillRecord.h"
#include "RecordBuilders.h"
#include "TestFigureDocument.h"
#include "bwfdm/FdmGeometry.h"

namespace {

using namespace figtest;

constexpr uint32_t kLineColour = 0x00123456;

class CompositeWorkFigureTest : public testing::Test {
 protected:
  void SetUp() override {
    arrow_.SetDocument(&document_);
    arrow_.ResetRecord();
  }
  // A composite holding the line from a to b, heads set from the style.
  void HoldLine(FDMPOINT a, FDMPOINT b) {
    line_ = Line(a.x, a.y, b.x, b.y);
    shared::PutU16LE(line_.data() + figures::kWeightAt, 5);
    shared::PutU32LE(line_.data() + figures::kColourAt, kLineColour);
    ASSERT_TRUE(arrow_.AddChild(line_.data(), 0, 0, 1));
  }
  int Build(int16_t endType) {
    arrow_.SetArrowStyle(style_);
    arrow_.SetEndType(endType);
    return arrow_.AddHeadsToLine(line_.data());
  }
  const uint8_t* Child(int i) { return arrow_.GetChild(static_cast<int16_t>(i)); }

  TestFigureDocument document_;
  CCompositeWorkFigure arrow_;
  CArrowStyle style_;
  Bytes line_;
};

double Distance(FDMPOINT a, FDMPOINT b) { return std::hypot(double(a.x - b.x), double(a.y - b.y)); }

TEST_F(CompositeWorkFigureTest, ClosedHeadNotchLiesAtTheArmsFoot) {
  style_.m_headStyle = 2;  // closed
  style_.m_headLength = 10.0;
  style_.m_headAngle1 = 30.0;
  style_.m_headAngle2 = 90.0;
  const double s = 400;  // 10 mm
  // Along the axes the notch is placed straight; at a slant it is computed.
  const FDMPOINT firsts[] = {{0, 0}, {9000, 5000}, {5000, 0}, {0, 5000}, {-700, -1200}};
  for (FDMPOINT p1 : firsts) {
    arrow_.ResetRecord();
    FDMPOINT p2{5000, 5000};
    HoldLine(p1, p2);
    ASSERT_EQ(Build(CCompositeWorkFigure::kHeadAtSecond), 1);
    ASSERT_EQ(arrow_.ChildCount(), 2);
    EXPECT_EQ(arrow_.GetRecord()[figures::kCompositeSubtypeAt], figures::kUnitGroup);
    const uint8_t* head = Child(1);
    auto points = PointsOf(head);
    ASSERT_EQ(points.size(), 5u);
    EXPECT_EQ(shared::ReadU16LE(head + figures::kStyleAt) & 0x8C00, 0x0800);
    EXPECT_EQ(shared::ReadU32LE(head + figures::kColourAt), kLineColour);
    EXPECT_EQ(shared::ReadU16LE(head + figures::kWeightAt), 5);
    EXPECT_EQ(points[0].x, p2.x);
    EXPECT_EQ(points[4].y, p2.y);
    EXPECT_NEAR(Distance(points[0], points[1]), s, 1.5);
    EXPECT_NEAR(Distance(points[0], points[3]), s, 1.5);
    EXPECT_NEAR(Distance(points[0], points[2]), s * std::cos(15 * std::numbers::pi / 180), 1.5);
    // The notch lies on the line, back from the tip towards the first point.
    double along = Distance(p1, points[2]) + Distance(points[2], p2) - Distance(p1, p2);
    EXPECT_LT(along, 1.5);
  }
}

TEST_F(CompositeWorkFigureTest, HeadAngleLimits) {
  struct Case {
    int16_t headStyle;
    double angle1;
    double angle2;
    int result;
  };
  const Case cases[] = {
      {2, 60, 30, 0},                                   // angle 2 not above half of angle 1
      {2, 60, 29, 0},  {2, 60, 31, 1},  {2, 9, 90, 0},  // half opening below 5 degrees
      {2, 30, 151, 0},                                  // notch above 150 degrees
      {1, 30, 0.5, 0},                                  // open head bar below 1 degree
      {1, 30, 30, 1},  {1, 181, 90, 0},
  };
  for (const Case& c : cases) {
    arrow_.ResetRecord();
    HoldLine({0, 0}, {1000, 0});
    style_.m_headStyle = c.headStyle;
    style_.m_headAngle1 = c.angle1;
    style_.m_headAngle2 = c.angle2;
    EXPECT_EQ(Build(CCompositeWorkFigure::kHeadsAtBoth), c.result) << c.angle1 << " " << c.angle2;
    EXPECT_EQ(arrow_.ChildCount(), c.result ? 3 : 1);
  }
}

TEST_F(CompositeWorkFigureTest, OpenHeadOfAHalfTurnIsACrossBar) {
  style_.m_headStyle = 1;
  style_.m_headLength = 5.0;  // 200
  style_.m_headAngle1 = 180.0;
  style_.m_headAngle2 = 90.0;
  HoldLine({0, 0}, {1000, 0});
  ASSERT_EQ(Build(CCompositeWorkFigure::kHeadAtSecond), 1);
  auto points = PointsOf(Child(1));
  ASSERT_EQ(points.size(), 3u);
  EXPECT_EQ(points[1].x, 1000);
  EXPECT_EQ(points[1].y, 0);
  EXPECT_EQ(points[0].x, 1000);
  EXPECT_EQ(points[2].x, 1000);
  EXPECT_EQ(std::abs(points[0].y), 200);
  EXPECT_EQ(points[0].y, -points[2].y);
}

TEST_F(CompositeWorkFigureTest, HeadSidesKeepOneArm) {
  style_.m_headStyle = 1;
  style_.m_headAngle1 = 45.0;
  struct Case {
    int16_t headSide;
    int tipAt[2];  // where the tip stands twice
  };
  const Case cases[] = {{2, {1, 2}}, {3, {0, 1}}};
  for (const Case& c : cases) {
    arrow_.ResetRecord();
    HoldLine({0, 0}, {1000, 0});
    style_.m_headSide = c.headSide;
    ASSERT_EQ(Build(CCompositeWorkFigure::kHeadAtSecond), 1);
    auto points = PointsOf(Child(1));
    for (int i : c.tipAt) {
      EXPECT_EQ(points[i].x, 1000);
      EXPECT_EQ(points[i].y, 0);
    }
    int arm = 3 - c.tipAt[0] - c.tipAt[1];
    EXPECT_LT(points[arm].x, 1000);
    EXPECT_EQ(arrow_.FindHeadEnds(), 1);  // one-armed heads are recognised
  }
}

TEST_F(CompositeWorkFigureTest, DotIsAFilledCircle) {
  style_.m_headStyle = 5;
  style_.m_dotSize = 10;
  HoldLine({0, 0}, {1000, 500});
  ASSERT_EQ(Build(CCompositeWorkFigure::kHeadsAtBoth), 1);
  ASSERT_EQ(arrow_.ChildCount(), 3);
  const FDMPOINT centres[] = {{1000, 500}, {0, 0}};
  for (int i = 0; i < 2; ++i) {
    const uint8_t* fill = Child(1 + i);
    ASSERT_EQ(figures::RecordKindOf(fill), shared::FigureKind::Fill);
    EXPECT_EQ(shared::ReadU32LE(fill + figures::kFillColourAt), kLineColour);
    EXPECT_EQ(shared::ReadU32LE(fill + figures::kFillSecondColourAt), 0u);
    EXPECT_EQ(fill[figures::kFillFlagsAt] & 0x08, 0x08);
    EXPECT_EQ(fill[figures::kFillPatternIndexAt], 0);
    const uint8_t* dot = fill + figures::kNewFillFirstOutlineAt;
    ASSERT_EQ(figures::RecordKindOf(dot), shared::FigureKind::Circle);
    EXPECT_EQ(shared::ReadU16LE(dot + figures::kLengthAt), 34);
    EXPECT_EQ(shared::ReadI32LE(dot + 16), centres[i].x);
    EXPECT_EQ(shared::ReadI32LE(dot + 20), centres[i].y);
    EXPECT_EQ(shared::ReadI16LE(dot + 24), 20);
    EXPECT_EQ(shared::ReadI16LE(dot + 26), 20);
    EXPECT_EQ(shared::ReadU16LE(dot + figures::kArcEndAt), 23040);
  }
}

TEST_F(CompositeWorkFigureTest, WhiteHeadsAreFilledWhite) {
  style_.m_headStyle = 4;
  HoldLine({0, 0}, {1000, 0});
  ASSERT_EQ(Build(CCompositeWorkFigure::kHeadAtFirst), 1);
  ASSERT_EQ(arrow_.ChildCount(), 2);
  const uint8_t* fill = Child(1);
  EXPECT_EQ(shared::ReadU32LE(fill + figures::kFillSecondColourAt), 0xFFFFFFu);
  EXPECT_EQ(fill[figures::kFillFlagsAt] & 0x08, 0);
  EXPECT_EQ(fill[figures::kFillPatternIndexAt], 1);
  EXPECT_EQ(PointsOf(fill + figures::kNewFillFirstOutlineAt)[0].x, 0);  // tip on the first point
  EXPECT_EQ(arrow_.FindHeadEnds(), 2);
}

// Every style, every end, at several directions: the heads built are the
// heads recognised, and removing them leaves the line alone.
TEST_F(CompositeWorkFigureTest, BuiltHeadsAreRecognisedAndRemoved) {
  const FDMPOINT seconds[] = {{1000, 0}, {700, 700}, {0, -900}, {-800, 300}, {-1, 1000}};
  for (int16_t headStyle = 1; headStyle <= 5; ++headStyle) {
    for (FDMPOINT p2 : seconds) {
      arrow_.ResetRecord();
      HoldLine({0, 0}, p2);
      style_.m_headStyle = headStyle;
      ASSERT_EQ(Build(CCompositeWorkFigure::kHeadsAtBoth), 1);
      EXPECT_EQ(arrow_.FindHeadEnds(), 3) << headStyle << " " << p2.x << "," << p2.y;
      EXPECT_EQ(arrow_.RemoveHeads(), 4);
      EXPECT_EQ(arrow_.ChildCount(), 1);
      EXPECT_EQ(arrow_.FindHeadEnds(), 0);
    }
  }
}

TEST_F(CompositeWorkFigureTest, NewEndTypeReplacesTheOldHeads) {
  style_.m_headStyle = 1;
  HoldLine({0, 0}, {1000, 400});
  // Another figure of the group that is no head stays.
  Bytes other = Line(5000, 5000, 6000, 6000);
  ASSERT_EQ(Build(CCompositeWorkFigure::kHeadsAtBoth), 1);
  ASSERT_TRUE(arrow_.AddChild(other.data(), 0, 0, 1));
  ASSERT_EQ(arrow_.ChildCount(), 4);

  style_.m_headStyle = 2;
  arrow_.SetArrowStyle(style_);
  ASSERT_EQ(arrow_.SetHeadsOfArrowLine(CCompositeWorkFigure::kHeadAtSecond), 1);
  ASSERT_EQ(arrow_.ChildCount(), 3);
  EXPECT_EQ(figures::RecordKindOf(Child(1)), shared::FigureKind::Line);  // the other line
  EXPECT_EQ(PointsOf(Child(2)).size(), 5u);
  EXPECT_EQ(arrow_.FindHeadEnds(), 1);

  // Keeping the ends rebuilds what was found in the new style.
  style_.m_headStyle = 5;
  arrow_.SetArrowStyle(style_);
  ASSERT_EQ(arrow_.SetHeadsOfArrowLine(CCompositeWorkFigure::kKeepEnds), 1);
  EXPECT_EQ(arrow_.ChildCount(), 3);
  EXPECT_EQ(figures::RecordKindOf(Child(2)), shared::FigureKind::Fill);
  EXPECT_EQ(arrow_.FindHeadEnds(), 1);

  // No heads: removed and none built.
  ASSERT_EQ(arrow_.SetHeadsOfArrowLine(CCompositeWorkFigure::kNoHead), 1);
  EXPECT_EQ(arrow_.ChildCount(), 2);
}

TEST_F(CompositeWorkFigureTest, OnlyArrowLinesTakeHeads) {
  Bytes polyline = Polyline({{0, 0}, {10, 10}, {20, 0}});
  ASSERT_TRUE(arrow_.AddChild(polyline.data(), 0, 0, 1));
  EXPECT_EQ(arrow_.SetHeadsOfArrowLine(CCompositeWorkFigure::kHeadAtSecond), 0);
  EXPECT_EQ(arrow_.FindHeadEnds(), CCompositeWorkFigure::kNotAnArrowLine);
  EXPECT_EQ(arrow_.ChildCount(), 1);
}

// The tangent of an ellipse record, in the direction its angles grow, at
// points of its axes; a slanted ellipse turns its tangents with it.
TEST(CompositeWorkArcTangent, FollowsTheEllipseAndItsSlant) {
  struct Case {
    int16_t rx, ry;
    uint16_t slant;
    FDMPOINT at;
    int32_t direction;
  } cases[] = {
      {1000, 1000, 0, {1000, 0}, 5760},     {1000, 1000, 0, {0, 1000}, 11520},
      {1000, 1000, 0, {-1000, 0}, 17280},   {1000, 1000, 0, {0, -1000}, 0},
      {2000, 1000, 5760, {0, 2000}, 11520}, {2000, 1000, 11520, {-2000, 0}, 17280},
      {2000, 500, 0, {1414, 354}, 10623},   {1000, 1000, 0, {707, 707}, 8640},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y << " slant " << c.slant);
    Bytes arc = Ellipse(0, 0, c.rx, c.ry);
    shared::PutU16LE(arc.data() + figures::kSlantAt, c.slant);
    EXPECT_NEAR(CCompositeWorkFigure::ArcTangentDirection(arc.data(), c.at), c.direction, 64);
  }
}

// A composite of subtype 3 whose first child is the given path.
class HeadAtPointTest : public CompositeWorkFigureTest {
 protected:
  void Hold(const Bytes& path) {
    ASSERT_TRUE(arrow_.AddChild(path.data(), 0, 0, 1));
    arrow_.GetRecord()[figures::kCompositeSubtypeAt] = figures::kUnitGroup;
    style_.m_headStyle = 1;  // open
    style_.m_headLength = 10.0;
    style_.m_headAngle1 = 60.0;
    arrow_.SetArrowStyle(style_);
  }
  // The open head's arms must stand at d -/+ 30 degrees from its tip.
  void ExpectOpenHead(FDMPOINT tip, int32_t d) {
    ASSERT_EQ(arrow_.ChildCount(), 2);
    auto points = PointsOf(Child(1));
    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[1].x, tip.x);
    EXPECT_EQ(points[1].y, tip.y);
    for (int arm = 0; arm < 2; ++arm) {
      double a = (d + (arm == 0 ? -1920 : 1920)) * std::numbers::pi / 11520;
      EXPECT_NEAR(points[2 * arm].x, tip.x + 400 * std::cos(a), 1.5) << arm;
      EXPECT_NEAR(points[2 * arm].y, tip.y + 400 * std::sin(a), 1.5) << arm;
    }
  }
};

TEST_F(HeadAtPointTest, ArcHeadFollowsTheTangentAndTheOtherEndTurnsIt) {
  Bytes arc = Ellipse(0, 0, 1000, 1000);
  Hold(arc);
  const FDMPOINT q{1000, 0};
  ASSERT_EQ(arrow_.AddHeadAtPoint(q, {}, {}, 0, 0), 1);
  ExpectOpenHead(q, 5760);
  EXPECT_EQ(arrow_.EndType(), CCompositeWorkFigure::kHeadAtSecond);

  arrow_.RemoveChild(1);
  ASSERT_EQ(arrow_.AddHeadAtPoint(q, {}, {}, 1, 0), 1);
  ExpectOpenHead(q, 17280);
  EXPECT_EQ(arrow_.EndType(), CCompositeWorkFigure::kHeadAtFirst);
}

TEST_F(HeadAtPointTest, DirectionBySourceKind) {
  struct Case {
    const char* name;
    Bytes path;
    int usePoints;
    int32_t direction;
  } cases[] = {
      // A line: from its first point to its second, wherever the point is.
      {"line", Line(0, 0, 0, 1000), 0, 5760},
      // A polyline: its side nearest to the point, or the two points given.
      {"polyline nearest side", Polyline({{0, 0}, {1000, 0}, {1000, 1000}}), 0, 5760},
      {"polyline by points", Polyline({{0, 0}, {1000, 0}, {1000, 1000}}), 1, 11520},
      // A fill is looked through to its outline.
      {"fill of a polyline", FillOf(Polyline({{0, 0}, {1000, 0}, {1000, 1000}})), 0, 5760},
  };
  const FDMPOINT q{1000, 600}, from{500, 0}, to{-500, 0};
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    arrow_.ResetRecord();
    Hold(c.path);
    ASSERT_EQ(arrow_.AddHeadAtPoint(q, from, to, 0, c.usePoints), 1);
    ExpectOpenHead(q, c.direction);
  }
}

TEST_F(HeadAtPointTest, RefusedWithoutAnArrowGroupOrAPath) {
  // Subtype 3 is required.
  Bytes line = Line(0, 0, 1000, 0);
  ASSERT_TRUE(arrow_.AddChild(line.data(), 0, 0, 1));
  EXPECT_EQ(arrow_.AddHeadAtPoint({1000, 0}, {}, {}, 0, 0), 0);
  EXPECT_EQ(arrow_.ChildCount(), 1);
  // A point is no path to put a head on.
  arrow_.ResetRecord();
  Hold(Point(5, 5));
  EXPECT_EQ(arrow_.AddHeadAtPoint({5, 5}, {}, {}, 0, 0), 0);
  EXPECT_EQ(arrow_.ChildCount(), 1);
}

// A stored polyline whose point count runs past its own record gives no
// direction: its points are never read beyond the record.
TEST_F(HeadAtPointTest, PolylineCountBeyondItsRecordIsRefused) {
  Hold(Polyline({{0, 0}, {1000, 0}, {1000, 1000}}));
  shared::PutU16LE(arrow_.GetChild(0) + figures::kCountAt, 60000);
  EXPECT_EQ(arrow_.AddHeadAtPoint({1000, 600}, {}, {}, 0, 0), 0);
  EXPECT_EQ(arrow_.ChildCount(), 1);
}

}  // namespace
