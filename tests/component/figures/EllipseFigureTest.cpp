/*
 * Checks the ellipse and arc figure against records built byte by byte: point queries, handle
 * drags, conversion to polyline and Bezier records, splitting, and the exchange with the shape
 * information. Each test builds a little-endian record, loads it into a figure bound to the
 * fixture's document, calls one operation and then reads either the returned points or the bytes
 * at fixed record offsets. Angles are stored in 1/64 degree, so 5760 is 90 degrees and 23040 a
 * full turn, and they run from the x axis towards positive y. Lengths are stored in 1/40 mm, which
 * matters where the shape information gives millimetres.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "figures/CompositeFigure.h"
#include "figures/EllipseFigure.h"
#include "figures/FigureRecord.h"
#include "RecordBuilders.h"
#include "objectmodel/attributes/ShapeInfo.h"
#include "TestFigureDocument.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

namespace {

using namespace figtest;

// Overwrites the three angle words of a plain ellipse record: start at 28, end at 30, slant at 32.
// The end may exceed 23040 when the arc passes through angle 0, so 20000 to 26000 is an arc that
// ends at 2960 on the next turn.
Bytes Arc(int32_t cx, int32_t cy, int16_t rx, int16_t ry, uint16_t start, uint16_t end,
          uint16_t slant = 0) {
  Bytes r = figtest::Ellipse(cx, cy, rx, ry);
  shared::PutU16LE(r.data() + 28, start);
  shared::PutU16LE(r.data() + 30, end);
  shared::PutU16LE(r.data() + 32, slant);
  return r;
}

class EllipseFigureTest : public testing::Test {
 protected:
  // The document is bound before the record is set. Callers pass temporary records that die at the
  // end of the statement, so the tests rely on the figure keeping its own copy. EXPECT is used
  // because gtest's ASSERT macros only compile in functions that return void.
  std::unique_ptr<CEllipseFigure> Loaded(const Bytes& record) {
    auto ellipse = std::make_unique<CEllipseFigure>();
    ellipse->SetDocument(&document_);
    EXPECT_TRUE(ellipse->SetRecord(record.data()));
    return ellipse;
  }
  // Figures hold the address of this member, so it has to outlive them; they are locals of the
  // test bodies and go first.
  TestFigureDocument document_;
};

// With radius 100 about (1000, 2000) the handles follow the stored angles 0, 90, 180 and 270
// degrees, so the second one has the larger y. The edit points are these four handles followed by
// the start and the end, which coincide at (1100, 2000) on a full circle.
TEST_F(EllipseFigureTest, FullCircleHasFourHandlesNoVerticesAndOneEndPoint) {
  auto circle = Loaded(figtest::Ellipse(1000, 2000, 100, 100));
  FDMPOINT* points = nullptr;
  int16_t count = -1;
  ASSERT_TRUE(circle->GetHandlePoints(&points, &count));
  ASSERT_EQ(count, 4);
  const FDMPOINT axis[] = {{1100, 2000}, {1000, 2100}, {900, 2000}, {1000, 1900}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(points[i].x, axis[i].x) << i;
    EXPECT_EQ(points[i].y, axis[i].y) << i;
  }
  ASSERT_TRUE(circle->GetVertices(&points, &count));
  EXPECT_EQ(count, 0);
  // The last point starts at -1 to show that a full circle, which reports one end point, leaves
  // the second output untouched.
  FDMPOINT first{}, last{-1, -1};
  EXPECT_EQ(circle->GetEndPoints(&first, &last), 1);
  EXPECT_EQ(first.x, 1100);
  EXPECT_EQ(last.x, -1);
  ASSERT_TRUE(circle->GetEditPoints(&points, &count));
  EXPECT_EQ(count, 6);
  EXPECT_EQ(points[4].x, 1100);
  EXPECT_EQ(points[5].x, 1100);
}

// The unequal radii 333 and 77 would expose a rounding error: at 0 and 90 degrees the ends must be
// exactly (1000 + 333, 2000) and (1000, 2000 + 77). The quarter arc also has two handles instead
// of four, and two vertices where the full circle has none.
TEST_F(EllipseFigureTest, ArcAnswersItsEndsExactlyOnTheCentreLines) {
  auto arc = Loaded(Arc(1000, 2000, 333, 77, 0, 5760));
  FDMPOINT* points = nullptr;
  int16_t count = 0;
  ASSERT_TRUE(arc->GetHandlePoints(&points, &count));
  EXPECT_EQ(count, 2);
  ASSERT_TRUE(arc->GetVertices(&points, &count));
  EXPECT_EQ(count, 2);
  FDMPOINT first{}, last{};
  ASSERT_EQ(arc->GetEndPoints(&first, &last), 2);
  EXPECT_EQ(first.x, 1333);
  EXPECT_EQ(first.y, 2000);
  EXPECT_EQ(last.x, 1000);
  EXPECT_EQ(last.y, 2077);
  EXPECT_FALSE(arc->IsFullCircle());
}

// Word 6 bit 9 set closes the arc with its chord, clear with the two pie
// lines through the centre; each line is a fresh 32-byte line record.
TEST_F(EllipseFigureTest, AClosedOutlineAddsTheChordOrThePieLines) {
  using Line = std::pair<FDMPOINT, FDMPOINT>;
  struct Case {
    uint16_t style;
    std::vector<Line> lines;
  };
  const FDMPOINT centre{1000, 2000}, start{1100, 2000}, end{1000, 2100};
  const Case cases[] = {{0x0200, {{start, end}}}, {0x0000, {{centre, start}, {centre, end}}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    Bytes record = Arc(1000, 2000, 100, 100, 0, 5760);
    shared::PutU16LE(record.data() + 6, c.style);
    auto arc = Loaded(record);
    CCompositeFigure target;
    target.SetDocument(&document_);
    int scanned = -1;
    // The callback stands in for the area scan. It notes the child count, word 6 of a composite
    // record, at the moment it is called, which proves that the arc and its closing lines were
    // appended before the scan. Its result 2 must come back unchanged from AppendClosedOutline.
    auto scan = [&](CCompositeFigure* composite) {
      scanned = shared::ReadU16LE(composite->GetRecord() + 6);
      return 2;
    };
    EXPECT_EQ(arc->AppendClosedOutline(&target, arc.get(), scan), 2);
    // One child is the arc itself, the others are the lines: 2 children with the chord, 3 with the
    // two pie lines.
    ASSERT_EQ(scanned, 1 + static_cast<int>(c.lines.size()));
    // The low five bits of byte 2 hold the kind: 4 for the ellipse, 1 for a line. The arc has to
    // come first, its lines after it in the order of the table.
    EXPECT_EQ(target.GetChild(0)[2] & 0x1F, 4);
    for (size_t i = 0; i < c.lines.size(); ++i) {
      const uint8_t* line = target.GetChild(static_cast<int16_t>(i + 1));
      EXPECT_EQ(line[2] & 0x1F, 1);
      EXPECT_EQ(shared::ReadU16LE(line + 4), 32);
      EXPECT_EQ(shared::ReadI32LE(line + 16), c.lines[i].first.x);
      EXPECT_EQ(shared::ReadI32LE(line + 20), c.lines[i].first.y);
      EXPECT_EQ(shared::ReadI32LE(line + 24), c.lines[i].second.x);
      EXPECT_EQ(shared::ReadI32LE(line + 28), c.lines[i].second.y);
    }
  }
}

// One outline counts only when the scan left one child.
TEST_F(EllipseFigureTest, AClosedOutlineOfOneOutlineNeedsOneChild) {
  auto arc = Loaded(Arc(1000, 2000, 100, 100, 0, 5760));
  CCompositeFigure apart;
  apart.SetDocument(&document_);
  // This scan reports one outline but leaves the arc and its chord or pie lines as separate
  // children, so the answer is 0.
  EXPECT_EQ(arc->AppendClosedOutline(&apart, arc.get(), [](CCompositeFigure*) { return 1; }), 0);
  CCompositeFigure joined;
  joined.SetDocument(&document_);
  // Removing children from index 1 until one remains imitates a scan that joined the pieces, and
  // now the reported 1 is passed on.
  auto join = [](CCompositeFigure* composite) {
    while (shared::ReadU16LE(composite->GetRecord() + 6) > 1) composite->RemoveChild(1);
    return 1;
  };
  EXPECT_EQ(arc->AppendClosedOutline(&joined, arc.get(), join), 1);
}

// Angles are compared after reduction to one turn: 23140 - 23040 = 100 equals the start 100, and
// 23040 reduces to 0. In the last case 23040 becomes 0 while the start stays 100, so the arc is
// open.
TEST_F(EllipseFigureTest, FullCircleMeansEqualNormalisedAngles) {
  EXPECT_TRUE(Loaded(Arc(0, 0, 50, 50, 100, 23140))->IsFullCircle());
  EXPECT_TRUE(Loaded(Arc(0, 0, 50, 50, 0, 23040))->IsFullCircle());
  EXPECT_FALSE(Loaded(Arc(0, 0, 50, 50, 100, 23040))->IsFullCircle());
}

// A single axis handle stretches its axis while the opposite handle stays put; other selections
// move the whole figure. Dragging handle 0 by 100 makes the x axis run from -100 to 200, giving
// centre 50 and radius 150. Halves are cut towards zero: -61 on handle 3 gives centre -30 and
// radius 130. A drag of 60000 would give radius 30100, which is held to 25400 although the centre
// still moves by 30000.
TEST_F(EllipseFigureTest, HandleDragsMoveAnAxisOrTheWholeFigure) {
  struct Case {
    // Each range is a first index and a count. Indices 0 to 3 are the axis handles, 4 and 5 the
    // start and end of the arc.
    std::vector<PointRange> ranges;
    uint16_t start, end;
    FDMPOINT delta;
    FDMPOINT centre;
    uint16_t rx, ry;
  };
  // An end point selected with a handle does not turn the drag into a move as long as both lie at
  // the same place. Handle 1 with point 5 stretches when the end is at 5760, where the two
  // coincide, but moves the figure when the end is at 11520. Two different handles also move it,
  // an index of 9 is ignored, and an empty list counts as the whole figure.
  const Case cases[] = {
      {{{0, 1}}, 0, 23040, {100, 0}, {50, 0}, 150, 100},
      {{{2, 1}}, 0, 23040, {-100, 0}, {-50, 0}, 150, 100},
      {{{1, 1}}, 0, 23040, {0, 60}, {0, 30}, 100, 130},
      {{{3, 1}}, 0, 23040, {0, -61}, {0, -30}, 100, 130},
      {{{4, 1}}, 0, 23040, {7, 9}, {7, 9}, 100, 100},
      {{{0, 2}}, 0, 23040, {7, 9}, {7, 9}, 100, 100},
      {{{0, 1}, {4, 1}}, 0, 23040, {100, 0}, {50, 0}, 150, 100},
      {{{1, 1}, {4, 1}}, 0, 23040, {7, 9}, {7, 9}, 100, 100},
      {{{1, 1}, {5, 1}}, 0, 5760, {0, 60}, {0, 30}, 100, 130},
      {{{1, 1}, {5, 1}}, 0, 11520, {7, 9}, {7, 9}, 100, 100},
      {{{0, 1}, {4, 2}}, 0, 23040, {100, 0}, {50, 0}, 150, 100},
      {{{0, 1}, {4, 2}}, 0, 20000, {7, 9}, {7, 9}, 100, 100},
      {{{0, 1}, {2, 1}, {4, 1}}, 0, 23040, {7, 9}, {7, 9}, 100, 100},
      {{{0, 1}, {9, 1}}, 0, 23040, {100, 0}, {50, 0}, 150, 100},
      {{}, 0, 23040, {7, 9}, {7, 9}, 100, 100},
      {{{0, 1}}, 0, 23040, {60000, 0}, {30000, 0}, 25400, 100},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    auto circle = Loaded(Arc(0, 0, 100, 100, c.start, c.end));
    PointRangeList ranges;
    for (const PointRange& r : c.ranges) ranges.push_back(&r);
    ASSERT_TRUE(circle->MovePointRanges(c.delta, &ranges));
    const uint8_t* r = circle->GetRecord();
    EXPECT_EQ(circle->GetCentre().x, c.centre.x);
    EXPECT_EQ(circle->GetCentre().y, c.centre.y);
    EXPECT_EQ(shared::ReadU16LE(r + 24), c.rx);
    EXPECT_EQ(shared::ReadU16LE(r + 26), c.ry);
    EXPECT_EQ(circle->GetSlant(), 0);
  }
  // A null list is refused, unlike the empty list in the table, which moves the figure.
  auto circle = Loaded(figtest::Ellipse(0, 0, 100, 100));
  EXPECT_FALSE(circle->MovePointRanges(FDMPOINT{1, 1}, nullptr));
}

// A drag that is not along the axis changes slant and radius together, because the axis is rebuilt
// from the fixed opposite handle to the dragged one. The expected values come from the geometry
// library's own angle and length functions, so its rounding is part of the expectation.
TEST_F(EllipseFigureTest, DraggingAnAxisHandleAcrossTurnsTheSlant) {
  auto ellipse = Loaded(figtest::Ellipse(0, 0, 100, 50));
  const PointRange x{0, 1};
  const PointRangeList ranges{&x};
  ASSERT_TRUE(ellipse->MovePointRanges(FDMPOINT{-100, 200}, &ranges));
  // The x axis now runs from (-100, 0) to (0, 200).
  FDMPOINT low{-100, 0}, high{0, 200};
  EXPECT_EQ(ellipse->GetSlant(), FdmVectorAngle(&low, &high));
  EXPECT_EQ(shared::ReadU16LE(ellipse->GetRecord() + 24), FdmVectorLength(100, 200) / 2);
}

// A full ellipse has no real ends, so the axis point in the direction of the given point is
// answered: (20, -90) leads to (0, -50). An open arc answers the closer of its two ends instead.
TEST_F(EllipseFigureTest, NearestEndPointOfAFullEllipseIsTheQuadrantPoint) {
  struct Case {
    FDMPOINT near;
    FDMPOINT expected;
  };
  const Case cases[] = {
      {{100, 5}, {100, 0}},  {{10, 100}, {0, 50}},   {{-90, 20}, {-100, 0}},
      {{20, -90}, {0, -50}}, {{100, -20}, {100, 0}},
  };
  auto ellipse = Loaded(figtest::Ellipse(0, 0, 100, 50));
  for (const Case& c : cases) {
    FDMPOINT out{};
    ASSERT_TRUE(ellipse->GetNearestEndPoint(&out, c.near));
    EXPECT_EQ(out.x, c.expected.x) << c.near.x << "," << c.near.y;
    EXPECT_EQ(out.y, c.expected.y) << c.near.x << "," << c.near.y;
  }
  auto arc = Loaded(Arc(0, 0, 100, 100, 0, 5760));
  FDMPOINT out{};
  ASSERT_TRUE(arc->GetNearestEndPoint(&out, FDMPOINT{90, 10}));
  EXPECT_EQ(out.x, 100);
  ASSERT_TRUE(arc->GetNearestEndPoint(&out, FDMPOINT{50, 50}));  // a tie: the end
  EXPECT_EQ(out.y, 100);
  // An arc whose start and end are both 300, asked from its centre, gives no answer.
  EXPECT_FALSE(Loaded(Arc(0, 0, 100, 100, 300, 300))->GetNearestEndPoint(&out, FDMPOINT{}));
}

// The middle lies at the mean of the stored angles, so 0 to 11520 gives 5760, the point (0, 100).
// Unequal radii and a full circle are refused.
TEST_F(EllipseFigureTest, MidPointOnlyForACircleArc) {
  FDMPOINT out{};
  auto arc = Loaded(Arc(0, 0, 100, 100, 0, 11520));
  ASSERT_TRUE(arc->GetMidPoint(&out, FDMPOINT{}));
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 100);
  // 20000 / 2 + 26000 / 2 = 23000: the point at 23000.
  auto wrapped = Loaded(Arc(0, 0, 100, 100, 20000, 26000));
  ASSERT_TRUE(wrapped->GetMidPoint(&out, FDMPOINT{}));
  FDMPOINT expected{};
  ASSERT_TRUE(FdmArcPointAt(document_.FigureStore(), &expected, wrapped->GetRecord(), 23000));
  EXPECT_EQ(out.x, expected.x);
  EXPECT_EQ(out.y, expected.y);
  EXPECT_FALSE(Loaded(Arc(0, 0, 100, 90, 0, 11520))->GetMidPoint(&out, FDMPOINT{}));
  EXPECT_FALSE(Loaded(figtest::Ellipse(0, 0, 100, 100))->GetMidPoint(&out, FDMPOINT{}));
}

TEST_F(EllipseFigureTest, NearestPointKeepsToTheArc) {
  FDMPOINT out{};
  auto circle = Loaded(figtest::Ellipse(0, 0, 100, 100));
  ASSERT_TRUE(circle->GetNearestPoint(&out, FDMPOINT{200, 0}));
  EXPECT_EQ(out.x, 100);
  EXPECT_EQ(out.y, 0);
  // The quarter runs from (100, 0) to (0, 100), and the point (-200, -10) faces a part of the
  // circle that the arc lacks. The closer end is answered: (0, 100) is about 228 away, (100, 0)
  // about 300.
  auto arc = Loaded(Arc(0, 0, 100, 100, 0, 5760));
  ASSERT_TRUE(arc->GetNearestPoint(&out, FDMPOINT{-200, -10}));
  EXPECT_EQ(out.x, 0);
  EXPECT_EQ(out.y, 100);
  EXPECT_TRUE(circle->GetCircleCenter(&out, FDMPOINT{}));
  EXPECT_EQ(out.x, 0);
}

// The second argument picks between several solutions, the third is the point the line starts
// from. The centre is refused for a perpendicular, and so are points only 30 or 20 units outside
// the outline.
TEST_F(EllipseFigureTest, PerpendicularAndTangentFromAPointOffTheFigure) {
  auto circle = Loaded(figtest::Ellipse(0, 0, 100, 100));
  FDMPOINT out{};
  EXPECT_FALSE(circle->GetPerpendicularFoot(&out, FDMPOINT{}, FDMPOINT{0, 0}, 0));
  EXPECT_FALSE(circle->GetPerpendicularFoot(&out, FDMPOINT{}, FDMPOINT{130, 0}, 0));
  ASSERT_TRUE(circle->GetPerpendicularFoot(&out, FDMPOINT{200, 0}, FDMPOINT{300, 0}, 0));
  EXPECT_EQ(out.x, 100);
  EXPECT_EQ(out.y, 0);

  EXPECT_FALSE(circle->GetTangentPoint(&out, FDMPOINT{}, FDMPOINT{0, 120}));
  // From (200, 0) the tangents touch a circle of radius 100 where the cosine is 100 / 200, at 60
  // degrees either way: (50, 86.6) and (50, -86.6), rounded to 87. The near point's y decides
  // which one is returned.
  ASSERT_TRUE(circle->GetTangentPoint(&out, FDMPOINT{50, 100}, FDMPOINT{200, 0}));
  EXPECT_EQ(out.x, 50);
  EXPECT_EQ(out.y, 87);
  ASSERT_TRUE(circle->GetTangentPoint(&out, FDMPOINT{50, -100}, FDMPOINT{200, 0}));
  EXPECT_EQ(out.y, -87);
}

TEST_F(EllipseFigureTest, PolylineOfAFullCircleRepeatsItsFirstPointAndIsATrace) {
  Bytes record = figtest::Ellipse(0, 0, 1000, 500);
  shared::PutU16LE(record.data() + 6, 0x7283);  // bits 12-14, chord bit, style 3 + pattern
  const uint8_t pattern[6] = {9, 8, 7, 6, 5, 4};
  // Behind the 34 bytes of the ellipse come the 6 pattern bytes and then two bytes of attached
  // data. Word 14 therefore has to name offset 40, and word 4 the whole size of 42.
  record.insert(record.end(), pattern, pattern + 6);
  record.push_back(0xEE);
  record.push_back(0xEF);
  shared::PutU16LE(record.data() + 4, static_cast<uint16_t>(record.size()));
  shared::PutU16LE(record.data() + 14, 40);
  auto ellipse = Loaded(record);
  std::unique_ptr<uint8_t[]> polyline = ellipse->ToPolyline();
  ASSERT_TRUE(polyline);
  const uint8_t* p = polyline.get();
  EXPECT_EQ(p[2] & 0x1F, 6);
  // Bits 12 to 14 and the low byte are carried over and 0x0E00 is added: 0x7000 + 0x0E00 + 0x83.
  EXPECT_EQ(shared::ReadU16LE(p + 6), 0x7E83);
  const int n = shared::ReadU16LE(p + 16);
  ASSERT_GT(n, 2);
  // Points start at 18 with 8 bytes each. The last equals the first, which closes the outline,
  // while the one before it differs, so the first point is repeated just once.
  EXPECT_EQ(0, std::memcmp(p + 18, p + 18 + 8 * (n - 1), 8));
  EXPECT_NE(0, std::memcmp(p + 18, p + 18 + 8 * (n - 2), 8));
  // The pattern moves to directly behind the points and the attached data behind the pattern. Word
  // 14 and the record size have to grow with the point count, or the attached bytes could no
  // longer be found.
  const int geometry = 18 + 8 * n;
  EXPECT_EQ(0, std::memcmp(p + geometry, pattern, 6));
  EXPECT_EQ(shared::ReadU16LE(p + 14), geometry + 6);
  EXPECT_EQ(p[geometry + 6], 0xEE);
  EXPECT_EQ(shared::ReadU16LE(p + 4), geometry + 8);
  EXPECT_EQ(figures::FigureDisplayName(p), u"連続直線(軌跡)");

  // Without bits 12-14 or a pattern, word 6 is the low byte and 0x0E00.
  Bytes plainRecord = figtest::Ellipse(0, 0, 1000, 500);
  // Bit 8 of 0x0104 is dropped, and only the low byte 0x04 survives beside 0x0E00.
  shared::PutU16LE(plainRecord.data() + 6, 0x0104);
  std::unique_ptr<uint8_t[]> plain = Loaded(plainRecord)->ToPolyline();
  ASSERT_TRUE(plain);
  EXPECT_EQ(shared::ReadU16LE(plain.get() + 6), 0x0E04);

  // An arc keeps its two ends without repeating.
  auto arc = Loaded(Arc(0, 0, 1000, 1000, 0, 5760));
  std::unique_ptr<uint8_t[]> open = arc->ToPolyline();
  ASSERT_TRUE(open);
  const int m = shared::ReadU16LE(open.get() + 16);
  EXPECT_EQ(shared::ReadI32LE(open.get() + 18), 1000);
  EXPECT_EQ(shared::ReadI32LE(open.get() + 18 + 8 * (m - 1) + 4), 1000);
}

// One curve piece spans a quarter turn, so a full circle needs 5 anchors and a half circle 3. Bit
// 0x4000 of word 6 marks the closed curve and must stay clear for the arc.
TEST_F(EllipseFigureTest, BezierOfAFullCircleIsClosedAndOfAnArcOpen) {
  auto circle = Loaded(figtest::Ellipse(0, 0, 1000, 1000));
  std::unique_ptr<uint8_t[]> curve = circle->ToBezier(&document_);
  ASSERT_TRUE(curve);
  EXPECT_EQ(curve[2] & 0x1F, 9);
  EXPECT_EQ(shared::ReadU16LE(curve.get() + 16), 5);
  EXPECT_TRUE(shared::ReadU16LE(curve.get() + 6) & 0x4000);

  auto arc = Loaded(Arc(0, 0, 1000, 1000, 0, 11520));
  std::vector<uint8_t> out(6500, 0);
  ASSERT_TRUE(arc->ToBezierInto(out.data(), nullptr));
  EXPECT_EQ(shared::ReadU16LE(out.data() + 16), 3);
  EXPECT_FALSE(shared::ReadU16LE(out.data() + 6) & 0x4000);
  EXPECT_EQ(shared::ReadI32LE(out.data() + 18 + 16 + 4), 0);  // the last anchor at 180 degrees
  EXPECT_EQ(shared::ReadI32LE(out.data() + 18 + 16), -1000);
}

// 700 points is the highest accepted count and needs 18 + 8 * 700 = 5618 bytes, which fits the
// 6500 byte buffer. One point more returns false and sets the error code, and a null error pointer
// is accepted. On success the error variable keeps its 0.
TEST_F(EllipseFigureTest, MoreThan700PolylinePointsAreRefusedWithTheirError) {
  auto ellipse = Loaded(figtest::Ellipse(0, 0, 1000, 500));
  std::vector<uint8_t> out(6500, 0);
  std::memcpy(out.data(), ellipse->GetRecord(), 34);
  int error = 0;
  EXPECT_FALSE(ellipse->WriteTracePolyline(out.data(), std::vector<FDMPOINT>(701), &error));
  EXPECT_EQ(error, 0x2020DFD);
  EXPECT_FALSE(ellipse->WriteTracePolyline(out.data(), std::vector<FDMPOINT>(701), nullptr));
  error = 0;
  EXPECT_TRUE(ellipse->WriteTracePolyline(out.data(), std::vector<FDMPOINT>(700), &error));
  EXPECT_EQ(error, 0);
  EXPECT_EQ(shared::ReadU16LE(out.data() + 16), 700);
  EXPECT_EQ(shared::ReadU16LE(out.data() + 4), 18 + 8 * 700);
}

// The borders x = -50 and x = 50 cut the circle at y of about 87 and -87 into four arcs: top and
// bottom inside, left and right outside. The circle's own start at (100, 0) lies in the middle of
// the right arc and must not split it, or the outside would hold three children.
TEST_F(EllipseFigureTest, SplitIntoCutsTheArcsAtTheAreaBorder) {
  auto circle = Loaded(figtest::Ellipse(0, 0, 100, 100));
  CCompositeFigure inside, outside;
  inside.SetDocument(&document_);
  outside.SetDocument(&document_);
  const FDMRECT strip{-50, -200, 50, 200};
  ASSERT_TRUE(circle->SplitInto(&inside, &outside, &strip, 3));
  EXPECT_EQ(shared::ReadU16LE(inside.GetRecord() + 6), 2);
  EXPECT_EQ(shared::ReadU16LE(outside.GetRecord() + 6), 2);
  CCompositeFigure onlyInside;
  onlyInside.SetDocument(&document_);
  // With 1 as the last argument just the inside is collected, and the outside composite may be
  // null.
  ASSERT_TRUE(circle->SplitInto(&onlyInside, nullptr, &strip, 1));
  EXPECT_EQ(shared::ReadU16LE(onlyInside.GetRecord() + 6), 2);
}

// The stored start is the direction of the point less the slant, brought back into one turn: 5760
// - 1000 = 4760, and 0 - 6000 + 23040 = 17040. The end is a full turn further, so the arc's own
// 300 to 900 is lost while radii and slant stay.
TEST_F(EllipseFigureTest, CopyAsFullFromPointStartsAtThePointsDirection) {
  struct Case {
    uint16_t slant;
    FDMPOINT point;
    uint16_t start;
  };
  const Case cases[] = {{0, {0, 100}, 5760}, {1000, {0, 100}, 4760}, {6000, {100, 0}, 17040}};
  for (const Case& c : cases) {
    auto arc = Loaded(Arc(0, 0, 100, 50, 300, 900, c.slant));
    Bytes out(34, 0);
    ASSERT_TRUE(arc->CopyAsFullFromPoint(out.data(), c.point));
    EXPECT_EQ(U16(out, 28), c.start);
    EXPECT_EQ(U16(out, 30), c.start + 23040);
    EXPECT_EQ(U16(out, 32), c.slant);
    EXPECT_EQ(U16(out, 24), 100);
  }
}

}  // namespace

namespace {

class EllipseInfoTest : public EllipseFigureTest {
 protected:
  // Fills the snapshot and the document's object from the figure, lets
  // change edit the document's object and applies it.
  bool Apply(CEllipseFigure& figure, const std::function<void(CShapeInfo&)>& change) {
    // ApplyInfo receives only the snapshot and takes the new values from the document's object.
    // Both are filled from the same figure first, so a member that change leaves alone compares
    // equal and is not written.
    CShapeInfo snapshot;
    EXPECT_TRUE(figure.FillInfo(&snapshot, CFigureObject::kInfoGeometry));
    EXPECT_TRUE(figure.FillInfo(&document_.shapeInfo, CFigureObject::kInfoAll));
    change(document_.shapeInfo);
    return figure.ApplyInfo(snapshot);
  }
};

// Stored angles run the other way from the reported ones, so the two ends swap: 19200 to 21120 is
// 300 to 330 degrees and reads as 30 to 60. For 350 to 690 degrees the start becomes 30 and the
// end 10, which is raised to 370 so that it stays above the start. The slant 90 turns into 270 in
// the same way.
TEST_F(EllipseInfoTest, FillGivesTheArcCounterClockwise) {
  struct Case {
    uint16_t start, end;
    double startAngle, endAngle;
  };
  const Case cases[] = {{0, 23040, 0, 360}, {19200, 21120, 30, 60}, {22400, 44160, 30, 370}};
  for (const Case& c : cases) {
    auto arc = Loaded(Arc(400, -800, 200, 120, c.start, c.end, 5760));
    CShapeInfo info;
    ASSERT_TRUE(arc->FillInfo(&info, CFigureObject::kInfoAll));
    EXPECT_DOUBLE_EQ(info.m_startAngle, c.startAngle) << c.start;
    EXPECT_DOUBLE_EQ(info.m_endAngle, c.endAngle) << c.start;
    EXPECT_DOUBLE_EQ(info.m_centerX, 10);
    EXPECT_DOUBLE_EQ(info.m_centerY, -20);
    EXPECT_DOUBLE_EQ(info.m_xRadius, 5);
    EXPECT_DOUBLE_EQ(info.m_yRadius, 3);
    EXPECT_DOUBLE_EQ(info.m_slantAngle, 270);
    EXPECT_EQ(info.m_shapeType, 4);
  }
}

// Changing the reported start writes the stored end and the reverse. Each step works on the result
// of the one before, so the start 10 moves only the stored end, to 350 * 64 = 22400.
TEST_F(EllipseInfoTest, StartAndEndAnglesStoreTheOtherWayRound) {
  auto ellipse = Loaded(Ellipse(0, 0, 400, 200));
  ASSERT_TRUE(Apply(*ellipse, [](CShapeInfo& info) {
    info.m_startAngle = 30;
    info.m_endAngle = 60;
  }));
  EXPECT_EQ(ellipse->GetStartAngle(), (360 - 60) * 64);
  EXPECT_EQ(ellipse->GetEndAngle(), (360 - 30) * 64);
  EXPECT_EQ(ellipse->GetStartAngle(), 19200);
  EXPECT_EQ(ellipse->GetEndAngle(), 21120);

  ASSERT_TRUE(Apply(*ellipse, [](CShapeInfo& info) { info.m_startAngle = 10; }));
  EXPECT_EQ(ellipse->GetStartAngle(), 19200);
  EXPECT_EQ(ellipse->GetEndAngle(), 22400);
  // From 10 round through 0 to 5 degrees: the end lies a turn above.
  ASSERT_TRUE(Apply(*ellipse, [](CShapeInfo& info) { info.m_endAngle = 5; }));
  EXPECT_EQ(ellipse->GetStartAngle(), 22720);
  EXPECT_EQ(ellipse->GetEndAngle(), 22400 + 23040);
}

// A radius outside the range is skipped without failing the call, and both limits themselves are
// accepted: 0.25 mm is 10 units, 635 mm is 25400. The y radius keeps its 200 whenever only x
// changes.
TEST_F(EllipseInfoTest, CentreRadiiAndSlantApplyWhereChanged) {
  struct Case {
    double xRadius;
    uint16_t stored;
  };
  // 0.2 mm is 8 units and 700 mm 28000: outside 10..25400, ignored.
  const Case cases[] = {{5, 200}, {0.2, 400}, {700, 400}, {0.25, 10}, {635, 25400}};
  for (const Case& c : cases) {
    auto ellipse = Loaded(Ellipse(0, 0, 400, 200));
    ASSERT_TRUE(Apply(*ellipse, [&](CShapeInfo& info) { info.m_xRadius = c.xRadius; }));
    EXPECT_EQ(shared::ReadU16LE(ellipse->GetRecord() + 24), c.stored) << c.xRadius;
    EXPECT_EQ(shared::ReadU16LE(ellipse->GetRecord() + 26), 200);
  }
  auto ellipse = Loaded(Ellipse(0, 0, 400, 200));
  ASSERT_TRUE(Apply(*ellipse, [](CShapeInfo& info) {
    info.m_centerX = 2.5;
    info.m_slantAngle = 90;
  }));
  EXPECT_EQ(ellipse->GetCentre().x, 100);
  EXPECT_EQ(ellipse->GetCentre().y, 0);
  EXPECT_EQ(ellipse->GetSlant(), 270 * 64);
  // Slant 0 has to be stored as 0, not as the full turn 23040 that the reversal of direction would
  // give.
  ASSERT_TRUE(Apply(*ellipse, [](CShapeInfo& info) { info.m_slantAngle = 0; }));
  EXPECT_EQ(ellipse->GetSlant(), 0);
}

// Scaling the width by 1.8 asks for a radius of 15000 * 1.8 = 27000, above 25400. The move of the
// left edge in the same change must not survive the refusal, hence the comparison of the whole
// record. A factor of 1.5 gives 22500 and is applied.
TEST_F(EllipseInfoTest, ABoxChangeThatOutgrowsTheRadiusLimitIsRefused) {
  auto circle = Loaded(Ellipse(0, 0, 15000, 15000));
  const Bytes before(circle->GetRecord(), circle->GetRecord() + 34);
  EXPECT_FALSE(Apply(*circle, [](CShapeInfo& info) {
    info.m_left += 10;
    info.m_width *= 1.8;
  }));
  EXPECT_EQ(Bytes(circle->GetRecord(), circle->GetRecord() + 34), before) << "left as it was";
  auto small = Loaded(Ellipse(0, 0, 15000, 15000));
  EXPECT_TRUE(Apply(*small, [](CShapeInfo& info) { info.m_width *= 1.5; }));
  EXPECT_EQ(shared::ReadU16LE(small->GetRecord() + 24), 22500);
}

}  // namespace

namespace {

// The reference point: the first of the axis points at 0, 90 and 180
// degrees that the active pane snaps to an end point, as snapped.
TEST_F(EllipseFigureTest, ReferencePointIsTheFirstAxisPointThePaneSnaps) {
  struct Case {
    const char* name;
    std::vector<std::pair<FDMPOINT, FDMPOINT>> targets;  // axis point -> snapped point
    bool answers;
    FDMPOINT expected;
    size_t requests;
  };
  // The first case also offers a target at 180 degrees, which must lose to the one at 0 after a
  // single request. The third offers one only at 270 degrees, so the search ends without an answer
  // after three requests.
  const Case cases[] = {
      {"first", {{{1100, 2000}, {1150, 2010}}, {{900, 2000}, {1, 1}}}, true, {1150, 2010}, 1},
      {"third only", {{{900, 2000}, {880, 1990}}}, true, {880, 1990}, 3},
      {"fourth is never tried", {{{1000, 1900}, {5, 5}}}, false, {}, 3},
      {"none", {}, false, {}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    document_.snapTargets.clear();
    document_.snapRequests.clear();
    for (const auto& [from, to] : c.targets) document_.snapTargets[{from.x, from.y}] = to;
    auto circle = Loaded(figtest::Ellipse(1000, 2000, 100, 100));
    // The value -7 shows that a failed search leaves the output point alone.
    FDMPOINT out{-7, -7};
    EXPECT_EQ(circle->GetReferencePoint(&out), c.answers);
    if (c.answers) {
      EXPECT_EQ(out.x, c.expected.x);
      EXPECT_EQ(out.y, c.expected.y);
    } else {
      EXPECT_EQ(out.x, -7);
    }
    ASSERT_EQ(document_.snapRequests.size(), c.requests);
    const FDMPOINT asked[] = {{1100, 2000}, {1000, 2100}, {900, 2000}};
    for (size_t i = 0; i < c.requests; ++i) {
      EXPECT_EQ(document_.snapRequests[i].point.x, asked[i].x) << i;
      EXPECT_EQ(document_.snapRequests[i].point.y, asked[i].y) << i;
      EXPECT_EQ(document_.snapRequests[i].kinds, 33u) << i;
    }
  }
}

TEST_F(EllipseFigureTest, ReferencePointNeedsAnActivePaneAndADocument) {
  // The target would answer the first request, so the failures below come from the missing pane
  // and then from the missing document. The pane is switched back on before the second check to
  // keep the two causes apart.
  document_.snapTargets[{1100, 2000}] = FDMPOINT{1, 2};
  document_.hasActivePane = false;
  auto circle = Loaded(figtest::Ellipse(1000, 2000, 100, 100));
  FDMPOINT out{};
  EXPECT_FALSE(circle->GetReferencePoint(&out));
  circle->SetDocument(nullptr);
  document_.hasActivePane = true;
  EXPECT_FALSE(circle->GetReferencePoint(&out));
  EXPECT_FALSE(circle->GetReferencePoint(nullptr));
}

}  // namespace
