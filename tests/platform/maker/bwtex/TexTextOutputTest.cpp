// Text output through a text-output context: what it draws and measures
// matches the window layer's own text calls with the same font and
// settings, and the device context keeps its own settings.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "bwtex/TexTextOutput.h"
#include "win/ByteOrder.h"
#include "win/Font.h"
#include "win/Gdi.h"

namespace {

using Description = std::array<uint8_t, kTexFontDescriptionBytes>;

// The canvases that are compared share this size, so their pixel lists have the same length: 120 *
// 40 = 4800 entries.
constexpr int kWidth = 120;
constexpr int kHeight = 40;

// A memory context on a white bitmap.
struct Canvas {
  Canvas() {
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateCompatibleBitmap(dc, kWidth, kHeight);
    old = SelectObject(dc, bitmap);
    // FillRect leaves out the right and bottom edges, so a rectangle of 0, 0, 120, 40 covers
    // exactly the whole bitmap. Without the fill the starting pixels would be undefined and two
    // canvases could differ before any text is drawn.
    RECT all{0, 0, kWidth, kHeight};
    HBRUSH white = CreateSolidBrush(0xFFFFFF);
    FillRect(dc, &all, white);
    DeleteObject(white);
  }
  // The bitmap is taken out of the context first, because GDI does not delete a bitmap that is
  // still selected.
  ~Canvas() {
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
  std::vector<COLORREF> Pixels() const {
    // Row by row from the top: the pixel at x, y lands at index y * 120 + x.
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) pixels.push_back(GetPixel(dc, x, y));
    }
    return pixels;
  }
  HDC dc;
  HBITMAP bitmap;
  HGDIOBJ old;
};

LOGFONTW GuiFont() {
  LOGFONTW lf{};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
  // Zero is the default pitch with no preferred family, so the font made from the description and
  // the one made straight from this LOGFONTW start from equal terms.
  lf.lfPitchAndFamily = 0;
  return lf;
}

TEST(TexTextOutput, DescriptionOfAWindowFontKeepsItsFields) {
  LOGFONTW lf = GuiFont();
  lf.lfWeight = FW_BOLD;
  lf.lfItalic = 1;
  Description d{};
  TexFontDescOfLogFont(lf, d.data());
  EXPECT_EQ(win::ReadI32LE(d.data() + kTexFontHeightAt), lf.lfHeight);
  // The em is passed as a positive number and comes back negated in lfHeight: for a height of -12,
  // 12 goes in and -12 is expected.
  const LOGFONTW back = TexLogFontOf(d.data(), -lf.lfHeight);
  EXPECT_EQ(back.lfHeight, lf.lfHeight);
  EXPECT_EQ(back.lfWeight, FW_BOLD);
  EXPECT_EQ(back.lfItalic, 1);
  EXPECT_EQ(back.lfCharSet, lf.lfCharSet);
  EXPECT_EQ(std::u16string(back.lfFaceName), std::u16string(lf.lfFaceName));
}

// Opaque white on blue text drawn by the context against ExtTextOutW with
// the window font: pixel for pixel the same, and the device context's
// colours, mode and alignment as they were.
TEST(TexTextOutput, TextOutDrawsAsTheWindowFontDoesAndRestoresTheContext) {
  const LOGFONTW lf = GuiFont();
  Description d{};
  TexFontDescOfLogFont(lf, d.data());
  HTEXCONTEXT context = TexCreateFont(d.data());
  ASSERT_NE(context, nullptr);
  TexMetricsRecord metrics{-lf.lfHeight, 100, 100};
  HTEXFONT font = TexCreateScaledFont(context, kTexScaledWindowFont, d.data(), &metrics);
  ASSERT_NE(font, nullptr);
  const std::u16string text = u"Wg 漢字";

  Canvas ours;
  // These settings differ on purpose from the ones given to the text context below, so a setting
  // left behind by TexTextOut would show in the checks after it.
  SetTextColor(ours.dc, 0x00FF00);
  SetBkColor(ours.dc, 0x0000FF);
  SetBkMode(ours.dc, TRANSPARENT);
  TexAttachDC(context, ours.dc);
  // The setters return the value they replace, which here shows the defaults of a new context: no
  // font, black on white, transparent, alignment 0. The refused mode 3 leaves the mode alone, as
  // the next call still returns kTexTransparent.
  EXPECT_EQ(TexSelectFont(context, font), nullptr);
  EXPECT_EQ(TexSetForegroundColor(context, 0xFFFFFF), 0x000000u);
  EXPECT_EQ(TexSetBackgroundColor(context, 0xFF0000), 0xFFFFFFu);
  EXPECT_EQ(TexSetBkMode(context, 3), 0);  // neither mode: refused
  EXPECT_EQ(TexSetBkMode(context, kTexOpaque), kTexTransparent);
  EXPECT_EQ(TexSetAlign(context, 0), 0u);
  ASSERT_TRUE(TexTextOut(context, 4, 6, text.c_str(), static_cast<int>(text.size())));
  EXPECT_EQ(GetTextColor(ours.dc), 0x00FF00u);
  EXPECT_EQ(GetBkColor(ours.dc), 0x0000FFu);
  EXPECT_EQ(GetBkMode(ours.dc), TRANSPARENT);
  TexDetachDC(context);
  EXPECT_FALSE(TexTextOut(context, 4, 6, text.c_str(), static_cast<int>(text.size())));

  Canvas peer;
  HFONT gdi = CreateFontIndirectW(&lf);
  HGDIOBJ old = SelectObject(peer.dc, gdi);
  SetTextColor(peer.dc, 0xFFFFFF);
  SetBkColor(peer.dc, 0xFF0000);
  SetBkMode(peer.dc, OPAQUE);
  ExtTextOutW(peer.dc, 4, 6, 0, nullptr, text.c_str(), static_cast<UINT>(text.size()), nullptr);
  const std::vector<COLORREF> pixels = ours.Pixels();
  EXPECT_EQ(pixels, peer.Pixels());
  EXPECT_NE(pixels, Canvas().Pixels());  // something was drawn

  // Measured as the window font measures, with or without a device context.
  SIZE expected{}, measured{}, attached{};
  GetTextExtentPoint32W(peer.dc, text.c_str(), static_cast<int>(text.size()), &expected);
  SelectObject(peer.dc, old);
  DeleteObject(gdi);
  // The context was detached above, so this measures with no device context; the second
  // measurement below has one attached.
  ASSERT_TRUE(TexMeasureText(context, text.c_str(), static_cast<int>(text.size()), &measured));
  EXPECT_EQ(measured.cx, expected.cx);
  EXPECT_EQ(measured.cy, expected.cy);
  TexAttachDC(context, ours.dc);
  ASSERT_TRUE(TexMeasureText(context, text.c_str(), static_cast<int>(text.size()), &attached));
  EXPECT_EQ(attached.cx, expected.cx);
  // Twice the em measures wider.
  TexMetricsRecord twice{-2 * lf.lfHeight, 100, 100};
  HTEXFONT large = TexCreateScaledFont(context, kTexScaledWindowFont, d.data(), &twice);
  EXPECT_EQ(TexSelectFont(context, large), font);
  SIZE wide{};
  ASSERT_TRUE(TexMeasureText(context, text.c_str(), static_cast<int>(text.size()), &wide));
  // The bound is one and a half times, not twice, because glyph widths are rounded at each size
  // and need not double exactly.
  EXPECT_GT(wide.cx, expected.cx * 3 / 2);
  // The large font is deselected before it is released, and the context goes last because both
  // fonts were created from it.
  TexSelectFont(context, nullptr);
  TexDetachDC(context);
  TexReleaseFont(large);
  TexReleaseFont(font);
  TexDeleteFont(context);
}

TEST(TexTextOutput, MissingPartsAreRefused) {
  SIZE size{};
  Description d{};
  TexInitFontDesc(d.data());
  HTEXCONTEXT context = TexCreateFont(d.data());
  EXPECT_FALSE(TexMeasureText(nullptr, u"a", 1, &size));
  EXPECT_FALSE(TexMeasureText(context, nullptr, 1, &size));
  EXPECT_FALSE(TexMeasureText(context, u"a", 1, nullptr));
  EXPECT_FALSE(TexMeasureText(context, u"a", -1, &size));
  EXPECT_FALSE(TexTextOut(nullptr, 0, 0, u"a", 1));
  EXPECT_FALSE(TexTextOut(context, 0, 0, u"a", 1));  // no device context
  // Zero could not mark a failure here, since 0 is black, a colour the setter can return as the
  // previous one.
  EXPECT_EQ(TexSetForegroundColor(nullptr, 0), CLR_INVALID);
  EXPECT_EQ(TexSetBkMode(nullptr, kTexOpaque), 0);
  TexDeleteFont(context);
}

}  // namespace
