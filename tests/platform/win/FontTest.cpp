/*
 * Checks GDI text output by drawing with real fonts onto small memory canvases, then comparing
 * pixels, extents and metrics. Most tests take the same path: make a font, select it into the
 * canvas's context, measure or draw, then put a stock font back before deleting their own, since
 * GDI refuses to delete a selected object. Expected values come mostly from the API's own
 * measurements or from a second face drawn the same way, not from stored pictures. The tests with
 * a font loaded from memory share the process's font list, so such a font must be removed again
 * before the next test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "GdiTestSupport.h"

namespace {

using gditest::Canvas;

// A negative height asks for that em size, a positive one for that full cell height. The caller
// owns the handle and must deselect it before deleting it.
HFONT MakeFont(const char16_t* face, int height, int weight = FW_NORMAL) {
  return CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0, 0, 0, face);
}

TEST(Fonts, MinchoTextStaysInsideItsReportedExtent) {
  Canvas c(200, 60);
  HFONT font = MakeFont(u"ＭＳ 明朝", -20);
  SelectObject(c.dc(), font);
  SetBkMode(c.dc(), TRANSPARENT);
  const std::u16string text = u"図形ABC";
  SIZE extent;
  ASSERT_TRUE(GetTextExtentPoint32W(c.dc(), text.data(), static_cast<int>(text.size()), &extent));
  // The two kanji take a full 20-pixel em each and the three Latin letters half of one, about 70
  // pixels in all, so 60 is a loose lower bound.
  EXPECT_GT(extent.cx, 60);
  EXPECT_GE(extent.cy, 20);
  constexpr int kX = 30, kY = 15;
  TextOutW(c.dc(), kX, kY, text.data(), static_cast<int>(text.size()));
  int inside = 0, outside = 0;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      if (c.At(x, y) == RGB(255, 255, 255)) continue;
      // The box is half-open: its left column is 30 and its last is 30 + cx - 1.
      bool in = x >= kX && x < kX + extent.cx && y >= kY && y < kY + extent.cy;
      (in ? inside : outside)++;
    }
  }
  // Without a minimum of ink, a text that drew nothing would satisfy the check for stray pixels.
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
  // The face is the Mincho one: the Gothic face draws other pixels.
  Canvas gothic(200, 60);
  HFONT other = MakeFont(u"ＭＳ ゴシック", -20);
  SelectObject(gothic.dc(), other);
  SetBkMode(gothic.dc(), TRANSPARENT);
  TextOutW(gothic.dc(), kX, kY, text.data(), static_cast<int>(text.size()));
  EXPECT_NE(gothic.Pixels(), c.Pixels());
  SelectObject(gothic.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(other);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// The maker's standard faces are served by the Japanese families the
// system's own Gothic and Mincho faces are.
TEST(Fonts, TheMakersStandardFacesDrawAsTheSystemsJapaneseFaces) {
  const std::u16string text = u"標準の字";
  const std::pair<std::u16string, std::u16string> cases[] = {{u"標準ゴシック", u"ＭＳ ゴシック"},
                                                             {u"標準明朝", u"ＭＳ 明朝"}};
  for (const auto& [maker, system] : cases) {
    std::vector<std::vector<COLORREF>> drawn;
    // The order of this list fixes the indices below: drawn[0] is the maker's face, drawn[1] the
    // system's.
    for (const std::u16string& face : {maker, system}) {
      Canvas c(120, 40);
      HFONT font = MakeFont(face.c_str(), -20);
      SelectObject(c.dc(), font);
      SetBkMode(c.dc(), TRANSPARENT);
      TextOutW(c.dc(), 4, 4, text.data(), static_cast<int>(text.size()));
      drawn.push_back(c.Pixels());
      SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
      DeleteObject(font);
    }
    EXPECT_EQ(drawn[0], drawn[1]);
  }
}

// A face without Japanese glyphs draws Japanese characters with the
// system's Japanese face at its own size, and keeps its own Latin glyphs:
// "MS Shell Dlg" shows "なし" as "MS UI Gothic" does, not as empty boxes.
TEST(Fonts, AFaceWithoutJapaneseBorrowsTheJapaneseGlyphsAndKeepsItsOwn) {
  // Each call has its own canvas and font, so two results differ only through the face and the
  // text passed in. The extent comes back through the pointer.
  auto draw = [](const char16_t* face, const std::u16string& text, SIZE* extent) {
    Canvas c(120, 40);
    HFONT font = MakeFont(face, -16);
    SelectObject(c.dc(), font);
    SetBkMode(c.dc(), TRANSPARENT);
    TextOutW(c.dc(), 4, 4, text.data(), static_cast<int>(text.size()));
    GetTextExtentPoint32W(c.dc(), text.data(), static_cast<int>(text.size()), extent);
    std::vector<COLORREF> pixels = c.Pixels();
    SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    return pixels;
  };
  SIZE shell{}, japanese{};
  const auto shellKana = draw(u"MS Shell Dlg", u"なし", &shell);
  const auto japaneseKana = draw(u"MS UI Gothic", u"なし", &japanese);
  EXPECT_EQ(shellKana, japaneseKana);
  // Equal pixels do not prove equal advances, because trailing space leaves no ink; the extent
  // covers that.
  EXPECT_EQ(shell.cx, japanese.cx);
  // The Latin letters stay the face's own.
  SIZE unused{};
  EXPECT_NE(draw(u"MS Shell Dlg", u"Wax", &unused), draw(u"MS UI Gothic", u"Wax", &unused));
  // A mixed text draws both: its Japanese half as the Japanese face does.
  SIZE mixed{}, latin{};
  // The escapes spell the same two kana as above, so the width measured for them can be reused in
  // the sum.
  const auto both = draw(u"MS Shell Dlg", u"Wax\u306A\u3057", &mixed);
  draw(u"MS Shell Dlg", u"Wax", &latin);
  EXPECT_EQ(mixed.cx, latin.cx + japanese.cx);
  EXPECT_NE(both, draw(u"MS Shell Dlg", u"Wax", &unused));
}

TEST(Fonts, MetricsAreWholePixelsAndHeightFollowsLogFontRules) {
  Canvas c(10, 10);
  HFONT em = MakeFont(u"ＭＳ ゴシック", -20);
  HFONT cell = MakeFont(u"ＭＳ ゴシック", 20);
  TEXTMETRICW a, b;
  SelectObject(c.dc(), em);
  ASSERT_TRUE(GetTextMetricsW(c.dc(), &a));
  SelectObject(c.dc(), cell);
  ASSERT_TRUE(GetTextMetricsW(c.dc(), &b));
  EXPECT_EQ(a.tmHeight, a.tmAscent + a.tmDescent);
  EXPECT_GE(a.tmHeight, 20);
  // Internal leading is the part of the cell beyond the em: a cell of 23 for the em of 20 would
  // give 3.
  EXPECT_EQ(a.tmInternalLeading, a.tmHeight - 20);
  // The cell height is reached by scaling the em, so rounding may leave it one pixel off.
  EXPECT_LE(std::abs(b.tmHeight - 20), 1);
  EXPECT_EQ(a.tmCharSet, SHIFTJIS_CHARSET);
  // The Gothic face is fixed pitch: a Japanese character is two Latin ones.
  SIZE kanji, latin;
  // The font of cell height 20 is still selected here; selecting it released the other one.
  GetTextExtentPoint32W(c.dc(), u"図", 1, &kanji);
  GetTextExtentPoint32W(c.dc(), u"AB", 2, &latin);
  EXPECT_EQ(kanji.cx, latin.cx);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(em);
  DeleteObject(cell);
}

TEST(Fonts, OpaqueBackgroundFillsTheTextCell) {
  Canvas c(100, 40);
  HFONT font = MakeFont(u"Arial", -16);
  SelectObject(c.dc(), font);
  SetBkColor(c.dc(), RGB(0, 0, 255));
  SetTextColor(c.dc(), RGB(255, 0, 0));
  SIZE extent;
  GetTextExtentPoint32W(c.dc(), u"Hi", 2, &extent);
  TextOutW(c.dc(), 5, 5, u"Hi", 2);
  int blue = 0, red = 0;
  for (COLORREF p : c.Pixels()) {
    blue += p == RGB(0, 0, 255);
    red += p == RGB(255, 0, 0);
  }
  // The sum matches only if each pixel of the cell is pure text or pure background colour; blended
  // edge shades would make it fall short.
  EXPECT_EQ(blue + red, extent.cx * extent.cy);
  EXPECT_GT(red, 10);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(Fonts, AlignmentMovesTheReferencePoint) {
  Canvas c(200, 60);
  HFONT font = MakeFont(u"ＭＳ Ｐゴシック", -16);
  SelectObject(c.dc(), font);
  // Text is black by default too, so the whole cell comes out solid black and its corners can be
  // probed wherever the glyphs lie.
  SetBkColor(c.dc(), RGB(0, 0, 0));
  SIZE extent;
  GetTextExtentPoint32W(c.dc(), u"abc", 3, &extent);
  TEXTMETRICW tm;
  GetTextMetricsW(c.dc(), &tm);
  SetTextAlign(c.dc(), TA_RIGHT | TA_BASELINE);
  TextOutW(c.dc(), 150, 40, u"abc", 3);
  // The opaque cell spans (150 - cx, 40 - ascent) to (150, 40 + descent).
  EXPECT_EQ(c.At(150 - extent.cx, 40 - tm.tmAscent), RGB(0, 0, 0));
  // Right and bottom edges are exclusive: column 149 and row 40 + descent - 1 are the last ones
  // painted.
  EXPECT_EQ(c.At(149, 40 + tm.tmDescent - 1), RGB(0, 0, 0));
  EXPECT_EQ(c.At(150, 40), RGB(255, 255, 255));
  EXPECT_EQ(c.At(149, 40 + tm.tmDescent), RGB(255, 255, 255));
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

TEST(Fonts, DrawTextWrapsCentresAndMeasures) {
  Canvas c(120, 80);
  HFONT font = MakeFont(u"ＭＳ ゴシック", -12);
  SelectObject(c.dc(), font);
  TEXTMETRICW tm;
  GetTextMetricsW(c.dc(), &tm);
  RECT r{0, 0, 60, 0};
  // DT_CALCRECT draws nothing and only adjusts the rectangle. The 18 characters at 6 pixels each
  // need 108, so a width of 60 forces at least two lines.
  int height = DrawTextW(c.dc(), u"one two three four", -1, &r, DT_WORDBREAK | DT_CALCRECT);
  EXPECT_GE(height, 2 * tm.tmHeight);
  EXPECT_EQ(r.bottom, height);
  EXPECT_LE(r.right, 60);
  RECT line{0, 0, 120, 20};
  SetBkMode(c.dc(), TRANSPARENT);
  DrawTextW(c.dc(), u"&File", -1, &line, DT_CENTER | DT_SINGLELINE);
  SIZE shown;
  GetTextExtentPoint32W(c.dc(), u"File", 4, &shown);
  int minX = 1000, maxX = -1;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 120; ++x)
      if (c.At(x, y) != RGB(255, 255, 255)) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
      }
  // The "&" is not drawn, so the width of "File" counts: at 24 pixels it starts at (120 - 24) / 2
  // = 48 and ends before 72.
  EXPECT_GE(minX, (120 - shown.cx) / 2);
  EXPECT_LT(maxX, (120 - shown.cx) / 2 + shown.cx);
  SelectObject(c.dc(), GetStockObject(SYSTEM_FONT));
  DeleteObject(font);
}

// The parameter carries the address of the caller's set, which must outlive the enumeration.
// Returning 0 would stop it after the first font.
int CollectFace(const LOGFONTW* lf, const TEXTMETRICW*, DWORD type, LPARAM param) {
  auto* seen = reinterpret_cast<std::set<std::pair<std::u16string, int>>*>(param);
  seen->insert({std::u16string(lf->lfFaceName), lf->lfCharSet});
  EXPECT_EQ(type, TRUETYPE_FONTTYPE);
  return 1;
}

TEST(Fonts, EnumerationListsInstalledFamiliesWithCharacterSets) {
  Canvas c(1, 1);
  std::set<std::pair<std::u16string, int>> seen;
  LOGFONTW all{};
  all.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(c.dc(), &all, CollectFace, reinterpret_cast<LPARAM>(&seen), 0);
  EXPECT_TRUE(seen.count({u"IPAMincho", SHIFTJIS_CHARSET}));
  EXPECT_TRUE(seen.count({u"IPAGothic", SHIFTJIS_CHARSET}));
  EXPECT_TRUE(seen.count({u"ＭＳ 明朝", SHIFTJIS_CHARSET}));
  EXPECT_TRUE(seen.count({u"ＭＳ Ｐゴシック", SHIFTJIS_CHARSET}));
  EXPECT_TRUE(seen.count({u"DejaVu Sans", ANSI_CHARSET}));
  EXPECT_FALSE(seen.count({u"DejaVu Sans", SHIFTJIS_CHARSET}));
  std::set<std::pair<std::u16string, int>> one;
  LOGFONTW only{};
  only.lfCharSet = SHIFTJIS_CHARSET;
  std::u16string_view name = u"ＭＳ ゴシック";
  // The copy brings no terminator; the zeroed structure supplies it.
  std::copy(name.begin(), name.end(), only.lfFaceName);
  EnumFontFamiliesExW(c.dc(), &only, CollectFace, reinterpret_cast<LPARAM>(&one), 0);
  // Comparing the whole set also rules out the proportional sibling and other character sets.
  EXPECT_EQ(one, (std::set<std::pair<std::u16string, int>>{{u"ＭＳ ゴシック", SHIFTJIS_CHARSET}}));
}

// The test font holds one glyph, at 'A', half an em wide; the family its
// name falls back to without it gives 'A' another width.
std::vector<char> MemoryFontBytes() {
  // A file that cannot be opened yields an empty vector, which callers must check for.
  std::ifstream file(BW_FONT_FIXTURES_DIR "/memory-font.ttf", std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(file), {});
}

// At an em of 100 pixels the test font's half-em glyph measures 50, so 50 means the font is in use
// and another width means the fallback is.
LONG AdvanceOfAInMemoryFontFamily() {
  Canvas c(10, 10);
  HFONT font = CreateFontW(-100, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0,
                           u"BwMemoryFontTest");
  HGDIOBJ before = SelectObject(c.dc(), font);
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32W(c.dc(), u"A", 1, &size));
  SelectObject(c.dc(), before);
  DeleteObject(font);
  return size.cx;
}

TEST(Fonts, AFontAddedFromMemoryServesItsFamilyUntilItIsTakenBack) {
  std::vector<char> bytes = MemoryFontBytes();
  ASSERT_FALSE(bytes.empty());
  // This baseline gives the later 50 its meaning.
  EXPECT_NE(AdvanceOfAInMemoryFontFamily(), 50);
  DWORD count = 0;
  HANDLE fonts =
      AddFontMemResourceEx(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &count);
  ASSERT_NE(fonts, nullptr);
  EXPECT_EQ(count, 1u);
  // The bytes were copied: the caller's may go.
  std::fill(bytes.begin(), bytes.end(), '\0');
  EXPECT_EQ(AdvanceOfAInMemoryFontFamily(), 50);
  EXPECT_TRUE(RemoveFontMemResourceEx(fonts));
  EXPECT_NE(AdvanceOfAInMemoryFontFamily(), 50);
  // The first removal used up the handle.
  EXPECT_FALSE(RemoveFontMemResourceEx(fonts));
}

TEST(Fonts, BytesHoldingNoFontAddNothing) {
  const std::vector<char> font = MemoryFontBytes();
  // Guards the 12-byte slice taken below.
  ASSERT_GT(font.size(), 12u);
  const std::string text = "not a font file";
  struct Case {
    const char* name;
    std::vector<char> bytes;
  };
  for (const Case& c :
       {Case{"text", std::vector<char>(text.begin(), text.end())},
        Case{"a font's first 12 bytes", std::vector<char>(font.begin(), font.begin() + 12)}}) {
    SCOPED_TRACE(c.name);
    std::vector<char> bytes = c.bytes;
    // Starting from 7 shows that the failing call itself writes the zero.
    DWORD count = 7;
    EXPECT_EQ(AddFontMemResourceEx(bytes.data(), static_cast<DWORD>(bytes.size()), nullptr, &count),
              nullptr);
    EXPECT_EQ(count, 0u);
  }
  DWORD count = 7;
  std::vector<char> bytes = font;
  // The bytes are a whole valid font here; the length of 0 alone makes the call fail.
  EXPECT_EQ(AddFontMemResourceEx(bytes.data(), 0, nullptr, &count), nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_NE(AdvanceOfAInMemoryFontFamily(), 50);
}

}  // namespace
