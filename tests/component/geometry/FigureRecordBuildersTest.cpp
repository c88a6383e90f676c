// Records built from a region and the fit into a rectangle, with the store
// measuring and transforming the records.
#include <gtest/gtest.h>

#include <vector>

#include "figures/FigureRecord.h"
#include "geometry/FigureRecordBuilders.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"

namespace {

// Gives a test its own store, created before its body and destroyed after it, even when an ASSERT
// ends the body early. The builders write into a plain byte buffer, and the tests read the fields
// back from fixed offsets.
class FigureRecordBuilders : public testing::Test {
 protected:
  void SetUp() override { store_ = FdmCreateStore(); }
  void TearDown() override { FdmDestroyStore(store_); }
  HFDM store_ = nullptr;
};

// In a polyline record the points start at offset 18, eight bytes apart, x before y. Point 1 is
// thus read from offsets 26 and 30.
FDMPOINT PointAt(const std::vector<uint8_t>& r, int i) {
  return {shared::ReadI32LE(r.data() + 18 + 8 * i), shared::ReadI32LE(r.data() + 22 + 8 * i)};
}

void ExpectPoints(const std::vector<uint8_t>& r, const std::vector<FDMPOINT>& expected) {
  // The count is compared first, because the loop reads as many points as are expected. A mismatch
  // leaves only this helper; the calling test goes on.
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(PointAt(r, int(i)).x, expected[i].x);
    EXPECT_EQ(PointAt(r, int(i)).y, expected[i].y);
  }
}

TEST_F(FigureRecordBuilders, FourVertexPolygonIsBuiltInASquareThenScaledToTheRegion) {
  std::vector<uint8_t> r(6500, 0);
  // The region is given as left, right, top, bottom, so this one is 100 wide and 50 high.
  ASSERT_TRUE(BuildRegularPolygonRecord(store_, {0, 100, 0, 50}, 4, r.data()));
  EXPECT_EQ(shared::ReadU16LE(r.data() + 2) & 0x1F, 6);
  // Five points for four vertices: the first is repeated at the end to close the outline, which
  // gives 58 bytes.
  EXPECT_EQ(shared::ReadU16LE(r.data() + 4), 18 + 8 * 5);
  // In the 100 x 100 square: (50,0) (100,50) (50,100) (0,50); then y halved.
  ExpectPoints(r, {{50, 0}, {100, 25}, {50, 50}, {0, 25}, {50, 0}});
  // Two vertices enclose no area, so the builder refuses them.
  EXPECT_FALSE(BuildRegularPolygonRecord(store_, {0, 100, 0, 50}, 2, r.data()));
}

TEST_F(FigureRecordBuilders, RectangleAndEllipseFromARegion) {
  std::vector<uint8_t> rect(6500, 0);
  BuildRectangleRecord(store_, {10, 110, 20, 70}, rect.data());
  ExpectPoints(rect, {{10, 20}, {110, 20}, {110, 70}, {10, 70}, {10, 20}});
  EXPECT_EQ(shared::ReadU16LE(rect.data() + 4), 58);
  EXPECT_EQ(shared::ReadU16LE(rect.data() + 6) & 0x0C00, 0x0400);
  std::vector<uint8_t> noStore(6500, 0);
  // A null store is accepted here, and the record still gets its full length.
  BuildRectangleRecord(nullptr, {10, 110, 20, 70}, noStore.data());
  EXPECT_EQ(shared::ReadU16LE(noStore.data() + 4), 58);

  std::vector<uint8_t> ellipse(34, 0);
  // Odd extents show the rounding: the centre (10 + 111) / 2 = 60.5 becomes 60 and 45.5 becomes
  // 45, while the radii 101 / 2 and 51 / 2 become 50 and 25.
  BuildEllipseRecord({10, 111, 20, 71}, ellipse.data());
  EXPECT_EQ(shared::ReadU16LE(ellipse.data() + 2) & 0x1F, 4);
  EXPECT_EQ(shared::ReadU16LE(ellipse.data() + 4), 34);
  EXPECT_EQ(shared::ReadI32LE(ellipse.data() + 16), 60);
  EXPECT_EQ(shared::ReadI32LE(ellipse.data() + 20), 45);
  EXPECT_EQ(shared::ReadI16LE(ellipse.data() + 24), 50);
  EXPECT_EQ(shared::ReadI16LE(ellipse.data() + 26), 25);
}

TEST_F(FigureRecordBuilders, FitAndScaleMoveTheBoundingBox) {
  std::vector<uint8_t> rect(6500, 0);
  BuildRectangleRecord(store_, {0, 100, 0, 100}, rect.data());
  // The box of 100 x 100 goes to x 200..400 and y 50..100, so x is doubled and y halved.
  ASSERT_TRUE(FitRecordToRect(store_, rect.data(), {200, 400, 50, 100}));
  ExpectPoints(rect, {{200, 50}, {400, 50}, {400, 100}, {200, 100}, {200, 50}});
  // The point (200, 50) lands on (0, 0) and the rest is scaled around it: x 400 gives (400 - 200)
  // * 0.5 = 100, y 100 gives (100 - 50) * 2 = 100.
  ASSERT_TRUE(ScaleRecordAbout(store_, rect.data(), 0.5, 2, {200, 50}, {0, 0}));
  ExpectPoints(rect, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}});
  std::vector<uint8_t> flat(6500, 0);
  BuildRectangleRecord(store_, {0, 100, 5, 5}, flat.data());
  // A box of height 0 has no factor that could stretch it to height 10, so the fit reports
  // failure.
  EXPECT_FALSE(FitRecordToRect(store_, flat.data(), {0, 10, 0, 10}));
}

}  // namespace

namespace {

void ExpectPoint(FDMPOINT actual, FDMPOINT expected) {
  EXPECT_EQ(actual.x, expected.x);
  EXPECT_EQ(actual.y, expected.y);
}

TEST(SmoothCurve, ControlPointsFollowTheChordsTangent) {
  std::vector<SmoothCurveEntry> curve;
  AddSmoothCurvePoint(&curve, {0, 0}, false);
  AddSmoothCurvePoint(&curve, {300, 0}, false);
  // With two points there is no neighbour to take a tangent from, so the controls lie at the
  // thirds of the segment.
  ExpectPoint(curve[0].c1, {100, 0});
  ExpectPoint(curve[0].c2, {200, 0});
  AddSmoothCurvePoint(&curve, {300, 300}, false);
  // t = (300, 300), |t| = 424.26; 300 x 300 / 424.26 = 212.13 -> 212, / 3 = 70.
  ExpectPoint(curve[1].c1, {370, 70});
  ExpectPoint(curve[0].c2, {230, -70});
  // The last segment has no following point yet, so its second control is the midpoint of its
  // first control (370, 70) and its end (300, 300).
  ExpectPoint(curve[1].c2, {335, 185});
  ExpectPoint(curve[0].c1, {100, 0});
  AddSmoothCurvePoint(&curve, {0, 300}, true);
  ExpectPoint(curve[0].c1, {115, -35});  // midpoint of (230, -70) and (0, 0)
}

TEST(SmoothCurve, AZeroChordPutsBothControlsOnThePoint) {
  std::vector<SmoothCurveEntry> curve;
  // The third point equals the first, so the chord around the middle point has length 0 and gives
  // no direction to divide by.
  for (FDMPOINT p : {FDMPOINT{0, 0}, FDMPOINT{100, 0}, FDMPOINT{0, 0}}) {
    AddSmoothCurvePoint(&curve, p, false);
  }
  ExpectPoint(curve[1].c1, {100, 0});
  ExpectPoint(curve[0].c2, {100, 0});
  // Again the midpoint rule of the last segment: halfway between the control (100, 0) and the end
  // (0, 0).
  ExpectPoint(curve[1].c2, {50, 0});
}

TEST(PageSetBlocks, AllocatesFourEmptyBlocksAndFreesThem) {
  shared::PageSetRecord set{};
  ASSERT_TRUE(AllocatePageSetBlocks(&set));
  for (uint32_t block : set.blocks) {
    EXPECT_NE(block, 0u);
    EXPECT_EQ(MiscBlockSize(block), 0u);
  }
  // The handle is kept aside because freeing the set zeroes its fields, and the last check needs
  // the old value.
  uint32_t first = set.blocks[0];
  FreePageSetBlocks(&set);
  for (uint32_t block : set.blocks) EXPECT_EQ(block, 0u);
  EXPECT_EQ(MiscBlockFree(first), 0) << "already freed";
}

}  // namespace
