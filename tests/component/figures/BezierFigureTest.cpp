/*
 * Checks Bezier curve figures by writing a record's bytes, running one operation and reading the
 * bytes back. LoadCurve sets the layout that the offsets below rest on: the anchor count at 16,
 * anchors from 18, two control offsets for each segment, then optional node bytes and attached
 * data. CurveAnchor and CurveControl read that layout from the figure's own record or from an
 * output buffer. The tests on shape information fill a snapshot and the document's copy first,
 * change the copy, and then let ApplyInfo carry the difference into the record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "figures/BezierFigure.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureClasses.h"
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

// Bits 12 and 13 hold one value for all interior anchors, here 2, which applies while the record
// has no node bytes.
constexpr uint16_t kValue2 = 0x2000;
// A closed curve stores its first anchor again as its last, so a triangle has four anchors.
constexpr uint16_t kClosedCurve = 0x4000;

// Writes a curve into the figure's record: style word, anchors, control
// offsets (two per segment; missing ones are zero), node bytes when given
// (bit 15) and attached bytes.
void LoadCurve(CBezierFigure& figure, const std::vector<FDMPOINT>& anchors,
               const std::vector<FDMPOINT>& controls, uint16_t style,
               const std::vector<uint8_t>& nodes = {}, int attachedBytes = 0) {
  uint8_t* r = figure.GetRecord();
  const int n = static_cast<int>(anchors.size());
  shared::PutU16LE(r + 6, static_cast<uint16_t>(style | (nodes.empty() ? 0 : 0x8000)));
  shared::PutU16LE(r + 16, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) {
    shared::PutI32LE(r + 18 + 8 * i, anchors[i].x);
    shared::PutI32LE(r + 22 + 8 * i, anchors[i].y);
  }
  // Control 2s belongs to the anchor that starts segment s and 2s + 1 to the one that ends it,
  // each as an offset from its own anchor. One anchor has no segment, so nothing is written.
  for (int i = 0; i < 2 * (n - 1); ++i) {
    const FDMPOINT c = i < static_cast<int>(controls.size()) ? controls[i] : FDMPOINT{0, 0};
    shared::PutI32LE(r + 18 + 8 * n + 8 * i, c.x);
    shared::PutI32LE(r + 22 + 8 * n + 8 * i, c.y);
  }
  // The anchors and controls end at 18 + 8n + 16(n - 1) = 24n + 2; for four anchors that is 98,
  // the offset used in many checks below.
  int at = 24 * n + 2;
  if (!nodes.empty()) {
    std::copy(nodes.begin(), nodes.end(), r + at);
    // An odd number of node bytes gets a zero after it, so that what follows starts at an even
    // offset.
    if (n & 1) r[at + n] = 0;
    at += n + (n & 1);
  }
  // The word at 14 is the offset of the attached bytes, or 0 when there are none, so any operation
  // that changes the size before them must move it along.
  shared::PutU16LE(r + 14, static_cast<uint16_t>(attachedBytes ? at : 0));
  // The values start at 0xB0 so that the data can be recognised after it has moved.
  for (int i = 0; i < attachedBytes; ++i) r[at + i] = static_cast<uint8_t>(0xB0 + i);
  shared::PutU16LE(r + 4, static_cast<uint16_t>(at + attachedBytes));
}

std::vector<FDMPOINT> CurveAnchorsAlongX(int n) {
  std::vector<FDMPOINT> anchors;
  for (int i = 0; i < n; ++i) anchors.push_back({100 * i, 0});
  return anchors;
}

FDMPOINT CurveAnchor(const uint8_t* r, int i) {
  return {ReadI32LE(r + 18 + 8 * i), ReadI32LE(r + 22 + 8 * i)};
}
FDMPOINT CurveControl(const uint8_t* r, int i) {
  // The controls start behind the anchors, so their place depends on the count in the same record;
  // a wrong count would shift every control read.
  const int n = ReadU16LE(r + 16);
  return {ReadI32LE(r + 18 + 8 * n + 8 * i), ReadI32LE(r + 22 + 8 * n + 8 * i)};
}

class BezierFigureTest : public ::testing::Test {
 protected:
  BezierFigureTest() { figure.SetDocument(&document); }
  TestFigureDocument document;
  CBezierFigure figure;
};

TEST_F(BezierFigureTest, NewCurveHasInteriorValue2AndNoNodeBytes) {
  EXPECT_EQ(ReadU16LE(figure.GetRecord() + 2), 0x6009);
  EXPECT_EQ(ReadU16LE(figure.GetRecord() + 6), 0x2000);
  EXPECT_STREQ(figure.GetRuntimeClass()->m_lpszClassName, "CBezierFigure");
}

// With 21 anchors each one is a handle; with 22 only the two ends are. In both cases the last
// handle is the last anchor, and the edit points still list every anchor.
TEST_F(BezierFigureTest, HandlePointsAreTheEndsAbove21Anchors) {
  struct Case {
    int anchors;
    int16_t handles;
  } cases[] = {{22, 2}, {21, 21}, {2, 2}};
  for (const Case& c : cases) {
    LoadCurve(figure, CurveAnchorsAlongX(c.anchors), {}, kValue2);
    FDMPOINT* handles = nullptr;
    int16_t count = 0;
    ASSERT_TRUE(figure.GetHandlePoints(&handles, &count));
    EXPECT_EQ(count, c.handles) << c.anchors;
    EXPECT_EQ(handles[count - 1].x, 100 * (c.anchors - 1));
    FDMPOINT* edits = nullptr;
    ASSERT_TRUE(figure.GetEditPoints(&edits, &count));
    EXPECT_EQ(count, c.anchors);
  }
}

// The length word must agree with the size the store works out. Three anchors take 74 bytes, and
// with node bytes 74 + 3 + 1 for the padding = 78; four take 98 and 102.
TEST_F(BezierFigureTest, RecordLengthWithoutAndWithNodeBytes) {
  for (int n : {2, 3, 4, 7}) {
    LoadCurve(figure, CurveAnchorsAlongX(n), {}, kValue2);
    uint8_t* r = figure.GetRecord();
    EXPECT_EQ(ReadU16LE(r + 4), 24 * n + 2) << n;
    EXPECT_EQ(FdmGetRecordSize(document.FigureStore(), r, 0), 24 * n + 2) << n;
    ASSERT_TRUE(CBezierFigure::AddNodeBytesInPlace(r));
    EXPECT_EQ(ReadU16LE(r + 4), 25 * n + n % 2 + 2) << n;
    EXPECT_EQ(FdmGetRecordSize(document.FigureStore(), r, 0), 25 * n + n % 2 + 2) << n;
  }
}

TEST_F(BezierFigureTest, AddedNodeBytesFollowTheMarks) {
  // Open: first mark 1, interior 2, last mark 3.
  LoadCurve(figure, CurveAnchorsAlongX(4), {}, 0x2000 | 0x0100 | 0x0C00, {}, 2);
  std::unique_ptr<uint8_t[]> added = figure.AddNodeBytes();
  ASSERT_NE(added, nullptr);
  const uint8_t open[] = {1, 2, 2, 3};
  EXPECT_TRUE(std::equal(open, open + 4, added.get() + 98));
  EXPECT_EQ(ReadU16LE(added.get() + 14), 102);
  EXPECT_EQ(added[102], 0xB0);

  // A closed curve spreads its marks in the same way: first 1, interior 1, last 2. The fourth byte
  // at 77 is padding for the odd count.
  LoadCurve(figure, CurveAnchorsAlongX(3), {}, 0x1000 | 0x0100 | 0x0800 | kClosedCurve);
  ASSERT_TRUE(CBezierFigure::AddNodeBytesInPlace(figure.GetRecord()));
  const uint8_t closed[] = {1, 1, 2, 0};
  EXPECT_TRUE(std::equal(closed, closed + 4, figure.GetRecord() + 74));
}

// 0x02 needs handles on one line pointing opposite ways, whatever their lengths: (-300, 400) and
// (600, -800) qualify. A deviation of 1 on a length of 500, or a handle of zero length, already
// gives the corner value 0x30.
TEST_F(BezierFigureTest, ClassifyNodeNeedsExactlyOppositeHandles) {
  const FDMPOINT anchor{1000, 1000};
  // A 1-degree bend: the outgoing handle turned 64 units of 1/64 degree.
  const FDMPOINT bent{FdmCos(64) / 16, FdmSin(64) / 16};
  struct Case {
    FDMPOINT incoming, outgoing;
    uint8_t node;
  } cases[] = {{{-500, 0}, {500, 0}, 0x02}, {{-300, 400}, {600, -800}, 0x02},
               {{0, -70}, {0, 20}, 0x02},   {{-1024, 0}, bent, 0x30},
               {{0, 0}, {500, 0}, 0x30},    {{-500, 0}, {0, 0}, 0x30},
               {{-500, 0}, {500, 1}, 0x30}};
  for (const Case& c : cases) {
    EXPECT_EQ(CBezierFigure::ClassifyNode(anchor, c.incoming, c.outgoing), c.node)
        << c.outgoing.x << "," << c.outgoing.y;
  }
}

TEST_F(BezierFigureTest, FlatteningFailsBeyond250Points) {
  // 20 steps a segment: 13 anchors give 241 points, 14 would give 261.
  LoadCurve(figure, CurveAnchorsAlongX(13), {{0, 30}}, kValue2 | 0x0005);
  std::unique_ptr<uint8_t[]> polyline = figure.ToPolyline();
  ASSERT_NE(polyline, nullptr);
  EXPECT_EQ(ReadU16LE(polyline.get() + 2) & 0x1F, 6);
  EXPECT_EQ(ReadU16LE(polyline.get() + 16), 241);
  // The low bits of the curve's style, here 5, are carried over into the polyline's style word.
  EXPECT_EQ(ReadU16LE(polyline.get() + 6), 0x0E05);
  EXPECT_EQ(ReadU16LE(polyline.get() + 4), 18 + 8 * 241);
  // Point 240 is the last one and must fall exactly on anchor 12 at x = 1200.
  EXPECT_EQ(ReadI32LE(polyline.get() + 18 + 8 * 240), 1200);

  LoadCurve(figure, CurveAnchorsAlongX(14), {{0, 30}}, kValue2);
  EXPECT_EQ(figure.ToPolyline(), nullptr);
  std::vector<uint8_t> out(6500);
  // The variant that writes into a caller's buffer keeps the same limit of points.
  EXPECT_FALSE(figure.ToPolylineInto(out.data(), nullptr));
}

TEST_F(BezierFigureTest, StraightCurveFlattensIntoAnOrdinaryPolyline) {
  // Without control offsets every segment is straight, yet each still gets its 20 steps: 3 * 20 +
  // 1 = 61 points.
  LoadCurve(figure, {{0, 0}, {100, 0}, {0, 100}, {0, 0}}, {}, kValue2 | kClosedCurve);
  std::vector<uint8_t> out(6500);
  ASSERT_TRUE(figure.ToPolylineInto(out.data(), nullptr));
  // The two conversions differ in the style word: ToPolylineInto gives 0x0800 for this closed
  // straight curve and 0 for an open one, while ToPolyline gives 0x0E00, the same bits as for the
  // bent curve above.
  EXPECT_EQ(ReadU16LE(out.data() + 6), 0x0800);
  EXPECT_EQ(ReadU16LE(out.data() + 16), 61);
  std::unique_ptr<uint8_t[]> trace = figure.ToPolyline();
  ASSERT_NE(trace, nullptr);
  EXPECT_EQ(ReadU16LE(trace.get() + 6), 0x0E00);

  LoadCurve(figure, {{0, 0}, {100, 0}}, {}, kValue2);
  ASSERT_TRUE(figure.ToPolylineInto(out.data(), nullptr));
  EXPECT_EQ(ReadU16LE(out.data() + 6), 0x0000);
}

// A curve whose first segment rises from (0,0) to (1000,0) with both handles
// 600 up; its point at half the parameter is (500, -450).
void LoadArch(CBezierFigure& figure, const std::vector<uint8_t>& nodes, int attached = 0) {
  // Only the first segment gets control offsets; the missing ones are zero, so the second segment
  // is straight.
  LoadCurve(figure, {{0, 0}, {1000, 0}, {2000, 0}}, {{0, -600}, {0, -600}}, kValue2, nodes,
            attached);
}

TEST_F(BezierFigureTest, InsertingAnAnchorSplitsTheSegmentWithNodeByte2) {
  LoadArch(figure, {0x30, 0x02, 0x30}, 3);
  CSelectionItem item;
  item.TogglePoint(1);
  // The selected anchor names the segment that ends at it, so the new anchor takes index 1 and the
  // old anchor 1 becomes 2.
  ASSERT_TRUE(figure.InsertVertex({500, -450}, &item));
  const uint8_t* r = figure.GetRecord();
  ASSERT_EQ(ReadU16LE(r + 16), 4);
  EXPECT_EQ(CurveAnchor(r, 1).x, 500);
  EXPECT_EQ(CurveAnchor(r, 1).y, -450);
  EXPECT_EQ(CurveAnchor(r, 2).x, 1000);
  // The halves of the old segment: the curve keeps its shape.
  const FDMPOINT expected[] = {{0, -300}, {-250, 0}, {250, 0}, {0, -300}, {0, 0}, {0, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(CurveControl(r, i).x, expected[i].x) << i;
    EXPECT_EQ(CurveControl(r, i).y, expected[i].y) << i;
  }
  const uint8_t nodes[] = {0x30, 0x02, 0x02, 0x30};
  EXPECT_TRUE(std::equal(nodes, nodes + 4, r + 98));
  // Four node bytes need no padding, unlike the three before, so the data moves from 78 to 102 and
  // the length is 105.
  EXPECT_EQ(ReadU16LE(r + 4), 25 * 4 + 2 + 3);
  EXPECT_EQ(ReadU16LE(r + 14), 102);
  EXPECT_EQ(r[102], 0xB0);
  // The selection follows the anchor it was made on, which has moved from index 1 to 2.
  EXPECT_EQ(item.GetRanges().front()->first, 2);
}

TEST_F(BezierFigureTest, InsertVertexRaisesAt250AnchorsAndRefusesAnchorZero) {
  LoadArch(figure, {});
  CSelectionItem item;
  // No segment ends at anchor 0, so there is nothing to split; that is answered with false, while
  // the anchor limit raises an error.
  item.TogglePoint(0);
  EXPECT_FALSE(figure.InsertVertex({500, -450}, &item));
  EXPECT_EQ(ReadU16LE(figure.GetRecord() + 16), 3);

  LoadCurve(figure, CurveAnchorsAlongX(250), {}, kValue2);
  // The selection of anchor 0 must go first, or the call could be refused for that reason before
  // it reaches the limit.
  item.ClearRanges();
  item.TogglePoint(1);
  try {
    figure.InsertVertex({50, 0}, &item);
    FAIL() << "no exception";
  } catch (const CSprException& e) {
    EXPECT_EQ(static_cast<uint32_t>(e.Number()), 0x2020BB0u);
  }
  EXPECT_EQ(ReadU16LE(figure.GetRecord() + 16), 250);
}

TEST_F(BezierFigureTest, CloseIfEndsMeetWithin40) {
  // The distance is measured on each axis by itself and 40 is included: (40, 40) closes although
  // it is more than 56 away in a straight line.
  struct Case {
    int32_t dx, dy;
    bool closes;
  } cases[] = {{40, 40, true}, {41, 0, false}, {0, -41, false}};
  for (const Case& c : cases) {
    LoadCurve(figure, {{0, 0}, {1000, 0}, {500, 800}, {c.dx, c.dy}}, {}, kValue2);
    // True is also the answer when the ends are too far apart; only the closed bit tells the two
    // results apart.
    ASSERT_TRUE(figure.CloseIfEndsMeet(40));
    const uint8_t* r = figure.GetRecord();
    const uint16_t style = ReadU16LE(r + 6);
    EXPECT_EQ((style & 0x4000) != 0, c.closes) << c.dx;
    if (!c.closes) continue;
    // Closing sets the last anchor onto the first, so that the repeat is exact.
    EXPECT_EQ(CurveAnchor(r, 3).x, 0);
    EXPECT_EQ(style & 0x8000, 0x8000);
    // The joint needs its own value, so node bytes are added: a corner at the first anchor, the
    // style's 2 for the interior and 0 for the repeat.
    const uint8_t nodes[] = {0x30, 2, 2, 0};
    EXPECT_TRUE(std::equal(nodes, nodes + 4, r + 98));
  }
}

TEST_F(BezierFigureTest, ClosingASmoothFirstAnchorMakesItACorner) {
  // 0x62 marks the first anchor as smooth. The closing segment does not continue its handle, so
  // the value is replaced by 0x30, at 74 for three anchors.
  LoadCurve(figure, {{0, 0}, {1000, 0}, {10, 10}}, {}, kValue2, {0x62, 0x02, 0x01});
  ASSERT_TRUE(figure.CloseIfEndsMeet(40));
  const uint8_t* r = figure.GetRecord();
  EXPECT_EQ(r[74], 0x30);
  EXPECT_EQ(ReadU16LE(r + 6) & 0xC000, 0xC000);
}

TEST_F(BezierFigureTest, JoinAllowsAtMost250Anchors) {
  LoadCurve(figure, CurveAnchorsAlongX(130), {}, kValue2);
  CBezierFigure other;
  std::vector<FDMPOINT> tail;
  // The tail starts at 12900, the last anchor of figure, and the shared anchor is stored once: 130
  // + 122 - 1 = 251 is refused, and one anchor fewer gives exactly 250.
  for (int i = 0; i < 122; ++i) tail.push_back({12900 + 100 * i, 0});
  LoadCurve(other, tail, {}, kValue2);
  EXPECT_EQ(figure.Join(other.GetRecord()), nullptr);

  tail.pop_back();
  LoadCurve(other, tail, {}, kValue2);
  std::unique_ptr<uint8_t[]> joined = figure.Join(other.GetRecord());
  ASSERT_NE(joined, nullptr);
  const uint8_t* r = joined.get();
  ASSERT_EQ(ReadU16LE(r + 16), 250);
  EXPECT_EQ(CurveAnchor(r, 249).x, 24900);
  // Straight segments meet with handles on their anchors: a corner joint.
  EXPECT_EQ(ReadU16LE(r + 6) & 0x8000, 0x8000);
  // Only the joint, anchor 129, becomes a corner; its neighbours take the interior value 2 from
  // the style words of the two curves.
  EXPECT_EQ(r[24 * 250 + 2 + 128], 2);
  EXPECT_EQ(r[24 * 250 + 2 + 129], 0x30);
  EXPECT_EQ(r[24 * 250 + 2 + 130], 2);
  EXPECT_EQ(ReadU16LE(r + 4), 25 * 250 + 2);
}

TEST_F(BezierFigureTest, JoinOfOppositeHandlesNeedsNoNodeBytes) {
  // The handles (-40, 0) and (40, 0) at the joint are exactly opposite, which gives node value 2.
  // That equals the interior value in the style word, so the record stays in its short form of 74
  // bytes.
  LoadCurve(figure, {{0, 0}, {100, 0}}, {{0, 0}, {-40, 0}}, kValue2);
  CBezierFigure other;
  LoadCurve(other, {{100, 0}, {200, 50}}, {{40, 0}, {0, 0}}, kValue2);
  std::unique_ptr<uint8_t[]> joined = figure.Join(other.GetRecord());
  ASSERT_NE(joined, nullptr);
  EXPECT_EQ(ReadU16LE(joined.get() + 6), kValue2);
  EXPECT_EQ(ReadU16LE(joined.get() + 4), 24 * 3 + 2);
  EXPECT_EQ(CurveControl(joined.get(), 2).x, 40);
}

// Interior bytes fold into the style word only if they are equal: {1, 2, 2, 3} becomes 0x2000,
// 0x0100 and 0x0C00. A byte such as 0x32, with bits above the low two, is answered with 1. The
// answer 2 alone does not prove that bytes were removed, since unequal interior values give it as
// well. The closed case ends with only its closed bit and interior value 1, without end marks.
TEST_F(BezierFigureTest, CompactNodeBytesNeedsPlainEqualInteriorBytes) {
  struct Case {
    uint16_t style;
    std::vector<uint8_t> nodes;
    int answer;
    uint16_t compacted;
  } cases[] = {{kValue2, {1, 2, 2, 3}, 2, 0x2D00},
               {kValue2, {1, 0x32, 2, 3}, 1, 0},
               {kValue2, {1, 2, 1, 3}, 2, 0},
               {kValue2 | kClosedCurve, {1, 1, 1, 0}, 2, 0x5000}};
  for (const Case& c : cases) {
    LoadCurve(figure, CurveAnchorsAlongX(4), {}, c.style, c.nodes);
    EXPECT_EQ(CBezierFigure::CompactNodeBytes(figure.GetRecord()), c.answer);
    const uint8_t* r = figure.GetRecord();
    if (c.compacted) {
      EXPECT_EQ(ReadU16LE(r + 6), c.compacted);
      EXPECT_EQ(ReadU16LE(r + 4), 24 * 4 + 2);
    } else {
      EXPECT_EQ(ReadU16LE(r + 6) & 0x8000, 0x8000);
    }
  }
}

TEST_F(BezierFigureTest, ReverseSwapsTheRolesOfEachSegmentsHandles) {
  LoadCurve(figure, {{0, 0}, {100, 0}, {100, 100}}, {{10, 0}, {-20, 5}, {0, 30}, {7, -8}}, kValue2,
            {1, 0x30, 2});
  ASSERT_TRUE(CBezierFigure::Reverse(figure.GetRecord()));
  const uint8_t* r = figure.GetRecord();
  EXPECT_EQ(CurveAnchor(r, 0).y, 100);
  // The order of the offsets turns round, but their signs stay: each handle keeps its anchor and
  // only changes from incoming to outgoing or back.
  EXPECT_EQ(CurveControl(r, 0).x, 7);
  EXPECT_EQ(CurveControl(r, 1).y, 30);
  EXPECT_EQ(CurveControl(r, 2).x, -20);
  EXPECT_EQ(CurveControl(r, 3).x, 10);
  // The node bytes turn round with their anchors: 1, 0x30, 2 becomes 2, 0x30, 1.
  EXPECT_EQ(r[74], 2);
  EXPECT_EQ(r[76], 1);
}

TEST_F(BezierFigureTest, SegmentAsBezierCarriesTheEndMarks) {
  LoadCurve(figure, {{0, 0}, {100, 0}, {100, 100}}, {{10, 0}, {-20, 5}, {0, 30}, {7, -8}},
            kValue2 | 0x0083, {1, 0x30, 3});
  shared::PutU16LE(figure.GetRecord() + 8, 16);
  // A single segment has two anchors and no node bytes, so 24 * 2 + 2 = 50 bytes hold it exactly.
  uint8_t segment[50];
  ASSERT_TRUE(figure.GetSegmentAsBezier(1, segment));
  EXPECT_EQ(ReadU16LE(segment + 4), 50);
  // Segments count from 1. The first takes the curve's first mark 1 as 0x0100, the second its last
  // mark 3 as 0x0C00. The end at the inner anchor gets no mark, and of the style bits 0x0083 only
  // 0x0003 is carried over.
  EXPECT_EQ(ReadU16LE(segment + 6), 0x2103);
  EXPECT_EQ(ReadU16LE(segment + 8), 16);
  EXPECT_EQ(CurveControl(segment, 1).x, -20);
  ASSERT_TRUE(figure.GetSegmentAsBezier(2, segment));
  EXPECT_EQ(ReadU16LE(segment + 6), 0x2C03);
  EXPECT_EQ(CurveAnchor(segment, 1).y, 100);
  // Three anchors make two segments, so there is no third.
  EXPECT_FALSE(figure.GetSegmentAsBezier(3, segment));
}

TEST_F(BezierFigureTest, MovingTheFirstAnchorOfAClosedCurveMovesItsRepeat) {
  LoadCurve(figure, {{0, 0}, {100, 0}, {0, 100}, {0, 0}}, {}, kValue2 | kClosedCurve);
  // A range is a first index and a count. Anchor 3 repeats anchor 0 and has to follow it, or the
  // curve would no longer be closed.
  const PointRange range{0, 1};
  const PointRangeList ranges{&range};
  ASSERT_TRUE(figure.MovePointRanges({5, 7}, &ranges));
  EXPECT_EQ(CurveAnchor(figure.GetRecord(), 3).x, 5);
  EXPECT_EQ(CurveAnchor(figure.GetRecord(), 3).y, 7);
  EXPECT_FALSE(figure.MovePointRanges({1, 1}, nullptr));
}

TEST_F(BezierFigureTest, MovingAnAnchorReaimsTheHandleOfASmoothNeighbour) {
  // Anchor 1 is smooth: the straight segment from anchor 0 continues into
  // its outgoing handle.
  LoadCurve(figure, {{0, 0}, {100, 0}, {200, 100}}, {{0, 0}, {0, 0}, {50, 0}, {0, -50}}, kValue2,
            {0x30, 0x62, 0x30});
  const PointRange range{0, 1};
  const PointRangeList ranges{&range};
  ASSERT_TRUE(figure.MovePointRanges({0, 100}, &ranges));
  const uint8_t* r = figure.GetRecord();
  EXPECT_EQ(CurveAnchor(r, 0).y, 100);
  // Anchor 1 now lies in direction (1, -1) from anchor 0. The handle keeps its length of 50 and
  // turns that way: 50 / sqrt(2) is about 35 on each axis.
  EXPECT_EQ(CurveControl(r, 2).x, 35);
  EXPECT_EQ(CurveControl(r, 2).y, -35);
  // The handle at the far end of that segment belongs to anchor 2 and stays.
  EXPECT_EQ(CurveControl(r, 3).y, -50);
}

TEST_F(BezierFigureTest, ExtractPointRangeLengthFollowsTheNodeBytes) {
  for (bool nodes : {false, true}) {
    LoadCurve(figure, CurveAnchorsAlongX(5), {{1, 2}, {3, 4}, {5, 6}, {7, 8}}, kValue2,
              nodes ? std::vector<uint8_t>{1, 2, 2, 2, 3} : std::vector<uint8_t>{});
    std::vector<uint8_t> out(6500);
    // The output needs a curve header of kind 9 before the call.
    InitFigureRecordHeader(9, out.data());
    PointRangeList list;
    // One anchor is asked for, and its neighbours on both sides come along: source anchors 1 to 3,
    // with the controls from index 2 on. The list tells where the requested anchor now stands,
    // here at 1.
    ASSERT_TRUE(figure.ExtractPointRange({2, 1}, out.data(), &list));
    const uint8_t* r = out.data();
    ASSERT_EQ(ReadU16LE(r + 16), 3);
    EXPECT_EQ(CurveAnchor(r, 0).x, 100);
    EXPECT_EQ(CurveControl(r, 0).x, 5);
    EXPECT_EQ(ReadU16LE(r + 4), nodes ? 25 * 3 + 1 + 2 : 24 * 3 + 2);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->first, 1);
    // The call allocates the ranges it adds to the list, and the caller has to delete them.
    delete list[0];
  }
}

TEST_F(BezierFigureTest, VertexDirectionsOnlyAlongStraightSegments) {
  LoadCurve(figure, {{0, 0}, {100, 0}, {100, 100}}, {{0, 0}, {0, 0}, {0, 30}, {0, 0}}, kValue2);
  CSelectionItem item;
  item.TogglePoint(1);
  double previous = 0, next = 0;
  figure.GetVertexDirections(&item, nullptr, &previous, &next);
  // The direction points from the vertex to its neighbour, so anchor 0 to the left gives pi. The
  // second segment has a handle and is no straight line, which is answered with -1.
  EXPECT_DOUBLE_EQ(previous, M_PI);
  EXPECT_EQ(next, -1);
}

// Unlike ClassifyNode, this test has some play: (100, 1) is off by about 0.6 degrees and still
// counts as tangent, (50, 10) by about 11 and does not. An outgoing handle of zero length has no
// direction to compare.
TEST_F(BezierFigureTest, TangentJoinOfAStraightSegmentAndACurve) {
  struct Case {
    FDMPOINT outgoing;
    bool tangent;
  } cases[] = {{{50, 0}, true}, {{100, 1}, true}, {{50, 10}, false}, {{0, 0}, false}};
  for (const Case& c : cases) {
    LoadCurve(figure, {{0, 0}, {100, 0}, {200, 100}}, {{0, 0}, {0, 0}, c.outgoing, {0, -50}},
              kValue2);
    EXPECT_EQ(CBezierFigure::IsTangentJoin(figure.GetRecord(), 1), c.tangent) << c.outgoing.y;
  }
  // The first anchor of an open curve has no segment before it and so no join.
  EXPECT_FALSE(CBezierFigure::IsTangentJoin(figure.GetRecord(), 0));
}

TEST_F(BezierFigureTest, AlignHandlePointsAwayFromThrough) {
  FDMPOINT handle{100, 50};
  // The handle is given as a position here, not as an offset. It keeps its distance of 50 from the
  // anchor (100, 0) and is laid on the side away from (0, 0).
  ASSERT_TRUE(figure.AlignHandle({100, 0}, {0, 0}, &handle));
  EXPECT_EQ(handle.x, 150);
  EXPECT_EQ(handle.y, 0);
}

TEST_F(BezierFigureTest, NearestEndPointIsTheNearerAnchorOfTheNearestSegment) {
  LoadArch(figure, {});
  FDMPOINT out{};
  // The nearest segment is found first and then the closer of its two ends; for (1700, 30) that is
  // the straight second segment and its end at 2000.
  ASSERT_TRUE(figure.GetNearestEndPoint(&out, {300, -400}));
  EXPECT_EQ(out.x, 0);
  ASSERT_TRUE(figure.GetNearestEndPoint(&out, {1700, 30}));
  EXPECT_EQ(out.x, 2000);
}

TEST_F(BezierFigureTest, RotateClosedCurveToAPointOnASegment) {
  LoadCurve(figure, {{0, 0}, {1000, 0}, {0, 1000}, {0, 0}}, {{0, -600}, {0, -600}},
            kValue2 | kClosedCurve, {0x30, 0x30, 0x30, 0});
  std::vector<uint8_t> out(6500);
  // The split point opens the curve and stands at both ends, so four anchors become five. Its two
  // handles, (250, 0) and (-250, 0), are those of the halved arch and now lie at opposite ends of
  // the record.
  ASSERT_EQ(figure.RotateClosedToPoint(out.data(), {500, -450}, -1, 1), 5);
  const uint8_t* r = out.data();
  EXPECT_EQ(CurveAnchor(r, 0).x, 500);
  EXPECT_EQ(CurveAnchor(r, 4).y, -450);
  EXPECT_EQ(CurveAnchor(r, 1).x, 1000);
  EXPECT_EQ(CurveControl(r, 0).x, 250);
  EXPECT_EQ(CurveControl(r, 7).x, -250);
  const uint8_t nodes[] = {0, 0x30, 0x30, 0x30, 0};
  EXPECT_TRUE(std::equal(nodes, nodes + 5, r + 24 * 5 + 2));

  // At an existing anchor nothing is split: the old repeat goes, the new first anchor is repeated
  // instead, and the count stays at four.
  ASSERT_EQ(figure.RotateClosedToPoint(out.data(), {0, 1000}, 2, 0), 4);
  EXPECT_EQ(CurveAnchor(out.data(), 0).y, 1000);
  EXPECT_EQ(CurveAnchor(out.data(), 2).x, 1000);
}

// Opened at an anchor, a closed curve follows the polyline's rule: the old
// first anchor keeps its own node byte (corner, mark 1), not the repeated
// last anchor's; the ends are 0; the control points go with their segments.
TEST_F(BezierFigureTest, RotateClosedCurveToAnAnchorKeepsTheFirstAnchorsNodeByte) {
  LoadCurve(figure, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}},
            {{10, 0}, {0, 20}, {0, 30}, {40, 0}, {50, 0}, {0, 60}, {0, 70}, {80, 0}},
            kValue2 | kClosedCurve, {0x31, 0x62, 0x02, 0x30, 0x03});
  std::vector<uint8_t> out(6500);
  ASSERT_EQ(figure.RotateClosedToPoint(out.data(), {1000, 1000}, 2, 0), 5);
  const uint8_t* r = out.data();
  const FDMPOINT anchors[] = {{1000, 1000}, {0, 1000}, {0, 0}, {1000, 0}, {1000, 1000}};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(CurveAnchor(r, i).x, anchors[i].x) << i;
    EXPECT_EQ(CurveAnchor(r, i).y, anchors[i].y) << i;
  }
  const int controls[] = {50, 60, 70, 80, 10, 20, 30, 40};
  for (int i = 0; i < 8; ++i) {
    // Each offset has one component other than zero, so the sum of x and y identifies it. The
    // order shows segments 3, 4, 1, 2 following one another with their pairs intact.
    EXPECT_EQ(CurveControl(r, i).x + CurveControl(r, i).y, controls[i]) << i;
  }
  const uint8_t nodes[] = {0, 0x30, 0x31, 0x62, 0};
  EXPECT_TRUE(std::equal(nodes, nodes + 5, r + 24 * 5 + 2));
}

TEST_F(BezierFigureTest, ExplodeToCompositeMakesOneCurvePerSegment) {
  LoadArch(figure, {});
  CCompositeFigure composite;
  composite.SetDocument(&document);
  ASSERT_TRUE(figure.ExplodeToComposite(&composite));
  const uint8_t* c = composite.GetRecord();
  ASSERT_EQ(ReadU16LE(c + figures::kCompositeCountAt), 2);
  // The table's first entry is the offset of the first child within the composite record. That
  // child is a complete curve record of 50 bytes.
  const uint8_t* first = c + ReadU16LE(c + figures::kCompositeTableAt);
  EXPECT_EQ(first[0], 255);
  EXPECT_EQ(ReadU16LE(first + 2) & 0x1F, 9);
  EXPECT_EQ(ReadU16LE(first + 4), 50);
  EXPECT_EQ(CurveControl(first, 0).y, -600);
}

// A free curve (kind 8): an empty first point list, then its curve points.
void LoadFreeCurve(CBezierFigure& figure, uint16_t style) {
  uint8_t* r = figure.GetRecord();
  shared::PutU16LE(r + 2, 0x6008);
  shared::PutU16LE(r + 6, style);
  // The word at 16 counts the first list and the one at 18 the second. With the first list empty,
  // the points start at 20, and three of them end at 44.
  shared::PutU16LE(r + 16, 0);
  const FDMPOINT points[] = {{0, 0}, {500, 0}, {1000, 0}};
  shared::PutU16LE(r + 18, 3);
  for (int i = 0; i < 3; ++i) {
    shared::PutI32LE(r + 20 + 8 * i, points[i].x);
    shared::PutI32LE(r + 24 + 8 * i, points[i].y);
  }
  shared::PutU16LE(r + 4, 44);
}

TEST_F(BezierFigureTest, FreeCurveAnswersOnlyItsOpenEnds) {
  LoadFreeCurve(figure, 0);
  FDMPOINT out{};
  ASSERT_TRUE(figure.GetNearestEndPoint(&out, {900, 20}));
  EXPECT_EQ(out.x, 1000);
  // The stored point nearest to (520, 20) is the middle one at 500, which is not an end, so
  // nothing is answered.
  EXPECT_FALSE(figure.GetNearestEndPoint(&out, {520, 20}));
  // The value 1 in bits 10 and 11 closes the curve, which leaves it without free ends.
  LoadFreeCurve(figure, 0x0400);
  EXPECT_FALSE(figure.GetNearestEndPoint(&out, {900, 20}));
}

// A stored curve may hold a single anchor and so no control points.
TEST_F(BezierFigureTest, ExtractPointRangeOfASingleAnchorCurve) {
  LoadCurve(figure, {{5, 7}}, {}, kValue2);
  std::vector<uint8_t> out(6500);
  InitFigureRecordHeader(9, out.data());
  PointRangeList list;
  ASSERT_TRUE(figure.ExtractPointRange({0, 1}, out.data(), &list));
  // There is no neighbour to take along, so the one anchor comes back alone at position 0.
  ASSERT_EQ(ReadU16LE(out.data() + 16), 1);
  EXPECT_EQ(CurveAnchor(out.data(), 0).y, 7);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]->first, 0);
  delete list[0];
}

TEST_F(BezierFigureTest, ExtractPointRangeWidensAcrossASmoothNodeBeforeTheStart) {
  // Anchor 3 is smooth with its outgoing handle on it: a range at anchor 0
  // of the closed curve takes the two anchors before the closing repeat.
  LoadCurve(figure, {{0, 0}, {100, 0}, {200, 100}, {100, 200}, {0, 0}},
            {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}, {6, 6}, {0, 0}, {8, 8}},
            kValue2 | kClosedCurve, {0x30, 0x30, 0x30, 0x62, 0});
  std::vector<uint8_t> out(6500);
  InitFigureRecordHeader(9, out.data());
  PointRangeList list;
  ASSERT_TRUE(figure.ExtractPointRange({0, 1}, out.data(), &list));
  const uint8_t* r = out.data();
  ASSERT_EQ(ReadU16LE(r + 16), 4);
  const FDMPOINT anchors[] = {{200, 100}, {100, 200}, {0, 0}, {100, 0}};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(CurveAnchor(r, i).x, anchors[i].x) << i;
  // Result control 0 is source control 4, as the piece starts at anchor 2. Control 3 is the last
  // one before the closing point and control 4 the first one after it, so the piece runs across
  // the seam without a gap.
  EXPECT_EQ(CurveControl(r, 0).x, 5);
  EXPECT_EQ(CurveControl(r, 3).x, 8);
  EXPECT_EQ(CurveControl(r, 4).x, 1);
  // The piece is open although its source is closed.
  EXPECT_EQ(ReadU16LE(r + 6) & 0x4000, 0);
  EXPECT_EQ(ReadU16LE(r + 4), 25 * 4 + 2);
  ASSERT_EQ(list.size(), 1u);
  // Two anchors stand before the requested one instead of the usual one.
  EXPECT_EQ(list[0]->first, 2);
  delete list[0];
}

TEST_F(BezierFigureTest, RangesWrapAroundASmoothFirstAnchor) {
  LoadCurve(figure, {{0, 0}, {100, 0}, {100, 100}, {0, 0}}, {}, kValue2 | kClosedCurve,
            {0x62, 0x30, 0x30, 0});
  // The range starts at the repeat and goes on to anchor 1, because anchors 3 and 0 are the same
  // place. That place must move once, by 10 and not by 20, while anchor 2 stays.
  const PointRange range{3, 2};
  const PointRangeList ranges{&range};
  ASSERT_TRUE(figure.MovePointRanges({10, 0}, &ranges));
  const uint8_t* r = figure.GetRecord();
  EXPECT_EQ(CurveAnchor(r, 3).x, 10);
  EXPECT_EQ(CurveAnchor(r, 0).x, 10);
  EXPECT_EQ(CurveAnchor(r, 1).x, 110);
  EXPECT_EQ(CurveAnchor(r, 2).x, 100);
}

TEST_F(BezierFigureTest, FillInfoListsAnchorsAndTwoHandlesEach) {
  LoadCurve(figure, {{0, 0}, {400, 0}, {400, 400}}, {{40, 0}, {-80, 40}, {0, 120}, {0, -40}},
            kValue2);
  CShapeInfo info;
  ASSERT_EQ(figure.FillInfo(&info, CFigureObject::kInfoGeometry), 1);
  EXPECT_EQ(info.m_vertexCount, 3);
  // The information is in units of 40 store units: 400 becomes 10.0.
  EXPECT_DOUBLE_EQ(info.m_vertices[2].y, 10.0);
  // Each anchor lists its incoming handle and then its outgoing one, so vertex v has entries 2v
  // and 2v + 1. An open curve has no segment before its first or after its last anchor, and these
  // two entries are zero.
  const double handles[][2] = {{0, 0}, {1, 0}, {-2, 1}, {0, 3}, {0, -1}, {0, 0}};
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(info.m_handles[i].x, handles[i][0]) << i;
    EXPECT_DOUBLE_EQ(info.m_handles[i].y, handles[i][1]) << i;
  }
}

TEST_F(BezierFigureTest, FillInfoOfAClosedCurveListsTheLastHandleFirst) {
  LoadCurve(figure, {{0, 0}, {400, 0}, {400, 400}, {0, 0}},
            {{40, 0}, {-80, 40}, {0, 120}, {0, -40}, {8, 8}, {40, 80}}, kValue2 | kClosedCurve);
  CShapeInfo info;
  ASSERT_EQ(figure.FillInfo(&info, CFigureObject::kInfoGeometry), 1);
  // The repeated anchor is not listed. Its incoming handle (40, 80) becomes the incoming one of
  // vertex 0, so entry 0 has y = 80 / 40 = 2.
  EXPECT_EQ(info.m_vertexCount, 3);
  EXPECT_DOUBLE_EQ(info.m_handles[0].y, 2.0);
  EXPECT_DOUBLE_EQ(info.m_handles[1].x, 1.0);
  EXPECT_DOUBLE_EQ(info.m_handles[5].x, 0.2);
  EXPECT_DOUBLE_EQ(info.m_handles[6].y, 0.0);
}

TEST_F(BezierFigureTest, ApplyInfoWithoutChangesLeavesTheRecordAsItWas) {
  LoadArch(figure, {}, 2);
  const uint16_t length = ReadU16LE(figure.GetRecord() + 4);
  const std::vector<uint8_t> before(figure.GetRecord(), figure.GetRecord() + length);
  CShapeInfo snapshot;
  figure.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
  // ApplyInfo compares the document's information with the snapshot and takes over what differs.
  // Both must be filled from the same state of the figure, or old differences would count as
  // changes.
  figure.FillInfo(&document.shapeInfo, CFigureObject::kInfoGeometry);
  ASSERT_TRUE(figure.ApplyInfo(snapshot));
  // The node bytes added for the update are gone again.
  EXPECT_EQ(std::vector<uint8_t>(figure.GetRecord(), figure.GetRecord() + length), before);
}

TEST_F(BezierFigureTest, ApplyInfoClassifiesTheNodeOfAChangedHandle) {
  struct Case {
    double outgoingX, outgoingY;
    bool nodeBytesKept;
  } cases[] = {{0.75, -0.25, false}, {0.75, -0.3, true}};
  for (const Case& c : cases) {
    LoadCurve(figure, CurveAnchorsAlongX(4), {{0, 0}, {-30, 10}, {50, 0}}, kValue2);
    CShapeInfo snapshot;
    figure.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
    figure.FillInfo(&document.shapeInfo, CFigureObject::kInfoGeometry);
    // Entry 3 is the outgoing handle of anchor 1. Its incoming one is (-30, 10): 0.75 and -0.25
    // become (30, -10), exactly opposite, while -0.3 gives -12 and so a corner.
    document.shapeInfo.m_handles[3] = {c.outgoingX, c.outgoingY};
    ASSERT_TRUE(figure.ApplyInfo(snapshot));
    const uint8_t* r = figure.GetRecord();
    EXPECT_EQ(CurveControl(r, 2).x, 30);
    EXPECT_EQ((ReadU16LE(r + 6) & 0x8000) != 0, c.nodeBytesKept) << c.outgoingY;
    if (c.nodeBytesKept) {
      EXPECT_EQ(r[98 + 1], 0x30);
      EXPECT_EQ(r[98 + 2], 2);
    } else {
      EXPECT_EQ(ReadU16LE(r + 4), 98);  // exactly opposite: plain like the rest
    }
  }
}

TEST_F(BezierFigureTest, ApplyInfoKeepsASmoothNeighbourSmoothWhenAnAnchorMoves) {
  // Anchor 1 joins the curve from anchor 0 to the straight segment to
  // anchor 2: moving anchor 2 turns anchor 1's incoming handle.
  LoadCurve(figure, {{0, 0}, {100, 0}, {200, 0}}, {{0, -50}, {-50, 0}}, kValue2,
            {0x30, 0x62, 0x30});
  CShapeInfo snapshot;
  figure.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
  figure.FillInfo(&document.shapeInfo, CFigureObject::kInfoGeometry);
  document.shapeInfo.m_vertices[2].y = 2.5;
  ASSERT_TRUE(figure.ApplyInfo(snapshot));
  const uint8_t* r = figure.GetRecord();
  EXPECT_EQ(CurveAnchor(r, 2).y, 100);
  // Anchor 2 moves to (200, 100), so the segment leaves anchor 1 along (1, 1). The incoming handle
  // of length 50 turns to the opposite side, about -35 on each axis.
  EXPECT_EQ(CurveControl(r, 1).x, -35);
  EXPECT_EQ(CurveControl(r, 1).y, -35);
  EXPECT_EQ(r[75], 0x62);
}

TEST_F(BezierFigureTest, ApplyInfoReclassifiesTheFirstAnchorOfAClosedCurve) {
  // The closing handle is taken from the information on every apply, so
  // anchor 0's node follows its handles: once the straight closing segment
  // no longer continues its outgoing handle it is a corner.
  LoadCurve(figure, {{0, 0}, {100, 100}, {200, 0}, {0, 0}}, {{-50, 0}, {0, 0}},
            kValue2 | kClosedCurve, {0x62, 0x30, 0x30, 0});
  CShapeInfo snapshot;
  figure.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
  figure.FillInfo(&document.shapeInfo, CFigureObject::kInfoGeometry);
  // This moves anchor 2 from (200, 0) to (200, 200). Seen from anchor 0, the closing segment then
  // lies along (1, 1), no longer opposite to the handle (-50, 0), which itself stays as it is.
  document.shapeInfo.m_vertices[2].y = 5.0;
  ASSERT_TRUE(figure.ApplyInfo(snapshot));
  const uint8_t* r = figure.GetRecord();
  EXPECT_EQ(CurveAnchor(r, 2).y, 200);
  EXPECT_EQ(r[24 * 4 + 2], 0x30);
  EXPECT_EQ(CurveControl(r, 0).x, -50);

  // Along the same line the join stays smooth.
  LoadCurve(figure, {{0, 0}, {100, 100}, {200, 0}, {0, 0}}, {{-50, 0}, {0, 0}},
            kValue2 | kClosedCurve, {0x62, 0x30, 0x30, 0});
  // The first apply and the reload changed the figure, so the snapshot and the document's
  // information have to be taken again.
  figure.FillInfo(&snapshot, CFigureObject::kInfoGeometry);
  figure.FillInfo(&document.shapeInfo, CFigureObject::kInfoGeometry);
  document.shapeInfo.m_vertices[2].x = 7.5;
  ASSERT_TRUE(figure.ApplyInfo(snapshot));
  EXPECT_EQ(CurveAnchor(figure.GetRecord(), 2).x, 300);
  EXPECT_EQ(figure.GetRecord()[24 * 4 + 2], 0x62);
}

}  // namespace

namespace {

TEST_F(BezierFigureTest, SplitIntoAppendsThePiecesToTheComposites) {
  // Three straight segments along y = 50 from x = 0 to 300, with attached
  // data; the area holds the middle one.
  LoadCurve(figure, {{0, 50}, {100, 50}, {200, 50}, {300, 50}}, {}, 0x2000, {}, 2);
  CCompositeFigure inside, outside;
  inside.SetDocument(&document);
  outside.SetDocument(&document);
  // The area's sides at x = 50 and x = 250 cut the first and third segments in half. The inner
  // piece therefore has the anchors 50, 100, 200 and 250, and two pieces of one half segment each
  // lie outside.
  const FDMRECT area{50, 0, 250, 100};
  ASSERT_TRUE(figure.SplitInto(&inside, &outside, &area, 3));
  const uint8_t* in = inside.GetRecord();
  ASSERT_EQ(ReadU16LE(in + figures::kCompositeCountAt), 1);
  const uint8_t* middle = in + ReadU16LE(in + figures::kCompositeTableAt);
  ASSERT_EQ(ReadU16LE(middle + 16), 4);
  EXPECT_EQ(CurveAnchor(middle, 0).x, 50);
  EXPECT_EQ(CurveAnchor(middle, 3).x, 250);
  // The attached bytes go along with the piece and their offset is set for its own four anchors.
  EXPECT_EQ(ReadU16LE(middle + 14), 24 * 4 + 2);
  EXPECT_EQ(middle[24 * 4 + 2], 0xB0);
  const uint8_t* out = outside.GetRecord();
  EXPECT_EQ(ReadU16LE(out + figures::kCompositeCountAt), 2);
  EXPECT_FALSE(figure.SplitInto(&inside, &outside, nullptr, 3));
}

}  // namespace
