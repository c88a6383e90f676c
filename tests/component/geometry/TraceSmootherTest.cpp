#include <gtest/gtest.h>

#include <vector>

#include "figures/FigureRecord.h"
#include "geometry/TraceSmoother.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

using shared::ReadI32LE;
using shared::ReadU16LE;

constexpr uint16_t kTraceShape = 0x0C00;

// A trace polyline (kind 6) with optional per-vertex bytes.
std::vector<uint8_t> TraceRecord(const std::vector<FDMPOINT>& points,
                                 const std::vector<uint8_t>& marks = {}, uint16_t style = 0) {
  const int n = static_cast<int>(points.size());
  std::vector<uint8_t> r(TraceSmoother::kRecordCapacity, 0);
  InitFigureRecordHeader(6, r.data());
  shared::PutU16LE(r.data() + 6,
                   static_cast<uint16_t>(kTraceShape | style | (marks.empty() ? 0 : 0x8000)));
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) {
    shared::PutI32LE(r.data() + 18 + 8 * i, points[i].x);
    shared::PutI32LE(r.data() + 22 + 8 * i, points[i].y);
  }
  int length = 18 + 8 * n;
  if (!marks.empty()) {
    std::copy(marks.begin(), marks.end(), r.data() + length);
    length += n + (n & 1);
  }
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(length));
  return r;
}

FDMPOINT TraceAnchor(const uint8_t* r, int i) {
  return {ReadI32LE(r + 18 + 8 * i), ReadI32LE(r + 22 + 8 * i)};
}
// Handle h (0 out-handle of segment j's start, 1 in-handle of its end).
FDMPOINT TraceHandle(const uint8_t* r, int segment, int h) {
  const int at = 18 + 8 * ReadU16LE(r + 16) + 16 * segment + 8 * h;
  return {ReadI32LE(r + at), ReadI32LE(r + at + 4)};
}

// Paper millimetres: p 2 gives T = 100 units and t = 50.
TraceLimits PaperLimits(int16_t smoothness, int16_t length) {
  TraceLimits limits;
  const TraceSettingsRecord settings{3, 0, 2, smoothness, length};
  EXPECT_TRUE(TraceSmoother::LimitsFrom(
      settings, [](double, int32_t*) { return false; }, &limits));
  return limits;
}

class TraceSmootherTest : public testing::Test {
 protected:
  TraceSmootherTest() : store_(FdmCreateStore()) {}
  ~TraceSmootherTest() override { FdmDestroyStore(store_); }

  std::vector<uint8_t> Smooth(const std::vector<uint8_t>& trace, const TraceLimits& limits,
                              bool* ok, int* error = nullptr) {
    std::vector<uint8_t> out(TraceSmoother::kRecordCapacity, 0);
    *ok = TraceSmoother(store_, limits).SmoothInto(trace.data(), out.data(), error);
    return out;
  }
  HFDM store_;
};

TEST(TraceSmootherLimits, SettingsBecomeDocumentLengths) {
  TraceLimits limits;
  ASSERT_TRUE(TraceSmoother::LimitsFrom(
      TraceSettingsRecord{3, 0, 2, 3, 2}, [](double, int32_t*) { return false; }, &limits));
  EXPECT_EQ(limits.tolerance, 50);       // 2.5 mm = 100 units, halved
  EXPECT_EQ(limits.cornerLimit, 8640);   // 180 - 3 x 15 degrees
  EXPECT_EQ(limits.axisRunLength, 800);  // 20 mm

  // Screen millimetres go through the pane's conversion (here 10 units each).
  auto tenPerMm = [](double mm, int32_t* out) {
    *out = static_cast<int32_t>(mm * 10);
    return true;
  };
  ASSERT_TRUE(TraceSmoother::LimitsFrom(TraceSettingsRecord{0, 0, 0, 0, 1}, tenPerMm, &limits));
  EXPECT_EQ(limits.tolerance, 25);
  EXPECT_EQ(limits.cornerLimit, 11520);
  EXPECT_EQ(limits.axisRunLength, 100);

  auto noPane = [](double, int32_t*) { return false; };
  EXPECT_FALSE(TraceSmoother::LimitsFrom(TraceSettingsRecord{0, 0, 0, 0, 1}, noPane, &limits));
}

TEST(TraceSmootherSteps, DirectionCodesAndQuadrants) {
  const struct {
    int32_t dx, dy;
    int code;
  } cases[] = {{0, 0, 0},   {60, 60, 1},  {-60, 60, 2}, {-60, -60, 3}, {60, -60, 4},
               {60, 50, 5}, {-10, 60, 6}, {-60, 0, 7},  {50, -60, 8}};
  for (const auto& c : cases) {
    EXPECT_EQ(TraceSmoother::DirectionCode(c.dx, c.dy, 50), c.code) << c.dx << "," << c.dy;
  }
  EXPECT_TRUE(TraceSmoother::SameQuadrant(1, 5));
  EXPECT_TRUE(TraceSmoother::SameQuadrant(6, 1));
  EXPECT_TRUE(TraceSmoother::SameQuadrant(0, 3));
  EXPECT_FALSE(TraceSmoother::SameQuadrant(1, 4));
  EXPECT_FALSE(TraceSmoother::SameQuadrant(5, 7));
}

// The turn between two steps: the sign of their cross product (y grows
// downward), and for steps of neighbouring quadrants the order of the
// quadrants.
TEST(TraceSmootherSteps, TurnDirectionsOfStepPairs) {
  const struct {
    FDMPOINT in, out;
    int turn;
  } cases[] = {
      {{1, 100}, {-100, 1}, 1},       // quadrant 1 to 2
      {{-100, 1}, {-1, -100}, 1},     // 2 to 3
      {{-1, -100}, {100, -1}, 1},     // 3 to 4
      {{100, -1}, {1, 100}, 1},       // 4 to 1
      {{100, 1}, {1, -100}, -1},      // 1 to 4
      {{-1, 100}, {100, 1}, -1},      // 2 to 1
      {{100, 100}, {200, 200}, 0},    // straight on
      {{100, 100}, {-100, -100}, 0},  // straight back (quadrants 1 and 3)
      {{100, 100}, {300, 100}, -1},   // within quadrant 1, turning up
      {{100, 100}, {100, 300}, 1},    // within quadrant 1, turning down
      {{100, 0}, {0, 100}, 1},        // axis steps: +x to +y
      {{0, 100}, {100, 0}, -1},       // +y to +x
      {{2000000000, 1}, {-1, 2000000000}, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TraceSmoother::TurnDirection(c.in, c.out), c.turn)
        << "(" << c.in.x << "," << c.in.y << ") (" << c.out.x << "," << c.out.y << ")";
  }
}

TEST(TraceSmootherSteps, PointsWithinTheToleranceKeepOnlyTheEnds) {
  std::vector<int> indices;
  const std::vector<FDMPOINT> kept =
      TraceSmoother::ReducePoints({{0, 0}, {20, 10}, {-30, 40}, {50, -50}, {10, 5}}, 50, &indices);
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[1].x, 10);
  EXPECT_EQ(indices, (std::vector<int>{0, 4}));
  TraceSmoother::ReducePoints({{0, 0}, {51, 0}, {60, 0}, {120, 0}}, 50, &indices);
  EXPECT_EQ(indices, (std::vector<int>{0, 1, 3}));
}

TEST_F(TraceSmootherTest, TwoPointsGiveOneSegmentWithThirdOfTheChordHandles) {
  bool ok = false;
  const std::vector<uint8_t> out = Smooth(TraceRecord({{0, 0}, {300, 91}}), PaperLimits(0, 0), &ok);
  ASSERT_TRUE(ok);
  const uint8_t* r = out.data();
  EXPECT_EQ(ReadU16LE(r + 2) & 0x1F, 9);
  ASSERT_EQ(ReadU16LE(r + 16), 2);
  EXPECT_EQ(TraceAnchor(r, 1).x, 300);
  EXPECT_EQ(TraceHandle(r, 0, 0).x, 100);
  EXPECT_EQ(TraceHandle(r, 0, 0).y, 30);
  EXPECT_EQ(TraceHandle(r, 0, 1).x, -100);
  EXPECT_EQ(TraceHandle(r, 0, 1).y, -30);
  EXPECT_EQ(ReadU16LE(r + 4), 18 + 8 * 2 + 16);
  EXPECT_EQ(ReadU16LE(r + 6) & 0x4000, 0);
}

TEST_F(TraceSmootherTest, AFreehandCornerIsKeptOrSmoothedBySmoothness) {
  const std::vector<uint8_t> vee =
      TraceRecord({{0, 0}, {100, 100}, {200, 200}, {300, 300}, {400, 200}, {500, 100}, {600, 0}});
  const struct {
    int16_t smoothness;
    uint16_t interior;  // bits 12-13: the inner join's type
  } cases[] = {{0, 0}, {6, 2}, {7, 2}};
  for (const auto& c : cases) {
    bool ok = false;
    const std::vector<uint8_t> out = Smooth(vee, PaperLimits(c.smoothness, 10), &ok);
    ASSERT_TRUE(ok);
    const uint8_t* r = out.data();
    ASSERT_EQ(ReadU16LE(r + 16), 3) << c.smoothness;
    EXPECT_EQ(TraceAnchor(r, 1).x, 300);
    EXPECT_EQ(TraceAnchor(r, 1).y, 300);
    EXPECT_EQ(ReadU16LE(r + 6) & 0x8000, 0);
    EXPECT_EQ((ReadU16LE(r + 6) >> 12) & 3, c.interior) << c.smoothness;
    const FDMPOINT in = TraceHandle(r, 0, 1), out1 = TraceHandle(r, 1, 0);
    if (c.interior == 0) {
      EXPECT_EQ(in.x, -100);
      EXPECT_EQ(in.y, -100);
      EXPECT_EQ(out1.x, 100);
      EXPECT_EQ(out1.y, -100);
    } else {
      // Both handles turned by 45 degrees onto the horizontal tangent.
      EXPECT_EQ(in.x, -141);
      EXPECT_EQ(in.y, 0);
      EXPECT_EQ(out1.x, 141);
      EXPECT_EQ(out1.y, 0);
    }
  }
}

TEST_F(TraceSmootherTest, ALongHorizontalStrokeWithinTheBandIsAStraightRun) {
  const std::vector<uint8_t> stroke =
      TraceRecord({{0, 0}, {100, 10}, {200, -10}, {300, 5}, {400, 40}});
  bool ok = false;
  std::vector<uint8_t> out = Smooth(stroke, PaperLimits(0, 1), &ok);  // run length 400
  ASSERT_TRUE(ok);
  ASSERT_EQ(ReadU16LE(out.data() + 16), 2);
  EXPECT_EQ(TraceAnchor(out.data(), 0).y, 20);
  EXPECT_EQ(TraceAnchor(out.data(), 1).y, 20);
  EXPECT_EQ(TraceAnchor(out.data(), 1).x, 400);
  EXPECT_EQ(TraceHandle(out.data(), 0, 0).x, 0);
  EXPECT_EQ(TraceHandle(out.data(), 0, 1).x, 0);

  // Shorter than the axis-run length: a fitted curve, the ends untouched.
  out = Smooth(stroke, PaperLimits(0, 2), &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(ReadU16LE(out.data() + 16), 2);
  EXPECT_EQ(TraceAnchor(out.data(), 1).y, 40);
  EXPECT_NE(TraceHandle(out.data(), 0, 0).x, 0);
}

// In the first span a long horizontal stretch that does not reach back to
// the trace's start is part of the curve: one curved segment, no straight
// run. The same stretch after a first span that ends at a turn back is a
// straight run with zero handles.
TEST_F(TraceSmootherTest, InTheFirstSpanOnlyARunReachingBackToTheStartIsStraight) {
  std::vector<FDMPOINT> points{{0, 0}, {100, 100}, {200, 200}};
  for (int32_t x = 300; x <= 1000; x += 100) points.push_back({x, 200});
  bool ok = false;
  std::vector<uint8_t> out = Smooth(TraceRecord(points), PaperLimits(0, 1), &ok);
  ASSERT_TRUE(ok);
  ASSERT_EQ(ReadU16LE(out.data() + 16), 2);
  EXPECT_EQ(TraceAnchor(out.data(), 1).x, 1000);
  EXPECT_NE(TraceHandle(out.data(), 0, 0).x, 0);
  EXPECT_NE(TraceHandle(out.data(), 0, 1).x, 0);

  // A first span up and back down, then the same stretch: it ends the
  // second span and is fitted straight.
  std::vector<FDMPOINT> later{{0, 400}, {100, 300}, {200, 200}, {300, 300}, {400, 400}};
  for (int32_t x = 500; x <= 1200; x += 100) later.push_back({x, 400});
  out = Smooth(TraceRecord(later), PaperLimits(0, 1), &ok);
  ASSERT_TRUE(ok);
  const int count = ReadU16LE(out.data() + 16);
  ASSERT_GE(count, 3);
  EXPECT_EQ(TraceAnchor(out.data(), count - 1).x, 1200);
  EXPECT_EQ(TraceAnchor(out.data(), count - 2).y, TraceAnchor(out.data(), count - 1).y);
  EXPECT_EQ(TraceHandle(out.data(), count - 2, 0).x, 0);
  EXPECT_EQ(TraceHandle(out.data(), count - 2, 1).x, 0);
}

TEST_F(TraceSmootherTest, AClosedTraceGivesAClosedCurve) {
  bool ok = false;
  const std::vector<uint8_t> out =
      Smooth(TraceRecord({{0, 0}, {300, 300}, {600, 0}, {0, 0}}), PaperLimits(0, 0), &ok);
  ASSERT_TRUE(ok);
  const int n = ReadU16LE(out.data() + 16);
  ASSERT_GE(n, 3);
  EXPECT_EQ(TraceAnchor(out.data(), n - 1).x, 0);
  EXPECT_EQ(TraceAnchor(out.data(), n - 1).y, 0);
  EXPECT_NE(ReadU16LE(out.data() + 6) & 0x4000, 0);
}

TEST_F(TraceSmootherTest, HeadAndEndMarksComeFromThePolyline) {
  // Line style 5 with the user bit, common mark 1; ends marked 2 and 1.
  const std::vector<uint8_t> trace =
      TraceRecord({{0, 0}, {300, 91}}, {2, 1}, static_cast<uint16_t>(0x0085 | 0x0100));
  bool ok = false;
  const std::vector<uint8_t> out = Smooth(trace, PaperLimits(0, 0), &ok);
  ASSERT_TRUE(ok);
  const uint16_t style = ReadU16LE(out.data() + 6);
  EXPECT_EQ(style & 0x7F, 5);
  EXPECT_EQ((style >> 8) & 3, 2);
  EXPECT_EQ((style >> 10) & 3, 1);
  EXPECT_EQ((style >> 12) & 3, 2);  // fewer than 3 anchors
  EXPECT_EQ(style & 0x8000, 0);
}

TEST_F(TraceSmootherTest, MixedInnerJoinsStoreTheTypeBytes) {
  // A smoothed V join, then a corner where a straight run (zero handles)
  // starts: the inner types differ, so the bytes are stored.
  const std::vector<uint8_t> trace = TraceRecord({{0, 0},
                                                  {100, 100},
                                                  {200, 200},
                                                  {300, 300},
                                                  {400, 200},
                                                  {500, 100},
                                                  {600, 0},
                                                  {600, 400},
                                                  {600, 800}});
  bool ok = false;
  const std::vector<uint8_t> out = Smooth(trace, PaperLimits(6, 0), &ok);
  ASSERT_TRUE(ok);
  const int n = ReadU16LE(out.data() + 16);
  ASSERT_EQ(n, 4);
  ASSERT_NE(ReadU16LE(out.data() + 6) & 0x8000, 0);
  const uint8_t* types = out.data() + 24 * n + 2;
  EXPECT_EQ(types[0], 0);
  EXPECT_EQ(types[1], TraceSmoother::kSmoothJoin);
  EXPECT_EQ(types[2], TraceSmoother::kCornerJoin);
  EXPECT_EQ(types[3], 0);
  EXPECT_EQ(ReadU16LE(out.data() + 4), 24 * n + 2 + n);
}

// A staircase of axis-parallel steps: with no run length every step is a
// straight run and adds one anchor.
std::vector<FDMPOINT> Staircase(int points) {
  std::vector<FDMPOINT> stairs;
  for (int i = 0; i < points; ++i) stairs.push_back({100 * ((i + 1) / 2), 100 * (i / 2)});
  return stairs;
}

TEST_F(TraceSmootherTest, The250thAnchorFailsWithTheTooManyAnchorsError) {
  bool ok = false;
  int error = 0;
  const std::vector<uint8_t> out =
      Smooth(TraceRecord(Staircase(249)), PaperLimits(0, 0), &ok, &error);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ReadU16LE(out.data() + 16), 249);
  EXPECT_EQ(error, 0);

  Smooth(TraceRecord(Staircase(250)), PaperLimits(0, 0), &ok, &error);
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, TraceSmoother::kTooManyAnchors);
  EXPECT_EQ(TraceSmoother(store_, PaperLimits(0, 0)).Smooth(TraceRecord(Staircase(250)).data()),
            nullptr);
}

}  // namespace
