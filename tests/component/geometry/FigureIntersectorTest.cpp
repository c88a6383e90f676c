/*
 * Runs the figure intersector over small records from CrossingRecords.h and compares the points
 * found with crossings worked out by hand. The fixture's Cross() makes one search, keeps its
 * answer in result and returns the listed points; the two are checked apart because the answer can
 * exceed the list when the limit is passed. Further tests cover searches through a composite's
 * children, the limit after a failed allocation, and the curve tools: splitting, reversing,
 * packing vertex types, and finding the nearest parameter or segment. Segments of a curve are
 * counted from 1, and parameters run from 0 to 65536.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>

#include "CrossingRecords.h"
#include "FailingAllocations.h"
#include "geometry/FigureIntersector.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"

namespace {

using crossing::AsPairs;
using crossing::Bytes;
using crossing::Pairs;

class FigureIntersectorTest : public testing::Test {
 protected:
  FigureIntersectorTest() : store(FdmCreateStore()), intersector(store) {}
  ~FigureIntersectorTest() override { FdmDestroyStore(store); }

  Pairs Cross(const Bytes& a, const Bytes& b, int mode = FigureIntersector::kAllCrossings,
              const FDMRECT* clip = nullptr) {
    // The list starts with a stray point, so a search that added to it instead of replacing its
    // contents would return (7, 7) as well.
    PointList out{{7, 7}};
    result = intersector.Intersect(a.data(), b.data(), &out, mode, clip);
    return AsPairs(out);
  }

  HFDM store;
  FigureIntersector intersector;
  // No search answers -1, so a value left over from before the first call cannot pass for a
  // result.
  int result = -1;
};

// For the tests in which the order of the crossings is not part of what is checked.
Pairs Sorted(Pairs p) {
  std::sort(p.begin(), p.end());
  return p;
}

// One segment from (0,0) to (1000,0) with both handles 600 up, then a
// straight segment to (2000, 0): at half its parameter the first passes
// (500, -450).
Bytes Arch() {
  return crossing::Bezier({{0, 0}, {1000, 0}, {2000, 0}},
                          {{{0, -600}, {0, -600}}, {{0, 0}, {0, 0}}});
}

TEST_F(FigureIntersectorTest, LinePairs) {
  struct Case {
    const char* what;
    FDMPOINT a1, a2, b1, b2;
    Pairs expected;
  } cases[] = {
      {"crossing", {0, 0}, {100, 100}, {0, 100}, {100, 0}, {{50, 50}}},
      {"parallel, no shared end", {0, 0}, {100, 100}, {0, 10}, {100, 110}, {}},
      {"parallel and apart", {0, 0}, {100, 0}, {0, 50}, {100, 50}, {}},
      {"meeting at an end", {0, 0}, {100, 0}, {100, 0}, {100, 100}, {{100, 0}}},
      {"missing", {0, 0}, {100, 0}, {200, -50}, {200, 50}, {}},
  };
  // A shared end point counts as a crossing, while parallel lines yield none.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Cross(crossing::Line(c.a1, c.a2), crossing::Line(c.b1, c.b2)), c.expected);
    EXPECT_EQ(result, static_cast<int>(c.expected.size()));
  }
  // Two lines ignore the clip rectangle.
  const FDMRECT far{5000, 5000, 6000, 6000};
  EXPECT_EQ(Cross(crossing::Line({0, 0}, {100, 100}), crossing::Line({0, 100}, {100, 0}),
                  FigureIntersector::kAllCrossings, &far),
            (Pairs{{50, 50}}));
}

TEST_F(FigureIntersectorTest, LineThroughACircleCentreIsTruncatedTowardZero) {
  // A line of slope 1/3 through the centre of a circle of radius 1000 meets
  // it at the centre +- (3000, 1000) / sqrt(10).
  const double dx = 3000 / std::sqrt(10.0), dy = 1000 / std::sqrt(10.0);
  // The centre at x = -5000 shows that the absolute position is truncated, not the offset from the
  // centre: -5000 + 948.68 = -4051.32 gives -4051, where adding a truncated 948 would give -4052.
  for (const FDMPOINT centre : {FDMPOINT{0, 0}, FDMPOINT{-5000, 2000}}) {
    SCOPED_TRACE(centre.x);
    const Bytes circle = crossing::Ellipse(centre, 1000, 1000);
    const Bytes line =
        crossing::Line({centre.x - 3000, centre.y - 1000}, {centre.x + 3000, centre.y + 1000});
    const Pairs expected = {
        {int32_t(std::trunc(centre.x + dx)), int32_t(std::trunc(centre.y + dy))},
        {int32_t(std::trunc(centre.x - dx)), int32_t(std::trunc(centre.y - dy))}};
    EXPECT_EQ(Sorted(Cross(circle, line)), Sorted(expected));
    EXPECT_EQ(result, 2);
  }
  // Truncation, not rounding: 948.68 gives 948 and -948.68 gives -948.
  EXPECT_EQ(Sorted(Cross(crossing::Ellipse({0, 0}, 1000, 1000),
                         crossing::Line({-3000, -1000}, {3000, 1000}))),
            (Pairs{{-948, -316}, {948, 316}}));
}

// The crossings of the vertical line x = 1000 with the ellipse of radii 2000
// and 500 about the origin turned by a whole number of degrees, from the
// parametric form of the segment.
Pairs TurnedEllipseCrossings(double degrees) {
  const double r = degrees * geometry::kPi / 180, c = std::cos(r), s = std::sin(r);
  // Turns a point by minus the angle into the ellipse's own frame, where the axes lie along x and
  // y.
  auto into = [&](double x, double y) { return DPoint{x * c + y * s, -x * s + y * c}; };
  const DPoint p = into(1000, -3000), q = into(1000, 3000);
  const double a2 = 2000.0 * 2000, b2 = 500.0 * 500;
  const double dx = q.x - p.x, dy = q.y - p.y;
  // Putting p + k (q - p) into x^2 / a^2 + y^2 / b^2 = 1 leaves a quadratic in k with these
  // coefficients. The root is taken without a check, so the angle has to be one at which the line
  // really crosses; at 0 degrees it does so at y = +-433.
  const double qa = dx * dx / a2 + dy * dy / b2;
  const double qb = 2 * (p.x * dx / a2 + p.y * dy / b2);
  const double qc = p.x * p.x / a2 + p.y * p.y / b2 - 1;
  const double root = std::sqrt(qb * qb - 4 * qa * qc);
  Pairs out;
  for (double k : {(-qb + root) / (2 * qa), (-qb - root) / (2 * qa)}) {
    const double x = p.x + k * dx, y = p.y + k * dy;
    // Turned back into the document's frame and truncated, as the intersector does for a line and
    // an ellipse.
    out.emplace_back(int32_t(std::trunc(x * c - y * s)), int32_t(std::trunc(x * s + y * c)));
  }
  return Sorted(out);
}

TEST_F(FigureIntersectorTest, EllipseSlantCountsInWholeDegreesFromOneDegree) {
  const Bytes line = crossing::Line({1000, -3000}, {1000, 3000});
  const Pairs level = TurnedEllipseCrossings(0);
  const Pairs oneDegree = TurnedEllipseCrossings(1);
  // If both angles gave the same whole units, the cases below could not tell one slant from the
  // other.
  ASSERT_NE(level, oneDegree);
  struct Case {
    uint16_t slant;
    const Pairs& expected;
  } cases[] = {{0, level}, {63, level}, {64, oneDegree}, {127, oneDegree}};
  // The slant is cut to whole degrees of 64 units: 63 still counts as 0 and 127 as 1.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slant);
    EXPECT_EQ(Sorted(Cross(crossing::Ellipse({0, 0}, 2000, 500, 0, 23040, c.slant), line)),
              c.expected);
  }
}

TEST_F(FigureIntersectorTest, EllipsePairsRejectedOutright) {
  const Bytes circle = crossing::Ellipse({0, 0}, 100, 100);
  for (int mode : {FigureIntersector::kAllCrossings, FigureIntersector::kFirstCrossing}) {
    // Equal circles share all of their points, and the answer is that there is no crossing.
    EXPECT_EQ(Cross(circle, crossing::Ellipse({0, 0}, 100, 100), mode), Pairs{});
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Cross(circle, crossing::Ellipse({500, 500}, 100, 100), mode), Pairs{});
  }
}

TEST_F(FigureIntersectorTest, FirstCrossingOfTwoCirclesIsSearchedWithin100DegreesOfTheReference) {
  // Circles of radius 1000 with centres 1800 apart cross at 900 from each
  // centre, 435.9 off the line of centres: 25.8 degrees from the first
  // circle's angle 0 when the second lies to its right, 154.2 when to its left.
  const Bytes first = crossing::Ellipse({0, 0}, 1000, 1000);
  // This is 435.89, and a pair of ellipses answers with it rounded to 436, whereas a line and an
  // ellipse truncate.
  const double y = std::sqrt(1000.0 * 1000 - 900.0 * 900);
  EXPECT_EQ(
      Cross(first, crossing::Ellipse({1800, 0}, 1000, 1000), FigureIntersector::kFirstCrossing),
      (Pairs{{900, int32_t(std::lround(y))}}));
  EXPECT_EQ(result, 1);
  const Bytes left = crossing::Ellipse({-1800, 0}, 1000, 1000);
  // At 154.2 degrees the crossing lies outside the range searched. An answer of 0 in this mode
  // therefore does not mean that the circles are apart.
  EXPECT_EQ(Cross(first, left, FigureIntersector::kFirstCrossing), Pairs{});
  EXPECT_EQ(result, 0);
  // Searching every crossing samples the whole circle.
  EXPECT_EQ(Sorted(Cross(first, left)),
            (Pairs{{-900, -int32_t(std::lround(y))}, {-900, int32_t(std::lround(y))}}));
}

TEST_F(FigureIntersectorTest, AnArcUnderOneDegreeMeetsNoEllipse) {
  // The circle about (1000, 500) of radius 500 crosses the circle of radius
  // 1000 about the origin at (1000, 0), its angle 0, and at (600, 800).
  const Bytes other = crossing::Ellipse({1000, 500}, 500, 500);
  // The arc 0..63 contains the crossing at angle 0 but is shorter than one degree, so nothing is
  // found. With 640, which is 10 degrees, the same point is found, while (600, 800), at 53
  // degrees, is off the arc.
  EXPECT_EQ(Cross(crossing::Ellipse({0, 0}, 1000, 1000, 0, 63), other), Pairs{});
  EXPECT_EQ(Cross(crossing::Ellipse({0, 0}, 1000, 1000, 0, 640), other), (Pairs{{1000, 0}}));
  EXPECT_EQ(Sorted(Cross(crossing::Ellipse({0, 0}, 1000, 1000), other)),
            (Pairs{{600, 800}, {1000, 0}}));
}

// A zigzag of count segments between y = -100 and y = 100, each crossing
// y = 0 once at x = 10 i + 5.
Bytes Zigzag(int count) {
  std::vector<FDMPOINT> points;
  // A zigzag of count segments needs count + 1 points, hence the <=.
  for (int i = 0; i <= count; ++i) points.push_back({10 * i, i % 2 ? 100 : -100});
  return crossing::Polyline(points);
}

TEST_F(FigureIntersectorTest, MoreCrossingsThanTheLimitAnswerLimitPlusOne) {
  const Bytes axis = crossing::Line({-10, 0}, {300, 0});
  const Pairs listed = Cross(axis, Zigzag(21));
  EXPECT_EQ(result, 21);
  // The list stops at the limit of 20 and keeps the crossings in the order of the polyline's
  // segments. An answer of 21 says that there were more, not how many.
  ASSERT_EQ(listed.size(), 20u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(listed[i], std::make_pair(10 * i + 5, 0));
  // Exactly 20 crossings still fit, so an answer equal to the limit means the list is complete.
  EXPECT_EQ(Cross(axis, Zigzag(20)).size(), 20u);
  EXPECT_EQ(result, 20);
}

TEST_F(FigureIntersectorTest, ACrossingThroughASharedVertexIsListedOnce) {
  const Bytes bent = crossing::Polyline({{0, -100}, {100, 0}, {200, 100}, {300, -100}});
  // The line meets the end of the first segment and the start of the second in (100, 0), which
  // would otherwise count twice. The third segment falls from y = 100 to -100 and crosses halfway,
  // at x = 250.
  EXPECT_EQ(Cross(crossing::Line({-500, 0}, {500, 0}), bent), (Pairs{{100, 0}, {250, 0}}));
  EXPECT_EQ(result, 2);
}

TEST_F(FigureIntersectorTest, TheClipLeavesOutPolylineSegmentsWhoseBoxesMissIt) {
  const Bytes axis = crossing::Line({-10, 0}, {300, 0});
  const FDMRECT left{0, -200, 32, 200};
  // The line is the first record: its one segment meets the clip, the
  // polyline's segments are all searched.
  EXPECT_EQ(Cross(axis, Zigzag(4), FigureIntersector::kAllCrossings, &left).size(), 4u);
  const Bytes horizontalZigzag = crossing::Polyline({{0, 0}, {100, 10}, {200, 0}, {300, 10}});
  const Bytes vertical = crossing::Polyline({{150, -50}, {150, 50}});
  const FDMRECT firstSegment{0, -100, 90, 100};
  // With the zigzag as first record its segments are the ones tested against the clip. The
  // crossing lies at x = 150 on the segment from 100 to 200, whose box begins beyond the clip's
  // right edge at 90, so it is left out.
  EXPECT_EQ(Cross(horizontalZigzag, vertical, FigureIntersector::kAllCrossings, &firstSegment),
            Pairs{});
  EXPECT_EQ(Cross(horizontalZigzag, vertical).size(), 1u);
}

// Searches a composite child by child against a horizontal axis. Unlike Cross(), Children() starts
// from an empty list and hands the answer back through a pointer.
class IntersectorChildrenTest : public FigureIntersectorTest {
 protected:
  // Three vertical lines at x = 100, 200 and 300, each crossing the axis.
  Bytes Posts() {
    return crossing::Composite(
        store, {crossing::Line({100, -50}, {100, 50}), crossing::Line({200, -50}, {200, 50}),
                crossing::Line({300, -50}, {300, 50})});
  }
  Pairs Children(const Bytes& parent, int* answer) {
    PointList out;
    *answer = intersector.IntersectWithChildren(parent.data(), axis.data(), &out,
                                                FigureIntersector::kAllCrossings);
    return AsPairs(out);
  }
  const Bytes axis = crossing::Line({0, 0}, {400, 0});
};

TEST_F(IntersectorChildrenTest, EveryChildButTheSkippedOneInChildOrder) {
  const Bytes posts = Posts();
  int answer = 0;
  EXPECT_EQ(Children(posts, &answer), (Pairs{{100, 0}, {200, 0}, {300, 0}}));
  EXPECT_EQ(answer, 3);
  // Children are counted from 0, so this leaves out the post at x = 200.
  intersector.SetSkipChild(1);
  EXPECT_EQ(Children(posts, &answer), (Pairs{{100, 0}, {300, 0}}));
  EXPECT_EQ(answer, 2);
}

TEST_F(IntersectorChildrenTest, PassingTheLimitAnswersLimitPlusOne) {
  int answer = 0;
  // The points reach the limit with a child still to come.
  intersector.SetLimit(2);
  EXPECT_EQ(Children(Posts(), &answer), (Pairs{{100, 0}, {200, 0}}));
  EXPECT_EQ(answer, 3);
  // The search lowers the limit by the crossings already found as it goes from child to child, and
  // has to put it back before it returns.
  EXPECT_EQ(intersector.Limit(), 2);
  // A child reports more than the room left.
  const Bytes crowded =
      crossing::Composite(store, {Zigzag(3), crossing::Line({350, -5}, {350, 5})});
  // The zigzag alone crosses at 5, 15 and 25, one more than there is room for, so the post at 350
  // no longer matters. With the default limit all four are listed.
  EXPECT_EQ(Children(crowded, &answer), (Pairs{{5, 0}, {15, 0}}));
  EXPECT_EQ(answer, 3);
  intersector.SetLimit(FigureIntersector::kDefaultLimit);
  EXPECT_EQ(Children(crowded, &answer).size(), 4u);
}

TEST_F(IntersectorChildrenTest, TheLimitIsBackAfterASearchThatThrew) {
  // The second child, a curve, is searched with the limit lowered by the
  // first child's crossing (and to 1 inside its first-crossing search) when
  // its scratch record cannot be had.
  const Bytes parent = crossing::Composite(
      store, {crossing::Line({100, -50}, {100, 50}), crossing::Bezier({{200, -50}, {200, 50}})});
  PointList out;
  {
    // The threshold is the size of the scratch record, so smaller requests, such as those of the
    // point list, still succeed and the search gets as far as the curve. The block ends before the
    // limit is read, which disarms the failure first.
    FailingAllocations outOfMemory(FigureIntersector::kScratchRecordBytes);
    EXPECT_THROW(intersector.IntersectWithChildren(parent.data(), axis.data(), &out,
                                                   FigureIntersector::kFirstCrossing),
                 std::bad_alloc);
  }
  EXPECT_EQ(intersector.Limit(), FigureIntersector::kDefaultLimit);
  {
    FailingAllocations outOfMemory(FigureIntersector::kScratchRecordBytes);
    // The same failure without a composite around it: the first-crossing search lowers the limit
    // on its own account and has to restore it too.
    EXPECT_THROW(intersector.Intersect(crossing::Bezier({{200, -50}, {200, 50}}).data(),
                                       axis.data(), &out, FigureIntersector::kFirstCrossing),
                 std::bad_alloc);
  }
  EXPECT_EQ(intersector.Limit(), FigureIntersector::kDefaultLimit);
  // After both failures the same object still finds the crossings of both children.
  EXPECT_EQ(intersector.IntersectWithChildren(parent.data(), axis.data(), &out,
                                              FigureIntersector::kAllCrossings),
            2);
}

TEST_F(FigureIntersectorTest, ACurveMeetsItsOwnCopyAtItsEndNodes) {
  const Bytes curve = crossing::Bezier({{0, 0}, {500, 300}, {1000, 0}},
                                       {{{100, 100}, {-50, 0}}, {{50, 0}, {-100, 100}}});
  const Bytes copy = curve;
  // A curve and its copy coincide everywhere, so there is no single crossing to look for. The two
  // end nodes stand for the whole, and the inner anchor (500, 300) is not listed.
  EXPECT_EQ(Cross(curve, copy), (Pairs{{0, 0}, {1000, 0}}));
  EXPECT_EQ(result, 2);
  // Where there is room for a single point, it is the last node, not the first. With the limit at
  // 1 the answer is again limit plus one.
  EXPECT_EQ(Cross(curve, copy, FigureIntersector::kFirstCrossing), (Pairs{{1000, 0}}));
  EXPECT_EQ(result, 1);
  intersector.SetLimit(1);
  EXPECT_EQ(Cross(curve, copy), (Pairs{{1000, 0}}));
  EXPECT_EQ(result, 2);
}

TEST_F(FigureIntersectorTest, CurvesCrossWhereTheirFlattenedSegmentsCross) {
  // The arch's first segment passes (500, -450) at half its parameter.
  const Pairs onArch = Cross(Arch(), crossing::Line({500, -1000}, {500, 1000}));
  ASSERT_EQ(onArch.size(), 1u);
  EXPECT_EQ(onArch[0].first, 500);
  // One unit of play in y allows for the chords of the flattened curve and for truncation; x is
  // exact because the line is vertical.
  EXPECT_NEAR(onArch[0].second, -450, 1);
  // A dip below a straight curve crosses it twice; the first crossing is the
  // one nearer the straight curve's start.
  const Bytes straight = crossing::Bezier({{0, 0}, {1000, 0}});
  // The handles put both control points at y = 300, so the curve rises from -300 to 150 at half
  // its parameter and falls back, crossing y = 0 on the way up and on the way down.
  const Bytes dip = crossing::Bezier({{200, -300}, {800, -300}}, {{{0, 600}, {0, 600}}});
  const Pairs both = Cross(straight, dip);
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].second, 0);
  EXPECT_EQ(both[1].second, 0);
  EXPECT_EQ(Cross(straight, dip, FigureIntersector::kFirstCrossing),
            Pairs{std::min(both[0], both[1])});
  EXPECT_EQ(result, 1);
}

TEST_F(FigureIntersectorTest, CurvesCrossEllipsesWhereTheirFlattenedSegmentsDo) {
  const Bytes straight = crossing::Bezier({{0, 0}, {1000, 0}, {2000, 0}});
  const Bytes circle = crossing::Ellipse({1000, 0}, 300, 300);
  EXPECT_EQ(Sorted(Cross(circle, straight)), (Pairs{{700, 0}, {1300, 0}}));
  EXPECT_EQ(Cross(straight, circle, FigureIntersector::kFirstCrossing), (Pairs{{700, 0}}));
  // The clip leaves out the segments whose boxes miss it.
  const FDMRECT right{1100, -10, 2000, 10};
  // The curve's first segment ends at x = 1000, left of the clip, so its crossing at 700 is
  // dropped. The clip works on the curve here although the circle is the first record.
  EXPECT_EQ(Cross(circle, straight, FigureIntersector::kAllCrossings, &right), (Pairs{{1300, 0}}));
}

TEST_F(FigureIntersectorTest, SameRecordsAreEqualOverTheirWholeSize) {
  const Bytes line = crossing::Line({0, 0}, {100, 0});
  Bytes other = line;
  EXPECT_TRUE(intersector.IsSameRecord(line.data(), other.data()));
  // Byte 30 belongs to the y of the second point, so a difference near the end of the 32 bytes has
  // to be noticed.
  other[30] = 1;
  EXPECT_FALSE(intersector.IsSameRecord(line.data(), other.data()));
  const Bytes longer = crossing::Polyline({{0, 0}, {100, 0}});
  EXPECT_FALSE(intersector.IsSameRecord(line.data(), longer.data()));
}

TEST_F(FigureIntersectorTest, SplittingRefusesARecordLongerThanItsBuffer) {
  Bytes cut = Arch();
  // The length word still says 24 * 3 + 2 = 74 while the vector holds 40 bytes. Both calls have to
  // compare the two before they read a curve that is not all there, and must leave the size alone.
  cut.resize(40);
  EXPECT_EQ(intersector.SplitBezierAt(&cut, {0, 0}, 1, 32768, false, false), 0);
  const uint8_t types[] = {0, 0, 0};
  EXPECT_EQ(intersector.PackPointTypes(&cut, types), 0);
  EXPECT_EQ(cut.size(), 40u);
}

TEST_F(FigureIntersectorTest, SplittingAtTheCurveEndsKeepsTheWholeOrNothing) {
  const Bytes arch = Arch();
  struct Case {
    int segment, t;
    bool keepSecond;
    int expected;
  } cases[] = {{1, 0, false, 0}, {1, 0, true, 1}, {2, 65536, false, 1}, {2, 65536, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment * 10 + c.keepSecond);
    Bytes r = arch;
    EXPECT_EQ(intersector.SplitBezierAt(&r, {0, 0}, c.segment, c.t, c.keepSecond, false),
              c.expected);
    EXPECT_EQ(r, arch);
  }
}

TEST_F(FigureIntersectorTest, SplittingKeepsEitherHalfOfTheCutSegment) {
  Bytes first = Arch();
  // With the last argument false the new node is computed from the curve, and the (0, 0) passed in
  // is not used.
  ASSERT_EQ(intersector.SplitBezierAt(&first, {0, 0}, 1, 32768, false, false), 1);
  ASSERT_EQ(shared::ReadU16LE(first.data() + 16), 2);
  EXPECT_EQ(shared::ReadU16LE(first.data() + 4), 50);
  // Two anchors, then two handles. The new node's handle is the control point (250, -450) less the
  // node (500, -450), which gives (-250, 0); the start's handle shrinks from -600 to -300.
  const Pairs firstPoints = {{0, 0}, {500, -450}, {0, -300}, {-250, 0}};
  for (int i = 0; i < 4; ++i) {
    const FDMPOINT p = crossing::PointAt(first, 18 + 8 * i);
    EXPECT_EQ(std::make_pair(p.x, p.y), firstPoints[i]) << i;
  }
  Bytes second = Arch();
  ASSERT_EQ(intersector.SplitBezierAt(&second, {510, -440}, 1, 32768, true, true), 1);
  ASSERT_EQ(shared::ReadU16LE(second.data() + 16), 3);
  // The given point is the new node; the handles of the half stay relative
  // to it.
  const Pairs secondPoints = {{510, -440}, {1000, 0}, {2000, 0}, {240, -10}, {0, -300}};
  for (int i = 0; i < 5; ++i) {
    const FDMPOINT p = crossing::PointAt(second, 18 + 8 * i);
    EXPECT_EQ(std::make_pair(p.x, p.y), secondPoints[i]) << i;
  }
  // A straight segment with zero handles keeps zero handles.
  Bytes straight = Arch();
  // Plain subdivision at a quarter would put the node at x = 1156.25 and the control point before
  // it at 1062.5, an offset of about -94. Zero handles need a case of their own to stay zero.
  ASSERT_EQ(intersector.SplitBezierAt(&straight, {0, 0}, 2, 16384, false, false), 1);
  ASSERT_EQ(shared::ReadU16LE(straight.data() + 16), 3);
  EXPECT_EQ(crossing::PointAt(straight, 18 + 16).y, 0);
  // The cut segment is the second one of three anchors, so its handles lie 16 bytes behind the
  // start of the handle block at 18 + 24.
  const FDMPOINT leave = crossing::PointAt(straight, 18 + 24 + 16);
  const FDMPOINT enter = crossing::PointAt(straight, 18 + 24 + 24);
  EXPECT_EQ(std::make_pair(leave.x, leave.y), std::make_pair(0, 0));
  EXPECT_EQ(std::make_pair(enter.x, enter.y), std::make_pair(0, 0));
}

TEST_F(FigureIntersectorTest, SplittingKeepsLineStyleAttachedDataAndEndTypes) {
  // Three anchors with the types 1, 2, 3 in an array, a user line style
  // and a group name in the attached data.
  Bytes curve = crossing::Bezier({{0, 0}, {100, 0}, {200, 0}});
  const uint8_t types[] = {1, 2, 3, 0};
  curve.insert(curve.end(), types, types + 4);
  const uint8_t userLine[] = {1, 0, 0xF0, 0, 0, 0};
  curve.insert(curve.end(), userLine, userLine + 6);
  shared::PutU16LE(curve.data() + 6, 0x2000 | 0x8000 | 0x0080);
  shared::PutU16LE(curve.data() + 4, static_cast<uint16_t>(curve.size()));
  // The attached data is added in place behind the record, so the buffer needs room to grow;
  // afterwards it is trimmed to the new length.
  curve.resize(6500);
  const uint8_t name[] = {'c', 'u', 't'};
  ASSERT_NE(FdmSetFigureData(store, curve.data(), 1, name, 3), 0);
  curve.resize(shared::ReadU16LE(curve.data() + 4));

  Bytes first = curve;
  ASSERT_EQ(intersector.SplitBezierAt(&first, {0, 0}, 2, 32768, false, false), 1);
  // The types 1, 2, 0 fold into the style word; the closed bit stays clear.
  EXPECT_EQ(shared::ReadU16LE(first.data() + 6), 0x2000 | 0x0100 | 0x0080);
  // With the types folded into the style word their array is gone, and the line style moves up to
  // directly behind the handles, at 74.
  EXPECT_EQ(std::memcmp(first.data() + 24 * 3 + 2, userLine, 6), 0);
  uint8_t data[8] = {};
  EXPECT_EQ(FdmGetFigureData(store, first.data(), 1, data, 8), 3);
  EXPECT_EQ(std::memcmp(data, name, 3), 0);
  // The length word has to agree with the store's own reckoning, attached data included.
  EXPECT_EQ(shared::ReadU16LE(first.data() + 4), FdmGetRecordSize(store, first.data(), 1));

  Bytes second = curve;
  ASSERT_EQ(intersector.SplitBezierAt(&second, {0, 0}, 1, 32768, true, false), 1);
  // The second half has the types 0, 2, 3: the new node contributes 0 in bits 8-9, the inner type
  // 2 is 0x2000 and the last type 3 is 0x0C00.
  EXPECT_EQ(shared::ReadU16LE(second.data() + 6), 0x2000 | 0x0C00 | 0x0080);
  EXPECT_EQ(FdmGetFigureData(store, second.data(), 1, data, 8), 3);
}

TEST_F(FigureIntersectorTest, NearestParameterRefinesIn256ths) {
  const Bytes arch = Arch();
  struct Case {
    FDMPOINT point;
    int parameter;
  } cases[] = {{{500, -450}, 32768},
               {{0, 0}, 0},
               {{1000, 0}, 65536},
               {{-500, 300}, 0},
               {{1500, 100}, 65536}};
  // Points beyond either end are held at 0 or 65536. The top of the arch lies at step 128, which
  // is 128 * 256 = 32768.
  for (const Case& c : cases) {
    EXPECT_EQ(FigureIntersector::NearestBezierParameter(arch.data(), 1, c.point), c.parameter)
        << c.point.x;
  }
  // Past the end of the straight segment: the end, never more.
  EXPECT_EQ(FigureIntersector::NearestBezierParameter(arch.data(), 2, {2600, 5}), 65536);
  // A straight segment with its handles on its anchors runs slower at its
  // ends: a quarter of the way along is t = 0.326, step 84 of 256.
  EXPECT_EQ(FigureIntersector::NearestBezierParameter(arch.data(), 2, {1250, 80}), 84 * 256);
}

TEST_F(FigureIntersectorTest, NearestSegmentByFlattenedChords) {
  const Bytes arch = Arch();
  struct Case {
    FDMPOINT point;
    int segment;
  } cases[] = {{{500, -400}, 1}, {{1500, 10}, 2}, {{990, -30}, 1}, {{2500, 0}, 2}, {{-100, 0}, 1}};
  // The point (990, -30) is about 32 from the start of segment 2, but the arch drops almost
  // straight down to (1000, 0) and passes some 9 units away, so segment 1 wins.
  for (const Case& c : cases) {
    EXPECT_EQ(intersector.NearestBezierSegment(arch.data(), c.point), c.segment) << c.point.x;
  }
  const Bytes lone = crossing::Bezier({{5, 5}});
  // A single anchor has no segment; since real segments count from 1, the answer 0 cannot be
  // mistaken for one.
  EXPECT_EQ(intersector.NearestBezierSegment(lone.data(), {0, 0}), 0);
}

TEST_F(FigureIntersectorTest, SegmentControlPointsAreAbsolute) {
  const Bytes curve =
      crossing::Bezier({{0, 0}, {100, 0}, {100, 100}}, {{{10, -20}, {-30, 5}}, {{0, 40}, {7, -8}}});
  const CubicSegment c = FigureIntersector::GetSegmentControlPoints(curve.data(), 2);
  EXPECT_EQ(std::make_pair(c.start.x, c.start.y), std::make_pair(100, 0));
  EXPECT_EQ(std::make_pair(c.leave.x, c.leave.y), std::make_pair(100, 40));
  // The entering handle (7, -8) is added to the end anchor (100, 100), not to the start.
  EXPECT_EQ(std::make_pair(c.enter.x, c.enter.y), std::make_pair(107, 92));
  EXPECT_EQ(std::make_pair(c.end.x, c.end.y), std::make_pair(100, 100));
}

TEST_F(FigureIntersectorTest, SubdivisionAtHalfGivesTheHalvesOfTheSegment) {
  const CubicSplit split = FigureIntersector::SubdivideSegment(
      FigureIntersector::GetSegmentControlPoints(Arch().data(), 1), kBezierParameterOne / 2);
  // Repeated halving between (0, 0), (0, -600), (1000, -600) and (1000, 0). The middle of the two
  // handles is (500, -600), and halfway from (0, -300) to it lies (250, -450). The results are
  // positions, not offsets from an anchor.
  const Pairs expected = {{0, -300}, {250, -450}, {500, -450}, {750, -450}, {1000, -300}};
  const FDMPOINT got[] = {split.firstLeave, split.firstEnter, split.anchor, split.secondLeave,
                          split.secondEnter};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(std::make_pair(got[i].x, got[i].y), expected[i]) << i;
}

TEST(LerpFixedTest, TruncatesTowardZero) {
  struct Case {
    int32_t a, b, t, expected;
  } cases[] = {{0, -3, 32768, -1},
               {0, 3, 32768, 1},
               {10, 20, 65536, 20},
               {10, 20, 0, 10},
               {-2000000000, 2000000000, 65536, 2000000000},
               {-2000000000, 2000000000, 32768, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(LerpFixed(c.a, c.b, c.t), c.expected) << c.a << " " << c.b << " " << c.t;
  }
}

TEST_F(FigureIntersectorTest, EvaluationTruncatesTheBernsteinSum) {
  // Straight from (0, 0) to (3, 0) with handles on the anchors: at t = 1/2
  // the sum is 3 (3 + 1) / 8 = 1.5, truncated to 1.
  const CubicSegment c{{0, 0}, {0, 0}, {3, 0}, {3, 0}};
  FDMPOINT out[3];
  // The arguments are the first step, the last step and the number of steps. The points are
  // written from out[0] on, so the call below for step 1 alone puts its point there too.
  FigureIntersector::EvaluateSegment(c, out, 0, 2, 2);
  EXPECT_EQ(out[0].x, 0);
  EXPECT_EQ(out[1].x, 1);
  EXPECT_EQ(out[2].x, 3);
  const CubicSegment back{{0, 0}, {0, 0}, {-3, 0}, {-3, 0}};
  FigureIntersector::EvaluateSegment(back, out, 1, 1, 2);
  EXPECT_EQ(out[0].x, -1);
}

TEST_F(FigureIntersectorTest, ReversingTwiceGivesAnOpenCurveBackByteForByte) {
  Bytes curve = crossing::Bezier({{0, 0}, {100, 50}, {300, 20}},
                                 {{{10, 20}, {-30, 40}}, {{50, 60}, {-70, 80}}});
  const uint8_t types[] = {1, 0x12, 3, 0};
  curve.insert(curve.end(), types, types + 4);
  shared::PutU16LE(curve.data() + 6, 0x2000 | 0x8000 | 0x0100);
  shared::PutU16LE(curve.data() + 4, static_cast<uint16_t>(curve.size()));
  Bytes reversed = curve;
  FigureIntersector::ReverseBezier(reversed.data());
  // The anchors and the handles are each turned round as one list. A handle keeps its value
  // because it stays with its own anchor: the entering offset (-70, 80) of the last segment
  // becomes the leaving offset of the first.
  const Pairs expected = {{300, 20}, {100, 50}, {0, 0}, {-70, 80}, {50, 60}, {-30, 40}, {10, 20}};
  for (int i = 0; i < 7; ++i) {
    const FDMPOINT p = crossing::PointAt(reversed, 18 + 8 * i);
    EXPECT_EQ(std::make_pair(p.x, p.y), expected[i]) << i;
  }
  // The type bytes move whole, high bits included.
  EXPECT_EQ(reversed[74], 3);
  EXPECT_EQ(reversed[75], 0x12);
  EXPECT_EQ(reversed[76], 1);
  // On an open curve the style word is left alone, although the first byte of the array is now 3
  // and bits 8-9 still say 1.
  EXPECT_EQ(shared::ReadU16LE(reversed.data() + 6), 0x2000 | 0x8000 | 0x0100);
  FigureIntersector::ReverseBezier(reversed.data());
  EXPECT_EQ(reversed, curve);
}

TEST_F(FigureIntersectorTest, ReversingAClosedCurveMovesItsClosingType) {
  Bytes curve = crossing::Bezier({{0, 0}, {100, 0}, {100, 100}, {0, 0}});
  // Closing is a matter of the last anchor lying on the first. The rest of the test means nothing
  // without the closed bit, so it stops here if the bit is not set.
  ASSERT_NE(shared::ReadU16LE(curve.data() + 6) & 0x4000, 0);
  const uint8_t types[] = {0x11, 2, 3, 0x21};
  curve.insert(curve.end(), types, types + 4);
  shared::PutU16LE(curve.data() + 6, 0x4000 | 0x8000);
  shared::PutU16LE(curve.data() + 4, static_cast<uint16_t>(curve.size()));
  FigureIntersector::ReverseBezier(curve.data());
  // Reversed 0x21, 3, 2, 0x11: bits 8-9 take 1 from the first byte, which
  // then changes places with the last, keeping its low two bits.
  EXPECT_EQ(shared::ReadU16LE(curve.data() + 6), 0x4000 | 0x8000 | 0x0100);
  // Four anchors put the types at 24 * 4 + 2 = 98. The last byte is 0x21 cut to its low two bits,
  // which is 1.
  const uint8_t expected[] = {0x11, 3, 2, 1};
  EXPECT_EQ(std::memcmp(curve.data() + 98, expected, 4), 0);
}

TEST_F(FigureIntersectorTest, PackingFoldsPlainTypesAndKeepsOthersAsBytes) {
  const Bytes curve = crossing::Bezier({{0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}});
  Bytes folded = curve;
  // The three inner types are equal, so one two-bit field can stand for all of them, next to one
  // field for the first type and one for the last.
  const uint8_t plain[] = {1, 2, 2, 2, 3};
  ASSERT_EQ(intersector.PackPointTypes(&folded, plain), 1);
  const uint16_t style = shared::ReadU16LE(folded.data() + 6);
  EXPECT_EQ((style >> 8) & 3, 1);
  EXPECT_EQ((style >> 10) & 3, 3);
  EXPECT_EQ((style >> 12) & 3, 2);
  EXPECT_EQ(style & 0x8000, 0);
  EXPECT_EQ(shared::ReadU16LE(folded.data() + 4), 24 * 5 + 2);

  Bytes kept = curve;
  // The 0x30 neither fits into two bits nor equals the other inner types, so the array has to
  // stay.
  const uint8_t marked[] = {1, 2, 0x30, 2, 3};
  ASSERT_EQ(intersector.PackPointTypes(&kept, marked), 1);
  EXPECT_NE(shared::ReadU16LE(kept.data() + 6) & 0x8000, 0);
  // Five type bytes take a sixth as padding, which keeps the length even.
  ASSERT_EQ(shared::ReadU16LE(kept.data() + 4), 24 * 5 + 2 + 5 + 1);
  const uint8_t bytes[] = {1, 2, 0x30, 2, 3, 0};
  EXPECT_EQ(std::memcmp(kept.data() + 122, bytes, 6), 0);
  // Packed again as plain types, the array goes.
  ASSERT_EQ(intersector.PackPointTypes(&kept, plain), 1);
  EXPECT_EQ(kept, folded);
}

TEST_F(FigureIntersectorTest, PackingClosedAndShortCurves) {
  struct Case {
    const char* what;
    std::vector<FDMPOINT> anchors;
    std::vector<uint8_t> types;
    uint16_t typeBits;
  } cases[] = {
      {"closed: the first type from the last byte",
       {{0, 0}, {100, 0}, {100, 100}, {0, 0}},
       {2, 2, 2, 1},
       0x0100 | 0x0400 | 0x2000},
      {"two anchors: inner type 2", {{0, 0}, {100, 0}}, {3, 1}, 0x0300 | 0x0400 | 0x2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes curve = crossing::Bezier(c.anchors);
    ASSERT_EQ(intersector.PackPointTypes(&curve, c.types.data()), 1);
    // The mask leaves out the closed bit 0x4000 and the low byte, which are not under test; 0x8000
    // stays in to show that no array was kept.
    EXPECT_EQ(shared::ReadU16LE(curve.data() + 6) & 0xBF00, c.typeBits);
  }
}

// A curve out along y = 0 to x = 1000 and back along y = 30, crossed by a
// polyline at (100, 0) and (900, 0) on the way out and at (900, 30) and
// (150, 30) on the way back.
TEST_F(FigureIntersectorTest, NearestCrossingOnACurveIsTheFirstOnEachSideAlongIt) {
  const Bytes loop = crossing::Bezier({{0, 0}, {1000, 0}, {1000, 30}, {0, 30}});
  const Bytes fence =
      crossing::Polyline({{100, -10}, {100, 10}, {150, 20}, {150, 40}, {900, 40}, {900, -10}});
  PointList list;
  // (150, 30) is nearer (150, 10) than (100, 0) is, but lies beyond
  // (900, 0) along the curve.
  ASSERT_EQ(intersector.FindIntersectionNear(loop.data(), fence.data(), {150, 10}, &list), 1);
  EXPECT_EQ(AsPairs(list), (Pairs{{100, 0}}));
  // A point left in the list would compete with the next search, as the following test relies on.
  list.clear();
  ASSERT_EQ(intersector.FindIntersectionNear(loop.data(), fence.data(), {800, 5}, &list), 1);
  EXPECT_EQ(AsPairs(list), (Pairs{{900, 0}}));
}

TEST_F(FigureIntersectorTest, NearestCrossingOfSeveralFiguresKeepsTheNearest) {
  const Bytes axis = crossing::Line({0, 0}, {1000, 0});
  PointList list;
  const FDMPOINT point{420, 5};
  ASSERT_EQ(intersector.FindIntersectionNear(axis.data(), Zigzag(3).data(), point, &list), 1);
  EXPECT_EQ(AsPairs(list), (Pairs{{25, 0}}));
  // The list carries the best point so far from call to call: 400 is nearer to 420 than the 25
  // found before and replaces it, while the 700 of the next call does not.
  ASSERT_EQ(intersector.FindIntersectionNear(
                axis.data(), crossing::Line({400, -50}, {400, 50}).data(), point, &list),
            1);
  EXPECT_EQ(AsPairs(list), (Pairs{{400, 0}}));
  ASSERT_EQ(intersector.FindIntersectionNear(
                axis.data(), crossing::Line({700, -50}, {700, 50}).data(), point, &list),
            1);
  EXPECT_EQ(AsPairs(list), (Pairs{{400, 0}}));
  // Nothing crossing leaves the list as it was.
  ASSERT_EQ(intersector.FindIntersectionNear(
                axis.data(), crossing::Line({0, 50}, {1000, 50}).data(), point, &list),
            1);
  EXPECT_EQ(AsPairs(list), (Pairs{{400, 0}}));
}

TEST(FigureIntersectorBoxes, EdgesCountAsMeeting) {
  const FDMRECT box{0, 0, 100, 100};
  struct Case {
    FDMRECT other;
    bool meets;
  } cases[] = {{{100, 100, 200, 200}, true},
               {{101, 0, 200, 100}, false},
               {{-50, -50, 0, 0}, true},
               {{20, 20, 30, 30}, true},
               {{0, 101, 100, 200}, false}};
  for (const Case& c : cases) {
    // Both tests run on the same cases, with the box and the other rectangle changing places, so
    // neither may depend on which comes first. Touching in a single corner is enough.
    EXPECT_EQ(FigureIntersector::BoxMeetsClip(box, &c.other), c.meets) << c.other.left;
    EXPECT_EQ(FigureIntersector::BoxesOverlap(c.other, box), c.meets) << c.other.left;
  }
  // A null clip means no clipping.
  EXPECT_TRUE(FigureIntersector::BoxMeetsClip(box, nullptr));
  EXPECT_TRUE(FigureIntersector::SegmentMeetsClip({200, 0}, {100, 50}, &box));
  EXPECT_FALSE(FigureIntersector::SegmentMeetsClip({200, 0}, {101, 50}, &box));
  // The ellipse's box is -100..100 by -50..50 about the origin. The segment's box touches it in
  // the corner (-100, 50), and one unit further left it no longer does.
  EXPECT_TRUE(FigureIntersector::SegmentBoxMeetsEllipseBox(-300, 50, -100, 60, 100, 50));
  EXPECT_FALSE(FigureIntersector::SegmentBoxMeetsEllipseBox(-300, 50, -101, 60, 100, 50));
}

}  // namespace
