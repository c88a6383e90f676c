/*
 * Checks the byte layout of a fill record and the functions that edit it in place. The tests share
 * no state: most build a 6500-byte buffer, call the code under test and read the result back at
 * literal offsets. The layout they pin down is a head, a table of 16-bit offsets from byte 44, the
 * outlines and then the extra blocks. The table gains two bytes per extra block, so adding or
 * removing blocks moves the outlines and changes the used size at byte 4.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "figures/FillRecord.h"
#include "RecordBuilders.h"
#include "shared/ByteOrder.h"

namespace {

using figtest::Bytes;
using figtest::I32;
using figtest::U16;

// A fill of one outline whose bounding rectangle is (left, top, right,
// bottom), as the store would have left it.
Bytes FillWithOutline(const Bytes& outline, int32_t left, int32_t top, int32_t right,
                      int32_t bottom) {
  Bytes fill(6500, 0);
  InitFigureRecordHeader(10, fill.data());
  figures::InitFillRecord(fill.data());
  std::memcpy(fill.data() + 46, outline.data(), outline.size());
  // Byte 4 holds the used size and byte 6 the outline count. The offset entry at byte 44 is
  // already 46 after InitFillRecord, which is why the outline is copied there.
  shared::PutU16LE(fill.data() + 4, static_cast<uint16_t>(46 + outline.size()));
  shared::PutU16LE(fill.data() + 6, 1);
  const int32_t bounds[] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(fill.data() + 20 + 4 * i, bounds[i]);
  return fill;
}

TEST(FillRecordTest, NewFillHead) {
  // A nonzero filler shows which bytes the two init calls really set. Byte 46, just past the
  // single offset entry, must still hold it afterwards.
  Bytes fill(6500, 0xCD);
  InitFigureRecordHeader(10, fill.data());
  figures::InitFillRecord(fill.data());
  EXPECT_EQ(U16(fill, 2), 0x600A);
  EXPECT_EQ(U16(fill, 4), 0);
  EXPECT_EQ(U16(fill, 6), 0);
  EXPECT_EQ(U16(fill, 8), 0);
  EXPECT_EQ(U16(fill, 16), 8);
  EXPECT_EQ(fill[18], 0);
  EXPECT_EQ(fill[19], 0);
  EXPECT_EQ(I32(fill, 20), 0);
  EXPECT_EQ(I32(fill, 32), 0);
  EXPECT_EQ(shared::ReadU32LE(fill.data() + 36), 0xFFFFFFu);
  EXPECT_EQ(shared::ReadU32LE(fill.data() + 40), 0u);
  EXPECT_EQ(U16(fill, 44), 46);
  EXPECT_EQ(fill[46], 0xCD);
}

TEST(FillRecordTest, OutlineAtClampsToTheLastOutline) {
  Bytes fill = FillWithOutline(figtest::Ellipse(0, 0, 10, 10), 0, 0, 0, 0);
  const uint8_t* first = FillOutlineAt(fill.data(), 0);
  EXPECT_EQ(first, fill.data() + 46);
  EXPECT_EQ(FillOutlineAt(fill.data(), 5), first);
  EXPECT_EQ(FillOutlineAt(fill.data(), -1), nullptr);
  // With a count of zero there is no last outline to clamp to, so index 0 gives null.
  Bytes empty(6500, 0);
  InitFigureRecordHeader(10, empty.data());
  figures::InitFillRecord(empty.data());
  EXPECT_EQ(FillOutlineAt(empty.data(), 0), nullptr);
}

TEST(FillRecordTest, CopiedOutlineTakesThePlaneAndStoreMarkOfTheFill) {
  Bytes outline = figtest::Ellipse(5, 6, 10, 10);
  outline[0] = 255;
  outline[1] = 0x02;
  Bytes fill = FillWithOutline(outline, 0, 0, 0, 0);
  fill[0] = 4;
  fill[1] = 0x41;  // the store mark and a flag that stays the fill's
  Bytes out(34, 0);
  ASSERT_EQ(figures::CopyFillOutline(fill.data(), 0, out.data()), 34u);
  EXPECT_EQ(out[0], 4);
  // 0x42 is the outline's own 0x02 plus 0x40 taken from the fill; the fill's 0x01 is not carried
  // over.
  EXPECT_EQ(out[1], 0x42);
  EXPECT_EQ(I32(out, 16), 5);
  // Copying does not clamp: index 1 of a one-outline fill returns 0 bytes, where FillOutlineAt
  // would give the last outline.
  EXPECT_EQ(figures::CopyFillOutline(fill.data(), 1, out.data()), 0u);
  EXPECT_EQ(FillOutlineAt(figtest::Point(0, 0).data(), 0), nullptr);
}

TEST(FillRecordTest, ExtraBlocksFollowTheOutlinesAndTheirEntriesFollowTheOutlineEntries) {
  Bytes fill = FillWithOutline(figtest::Ellipse(0, 0, 10, 10), 0, 0, 0, 0);
  std::vector<uint8_t> dots16(32, 0xA5), dots32(128, 0x3C);
  const std::vector<uint8_t> blocks[] = {figures::MakeUserPatternBlock(16, dots16),
                                         figures::MakeUserPatternBlock(32, dots32)};
  ASSERT_TRUE(figures::SetFillExtraBlocks(fill.data(), blocks));
  EXPECT_EQ(fill[13], 2);
  EXPECT_EQ(U16(fill, 44), 50);  // the outline moved behind the longer table
  // The table now has three entries, 44 to 49, so the outline starts at 50 and its 34 bytes end at
  // 84. The first block takes 84 to 117, the second starts at 118, and the used size is 118 + 130
  // = 248.
  int b = 50 + 34;
  EXPECT_EQ(U16(fill, 46), b);
  EXPECT_EQ(U16(fill, 48), b + 34);
  EXPECT_EQ(U16(fill, 4), b + 34 + 130);
  EXPECT_EQ(fill[b], 16);
  EXPECT_EQ(fill[b + 1], 16);
  EXPECT_EQ(fill[b + 34], 32);
  // Reads the ellipse's kind bits at the new place, so the outline's bytes must have moved along
  // with its entry.
  EXPECT_EQ(U16(fill, 50 + 2) & 0x1F, 4);

  // Replacing two blocks by none gives the first layout back.
  ASSERT_TRUE(figures::SetFillExtraBlocks(fill.data(), {}));
  EXPECT_EQ(U16(fill, 44), 46);
  EXPECT_EQ(U16(fill, 4), 46 + 34);
  EXPECT_EQ(fill[13], 0);

  Bytes before = fill;
  // One byte too many: head, outline and a second table entry take 82 bytes, leaving 6418 of the
  // 6500, and this block has 6419.
  const std::vector<uint8_t> tooLong[] = {std::vector<uint8_t>(6500 - 46 - 34 - 2 + 1, 0)};
  EXPECT_FALSE(figures::SetFillExtraBlocks(fill.data(), tooLong));
  // A refused call must leave the whole buffer as it was, so the size has to be checked before
  // anything moves.
  EXPECT_EQ(fill, before);
}

TEST(FillRecordTest, GradationAxes) {
  struct Case {
    int32_t w, h;
    figures::GradationSettings settings;
    figures::GradationAxis axis;
  };
  // The centre is a percentage of the box: 30 and 50 of 1000 by 400 give (300, 200). For type 1 at
  // angle 0 the end lies on the farther side, so centre 30 ends at x 1000 but centre 60 at x 0; a
  // tie goes to 1000. Negative sizes give the same axis as positive ones. Angle 360 is not folded
  // to 0 for type 1, where the end falls on the centre, yet it matches 0 for type 3.
  const Case cases[] = {
      {1000, 400, {1, 30, 50, 0}, {300, 200, 1000, 200}},
      {1000, 400, {1, 50, 50, 45}, {500, 200, 850, -150}},
      {1000, 600, {1, 50, 50, 0}, {500, 300, 1000, 300}},
      {1000, 600, {1, 50, 50, 90}, {500, 300, 500, 600}},
      {1000, 600, {1, 60, 50, 0}, {600, 300, 0, 300}},
      {1000, 600, {1, 50, 70, 270}, {500, 420, 500, 0}},
      {1000, 600, {1, 50, 50, 360}, {500, 300, 500, 300}},
      {-1000, -400, {1, 30, 50, 0}, {300, 200, 1000, 200}},
      {1000, 400, {2, 50, 50, 0}, {500, 200, 300, 0}},
      {1000, 400, {3, 50, 50, 0}, {500, 200, 1000, 700}},
      {1000, 400, {3, 50, 50, 360}, {500, 200, 1000, 700}},
      {1000, 400, {3, 50, 50, 45}, {500, 200, 1200, 200}},
      {1000, 400, {4, 50, 50, 0}, {500, 200, 1000, 400}},
      {1000, 400, {5, 80, 20, 0}, {800, 80, 0, 400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.settings.type << " " << c.settings.centerX << " "
                                    << c.settings.centerY << " " << c.settings.slantAngle);
    auto axis = figures::ComputeGradationAxis(c.w, c.h, c.settings);
    ASSERT_TRUE(axis);
    EXPECT_EQ(axis->centreX, c.axis.centreX);
    EXPECT_EQ(axis->centreY, c.axis.centreY);
    EXPECT_EQ(axis->endX, c.axis.endX);
    EXPECT_EQ(axis->endY, c.axis.endY);
  }
  const figures::GradationSettings none[] = {
      {0, 50, 50, 0}, {6, 50, 50, 0}, {1, -1, 50, 0}, {1, 50, -1, 0}, {1, 50, 50, -45}};
  for (const auto& s : none) EXPECT_FALSE(figures::ComputeGradationAxis(100, 100, s));
  // Wider than the i32 range: the axis is refused where an end would not fit.
  EXPECT_FALSE(figures::ComputeGradationAxis(4294967295LL, 10, {1, 0, 0, 0}));
  // The width alone is no reason to refuse: the centre is 1800000000, which fits, and the farther
  // end is 0.
  EXPECT_TRUE(figures::ComputeGradationAxis(3000000000LL, 10, {1, 60, 0, 0}));
  EXPECT_TRUE(figures::ComputeGradationAxis(1000, 400, {3, 50, 50, 2147483647}));
}

TEST(FillRecordTest, GradationCodes) {
  // Types 2 and 4 share code 40, so a written code does not identify its type.
  const std::pair<int, int> written[] = {{1, 34}, {2, 40}, {3, 42}, {4, 40}, {5, 36}};
  for (auto [type, code] : written) EXPECT_EQ(figures::GradationCodeOfType(type), code);

  struct Row {
    uint8_t code;
    figures::GradationSettings s;
  };
  // Reading does not undo writing: 0x22 is the 34 written for type 1, and it reads as centre 0, 0
  // and angle 0 whatever settings were stored.
  const Row read[] = {{0x82, {1, 0, 0, 270}},  {0x84, {1, 0, 0, 315}},  {0x86, {1, 0, 100, 45}},
                      {0x88, {1, 50, 50, 0}},  {0x8A, {1, 50, 50, 90}}, {0x8C, {1, 50, 50, 135}},
                      {0x8E, {1, 50, 50, 45}}, {0x90, {5, 50, 50, 0}},  {0xC0, {4, 50, 50, 0}},
                      {0x22, {1, 0, 0, 0}},    {0x00, {1, 0, 0, 0}}};
  for (const Row& row : read) {
    SCOPED_TRACE(int(row.code));
    figures::GradationSettings s = figures::GradationSettingsOfCode(row.code);
    EXPECT_EQ(s.type, row.s.type);
    EXPECT_EQ(s.centerX, row.s.centerX);
    EXPECT_EQ(s.centerY, row.s.centerY);
    EXPECT_EQ(s.slantAngle, row.s.slantAngle);
  }
}

TEST(FillRecordTest, GradationFillWithoutABlockReadsItsCode) {
  Bytes fill = FillWithOutline(figtest::Ellipse(0, 0, 10, 10), 0, 0, 20, 20);
  EXPECT_FALSE(figures::ReadGradationCode(fill.data()));  // a pattern fill
  // Bit 4 of this word marks a gradation. With no extra block present, the settings come from the
  // code in byte 18.
  shared::PutU16LE(fill.data() + 16, 8 | 4);
  fill[18] = 0x90;
  auto s = figures::ReadGradationCode(fill.data());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->type, 5);
  EXPECT_EQ(s->centerX, 50);
  EXPECT_EQ(s->centerY, 50);
  EXPECT_EQ(s->slantAngle, 0);
}

TEST(FillRecordTest, WritingAGradationStoresTheAxisCodeColoursAndBlock) {
  // The box is 1000 by 400 with its corner at (100, 50). The axis stored below is relative to that
  // corner, so its centre is (300, 200) and not (400, 250).
  Bytes fill = FillWithOutline(figtest::Ellipse(600, 250, 500, 200), 100, 50, 1100, 450);
  fill[19] = 0x77;
  fill[12] = 4;
  shared::PutU32LE(fill.data() + 40, 0x123456);
  ASSERT_TRUE(figures::WriteGradation(fill.data(), {1, 30, 50, 0}, 0x00FF00, 0x1000000, {}));
  EXPECT_EQ(fill[18], 34);
  EXPECT_EQ(fill[19], 0x77);
  EXPECT_EQ(fill[12], 0);
  EXPECT_EQ(fill[13], 1);
  EXPECT_EQ(U16(fill, 16), 8 | 4);
  EXPECT_EQ(shared::ReadU32LE(fill.data() + 36), 0x00FF00u);
  EXPECT_EQ(shared::ReadU32LE(fill.data() + 40), 0x123456u);  // 0x1000000 is not written
  int block = U16(fill, 46);
  // One block makes the table two bytes longer, so the outline starts at 48 and the block follows
  // it at 82.
  EXPECT_EQ(block, 48 + 34);
  EXPECT_EQ(U16(fill, block), 1);
  EXPECT_EQ(U16(fill, block + 2), 32);
  EXPECT_EQ(I32(fill, block + 4), 300);
  EXPECT_EQ(I32(fill, block + 8), 200);
  EXPECT_EQ(I32(fill, block + 12), 1000);
  EXPECT_EQ(I32(fill, block + 16), 200);
  EXPECT_EQ(U16(fill, 4), block + 32);

  const figures::TransitionColour stops[] = {{25, 0xFF}, {50, 0xFF00}, {75, 0xFF0000}};
  // The second write must replace the first block, so the count in byte 13 stays 1.
  ASSERT_TRUE(figures::WriteGradation(fill.data(), {1, 50, 50, 45}, 0x1000000, 0x0000FF, stops));
  block = U16(fill, 46);
  EXPECT_EQ(fill[18], 34);
  EXPECT_EQ(fill[13], 1);
  EXPECT_EQ(U16(fill, block), 2);
  EXPECT_EQ(U16(fill, block + 2), 6 * 5 + 22);
  EXPECT_EQ(I32(fill, block + 12), 850);
  EXPECT_EQ(I32(fill, block + 16), -150);
  // The count is the three stops plus two, and the size word follows from it: 6 * 5 + 22 = 52.
  // Three six-byte entries are stored from byte 34, each a 16-bit position and a 32-bit colour,
  // ending at 34 + 18 = 52.
  EXPECT_EQ(U16(fill, block + 32), 5);
  EXPECT_EQ(U16(fill, block + 34 + 6), 50);
  EXPECT_EQ(shared::ReadU32LE(fill.data() + block + 34 + 6 + 2), 0xFF00u);
  EXPECT_EQ(U16(fill, 4), block + 52);
  EXPECT_EQ(shared::ReadU32LE(fill.data() + 36), 0x00FF00u);

  Bytes before = fill;
  EXPECT_FALSE(figures::WriteGradation(fill.data(), {0, 50, 50, 0}, 0, 0, {}));
  EXPECT_EQ(fill, before);
}

TEST(FillRecordTest, ArcFillModeLivesInTheArcOutlines) {
  Bytes fill = FillWithOutline(figtest::Ellipse(0, 0, 10, 10), 0, 0, 0, 0);
  EXPECT_EQ(figures::ArcFillMode(fill.data()), 1);
  figures::SetArcFillMode(fill.data(), 2);
  // Mode 2 is a bit in the outline's word at byte 6, not in the fill's head; with the bit clear
  // the mode reads as 1.
  EXPECT_EQ(U16(fill, 46 + 6), 0x0200);
  EXPECT_EQ(figures::ArcFillMode(fill.data()), 2);
  figures::SetArcFillMode(fill.data(), 1);
  EXPECT_EQ(figures::ArcFillMode(fill.data()), 1);

  Bytes poly = FillWithOutline(figtest::PolylineOf(3), 0, 0, 0, 0);
  shared::PutU16LE(poly.data() + 46 + 6, 0x0200);
  EXPECT_EQ(figures::ArcFillMode(poly.data()), 1);
  figures::SetArcFillMode(poly.data(), 1);
  EXPECT_EQ(U16(poly, 46 + 6), 0x0200);  // not an arc: left alone
}

TEST(FillRecordTest, UserPatternBlocksAndTheirTextForm) {
  // A block is two bytes of size plus one bit per dot: 24 * 24 / 8 + 2 = 74. Other widths give 0.
  const std::pair<int, int> sizes[] = {{8, 10}, {16, 34}, {24, 74}, {32, 130}, {12, 0}, {0, 0}};
  for (auto [width, bytes] : sizes) EXPECT_EQ(figures::UserPatternBlockBytes(width), bytes);

  std::vector<uint8_t> dots8 = {0xFF, 0x81, 0x42, 0x24, 0x18, 0x00, 0x0A, 0xF0};
  std::vector<uint8_t> block8 = figures::MakeUserPatternBlock(8, dots8);
  EXPECT_EQ(figures::UserPatternText(block8.data()), u"FF,81,42,24,18,00,0A,F0");

  std::vector<uint8_t> dots16(32);
  // The odd factor makes all 32 bytes differ, so a swapped byte or row would show.
  for (size_t i = 0; i < dots16.size(); ++i) dots16[i] = static_cast<uint8_t>(i * 37 + 5);
  std::vector<uint8_t> block16 = figures::MakeUserPatternBlock(16, dots16);
  ASSERT_EQ(block16.size(), 34u);
  std::u16string text = figures::UserPatternText(block16.data());
  // Sixteen rows of four hex digits with 15 separators make 79 characters, with none after the
  // last row.
  EXPECT_EQ(text.size(), 16u * 4 + 15);
  EXPECT_EQ(text.substr(0, 5), u"052A,");
  EXPECT_EQ(figures::UserPatternDotsFromText(16, text), dots16);

  // Any one character separates rows, and lower-case digits read too.
  EXPECT_EQ(figures::UserPatternDotsFromText(8, u"ff;81;42;24;18;00;0a;f0"), dots8);
  EXPECT_FALSE(figures::UserPatternDotsFromText(8, u"FF,81,42,24,18,00,0A,F"));
  EXPECT_FALSE(figures::UserPatternDotsFromText(8, u"FF,81,42,24,18,00,0A,FG"));
  EXPECT_FALSE(figures::UserPatternDotsFromText(10, u"FF"));
  // Eight bytes of dots cannot fill a 16-wide pattern, which needs 32, so the result is empty.
  EXPECT_TRUE(figures::MakeUserPatternBlock(16, dots8).empty());
}

}  // namespace
