/*
 * Checks that moving, mirroring, scaling, turning and refreshing a figure rewrite its record in
 * place, and that a refused call leaves the bytes alone. Most tests build a record, apply one
 * operation and compare the bytes with a record built from the expected numbers. The last test
 * does this for a deeply nested group: it walks down from the outermost level and compares each
 * figure with the same figure transformed alone, and each container's kept bounds with those the
 * store computes.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "RecordBuilder.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"

namespace {

using fdmtest::Rec;

// A store without a page set is enough here: the operations work on record bytes the test owns,
// and the store handle serves to ask for the last error.
class FdmTransformTest : public testing::Test {
 protected:
  void SetUp() override { store_ = FdmCreateStore(); }
  void TearDown() override { FdmDestroyStore(store_); }

  // Maps (x, y) to (-y, x), so (10, 0) goes to (0, 10).
  static FDMMATRIX Rotation90() {
    FDMMATRIX m;
    FdmMatrixIdentity(&m);
    m.m00 = 0, m.m01 = -1, m.m10 = 1, m.m11 = 0, m.rotation = 90;
    return m;
  }

  HFDM store_ = nullptr;
};

TEST_F(FdmTransformTest, MoveShiftsEveryKindsCoordinates) {
  Rec line = fdmtest::Line(1, 2, 3, 4);
  ASSERT_EQ(FdmMoveFigure(store_, line.data(), 10, -20), 1);
  EXPECT_EQ(line.bytes, fdmtest::Line(11, -18, 13, -16).bytes);

  // Only the first pair of each Bezier point is a place. The other pairs are distances from it and
  // stay as they are: {10, 0, 0, 0, -5, 5} becomes {11, 1, 0, 0, -5, 5}.
  Rec curve = fdmtest::Bezier({{0, 0, 5, 5}, {10, 0, 0, 0, -5, 5}});
  ASSERT_EQ(FdmMoveFigure(store_, curve.data(), 1, 1), 1);
  EXPECT_EQ(curve.bytes, fdmtest::Bezier({{1, 1, 5, 5}, {11, 1, 0, 0, -5, 5}}).bytes);

  Rec group = fdmtest::Composite({fdmtest::Point(0, 0), fdmtest::Point(4, 4)});
  ASSERT_EQ(FdmMoveFigure(store_, group.data(), 100, 0), 1);
  EXPECT_EQ(group.ReadI32LE(20), 100);  // bounds refreshed
  EXPECT_EQ(group.ReadI32LE(28), 104);

  Rec frame = fdmtest::TextFrame(0, 0, 10, 10, 0);
  ASSERT_EQ(FdmMoveFigure(store_, frame.data(), 5, 5), 1);
  EXPECT_EQ(frame.ReadI32LE(8), 5);
  EXPECT_EQ(frame.ReadI32LE(20), 15);
}

TEST_F(FdmTransformTest, FailureLeavesTheRecordAsItWas) {
  // The first point could move by 10, but the second would pass INT_MAX. Comparing all the bytes
  // shows that the first was not moved before the second failed.
  Rec poly = fdmtest::Polyline({{0, 0}, {INT_MAX - 5, 0}});
  const auto before = poly.bytes;
  EXPECT_EQ(FdmMoveFigure(store_, poly.data(), 10, 0), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_OUT_OF_RANGE);
  EXPECT_EQ(poly.bytes, before);
  // A reference (kind 12) can be moved but not put through a matrix. The move that follows also
  // shows that an earlier failure does not block later calls.
  Rec reference(42, 12);
  FDMMATRIX m = Rotation90();
  EXPECT_EQ(FdmTransformFigure(store_, reference.data(), &m), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
  EXPECT_EQ(FdmMoveFigure(store_, reference.data(), 3, 4), 1);
  EXPECT_EQ(reference.ReadI32LE(10), 3);
  EXPECT_EQ(reference.ReadI32LE(14), 4);
}

// A reference keeps a u16 0 at 24 and its bounding rectangle at 26 to 41:
// a move shifts the rectangle there, and the bounds are read from there.
TEST_F(FdmTransformTest, ReferenceBoundsLieAt26) {
  Rec reference(42, 12);
  reference.U16(4, 42).I32(26, 100).I32(30, 200).I32(34, 300).I32(38, 400);
  ASSERT_EQ(FdmMoveFigure(store_, reference.data(), 10, 20), 1);
  // The rectangle starts at 26, not 24; a shift applied two bytes too early would change this
  // zero.
  EXPECT_EQ(reference.ReadU16LE(24), 0);
  EXPECT_EQ(reference.ReadI32LE(26), 110);
  EXPECT_EQ(reference.ReadI32LE(30), 220);
  EXPECT_EQ(reference.ReadI32LE(34), 310);
  EXPECT_EQ(reference.ReadI32LE(38), 420);
  Rec bounds(FDM_BOUNDS_BYTES, 0);
  ASSERT_EQ(FdmGetFigureBounds(store_, reference.data(), bounds.data(), 0), 1);
  EXPECT_EQ(bounds.ReadI32LE(FDM_BOUNDS_LEFT), 110);
  EXPECT_EQ(bounds.ReadI32LE(FDM_BOUNDS_TOP), 220);
  EXPECT_EQ(bounds.ReadI32LE(FDM_BOUNDS_RIGHT), 310);
  EXPECT_EQ(bounds.ReadI32LE(FDM_BOUNDS_BOTTOM), 420);
}

// A record whose points run past its own length (alone or inside a group)
// is refused before anything is mapped.
TEST_F(FdmTransformTest, RecordWhosePointsRunPastItsLengthIsRefused) {
  Rec poly = fdmtest::Polyline({{0, 0}, {5, 5}});
  poly.U16(16, 40);  // forty points in a record of two
  const auto before = poly.bytes;
  EXPECT_EQ(FdmMoveFigure(store_, poly.data(), 1, 1), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
  EXPECT_EQ(poly.bytes, before);
  // The group's own length is right here and only its member's point count is wrong, so the check
  // has to reach into the members.
  Rec group = fdmtest::Composite({poly});
  EXPECT_EQ(FdmMoveFigure(store_, group.data(), 1, 1), 0);
  EXPECT_EQ(FdmGetLastError(store_), FDM_ERROR_BAD_RECORD);
}

TEST_F(FdmTransformTest, RotationTurnsAnEllipseAndItsArc) {
  FDMMATRIX m = Rotation90();
  Rec ellipse = fdmtest::Ellipse(10, 0, 200, 100);
  ASSERT_EQ(FdmTransformFigure(store_, ellipse.data(), &m), 1);
  // Angles count 64 to the degree: 23040 is a full turn and 5760 is 90 degrees. The centre moves
  // to (0, 10), while the radii stay 200 and 100 and the turn goes into the tilt.
  EXPECT_EQ(ellipse.bytes, fdmtest::Ellipse(0, 10, 200, 100, 0, 23040, 5760).bytes);

  Rec quarter = fdmtest::Ellipse(0, 0, 100, 100, 0, 5760);
  ASSERT_EQ(FdmTransformFigure(store_, quarter.data(), &m), 1);
  FDMPOINT start{}, end{};
  // The start (28) and end (30) include the tilt (32), while FdmArcPointAt counts from the
  // ellipse's own axis, so the tilt is subtracted. The arc from (100, 0) to (0, 100) must now run
  // from (0, 100) to (-100, 0).
  FdmArcPointAt(store_, &start, quarter.data(), quarter.ReadU16LE(28) - quarter.ReadU16LE(32));
  FdmArcPointAt(store_, &end, quarter.data(), quarter.ReadU16LE(30) - quarter.ReadU16LE(32));
  EXPECT_EQ(start.x, 0);
  EXPECT_EQ(start.y, 100);
  EXPECT_EQ(end.x, -100);
  EXPECT_EQ(end.y, 0);
  EXPECT_EQ(quarter.ReadU16LE(30) - quarter.ReadU16LE(28), 5760);
}

TEST_F(FdmTransformTest, MirrorExchangesTheArcEnds) {
  Rec quarter = fdmtest::Ellipse(0, 0, 100, 100, 0, 5760);
  ASSERT_EQ(FdmMirrorFigure(store_, quarter.data(), FDM_MIRROR_X), 1);
  // Mirroring x turns an angle a into 180 degrees - a, so 0 and 90 become 180 and 90. The ends are
  // exchanged to keep the start below the end: 5760 to 11520.
  EXPECT_EQ(quarter.bytes, fdmtest::Ellipse(0, 0, 100, 100, 5760, 11520).bytes);
  Rec line = fdmtest::Line(1, 2, 3, 4);
  ASSERT_EQ(FdmMirrorFigure(store_, line.data(), FDM_MIRROR_Y), 1);
  EXPECT_EQ(line.bytes, fdmtest::Line(1, -2, 3, -4).bytes);
  EXPECT_EQ(FdmMirrorFigure(store_, line.data(), 3), 0);
}

TEST_F(FdmTransformTest, ScaleAboutAPointAndMatrixComposition) {
  Rec line = fdmtest::Line(0, 0, 100, 10);
  ASSERT_EQ(FdmScaleFigure(store_, line.data(), 100, 0, 50, 200), 1);
  // Percentages about (100, 0): x 0 becomes 100 - 100 * 0.5 = 50, x 100 stays, and y 10 doubles to
  // 20.
  EXPECT_EQ(line.bytes, fdmtest::Line(50, 0, 100, 20).bytes);

  FDMMATRIX move, scale;
  FdmMatrixIdentity(&move);
  FdmMatrixIdentity(&scale);
  move.m02 = 10;
  scale.m00 = 2, scale.m11 = 3, scale.scaleX = 2, scale.scaleY = 3;
  // The product replaces the second matrix. The shift of 10 is scaled too and becomes 20, so point
  // (1, 1) goes to (2 * 1 + 20, 3 * 1) = (22, 3).
  FdmMatrixMultiply(&scale, &move);  // move first, then scale
  EXPECT_DOUBLE_EQ(move.m00, 2);
  EXPECT_DOUBLE_EQ(move.m02, 20);
  EXPECT_DOUBLE_EQ(move.m11, 3);
  EXPECT_DOUBLE_EQ(move.scaleY, 3);
  Rec p = fdmtest::Point(1, 1);
  ASSERT_EQ(FdmTransformFigure(store_, p.data(), &move), 1);
  EXPECT_EQ(p.bytes, fdmtest::Point(22, 3).bytes);
  Rec half = fdmtest::Point(1, -1);
  ASSERT_EQ(FdmScaleFigure(store_, half.data(), 0, 0, 250, 250), 1);
  EXPECT_EQ(half.bytes, fdmtest::Point(3, -3).bytes);  // 2.5 rounds away from zero
}

// A fill of one outline (kind 10: its table at 44).
Rec FillOf(const Rec& outline) {
  // The table's single entry at 44 holds 46, the outline's offset right behind the head. The
  // length at 4 is set last, when the outline has been appended.
  Rec fill(46, 10);
  fill.U16(6, 1).U16(44, 46);
  fill.bytes.insert(fill.bytes.end(), outline.bytes.begin(), outline.bytes.end());
  fill.bytes[46] = 0xFF;
  fill.U16(4, uint16_t(fill.bytes.size()));
  return fill;
}

// The figure level k (1 the innermost) of a nested group holds beside the
// level below it, a different one for each level so that every level's
// bounds differ: points, lines, slanted arcs and filled arcs.
Rec OwnFigure(int k) {
  switch (k % 4) {
    case 0:
      return fdmtest::Point(13 * k, -11 * k);
    case 1:
      return fdmtest::Line(-7 * k, 3 * k, 2 * k, -9 * k, uint16_t(k));
    case 2:
      // The start is kept below a full turn and the end lies 9000 behind it, so an arc may run
      // past 23040: k = 30 gives 21000 to 30000.
      return fdmtest::Ellipse(17 * k, 5 * k, int16_t(100 + k), int16_t(50 + 2 * k),
                              uint16_t(700 * k % 23040), uint16_t(700 * k % 23040 + 9000),
                              uint16_t(300 * k));
    default:
      return FillOf(fdmtest::Ellipse(-19 * k, 23 * k, int16_t(40 + k), int16_t(90 + k), 0, 23040,
                                     uint16_t(450 * k)));
  }
}

constexpr int kNestedDepth = 60;

// Level k is a composite of level k - 1 (level 0 a line) and OwnFigure(k).
Rec NestedGroup() {
  Rec nested = fdmtest::Line(-3, -4, 5, 6);
  // The order matters: ChildOf(level, 0) leads one level down and ChildOf(level, 1) is that
  // level's own figure.
  for (int k = 1; k <= kNestedDepth; ++k) nested = fdmtest::Composite({nested, OwnFigure(k)});
  return nested;
}

// The kept bounds of a fill or composite at 20, and the bounds the store
// gives for it.
std::array<int32_t, 4> KeptBounds(const uint8_t* container) {
  Rec r(0, 0);
  r.bytes.assign(container + 20, container + 36);
  return {r.ReadI32LE(0), r.ReadI32LE(4), r.ReadI32LE(8), r.ReadI32LE(12)};
}

// Gives left, top, right, bottom, the order of KeptBounds, so that the two arrays can be compared
// directly.
std::array<int32_t, 4> StoreBounds(HFDM store, const uint8_t* record) {
  Rec out(FDM_BOUNDS_BYTES, 0);
  EXPECT_EQ(FdmGetFigureBounds(store, record, out.data(), 0), 1);
  return {out.ReadI32LE(FDM_BOUNDS_LEFT), out.ReadI32LE(FDM_BOUNDS_TOP),
          out.ReadI32LE(FDM_BOUNDS_RIGHT), out.ReadI32LE(FDM_BOUNDS_BOTTOM)};
}

// Child i of a fill (kind 10, table at 44) or a composite (table at 52). Offsets are little-endian
// u16 counted from the container's start; nothing is range-checked, so i must be a child the
// record has.
const uint8_t* ChildOf(const uint8_t* container, int i) {
  int table = (container[2] & 0x1F) == 10 ? 44 : 52;
  return container + (container[table + 2 * i] | container[table + 2 * i + 1] << 8);
}

// A nested group moved, mirrored, scaled or turned holds at every level its
// own figure exactly as that figure transformed alone, and keeps at every
// level (fills inside included) the bounds the store gives for that level.
TEST_F(FdmTransformTest, NestedGroupIsTransformedAndBoundedLevelByLevel) {
  FDMMATRIX turn;
  FdmMatrixIdentity(&turn);
  // A true rotation, as 0.8² + 0.6² = 1, with a shift. Its angle is no multiple of 90 degrees, so
  // coordinates need rounding.
  turn.m00 = 0.8, turn.m01 = -0.6, turn.m02 = 31, turn.m10 = 0.6, turn.m11 = 0.8, turn.m12 = -17;
  struct Case {
    const char* what;
    std::function<int(HFDM, void*)> apply;
  };
  const Case cases[] = {
      {"move", [](HFDM s, void* r) { return FdmMoveFigure(s, r, 1234, -567); }},
      {"mirror x", [](HFDM s, void* r) { return FdmMirrorFigure(s, r, FDM_MIRROR_X); }},
      {"mirror y", [](HFDM s, void* r) { return FdmMirrorFigure(s, r, FDM_MIRROR_Y); }},
      {"scale", [](HFDM s, void* r) { return FdmScaleFigure(s, r, 40, -30, 150, 37.5); }},
      {"turn", [&](HFDM s, void* r) { return FdmTransformFigure(s, r, &turn); }},
      {"refresh only", [](HFDM s, void* r) { return FdmRefreshFigure(s, r, 0); }},
  };
  const Rec original = NestedGroup();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rec group = original;
    ASSERT_EQ(c.apply(store_, group.data()), 1);
    const uint8_t* level = group.data();
    for (int k = kNestedDepth; k >= 1; --k) {
      SCOPED_TRACE(k);
      ASSERT_EQ(KeptBounds(level), StoreBounds(store_, level));
      Rec own = OwnFigure(k);
      // A refresh may change nothing but kept bounds, so for that case the figure is compared as
      // it was built.
      if (std::string(c.what) != "refresh only") ASSERT_EQ(c.apply(store_, own.data()), 1);
      const uint8_t* kept = ChildOf(level, 1);
      // Levels with k % 4 == 3 hold a fill, which keeps bounds of its own. They are checked
      // against the store first, then copied into the lone figure so that the byte comparison
      // covers the rest.
      if (k % 4 == 3) {
        EXPECT_EQ(KeptBounds(kept), StoreBounds(store_, kept));
        std::copy(kept + 20, kept + 36, own.bytes.begin() + 20);
      }
      EXPECT_EQ(std::vector<uint8_t>(kept, kept + own.bytes.size()), own.bytes);
      level = ChildOf(level, 0);
    }
    // After level 1 the walk has arrived at the line in the middle, which went through all 60
    // levels of the group.
    Rec bottom = fdmtest::Line(-3, -4, 5, 6);
    if (std::string(c.what) != "refresh only") ASSERT_EQ(c.apply(store_, bottom.data()), 1);
    EXPECT_EQ(std::vector<uint8_t>(level, level + bottom.bytes.size()), bottom.bytes);
  }
}

}  // namespace
