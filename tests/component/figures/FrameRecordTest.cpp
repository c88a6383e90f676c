/*
 * Checks the functions that read and write frame records as raw little-endian bytes, with no
 * figure object in between. Each test builds a record of one kind, plants values at the offsets
 * that kind uses, and compares what the accessors give back. Image frames come in two layouts:
 * kind 15 names a memory block that must be alive when it is read, while kind 21 carries its
 * dimensions in the record itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "figures/FigureRecord.h"
#include "figures/FrameRecord.h"
#include "RecordBuilders.h"
#include "bwmisc32/MiscBlock.h"
#include "shared/ByteOrder.h"

namespace {

using figtest::Bytes;

// The kind goes into the low bits of word 2 beside 0x6000, so 20 is stored as 0x6014. Everything
// not written stays zero, including the word at 32 that one test sets later.
Bytes TextFrameRecord(int kind, uint16_t rotation) {
  Bytes r(72, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, static_cast<uint16_t>(0x6000 | kind));
  shared::PutU32LE(r.data() + 4, 72);
  shared::PutU16LE(r.data() + 38, rotation);
  return r;
}

TEST(FrameRecordTest, TextFrameAngleIsTheRotationSeenTheOtherWay) {
  // The angle is 360 minus the rotation, kept within 0 to 359: 90 gives 270, while 0 stays 0 and
  // does not become 360.
  const std::pair<uint16_t, int> rows[] = {{0, 0}, {90, 270}, {270, 90}, {1, 359}, {359, 1}};
  for (auto [rotation, angle] : rows) {
    EXPECT_EQ(figures::TextFrameAngle(TextFrameRecord(20, rotation).data()), angle) << rotation;
  }
}

TEST(FrameRecordTest, SimpleTextFramesByTheirLineCountWord) {
  Bytes frame = TextFrameRecord(22, 0);
  EXPECT_FALSE(figures::IsSimpleTextFrame(frame.data()));
  EXPECT_EQ(figures::FigureDisplayName(frame.data()), u"文字枠");
  shared::PutI16LE(frame.data() + 32, -1);
  EXPECT_TRUE(figures::IsSimpleTextFrame(frame.data()));
  EXPECT_EQ(figures::FigureDisplayName(frame.data()), u"簡易文字枠");
}

TEST(FrameRecordTest, FrameRectanglesByKind) {
  // A paste frame's rectangle lies at 14, its bounding rectangle at 30.
  Bytes paste = figtest::Raw(13, 96);
  const int32_t rect[] = {-5, 6, 70, 80};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(paste.data() + 14 + 4 * i, rect[i]);
  // The bounding rectangle gets 999 throughout, so a read from offset 30 could not pass for the
  // wanted values.
  for (int i = 0; i < 4; ++i) shared::PutI32LE(paste.data() + 30 + 4 * i, 999);
  auto r = figures::FrameRect(paste.data());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->left, -5);
  EXPECT_EQ(r->bottom, 80);
  Bytes text = TextFrameRecord(20, 0);
  shared::PutI32LE(text.data() + 8, 11);
  shared::PutI32LE(text.data() + 20, 44);
  r = figures::FrameRect(text.data());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->left, 11);
  EXPECT_EQ(r->bottom, 44);
  // A point record has no frame rectangle, so the result is empty.
  EXPECT_FALSE(figures::FrameRect(figtest::Point(0, 0).data()));
}

TEST(FrameRecordTest, PasteFrameFields) {
  Bytes paste = figtest::Raw(13, 96);
  shared::PutU16LE(paste.data() + 50, 1);
  shared::PutU32LE(paste.data() + 84, 0xCAFE01);
  EXPECT_TRUE(figures::EmbedTransparent(paste.data()));
  EXPECT_EQ(figures::PasteFrameItemKey(paste.data()), 0xCAFE01u);
  const std::u16string_view names[] = {u"ｵﾌﾞｼﾞｪｸﾄ枠", u"画像枠", u"ｸﾞﾗﾌ枠", u"ﾃﾛｯﾌﾟ枠", u"ﾋﾞﾃﾞｵ枠"};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(figures::EmbedTypeName(i), names[i - 1]);
  EXPECT_TRUE(figures::EmbedTypeName(0).empty());
  EXPECT_TRUE(figures::EmbedTypeName(6).empty());
}

TEST(FrameRecordTest, ImageFrameReadsItsImageBlock) {
  for (int bits : {8, 24}) {
    MISCBLOCK block = MiscBlockCreate(60 + 100, 1);
    ASSERT_NE(block, 0u);
    uint8_t head[60] = {};
    shared::PutI16LE(head + 16, 640);
    shared::PutI16LE(head + 18, 480);
    shared::PutI16LE(head + 22, static_cast<int16_t>(bits));
    ASSERT_EQ(MiscBlockOverwrite(block, 0, 60, head), 60u);
    Bytes frame = figtest::Raw(15, 30);
    // The record keeps just the block's handle at 26. The size in dots and the depth come from the
    // 60-byte head, and dataSize is the whole block, 60 + 100 = 160.
    shared::PutU32LE(frame.data() + 26, block);
    figures::SetImageTransparent(frame.data(), true);
    EXPECT_EQ(figtest::U16(frame, 22), 1);

    auto info = figures::ReadImageFrameInfo(frame.data());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->dataSize, 160u);
    EXPECT_EQ(info->dotX, 640);
    EXPECT_EQ(info->dotY, 480);
    EXPECT_TRUE(info->transparent);
    EXPECT_EQ(info->imageType, 1);
    EXPECT_EQ(info->colourType, bits == 8 ? u"256色" : u"ﾌﾙｶﾗｰ");
    MiscBlockFree(block);
    EXPECT_FALSE(figures::ReadImageFrameInfo(frame.data()));  // the block is gone
  }
}

TEST(FrameRecordTest, LargeImageFrameFieldsAndItsTransparencyNibble) {
  Bytes frame(48, 0);
  frame[0] = 1;
  shared::PutU16LE(frame.data() + 2, 0x6015);
  // Word 4 decides the colour name: 2 gives the colour one here, 0 the monochrome one at the end
  // of the test.
  shared::PutU16LE(frame.data() + 4, 0x0002);
  shared::PutU32LE(frame.data() + 22, 100000);
  shared::PutI16LE(frame.data() + 34, 800);
  shared::PutI16LE(frame.data() + 36, 600);
  auto info = figures::ReadImageFrameInfo(frame.data());
  ASSERT_TRUE(info);
  EXPECT_EQ(info->dataSize, 100000u);
  EXPECT_EQ(info->dotX, 800);
  EXPECT_EQ(info->dotY, 600);
  EXPECT_FALSE(info->transparent);
  EXPECT_EQ(info->imageType, 2);
  EXPECT_EQ(info->colourType, u"ｶﾗｰ");

  shared::PutU16LE(frame.data() + 26, 0x0123);
  figures::SetImageTransparent(frame.data(), true);
  // Setting the flag turns bits 12 to 15 from 0 to 1; the low twelve bits, 0x123, must survive
  // both setting and clearing.
  EXPECT_EQ(figtest::U16(frame, 26), 0x1123);
  EXPECT_TRUE(figures::ReadImageFrameInfo(frame.data())->transparent);
  figures::SetImageTransparent(frame.data(), false);
  EXPECT_EQ(figtest::U16(frame, 26), 0x0123);
  shared::PutU16LE(frame.data() + 26, 0x3123);  // bits 12-15 hold 3: kept
  figures::SetImageTransparent(frame.data(), false);
  EXPECT_EQ(figtest::U16(frame, 26), 0x3123);

  shared::PutU16LE(frame.data() + 4, 0);
  EXPECT_EQ(figures::ReadImageFrameInfo(frame.data())->colourType, u"ﾓﾉｸﾛ");
}

}  // namespace
