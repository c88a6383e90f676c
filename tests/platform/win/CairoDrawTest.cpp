// Cairo drawing straight on a device context's pixels.
#include <cairo.h>
#include <gtest/gtest.h>

#include "GdiTestSupport.h"
#include "win/CairoDraw.h"

namespace cairodrawtest {

using gditest::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

void FillRed(cairo_t* cr, double x, double y, double w, double h) {
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
}

TEST(CairoDraw, DrawingLandsInTheDcsLogicalSpaceInsideItsClip) {
  Canvas canvas(40, 30);
  SetViewportOrgEx(canvas.dc(), 5, 3, nullptr);
  IntersectClipRect(canvas.dc(), 0, 0, 10, 10);  // logical: device (5, 3)-(15, 13)
  cairo_t* cr = BwBeginCairoDraw(canvas.dc());
  ASSERT_NE(cr, nullptr);
  FillRed(cr, 2, 2, 30, 30);
  BwEndCairoDraw(cr);
  SetViewportOrgEx(canvas.dc(), 0, 0, nullptr);
  SelectClipRgn(canvas.dc(), nullptr);
  // Logical (2, 2) is device (7, 5); the clip stops at device (15, 13).
  EXPECT_EQ(canvas.At(7, 5), kRed);
  EXPECT_EQ(canvas.At(6, 5), kWhite);
  EXPECT_EQ(canvas.At(14, 12), kRed);
  EXPECT_EQ(canvas.At(15, 12), kWhite);
  EXPECT_EQ(canvas.At(14, 13), kWhite);
  EXPECT_EQ(canvas.CountNot(kWhite), 8 * 8);
}

// Pixels cairo wrote read back as GDI's own: a DIB section's 32-bit pixels
// keep their unused byte 0, and blits and raster operations see the colour.
TEST(CairoDraw, EndingGivesThePixelsBackInGdisForm) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, dib);
  cairo_t* cr = BwBeginCairoDraw(dc);
  ASSERT_NE(cr, nullptr);
  FillRed(cr, 0, 0, 4, 8);
  BwEndCairoDraw(cr);
  const auto* pixels = static_cast<const uint32_t*>(bits);
  EXPECT_EQ(pixels[0], 0x00FF0000u);
  EXPECT_EQ(pixels[4], 0x00000000u);
  // Inverting the destination through GDI turns red into cyan, not into a
  // colour of the marked byte.
  PatBlt(dc, 0, 0, 8, 8, DSTINVERT);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 255, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(dib);
}

TEST(CairoDraw, MonochromeBitmapsAndBadDcsGiveNoContext) {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP mono = CreateBitmap(8, 8, 1, 1, nullptr);
  HGDIOBJ old = SelectObject(dc, mono);
  EXPECT_EQ(BwBeginCairoDraw(dc), nullptr);
  SelectObject(dc, old);
  DeleteObject(mono);
  DeleteDC(dc);
  EXPECT_EQ(BwBeginCairoDraw(nullptr), nullptr);
  BwEndCairoDraw(nullptr);  // an unknown context is ignored
}

TEST(CairoDraw, JapaneseFaceNamesShareTheirFace) {
  LOGFONTW a{}, b{};
  std::u16string_view mincho = u"ＭＳ 明朝", latin = u"MS Mincho";
  std::copy(mincho.begin(), mincho.end(), a.lfFaceName);
  std::copy(latin.begin(), latin.end(), b.lfFaceName);
  EXPECT_NE(BwFontFaceOf(&a), nullptr);
  EXPECT_EQ(BwFontFaceOf(&a), BwFontFaceOf(&b));
  EXPECT_EQ(BwFontFaceOf(nullptr), nullptr);
  EXPECT_NE(BwTextFontOptions(), nullptr);
}

}  // namespace cairodrawtest
