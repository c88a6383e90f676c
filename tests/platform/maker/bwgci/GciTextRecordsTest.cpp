// The text settings a run is drawn with: the text record and its parts,
// the options that place a run, opaque cells, and text kept in the clip
// box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "bwgci/GciDraw.h"
#include "bwgci/GciText.h"
#include "bwgci/GciTextRecords.h"
#include "win/Gdi.h"

namespace gcitextrecords {
namespace {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr COLORREF kRed = 0x0000FF;
constexpr COLORREF kYellow = 0x00FFFF;
constexpr int kSide = 100;

class GciTextRecords : public testing::Test {
 protected:
  void SetUp() override {
    description_ = {kSide, kSide, 24, kWhite, nullptr, 0};
    context_ = GciCreateBitmap(nullptr, &description_);
    ASSERT_NE(context_, nullptr);
  }
  void TearDown() override { GciFreeBitmap(context_); }

  static GciTextOutput Output() {
    GciTextOutput out{};
    const std::u16string_view face = u"ＭＳ ゴシック";
    std::copy(face.begin(), face.end(), out.font.lfFaceName);
    out.font.lfWeight = FW_NORMAL;
    out.size = 30;
    out.scaleX = out.scaleY = GCI_TEXT_SCALE_ONE;
    out.kind = GCI_TEXT_FILLED;
    out.colour = kBlue;
    return out;
  }
  BOOL Draw(const GciGlyph* glyphs, int count) {
    const GciTextOutput out = Output();
    return GciDrawTextEx(context_, &out, glyphs, count);
  }
  // The pixels as the bitmap's own bits hold them (rows top first).
  COLORREF At(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(description_.bits) +
                    static_cast<size_t>(y) * description_.stride + 3 * x;
    return RGB(p[2], p[1], p[0]);
  }
  int Count(COLORREF c) const {
    int n = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) n += At(x, y) == c;
    return n;
  }
  RECT Bounds(COLORREF c) const {
    RECT box{kSide, kSide, 0, 0};
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x)
        if (At(x, y) == c)
          box = RECT{std::min<LONG>(box.left, x), std::min<LONG>(box.top, y),
                     std::max<LONG>(box.right, x + 1), std::max<LONG>(box.bottom, y + 1)};
    return box;
  }
  // Whatever the context's clip box.
  void Clear() {
    HDC dc = nullptr;
    ASSERT_TRUE(GciGetDC(context_, &dc));
    const RECT all{0, 0, kSide, kSide};
    HBRUSH white = CreateSolidBrush(kWhite);
    FillRect(dc, &all, white);
    DeleteObject(white);
  }

  GciBitmapDescription description_{};
  HGCI context_ = nullptr;
};

TEST_F(GciTextRecords, ANewContextDrawsTransparentlyAndTheSettersAnswerWhatTheyReplace) {
  GciTextRecord record{};
  ASSERT_TRUE(GciGetTextRecord(context_, &record));
  EXPECT_EQ(record.option, 0);
  EXPECT_EQ(record.transparent, TRUE);
  EXPECT_EQ(GciSetTransparent(context_, FALSE), TRUE);
  EXPECT_EQ(GciSetTransparent(context_, 2), -1);
  EXPECT_EQ(GciSetTransparent(context_, TRUE), FALSE);
  EXPECT_EQ(GciSetTextOption98(context_, 11), 0);
  EXPECT_EQ(GciGetTextOption99(context_), 11);
  EXPECT_EQ(GciSetTextOption98(context_, 16), -1);
  int32_t code = 0;
  ASSERT_TRUE(GciQueryContext(context_, &code));
  EXPECT_EQ(code, GCI_ERROR_BAD_ARGUMENT);
  EXPECT_EQ(GciGetTextOption99(context_), 11);
  const GciTextColorRecord colours{kRed, kYellow};
  ASSERT_TRUE(GciSetTextColorRecord(context_, &colours));
  ASSERT_TRUE(GciGetTextRecord(context_, &record));
  EXPECT_EQ(record.colour, kRed);
  EXPECT_EQ(record.background, kYellow);
  EXPECT_EQ(record.option, 11);
  // A record with unknown bits is refused, the settings kept.
  const GciTextRecord bad{32, 0, 0, TRUE};
  EXPECT_FALSE(GciSetTextRecord(context_, &bad));
  ASSERT_TRUE(GciGetTextRecord(context_, &record));
  EXPECT_EQ(record.option, 11);
  // Restoring a saved record brings every part back.
  const GciTextRecord saved{};
  ASSERT_TRUE(GciSetTextRecord(context_, &saved));
  ASSERT_TRUE(GciGetTextRecord(context_, &record));
  EXPECT_EQ(record.option, 0);
  EXPECT_EQ(record.colour, COLORREF{0});
  EXPECT_EQ(record.background, kWhite);
}

TEST_F(GciTextRecords, TheRecordColourAndOpaqueCellsColourTheRun) {
  const GciGlyph glyph{50, 50, u'H'};
  const GciTextColorRecord colours{kRed, kYellow};
  ASSERT_TRUE(GciSetTextColorRecord(context_, &colours));
  ASSERT_TRUE(Draw(&glyph, 1));
  EXPECT_GT(Count(kBlue), 0);
  EXPECT_EQ(Count(kRed), 0);
  EXPECT_EQ(Count(kYellow), 0);
  Clear();
  GciSetTextOption98(context_, GCI_TEXT_RECORD_COLOUR);
  GciSetTransparent(context_, FALSE);
  ASSERT_TRUE(Draw(&glyph, 1));
  EXPECT_EQ(Count(kBlue), 0);
  EXPECT_GT(Count(kRed), 0);
  // The cell: a 30-pixel square about the point, in the background colour.
  const RECT cell = Bounds(kYellow);
  EXPECT_NEAR(cell.left, 35, 1);
  EXPECT_NEAR(cell.right, 65, 1);
  EXPECT_NEAR(cell.top, 35, 1);
  EXPECT_NEAR(cell.bottom, 65, 1);
}

TEST_F(GciTextRecords, TheOptionsCentreARunOnItsFirstPointAndStandItOnTheBaseline) {
  // Two characters 20 pixels apart, the first at x = 50.
  const GciGlyph run[2] = {{50, 50, u'H'}, {70, 50, u'H'}};
  ASSERT_TRUE(Draw(run, 2));
  const RECT plain = Bounds(kBlue);
  Clear();
  GciSetTextOption98(context_, GCI_TEXT_CENTRE_RUN);
  ASSERT_TRUE(Draw(run, 2));
  const RECT centred = Bounds(kBlue);
  // Moved left by half the distance between the points, the same rows.
  EXPECT_NEAR(centred.left, plain.left - 10, 1);
  EXPECT_NEAR(centred.right, plain.right - 10, 1);
  EXPECT_EQ(centred.top, plain.top);
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 50, 1.5);
  Clear();
  GciSetTextOption98(context_, GCI_TEXT_ON_BASELINE);
  ASSERT_TRUE(Draw(run, 2));
  const RECT onBaseline = Bounds(kBlue);
  // A capital stands on its baseline: nothing of it below the point.
  EXPECT_LE(onBaseline.bottom, 50);
  EXPECT_GE(onBaseline.bottom, 46);
  EXPECT_LT(onBaseline.top, plain.top);
  EXPECT_EQ(onBaseline.left, plain.left);
  // Characters twice as large stand on the same baseline, where centred on
  // the point their bottoms lie far apart.
  const auto bottomAtDoubleSize = [&] {
    Clear();
    GciTextOutput large = Output();
    large.size = 60;
    EXPECT_TRUE(GciDrawTextEx(context_, &large, run, 1));
    return Bounds(kBlue).bottom;
  };
  EXPECT_LE(std::abs(bottomAtDoubleSize() - onBaseline.bottom), 3);
  GciSetTextOption98(context_, 0);
  EXPECT_GT(bottomAtDoubleSize() - plain.bottom, 6);
}

TEST_F(GciTextRecords, TextFollowsTheClipBoxOnlyWhereTheClipSettingsSaySo) {
  const GciGlyph glyph{50, 50, u'H'};
  ASSERT_TRUE(Draw(&glyph, 1));
  const int whole = Count(kBlue);
  Clear();
  // The left half of the character.
  const GciClipRecord boxOnly{GCI_CLIP_BOX, {0, 0, 50, kSide}};
  ASSERT_TRUE(GciSetClipRecord(context_, &boxOnly));
  ASSERT_TRUE(Draw(&glyph, 1));
  EXPECT_EQ(Count(kBlue), whole);
  Clear();
  const GciClipRecord textToo{GCI_CLIP_BOX | GCI_CLIP_TEXT, {0, 0, 50, kSide}};
  ASSERT_TRUE(GciSetClipRecord(context_, &textToo));
  ASSERT_TRUE(Draw(&glyph, 1));
  EXPECT_GT(Count(kBlue), 0);
  EXPECT_LT(Count(kBlue), whole);
  EXPECT_LE(Bounds(kBlue).right, 50);
}

}  // namespace
}  // namespace gcitextrecords
