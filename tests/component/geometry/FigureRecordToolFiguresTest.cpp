// The record tool on whole figures: ellipse crossings, the nearest point and
// the ends of a figure or one of its segments, segment length sums, the
// midpoint of two lines' near ends and two-point polylines made lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "figures/FigureRecordTool.h"
#include "geometry/GeometryTypes.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The start shared by the records below: byte 0 is 1, the kind sits in the low five bits of the
// word at 2 and the length is at 4. The rest is zero until a builder fills it.
Bytes ToolRecord(int kind, uint16_t length) {
  Bytes r(length, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, static_cast<uint16_t>(0x6000 | kind));
  shared::PutU16LE(r.data() + 4, length);
  return r;
}

// Angles count 64 units to the degree, so the default end 23040 is a full turn and 5760 a quarter.
// Slant comes first among the defaults here, but is stored last, at offset 32, after start and
// end.
Bytes ToolEllipse(int32_t cx, int32_t cy, int16_t rx, int16_t ry, uint16_t slant = 0,
                  uint16_t start = 0, uint16_t end = 23040) {
  Bytes r = ToolRecord(4, 34);
  shared::PutI32LE(r.data() + 16, cx);
  shared::PutI32LE(r.data() + 20, cy);
  shared::PutI16LE(r.data() + 24, rx);
  shared::PutI16LE(r.data() + 26, ry);
  shared::PutU16LE(r.data() + 28, start);
  shared::PutU16LE(r.data() + 30, end);
  shared::PutU16LE(r.data() + 32, slant);
  return r;
}

// The two ends lie at 16 and 24, with no count before them as a polyline has.
Bytes ToolLine(FDMPOINT a, FDMPOINT b) {
  Bytes r = ToolRecord(1, 32);
  for (int i = 0; i < 2; ++i) {
    FDMPOINT p = i == 0 ? a : b;
    shared::PutI32LE(r.data() + 16 + 8 * i, p.x);
    shared::PutI32LE(r.data() + 20 + 8 * i, p.y);
  }
  return r;
}

// The point count is at 16 and the points follow from 18, so three points make 42 bytes.
Bytes ToolPolyline(std::vector<FDMPOINT> points) {
  Bytes r = ToolRecord(6, static_cast<uint16_t>(18 + 8 * points.size()));
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    shared::PutI32LE(r.data() + 18 + 8 * i, points[i].x);
    shared::PutI32LE(r.data() + 22 + 8 * i, points[i].y);
  }
  return r;
}

// A Bezier curve through the anchors with the given handle offsets (two per
// segment: leaving, entering).
Bytes ToolBezier(std::vector<FDMPOINT> anchors, std::vector<FDMPOINT> handles) {
  size_t n = anchors.size();
  // n anchors and 2 * (n - 1) handles of eight bytes after an 18-byte start: 18 + 8 * (3n - 2) =
  // 24n + 2, or 50 bytes for two anchors.
  Bytes r = ToolRecord(9, static_cast<uint16_t>(24 * n + 2));
  shared::PutU16LE(r.data() + 6, 0x2000);
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(n));
  // The anchors come first as one block and the handles after them, not mixed segment by segment.
  std::vector<FDMPOINT> all = anchors;
  all.insert(all.end(), handles.begin(), handles.end());
  for (size_t i = 0; i < all.size(); ++i) {
    shared::PutI32LE(r.data() + 18 + 8 * i, all[i].x);
    shared::PutI32LE(r.data() + 22 + 8 * i, all[i].y);
  }
  return r;
}

// A fill of one outline.
Bytes ToolFill(const Bytes& outline) {
  Bytes r(46, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x600A);
  shared::PutU16LE(r.data() + 6, 1);
  // With a single table entry at 44, the outline starts right behind it at 46.
  shared::PutU16LE(r.data() + 44, 46);
  r.insert(r.end(), outline.begin(), outline.end());
  // Byte 0 of the outline becomes 255, which replaces the 1 that ToolRecord put there.
  r[46] = 255;
  shared::PutU16LE(r.data() + 4, static_cast<uint16_t>(r.size()));
  return r;
}

bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

TEST(FigureRecordToolFigures, LineCrossesAnEllipseInItsOwnFrame) {
  struct Case {
    Bytes ellipse;
    FDMPOINT p, q;
    uint16_t found;
    std::vector<FDMPOINT> points;
  };
  // The two points only fix a direction. In the first case they span x 0 to 10, outside the
  // circle's 500 to 1500, and the line still crosses it twice. The last two cases mark the border:
  // at y 500 the line touches in one point, at 501 it misses.
  const Case cases[] = {
      {ToolEllipse(1000, 1000, 500, 500), {0, 1000}, {10, 1000}, 2, {{1500, 1000}, {500, 1000}}},
      // Turned a quarter: the long axis (400) lies along y.
      {ToolEllipse(1000, 1000, 400, 200, 5760),
       {1000, 0},
       {1000, 10},
       2,
       {{1000, 1400}, {1000, 600}}},
      {ToolEllipse(0, 0, 500, 500), {-10, 500}, {10, 500}, 1, {{0, 500}}},
      {ToolEllipse(0, 0, 500, 500), {-10, 501}, {10, 501}, 0, {}},
  };
  for (const Case& c : cases) {
    // Filled with 9 so that a result left unwritten would not pass for a count of 0, 1 or 2.
    TangentResult out{9, 9, 9, 9, 9};
    FigureRecordTool::IntersectEllipseLine(c.ellipse.data(), c.p, c.q, &out);
    ASSERT_EQ(out.found, c.found) << c.p.y;
    std::vector<FDMPOINT> got;
    // Only the points covered by the count are collected; the others have no meaning. They are
    // then searched without regard to order.
    if (out.found >= 1) got.push_back({out.x1, out.y1});
    if (out.found == 2) got.push_back({out.x2, out.y2});
    for (const FDMPOINT& want : c.points) {
      EXPECT_TRUE(std::any_of(got.begin(), got.end(), [&](FDMPOINT g) { return Same(g, want); }))
          << want.x << "," << want.y;
    }
  }
}

TEST(FigureRecordToolFigures, EllipsesCrossAsFullEllipses) {
  struct Case {
    Bytes first, second;
    std::vector<FDMPOINT> points;
  };
  // Two circles of radius 500 with centres 600 apart meet at x 300, where y is the root of 500² -
  // 300², or 400. The crossed ellipses meet where x equals y in size: x² (1/400² + 1/200²) = 1
  // gives 178.9, rounded to 179. A circle wholly inside another yields no point.
  const Case cases[] = {
      // The first is an arc of a quarter; it is crossed as a full circle.
      {ToolEllipse(0, 0, 500, 500, 0, 0, 5760),
       ToolEllipse(600, 0, 500, 500),
       {{300, 400}, {300, -400}}},
      {ToolEllipse(0, 0, 400, 200),
       ToolEllipse(0, 0, 200, 400),
       {{179, 179}, {-179, 179}, {-179, -179}, {179, -179}}},
      {ToolEllipse(0, 0, 500, 500), ToolEllipse(0, 0, 100, 100), {}},
  };
  for (const Case& c : cases) {
    EllipseIntersections out;
    FigureRecordTool::IntersectEllipses(c.first.data(), c.second.data(), &out);
    // The count is settled first, since it bounds the search through the points below.
    ASSERT_EQ(out.count, c.points.size());
    for (const FDMPOINT& want : c.points) {
      EXPECT_TRUE(std::any_of(out.points, out.points + out.count,
                              [&](FDMPOINT g) { return Same(g, want); }))
          << want.x << "," << want.y;
    }
  }
}

TEST(FigureRecordToolFigures, MidpointOfTheCloserEndsAfterOrderingTheSecondLine) {
  struct Case {
    int direction2;
    FDMPOINT expected;
  };
  const FDMPOINT line1[2] = {{0, 0}, {1000, 0}};
  // As given, the line runs against line1. Without turning, the pairs are about 1044 and 1005
  // apart, so the second wins with its midpoint (500, 50). Turned round they are 100 and 300
  // apart, and the first gives (0, 50). A direction a quarter turn away (5760) does not cause the
  // swap.
  const FDMPOINT line2[2] = {{1000, 300}, {0, 100}};
  // Opposed: the second line is turned round, so (0, 0)-(0, 100) is the
  // closer pair; same direction: (1000, 0)-(0, 100) beats (0, 0)-(1000, 300).
  for (const Case& c : {Case{11520, {0, 50}}, Case{0, {500, 50}}, Case{5760, {500, 50}}}) {
    FDMPOINT out{};
    FigureRecordTool::MidpointOfNearEnds(line1, line2, 0, c.direction2, &out);
    EXPECT_TRUE(Same(out, c.expected)) << c.direction2 << ": " << out.x << "," << out.y;
  }
}

TEST(FigureRecordToolFigures, NearestPointOnEachKindOfFigure) {
  struct Case {
    const char* what;
    Bytes figure;
    int details;
    FDMPOINT point;
    int result;
    FDMPOINT expected;
  };
  const Bytes line = ToolLine({0, 0}, {1000, 0});
  const Bytes polyline = ToolPolyline({{0, 0}, {1000, 0}, {1000, 1000}});
  const Bytes bezier = ToolBezier({{0, 0}, {900, 0}}, {{300, 0}, {-300, 0}});
  // Details number the segments from 1. A segment that does not exist and a figure of kind 0 both
  // give result 0 and leave the point as it was. For a fill the number refers to a segment of its
  // outline. The Bezier handles lie at 300 and 600 on the axis, so that curve is a straight line.
  const Case cases[] = {
      {"foot on a line", line, 0, {300, 200}, 1, {300, 0}},
      {"end of a line", line, 0, {1500, 10}, 1, {1000, 0}},
      {"polyline segment 2", polyline, 2, {1200, 500}, 1, {1000, 500}},
      {"polyline segment outside", polyline, 3, {1200, 500}, 0, {1200, 500}},
      {"circle", ToolEllipse(0, 0, 500, 500), 0, {1000, 0}, 1, {500, 0}},
      {"Bezier segment 1", bezier, 1, {450, 300}, 1, {450, 0}},
      {"fill's single outline", ToolFill(polyline), 1, {500, -70}, 1, {500, 0}},
      {"point", ToolRecord(0, 24), 0, {5, 5}, 0, {5, 5}},
  };
  for (const Case& c : cases) {
    // The point is both input and output, so a copy is passed and the table stays unchanged.
    FDMPOINT p = c.point;
    EXPECT_EQ(FigureRecordTool::NearestPointOnFigure(&p, c.figure.data(), c.details, nullptr, 0),
              c.result)
        << c.what;
    EXPECT_TRUE(Same(p, c.expected)) << c.what << ": " << p.x << "," << p.y;
  }
}

TEST(FigureRecordToolFigures, NearestPointOnAnArcTellsWhichEndIsNearer) {
  const Bytes quarter = ToolEllipse(0, 0, 500, 500, 0, 0, 5760);  // from (500, 0) to (0, 500)
  struct Case {
    FDMPOINT point;
    int flag;
  };
  // (100, 900) is about 412 away from the arc's end (0, 500) and 985 from its start, which gives
  // flag 1. (900, 100) is the mirror case near the start and gives 0.
  for (const Case& c : {Case{{100, 900}, 1}, Case{{900, 100}, 0}}) {
    FDMPOINT p = c.point;
    // Neither of the two valid answers, so a flag that is not written fails the check.
    int flag = -1;
    ASSERT_EQ(FigureRecordTool::NearestPointOnFigure(&p, quarter.data(), 0, &flag, 1), 1);
    EXPECT_EQ(flag, c.flag) << c.point.x;
  }
}

class FigureRecordToolStore : public ::testing::Test {
 protected:
  void TearDown() override { FdmDestroyStore(store); }
  HFDM store = FdmCreateStore();
  // Takes the store at construction, so it is declared behind it.
  FigureRecordTool tool{store};
};

TEST_F(FigureRecordToolStore, EndsOfEachKindOfFigureAndTheirSwap) {
  struct Case {
    const char* what;
    Bytes figure;
    int details;
    int result;
    FDMPOINT first, second;
  };
  const Bytes polyline = ToolPolyline({{0, 0}, {1000, 0}, {1000, 1000}});
  // The arc's ends follow from its angles: 0 lies on the positive x axis and 5760 on the positive
  // y axis, each at the radius 1000. Segment 0 does not exist in a polyline, and a fill passes the
  // segment number on to its outline.
  const Case cases[] = {
      {"line", ToolLine({1, 2}, {3, 4}), 0, 1, {1, 2}, {3, 4}},
      {"arc", ToolEllipse(0, 0, 1000, 1000, 0, 0, 5760), 0, 1, {1000, 0}, {0, 1000}},
      {"polyline segment", polyline, 2, 1, {1000, 0}, {1000, 1000}},
      {"missing segment", polyline, 0, 0, {}, {}},
      {"fill outline", ToolFill(polyline), 1, 1, {0, 0}, {1000, 0}},
      {"point", ToolRecord(0, 24), 0, 0, {}, {}},
  };
  for (const Case& c : cases) {
    for (int swap = 0; swap < 2; ++swap) {
      FDMPOINT a{-7, -7}, b{-7, -7};
      ASSERT_EQ(tool.GetFigureEnds(&a, &b, c.figure.data(), c.details, swap), c.result) << c.what;
      // Without ends there is nothing to compare, so the table leaves those points empty.
      if (!c.result) continue;
      EXPECT_TRUE(Same(a, swap ? c.second : c.first)) << c.what << " swap " << swap;
      EXPECT_TRUE(Same(b, swap ? c.first : c.second)) << c.what << " swap " << swap;
    }
  }
}

TEST_F(FigureRecordToolStore, BezierSegmentEndsComeWithTheirAbsoluteHandles) {
  const Bytes bezier =
      ToolBezier({{0, 0}, {900, 0}, {900, 900}}, {{300, 0}, {-300, 0}, {0, 300}, {0, -300}});
  FDMPOINT a{}, b{}, handles[2] = {};
  // Segment 2 uses the third and fourth stored handles. They are offsets from their own anchors
  // and come back as positions: (900, 0) + (0, 300) = (900, 300) and (900, 900) + (0, -300) =
  // (900, 600).
  ASSERT_EQ(tool.GetFigureEnds(&a, &b, bezier.data(), 2, 0, handles), 1);
  EXPECT_TRUE(Same(a, {900, 0}) && Same(b, {900, 900}));
  EXPECT_TRUE(Same(handles[0], {900, 300}) && Same(handles[1], {900, 600}));
  ASSERT_EQ(tool.GetFigureEnds(&a, &b, bezier.data(), 2, 1, handles), 1);
  // The swap exchanges the handles along with the ends, so handles[0] still belongs to the first
  // point returned.
  EXPECT_TRUE(Same(a, {900, 900}) && Same(handles[0], {900, 600}));
}

TEST_F(FigureRecordToolStore, SegmentLengthsAreSummedWithRunningSumsOnRequest) {
  // With zero handles the segments are straight, so their lengths are simply 300 and 400.
  const Bytes bezier = ToolBezier({{0, 0}, {300, 0}, {300, 400}}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}});
  int32_t sums[2] = {-1, -1};
  EXPECT_EQ(tool.SumSegmentValues(bezier.data(), sums, 0), 700);
  // With a last argument of 0 the array is left untouched; with 1 it receives the sum up to and
  // including each segment, here 300 and 700.
  EXPECT_EQ(sums[0], -1);
  EXPECT_EQ(tool.SumSegmentValues(bezier.data(), sums, 1), 700);
  EXPECT_EQ(sums[0], 300);
  EXPECT_EQ(sums[1], 700);
}

TEST(FigureRecordToolFigures, TwoPointPolylineBecomesALineWithItsTypesStyleAndText) {
  // Two points, type bytes 2 and 1 (bit 15), a user line style (bit 7) and
  // four bytes of text data at the end.
  Bytes r = ToolRecord(6, 18 + 16 + 2 + 6 + 4);
  // Bits 8 to 13 are set beforehand to show that old values do not survive. The type bytes 2 and 1
  // are later packed into that range.
  shared::PutU16LE(r.data() + 6, 0x8080 | 0x0F00 | 0x3000);
  shared::PutU16LE(r.data() + 14, 42);
  shared::PutU16LE(r.data() + 16, 2);
  shared::PutI32LE(r.data() + 18, 10);
  // Offset 30 is the y of the second point (18 + 8 + 4). In the line it moves to 28, since a
  // line's points start at 16.
  shared::PutI32LE(r.data() + 30, 40);
  r[34] = 2;
  r[35] = 1;
  const uint8_t style[6] = {1, 0x80, 0, 0, 0, 0};
  std::copy(style, style + 6, r.begin() + 36);
  const uint8_t text[4] = {'a', 'b', 'c', 'd'};
  std::copy(text, text + 4, r.begin() + 42);
  ASSERT_EQ(FigureRecordTool::PolylineToLine(r.data()), 1);
  EXPECT_EQ(r[2] & 0x1F, 1);
  // The point count and the two type bytes disappear, four bytes in all: 46 becomes 42.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 4), 42);
  // The first point's type goes to bit 8 and up, the second's to bit 10 and up. Bit 15 is cleared
  // because the separate type bytes are gone, while bit 7 stays with the style that is kept.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 6), 0x0080 | (2 << 8) | (1 << 10));
  EXPECT_EQ(shared::ReadI32LE(r.data() + 16), 10);
  EXPECT_EQ(shared::ReadI32LE(r.data() + 28), 40);
  EXPECT_TRUE(std::equal(style, style + 6, r.begin() + 32));
  // The stored text offset has to move with the text: the line ends at 32, the style takes six
  // bytes, so the text begins at 38 instead of 42.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 14), 38);
  EXPECT_TRUE(std::equal(text, text + 4, r.begin() + 38));

  Bytes three = ToolPolyline({{0, 0}, {1, 1}, {2, 2}});
  // A line holds only two points, so a third makes the call return 0 and the record keeps its
  // kind.
  EXPECT_EQ(FigureRecordTool::PolylineToLine(three.data()), 0);
  EXPECT_EQ(three[2] & 0x1F, 6);
}

}  // namespace
