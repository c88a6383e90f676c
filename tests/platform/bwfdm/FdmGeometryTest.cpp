/*
 * Checks sizes, bounds, moves, refreshes and hit tests of figure records held as raw bytes. Each
 * test builds a record with the fdmtest helpers, sometimes patches fields by byte offset, then
 * passes its bytes to the Fdm calls and compares the result with numbers worked out by hand.
 * Coordinates are integers with y growing downwards, and boxes are written left, top, right,
 * bottom. Refused calls return 0 and leave their reason in the store, so those tests read the last
 * error straight after the call.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "RecordBuilder.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"

namespace {

using fdmtest::Rec;

// left, top, right, bottom
using Box = std::array<int32_t, 4>;

class FdmGeometryTest : public testing::Test {
 protected:
  void SetUp() override { store_ = FdmCreateStore(); }
  void TearDown() override { FdmDestroyStore(store_); }

  // Expects success, so tests of refused records call FdmGetFigureBounds themselves. Flag 0 gives
  // the bounds of the geometry alone; FDM_BOUNDS_WITH_LINE widens them by the line.
  Box Bounds(const Rec& r, int flag = 0) {
    Rec out(FDM_BOUNDS_BYTES, 0);
    EXPECT_EQ(FdmGetFigureBounds(store_, r.data(), out.data(), flag), 1);
    return {out.ReadI32LE(FDM_BOUNDS_LEFT), out.ReadI32LE(FDM_BOUNDS_TOP),
            out.ReadI32LE(FDM_BOUNDS_RIGHT), out.ReadI32LE(FDM_BOUNDS_BOTTOM)};
  }

  HFDM store_ = nullptr;
};

TEST_F(FdmGeometryTest, RecordSizeWholeAndBeforeTheAttachedArea) {
  // Four vertices take 24 bytes each behind 2 more: 4 * 24 + 2 = 98. Nothing is attached, so both
  // forms agree.
  Rec closed = fdmtest::Bezier({{0, 0}, {100, 0}, {50, 80}, {0, 0}});
  closed.U16(6, 0x6000);
  EXPECT_EQ(FdmGetRecordSize(store_, closed.data(), 0), 98);
  EXPECT_EQ(FdmGetRecordSize(store_, closed.data(), 1), 98);

  Rec five = fdmtest::Bezier({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}});
  five.bytes.resize(140);
  five.U16(4, 140).U16(6, 0xA000);  // vertex-type array, attached data behind it
  // 122 bytes of vertices, then one type byte for each of the five and one more byte to make the
  // length even: 128. The stored length of 140 therefore leaves 12 bytes of attached data, which
  // form 0 leaves out.
  EXPECT_EQ(FdmGetRecordSize(store_, five.data(), 0), 24 * 5 + 2 + 5 + 1);
  five.U16(6, 0xA080);  // and a user line style
  EXPECT_EQ(FdmGetRecordSize(store_, five.data(), 0), 128 + 6);

  Rec poly = fdmtest::Polyline({{0, 0}, {1, 1}});
  // Form 0 counts the size from the two points, while form 1 takes the length stored at byte 4.
  poly.U16(4, 60);  // attached data behind the points
  EXPECT_EQ(FdmGetRecordSize(store_, poly.data(), 0), 34);
  EXPECT_EQ(FdmGetRecordSize(store_, poly.data(), 1), 60);
  EXPECT_EQ(FdmGetRecordSize(store_, fdmtest::TextFrame(0, 0, 1, 1, 0).data(), 1), 72);
}

TEST_F(FdmGeometryTest, PasteFramesKeepTheirSizeInTheSixteenBitLength) {
  // The frame rectangle begins at byte 6, so a left edge must not count.
  for (int kind : {13, 14}) {
    Rec frame(96, kind);
    // The left edge's low half, 0x2345, directly follows the length. A 32-bit read at byte 4 would
    // give 0x23450060 instead of 96.
    frame.U16(4, 96).I32(6, 0x12345).I32(10, 0).I32(14, 100).I32(18, 50);
    EXPECT_EQ(FdmGetRecordSize(store_, frame.data(), 1), 96);
  }
}

TEST_F(FdmGeometryTest, BoundsOfPointBuiltKinds) {
  EXPECT_EQ(Bounds(fdmtest::Line(10, 20, -30, 40)), (Box{-30, 20, 10, 40}));
  // A line width of 9 adds 4 on each side, half of it rounded down: -30 becomes -34 and 40 becomes
  // 44. A point has no width to add.
  EXPECT_EQ(Bounds(fdmtest::Line(10, 20, -30, 40, 9), FDM_BOUNDS_WITH_LINE),
            (Box{-34, 16, 14, 44}));
  EXPECT_EQ(Bounds(fdmtest::Point(5, 6), FDM_BOUNDS_WITH_LINE), (Box{5, 6, 5, 6}));
  EXPECT_EQ(Bounds(fdmtest::Polyline({{0, 5}, {7, -2}, {3, 9}})), (Box{0, -2, 7, 9}));
}

TEST_F(FdmGeometryTest, BoundsOfEllipsesFollowTheArcAndTheSlant) {
  // Angles count 64 to the degree, so 5760 is 90 and 23040 a full turn. They run clockwise on the
  // page from the positive x axis. Inexact edges round outward: 100 * cos 45 is 70.7, which gives
  // -71 and 71 at the sides but 70 at the top.
  EXPECT_EQ(Bounds(fdmtest::Ellipse(0, 0, 100, 100)), (Box{-100, -100, 100, 100}));
  EXPECT_EQ(Bounds(fdmtest::Ellipse(0, 0, 100, 100, 0, 5760)), (Box{0, 0, 100, 100}));
  // From 45 to 135 degrees: the bottom extreme lies on the arc.
  EXPECT_EQ(Bounds(fdmtest::Ellipse(0, 0, 100, 100, 2880, 8640)), (Box{-71, 70, 71, 100}));
  // An arc through angle 0 (start 270, end 450 degrees).
  EXPECT_EQ(Bounds(fdmtest::Ellipse(0, 0, 100, 100, 17280, 28800)), (Box{0, -100, 100, 100}));
  // The slant of 90 degrees swaps the radii: 100 to each side of x = 50 and 200 above and below y
  // = 50.
  EXPECT_EQ(Bounds(fdmtest::Ellipse(50, 50, 200, 100, 0, 23040, 5760)), (Box{-50, -150, 150, 250}));
  // Radii 0, as a shape's arcs start before they are laid out: the centre.
  EXPECT_EQ(Bounds(fdmtest::Ellipse(30, 40, 0, 0, 0, 0)), (Box{30, 40, 30, 40}));
  EXPECT_EQ(Bounds(fdmtest::Ellipse(30, 40, 0, 0)), (Box{30, 40, 30, 40}));
  EXPECT_EQ(Bounds(fdmtest::Ellipse(0, 0, 0, 100)), (Box{0, -100, 0, 100}));
}

TEST_F(FdmGeometryTest, BoundsOfBezierCurvesUseTheCurveExtremes) {
  // Controls (0,-300) and (300,-300): the curve peaks at y = -225 for t = 1/2.
  Rec arch = fdmtest::Bezier({{0, 0, 0, -300}, {300, 0, 0, 0, 0, -300}});
  EXPECT_EQ(Bounds(arch), (Box{0, -225, 300, 0}));
  // A peak at a non-integer value rounds outward.
  Rec low = fdmtest::Bezier({{0, 0, 0, -1}, {3, 0, 0, 0, 0, -1}});
  EXPECT_EQ(Bounds(low), (Box{0, -1, 3, 0}));  // peak -0.75
}

TEST_F(FdmGeometryTest, BoundsOfFramesAndRotatedTextFrames) {
  EXPECT_EQ(Bounds(fdmtest::TextFrame(0, 0, 100, 50, 0)), (Box{0, 0, 100, 50}));
  // The quarter turn keeps the centre (50, 25) and swaps the half sizes 50 and 25, giving x from
  // 25 to 75 and y from -25 to 75.
  EXPECT_EQ(Bounds(fdmtest::TextFrame(0, 0, 100, 50, 90)), (Box{25, -25, 75, 75}));
  Rec image(30, 15);
  image.U16(4, 30).I32(6, 1).I32(10, 2).I32(14, 30).I32(18, 40);
  EXPECT_EQ(Bounds(image), (Box{1, 2, 30, 40}));
}

// A paste frame as the component makes it: 92 at bytes 4 and 8, its frame
// rectangle at 14 and its bounding rectangle at 30, both moved together.
TEST_F(FdmGeometryTest, PasteFramesAreBoundedAndMovedByTheirRectanglesAt14And30) {
  for (int kind : {13, 14}) {
    SCOPED_TRACE(kind);
    Rec frame(92, kind);
    frame.U16(4, 92).U16(8, 92);
    for (size_t at : {14, 30}) frame.I32(at, 10).I32(at + 4, 20).I32(at + 8, 110).I32(at + 12, 70);
    EXPECT_EQ(Bounds(frame), (Box{10, 20, 110, 70}));
    ASSERT_EQ(FdmMoveFigure(store_, frame.data(), 5, -5), 1);
    EXPECT_EQ(frame.ReadU16LE(4), 92);
    EXPECT_EQ(frame.ReadU16LE(8), 92);
    for (size_t at : {14, 30}) {
      EXPECT_EQ(frame.ReadI32LE(at), 15);
      EXPECT_EQ(frame.ReadI32LE(at + 4), 15);
      EXPECT_EQ(frame.ReadI32LE(at + 8), 115);
      EXPECT_EQ(frame.ReadI32LE(at + 12), 65);
    }
  }
}

TEST_F(FdmGeometryTest, RefreshWritesTheBoundsOfNestedContainers) {
  Rec inner = fdmtest::Composite({fdmtest::Point(-5, 7)});
  Rec outer = fdmtest::Composite({fdmtest::Line(0, 0, 10, 20), inner});
  ASSERT_EQ(FdmRefreshFigure(store_, outer.data(), 1), 1);
  // A container keeps its bounds at bytes 20 to 35. The left edge comes from the point in the
  // inner container, the other three from the line, so the inner bounds have to be known before
  // the outer ones.
  EXPECT_EQ(outer.ReadI32LE(20), -5);
  EXPECT_EQ(outer.ReadI32LE(24), 0);
  EXPECT_EQ(outer.ReadI32LE(28), 10);
  EXPECT_EQ(outer.ReadI32LE(32), 20);
  Rec child(0, 0);
  // The child table starts at byte 52 with two-byte offsets from the container's start, so 54
  // holds the second child's, the inner container.
  child.bytes.assign(outer.bytes.begin() + outer.ReadU16LE(54), outer.bytes.end());
  EXPECT_EQ(child.ReadI32LE(20), -5);
  EXPECT_EQ(child.ReadI32LE(32), 7);
  Rec empty = fdmtest::Composite({});
  // A container without children has no extent and reports this fixed box, not zeros.
  EXPECT_EQ(Bounds(empty), (Box{-16384, -16384, -16384, -16384}));
}

// Refreshing writes the inner containers first; when a later figure's bounds
// leave the coordinate range the whole record stays as it was.
TEST_F(FdmGeometryTest, FailedRefreshLeavesTheRecordAsItWas) {
  Rec inner = fdmtest::Composite({fdmtest::Point(-5, 7)});
  // The ellipse's right edge would be INT32_MAX - 10 + 25400, beyond 32 bits. The inner container
  // stands before it, so a refresh that wrote as it went would already have touched the record.
  Rec outer = fdmtest::Composite({inner, fdmtest::Ellipse(INT32_MAX - 10, 0, 25400, 25400)});
  const auto before = outer.bytes;
  EXPECT_EQ(FdmRefreshFigure(store_, outer.data(), 1), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_OUT_OF_RANGE);
  EXPECT_EQ(outer.bytes, before);
}

// A container whose table names a child inside its own head or table, or
// behind its end, is a damaged record: refused, not followed.
TEST_F(FdmGeometryTest, ContainerWithAChildOutsideItsBodyIsRefused) {
  // Offset 0 would make the container its own child, and following it would never end. Offset 52
  // is the table itself, and 4000 lies past the record.
  for (uint16_t offset : {uint16_t{0}, uint16_t{52}, uint16_t{4000}}) {
    Rec group = fdmtest::Composite({fdmtest::Point(1, 1)});
    group.U16(52, offset);
    Rec out(FDM_BOUNDS_BYTES, 0);
    EXPECT_EQ(FdmGetFigureBounds(store_, group.data(), out.data(), 0), 0) << offset;
    EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD) << offset;
    EXPECT_EQ(FdmRefreshFigure(store_, group.data(), 1), 0) << offset;
  }
}

TEST_F(FdmGeometryTest, HitRectFormsInsideMeetsAndOutline) {
  Rec diagonal = fdmtest::Line(0, 0, 100, 100);
  struct Case {
    FDMRECT rect;
    int inside, meets, outline;
  };
  // Edges count as touching. The third rectangle starts at x = 60, where the line is already at y
  // = 60, below its bottom edge of 40.
  const Case cases[] = {
      {{-1, -1, 101, 101}, 1, 1, 1},   {{50, 50, 200, 200}, 0, 1, 1},
      {{60, 0, 200, 40}, 0, 1, 0},      // in the box, off the line
      {{100, 100, 200, 200}, 0, 1, 1},  // touching at the end point
      {{101, 0, 200, 200}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rect.left << "," << c.rect.top);
    EXPECT_EQ(FdmHitRect(store_, diagonal.data(), &c.rect, FDM_HIT_INSIDE), c.inside);
    EXPECT_EQ(FdmHitRect(store_, diagonal.data(), &c.rect, FDM_HIT_MEETS), c.meets);
    EXPECT_EQ(FdmHitRect(store_, diagonal.data(), &c.rect, FDM_HIT_OUTLINE), c.outline);
  }
  FDMRECT ring{-10, -10, 10, 10};  // inside a large circle, away from its outline
  Rec circle = fdmtest::Ellipse(0, 0, 100, 100);
  EXPECT_EQ(FdmHitRect(store_, circle.data(), &ring, FDM_HIT_MEETS), 1);
  EXPECT_EQ(FdmHitRect(store_, circle.data(), &ring, FDM_HIT_OUTLINE), 0);
}

TEST_F(FdmGeometryTest, OutlineHitWalksIntoContainersAndUsesFrameBounds) {
  Rec group = fdmtest::Composite({fdmtest::Line(0, 0, 100, 0), fdmtest::Line(0, 100, 100, 100)});
  FDMRECT middle{40, 40, 60, 60};
  FDMRECT edge{40, 90, 60, 110};
  EXPECT_EQ(FdmHitRect(store_, group.data(), &middle, FDM_HIT_MEETS), 1);
  EXPECT_EQ(FdmHitRect(store_, group.data(), &middle, FDM_HIT_OUTLINE), 0);
  EXPECT_EQ(FdmHitRect(store_, group.data(), &edge, FDM_HIT_OUTLINE), 1);
  Rec frame = fdmtest::TextFrame(0, 0, 100, 50, 0);
  FDMRECT below{40, 51, 60, 70};
  EXPECT_EQ(FdmHitRect(store_, frame.data(), &below, FDM_HIT_OUTLINE), 0);
  // A frame counts as filled for the outline form, so a rectangle wholly inside it hits, unlike
  // the one inside the circle.
  FDMRECT inside{10, 10, 20, 20};
  EXPECT_EQ(FdmHitRect(store_, frame.data(), &inside, FDM_HIT_OUTLINE), 1);
  // An unknown form returns 0 just as a miss does; only the last error tells them apart.
  EXPECT_EQ(FdmHitRect(store_, frame.data(), &inside, 7), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_ARGUMENT);
  int part = -1;
  // The tolerance is inclusive: 105 lies exactly 5 beyond the right edge at 100, and 106 is out.
  EXPECT_EQ(FdmHitPoint(store_, frame.data(), 105, 25, 5, &part), FDM_HIT_BODY);
  EXPECT_EQ(FdmHitPoint(store_, frame.data(), 106, 25, 5, &part), FDM_HIT_NONE);
}

TEST_F(FdmGeometryTest, HitPointFindsVerticesBeforeSegments) {
  Rec poly = fdmtest::Polyline({{0, 0}, {100, 0}, {100, 100}});
  struct Case {
    int x, y, result, part;
  };
  // Vertices count from 0, but a segment bears the number of the vertex it ends at, so the first
  // is 1. The point (99, 2) is within 3 of both vertex 1 and segment 1, and the vertex wins. The
  // part is not compared for a miss.
  const Case cases[] = {{1, 1, FDM_HIT_VERTEX, 0},
                        {99, 2, FDM_HIT_VERTEX, 1},
                        {50, 2, FDM_HIT_SEGMENT, 1},
                        {102, 50, FDM_HIT_SEGMENT, 2},
                        {50, 50, FDM_HIT_NONE, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    int part = -1;
    EXPECT_EQ(FdmHitPoint(store_, poly.data(), c.x, c.y, 3, &part), c.result);
    if (c.result != FDM_HIT_NONE) {
      EXPECT_EQ(part, c.part);
    }
  }
  // Without handles the curve's segments are straight, and they are numbered like the polyline's.
  Rec curve = fdmtest::Bezier({{0, 0}, {100, 0}, {100, 100}});
  int part = 0;
  EXPECT_EQ(FdmHitPoint(store_, curve.data(), 100, 60, 2, &part), FDM_HIT_SEGMENT);
  EXPECT_EQ(part, 2);
}

}  // namespace
