// Character output: where a character lands, and how rotation, slant,
// weight, open faces and the raster operation change it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bwgci/GciDraw.h"
#include "bwgci/GciText.h"
#include "win/Gdi.h"

namespace gcitexttest {

constexpr COLORREF kWhite = 0xFFFFFF;
constexpr COLORREF kBlue = 0xFF0000;
constexpr int kSide = 120;

class GciText : public testing::Test {
 protected:
  void SetUp() override {
    description_ = {kSide, kSide, 32, kWhite, nullptr, 0};
    context_ = GciCreateBitmap(nullptr, &description_);
    ASSERT_NE(context_, nullptr);
    ASSERT_TRUE(GciGetDC(context_, &dc_));
  }
  void TearDown() override { GciFreeBitmap(context_); }

  static GciTextOutput Output(std::u16string_view face, double size) {
    GciTextOutput out{};
    std::copy(face.begin(), face.end(), out.font.lfFaceName);
    out.font.lfWeight = FW_NORMAL;
    out.size = size;
    out.scaleX = out.scaleY = GCI_TEXT_SCALE_ONE;
    out.kind = GCI_TEXT_FILLED;
    out.colour = kBlue;
    return out;
  }
  BOOL Draw(const GciTextOutput& out, WCHAR code, double x = kSide / 2, double y = kSide / 2) {
    GciGlyph glyph{x, y, code};
    return GciDrawTextEx(context_, &out, &glyph, 1);
  }
  // The pixels as the bitmap's own bits hold them (rows top first).
  COLORREF At(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(description_.bits) +
                    static_cast<size_t>(y) * description_.stride + 4 * x;
    return RGB(p[2], p[1], p[0]);
  }
  std::vector<COLORREF> Pixels() const {
    std::vector<COLORREF> p;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) p.push_back(At(x, y));
    return p;
  }
  int Count(COLORREF c) const {
    std::vector<COLORREF> p = Pixels();
    return static_cast<int>(std::count(p.begin(), p.end(), c));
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
  void Clear() {
    RECT all{0, 0, kSide, kSide};
    HBRUSH white = CreateSolidBrush(kWhite);
    FillRect(dc_, &all, white);
    DeleteObject(white);
  }

  GciBitmapDescription description_{};
  HGCI context_ = nullptr;
  HDC dc_ = nullptr;
};

// A full-width ideograph fills most of its em square, which is centred on
// the point; scales stretch the square.
TEST_F(GciText, ACharacterStandsInItsEmSquareAroundThePoint) {
  GciTextOutput out = Output(u"ＭＳ ゴシック", 60);
  ASSERT_TRUE(Draw(out, u'田'));
  RECT box = Bounds(kBlue);
  EXPECT_GE(box.left, 30);
  EXPECT_LE(box.right, 90);
  EXPECT_GE(box.top, 30);
  EXPECT_LE(box.bottom, 90);
  EXPECT_GT(box.right - box.left, 40);
  EXPECT_GT(box.bottom - box.top, 40);
  EXPECT_NEAR((box.left + box.right) / 2.0, 60, 3);
  EXPECT_NEAR((box.top + box.bottom) / 2.0, 60, 4);

  Clear();
  out.scaleX = GCI_TEXT_SCALE_ONE / 2;
  ASSERT_TRUE(Draw(out, u'田'));
  RECT narrow = Bounds(kBlue);
  EXPECT_NEAR(narrow.right - narrow.left, (box.right - box.left) / 2.0, 2);
  EXPECT_EQ(narrow.bottom - narrow.top, box.bottom - box.top);
}

// Rotation 900 turns the character a quarter turn clockwise: the long
// stroke of '一' stands upright; a slant leans the tops of a vertical stroke
// to the right.
TEST_F(GciText, RotationTurnsAndSlantLeansTheCharacter) {
  GciTextOutput out = Output(u"ＭＳ ゴシック", 60);
  ASSERT_TRUE(Draw(out, u'一'));
  RECT flat = Bounds(kBlue);
  EXPECT_GT(flat.right - flat.left, 3 * (flat.bottom - flat.top));
  Clear();
  out.rotation = 900;
  ASSERT_TRUE(Draw(out, u'一'));
  RECT upright = Bounds(kBlue);
  EXPECT_GT(upright.bottom - upright.top, 3 * (upright.right - upright.left));

  Clear();
  out.rotation = 0;
  out.slant = 200;
  ASSERT_TRUE(Draw(out, u'|'));
  RECT leaning = Bounds(kBlue);
  int topX = -1, bottomX = -1;
  for (int x = 0; x < kSide; ++x) {
    if (At(x, leaning.top) == kBlue && topX < 0) topX = x;
    if (At(x, leaning.bottom - 1) == kBlue && bottomX < 0) bottomX = x;
  }
  EXPECT_GT(topX, bottomX + 5);
}

TEST_F(GciText, EmboldeningAddsInkAndOpenFacesKeepOnlyTheOutline) {
  GciTextOutput out = Output(u"ＭＳ ゴシック", 60);
  ASSERT_TRUE(Draw(out, u'■'));
  int plain = Count(kBlue);
  Clear();
  out.emboldenWidth = 60;
  ASSERT_TRUE(Draw(out, u'■'));
  EXPECT_GT(Count(kBlue), plain);
  Clear();
  out.kind = GCI_TEXT_OUTLINED;
  out.emboldenWidth = 0;
  out.outlineWidth = 40;
  ASSERT_TRUE(Draw(out, u'■'));
  int outline = Count(kBlue);
  EXPECT_GT(outline, 0);
  EXPECT_LT(outline, plain / 2);
  EXPECT_EQ(At(kSide / 2, kSide / 2), kWhite);  // the inside stays open
}

// A character far larger than the bitmap is filled as its outline: the
// middle of a black square covers every pixel; one larger than any device
// draws nothing and is no error.
TEST_F(GciText, LargeCharactersAreFilledAsOutlinesAndHugeOnesNotAtAll) {
  GciTextOutput out = Output(u"ＭＳ ゴシック", 3000);
  ASSERT_TRUE(Draw(out, u'■'));
  EXPECT_EQ(Count(kBlue), kSide * kSide);
  Clear();
  out.size = 8e6;
  EXPECT_TRUE(Draw(out, u'■'));
  EXPECT_EQ(Count(kBlue), 0);
}

TEST_F(GciText, ExclusiveOrOutputDrawnTwiceRestoresThePixels) {
  GciTextOutput out = Output(u"ＭＳ 明朝", 50);
  ASSERT_EQ(GciSetRop(context_, GCI_ROP_XOR), GCI_ROP_COPY);
  std::vector<COLORREF> before = Pixels();
  ASSERT_TRUE(Draw(out, u'永'));
  EXPECT_NE(Pixels(), before);
  ASSERT_TRUE(Draw(out, u'永'));
  EXPECT_EQ(Pixels(), before);
}

// The advances characters are centred by: a full-width ideograph's is its
// em, a Latin letter's its own width, hinted to whole pixels on a bitmap;
// a character that draws nothing has none. Two letters centred at their
// origins plus half these advances stand one advance apart and touch
// without overlapping as a run of the face does.
TEST_F(GciText, GlyphAdvancesAreTheOnesCharactersAreCentredBy) {
  GciTextOutput japanese = Output(u"ＭＳ 明朝", 20);
  const WCHAR ideograph[] = {u'永'};
  double em = 0;
  ASSERT_TRUE(GciGetGlyphAdvances(context_, &japanese, ideograph, 1, &em));
  EXPECT_DOUBLE_EQ(em, 20);
  GciTextOutput latin = Output(u"Arial", 20);
  const WCHAR codes[] = {u'i', u'W', 9};
  double advances[3] = {-1, -1, -1};
  ASSERT_TRUE(GciGetGlyphAdvances(context_, &latin, codes, 3, advances));
  EXPECT_GT(advances[0], 2);
  EXPECT_GT(advances[1], advances[0] * 2);
  EXPECT_NEAR(advances[0], std::round(advances[0]), 1e-6) << "whole pixels";
  EXPECT_NEAR(advances[1], std::round(advances[1]), 1e-6);
  EXPECT_EQ(advances[2], 0) << "a control code";
  EXPECT_EQ(Count(kBlue), 0) << "measuring draws nothing";
  // "WW" with its origins one advance apart: the second W's ink is the
  // first's moved by exactly that advance.
  const double w = advances[1];
  ASSERT_TRUE(Draw(latin, u'W', 10 + w / 2, 60));
  const RECT first = Bounds(kBlue);
  Clear();
  ASSERT_TRUE(Draw(latin, u'W', 10 + w + w / 2, 60));
  const RECT second = Bounds(kBlue);
  EXPECT_EQ(second.left - first.left, static_cast<LONG>(w));
  int32_t code = 0;
  latin.kind = 5;
  EXPECT_FALSE(GciGetGlyphAdvances(context_, &latin, codes, 3, advances));
  ASSERT_TRUE(GciQueryContext(context_, &code));
  EXPECT_EQ(code, GCI_ERROR_BAD_ARGUMENT);
  latin.kind = GCI_TEXT_FILLED;
  EXPECT_FALSE(GciGetGlyphAdvances(context_, &latin, codes, 3, nullptr));
  HGCI bare = GciCreateContext(nullptr);
  EXPECT_FALSE(GciGetGlyphAdvances(bare, &latin, codes, 3, advances));
  GciDestroyContext(bare);
}

TEST_F(GciText, BadArgumentsAndMissingTargetsAreRefused) {
  GciTextOutput out = Output(u"ＭＳ 明朝", 20);
  GciGlyph glyph{10, 10, u'A'};
  int32_t code = 0;
  out.kind = 5;
  EXPECT_FALSE(GciDrawTextEx(context_, &out, &glyph, 1));
  ASSERT_TRUE(GciQueryContext(context_, &code));
  EXPECT_EQ(code, GCI_ERROR_BAD_ARGUMENT);
  out.kind = GCI_TEXT_FILLED;
  EXPECT_FALSE(GciDrawTextEx(context_, &out, nullptr, 1));
  EXPECT_FALSE(GciDrawTextEx(nullptr, &out, &glyph, 1));
  HGCI bare = GciCreateContext(nullptr);
  EXPECT_FALSE(GciDrawTextEx(bare, &out, &glyph, 1));
  ASSERT_TRUE(GciQueryContext(bare, &code));
  EXPECT_EQ(code, GCI_ERROR_NO_TARGET);
  GciDestroyContext(bare);
  // Control codes draw nothing and are no error.
  glyph.code = 9;
  EXPECT_TRUE(GciDrawTextEx(context_, &out, &glyph, 1));
  EXPECT_EQ(Count(kBlue), 0);
}

}  // namespace gcitexttest
