/*
 * Cuts figure records at the edges of a rectangle and checks which pieces land inside and which
 * outside, down to the byte offsets in the pieces. Builder functions lay out little-endian
 * records, a FigureSplitter takes one with an area and a mode or side, and reader functions turn
 * the results back into points or angles. Lines, point sets, arcs, polylines and curves gather in
 * the splitter's two lists, 0 inside and 1 outside, which grow over successive calls and can be
 * committed into composites. Fills come back through an out parameter instead, as lists of
 * outlines. Static clipping and classifying functions are also tested on their own.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "geometry/BezierSegments.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "geometry/FigureSplitter.h"
#include "figures/FillRecord.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

// The common cut area. Since y grows downwards, 0 is its top line and 100 its bottom line. A point
// on one of the lines is a case of its own, as the ClassifyPoint checks show.
constexpr FDMRECT kCutArea{0, 0, 100, 100};

// Builds a 32-byte line record (kind 1) with the length at 4, the style word at 6 and the ends at
// 16 and 24. Bits 8 and 9 of the style word hold the start mark, bits 10 and 11 the end mark, so
// 0x0900 is start 1 and end 2.
std::vector<uint8_t> SplitterLine(FDMPOINT a, FDMPOINT b, uint16_t style = 0) {
  std::vector<uint8_t> r(32, 0);
  InitFigureRecordHeader(1, r.data());
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutU16LE(r.data() + 6, style);
  shared::PutI32LE(r.data() + 16, a.x);
  shared::PutI32LE(r.data() + 20, a.y);
  shared::PutI32LE(r.data() + 24, b.x);
  shared::PutI32LE(r.data() + 28, b.y);
  return r;
}

FDMPOINT SplitterPointAt(const std::vector<uint8_t>& r, int at) {
  return {shared::ReadI32LE(r.data() + at), shared::ReadI32LE(r.data() + at + 4)};
}

// Holds the store that the splitters are built on. A splitter is a local of the test body, so it
// is gone before the destructor destroys the store.
class FigureSplitterTest : public testing::Test {
 protected:
  FigureSplitterTest() : store_(FdmCreateStore()) {}
  ~FigureSplitterTest() override { FdmDestroyStore(store_); }
  HFDM store_;
};

// ClipSegment writes the start, the crossings and the end in order, and firstSide tells where the
// first stretch lies: 0 inside, 1 outside. The sides alternate from there, so four points starting
// outside mean outside, inside, outside. The return value is 1 for a segment that runs along a
// border line of the rectangle.
TEST(FigureSplitterClip, SegmentsAgainstTheRectangle) {
  struct Case {
    const char* what;
    FDMPOINT a, b;
    int border, side;
    std::vector<FDMPOINT> points;
  };
  // The sloped row follows y = (x + 50) / 2, so it meets x = 0 at 25 and x = 100 at 75. The row
  // that grazes a corner lists (100, 0) twice: the stretch inside has no length but is kept, so
  // the sides still alternate. The row that starts on the bottom-left corner gets no extra
  // crossing for it.
  const Case cases[] = {
      {"inside", {10, 10}, {50, 60}, 0, 0, {{10, 10}, {50, 60}}},
      {"through the top-left corner", {-50, -50}, {50, 50}, 0, 1, {{-50, -50}, {0, 0}, {50, 50}}},
      {"along the top line", {0, 0}, {100, 0}, 1, 0, {{0, 0}, {100, 0}}},
      {"along the top line past both ends",
       {-50, 0},
       {150, 0},
       1,
       1,
       {{-50, 0}, {0, 0}, {100, 0}, {150, 0}}},
      {"left of the rectangle", {-10, 20}, {-10, 80}, 0, 1, {{-10, 20}, {-10, 80}}},
      {"from the bottom-left corner up and right", {0, 100}, {50, 50}, 0, 0, {{0, 100}, {50, 50}}},
      {"across, leftwards", {150, 50}, {-50, 50}, 0, 1, {{150, 50}, {100, 50}, {0, 50}, {-50, 50}}},
      {"across, sloped", {-50, 0}, {150, 100}, 0, 1, {{-50, 0}, {0, 25}, {100, 75}, {150, 100}}},
      {"grazing the top-right corner",
       {50, -50},
       {150, 50},
       0,
       1,
       {{50, -50}, {100, 0}, {100, 0}, {150, 50}}},
      {"leaving through the right edge",
       {50, 50},
       {150, 50},
       0,
       0,
       {{50, 50}, {100, 50}, {150, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClippedSegment out;
    EXPECT_EQ(FigureSplitter::ClipSegment(c.a, c.b, &out, kCutArea), c.border);
    EXPECT_EQ(out.firstSide, c.side);
    // ASSERT, because the loop below indexes the expected points up to out.count.
    ASSERT_EQ(out.count, static_cast<int>(c.points.size()));
    for (int i = 0; i < out.count; ++i) {
      EXPECT_EQ(out.points[i].x, c.points[i].x) << i;
      EXPECT_EQ(out.points[i].y, c.points[i].y) << i;
    }
  }
}

// The mode is a pair of bits: 1 keeps the inside, 2 the outside, 3 both. An inside line in mode 2
// gives no piece, yet the call still succeeds.
TEST_F(FigureSplitterTest, ALineOnOneSideGoesWholeOrNowhere) {
  struct Case {
    FDMPOINT a, b;
    int16_t mode;
    size_t inside, outside;
  };
  const Case cases[] = {{{10, 10}, {90, 90}, 2, 0, 0},
                        {{10, 10}, {90, 90}, 1, 1, 0},
                        {{200, 10}, {300, 90}, 1, 0, 0},
                        {{200, 10}, {300, 90}, 3, 0, 1}};
  for (const Case& c : cases) {
    // A new splitter for each row, since the pieces of successive calls add up in its lists.
    FigureSplitter splitter(store_);
    ASSERT_TRUE(splitter.SplitLine(SplitterLine(c.a, c.b).data(), kCutArea, c.mode));
    EXPECT_EQ(splitter.Pieces(0).size(), c.inside);
    EXPECT_EQ(splitter.Pieces(1).size(), c.outside);
  }
}

// 0x0902 is start mark 1, end mark 2 and the value 2 in the low bits. Ends made by the cut get no
// arrowhead: the first outside piece keeps the start mark (0x0102), the last one the end mark
// (0x0802), and the inside piece between them has just the low bits (0x0002).
TEST_F(FigureSplitterTest, ALineCrossingTwiceKeepsItsArrowheadsOnTheOutsideEnds) {
  FigureSplitter splitter(store_);
  const std::vector<uint8_t> line = SplitterLine({-50, 50}, {150, 50}, 0x0902);
  ASSERT_TRUE(splitter.SplitLine(line.data(), kCutArea, 3));
  ASSERT_EQ(splitter.Pieces(0).size(), 1u);
  const std::vector<uint8_t>& in = splitter.Pieces(0)[0];
  EXPECT_EQ(SplitterPointAt(in, 16).x, 0);
  EXPECT_EQ(SplitterPointAt(in, 24).x, 100);
  EXPECT_EQ(shared::ReadU16LE(in.data() + 6), 0x0002);
  ASSERT_EQ(splitter.Pieces(1).size(), 2u);
  const std::vector<uint8_t>& before = splitter.Pieces(1)[0];
  const std::vector<uint8_t>& after = splitter.Pieces(1)[1];
  EXPECT_EQ(SplitterPointAt(before, 16).x, -50);
  EXPECT_EQ(SplitterPointAt(before, 24).x, 0);
  EXPECT_EQ(shared::ReadU16LE(before.data() + 6), 0x0102);
  EXPECT_EQ(SplitterPointAt(after, 16).x, 100);
  EXPECT_EQ(SplitterPointAt(after, 24).x, 150);
  EXPECT_EQ(shared::ReadU16LE(after.data() + 6), 0x0802);
}

// The line meets the area at the corner (100, 0) alone. As in the clip table the crossing counts
// twice, and the empty stretch is kept as an inside line from x = 100 to x = 100, between two
// outside lines.
TEST_F(FigureSplitterTest, ALineTouchingACornerGivesAZeroLengthInsideLine) {
  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitLine(SplitterLine({50, -50}, {150, 50}).data(), kCutArea, 3));
  ASSERT_EQ(splitter.Pieces(0).size(), 1u);
  EXPECT_EQ(SplitterPointAt(splitter.Pieces(0)[0], 16).x, 100);
  EXPECT_EQ(SplitterPointAt(splitter.Pieces(0)[0], 24).x, 100);
  EXPECT_EQ(splitter.Pieces(1).size(), 2u);
}

TEST_F(FigureSplitterTest, PointSetSidesBecomePointSetsOrPoints) {
  // Points (50, 50) inside, (150, 50) and (100, 101) outside; 3 attached bytes.
  const FDMPOINT points[] = {{150, 50}, {50, 50}, {100, 101}};
  // A head of 18 bytes with the point count at 16, three points of 8 bytes and 3 attached bytes.
  // The word at 14 is the offset of the attached data, 18 + 24 = 42.
  std::vector<uint8_t> set(18 + 24 + 3, 0);
  InitFigureRecordHeader(5, set.data());
  shared::PutU16LE(set.data() + 16, 3);
  for (int i = 0; i < 3; ++i) {
    shared::PutI32LE(set.data() + 18 + 8 * i, points[i].x);
    shared::PutI32LE(set.data() + 22 + 8 * i, points[i].y);
  }
  set[42] = 0xA1, set[43] = 0xA2, set[44] = 0xA3;
  shared::PutU16LE(set.data() + 14, 42);
  shared::PutU16LE(set.data() + 4, 45);

  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitPointSet(set.data(), kCutArea, 3));
  ASSERT_EQ(splitter.Pieces(0).size(), 1u);
  // A single point left on a side becomes a point record (kind 0) of 24 bytes with its coordinates
  // at 16. Both pieces get the attached bytes in full, and the offset at 14 is moved to where they
  // now start: 24 here, 18 + 2 * 8 = 34 in the two-point set outside.
  const std::vector<uint8_t>& point = splitter.Pieces(0)[0];
  EXPECT_EQ(point[2] & 0x1F, 0);
  EXPECT_EQ(shared::ReadU16LE(point.data() + 4), 24 + 3);
  EXPECT_EQ(shared::ReadU16LE(point.data() + 14), 24);
  EXPECT_EQ(SplitterPointAt(point, 16).x, 50);
  EXPECT_EQ(point[24], 0xA1);
  ASSERT_EQ(splitter.Pieces(1).size(), 1u);
  const std::vector<uint8_t>& rest = splitter.Pieces(1)[0];
  EXPECT_EQ(rest[2] & 0x1F, 5);
  EXPECT_EQ(shared::ReadU16LE(rest.data() + 16), 2);
  EXPECT_EQ(SplitterPointAt(rest, 26).y, 101);
  EXPECT_EQ(shared::ReadU16LE(rest.data() + 14), 34);
  EXPECT_EQ(rest[36], 0xA3);

  FigureSplitter insideOnly(store_);
  ASSERT_TRUE(insideOnly.SplitPointSet(set.data(), kCutArea, 1));
  EXPECT_EQ(insideOnly.Pieces(1).size(), 0u);
}

// The limit counts the pieces gathered over successive calls, not those of one call: the same line
// goes in 200 times, and the next time is refused.
TEST_F(FigureSplitterTest, TheTwoHundredAndFirstPieceFails) {
  FigureSplitter splitter(store_);
  const std::vector<uint8_t> line = SplitterLine({10, 10}, {20, 20});
  for (int i = 0; i < 200; ++i) ASSERT_TRUE(splitter.SplitLine(line.data(), kCutArea, 1)) << i;
  EXPECT_FALSE(splitter.SplitLine(line.data(), kCutArea, 1));
}

TEST_F(FigureSplitterTest, CommitAppendsEachSideToItsComposite) {
  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitLine(SplitterLine({-50, 50}, {150, 50}).data(), kCutArea, 3));
  // The pieces are appended in place, so each buffer needs room for a whole composite and must be
  // set up as an empty one before the commit.
  std::vector<uint8_t> inside(28000, 0), outside(28000, 0);
  figures::InitCompositeRecord(inside.data());
  figures::InitCompositeRecord(outside.data());
  ASSERT_TRUE(splitter.CommitLists(inside.data(), outside.data()));
  // The line crosses the area from side to side: its middle piece goes into the inside composite,
  // its two ends into the outside one. With null for the outside composite the commit fails.
  EXPECT_EQ(shared::ReadU16LE(inside.data() + figures::kCompositeCountAt), 1);
  EXPECT_EQ(shared::ReadU16LE(outside.data() + figures::kCompositeCountAt), 2);
  EXPECT_FALSE(splitter.CommitLists(inside.data(), nullptr));
}

// Builds an arc record (kind 4) about the origin, as the centre at 16 and 20 stays 0. The radii
// are at 24 and 26, the start, end and slant angles at 28, 30 and 32. Angles count 64 to the
// degree, 23040 for a full turn.
std::vector<uint8_t> SplitterArc(int16_t rx, int16_t ry, uint16_t start, uint16_t end,
                                 uint16_t slant = 0) {
  std::vector<uint8_t> r(34, 0);
  InitFigureRecordHeader(4, r.data());
  shared::PutU16LE(r.data() + 4, 34);
  shared::PutI16LE(r.data() + 24, rx);
  shared::PutI16LE(r.data() + 26, ry);
  shared::PutU16LE(r.data() + 28, start);
  shared::PutU16LE(r.data() + 30, end);
  shared::PutU16LE(r.data() + 32, slant);
  return r;
}

struct ArcAngles {
  int start, end;
};

// The angles are not reduced to one turn here, because an end may lie past it: 26880 stands for 60
// degrees after a full turn.
std::vector<ArcAngles> AnglesOf(const std::vector<std::vector<uint8_t>>& pieces) {
  std::vector<ArcAngles> out;
  for (const auto& p : pieces) {
    out.push_back({shared::ReadU16LE(p.data() + 28), shared::ReadU16LE(p.data() + 30)});
  }
  return out;
}

TEST_F(FigureSplitterTest, AFullCircleAcrossAStripGivesFourAlternatingArcs) {
  // A strip |x| <= 50 crosses the circle of radius 100 at 60 and 120 degrees
  // below and above the centre.
  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitEllipse(SplitterArc(100, 100, 0, 23040).data(),
                                    FDMRECT{-50, -200, 50, 200}, 3));
  const std::vector<ArcAngles> inside = AnglesOf(splitter.Pieces(0));
  const std::vector<ArcAngles> outside = AnglesOf(splitter.Pieces(1));
  ASSERT_EQ(inside.size(), 2u);
  ASSERT_EQ(outside.size(), 2u);
  // The strip's sides are crossed where the cosine is 0.5 or -0.5, at 60, 120, 240 and 300
  // degrees; times 64 these are the numbers below.
  EXPECT_EQ(inside[0].start, 3840);  // 60 degrees
  EXPECT_EQ(inside[0].end, 7680);
  EXPECT_EQ(inside[1].start, 15360);
  EXPECT_EQ(inside[1].end, 19200);
  EXPECT_EQ(outside[0].start, 7680);
  EXPECT_EQ(outside[0].end, 15360);
  EXPECT_EQ(outside[1].start, 19200);
  // The last piece runs across 0 degrees. Its end at 60 degrees is written as 3840 + 23040 =
  // 26880, so the end is still above the start.
  EXPECT_EQ(outside[1].end, 3840 + 23040);
}

TEST_F(FigureSplitterTest, ArcsBeforeAndAfterACrossing) {
  struct Case {
    uint16_t start, end;
    FDMRECT area;
    std::vector<ArcAngles> inside, outside;
  };
  const Case cases[] = {
      // Crossing at 60 degrees: outside up to it, inside after.
      {0, 5760, {-200, -200, 50, 200}, {{3840, 5760}}, {{0, 3840}}},
      // Wholly inside, wholly outside.
      {1000, 4000, {-200, -200, 200, 200}, {{1000, 4000}}, {}},
      {1000, 4000, {300, 300, 400, 400}, {}, {{1000, 4000}}},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    FigureSplitter splitter(store_);
    ASSERT_TRUE(splitter.SplitEllipse(SplitterArc(100, 100, c.start, c.end).data(), c.area, 3));
    const std::vector<ArcAngles> inside = AnglesOf(splitter.Pieces(0));
    const std::vector<ArcAngles> outside = AnglesOf(splitter.Pieces(1));
    ASSERT_EQ(inside.size(), c.inside.size());
    ASSERT_EQ(outside.size(), c.outside.size());
    for (size_t k = 0; k < inside.size(); ++k) {
      EXPECT_EQ(inside[k].start, c.inside[k].start);
      EXPECT_EQ(inside[k].end, c.inside[k].end);
    }
    for (size_t k = 0; k < outside.size(); ++k) {
      EXPECT_EQ(outside[k].start, c.outside[k].start);
      EXPECT_EQ(outside[k].end, c.outside[k].end);
    }
  }
  // From 20000 (about 312 degrees) round to 3000 (about 47 degrees): the
  // edge x = 80 crosses the circle at about 323 and 37 degrees, so the arc
  // runs inside, outside across 0 degrees, and inside again.
  FigureSplitter wrapped(store_);
  ASSERT_TRUE(wrapped.SplitEllipse(SplitterArc(100, 100, 20000, 3000).data(),
                                   FDMRECT{-200, -200, 80, 200}, 3));
  const std::vector<ArcAngles> in = AnglesOf(wrapped.Pieces(0));
  const std::vector<ArcAngles> out = AnglesOf(wrapped.Pieces(1));
  ASSERT_EQ(in.size(), 2u);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(in[0].start, 20000);
  EXPECT_EQ(out[0].start, in[0].end);
  // The outside piece ends past a full turn, at about 25400. The next piece starts at the same
  // place with 23040 taken off, at about 2360, and so stays below its end of 3000.
  EXPECT_EQ(in[1].start, out[0].end - 23040);
  EXPECT_EQ(in[1].end, 3000);
  for (const ArcAngles& a : in) EXPECT_LE(a.start, a.end);
}

TEST_F(FigureSplitterTest, AZeroWidthAreaGivesNoInsideArcsAndKeepsTheWholeFigureOutside) {
  // The line x = 0 meets the circle at 90 and 270 degrees, but an area
  // without width holds nothing: the whole circle or arc is the outside
  // part, none of it is dropped.
  struct Case {
    uint16_t start, end;
    FDMRECT area;
  };
  // The third row is an open arc that passes through both points with x = 0, at 5760 and 17280,
  // and still has to come out as one piece with its own angles.
  const Case cases[] = {{0, 23040, FDMRECT{0, -200, 0, 200}},
                        {0, 23040, FDMRECT{-200, 0, 200, 0}},
                        {2000, 20000, FDMRECT{0, -200, 0, 200}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    FigureSplitter splitter(store_);
    ASSERT_TRUE(splitter.SplitEllipse(SplitterArc(100, 100, c.start, c.end).data(), c.area, 3));
    EXPECT_EQ(splitter.Pieces(0).size(), 0u);
    ASSERT_EQ(splitter.Pieces(1).size(), 1u);
    EXPECT_EQ(AnglesOf(splitter.Pieces(1))[0].start, c.start);
    EXPECT_EQ(AnglesOf(splitter.Pieces(1))[0].end, c.end);
  }
}

TEST_F(FigureSplitterTest, ACircleLosesItsSlantIntoItsAngles) {
  // For a circle a slant is just an offset of the angles, so the 500 is added to both of them and
  // the field becomes 0.
  std::vector<uint8_t> circle = SplitterArc(100, 100, 1000, 4000, 500);
  FigureSplitter::NormalizeArcRecord(circle.data());
  EXPECT_EQ(shared::ReadU16LE(circle.data() + 28), 1500);
  EXPECT_EQ(shared::ReadU16LE(circle.data() + 30), 4500);
  EXPECT_EQ(shared::ReadU16LE(circle.data() + 32), 0);

  // For an ellipse each value is brought into its range. The start becomes 23500 - 23040 = 460.
  // The end becomes 23100 - 23040 = 60, which lies before the start, so it gets a full turn added
  // again. The slant of a full turn becomes 0, and the radii 5 and 30000 are held to 10 and 25400.
  std::vector<uint8_t> ellipse = SplitterArc(5, 30000, 23500, 23100, 23040);
  FigureSplitter::NormalizeArcRecord(ellipse.data());
  EXPECT_EQ(shared::ReadU16LE(ellipse.data() + 28), 460);
  EXPECT_EQ(shared::ReadU16LE(ellipse.data() + 30), 60 + 23040);
  EXPECT_EQ(shared::ReadU16LE(ellipse.data() + 32), 0);
  EXPECT_EQ(shared::ReadU16LE(ellipse.data() + 24), 10);
  EXPECT_EQ(shared::ReadU16LE(ellipse.data() + 26), 25400);
}

// A polyline record (kind 6) with optional marks, user line style and
// attached data.
std::vector<uint8_t> SplitterPolyline(const std::vector<FDMPOINT>& points, uint16_t style = 0,
                                      const std::vector<uint8_t>& marks = {}, bool userLine = false,
                                      int attachedBytes = 0) {
  const int n = static_cast<int>(points.size());
  std::vector<uint8_t> r(18 + 8 * n, 0);
  InitFigureRecordHeader(6, r.data());
  // Style bit 0x8000 says that one mark byte per vertex follows the points, and 0x0080 that six
  // bytes of a user line style follow after those.
  if (!marks.empty()) style |= 0x8000;
  if (userLine) style |= 0x0080;
  shared::PutU16LE(r.data() + 6, style);
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) {
    shared::PutI32LE(r.data() + 18 + 8 * i, points[i].x);
    shared::PutI32LE(r.data() + 22 + 8 * i, points[i].y);
  }
  if (!marks.empty()) {
    r.insert(r.end(), marks.begin(), marks.end());
    // An odd number of marks gets a filler byte, so what follows starts at an even offset.
    if (n & 1) r.push_back(0);
  }
  if (userLine) r.insert(r.end(), {1, 2, 3, 4, 5, 6});
  if (attachedBytes) {
    // The offset of the attached data is the record size before its bytes are added, so it has to
    // be stored first.
    shared::PutU16LE(r.data() + 14, static_cast<uint16_t>(r.size()));
    for (int i = 0; i < attachedBytes; ++i) r.push_back(static_cast<uint8_t>(0xA0 + i));
  }
  // Written last, because the length covers the optional parts too.
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(r.size()));
  return r;
}

std::vector<FDMPOINT> PiecePoints(const std::vector<uint8_t>& piece) {
  std::vector<FDMPOINT> points;
  // A two-vertex piece comes back as a line record (kind 1), which has no count and holds its ends
  // at 16 and 24. Polylines and Bezier records share the count at 16 and the points from 18, so
  // for a Bezier this gives the anchors without the handles.
  if ((shared::ReadU16LE(piece.data() + 2) & 0x1F) == 1) {
    return {SplitterPointAt(piece, 16), SplitterPointAt(piece, 24)};
  }
  for (int i = 0; i < shared::ReadU16LE(piece.data() + 16); ++i) {
    points.push_back(SplitterPointAt(piece, 18 + 8 * i));
  }
  return points;
}

void ExpectPoints(const std::vector<FDMPOINT>& got, const std::vector<FDMPOINT>& want) {
  // Keeps the loop from reading past the end of got. A failed ASSERT leaves just this helper, and
  // the calling test goes on.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].x, want[i].x) << i;
    EXPECT_EQ(got[i].y, want[i].y) << i;
  }
}

TEST_F(FigureSplitterTest, APolylineOnOneSideGoesWhole) {
  const std::vector<uint8_t> inside = SplitterPolyline({{10, 10}, {50, 10}, {50, 90}});
  for (int16_t mode : {1, 2, 3}) {
    FigureSplitter splitter(store_);
    ASSERT_TRUE(splitter.SplitPolyline(inside.data(), kCutArea, mode));
    EXPECT_EQ(splitter.Pieces(0).size(), mode == 2 ? 0u : 1u);
    EXPECT_TRUE(splitter.Pieces(1).empty());
    if (mode != 2) {
      // An uncut polyline is passed on byte for byte.
      EXPECT_EQ(splitter.Pieces(0)[0], inside);
    }
  }
}

TEST_F(FigureSplitterTest, AClosedPolylineJoinsItsOutsideEnds) {
  // A closed square around (150, 50) whose left side crosses the area's
  // right edge twice.
  const std::vector<uint8_t> square =
      SplitterPolyline({{200, 0}, {50, 0}, {50, 90}, {200, 90}, {200, 0}}, 0x0400, {}, true, 3);
  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitPolyline(square.data(), kCutArea, 3));
  ASSERT_EQ(splitter.Pieces(0).size(), 1u);
  ASSERT_EQ(splitter.Pieces(1).size(), 1u);
  // The square starts outside, at (200, 0), and a walk along it gives outside, inside, outside. As
  // its ends meet, the last run from (100, 90) and the first run to (100, 0) become one piece with
  // the old start as an inner vertex. The top side lies on the area's top line and counts as
  // inside.
  ExpectPoints(PiecePoints(splitter.Pieces(0)[0]), {{100, 0}, {50, 0}, {50, 90}, {100, 90}});
  const std::vector<uint8_t>& outside = splitter.Pieces(1)[0];
  ExpectPoints(PiecePoints(outside), {{100, 90}, {200, 90}, {200, 0}, {100, 0}});
  // Shape bits cleared, user line style and attached data carried.
  EXPECT_EQ(shared::ReadU16LE(outside.data() + 6), 0x0080);
  EXPECT_EQ(outside[18 + 32], 1);
  // A head of 18 bytes, four points of 8 and 6 bytes of line style put the attached data at 56;
  // its 3 bytes make the length 59.
  EXPECT_EQ(shared::ReadU16LE(outside.data() + 14), 18 + 32 + 6);
  EXPECT_EQ(outside[18 + 32 + 6], 0xA0);
  EXPECT_EQ(shared::ReadU16LE(outside.data() + 4), 18 + 32 + 6 + 3);
}

TEST_F(FigureSplitterTest, ATwoVertexPieceBecomesALineWithTheVertexMarks) {
  // Marks 1 and 2 at the ends; the crossing vertex gets 0.
  const std::vector<uint8_t> bent =
      SplitterPolyline({{50, 50}, {150, 50}, {150, 80}}, 0, {1, 3, 2}, false);
  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitPolyline(bent.data(), kCutArea, 3));
  ASSERT_EQ(splitter.Pieces(0).size(), 1u);
  const std::vector<uint8_t>& line = splitter.Pieces(0)[0];
  EXPECT_EQ(shared::ReadU16LE(line.data() + 2) & 0x1F, 1);
  ExpectPoints(PiecePoints(line), {{50, 50}, {100, 50}});
  EXPECT_EQ(shared::ReadU16LE(line.data() + 6), 0x0100);  // start 1, end 0
  EXPECT_EQ(shared::ReadU16LE(line.data() + 4), 32);

  ASSERT_EQ(splitter.Pieces(1).size(), 1u);
  const std::vector<uint8_t>& rest = splitter.Pieces(1)[0];
  ExpectPoints(PiecePoints(rest), {{100, 50}, {150, 50}, {150, 80}});
  // Marks 0, 3, 2: the last is not 0, so the bytes stay.
  EXPECT_EQ(shared::ReadU16LE(rest.data() + 6), 0x8000);
  EXPECT_EQ(rest[18 + 24], 0);
  EXPECT_EQ(rest[18 + 24 + 1], 3);
  EXPECT_EQ(rest[18 + 24 + 2], 2);
  // The three mark bytes take four, with the filler byte.
  EXPECT_EQ(shared::ReadU16LE(rest.data() + 4), 18 + 24 + 4);
}

TEST_F(FigureSplitterTest, AgreeingInnerMarksFoldIntoTheStyleWord) {
  // The outside piece has the marks 0, 2, 2, 0: the crossing vertex gets 0 and the rest keep
  // theirs. Both ends are 0 and the inner marks agree, so the 2 moves into bits 8 and 9 of the
  // style word (0x0200). The mark bytes and the 0x8000 flag are dropped, which leaves 18 + 32
  // bytes.
  const std::vector<uint8_t> bent =
      SplitterPolyline({{50, 50}, {150, 50}, {150, 80}, {200, 80}}, 0, {1, 2, 2, 0}, false);
  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitPolyline(bent.data(), kCutArea, 2));
  ASSERT_EQ(splitter.Pieces(1).size(), 1u);
  const std::vector<uint8_t>& rest = splitter.Pieces(1)[0];
  ExpectPoints(PiecePoints(rest), {{100, 50}, {150, 50}, {150, 80}, {200, 80}});
  EXPECT_EQ(shared::ReadU16LE(rest.data() + 6), 0x0200);
  EXPECT_EQ(shared::ReadU16LE(rest.data() + 4), 18 + 32);
  EXPECT_TRUE(splitter.Pieces(0).empty());
}

TEST_F(FigureSplitterTest, APieceOf701VerticesFailsTheCut) {
  // 699 vertices outside, then one segment into the area: the outside
  // piece has 700 vertices with the crossing; one more fails.
  for (int outside : {699, 700}) {
    std::vector<FDMPOINT> points;
    // The x values alternate between 200 and 201, so no three vertices in a row lie on one
    // straight line.
    for (int i = 0; i < outside; ++i) points.push_back({200 + (i % 2), 10 * i});
    points.push_back({50, 10 * (outside - 1)});
    std::vector<uint8_t> record = SplitterPolyline(points);
    // With 701 points the record has 18 + 8 * 701 = 5626 bytes, so neither case is skipped here.
    if (record.size() > 6500) continue;
    FigureSplitter splitter(store_);
    // The area begins at y = 6980 so that it holds the last segment in both cases: it runs at 6980
    // after 699 vertices and at 6990 after 700.
    EXPECT_EQ(splitter.SplitPolyline(record.data(), {0, 6980, 100, 7100}, 3), outside == 699)
        << outside;
  }
}

// A Bezier record (kind 9) with the given anchors and handle offsets (two
// per segment), optional node bytes.
std::vector<uint8_t> SplitterBezier(const std::vector<FDMPOINT>& anchors,
                                    const std::vector<FDMPOINT>& handles, uint16_t style,
                                    const std::vector<uint8_t>& types = {}) {
  const int n = static_cast<int>(anchors.size());
  // A head of 18 bytes, 8 per anchor and 16 per segment for its two handles make 18 + 8 * n + 16 *
  // (n - 1) = 24 * n + 2.
  std::vector<uint8_t> r(24 * n + 2, 0);
  InitFigureRecordHeader(9, r.data());
  if (!types.empty()) style |= 0x8000;
  shared::PutU16LE(r.data() + 6, style);
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) {
    shared::PutI32LE(r.data() + 18 + 8 * i, anchors[i].x);
    shared::PutI32LE(r.data() + 22 + 8 * i, anchors[i].y);
  }
  // A handle is an offset from its anchor, the first of a segment from the start, the second from
  // the end. Handles left at 0 sit on their anchors and make the segment straight, which gives
  // tests below crossings that are easy to work out.
  for (size_t i = 0; i < handles.size(); ++i) {
    shared::PutI32LE(r.data() + 18 + 8 * n + 8 * i, handles[i].x);
    shared::PutI32LE(r.data() + 22 + 8 * n + 8 * i, handles[i].y);
  }
  // As in the polyline, 0x8000 announces one byte per anchor, filled up to an even count.
  if (!types.empty()) {
    r.insert(r.end(), types.begin(), types.end());
    if (n & 1) r.push_back(0);
  }
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(r.size()));
  return r;
}

std::vector<FDMPOINT> BezierAnchors(const std::vector<uint8_t>& r) {
  std::vector<FDMPOINT> points;
  for (int i = 0; i < shared::ReadU16LE(r.data() + 16); ++i) {
    points.push_back(SplitterPointAt(r, 18 + 8 * i));
  }
  return points;
}

TEST_F(FigureSplitterTest, ABezierInsideComesWholeInModeOne) {
  const std::vector<uint8_t> curve = SplitterBezier(
      {{10, 10}, {50, 80}, {90, 20}}, {{10, 30}, {-20, 0}, {20, 0}, {0, 30}}, 0x2000 | 0x0900);
  FigureSplitter splitter(store_);
  // A Bezier curve stays within the hull of its control points. Here these lie in the area, such
  // as (10 + 10, 10 + 30) for the first handle, so nothing is cut and the marks in the style word
  // stay too.
  ASSERT_TRUE(splitter.SplitBezier(curve.data(), kCutArea, 1));
  ASSERT_EQ(splitter.Pieces(0).size(), 1u);
  EXPECT_TRUE(splitter.Pieces(1).empty());
  const std::vector<uint8_t>& piece = splitter.Pieces(0)[0];
  EXPECT_EQ(piece, curve);
}

TEST_F(FigureSplitterTest, AnOpenBezierEnteringOnceSplitsAtTheBorder) {
  // Start mark 1, end mark 2; a straight curve through x = 100 at t = 1/2.
  const std::vector<uint8_t> curve =
      SplitterBezier({{50, 50}, {150, 50}}, {{33, 0}, {-33, 0}}, 0x2000 | 0x0100 | 0x0800);
  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitBezier(curve.data(), kCutArea, 3));
  ASSERT_EQ(splitter.Pieces(0).size(), 1u);
  ASSERT_EQ(splitter.Pieces(1).size(), 1u);
  const std::vector<uint8_t>& in = splitter.Pieces(0)[0];
  const std::vector<uint8_t>& out = splitter.Pieces(1)[0];
  // The control points have x = 50, 83, 117 and 150, so at t = 1/2 x is (50 + 3 * 83 + 3 * 117 +
  // 150) / 8 = 100. That point becomes the end of one piece and the start of the other, without a
  // mark on either.
  ExpectPoints(BezierAnchors(in), {{50, 50}, {100, 50}});
  ExpectPoints(BezierAnchors(out), {{100, 50}, {150, 50}});
  EXPECT_EQ(shared::ReadU16LE(in.data() + 6), 0x2000 | 0x0100);
  EXPECT_EQ(shared::ReadU16LE(out.data() + 6), 0x2000 | 0x0800);
  // de Casteljau halves of the handles in 16.16 fixed point, truncated:
  // 50 + 33 / 2 gives 66, 117 + 33 / 2 gives 133.
  EXPECT_EQ(SplitterPointAt(in, 34).x, 16);
  // With two anchors the handles start at 18 + 16 = 34, and the second is at 42. It is stored
  // relative to the end anchor: 133 - 150 = -17.
  EXPECT_EQ(SplitterPointAt(out, 42).x, -17);
  EXPECT_EQ(shared::ReadU16LE(in.data() + 4), 50);
}

TEST_F(FigureSplitterTest, AClosedBezierCrossedTwiceGivesOneOpenPiecePerSide) {
  const std::vector<uint8_t> curve = SplitterBezier(
      {{50, 20}, {150, 20}, {150, 80}, {50, 80}, {50, 20}}, std::vector<FDMPOINT>(8), 0x4000);
  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitBezier(curve.data(), kCutArea, 3));
  ASSERT_EQ(splitter.Pieces(0).size(), 1u);
  ASSERT_EQ(splitter.Pieces(1).size(), 1u);
  const std::vector<uint8_t>& in = splitter.Pieces(0)[0];
  const std::vector<uint8_t>& out = splitter.Pieces(1)[0];
  // The curve starts inside, at (50, 20). Its last run from (100, 80) and its first run to (100,
  // 20) become one piece through the old start. Neither piece is closed any more, so the bit
  // 0x4000 is gone from both.
  ExpectPoints(BezierAnchors(out), {{100, 20}, {150, 20}, {150, 80}, {100, 80}});
  ExpectPoints(BezierAnchors(in), {{100, 80}, {50, 80}, {50, 20}, {100, 20}});
  EXPECT_EQ(shared::ReadU16LE(in.data() + 6) & 0x4000, 0);
  EXPECT_EQ(shared::ReadU16LE(out.data() + 6) & 0x4000, 0);
}

TEST_F(FigureSplitterTest, ABezierAlongTheTopEdgeIsInsideUnlessBordersAreExcluded) {
  const std::vector<uint8_t> curve =
      SplitterBezier({{20, 0}, {80, 0}}, {{10, 0}, {-10, 0}}, 0x2000);
  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitBezier(curve.data(), kCutArea, 1));
  EXPECT_EQ(splitter.Pieces(0).size(), 1u);

  FigureSplitter excluding(store_);
  // A curve lying on the border counts as inside by default. The exclusion has to be set before
  // the split, and then the same curve gives no inside piece.
  excluding.SetBorderExclusion(true);
  ASSERT_TRUE(excluding.SplitBezier(curve.data(), kCutArea, 1));
  EXPECT_TRUE(excluding.Pieces(0).empty());
}

TEST_F(FigureSplitterTest, BezierNodeBytesFollowThePieces) {
  // Types 1, 0x31, 0x02, 2 at the anchors; the cut at x = 100 lies on the
  // last segment.
  const std::vector<uint8_t> curve =
      SplitterBezier({{20, 50}, {40, 50}, {60, 50}, {140, 50}}, std::vector<FDMPOINT>(6), 0x2000,
                     {1, 0x31, 0x02, 2});
  FigureSplitter splitter(store_);
  ASSERT_TRUE(splitter.SplitBezier(curve.data(), kCutArea, 3));
  ASSERT_EQ(splitter.Pieces(0).size(), 1u);
  const std::vector<uint8_t>& in = splitter.Pieces(0)[0];
  ExpectPoints(BezierAnchors(in), {{20, 50}, {40, 50}, {60, 50}, {100, 50}});
  ASSERT_NE(shared::ReadU16LE(in.data() + 6) & 0x8000, 0);
  // The node bytes come after the anchors and handles, at 24 * 4 + 2 = 98 in a piece of four
  // anchors. The three old anchors keep their bytes, and the one made by the cut gets 0.
  const uint8_t* types = in.data() + 24 * 4 + 2;
  EXPECT_EQ(types[0], 1);
  EXPECT_EQ(types[1], 0x31);
  EXPECT_EQ(types[2], 0x02);
  EXPECT_EQ(types[3], 0);
  EXPECT_EQ(shared::ReadU16LE(in.data() + 4), 24 * 4 + 2 + 4);
  ASSERT_EQ(splitter.Pieces(1).size(), 1u);
  // Types 0 and 2 of a two-anchor piece fold into the style word.
  const std::vector<uint8_t>& out = splitter.Pieces(1)[0];
  // As start 0 and end 2 they give 0x0800, and the 0x8000 flag for separate bytes is cleared.
  EXPECT_EQ(shared::ReadU16LE(out.data() + 6) & 0x8F00, 0x0800);
}

TEST(FigureSplitterBezierCrossings, CrossingsLieOnTheBorderAtWholeSteps) {
  const CubicSegment curve{{-40, 30}, {40, 160}, {120, -60}, {180, 60}};
  std::vector<FigureSplitter::Crossing> crossings;
  int side = -1;
  EXPECT_EQ(FigureSplitter::FindSegmentCrossings(curve, &crossings, kCutArea, &side, false), 0);
  EXPECT_EQ(side, 1);
  // The curve starts left of the area and ends right of it, so having come in it must also go out
  // again.
  ASSERT_GE(crossings.size(), 2u);
  int previous = -1;
  for (const FigureSplitter::Crossing& c : crossings) {
    // The parameters rise strictly and stay below 256, so the crossings come in the order of the
    // curve and none is reported twice.
    EXPECT_GT(c.parameter, previous);
    EXPECT_LT(c.parameter, 256);
    previous = c.parameter;
    const bool onBorder = c.point.x == 0 || c.point.x == 100 || c.point.y == 0 || c.point.y == 100;
    EXPECT_TRUE(onBorder) << c.point.x << "," << c.point.y;
  }
  // With true as the last argument the search ends at the first crossing. The list held at least
  // two entries before, so a size of 1 also shows that old entries are removed.
  EXPECT_EQ(FigureSplitter::FindSegmentCrossings(curve, &crossings, kCutArea, &side, true), 0);
  EXPECT_EQ(crossings.size(), 1u);
}

TEST(FigureSplitterBezierCrossings, StraightSegmentsOnABorderLine) {
  // Answer 2 is a segment along the border, 1 one that lies on a border line but sticks out past
  // the corner, 0 the rest. The third row shares just the corner (100, 0) with the area. In the
  // last row both ends are on the border, but one control point is a unit off the line.
  const struct {
    CubicSegment segment;
    int answer;
  } cases[] = {
      {{{20, 0}, {30, 0}, {40, 0}, {80, 0}}, 2},
      {{{-20, 0}, {30, 0}, {40, 0}, {80, 0}}, 1},
      {{{100, 0}, {120, 0}, {130, 0}, {150, 0}}, 0},
      {{{100, 10}, {100, 20}, {100, 30}, {100, 100}}, 2},
      {{{20, 0}, {30, 1}, {40, 0}, {80, 0}}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FigureSplitter::ClassifyStraightSegment(c.segment, kCutArea), c.answer);
  }
  // For a point the numbers read differently: 2 is on the border, 1 inside and 0 outside.
  EXPECT_EQ(FigureSplitter::ClassifyPoint({0, 50}, kCutArea), 2);
  EXPECT_EQ(FigureSplitter::ClassifyPoint({1, 50}, kCutArea), 1);
  EXPECT_EQ(FigureSplitter::ClassifyPoint({-1, 50}, kCutArea), 0);
}

TEST(FigureSplitterBezierRestart, AClosedCurveRestartsAtAPointOfASegment) {
  const BezierCurve square =
      BezierCurve::Read(SplitterBezier({{0, 0}, {200, 0}, {200, 200}, {0, 200}, {0, 0}},
                                       std::vector<FDMPOINT>(8), 0x4000 | 0x0500, {1, 1, 1, 1, 1})
                            .data());
  BezierCurve out;
  // Segments count from 1, so 2 is the side from (200, 0) to (200, 200), and 32768 is half of the
  // 16-bit parameter range. The new anchor takes the point passed in, (200, 77), not the middle of
  // the side, (200, 100). It both begins and ends the list, so the four segments become five.
  ASSERT_TRUE(FigureSplitter::SplitBezierAtParameter(square, &out, {200, 77}, 2, 32768, true));
  ExpectPoints(out.anchors, {{200, 77}, {200, 200}, {0, 200}, {0, 0}, {200, 0}, {200, 77}});
  EXPECT_EQ(out.handles.size(), 5u);
  // The anchor of the cut has type 0 at both ends, and the start mark bits of the style word are
  // cleared to match.
  EXPECT_EQ(out.types, (std::vector<uint8_t>{0, 1, 1, 1, 1, 0}));
  EXPECT_EQ(out.Style() & 0x0300, 0);

  // On an anchor: rotated without a new segment.
  ASSERT_TRUE(FigureSplitter::SplitBezierAtParameter(square, &out, {}, 2, 0xFFFF, false));
  ExpectPoints(out.anchors, {{200, 200}, {0, 200}, {0, 0}, {200, 0}, {200, 200}});
  // The curve's own start: a copy.
  ASSERT_TRUE(FigureSplitter::SplitBezierAtParameter(square, &out, {}, 1, 0, false));
  ExpectPoints(out.anchors, square.anchors);
}

// A fill (kind 10) of closed polyline outlines.
std::vector<uint8_t> SplitterFill(const std::vector<std::vector<FDMPOINT>>& outlines,
                                  uint16_t flags = 0) {
  std::vector<uint8_t> r(6500, 0);
  InitFigureRecordHeader(10, r.data());
  figures::InitFillRecord(r.data());
  shared::PutU16LE(r.data() + figures::kFillFlagsAt, flags);
  const int count = static_cast<int>(outlines.size());
  // The table has one 16-bit offset per outline, and the outlines follow it without gaps. With a
  // single outline that one starts at 46, the offset by which tests below reach into a fill.
  size_t at = figures::kFillTableAt + 2 * count;
  for (int i = 0; i < count; ++i) {
    shared::PutU16LE(r.data() + figures::kFillTableAt + 2 * i, static_cast<uint16_t>(at));
    const std::vector<uint8_t> outline = SplitterPolyline(outlines[i], 0x0400);
    std::copy(outline.begin(), outline.end(), r.begin() + at);
    at += outline.size();
  }
  shared::PutU16LE(r.data() + figures::kFillOutlineCountAt, static_cast<uint16_t>(count));
  // The length is known once the outlines are placed; the unused rest of the buffer is then cut
  // off.
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(at));
  r.resize(at);
  return r;
}

// Repeats the first corner as the fifth point, which closes the ring. The order is top-left,
// top-right, bottom-right, bottom-left, and the expected pieces below keep that direction.
std::vector<FDMPOINT> Square(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {{left, top}, {right, top}, {right, bottom}, {left, bottom}, {left, top}};
}

TEST_F(FigureSplitterTest, AFillCrossedOnOneSideGivesAFillPerSide) {
  const std::vector<uint8_t> fill = SplitterFill({Square(50, 50, 150, 150)});
  ASSERT_TRUE(FigureSplitter::CanCutFillOutlines(fill.data()));
  FigureSplitter splitter(store_);
  std::vector<FigureSplitter::FillOutlines> inside, outside;
  // The third argument is a side, 0 inside or 1 outside, and not a mode as in the other splits.
  // The result is a list of fills, each a list of outline records, so [0][0] is the first outline
  // of the first fill.
  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 0, &inside));
  ASSERT_EQ(inside.size(), 1u);
  ASSERT_EQ(inside[0].size(), 1u);
  const std::vector<uint8_t>& in = inside[0][0];
  // The outline leaves the area at (100, 50) and comes back at (50, 100). The gap is closed along
  // the border through the area's corner (100, 100), and the ring is marked as closed again with
  // 0x0400.
  ExpectPoints(PiecePoints(in), {{50, 100}, {50, 50}, {100, 50}, {100, 100}, {50, 100}});
  EXPECT_EQ(shared::ReadU16LE(in.data() + 6) & 0x0C00, 0x0400);
  EXPECT_EQ(shared::ReadU16LE(in.data() + 4), 18 + 40);

  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 1, &outside));
  ASSERT_EQ(outside.size(), 1u);
  ASSERT_EQ(outside[0].size(), 1u);
  ExpectPoints(PiecePoints(outside[0][0]),
               {{100, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 100}, {100, 100}, {100, 50}});
}

TEST_F(FigureSplitterTest, AFillAroundTheAreaGivesTheRectangleAndAHole) {
  const std::vector<uint8_t> fill = SplitterFill({Square(-100, -100, 200, 200)});
  FigureSplitter splitter(store_);
  std::vector<FigureSplitter::FillOutlines> inside, outside;
  // The outline does not meet the border, so there are no pieces to join. The inside part is the
  // rectangle of the area itself; on the outside that rectangle is added as a second outline, a
  // hole in the first.
  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 0, &inside));
  ASSERT_EQ(inside.size(), 1u);
  ASSERT_EQ(inside[0].size(), 1u);
  ExpectPoints(PiecePoints(inside[0][0]), Square(0, 0, 100, 100));

  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 1, &outside));
  ASSERT_EQ(outside.size(), 1u);
  ASSERT_EQ(outside[0].size(), 2u);
  ExpectPoints(PiecePoints(outside[0][0]), Square(-100, -100, 200, 200));
  ExpectPoints(PiecePoints(outside[0][1]), Square(0, 0, 100, 100));
}

TEST_F(FigureSplitterTest, AFillWithAHoleCutThroughBothOutlinesJoinsThemAlongTheBorder) {
  const std::vector<uint8_t> fill =
      SplitterFill({Square(20, 20, 180, 180), Square(60, 60, 140, 140)});
  FigureSplitter splitter(store_);
  std::vector<FigureSplitter::FillOutlines> inside, outside;
  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 0, &inside));
  ASSERT_EQ(inside.size(), 1u);
  ASSERT_EQ(inside[0].size(), 1u);
  // The outer square is cut at (100, 20) and (20, 100), the hole at (100, 60) and (60, 100). The
  // border is followed where it lies in the filled part, from (100, 20) to (100, 60) and from (60,
  // 100) to (20, 100), which joins the two cut outlines into one ring.
  ExpectPoints(PiecePoints(inside[0][0]),
               {{20, 100}, {20, 20}, {100, 20}, {100, 60}, {60, 60}, {60, 100}, {20, 100}});

  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 1, &outside));
  ASSERT_EQ(outside.size(), 1u);
  ASSERT_EQ(outside[0].size(), 1u);
  // The outside ring uses the same two stretches of the border in the opposite direction.
  ExpectPoints(PiecePoints(outside[0][0]), {{100, 20},
                                            {180, 20},
                                            {180, 180},
                                            {20, 180},
                                            {20, 100},
                                            {60, 100},
                                            {60, 140},
                                            {140, 140},
                                            {140, 60},
                                            {100, 60},
                                            {100, 20}});
}

TEST_F(FigureSplitterTest, AFillTouchingTheBorderFromOutsideHasNoInsidePart) {
  // The left side of the square lies on x = 100, the right border of the area. A shared border
  // line without any common surface gives no inside part, and the square stays whole outside.
  const std::vector<uint8_t> fill = SplitterFill({Square(100, 20, 180, 80)});
  FigureSplitter splitter(store_);
  std::vector<FigureSplitter::FillOutlines> inside, outside;
  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 0, &inside));
  EXPECT_TRUE(inside.empty());
  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 1, &outside));
  ASSERT_EQ(outside.size(), 1u);
  ExpectPoints(PiecePoints(outside[0][0]), Square(100, 20, 180, 80));
}

TEST_F(FigureSplitterTest, FillStyle2CutsEachOutlineByItself) {
  // A square inside a square, both crossing the right border.
  const std::vector<std::vector<FDMPOINT>> outlines{Square(50, 50, 150, 150),
                                                    Square(70, 70, 130, 130)};
  FigureSplitter splitter(store_);
  std::vector<FigureSplitter::FillOutlines> together, apart;
  // Without the flag the inner square is a hole, and both cut outlines join into one ring of seven
  // points between the squares. With kFillStyle2 each outline is closed along the border by
  // itself, through (100, 100), and the two stay separate outlines of one fill.
  ASSERT_TRUE(splitter.SplitFillOutlines(SplitterFill(outlines).data(), kCutArea, 0, &together));
  ASSERT_EQ(together.size(), 1u);
  ASSERT_EQ(together[0].size(), 1u);
  ExpectPoints(PiecePoints(together[0][0]),
               {{50, 100}, {50, 50}, {100, 50}, {100, 70}, {70, 70}, {70, 100}, {50, 100}});

  ASSERT_TRUE(splitter.SplitFillOutlines(SplitterFill(outlines, figures::kFillStyle2).data(),
                                         kCutArea, 0, &apart));
  ASSERT_EQ(apart.size(), 1u);
  ASSERT_EQ(apart[0].size(), 2u);
  ExpectPoints(PiecePoints(apart[0][0]), {{50, 100}, {50, 50}, {100, 50}, {100, 100}, {50, 100}});
  ExpectPoints(PiecePoints(apart[0][1]), {{70, 100}, {70, 70}, {100, 70}, {100, 100}, {70, 100}});
}

// A fill of one arc outline (kind 4) of radius r about (x, y); style bit
// 9 closes it by its chord, clear through its centre.
std::vector<uint8_t> ArcFill(int32_t x, int32_t y, int16_t r, uint16_t start, uint16_t end,
                             uint16_t style) {
  std::vector<uint8_t> circle(34, 0);
  InitFigureRecordHeader(4, circle.data());
  shared::PutU16LE(circle.data() + 4, 34);
  shared::PutU16LE(circle.data() + 6, style);
  shared::PutI32LE(circle.data() + 16, x);
  shared::PutI32LE(circle.data() + 20, y);
  shared::PutU16LE(circle.data() + 24, static_cast<uint16_t>(r));
  shared::PutU16LE(circle.data() + 26, static_cast<uint16_t>(r));
  shared::PutU16LE(circle.data() + 28, start);
  shared::PutU16LE(circle.data() + 30, end);
  std::vector<uint8_t> fill(6500, 0);
  InitFigureRecordHeader(10, fill.data());
  figures::InitFillRecord(fill.data());
  // The table has one entry, and the outline comes right behind it, at 46.
  shared::PutU16LE(fill.data() + figures::kFillTableAt, 46);
  std::copy(circle.begin(), circle.end(), fill.begin() + 46);
  shared::PutU16LE(fill.data() + figures::kFillOutlineCountAt, 1);
  shared::PutU16LE(fill.data() + 4, 46 + 34);
  fill.resize(46 + 34);
  return fill;
}

// A fill of one circle outline (kind 4) of radius r about (x, y).
std::vector<uint8_t> CircleFill(int32_t x, int32_t y, int16_t r) {
  return ArcFill(x, y, r, 0, 23040, 0);
}

TEST_F(FigureSplitterTest, AnEllipseOutlineStaysWholeUnlessItCrossesTheBorder) {
  const struct {
    int32_t x, y;
    size_t inside, outside;
  } cases[] = {{50, 50, 1, 0}, {300, 50, 0, 1}};
  for (const auto& c : cases) {
    const std::vector<uint8_t> fill = CircleFill(c.x, c.y, 20);
    FigureSplitter splitter(store_);
    std::vector<FigureSplitter::FillOutlines> sides[2];
    for (int side : {0, 1}) {
      ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, side, &sides[side]));
    }
    ASSERT_EQ(sides[0].size(), c.inside) << c.x;
    ASSERT_EQ(sides[1].size(), c.outside) << c.x;
    // The kept outline must equal the arc record behind the table, so an ellipse that is not cut
    // is not turned into a curve either.
    const std::vector<uint8_t>& kept = (c.inside ? sides[0] : sides[1])[0][0];
    EXPECT_EQ(kept, std::vector<uint8_t>(fill.begin() + 46, fill.end()));
  }
}

TEST_F(FigureSplitterTest, AnEllipseOutlineCrossingTheBorderBecomesCurvePieces) {
  const std::vector<uint8_t> fill = CircleFill(100, 50, 20);
  FigureSplitter splitter(store_);
  for (int side : {0, 1}) {
    std::vector<FigureSplitter::FillOutlines> fills;
    ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, side, &fills));
    ASSERT_EQ(fills.size(), 1u) << side;
    ASSERT_EQ(fills[0].size(), 1u) << side;
    const std::vector<uint8_t>& outline = fills[0][0];
    // The outline is now a Bezier (kind 9), because part of it runs straight along the border,
    // which an ellipse record cannot describe.
    EXPECT_EQ(shared::ReadU16LE(outline.data() + 2) & 0x1F, 9);
    for (FDMPOINT p : BezierAnchors(outline)) {
      // Anchors on x = 100 itself are allowed on both sides, since the crossings belong to both
      // pieces.
      EXPECT_EQ(side == 0 ? p.x <= 100 : p.x >= 100, true) << side << ": " << p.x;
    }
  }
}

constexpr uint16_t kChordClosure = 0x0200;

// Compares exactly, so a crossing must come out at the expected whole numbers. Reading through
// PiecePoints makes it work for polyline and Bezier outlines alike.
bool HasAnchor(const std::vector<uint8_t>& outline, FDMPOINT p) {
  for (FDMPOINT q : PiecePoints(outline)) {
    if (q.x == p.x && q.y == p.y) return true;
  }
  return false;
}

TEST_F(FigureSplitterTest, AnArcOutlineClosesThroughItsCentreUnlessBit9ClosesItByItsChord) {
  // A quarter of the circle of radius 100 about the origin, from (100, 0)
  // to (0, 100), cut by the area left of x = 50: the pie's inside part has
  // the centre as a corner and its radius along y = 0 meets the border at
  // (50, 0); the chord x + y = 100 meets it at (50, 50) instead.
  const FDMRECT left{-50, -50, 50, 150};
  const FDMPOINT centre{0, 0};
  struct Case {
    const char* what;
    uint16_t style;
    bool centreCorner;
    FDMPOINT closingCrossing;
  };
  const Case cases[] = {{"pie", 0, true, {50, 0}}, {"chord", kChordClosure, false, {50, 50}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> fill = ArcFill(0, 0, 100, 0, 5760, c.style);
    FigureSplitter splitter(store_);
    std::vector<FigureSplitter::FillOutlines> sides[2];
    for (int side : {0, 1}) {
      ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), left, side, &sides[side]));
      ASSERT_EQ(sides[side].size(), 1u) << side;
      ASSERT_EQ(sides[side][0].size(), 1u) << side;
    }
    const std::vector<uint8_t>& inside = sides[0][0][0];
    const std::vector<uint8_t>& outside = sides[1][0][0];
    // The centre lies left of x = 50, so it is a corner of the pie's inside part and not of the
    // outside one. Closed by the chord, the outline does not touch it at all.
    EXPECT_EQ(HasAnchor(inside, centre), c.centreCorner);
    EXPECT_FALSE(HasAnchor(outside, centre));
    EXPECT_TRUE(HasAnchor(inside, c.closingCrossing));
    EXPECT_TRUE(HasAnchor(outside, c.closingCrossing));
    for (FDMPOINT p : PiecePoints(inside)) {
      EXPECT_EQ(FigureSplitter::PointInRect(p, left), 1) << p.x << "," << p.y;
    }
  }
}

TEST_F(FigureSplitterTest, AnArcOutlineMeetsTheAreaByWhatClosesItToo) {
  // The arc from 30 to 60 degrees of the circle of radius 100 about the
  // origin lies in the box (50, 50)-(87, 87), away from the centre.
  const uint16_t from = 1920, to = 3840;
  const FDMPOINT centre{0, 0};
  {
    SCOPED_TRACE("the pie's corner in an area the arc's box misses");
    const FDMRECT aroundCentre{-20, -20, 20, 20};
    const std::vector<uint8_t> fill = ArcFill(0, 0, 100, from, to, 0);
    FigureSplitter splitter(store_);
    std::vector<FigureSplitter::FillOutlines> inside, outside;
    ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), aroundCentre, 0, &inside));
    ASSERT_EQ(inside.size(), 1u);
    ASSERT_EQ(inside[0].size(), 1u);
    EXPECT_TRUE(HasAnchor(inside[0][0], centre));
    // The area's corner (20, 20) lies at 45 degrees, between the two radii at 30 and 60, so the
    // border between the crossings runs through it.
    EXPECT_TRUE(HasAnchor(inside[0][0], {20, 20}));
    ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), aroundCentre, 1, &outside));
    ASSERT_EQ(outside.size(), 1u);
    ASSERT_EQ(outside[0].size(), 1u);
    EXPECT_FALSE(HasAnchor(outside[0][0], centre));
    EXPECT_EQ(shared::ReadU16LE(outside[0][0].data() + 2) & 0x1F, 9);
  }
  {
    SCOPED_TRACE("an arc in the area whose pie reaches out of it");
    const FDMRECT aroundArc{40, 40, 120, 120};
    const std::vector<uint8_t> fill = ArcFill(0, 0, 100, from, to, 0);
    FigureSplitter splitter(store_);
    std::vector<FigureSplitter::FillOutlines> inside, outside;
    ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), aroundArc, 0, &inside));
    ASSERT_EQ(inside.size(), 1u);
    ASSERT_EQ(inside[0].size(), 1u);
    EXPECT_FALSE(HasAnchor(inside[0][0], centre));
    // The area's corner (40, 40) also lies at 45 degrees. Here it cuts off the tip of the pie, so
    // the centre ends up in the outside part although the whole arc is inside.
    EXPECT_TRUE(HasAnchor(inside[0][0], {40, 40}));
    ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), aroundArc, 1, &outside));
    ASSERT_EQ(outside.size(), 1u);
    ASSERT_EQ(outside[0].size(), 1u);
    EXPECT_TRUE(HasAnchor(outside[0][0], centre));
  }
  // Closed by its chord the same arc stays whole on the side of its box.
  const std::vector<uint8_t> chord = ArcFill(0, 0, 100, from, to, kChordClosure);
  const std::vector<uint8_t> record(chord.begin() + 46, chord.end());
  // Without the two radii the shape does not reach beyond the box of the arc, which lies clear of
  // the first area and within the second, so nothing is cut.
  const struct {
    FDMRECT area;
    int side;
  } whole[] = {{{-20, -20, 20, 20}, 1}, {{40, 40, 120, 120}, 0}};
  for (const auto& w : whole) {
    SCOPED_TRACE(w.side);
    FigureSplitter splitter(store_);
    std::vector<FigureSplitter::FillOutlines> sides[2];
    for (int side : {0, 1}) {
      ASSERT_TRUE(splitter.SplitFillOutlines(chord.data(), w.area, side, &sides[side]));
    }
    // The side that does not hold the outline gets no fill at all, not a fill without outlines.
    EXPECT_TRUE(sides[1 - w.side].empty());
    ASSERT_EQ(sides[w.side].size(), 1u);
    ASSERT_EQ(sides[w.side][0].size(), 1u);
    EXPECT_EQ(sides[w.side][0][0], record);
  }
}

// A fill of one free-curve outline (kind 8) through the points.
std::vector<uint8_t> FreeCurveFill(const std::vector<FDMPOINT>& points) {
  std::vector<uint8_t> fill = SplitterFill({points});
  // Turns the polyline outline at 46 into a free curve by changing its kind word; the count and
  // the points stay where they are.
  shared::PutU16LE(fill.data() + 46 + 2, 0x6008);
  shared::PutU16LE(fill.data() + 46 + 6, 0);  // an open curve
  return fill;
}

TEST_F(FigureSplitterTest, FillsOfFreeCurveOutlinesAreCut) {
  // A fill without outlines cannot be cut, and neither can one whose outline is a line (kind 1).
  EXPECT_FALSE(FigureSplitter::CanCutFillOutlines(SplitterFill({}).data()));
  EXPECT_TRUE(FigureSplitter::CanCutFillOutlines(FreeCurveFill(Square(0, 0, 10, 10)).data()));
  std::vector<uint8_t> lineFill = SplitterFill({Square(0, 0, 10, 10)});
  shared::PutU16LE(lineFill.data() + 46 + 2, 0x6001);
  EXPECT_FALSE(FigureSplitter::CanCutFillOutlines(lineFill.data()));
}

TEST_F(FigureSplitterTest, AFreeCurveOutlineMeetingTheAreaIsCutAsAPolyline) {
  struct Case {
    const char* what;
    std::vector<FDMPOINT> curve;
    std::vector<FDMPOINT> inside;
    std::vector<FDMPOINT> outside;
  };
  // The curves are open, so the fill is closed by the chord from the last point to the first. In
  // the first row that chord is x = 50 and gives the crossing (50, 100). In the second the curve
  // itself runs round the area and the chord y = 50 cuts through it, so the area's upper half is
  // inside.
  const Case cases[] = {
      {"crossing the border",
       {{50, 50}, {150, 50}, {150, 150}, {50, 150}},
       {{50, 100}, {50, 50}, {100, 50}, {100, 100}, {50, 100}},
       {{100, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 100}, {100, 100}, {100, 50}}},
      {"meeting the area only by its closing chord",
       {{150, 50}, {150, -50}, {-50, -50}, {-50, 50}},
       {{0, 50}, {100, 50}, {100, 0}, {0, 0}, {0, 50}},
       {{100, 50},
        {150, 50},
        {150, -50},
        {-50, -50},
        {-50, 50},
        {0, 50},
        {0, 0},
        {100, 0},
        {100, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<uint8_t> fill = FreeCurveFill(c.curve);
    FigureSplitter splitter(store_);
    std::vector<FigureSplitter::FillOutlines> fills[2];
    for (int side : {0, 1}) {
      ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, side, &fills[side]));
      ASSERT_EQ(fills[side].size(), 1u);
      ASSERT_EQ(fills[side][0].size(), 1u);
      // Cut outlines come back as polylines (kind 6), not as free curves.
      EXPECT_EQ(shared::ReadU16LE(fills[side][0][0].data() + 2) & 0x1F, 6);
    }
    ExpectPoints(PiecePoints(fills[0][0][0]), c.inside);
    ExpectPoints(PiecePoints(fills[1][0][0]), c.outside);
  }
}

TEST_F(FigureSplitterTest, AFreeCurveOutlineAwayFromTheAreaStaysWhole) {
  // An open curve right of the area, its chord too.
  const std::vector<uint8_t> fill = FreeCurveFill({{150, 10}, {250, 10}, {250, 90}, {150, 90}});
  const uint8_t* curve = fill.data() + 46;
  FigureSplitter splitter(store_);
  std::vector<FigureSplitter::FillOutlines> inside, outside;
  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 0, &inside));
  EXPECT_TRUE(inside.empty());
  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 1, &outside));
  ASSERT_EQ(outside.size(), 1u);
  ASSERT_EQ(outside[0].size(), 1u);
  const std::vector<uint8_t>& kept = outside[0][0];
  ASSERT_EQ(kept.size(), shared::ReadU16LE(curve + 4));
  // The outline is still a free curve: it is copied byte for byte and not turned into a polyline,
  // as a cut one would be.
  EXPECT_TRUE(std::equal(kept.begin(), kept.end(), curve));
}

TEST_F(FigureSplitterTest, ACurvedFillOutlineIsJoinedAlongTheBorderAsACurve) {
  // A closed Bezier square (50, 50)-(150, 150), its top side bulging up.
  std::vector<FDMPOINT> handles(8);
  // The first two handles belong to the top side and lift its middle to y = 50 - 0.75 * 30 = 27.5.
  // That is still below the area's top line, so the outline meets the border at x = 100 and y =
  // 100 alone.
  handles[0] = {30, -30};
  handles[1] = {-30, -30};
  const std::vector<uint8_t> curve =
      SplitterBezier({{50, 50}, {150, 50}, {150, 150}, {50, 150}, {50, 50}}, handles, 0x6000);
  std::vector<uint8_t> fill(6500, 0);
  InitFigureRecordHeader(10, fill.data());
  figures::InitFillRecord(fill.data());
  shared::PutU16LE(fill.data() + figures::kFillTableAt, 46);
  std::copy(curve.begin(), curve.end(), fill.begin() + 46);
  shared::PutU16LE(fill.data() + figures::kFillOutlineCountAt, 1);
  shared::PutU16LE(fill.data() + 4, static_cast<uint16_t>(46 + curve.size()));
  ASSERT_TRUE(FigureSplitter::CanCutFillOutlines(fill.data()));

  FigureSplitter splitter(store_);
  std::vector<FigureSplitter::FillOutlines> inside;
  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 0, &inside));
  ASSERT_EQ(inside.size(), 1u);
  ASSERT_EQ(inside[0].size(), 1u);
  const std::vector<uint8_t>& outline = inside[0][0];
  EXPECT_EQ(shared::ReadU16LE(outline.data() + 2) & 0x1F, 9);
  EXPECT_NE(shared::ReadU16LE(outline.data() + 6) & 0x4000, 0);
  const std::vector<FDMPOINT> anchors = BezierAnchors(outline);
  // The five anchors are the two crossings, the corner (50, 50), the area's corner (100, 100) and
  // the start repeated at the end.
  ASSERT_EQ(anchors.size(), 5u);
  EXPECT_EQ(anchors.front().x, anchors.back().x);
  EXPECT_EQ(anchors.front().y, anchors.back().y);
  // The inside corner of the area is an anchor, every anchor lies in it.
  bool corner = false;
  for (FDMPOINT p : anchors) {
    EXPECT_EQ(FigureSplitter::PointInRect(p, kCutArea), 1) << p.x << "," << p.y;
    corner = corner || (p.x == 100 && p.y == 100);
  }
  EXPECT_TRUE(corner);
  // 24 * 5 + 2 is the size for five anchors and their handles, so no node bytes follow.
  EXPECT_EQ(shared::ReadU16LE(outline.data() + 4), 24 * 5 + 2);
}

TEST_F(FigureSplitterTest, TheRectangleInsideACurvedOutlineIsAPolyline) {
  // With no handles given, the curve is a square of straight segments that lies completely around
  // the area.
  const std::vector<uint8_t> curve = SplitterBezier(
      {{-100, -100}, {200, -100}, {200, 200}, {-100, 200}, {-100, -100}}, {}, 0x6000);
  std::vector<uint8_t> curveFill(6500, 0);
  InitFigureRecordHeader(10, curveFill.data());
  figures::InitFillRecord(curveFill.data());
  shared::PutU16LE(curveFill.data() + figures::kFillTableAt, 46);
  std::copy(curve.begin(), curve.end(), curveFill.begin() + 46);
  shared::PutU16LE(curveFill.data() + figures::kFillOutlineCountAt, 1);
  shared::PutU16LE(curveFill.data() + 4, static_cast<uint16_t>(46 + curve.size()));
  curveFill.resize(46 + curve.size());
  const struct {
    const char* what;
    std::vector<uint8_t> fill;
  } cases[] = {{"a closed Bezier around the area", curveFill},
               {"a circle around the area", CircleFill(50, 50, 500)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FigureSplitter splitter(store_);
    std::vector<FigureSplitter::FillOutlines> inside;
    ASSERT_TRUE(splitter.SplitFillOutlines(c.fill.data(), kCutArea, 0, &inside));
    ASSERT_EQ(inside.size(), 1u);
    ASSERT_EQ(inside[0].size(), 1u);
    const std::vector<uint8_t>& rectangle = inside[0][0];
    // The inside part is the area's own rectangle, so it is a polyline for the Bezier and the
    // circle alike, instead of taking the kind of the outline around it.
    EXPECT_EQ(shared::ReadU16LE(rectangle.data() + 2) & 0x1F, 6);
    EXPECT_EQ(shared::ReadU16LE(rectangle.data() + 4), rectangle.size());
    ExpectPoints(PiecePoints(rectangle), Square(0, 0, 100, 100));
  }
}

TEST_F(FigureSplitterTest, AFillEqualToTheAreaIsWhollyInside) {
  std::vector<uint8_t> fill = SplitterFill({Square(0, 0, 100, 100)});
  // Sets the right and bottom of the fill's bounds to 100, so that the bounds agree with the area
  // as the outline does.
  shared::PutI32LE(fill.data() + figures::kFillBoundsAt + 8, 100);
  shared::PutI32LE(fill.data() + figures::kFillBoundsAt + 12, 100);
  FigureSplitter splitter(store_);
  std::vector<FigureSplitter::FillOutlines> inside, outside;
  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 0, &inside));
  ASSERT_EQ(inside.size(), 1u);
  ExpectPoints(PiecePoints(inside[0][0]), Square(0, 0, 100, 100));
  ASSERT_TRUE(splitter.SplitFillOutlines(fill.data(), kCutArea, 1, &outside));
  EXPECT_TRUE(outside.empty());
}

TEST_F(FigureSplitterTest, AnOutlineTouchingTwoOutputFillsMergesThem) {
  const std::vector<FDMPOINT> a = Square(10, 10, 30, 30), b = Square(60, 10, 80, 30);
  FigureSplitter splitter(store_);
  std::vector<FigureSplitter::FillOutlines> apart, merged;
  // Two squares that lie apart come back as two fills. The third square encloses both and so
  // belongs with each of them, which makes one fill of three outlines.
  ASSERT_TRUE(splitter.SplitFillOutlines(SplitterFill({a, b}).data(), kCutArea, 0, &apart));
  EXPECT_EQ(apart.size(), 2u);
  ASSERT_TRUE(splitter.SplitFillOutlines(SplitterFill({a, b, Square(5, 5, 90, 40)}).data(),
                                         kCutArea, 0, &merged));
  ASSERT_EQ(merged.size(), 1u);
  EXPECT_EQ(merged[0].size(), 3u);
}

TEST_F(FigureSplitterTest, FreeCurvePiecesBecomePolylinesAndTracesStayTraces) {
  const struct {
    uint16_t kindWord, style;
    uint16_t pieceKind, pieceShape;
  } cases[] = {{0x6008, 0x0000, 6, 0x0000}, {0x6006, 0x0C00, 6, 0x0C00}, {0x6006, 0x0800, 6, 0}};
  for (const auto& c : cases) {
    std::vector<uint8_t> record =
        SplitterPolyline({{50, 50}, {80, 50}, {150, 50}, {150, 80}}, c.style);
    // The record is built as a polyline and its kind word changed afterwards, as the kinds share
    // one layout. Of the shape bits 0x0C00 a piece keeps the pair when both are set, while 0x0800
    // alone is cleared.
    shared::PutU16LE(record.data() + 2, c.kindWord);
    FigureSplitter splitter(store_);
    ASSERT_TRUE(splitter.SplitPolyline(record.data(), kCutArea, 3));
    ASSERT_EQ(splitter.Pieces(0).size(), 1u);
    ASSERT_EQ(splitter.Pieces(1).size(), 1u);
    for (int side : {0, 1}) {
      const std::vector<uint8_t>& piece = splitter.Pieces(side)[0];
      EXPECT_EQ(shared::ReadU16LE(piece.data() + 2) & 0x1F, c.pieceKind) << c.kindWord;
      EXPECT_EQ(shared::ReadU16LE(piece.data() + 6) & 0x0C00, c.pieceShape) << c.style;
    }
  }
}

// An arc of a circle of radius r about (cx, cy).
std::vector<uint8_t> CircleArcAt(int32_t cx, int32_t cy, int16_t r, uint16_t start, uint16_t end) {
  // The arc is built about the origin first, and then the centre is filled in.
  std::vector<uint8_t> arc = SplitterArc(r, r, start, end);
  shared::PutI32LE(arc.data() + 16, cx);
  shared::PutI32LE(arc.data() + 20, cy);
  return arc;
}

TEST_F(FigureSplitterTest, ArcCrossingsComeInTheLayoutOfAClippedSegment) {
  // A circle about (100, 50) of radius 30 crosses the right edge of the
  // area at (100, 20) and (100, 80): at 17280 and 5760 exactly.
  struct Case {
    const char* what;
    std::vector<uint8_t> ellipse;
    FDMRECT area;
    int16_t count;
    std::vector<FDMPOINT> points;  // slots 1 to count - 2
  };
  // Here count is the number of crossings plus 2, so an arc without crossings gives 2, while a
  // full circle without them gives 0. In the first row x = 100 is 50 from the centre, and sqrt(70
  // * 70 - 50 * 50) is 48.99, so y is 99 and 1. The arc from 17000 to 26040 holds the crossing at
  // 17280 but ends before the other one comes round at 5760 + 23040 = 28800.
  const Case cases[] = {
      {"a full circle crossed on two opposite sides",
       CircleArcAt(50, 50, 70, 0, 23040),
       {0, -100, 100, 200},
       6,
       {{100, 99}, {0, 99}, {0, 1}, {100, 1}}},
      {"an arc ending on both crossings",
       CircleArcAt(100, 50, 30, 5760, 17280),
       kCutArea,
       4,
       {{100, 80}, {100, 20}}},
      {"an arc ending on one crossing",
       CircleArcAt(100, 50, 30, 0, 5760),
       kCutArea,
       3,
       {{100, 80}}},
      {"an arc holding one crossing",
       CircleArcAt(100, 50, 30, 17000, 23040 + 3000),
       kCutArea,
       3,
       {{100, 20}}},
      {"an arc between the crossings", CircleArcAt(100, 50, 30, 6000, 17000), kCutArea, 2, {}},
      {"a circle inside the area", CircleArcAt(50, 50, 20, 0, 23040), kCutArea, 0, {}},
  };
  // One const splitter serves the whole table, because ComputeArcPieces gives its answer through
  // out and not through the piece lists.
  const FigureSplitter splitter(store_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FigureSplitter::ArcCrossings out;
    ASSERT_TRUE(splitter.ComputeArcPieces(c.ellipse.data(), &out, c.area));
    EXPECT_EQ(out.count, c.count);
    for (size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_EQ(out.points[1 + i].x, c.points[i].x) << i;
      EXPECT_EQ(out.points[1 + i].y, c.points[i].y) << i;
    }
  }
  // After the first crossing, (100, 80), the circle runs left of the edge.
  FigureSplitter::ArcCrossings out;
  ASSERT_TRUE(splitter.ComputeArcPieces(CircleArcAt(100, 50, 30, 0, 23040).data(), &out, kCutArea));
  // 0 means inside and 1 outside. The circle about (0, 50) below has its first crossing at 5760
  // too and also runs left from there, but left of x = 0 is outside.
  EXPECT_EQ(out.firstState, 0);
  ASSERT_TRUE(splitter.ComputeArcPieces(CircleArcAt(0, 50, 30, 0, 23040).data(), &out, kCutArea));
  EXPECT_EQ(out.firstState, 1);
  // A record that is not an arc is refused.
  EXPECT_FALSE(splitter.ComputeArcPieces(SplitterLine({0, 0}, {10, 10}).data(), &out, kCutArea));
}

}  // namespace
