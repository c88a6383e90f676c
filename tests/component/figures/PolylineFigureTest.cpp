/*
 * Exercises polyline records byte by byte: a test writes a record into the figure's buffer, runs
 * one operation and reads the result back at fixed offsets. Some operations rewrite the figure's
 * own record, such as closing, inserting a vertex and reversing, while others leave their result
 * in a second buffer or a new record, such as joining, conversion to a curve and opening at a
 * point. The recurring concern is that the points, the optional bytes per vertex, the attached
 * data and the stored total size stay in step as the record grows or shrinks. A change to the
 * record layout therefore has to be carried into the helpers and into the offsets spelled out in
 * the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureClasses.h"
#include "figures/PolylineFigure.h"
#include "RecordBuilders.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "TestFigureDocument.h"
#include "bwfdm/FdmGeometry.h"
#include "bwpre/Errors.h"

namespace {

using namespace figtest;
using shared::ReadI32LE;
using shared::ReadU16LE;

// The shape occupies bits 10 and 11 of the style word, hence the mask 0x0C00 in the tests. Bits 8
// and 9 hold a mark common to the vertices, used when bit 15 is clear.
constexpr uint16_t kOpen = 0x0000;
constexpr uint16_t kClosed = 0x0400;
// A trace has the closed bit set as well, so the two bits must be compared together; testing
// 0x0400 alone would take a trace for a closed polyline.
constexpr uint16_t kTrace = 0x0C00;

// Writes a polyline into the figure's record: style word, points and, when
// marks are given, the per-vertex bytes (bit 15), then attached bytes.
void LoadPolyline(CPolylineFigure& figure, const std::vector<FDMPOINT>& points, uint16_t style,
                  const std::vector<uint8_t>& marks = {}, int attachedBytes = 0) {
  // The record holds its total size at byte 4, the style at 6, the offset of attached data at 14,
  // the point count at 16 and the points from 18, 8 bytes each. Other fields keep what they held.
  // marks must be empty or have one entry per point, and nothing here checks that the buffer is
  // large enough.
  uint8_t* r = figure.GetRecord();
  const int n = static_cast<int>(points.size());
  shared::PutU16LE(r + 6, static_cast<uint16_t>(style | (marks.empty() ? 0 : 0x8000)));
  shared::PutU16LE(r + 16, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) {
    shared::PutI32LE(r + 18 + 8 * i, points[i].x);
    shared::PutI32LE(r + 22 + 8 * i, points[i].y);
  }
  int at = 18 + 8 * n;
  if (!marks.empty()) {
    std::copy(marks.begin(), marks.end(), r + at);
    // The vertex bytes are padded to an even length: three points take four bytes, the last of
    // them zero.
    at += n + (n & 1);
    if (n & 1) r[at - 1] = 0;
  }
  // An offset of 0 means that there is no attached data. It can be set only now, once the length
  // of the points and padded bytes is known.
  shared::PutU16LE(r + 14, static_cast<uint16_t>(attachedBytes ? at : 0));
  for (int i = 0; i < attachedBytes; ++i) r[at + i] = static_cast<uint8_t>(0xA0 + i);
  shared::PutU16LE(r + 4, static_cast<uint16_t>(at + attachedBytes));
}

// Makes a zigzag whose x is ten times the index, so a test can tell from x alone which point it
// has found.
std::vector<FDMPOINT> PolyLinePoints(int n) {
  std::vector<FDMPOINT> points;
  for (int i = 0; i < n; ++i) points.push_back({10 * i, (i % 2) * 7});
  return points;
}

FDMPOINT PolyPointOf(const uint8_t* r, int i) {
  return {ReadI32LE(r + 18 + 8 * i), ReadI32LE(r + 22 + 8 * i)};
}

class PolylineFigureTest : public ::testing::Test {
 protected:
  PolylineFigureTest() { figure.SetDocument(&document); }
  TestFigureDocument document;
  CPolylineFigure figure;
};

TEST_F(PolylineFigureTest, NewPolylineIsAnEmptyKind6Record) {
  // The low five bits of this word are the record kind, here 6.
  EXPECT_EQ(ReadU16LE(figure.GetRecord() + 2), 0x6006);
  EXPECT_EQ(ReadU16LE(figure.GetRecord() + 16), 0);
  EXPECT_STREQ(figure.GetRuntimeClass()->m_lpszClassName, "CPolylineFigure");
}

TEST_F(PolylineFigureTest, HandlePointsAreTheEndsAbove21PointsOrForATrace) {
  struct Case {
    int points;
    uint16_t shape;
    // The limit applies above 21 points: 21 still gives a handle for each, 22 gives two. A trace
    // gives two even with three points.
    int16_t handles;
  } cases[] = {{22, kOpen, 2}, {21, kOpen, 21}, {3, kTrace, 2}, {3, kClosed, 3}};
  for (const Case& c : cases) {
    LoadPolyline(figure, PolyLinePoints(c.points), c.shape);
    FDMPOINT* handles = nullptr;
    int16_t count = 0;
    ASSERT_TRUE(figure.GetHandlePoints(&handles, &count));
    EXPECT_EQ(count, c.handles) << c.points;
    // This holds in both cases, since the last handle is the last point whether all points or just
    // the ends are listed.
    EXPECT_EQ(handles[count - 1].x, 10 * (c.points - 1)) << c.points;
    FDMPOINT* edits = nullptr;
    ASSERT_TRUE(figure.GetEditPoints(&edits, &count));
    EXPECT_EQ(count, c.points);
  }
}

TEST_F(PolylineFigureTest, EndPointsOfOpenClosedAndTracePolylines) {
  struct Case {
    uint16_t shape;
    // The answer is the number of ends. A closed polyline has one, so the last point is checked
    // only when the answer is 2.
    int answer;
  } cases[] = {{kOpen, 2}, {kClosed, 1}, {0x0800, 1}, {kTrace, 2}};
  for (const Case& c : cases) {
    LoadPolyline(figure, {{1, 2}, {30, 4}, {5, 60}}, c.shape);
    FDMPOINT first{}, last{};
    EXPECT_EQ(figure.GetEndPoints(&first, &last), c.answer) << c.shape;
    EXPECT_EQ(first.x, 1);
    if (c.answer == 2) {
      EXPECT_EQ(last.y, 60);
    }
  }
}

TEST_F(PolylineFigureTest, CloseIfEndsMeetClosesWithin40UnitsOnBothAxes) {
  struct Case {
    int32_t dx, dy;
    // The axes are measured separately: (40, 40) closes although it is about 57 units away, while
    // 41 on one axis is already too far.
    bool closes;
  } cases[] = {{40, 40, true}, {-40, -40, true}, {41, 0, false}, {0, 41, false}, {0, 0, true}};
  for (const Case& c : cases) {
    LoadPolyline(figure, {{0, 0}, {1000, 0}, {1000, 1000}, {c.dx, c.dy}}, kOpen);
    // 50 bytes are the whole record, 18 + 4 * 8. The call returns true whether or not it closes,
    // so only comparing the bytes shows that nothing was touched.
    std::vector<uint8_t> before(figure.GetRecord(), figure.GetRecord() + 50);
    ASSERT_TRUE(figure.CloseIfEndsMeet(40));
    const uint8_t* r = figure.GetRecord();
    if (c.closes) {
      EXPECT_EQ(ReadU16LE(r + 6) & 0x0C00, 0x0400) << c.dx << "," << c.dy;
      // Closing moves the last point onto the first; the point count stays at four.
      EXPECT_EQ(PolyPointOf(r, 3).x, 0);
      EXPECT_EQ(PolyPointOf(r, 3).y, 0);
    } else {
      EXPECT_EQ(std::vector<uint8_t>(r, r + 50), before) << c.dx << "," << c.dy;
    }
  }
}

TEST_F(PolylineFigureTest, CloseIfEndsMeetLeavesATraceOpen) {
  // The gap of 5 units is well within the limit, so it is the shape alone that keeps the trace
  // from closing.
  LoadPolyline(figure, {{0, 0}, {100, 0}, {0, 5}}, kTrace);
  ASSERT_TRUE(figure.CloseIfEndsMeet(40));
  EXPECT_EQ(ReadU16LE(figure.GetRecord() + 6) & 0x0C00, kTrace);
  EXPECT_EQ(PolyPointOf(figure.GetRecord(), 2).y, 5);
}

TEST_F(PolylineFigureTest, ClosingWritesTheCommonMarkOutWithAnUnmarkedFirstVertex) {
  LoadPolyline(figure, {{0, 0}, {100, 0}, {100, 100}, {10, 10}}, kOpen | 0x0100);
  ASSERT_TRUE(figure.CloseIfEndsMeet(40));
  const uint8_t* r = figure.GetRecord();
  EXPECT_EQ(ReadU16LE(r + 6) & 0x8000, 0x8000);
  // On an open polyline the common mark covers only the inner vertices. On a closed one it would
  // cover the first vertex too, so the mark is written out as bytes to keep that vertex unmarked.
  const uint8_t expected[] = {0, 1, 1, 0};
  EXPECT_TRUE(std::equal(expected, expected + 4, r + 18 + 32));
  EXPECT_EQ(ReadU16LE(r + 4), 18 + 32 + 4);
}

TEST_F(PolylineFigureTest, ClosingCompactsBytesThatAgreeOnceTheFirstIsCleared) {
  // Closing clears the first byte and leaves 0, 0, 0, 0. These agree, so the bytes are dropped,
  // bit 15 goes and the size falls to the points alone.
  LoadPolyline(figure, {{0, 0}, {100, 0}, {100, 100}, {0, 30}}, kOpen, {2, 0, 0, 0});
  ASSERT_TRUE(figure.CloseIfEndsMeet(40));
  const uint8_t* r = figure.GetRecord();
  EXPECT_EQ(ReadU16LE(r + 6), 0x0400);
  EXPECT_EQ(ReadU16LE(r + 4), 18 + 32);
}

TEST_F(PolylineFigureTest, JoinIsRefusedPast700Points) {
  LoadPolyline(figure, PolyLinePoints(400), kOpen);
  CPolylineFigure other;
  // The two meeting points become one, so 400 + 302 - 1 = 701 is refused, and 400 + 301 - 1 = 700
  // is accepted after the pop_back below.
  std::vector<FDMPOINT> tail = PolyLinePoints(302);
  // Moves the tail so that its first x equals the last x of the figure, 10 * 399 = 3990.
  for (FDMPOINT& p : tail) p.x += 3990;
  LoadPolyline(other, tail, kOpen);
  EXPECT_EQ(figure.Join(other.GetRecord()), nullptr);

  tail.pop_back();
  LoadPolyline(other, tail, kOpen);
  std::unique_ptr<uint8_t[]> joined = figure.Join(other.GetRecord());
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(ReadU16LE(joined.get() + 16), 700);
  EXPECT_EQ(PolyPointOf(joined.get(), 399).x, 3990);
  EXPECT_EQ(PolyPointOf(joined.get(), 400).x, tail[1].x);
  EXPECT_EQ(PolyPointOf(joined.get(), 699).x, tail.back().x);
  EXPECT_EQ(ReadU16LE(joined.get() + 4), 18 + 8 * 700);
  EXPECT_EQ(ReadU16LE(joined.get() + 6) & 0x8000, 0);
}

TEST_F(PolylineFigureTest, JoinOfDifferentMarksWritesPerVertexBytes) {
  LoadPolyline(figure, {{0, 0}, {10, 0}, {20, 0}}, kOpen | 0x0100, {}, 4);
  CPolylineFigure other;
  LoadPolyline(other, {{20, 0}, {30, 0}, {40, 0}, {50, 0}}, kOpen | 0x0200);
  std::unique_ptr<uint8_t[]> joined = figure.Join(other.GetRecord());
  ASSERT_NE(joined, nullptr);
  const uint8_t* r = joined.get();
  ASSERT_EQ(ReadU16LE(r + 16), 6);
  EXPECT_EQ(ReadU16LE(r + 6) & 0x8000, 0x8000);
  // Mark 1 on three points stands for 0, 1, 0 and mark 2 on four points for 0, 2, 2, 0. The joined
  // list shares the zero at the joint, giving six bytes that need no padding.
  const uint8_t expected[] = {0, 1, 0, 2, 2, 0};
  EXPECT_TRUE(std::equal(expected, expected + 6, r + 18 + 48));
  // The attached data follows the bytes.
  EXPECT_EQ(ReadU16LE(r + 14), 18 + 48 + 6);
  EXPECT_EQ(r[18 + 48 + 6], 0xA0);
  EXPECT_EQ(ReadU16LE(r + 4), 18 + 48 + 6 + 4);
}

TEST_F(PolylineFigureTest, ToBezierIntoAccepts250PointsWithStraightSegments) {
  LoadPolyline(figure, PolyLinePoints(250), kOpen | 0x0100);
  // The curve needs 25 * 250 + 2 = 6252 bytes, so this buffer has room to spare.
  std::vector<uint8_t> out(6500);
  int error = 0;
  ASSERT_TRUE(figure.ToBezierInto(out.data(), &error));
  const uint8_t* r = out.data();
  EXPECT_EQ(ReadU16LE(r + 2) & 0x1F, 9);
  EXPECT_EQ(ReadU16LE(r + 16), 250);
  EXPECT_EQ(ReadU16LE(r + 6), 0x8000 | 0x0100 | 0x0400 | 0x1000);
  // The 250 nodes are followed by two control offsets for each of the 249 segments. Offsets of
  // zero leave the segments straight.
  for (int i = 0; i < 2 * 249; ++i) {
    ASSERT_EQ(ReadI32LE(r + 18 + 8 * 250 + 8 * i), 0) << i;
    ASSERT_EQ(ReadI32LE(r + 22 + 8 * 250 + 8 * i), 0) << i;
  }
  // Nodes and offsets take 18 + 8n + 16(n - 1) = 24n + 2 bytes, so the node bytes begin there.
  // This route marks the end nodes as well as the inner ones.
  for (int i = 0; i < 250; ++i) ASSERT_EQ(r[24 * 250 + 2 + i], 0x31) << i;
  EXPECT_EQ(ReadU16LE(r + 4), 25 * 250 + 2);
  EXPECT_EQ(error, 0);
}

TEST_F(PolylineFigureTest, ToBezierIntoRefusesAbove250PointsWithError) {
  LoadPolyline(figure, PolyLinePoints(251), kOpen);
  std::vector<uint8_t> out(6500);
  int error = 0;
  EXPECT_FALSE(figure.ToBezierInto(out.data(), &error));
  // Too many points are reported through the error argument and a false result, not by an
  // exception.
  EXPECT_EQ(static_cast<uint32_t>(error), 0x2020DFEu);
}

TEST_F(PolylineFigureTest, ToBezierRefuses250PointsAndMarksOnlyTheInterior) {
  // This route already refuses the 250 points that ToBezierInto accepts.
  LoadPolyline(figure, PolyLinePoints(250), kOpen);
  EXPECT_EQ(figure.ToBezier(&document), nullptr);
  EXPECT_EQ(figure.ToBezier(nullptr), nullptr);

  LoadPolyline(figure, {{0, 0}, {10, 0}, {20, 5}}, kOpen, {1, 2, 0});
  std::unique_ptr<uint8_t[]> curve = figure.ToBezier(&document);
  ASSERT_NE(curve, nullptr);
  const uint8_t* nodes = curve.get() + 24 * 3 + 2;
  EXPECT_EQ(nodes[0], 1);
  // The inner vertex's mark 2 gains 0x30, while the end nodes keep their bytes 1 and 0. The fourth
  // byte is padding, because three nodes make an odd count.
  EXPECT_EQ(nodes[1], 0x32);
  EXPECT_EQ(nodes[2], 0);
  EXPECT_EQ(nodes[3], 0);
  EXPECT_EQ(ReadU16LE(curve.get() + 4), 25 * 3 + 1 + 2);
}

TEST_F(PolylineFigureTest, ATraceIsSmoothedWithItsDocumentsTraceSettings) {
  // 298 points along a straight slope: far past the straight-segment
  // limits, smoothed into one segment.
  std::vector<FDMPOINT> diagonal;
  for (int i = 0; i < 298; ++i) diagonal.push_back({3 * i, 2 * i});
  LoadPolyline(figure, diagonal, kTrace);
  std::vector<uint8_t> out(6500);
  int error = 0;
  EXPECT_FALSE(figure.ToBezierInto(out.data(), &error));  // no settings kept
  EXPECT_EQ(figure.ToBezier(&document), nullptr);

  document.hasTraceSettings = true;
  document.traceSettings = TraceSettingsRecord{0, 0, 2, 0, 3};  // screen millimetres
  document.hasActivePane = false;
  EXPECT_FALSE(figure.ToBezierInto(out.data(), &error));  // no active pane
  document.hasActivePane = true;
  ASSERT_TRUE(figure.ToBezierInto(out.data(), &error));
  EXPECT_EQ(ReadU16LE(out.data() + 2) & 0x1F, 9);
  // The points lie on one line from (0, 0) to (891, 594), so two nodes are enough. With two nodes
  // the control offsets start at 18 + 8 * 2 = 34.
  ASSERT_EQ(ReadU16LE(out.data() + 16), 2);
  EXPECT_EQ(PolyPointOf(out.data(), 1).x, 891);
  EXPECT_EQ(ReadI32LE(out.data() + 34), 297);  // a third of the chord
  EXPECT_EQ(ReadI32LE(out.data() + 38), 198);
  EXPECT_EQ(error, 0);

  document.traceSettings.unitMode = 3;  // paper millimetres need no pane
  document.hasActivePane = false;
  std::unique_ptr<uint8_t[]> curve = figure.ToBezier(&document);
  ASSERT_NE(curve, nullptr);
  EXPECT_EQ(ReadU16LE(curve.get() + 16), 2);
}

TEST_F(PolylineFigureTest, SplitIntoAppendsTheRunsToTheComposites) {
  // The outline leaves the area at (100, 50) and returns at (100, 80). That makes two inside runs
  // of two points, stored as lines, and one outside run of four points.
  LoadPolyline(figure, {{50, 50}, {150, 50}, {150, 80}, {50, 80}}, kOpen);
  CCompositeFigure inside, outside;
  inside.SetDocument(&document);
  outside.SetDocument(&document);
  const FDMRECT area{0, 0, 100, 100};
  ASSERT_TRUE(figure.SplitInto(&inside, &outside, &area, 3));
  const uint8_t* in = inside.GetRecord();
  ASSERT_EQ(ReadU16LE(in + figures::kCompositeCountAt), 2);
  // The table holds 16-bit offsets counted from the start of the composite record, so the second
  // entry is two bytes further on.
  const uint8_t* first = in + ReadU16LE(in + figures::kCompositeTableAt);
  EXPECT_EQ(ReadU16LE(first + 2) & 0x1F, 1);
  // A line record has its second end at byte 24, here the cut at x = 100.
  EXPECT_EQ(ReadI32LE(first + 24), 100);
  const uint8_t* out = outside.GetRecord();
  ASSERT_EQ(ReadU16LE(out + figures::kCompositeCountAt), 1);
  const uint8_t* middle = out + ReadU16LE(out + figures::kCompositeTableAt);
  EXPECT_EQ(ReadU16LE(middle + 16), 4);
  EXPECT_FALSE(figure.SplitInto(&inside, nullptr, &area, 3));
  EXPECT_FALSE(figure.SplitInto(&inside, &outside, nullptr, 3));
}

TEST_F(PolylineFigureTest, InsertVertexGivesTheNewVertexByte2) {
  LoadPolyline(figure, {{0, 0}, {1000, 0}, {1000, 1000}}, kOpen, {0, 1, 0}, 3);
  CSelectionItem item;
  item.TogglePoint(1);
  // The new vertex goes into the segment before the selected one. The given point is first dropped
  // onto that segment, so (500, 30) becomes (500, 0).
  ASSERT_TRUE(figure.InsertVertex({500, 30}, &item));
  const uint8_t* r = figure.GetRecord();
  ASSERT_EQ(ReadU16LE(r + 16), 4);
  EXPECT_EQ(PolyPointOf(r, 1).x, 500);
  EXPECT_EQ(PolyPointOf(r, 1).y, 0);
  EXPECT_EQ(PolyPointOf(r, 2).x, 1000);
  const uint8_t expected[] = {0, 2, 1, 0};
  EXPECT_TRUE(std::equal(expected, expected + 4, r + 18 + 32));
  // Three points with bytes grow by 8: the attached data moved with them.
  EXPECT_EQ(ReadU16LE(r + 4), 18 + 24 + 4 + 3 + 8);
  EXPECT_EQ(ReadU16LE(r + 14), 18 + 32 + 4);
  EXPECT_EQ(r[18 + 32 + 4], 0xA0);
  // The selection follows its vertex, which moved from index 1 to 2.
  EXPECT_EQ(item.GetRanges().front()->first, 2);
}

TEST_F(PolylineFigureTest, InsertVertexGrowsByTenWithAnEvenCountOfBytes) {
  LoadPolyline(figure, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, kOpen, {0, 1, 1, 0});
  CSelectionItem item;
  item.TogglePoint(2);
  ASSERT_TRUE(figure.InsertVertex({1010, 400}, &item));
  const uint8_t* r = figure.GetRecord();
  // Four vertex bytes had no padding, so a fifth brings a pad byte with it: 8 for the point and 2
  // for the bytes. With an odd count the new byte takes over the padding and only 8 are added.
  EXPECT_EQ(ReadU16LE(r + 4), 18 + 32 + 4 + 10);
  const uint8_t expected[] = {0, 1, 2, 1, 0, 0};
  EXPECT_TRUE(std::equal(expected, expected + 6, r + 18 + 40));
  EXPECT_EQ(PolyPointOf(r, 2).x, 1000);
  EXPECT_EQ(PolyPointOf(r, 2).y, 400);
}

TEST_F(PolylineFigureTest, InsertVertexRefusesVertexZeroAndRaisesAt250Points) {
  LoadPolyline(figure, {{0, 0}, {1000, 0}}, kOpen);
  CSelectionItem item;
  // Vertex 0 has no segment before it. That is answered with false, whereas a full polyline raises
  // an exception.
  item.TogglePoint(0);
  EXPECT_FALSE(figure.InsertVertex({500, 0}, &item));
  EXPECT_EQ(ReadU16LE(figure.GetRecord() + 16), 2);

  // Longer polylines (from joins and flattening) take no vertex either.
  for (int n : {250, 251, 700}) {
    LoadPolyline(figure, PolyLinePoints(n), kOpen);
    item.ClearRanges();
    item.TogglePoint(1);
    try {
      figure.InsertVertex({5, 0}, &item);
      FAIL() << "no exception at " << n;
    } catch (const CSprException& e) {
      EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020BB0u);
    }
    // The exception must come before the record is touched, so the count is unchanged.
    EXPECT_EQ(ReadU16LE(figure.GetRecord() + 16), n);
  }
}

TEST_F(PolylineFigureTest, SnapPointsOfTheNearestSegment) {
  LoadPolyline(figure, {{-3, 0}, {0, 0}, {0, 1000}}, kOpen);
  FDMPOINT out{};
  ASSERT_TRUE(figure.GetMidPoint(&out, {-2, 1}));
  // The middle of -3 and 0 is -1.5, cut towards zero to -1.
  EXPECT_EQ(out.x, -1);
  EXPECT_EQ(out.y, 0);
  ASSERT_TRUE(figure.GetNearestPoint(&out, {30, 600}));
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 600);
  ASSERT_TRUE(figure.GetNearestEndPoint(&out, {5, 990}));
  EXPECT_EQ(out.y, 1000);
  // Beyond the segment's end the nearest point is the nearest vertex.
  ASSERT_TRUE(figure.GetNearestPoint(&out, {0, 1030}));
  EXPECT_EQ(out.y, 1000);
}

TEST_F(PolylineFigureTest, PerpendicularFootFromAPointOffThePolyline) {
  LoadPolyline(figure, {{0, 0}, {1000, 0}}, kOpen);
  FDMPOINT out{};
  ASSERT_TRUE(figure.GetPerpendicularFoot(&out, {500, 0}, {300, 700}, 1));
  EXPECT_EQ(out.x, 300);
  EXPECT_EQ(out.y, 0);
  // The foot at (300, 0) is on the segment, but a point only 30 units from the line is refused.
  EXPECT_FALSE(figure.GetPerpendicularFoot(&out, {500, 0}, {300, 30}, 1));
  // With the last argument 1 the foot must lie on the segment. With 0 it may lie on the line
  // beyond the end, here at x = 1300.
  EXPECT_FALSE(figure.GetPerpendicularFoot(&out, {500, 0}, {1300, 700}, 1));
  EXPECT_TRUE(figure.GetPerpendicularFoot(&out, {500, 0}, {1300, 700}, 0));
  EXPECT_EQ(out.x, 1300);
}

TEST_F(PolylineFigureTest, VertexDirectionsInRadians) {
  LoadPolyline(figure, {{0, 0}, {100, 0}, {100, 100}, {0, 0}}, kClosed);
  CSelectionItem item;
  item.TogglePoint(1);
  FDMPOINT position{};
  double previous = 0, next = 0;
  figure.GetVertexDirections(&item, &position, &previous, &next);
  EXPECT_EQ(position.x, 100);
  // Angles follow the stored axes: towards larger y is a positive quarter turn, so from (100, 0)
  // the next vertex (100, 100) lies at pi / 2.
  EXPECT_DOUBLE_EQ(previous, M_PI);
  EXPECT_DOUBLE_EQ(next, M_PI / 2);

  CSelectionItem first;
  first.TogglePoint(0);
  figure.GetVertexDirections(&first, &position, &previous, &next);
  EXPECT_DOUBLE_EQ(previous, M_PI / 4);  // to point count - 2 = (100, 100)
  EXPECT_DOUBLE_EQ(next, 0);

  LoadPolyline(figure, {{0, 0}, {0, -50}}, kOpen);
  CSelectionItem last;
  last.TogglePoint(1);
  figure.GetVertexDirections(&last, &position, &previous, &next);
  EXPECT_DOUBLE_EQ(previous, M_PI / 2);
  // An open polyline has no vertex after its last, and -1 stands for the missing direction.
  EXPECT_EQ(next, -1);
}

TEST_F(PolylineFigureTest, ExtractPointRangeTakesOneNeighbourOnEachSide) {
  LoadPolyline(figure, PolyLinePoints(5), kOpen);
  struct Case {
    PointRange range;
    int firstPoint, count;
    // The place is the index of the range's first point within the extracted piece: 1 when a
    // neighbour comes before it, 0 when the range starts at point 0. A range that reaches the last
    // point gets no neighbour after it.
    int16_t place;
  } cases[] = {{{2, 1}, 1, 3, 1}, {{0, 2}, 0, 3, 0}, {{3, 2}, 2, 3, 1}};
  for (const Case& c : cases) {
    std::vector<uint8_t> out(6500);
    PointRangeList list;
    ASSERT_TRUE(figure.ExtractPointRange(c.range, out.data(), &list));
    EXPECT_EQ(ReadU16LE(out.data() + 16), c.count);
    EXPECT_EQ(PolyPointOf(out.data(), 0).x, 10 * c.firstPoint);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->first, c.place);
    EXPECT_EQ(list[0]->count, c.range.count);
    // The list holds plain pointers and the test frees the range it received.
    delete list[0];
  }
}

TEST_F(PolylineFigureTest, ReverseKeepsTheEndBytesOfAClosedPolyline) {
  LoadPolyline(figure, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, kClosed, {1, 2, 0, 1, 0});
  ASSERT_TRUE(CPolylineFigure::Reverse(figure.GetRecord()));
  const uint8_t* r = figure.GetRecord();
  EXPECT_EQ(PolyPointOf(r, 1).y, 10);
  // The first and last points of a closed polyline coincide, so their bytes stay and only the
  // inner 2, 0, 1 turn round. An open polyline turns round all of its bytes.
  const uint8_t closedBytes[] = {1, 1, 0, 2, 0};
  EXPECT_TRUE(std::equal(closedBytes, closedBytes + 5, r + 18 + 40));

  LoadPolyline(figure, {{0, 0}, {10, 0}, {20, 0}}, kOpen, {0, 2, 1});
  ASSERT_TRUE(CPolylineFigure::Reverse(figure.GetRecord()));
  const uint8_t openBytes[] = {1, 2, 0};
  EXPECT_TRUE(std::equal(openBytes, openBytes + 3, figure.GetRecord() + 18 + 24));
  EXPECT_FALSE(CPolylineFigure::Reverse(nullptr));
}

TEST_F(PolylineFigureTest, SetVertexMarkAddsBytesAndChecksItsArguments) {
  LoadPolyline(figure, {{0, 0}, {10, 0}, {20, 0}}, kOpen | 0x0100, {}, 2);
  uint8_t* r = figure.GetRecord();
  // With three points index 3 is past the end, and marks above 2 are refused.
  EXPECT_FALSE(CPolylineFigure::SetVertexMark(r, 3, 1));
  EXPECT_FALSE(CPolylineFigure::SetVertexMark(r, 0, 3));
  ASSERT_TRUE(CPolylineFigure::SetVertexMark(r, 2, 2));
  // The common mark 1 is first written out as 0, 1, 0, then vertex 2 gets its own mark. With
  // padding that adds 4 bytes, by which the attached data moves.
  const uint8_t expected[] = {0, 1, 2, 0};
  EXPECT_TRUE(std::equal(expected, expected + 4, r + 18 + 24));
  EXPECT_EQ(ReadU16LE(r + 14), 18 + 24 + 4);
  EXPECT_EQ(ReadU16LE(r + 4), 18 + 24 + 4 + 2);
}

TEST_F(PolylineFigureTest, VertexBytesCompactOnlyWhenTheyFollowTheRules) {
  struct Case {
    uint16_t shape;
    std::vector<uint8_t> bytes;
    bool compacts;
    uint16_t mark;
  } cases[] = {{kOpen, {0, 1, 1, 0}, true, 1},
               {kOpen, {1, 1, 1, 0}, false, 0},
               {kOpen, {0, 1, 2, 0}, false, 0},
               {kClosed, {2, 2, 2, 0}, true, 2},
               {kClosed, {2, 2, 2, 1}, false, 0}};
  for (const Case& c : cases) {
    LoadPolyline(figure, {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, c.shape, c.bytes);
    EXPECT_EQ(figure.CompactVertexBytes(), c.compacts);
    const uint16_t style = ReadU16LE(figure.GetRecord() + 6);
    if (c.compacts) {
      EXPECT_EQ(style & 0x8000, 0);
      EXPECT_EQ((style >> 8) & 3, c.mark);
      EXPECT_EQ(ReadU16LE(figure.GetRecord() + 4), 18 + 32);
    } else {
      EXPECT_EQ(style & 0x8000, 0x8000);
    }
  }
}

TEST_F(PolylineFigureTest, AddVertexBytesFollowsTheShape) {
  LoadPolyline(figure, {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, kClosed | 0x0200);
  std::unique_ptr<uint8_t[]> added = figure.AddVertexBytes();
  ASSERT_NE(added, nullptr);
  // The reverse of compacting: on a closed polyline the common mark reaches the first vertex, and
  // the repeated last point gets 0.
  const uint8_t closed[] = {2, 2, 2, 0};
  EXPECT_TRUE(std::equal(closed, closed + 4, added.get() + 18 + 32));
  EXPECT_EQ(ReadU16LE(added.get() + 4), 18 + 32 + 4);
}

TEST_F(PolylineFigureTest, RotateClosedToAVertex) {
  LoadPolyline(figure, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, kClosed);
  std::vector<uint8_t> out(6500);
  // A vertex index that does not name the point is dropped and the point
  // searched for.
  for (int16_t given : {-1, 1, 2}) {
    ASSERT_EQ(figure.RotateClosedToPoint(out.data(), {100, 100}, given, 0), 5);
    // The old closing point is left out and the opening point is repeated at the end, so there are
    // still five points.
    const FDMPOINT expected[] = {{100, 100}, {0, 100}, {0, 0}, {100, 0}, {100, 100}};
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(PolyPointOf(out.data(), i).x, expected[i].x) << given << ":" << i;
      EXPECT_EQ(PolyPointOf(out.data(), i).y, expected[i].y) << given << ":" << i;
    }
  }
  ASSERT_EQ(figure.RotateClosedToPoint(out.data(), {0, 0}, 0, 0), 5);
  EXPECT_EQ(PolyPointOf(out.data(), 1).x, 100);
}

// Opened at a vertex, the old first vertex keeps its own byte (its mark),
// not the byte of the repeated last point; the ends take the opening
// vertex's byte.
TEST_F(PolylineFigureTest, RotateClosedToAVertexKeepsTheFirstVertexsMark) {
  LoadPolyline(figure, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, kClosed, {1, 2, 3, 2, 0});
  std::vector<uint8_t> out(6500);
  ASSERT_EQ(figure.RotateClosedToPoint(out.data(), {100, 100}, 2, 0), 5);
  // The order of old vertices is 2, 3, 0, 1, 2, and their bytes are 3, 2, 1, 2, 3.
  const uint8_t bytes[] = {3, 2, 1, 2, 3};
  EXPECT_TRUE(std::equal(bytes, bytes + 5, out.data() + 18 + 40));
}

TEST_F(PolylineFigureTest, RotateClosedToAPointOnASegment) {
  LoadPolyline(figure, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}, kClosed, {1, 1, 1, 1, 0});
  std::vector<uint8_t> out(6500);
  // No vertex lies at (50, 0), so a new point is inserted and used at both ends, which makes six
  // points out of five.
  ASSERT_EQ(figure.RotateClosedToPoint(out.data(), {50, 0}, -1, 0), 6);
  const FDMPOINT expected[] = {{50, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}, {50, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(PolyPointOf(out.data(), i).x, expected[i].x) << i;
    EXPECT_EQ(PolyPointOf(out.data(), i).y, expected[i].y) << i;
  }
  // The new ends are unmarked. The old first vertex keeps its 1 and does not take the 0 of its
  // repeat.
  const uint8_t bytes[] = {0, 1, 1, 1, 1, 0};
  EXPECT_TRUE(std::equal(bytes, bytes + 6, out.data() + 18 + 48));
  // (50, 50) is inside the square and not on its outline, so there is nowhere to open it.
  EXPECT_EQ(figure.RotateClosedToPoint(out.data(), {50, 50}, -1, 0), 0);
}

TEST_F(PolylineFigureTest, ExplodeToCompositeMakesOneLinePerSegment) {
  LoadPolyline(figure, {{0, 0}, {100, 0}, {100, 100}}, kOpen | 0x0100 | 0x0003);
  shared::PutU16LE(figure.GetRecord() + 8, 12);
  shared::PutU32LE(figure.GetRecord() + 10, 0x00FF00);
  CCompositeFigure composite;
  composite.SetDocument(&document);
  ASSERT_TRUE(figure.ExplodeToComposite(&composite));
  const uint8_t* c = composite.GetRecord();
  EXPECT_EQ(ReadU16LE(c + 2) & 0x1F, 11);
  ASSERT_EQ(ReadU16LE(c + figures::kCompositeCountAt), 2);
  // This is the second table entry, the segment from (100, 0) to (100, 100).
  const uint8_t* line = c + ReadU16LE(c + figures::kCompositeTableAt + 2);
  EXPECT_EQ(ReadU16LE(line + 2) & 0x1F, 1);
  // The line takes over the low style bits and the width, while the vertex mark 0x0100 is dropped.
  EXPECT_EQ(ReadU16LE(line + 6), 0x0003);
  EXPECT_EQ(ReadU16LE(line + 8), 12);
  EXPECT_EQ(ReadI32LE(line + 16), 100);
  EXPECT_EQ(ReadI32LE(line + 28), 100);
  EXPECT_EQ(ReadU16LE(line + 4), 32);
}

TEST_F(PolylineFigureTest, AnEmptyPolylineStaysAsItIs) {
  ASSERT_TRUE(figure.CloseIfEndsMeet(40));
  EXPECT_EQ(ReadU16LE(figure.GetRecord() + 2), 0x6006);
  EXPECT_EQ(ReadU16LE(figure.GetRecord() + 16), 0);
  shared::PutU16LE(figure.GetRecord() + 6, kTrace);
  FDMPOINT* handles = nullptr;
  // Starting from -1 shows that the count is really written: an empty trace has no ends to offer,
  // so it becomes 0, not 2.
  int16_t count = -1;
  ASSERT_TRUE(figure.GetHandlePoints(&handles, &count));
  EXPECT_EQ(count, 0);
  FDMPOINT first{};
  EXPECT_EQ(figure.GetEndPoints(&first, nullptr), 0);
}

TEST_F(PolylineFigureTest, FillInfoListsAClosedPolylineWithoutItsRepeatedPoint) {
  LoadPolyline(figure, {{0, 0}, {400, 0}, {400, 200}, {0, 0}}, kClosed);
  CShapeInfo info;
  ASSERT_EQ(figure.FillInfo(&info, CFigureObject::kInfoGeometry), 1);
  EXPECT_EQ(info.m_vertexCount, 3);
  // The information object works in units 40 times larger than the record's: 400 becomes 10.0 and
  // 200 becomes 5.0.
  EXPECT_DOUBLE_EQ(info.m_vertices[1].x, 10.0);
  EXPECT_DOUBLE_EQ(info.m_vertices[2].y, 5.0);
  EXPECT_EQ(info.m_shapeType, 2);

  // The ends coincide here too, but the style says open, so all three points are listed.
  LoadPolyline(figure, {{0, 0}, {400, 0}, {0, 0}}, kOpen);
  ASSERT_EQ(figure.FillInfo(&info, CFigureObject::kInfoAll), 1);
  EXPECT_EQ(info.m_vertexCount, 3);
}

TEST_F(PolylineFigureTest, ApplyInfoMovesVertexZeroAndItsRepeat) {
  LoadPolyline(figure, {{0, 0}, {400, 0}, {400, 200}, {0, 0}}, kClosed);
  CShapeInfo snapshot;
  figure.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
  figure.FillInfo(&document.shapeInfo, CFigureObject::kInfoGeometry);
  document.shapeInfo.m_vertices[0].y = -1.0;  // only y changes
  document.shapeInfo.m_vertices[2].x = 12.5;
  // ApplyInfo compares the document's information with the snapshot taken before the edit and
  // writes the coordinates that differ: -1.0 * 40 = -40 and 12.5 * 40 = 500.
  ASSERT_TRUE(figure.ApplyInfo(snapshot));
  const uint8_t* r = figure.GetRecord();
  EXPECT_EQ(PolyPointOf(r, 0).x, 0);
  EXPECT_EQ(PolyPointOf(r, 0).y, -40);
  EXPECT_EQ(PolyPointOf(r, 3).y, -40);
  EXPECT_EQ(PolyPointOf(r, 2).x, 500);
  EXPECT_EQ(PolyPointOf(r, 2).y, 200);
  EXPECT_EQ(PolyPointOf(r, 1).x, 400);
}

// A stored closed polyline may hold more points than the information
// object's 700 vertices: it lists 700 and a moved vertex 0 still carries
// the repeated last point along.
TEST_F(PolylineFigureTest, InfoOfAClosedPolylinePast700PointsListsTheFirst700) {
  std::vector<FDMPOINT> points = PolyLinePoints(760);
  points.back() = points.front();
  LoadPolyline(figure, points, kClosed);
  CShapeInfo snapshot;
  // A marker value: if filling the vertices ran over into the handles, the check below would find
  // it changed.
  snapshot.m_handles[0] = {-7.0, -7.0};
  ASSERT_EQ(figure.FillInfo(&snapshot, CFigureObject::kInfoGeometry), 1);
  EXPECT_EQ(snapshot.m_vertexCount, CShapeInfo::kMaxVertices);
  EXPECT_DOUBLE_EQ(snapshot.m_handles[0].x, -7.0);
  figure.FillInfo(&document.shapeInfo, CFigureObject::kInfoGeometry);
  document.shapeInfo.m_vertices[0].y = -1.0;
  ASSERT_TRUE(figure.ApplyInfo(snapshot));
  EXPECT_EQ(PolyPointOf(figure.GetRecord(), 0).y, -40);
  // Point 759 is beyond the 700 listed vertices, so it can be moved only as the repeat of point 0.
  EXPECT_EQ(PolyPointOf(figure.GetRecord(), 759).y, -40);
}

TEST_F(PolylineFigureTest, ApplyInfoWithANewBoxMovesTheWholePolyline) {
  LoadPolyline(figure, {{0, 0}, {400, 0}, {400, 200}}, kOpen);
  CShapeInfo snapshot;
  figure.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
  figure.FillInfo(&document.shapeInfo, CFigureObject::kInfoGeometry);
  // A shift of 1.0 is 40 record units, added to the x of the points.
  document.shapeInfo.m_left += 1.0;
  document.shapeInfo.m_vertices[1].x = 99;  // ignored: the box decides
  ASSERT_TRUE(figure.ApplyInfo(snapshot));
  EXPECT_EQ(PolyPointOf(figure.GetRecord(), 0).x, 40);
  EXPECT_EQ(PolyPointOf(figure.GetRecord(), 1).x, 440);
}

}  // namespace
