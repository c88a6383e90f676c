// Gradation values, the gradation table's lookups and copies, and the
// gradation fills the pickers draw.
#include <gtest/gtest.h>

#include "Gradation.h"
#include "GradationFill.h"
#include "GradationTable.h"
#include "bwgci/GciDraw.h"

namespace {

// The constructor checks each argument on its own, so one bad value doesn't spoil the others. Kind
// accepts 1 to 5 and otherwise becomes 1, percentages accept 0 to 100 or become 50, and the angle
// accepts 0 to 359 or becomes 0.
TEST(CxbwGradation, OutOfRangeValuesLeaveTheirDefaults) {
  struct Case {
    int32_t given[4];
    int32_t expected[4];
  };
  // In the first row only 30 survives: 7, 120 and 400 each fall back to their default. The last
  // two rows hold the limits, where 359 is kept but 360 becomes 0 rather than being wrapped.
  const Case cases[] = {
      {{7, 120, 30, 400}, {1, 50, 30, 0}},
      {{0, -1, 101, -1}, {1, 50, 50, 0}},
      {{5, 0, 100, 359}, {5, 0, 100, 359}},
      {{1, 100, 0, 360}, {1, 100, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.given[0] << "," << c.given[1] << "," << c.given[2] << "," << c.given[3]);
    const CxbwGradation g(c.given[0], c.given[1], c.given[2], c.given[3]);
    EXPECT_EQ(g.Kind(), c.expected[0]);
    EXPECT_EQ(g.FirstPercentage(), c.expected[1]);
    EXPECT_EQ(g.SecondPercentage(), c.expected[2]);
    EXPECT_EQ(g.Angle(), c.expected[3]);
  }
  // A setter given a bad value keeps the value already held, unlike the constructor: kind stays 3
  // and not 1, the angle 40 and not 0.
  CxbwGradation set(3, 20, 30, 40);
  set.SetKind(6);
  set.SetAngle(-5);
  EXPECT_EQ(set.Kind(), 3);
  EXPECT_EQ(set.Angle(), 40);
}

TEST(CxbwGradationTable, IndexOfIgnoresTheAngleOnlyForKindsTwoFourAndFive) {
  core::CxbwGradationTable table;
  table.Add(CxbwGradation(1, 10, 10, 45)).Add(CxbwGradation(2, 40, 60, 90));
  EXPECT_EQ(table.IndexOf(CxbwGradation(2, 40, 60, 0)), 1);
  EXPECT_EQ(table.IndexOf(CxbwGradation(2, 40, 61, 90)), -1);
  EXPECT_EQ(table.IndexOf(CxbwGradation(1, 10, 10, 0)), -1);
  EXPECT_EQ(table.IndexOf(CxbwGradation(1, 10, 10, 45)), 0);
  // The stored angle is 90 and the one asked for is 0, so a hit means that the angle was not
  // compared.
  for (int32_t kind : {3, 4, 5}) {
    core::CxbwGradationTable one;
    one.Add(kind, 50, 50, 90);
    const bool anyAngle = kind != 3;
    EXPECT_EQ(one.IndexOf(CxbwGradation(kind, 50, 50, 0)), anyAngle ? 0 : -1) << kind;
  }
}

TEST(CxbwGradationTable, TablesAreEqualEntryByEntryWithTheAngleIgnoredForKindsTwoFourAndFive) {
  struct Case {
    int32_t kind;
    bool equal;
  };
  const Case cases[] = {{1, false}, {2, true}, {3, false}, {4, true}, {5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    core::CxbwGradationTable level;
    core::CxbwGradationTable turned;
    level.Add(c.kind, 40, 60, 0);
    turned.Add(c.kind, 40, 60, 90);
    EXPECT_EQ(level == turned, c.equal);
    EXPECT_EQ(level != turned, !c.equal);
  }
  // Equal entries are not enough: the tables hold one and two copies of the same gradation, so the
  // count has to decide.
  core::CxbwGradationTable one;
  core::CxbwGradationTable two;
  one.Add(2, 40, 60, 0);
  two.Add(2, 40, 60, 0);
  two.Add(2, 40, 60, 0);
  EXPECT_FALSE(one == two);
  // Kind 2 ignores the angle, so the second percentage, 61 against 60, is the only difference left
  // to find.
  core::CxbwGradationTable moved;
  moved.Add(2, 40, 61, 0);
  EXPECT_FALSE(one == moved);
}

TEST(CxbwGradationTable, IndexOfFourValuesComparesTheRawValuesWithoutNarrowing) {
  core::CxbwGradationTable table;
  table.Add(1, 50, 50, 0);
  table.Add(2, 40, 60, 90);
  // 150 is out of range: a gradation made of it would take 50 instead.
  EXPECT_EQ(table.IndexOf(1, 150, 50, 0), -1);
  // 50 + 65536 has 50 in its low 16 bits, so cutting it to 16 bits before comparing would wrongly
  // find entry 0.
  EXPECT_EQ(table.IndexOf(1, 50, 50 + 65536, 0), -1);
  // Likewise 360 would turn into 0 in the constructor and then match entry 0.
  EXPECT_EQ(table.IndexOf(1, 50, 50, 360), -1);
  EXPECT_EQ(table.IndexOf(1, 50, 50, 0), 0);
  EXPECT_EQ(table.IndexOf(2, 40, 60, 0), 1);
  // For kind 2 the angle isn't looked at, so even one out of range still finds the entry.
  EXPECT_EQ(table.IndexOf(2, 40, 60, 12345), 1);
  EXPECT_EQ(table.IndexOf(7, 40, 60, 90), -1);
}

TEST(CxbwGradationTable, AddMakesTheGradationAsItsConstructorAndAppendCopiesInOrder) {
  core::CxbwGradationTable table;
  // Adding by four values returns the stored entry, already corrected: 9 became 1, 200 became 50
  // and 720 became 0, while 30 stayed.
  const core::Gradation& added = table.Add(9, 30, 200, 720);
  EXPECT_EQ(added.type, 1);
  EXPECT_EQ(added.centerX, 30);
  EXPECT_EQ(added.centerY, 50);
  EXPECT_EQ(added.slantAngle, 0);
  core::Gradation withStops{2, 10, 20, 0, {{0, 0xFF}, {100, 0xFF00}}};
  table.Add(withStops);
  core::CxbwGradationTable other;
  other.Add(4, 1, 2, 3);
  // The second Append takes the table itself as its source. It must copy just the three entries
  // present at the start, giving 1 + 2 = 3 and then 6; a loop following the growing count would
  // not end.
  other.Append(table).Append(other);
  ASSERT_EQ(other.Count(), 6u);
  EXPECT_EQ(other.Entry(1), table.Entry(0));
  EXPECT_EQ(other.Entry(2), withStops);
  EXPECT_EQ(other.Entry(3).type, 4);
  EXPECT_EQ(other.Entry(5), withStops);
}

}  // namespace

namespace {

// The description of a gradation fill: kind - 1, angle, the two
// percentages, the stop count, then the table's transition colours in
// order followed by (0, second colour) and (100, first colour).
TEST(GradationFill, TheDescriptionHoldsTheShapeAndTheTablesStopsInOrder) {
  CBxTransitionColorTable table;
  table.SetSecondColor(0x112233);
  table.SetFirstColor(0x445566);
  table.AddColor(0x778899, 40);
  const std::vector<uint8_t> bytes =
      BxGradationDescription(CxbwGradation(3, 20, 80, 300), BxTableStops(table));
  // Numbers are little-endian: angle 300 is 0x012C, written 2C 01. The header takes 20 bytes and
  // each stop 8, a four-byte position and a four-byte colour, so three stops make 44 bytes in all.
  const std::vector<uint8_t> expected = {2,   0, 0x2C, 0x01, 20,   0,    0,    0, 80, 0,
                                         0,   0, 3,    0,    0,    0,    0,    0, 0,  0,  // header
                                         40,  0, 0,    0,    0x99, 0x88, 0x77, 0,   // transition
                                         0,   0, 0,    0,    0x33, 0x22, 0x11, 0,   // second colour
                                         100, 0, 0,    0,    0x66, 0x55, 0x44, 0};  // first colour
  EXPECT_EQ(bytes, expected);
  const BxGradationStops shape = BxShapeStops();
  EXPECT_EQ(shape, (BxGradationStops{{0, 0x000000}, {100, 0xFFFFFF}}));
}

// The fill reaches the target alike directly and through an off-screen
// image, inside the rectangle only; a description the pattern maker
// refuses draws nothing.
TEST(GradationFill, DrawnDirectlyOrThroughAnImageAlike) {
  const auto description = BxGradationDescription(CxbwGradation(2, 50, 50, 0), BxShapeStops());
  // Right and bottom are exclusive, so the painted columns are 3 to 18 and the rows 2 to 13, with
  // the centre near (11, 8).
  const RECT rect{3, 2, 19, 14};
  std::vector<std::vector<COLORREF>> drawn;
  for (const bool throughImage : {false, true}) {
    // The green ground has a red byte of 0, so the bright red byte expected in the corner can only
    // come from the fill.
    GciBitmapDescription image{24, 18, 32, 0x00FF00, nullptr, 0};
    HGCI target = GciCreateBitmap(nullptr, &image);
    ASSERT_TRUE(target);
    EXPECT_TRUE(BxPaintGradation(target, rect, description, throughImage));
    std::vector<COLORREF> pixels;
    for (LONG y = 0; y < 18; ++y) {
      for (LONG x = 0; x < 24; ++x) pixels.push_back(GciGetPixel(target, x, y));
    }
    EXPECT_EQ(GciGetPixel(target, 2, 5), 0x00FF00u);      // left of the rectangle
    EXPECT_EQ(GciGetPixel(target, 19, 5), 0x00FF00u);     // its right edge lies outside
    EXPECT_LT(GciGetPixel(target, 11, 8) & 0xFF, 0x20u);  // black at the centre
    EXPECT_GT(GciGetPixel(target, 3, 2) & 0xFF, 0xE0u);   // white in the corner
    // One byte short, the description no longer holds all the stops its header counts. Both ways
    // of drawing must return false and leave the ground untouched.
    std::vector<uint8_t> cut = description;
    cut.resize(cut.size() - 1);
    EXPECT_FALSE(BxPaintGradation(target, RECT{0, 0, 4, 4}, cut, throughImage));
    EXPECT_EQ(GciGetPixel(target, 0, 0), 0x00FF00u);
    drawn.push_back(pixels);
    GciFreeBitmap(target);
  }
  // All 24 x 18 pixels have to match exactly, those around the rectangle included; they were read
  // before the refused call.
  EXPECT_EQ(drawn[0], drawn[1]);
}

}  // namespace
