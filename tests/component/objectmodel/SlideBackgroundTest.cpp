// The slide background: its records, the document form and the drawing the
// effects library does for it.
#include <gtest/gtest.h>

#include <string>

#include "objectmodel/attributes/Gradation.h"
#include "SlideTestSupport.h"
#include "bweffect/BwEffect.h"
#include "shared/ByteOrder.h"

namespace {

using shared::ReadI32LE;
using shared::ReadU16LE;
using shared::ReadU32LE;
using slidetest::MakeSlides;

// A setter that answers false leaves the old value in place: after SetKind(0) and SetKind(5) the
// kind is still kNone.
TEST(SlideBackground, ANewBackgroundShowsNothing) {
  auto slides = MakeSlides();
  CSlideBackground& background = slides->GetBackground();
  EXPECT_EQ(background.GetKind(), CSlideBackground::kNone);
  EXPECT_EQ(background.GetColour(), 0u);
  EXPECT_EQ(background.GetArrangement(), CSlideBackground::kTiled);
  EXPECT_TRUE(background.GetPath().empty());
  EXPECT_EQ(background.GetDrawingRect().right, 10);
  ASSERT_NE(background.GetGradation(), nullptr);
  // Kind 1 draws nothing and succeeds even without a context.
  EXPECT_EQ(background.Draw(), 1);
  EXPECT_FALSE(background.SetKind(0));
  EXPECT_FALSE(background.SetKind(5));
  EXPECT_FALSE(background.SetArrangement(3));
  EXPECT_EQ(background.GetKind(), CSlideBackground::kNone);
}

// The record is a 64-byte header followed by a detail block, with little-endian numbers. Offset 0
// holds the whole length and offset 4 the start of the detail, whose first field is its own size:
// 64 + 16 = 80.
TEST(SlideBackground, ColourRecordIsEightyBytes) {
  auto slides = MakeSlides();
  CSlideBackground& background = slides->GetBackground();
  background.SetColour(0x123456);
  background.SetRects(RECT{1, 2, 300, 400}, RECT{5, 6, 70, 80});
  const std::vector<uint8_t> r = background.BuildRecord(CSlideBackground::kColour);
  ASSERT_EQ(r.size(), 80u);
  EXPECT_EQ(ReadU32LE(&r[0]), 80u);
  EXPECT_EQ(ReadU32LE(&r[4]), 64u);
  EXPECT_EQ(ReadU32LE(&r[8]), 1u);
  EXPECT_EQ(ReadU32LE(&r[12]), 0u);
  // The rectangles lie at 16 and 32 as left, top, right and bottom, four bytes each, so a bottom
  // comes 12 bytes after its left: 400 at 28 and 80 at 44.
  EXPECT_EQ(ReadI32LE(&r[16]), 1);
  EXPECT_EQ(ReadI32LE(&r[28]), 400);
  EXPECT_EQ(ReadI32LE(&r[32]), 5);
  EXPECT_EQ(ReadI32LE(&r[44]), 80);
  EXPECT_EQ(ReadU32LE(&r[64]), 16u);
  EXPECT_EQ(ReadU32LE(&r[68]), 0x123456u);
  for (size_t i : {48u, 60u, 72u, 76u}) EXPECT_EQ(ReadU32LE(&r[i]), 0u) << i;
}

// Colour entries of eight bytes start at offset 100, with a position in the first two bytes and
// the colour four bytes in. The centre and border colours take the first two entries and the list
// follows at 116, so 102 kept colours end at 116 + 102 * 8 = 932.
TEST(SlideBackground, GradationRecordKeepsOnlyTheFirst102Colours) {
  auto slides = MakeSlides();
  CSlideBackground& background = slides->GetBackground();
  CGradation* g = background.GetGradation();
  g->m_gradationType = 2;
  g->m_slantAngle = 45;
  g->m_centerX = -20;
  g->m_centerY = 30;
  g->m_centerColor = 0x00FF00;
  g->m_borderColor = 0xFF0000;
  // Positions run from 1 to 99 and begin again at 1 when i is 99, so they stay below the border's
  // 100. Each colour equals its index, which lets a kept entry be recognised by its value.
  for (int i = 0; i < 110; ++i) {
    g->m_colorList.push_back({static_cast<int16_t>(i % 99 + 1), static_cast<uint32_t>(i)});
  }
  const std::vector<uint8_t> r = background.BuildRecord(CSlideBackground::kGradation);
  ASSERT_EQ(r.size(), 932u);
  EXPECT_EQ(ReadU32LE(&r[8]), 2u);
  EXPECT_EQ(ReadU32LE(&r[64]), 868u);
  EXPECT_EQ(ReadU32LE(&r[68]), 1u);
  EXPECT_EQ(ReadU16LE(&r[80]), 1u);
  EXPECT_EQ(ReadU16LE(&r[82]), 45u);
  EXPECT_EQ(ReadI32LE(&r[84]), -20);
  EXPECT_EQ(ReadI32LE(&r[88]), 30);
  // The count takes in the centre and border colours: 102 + 2 = 104, although the list was given
  // 110.
  EXPECT_EQ(ReadU16LE(&r[92]), 104u);
  EXPECT_EQ(ReadU32LE(&r[104]), 0x00FF00u);
  EXPECT_EQ(ReadU16LE(&r[108]), 100u);
  EXPECT_EQ(ReadU32LE(&r[112]), 0xFF0000u);
  EXPECT_EQ(ReadU16LE(&r[116]), 1u);
  EXPECT_EQ(ReadU32LE(&r[120]), 0u);
  // Entry 102 (the last kept) holds colour 101; nothing follows.
  EXPECT_EQ(ReadU32LE(&r[116 + 101 * 8 + 4]), 101u);
  EXPECT_EQ(116u + 102u * 8u, 932u);
}

TEST(SlideBackground, BitmapRecordHoldsThePathWithoutATerminator) {
  auto slides = MakeSlides();
  CSlideBackground& background = slides->GetBackground();
  EXPECT_EQ(background.SetPath(u"Z:\\背景.png"), 9);
  background.SetArrangement(CSlideBackground::kStretched);
  const std::vector<uint8_t> r = background.BuildRecord(CSlideBackground::kBitmap);
  // Nine UTF-16 units of two bytes follow the 80 fixed bytes, 98 in all. With no zero unit at the
  // end, a reader has to go by the count at offset 68.
  ASSERT_EQ(r.size(), 80u + 2u * 9u);
  EXPECT_EQ(ReadU32LE(&r[8]), 3u);
  // The detail size is 18 bytes of path and 16 fixed bytes, 34, which again reaches the end of the
  // record: 64 + 34 = 98.
  EXPECT_EQ(ReadU32LE(&r[64]), 2u * 9u + 16u);
  EXPECT_EQ(ReadU32LE(&r[68]), 9u);
  EXPECT_EQ(ReadU32LE(&r[72]), 0u);
  EXPECT_EQ(ReadU16LE(&r[80]), u'Z');
  EXPECT_EQ(ReadU16LE(&r[80 + 2 * 3]), u'背');
  background.SetArrangement(CSlideBackground::kTiled);
  EXPECT_EQ(ReadU32LE(&background.BuildRecord(CSlideBackground::kBitmap)[72]), 1u);
  EXPECT_EQ(background.SetPath(u""), 0);
  EXPECT_TRUE(background.GetPath().empty());
}

// The kind is set to colour first so that the fall back to kNone can be seen. The four bytes after
// the zero length are not part of the record, and the answer of 4 leaves them to whatever follows
// in the document.
TEST(SlideBackground, ADocumentLengthOfZeroIsKindOneInFourBytes) {
  auto slides = MakeSlides();
  CSlideBackground& background = slides->GetBackground();
  background.SetKind(CSlideBackground::kColour);
  const uint8_t zero[8] = {0, 0, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD};
  EXPECT_EQ(background.Read(zero, sizeof zero), 4);
  EXPECT_EQ(background.GetKind(), CSlideBackground::kNone);
  EXPECT_EQ(background.Write(), std::vector<uint8_t>(4, 0));
}

// Write gives the record of the current kind, while BuildRecord takes the kind as an argument, so
// the two must agree once SetKind has run. Comparing the rebuilt bytes checks the rectangles and
// details without naming each field.
TEST(SlideBackground, TheLibraryGivesEachRecordBackUnchanged) {
  auto source = MakeSlides();
  CSlideBackground& written = source->GetBackground();
  written.SetRects(RECT{0, 0, 640, 480}, RECT{10, 10, 630, 470});
  CGradation* g = written.GetGradation();
  g->m_colorList = {{25, 0x0000FF}, {75, 0xFFFF00}};
  written.SetPath(u"Z:\\pictures\\bg.png");
  for (int32_t kind :
       {CSlideBackground::kColour, CSlideBackground::kGradation, CSlideBackground::kBitmap}) {
    SCOPED_TRACE(kind);
    written.SetKind(kind);
    const std::vector<uint8_t> bytes = written.Write();
    EXPECT_EQ(bytes, written.BuildRecord(kind));

    // A new target for each kind, so that values read in an earlier pass cannot stand in for ones
    // that were not read in this one.
    auto target = MakeSlides();
    CSlideBackground& read = target->GetBackground();
    EXPECT_EQ(read.Read(bytes.data(), bytes.size()), static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(read.GetKind(), kind);
    EXPECT_EQ(read.BuildRecord(kind), bytes);
  }
  // Building the gradation record adds the centre and border entries to the bytes only; the
  // object's own list keeps its two colours.
  EXPECT_EQ(source->GetBackground().GetGradation()->m_colorList.size(), 2u);
}

TEST(SlideBackground, ACorruptRecordReadsNoFurtherThanItsLength) {
  auto source = MakeSlides();
  CSlideBackground& written = source->GetBackground();
  written.SetPath(u"Z:\\a.png");
  std::vector<uint8_t> bitmap = written.BuildRecord(CSlideBackground::kBitmap);
  std::vector<uint8_t> gradation = written.BuildRecord(CSlideBackground::kGradation);

  auto target = MakeSlides();
  CSlideBackground& read = target->GetBackground();
  // A length beyond the bytes at hand: nothing taken.
  std::vector<uint8_t> tooLong = bitmap;
  shared::PutU32LE(tooLong.data(), 5000);
  // The stated 5000 is checked against the 96 bytes passed in (80 + 2 * 8) before the object
  // changes, so the kind stays as it was.
  EXPECT_EQ(read.Read(tooLong.data(), tooLong.size()), 0);
  EXPECT_EQ(read.GetKind(), CSlideBackground::kNone);
  // A path count far beyond the record: only what the record holds.
  shared::PutU32LE(bitmap.data() + 68, 0x7FFFFFFF);
  // Twice this count would not fit a signed 32-bit number. The path is cut to the room left in the
  // record, (96 - 80) / 2 = 8 units, and the answer is still the record's length.
  EXPECT_EQ(read.Read(bitmap.data(), bitmap.size()), static_cast<int32_t>(bitmap.size()));
  EXPECT_EQ(read.GetPath(), u"Z:\\a.png");
  // A colour count far beyond the record and 102: what fits.
  shared::PutU16LE(gradation.data() + 92, 0xFFFF);
  // No colours were added to the source, yet its record is 932 bytes long and has room for (932 -
  // 116) / 8 = 102 entries, which is where the count of 0xFFFF is cut.
  EXPECT_EQ(read.Read(gradation.data(), gradation.size()), 932);
  EXPECT_EQ(read.GetGradation()->m_colorList.size(), 102u);
  // An unknown record kind keeps the kind and answers it less 3.
  shared::PutU32LE(gradation.data() + 8, 9);
  // The 6 is 9 - 3 and not a number of bytes taken. The gradation kind is the one left by the read
  // above.
  EXPECT_EQ(read.Read(gradation.data(), gradation.size()), 6);
  EXPECT_EQ(read.GetKind(), CSlideBackground::kGradation);
}

// The older form opens with a two-byte tag, 11, and a four-byte length that counts these six bytes
// too, so an empty background is the header alone with length 6. ReadOld wants only what follows
// the header, hence the + 6 and - 6.
TEST(SlideBackground, TheOlderFormIsTaggedAndReadBackThroughTheLibrary) {
  auto source = MakeSlides();
  CSlideBackground& written = source->GetBackground();
  const std::vector<uint8_t> none = written.WriteOld();
  EXPECT_EQ(none, (std::vector<uint8_t>{11, 0, 6, 0, 0, 0}));

  written.SetKind(CSlideBackground::kColour);
  written.SetColour(0x00C0FFEE);
  const std::vector<uint8_t> old = written.WriteOld();
  ASSERT_GT(old.size(), 6u);
  EXPECT_EQ(ReadU16LE(&old[0]), 11u);
  EXPECT_EQ(ReadU32LE(&old[2]), old.size());

  auto target = MakeSlides();
  CSlideBackground& read = target->GetBackground();
  EXPECT_TRUE(read.ReadOld(old.data() + 6, old.size() - 6));
  EXPECT_EQ(read.GetKind(), CSlideBackground::kColour);
  EXPECT_EQ(read.GetColour(), 0x00C0FFEEu);
  // Bytes the library cannot read leave no background; a length that
  // claims more than the bytes at hand is not handed over.
  const uint8_t garbage[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  EXPECT_FALSE(read.ReadOld(garbage, sizeof garbage));
  EXPECT_EQ(read.GetKind(), CSlideBackground::kNone);
  // The failed read above already left kNone, so a kind is set again to show that this second
  // failure clears it too. Read differs here: on a bad length it keeps the kind.
  read.SetKind(CSlideBackground::kColour);
  // One byte less than the body really has, size - 6, so its own length claims more than is passed
  // in.
  EXPECT_FALSE(read.ReadOld(old.data() + 6, old.size() - 7));
  EXPECT_EQ(read.GetKind(), CSlideBackground::kNone);
}

TEST(SlideBackground, DrawsItsColourAndGradationThroughTheLibrary) {
  constexpr int kSide = 40;
  slidetest::Picture picture(kSide, kSide, RGB(0, 0, 0));
  auto slides = MakeSlides();
  CSlideBackground& background = slides->GetBackground();
  background.SetKind(CSlideBackground::kColour);
  background.SetColour(RGB(10, 200, 30));
  // Drawing fills the second rectangle, here the upper half (rows 0 to 19). Row 37 therefore stays
  // black although the first rectangle covers it.
  background.SetRects(RECT{0, 0, kSide, kSide}, RECT{0, 0, kSide, kSide / 2});
  EXPECT_EQ(background.Draw(), 0);  // no context yet
  background.SetContext(picture.Dc());
  EXPECT_EQ(background.Draw(), 1);
  EXPECT_EQ(picture.At(3, 3), RGB(10, 200, 30));
  EXPECT_EQ(picture.At(3, kSide - 3), RGB(0, 0, 0));

  background.SetKind(CSlideBackground::kGradation);
  CGradation* g = background.GetGradation();
  g->m_gradationType = 2;
  g->m_centerColor = RGB(255, 255, 255);
  g->m_borderColor = RGB(0, 0, 255);
  background.SetRects(RECT{0, 0, kSide, kSide}, RECT{0, 0, kSide, kSide});
  EXPECT_EQ(background.Draw(), 1);
  const COLORREF middle = picture.At(kSide / 2, kSide / 2);
  const COLORREF corner = picture.At(0, 0);
  // Red tells the two colours apart, since white and blue both have full blue. The limits are
  // loose because a blend need not reach the exact end colours at these pixels.
  EXPECT_GT(GetRValue(middle), 200);
  EXPECT_LT(GetRValue(corner), 40);
  EXPECT_GT(GetBValue(corner), 200);
  background.Release();
}

}  // namespace
