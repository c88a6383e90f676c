#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "GdiTestSupport.h"

namespace {

using gditest::Canvas;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(GdiPixelRules, RectangleWithOnePixelPenExcludesRightAndBottomEdge) {
  Canvas c(20, 20);
  SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
  Rectangle(c.dc(), 0, 0, 10, 10);
  for (int x = 0; x <= 9; ++x) EXPECT_EQ(c.At(x, 0), kBlack) << x;
  EXPECT_EQ(c.At(10, 0), kWhite);
  EXPECT_EQ(c.At(9, 9), kBlack);
  EXPECT_EQ(c.At(0, 10), kWhite);
  EXPECT_EQ(c.At(5, 5), kWhite);  // null brush
  EXPECT_EQ(c.CountNot(kWhite), 36);
}

TEST(GdiPixelRules, RectangleFillsInsideTheOutlineAndWithoutPenOnePixelLess) {
  Canvas c(20, 20);
  HBRUSH red = CreateSolidBrush(kRed);
  SelectObject(c.dc(), red);
  Rectangle(c.dc(), 0, 0, 10, 10);
  EXPECT_EQ(c.At(0, 0), kBlack);
  EXPECT_EQ(c.At(1, 1), kRed);
  EXPECT_EQ(c.At(8, 8), kRed);
  EXPECT_EQ(c.At(9, 8), kBlack);
  SelectObject(c.dc(), GetStockObject(NULL_PEN));
  Rectangle(c.dc(), 10, 10, 20, 20);
  EXPECT_EQ(c.At(10, 10), kRed);
  EXPECT_EQ(c.At(18, 18), kRed);
  EXPECT_EQ(c.At(19, 18), kWhite);
  SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
  DeleteObject(red);
}

// On the true-colour display every colour is its own nearest colour, and a
// palette-relative colour (PALETTERGB) paints as that colour with brushes
// and pens alike.
TEST(GdiPixelRules, PaletteRelativeColoursPaintAsTheirColour) {
  Canvas c(20, 20);
  constexpr COLORREF kGrey = RGB(0xDD, 0xDD, 0xDD);
  EXPECT_EQ(PALETTERGB(0xDD, 0xDD, 0xDD), 0x02DDDDDDu);
  EXPECT_EQ(GetNearestColor(c.dc(), kGrey), kGrey);
  HBRUSH brush = CreateSolidBrush(PALETTERGB(0xDD, 0xDD, 0xDD));
  const RECT area{0, 0, 10, 10};
  FillRect(c.dc(), &area, brush);
  DeleteObject(brush);
  HPEN pen = CreatePen(PS_SOLID, 1, PALETTERGB(0x55, 0x55, 0x55));
  HGDIOBJ old = SelectObject(c.dc(), pen);
  MoveToEx(c.dc(), 0, 15, nullptr);
  LineTo(c.dc(), 10, 15);
  SelectObject(c.dc(), old);
  DeleteObject(pen);
  EXPECT_EQ(c.At(5, 5), kGrey);
  EXPECT_EQ(c.At(5, 15), RGB(0x55, 0x55, 0x55));
  EXPECT_EQ(c.At(15, 5), kWhite);
}

TEST(GdiPixelRules, InsideFramePenStaysInsideTheRectangle) {
  for (int style : {PS_SOLID, PS_INSIDEFRAME}) {
    Canvas c(40, 40);
    HPEN pen = CreatePen(style, 6, kRed);
    SelectObject(c.dc(), pen);
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(c.dc(), 10, 10, 30, 30);
    int outside = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x)
        if (c.At(x, y) == kRed && (x < 10 || y < 10 || x >= 30 || y >= 30)) ++outside;
    if (style == PS_INSIDEFRAME) {
      EXPECT_EQ(outside, 0);
      EXPECT_EQ(c.At(10, 20), kRed);
      EXPECT_EQ(c.At(29, 20), kRed);
    } else {
      EXPECT_GT(outside, 0);  // a centred wide pen spills over the edge
    }
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(GdiPixelRules, PolyPolygonFillModes) {
  // Two squares wound the same way, overlapping in (10..20, 10..20).
  const POINT points[] = {{0, 0},   {20, 0},  {20, 20}, {0, 20},
                          {10, 10}, {30, 10}, {30, 30}, {10, 30}};
  const INT counts[] = {4, 4};
  struct Case {
    int mode;
    COLORREF overlap;
  };
  for (Case k : {Case{ALTERNATE, kWhite}, Case{WINDING, kBlack}}) {
    Canvas c(40, 40);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
    SetPolyFillMode(c.dc(), k.mode);
    PolyPolygon(c.dc(), points, counts, 2);
    EXPECT_EQ(c.At(15, 15), k.overlap) << k.mode;
    EXPECT_EQ(c.At(5, 5), kBlack);
    EXPECT_EQ(c.At(25, 25), kBlack);
    EXPECT_EQ(c.At(30, 25), kWhite);  // right edge left out
  }
}

TEST(GdiPixelRules, LineToLeavesOutTheLastPixel) {
  Canvas c(20, 20);
  MoveToEx(c.dc(), 0, 0, nullptr);
  LineTo(c.dc(), 10, 0);
  EXPECT_EQ(c.CountNot(kWhite), 10);
  EXPECT_EQ(c.At(9, 0), kBlack);
  EXPECT_EQ(c.At(10, 0), kWhite);
  POINT p;
  GetCurrentPositionEx(c.dc(), &p);
  EXPECT_EQ(p.x, 10);
  // A diagonal: one pixel per step, end left out.
  MoveToEx(c.dc(), 0, 5, nullptr);
  LineTo(c.dc(), 5, 10);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(c.At(i, 5 + i), kBlack);
  EXPECT_EQ(c.At(5, 10), kWhite);
}

// Lines whose ends lie far outside the surface (up to two thousand million
// pixels away) draw the same pixels inside it as a short line would.
TEST(GdiPixelRules, LinesWithFarOffEndsDrawOnlyTheirVisiblePixels) {
  constexpr int kFar = 2000000000;
  Canvas c(8, 8);
  MoveToEx(c.dc(), -kFar, 3, nullptr);
  LineTo(c.dc(), kFar, 3);
  MoveToEx(c.dc(), kFar / 2, kFar / 2, nullptr);
  LineTo(c.dc(), -kFar / 2, -kFar / 2);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(c.At(i, 3), kBlack) << i;
    EXPECT_EQ(c.At(i, i), kBlack) << i;
  }
  EXPECT_EQ(c.CountNot(kWhite), 15);
  // A shallow slope far off: the row it crosses the surface in is exact.
  Canvas s(8, 8);
  MoveToEx(s.dc(), -kFar, 0, nullptr);
  LineTo(s.dc(), kFar, 8);  // y = 4 at x = 0, reached half way
  EXPECT_EQ(s.At(0, 4), kBlack);
  EXPECT_EQ(s.CountNot(kWhite), 8);
}

// A filled rectangle far larger than the surface (a page at a high zoom)
// fills the surface; a point at the end of the 32-bit range is a point.
TEST(GdiPixelRules, ShapesFarLargerThanTheSurfaceFillIt) {
  constexpr int kFar = 1000000000;
  Canvas c(8, 8);
  HBRUSH red = CreateSolidBrush(kRed);
  HGDIOBJ old = SelectObject(c.dc(), red);
  Rectangle(c.dc(), -kFar, -kFar, kFar, kFar);
  EXPECT_EQ(c.CountNot(kRed), 0);
  MoveToEx(c.dc(), 0, 2, nullptr);
  LineTo(c.dc(), INT32_MAX, 2);
  for (int x = 0; x < 8; ++x) EXPECT_EQ(c.At(x, 2), kBlack) << x;
  Rectangle(c.dc(), 5, -kFar, 6, kFar);  // one pixel wide: all outline
  for (int y = 0; y < 8; ++y) EXPECT_EQ(c.At(5, y), kBlack) << y;
  SelectObject(c.dc(), old);
  DeleteObject(red);
}

// Shapes on a bitmap wider than the rasteriser's largest surface (32767
// pixels) are drawn in full.
TEST(GdiPixelRules, ShapesOnABitmapWiderThanTheRasteriserTakes) {
  constexpr int kWide = 40000;
  Canvas c(kWide, 8);
  SelectObject(c.dc(), GetStockObject(BLACK_BRUSH));
  Ellipse(c.dc(), 0, 0, kWide, 4);
  EXPECT_EQ(c.At(kWide / 2, 2), kBlack);
  EXPECT_EQ(c.At(kWide - 40, 2), kBlack);
  EXPECT_EQ(c.At(0, 0), kWhite);
  HPEN wide = CreatePen(PS_SOLID, 3, kRed);
  HGDIOBJ old = SelectObject(c.dc(), wide);
  MoveToEx(c.dc(), 0, 6, nullptr);
  LineTo(c.dc(), kWide, 6);
  EXPECT_EQ(c.At(kWide - 100, 6), kRed);
  EXPECT_EQ(c.At(kWide - 100, 7), kRed);
  SelectObject(c.dc(), old);
  DeleteObject(wide);
}

TEST(GdiPixelRules, FillRectAndEllipseStayInsideTheirBox) {
  Canvas c(30, 30);
  RECT r{5, 5, 15, 12};
  FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.CountNot(kWhite), 70);
  Canvas e(30, 30);
  SelectObject(e.dc(), GetStockObject(BLACK_BRUSH));
  Ellipse(e.dc(), 2, 3, 22, 13);
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 30; ++x) {
      bool inside = x >= 2 && x < 22 && y >= 3 && y < 13;
      if (!inside) {
        EXPECT_EQ(e.At(x, y), kWhite) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(e.At(12, 3), kBlack);
  EXPECT_EQ(e.At(2, 8), kBlack);
  EXPECT_EQ(e.At(21, 8), kBlack);
  EXPECT_EQ(e.At(12, 12), kBlack);
}

// Draws with a raster operation and answers the canvas pixels after once and
// after twice.
struct Reversible {
  const char* name;
  std::function<void(HDC)> draw;
};

class XorDrawingTwiceRestoresPixels : public ::testing::TestWithParam<Reversible> {};

TEST_P(XorDrawingTwiceRestoresPixels, ByteIdentical) {
  for (int rop : {R2_NOTXORPEN, R2_XORPEN, R2_NOT}) {
    Canvas c(64, 48);
    // A busy background so every bit matters.
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 64; ++x) SetPixel(c.dc(), x, y, RGB(x * 4, y * 5, (x ^ y) * 3));
    std::vector<COLORREF> before = c.Pixels();
    SetROP2(c.dc(), rop);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(0x12, 0x80, 0xF0));
    HBRUSH brush = CreateSolidBrush(RGB(0x33, 0x66, 0x99));
    SelectObject(c.dc(), pen);
    SelectObject(c.dc(), brush);
    GetParam().draw(c.dc());
    EXPECT_NE(c.Pixels(), before) << GetParam().name << " rop " << rop;
    GetParam().draw(c.dc());
    EXPECT_EQ(c.Pixels(), before) << GetParam().name << " rop " << rop;
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(pen);
    DeleteObject(brush);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, XorDrawingTwiceRestoresPixels,
    ::testing::Values(Reversible{"line",
                                 [](HDC dc) {
                                   MoveToEx(dc, 3, 40, nullptr);
                                   LineTo(dc, 60, 2);
                                 }},
                      Reversible{"ellipse", [](HDC dc) { Ellipse(dc, 5, 5, 50, 40); }},
                      Reversible{"polyline",
                                 [](HDC dc) {
                                   POINT p[] = {{1, 1}, {30, 40}, {60, 1}, {1, 20}, {62, 20}};
                                   Polyline(dc, p, 5);
                                 }},
                      Reversible{"polygon",
                                 [](HDC dc) {
                                   POINT p[] = {{10, 2}, {60, 30}, {2, 45}, {40, 10}};
                                   Polygon(dc, p, 4);
                                 }},
                      Reversible{"pie", [](HDC dc) { Pie(dc, 4, 4, 60, 44, 60, 24, 30, 0); }},
                      Reversible{"round rect", [](HDC dc) { RoundRect(dc, 4, 4, 60, 44, 16, 12); }},
                      Reversible{"bezier",
                                 [](HDC dc) {
                                   POINT p[] = {{2, 40}, {20, -20}, {40, 80}, {62, 5}};
                                   PolyBezier(dc, p, 4);
                                 }},
                      Reversible{"wide pen rectangle",
                                 [](HDC dc) {
                                   HPEN wide = CreatePen(PS_SOLID, 5, RGB(200, 10, 10));
                                   HGDIOBJ old = SelectObject(dc, wide);
                                   Rectangle(dc, 8, 8, 50, 40);
                                   SelectObject(dc, old);
                                   DeleteObject(wide);
                                 }},
                      Reversible{"dashed line",
                                 [](HDC dc) {
                                   HPEN dash = CreatePen(PS_DOT, 1, RGB(0, 0, 0));
                                   HGDIOBJ old = SelectObject(dc, dash);
                                   MoveToEx(dc, 0, 10, nullptr);
                                   LineTo(dc, 63, 30);
                                   SelectObject(dc, old);
                                   DeleteObject(dash);
                                 }}),
    [](const auto& info) {
      std::string name = info.param.name;
      for (auto& ch : name)
        if (ch == ' ') ch = '_';
      return name;
    });

TEST(GdiRasterOps, PatInvertTwiceRestoresPixels) {
  Canvas c(40, 30);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) SetPixel(c.dc(), x, y, RGB(x * 6, y * 8, 77));
  std::vector<COLORREF> before = c.Pixels();
  for (HBRUSH brush :
       {CreateSolidBrush(RGB(0x5A, 0xA5, 0x0F)), CreateHatchBrush(HS_DIAGCROSS, kRed)}) {
    SelectObject(c.dc(), brush);
    PatBlt(c.dc(), 3, 4, 30, 20, PATINVERT);
    EXPECT_NE(c.Pixels(), before);
    PatBlt(c.dc(), 3, 4, 30, 20, PATINVERT);
    EXPECT_EQ(c.Pixels(), before);
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
  }
  PatBlt(c.dc(), 0, 0, 40, 30, DSTINVERT);
  EXPECT_EQ(c.At(1, 1), RGB(255 - 6, 255 - 8, 255 - 77));
}

// Every binary raster operation on one pixel: pen 0x0F33CC onto 0x55F00F.
TEST(GdiRasterOps, EveryBinaryRasterOperation) {
  constexpr uint32_t P = 0x0F33CC, D = 0x55F00F, M = 0xFFFFFF;
  struct Case {
    int rop;
    uint32_t expected;
  };
  const Case cases[] = {
      {R2_BLACK, 0},
      {R2_NOTMERGEPEN, ~(P | D) & M},
      {R2_MASKNOTPEN, ~P & D & M},
      {R2_NOTCOPYPEN, ~P & M},
      {R2_MASKPENNOT, P & ~D & M},
      {R2_NOT, ~D & M},
      {R2_XORPEN, P ^ D},
      {R2_NOTMASKPEN, ~(P & D) & M},
      {R2_MASKPEN, P & D},
      {R2_NOTXORPEN, ~(P ^ D) & M},
      {R2_NOP, D},
      {R2_MERGENOTPEN, (~P | D) & M},
      {R2_COPYPEN, P},
      {R2_MERGEPENNOT, (P | ~D) & M},
      {R2_MERGEPEN, P | D},
      {R2_WHITE, M},
  };
  // COLORREF of a 0xRRGGBB value.
  auto ref = [](uint32_t v) { return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); };
  for (const Case& k : cases) {
    Canvas c(4, 1, ref(D));
    HPEN pen = CreatePen(PS_SOLID, 1, ref(P));
    SelectObject(c.dc(), pen);
    SetROP2(c.dc(), k.rop);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 1, 0);
    EXPECT_EQ(c.At(0, 0), ref(k.expected)) << "rop " << k.rop;
    EXPECT_EQ(c.At(1, 0), ref(D));
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    DeleteObject(pen);
  }
}

TEST(GdiRasterOps, BlitOperationsCombineSourceAndDestination) {
  constexpr COLORREF S = RGB(0xF0, 0x0F, 0x3C), D = RGB(0x33, 0x55, 0xAA);
  struct Case {
    DWORD rop;
    COLORREF expected;
  };
  const Case cases[] = {
      {SRCCOPY, S},
      {SRCAND, RGB(0xF0 & 0x33, 0x0F & 0x55, 0x3C & 0xAA)},
      {SRCPAINT, RGB(0xF0 | 0x33, 0x0F | 0x55, 0x3C | 0xAA)},
      {SRCINVERT, RGB(0xF0 ^ 0x33, 0x0F ^ 0x55, 0x3C ^ 0xAA)},
      {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xC3)},
      {DSTINVERT, RGB(0xCC, 0xAA, 0x55)},
      {BLACKNESS, kBlack},
      {WHITENESS, kWhite},
      // The table byte alone decides: the system's "136" is SRCAND.
      {136u << 16, RGB(0xF0 & 0x33, 0x0F & 0x55, 0x3C & 0xAA)},
  };
  for (const Case& k : cases) {
    Canvas src(8, 8, S), dst(8, 8, D);
    BitBlt(dst.dc(), 2, 2, 3, 3, src.dc(), 0, 0, k.rop);
    EXPECT_EQ(dst.At(2, 2), k.expected) << std::hex << k.rop;
    EXPECT_EQ(dst.At(4, 4), k.expected) << std::hex << k.rop;
    EXPECT_EQ(dst.At(5, 5), D);
    EXPECT_EQ(dst.At(1, 1), D);
  }
}

// An unscaled copy from another surface takes each pixel from the source
// at the same offset; pixels whose source lies outside the source bitmap,
// and pixels outside the target's clip, stay as they were. The target's
// origin is moved, so that logical and device points differ.
TEST(GdiRasterOps, AnUnscaledCopyTakesEachSourcePixelWithinTheSourceAndTheClip) {
  const auto colour = [](int x, int y) { return RGB(10 + 40 * x, 10 + 40 * y, 7); };
  Canvas src(4, 4);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) SetPixel(src.dc(), x, y, colour(x, y));
  }
  struct Case {
    const char* what;
    int dx, dy, w, h, sx, sy;
  };
  const Case cases[] = {
      {"inside", 2, 2, 3, 3, 1, 1},
      {"source partly left and below", 1, 1, 6, 5, -2, 1},
      {"source partly right and above", 3, 0, 6, 6, 2, -3},
      {"source wholly outside", 0, 0, 4, 4, 5, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Canvas dst(12, 10);
    SetViewportOrgEx(dst.dc(), 1, 2, nullptr);  // logical (x, y) is device (x + 1, y + 2)
    HRGN clip = CreateRectRgn(0, 0, 7, 9);      // device points
    SelectClipRgn(dst.dc(), clip);
    DeleteObject(clip);
    EXPECT_TRUE(BitBlt(dst.dc(), c.dx, c.dy, c.w, c.h, src.dc(), c.sx, c.sy, SRCCOPY));
    SelectClipRgn(dst.dc(), nullptr);
    SetViewportOrgEx(dst.dc(), 0, 0, nullptr);
    for (int y = 0; y < 10; ++y) {
      for (int x = 0; x < 12; ++x) {
        const int lx = x - 1, ly = y - 2;  // the logical point of device (x, y)
        const int px = c.sx + lx - c.dx, py = c.sy + ly - c.dy;
        const bool copied = lx >= c.dx && lx < c.dx + c.w && ly >= c.dy && ly < c.dy + c.h &&
                            px >= 0 && px < 4 && py >= 0 && py < 4 && x < 7 && y < 9;
        EXPECT_EQ(dst.At(x, y), copied ? colour(px, py) : kWhite) << x << "," << y;
      }
    }
  }
  // Within one surface the copy reads the pixels as they were before it.
  SetPixel(src.dc(), 0, 0, kRed);
  BitBlt(src.dc(), 1, 0, 3, 1, src.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(src.At(1, 0), kRed);
  EXPECT_EQ(src.At(2, 0), colour(1, 0));
  EXPECT_EQ(src.At(3, 0), colour(2, 0));
}

// A source placed 2^31 pixels or more away from the target (its origin
// moved to the ends of the 32-bit range) lies wholly outside the source
// bitmap: nothing is copied and nothing past either bitmap is touched.
TEST(GdiRasterOps, AnUnscaledCopyFromAFarSourceCopiesNothing) {
  Canvas src(4, 4, kRed);
  Canvas dst(6, 3);
  const int far[] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max() - 8};
  for (int origin : far) {
    SCOPED_TRACE(origin);
    SetViewportOrgEx(src.dc(), origin, 0, nullptr);
    EXPECT_TRUE(BitBlt(dst.dc(), 0, 0, 6, 3, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.CountNot(kWhite), 0);
  }
  SetViewportOrgEx(src.dc(), 0, 0, nullptr);
  EXPECT_TRUE(BitBlt(dst.dc(), 2, 0, 4, 3, src.dc(), 0, 0, SRCCOPY));
  EXPECT_EQ(dst.CountNot(kWhite), 4 * 3);
}
TEST(GdiRasterOps, MonochromeToColourUsesTextAndBackgroundColours) {
  const BYTE bits[] = {0xA0, 0x00};  // row of 4 pixels: white, black, white, black
  HBITMAP mono = CreateBitmap(4, 1, 1, 1, bits);
  HDC screen = GetDC(nullptr);
  HDC monoDc = CreateCompatibleDC(screen);
  SelectObject(monoDc, mono);
  Canvas c(4, 1);
  SetTextColor(c.dc(), kRed);
  SetBkColor(c.dc(), RGB(0, 0, 255));
  BitBlt(c.dc(), 0, 0, 4, 1, monoDc, 0, 0, SRCCOPY);
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 255));
  EXPECT_EQ(c.At(1, 0), kRed);
  // Colour to monochrome: the source's background colour becomes white.
  SetBkColor(c.dc(), kRed);
  BitBlt(monoDc, 0, 0, 4, 1, c.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(GetPixel(monoDc, 1, 0), kWhite);
  EXPECT_EQ(GetPixel(monoDc, 0, 0), kBlack);
  DeleteDC(monoDc);
  DeleteObject(mono);
  ReleaseDC(nullptr, screen);
}

// The brush through a monochrome mask: 0xB8074A paints it where the mask
// is black and keeps the destination where it is white; 0xE20746 the
// other way round.
TEST(GdiRasterOps, TheBrushGoesThroughAMaskWhereItsPixelsAreBlackOrWhite) {
  const BYTE bits[] = {0xA0, 0x00};  // white, black, white, black
  HBITMAP mask = CreateBitmap(4, 1, 1, 1, bits);
  HDC screen = GetDC(nullptr);
  HDC maskDc = CreateCompatibleDC(screen);
  SelectObject(maskDc, mask);
  HBRUSH brush = CreateSolidBrush(kRed);
  struct Case {
    DWORD rop;
    COLORREF white, black;
  };
  const COLORREF dest = RGB(0, 0, 255);
  for (const Case& k : {Case{0x00B8074A, dest, kRed}, Case{0x00E20746, kRed, dest}}) {
    Canvas c(4, 1, dest);
    SetTextColor(c.dc(), kBlack);
    SetBkColor(c.dc(), kWhite);
    HGDIOBJ kept = SelectObject(c.dc(), brush);
    BitBlt(c.dc(), 0, 0, 4, 1, maskDc, 0, 0, k.rop);
    SelectObject(c.dc(), kept);
    EXPECT_EQ(c.At(0, 0), k.white) << std::hex << k.rop;
    EXPECT_EQ(c.At(1, 0), k.black) << std::hex << k.rop;
    EXPECT_EQ(c.At(2, 0), k.white) << std::hex << k.rop;
    EXPECT_EQ(c.At(3, 0), k.black) << std::hex << k.rop;
  }
  DeleteObject(brush);
  DeleteDC(maskDc);
  DeleteObject(mask);
  ReleaseDC(nullptr, screen);
}

TEST(GdiRasterOps, StretchBltScalesByNearestPixelAndMirrors) {
  Canvas src(2, 1);
  SetPixel(src.dc(), 0, 0, kRed);
  SetPixel(src.dc(), 1, 0, kBlack);
  Canvas dst(8, 2);
  StretchBlt(dst.dc(), 0, 0, 4, 2, src.dc(), 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(dst.At(0, 0), kRed);
  EXPECT_EQ(dst.At(1, 1), kRed);
  EXPECT_EQ(dst.At(2, 0), kBlack);
  EXPECT_EQ(dst.At(3, 1), kBlack);
  StretchBlt(dst.dc(), 4, 0, 4, 1, src.dc(), 2, 0, -2, 1, SRCCOPY);
  EXPECT_EQ(dst.At(4, 0), kBlack);
  EXPECT_EQ(dst.At(7, 0), kRed);
}

// A zoomed blit whose destination is far larger than the surface only
// touches (and samples for) the pixels inside the clip.
TEST(GdiRasterOps, StretchBltFarBeyondTheSurfaceDrawsOnlyTheVisiblePart) {
  constexpr int kHuge = 1 << 20;
  Canvas source(2, 1);
  SetPixel(source.dc(), 0, 0, kRed);
  SetPixel(source.dc(), 1, 0, kBlack);
  Canvas c(8, 8);
  EXPECT_TRUE(StretchBlt(c.dc(), 0, 0, kHuge, kHuge, source.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(c.CountNot(kRed), 0);
  EXPECT_TRUE(StretchBlt(c.dc(), 8 - kHuge, 0, kHuge, kHuge, source.dc(), 0, 0, 2, 1, SRCCOPY));
  EXPECT_EQ(c.CountNot(kBlack), 0);
}

TEST(GdiBrushes, MonochromePatternBrushPaintsBlackAsTextColour) {
  const BYTE bits[] = {0x55, 0x00, 0xAA, 0x00, 0x55, 0x00, 0xAA, 0x00,
                       0x55, 0x00, 0xAA, 0x00, 0x55, 0x00, 0xAA, 0x00};
  HBITMAP pattern = CreateBitmap(8, 8, 1, 1, bits);
  HBRUSH brush = CreatePatternBrush(pattern);
  DeleteObject(pattern);  // the brush keeps its own copy
  Canvas c(16, 8);
  SetTextColor(c.dc(), kRed);
  SetBkColor(c.dc(), RGB(0, 255, 0));
  RECT r{0, 0, 16, 8};
  FillRect(c.dc(), &r, brush);
  EXPECT_EQ(c.At(0, 0), kRed);  // bit clear: black
  EXPECT_EQ(c.At(1, 0), RGB(0, 255, 0));
  EXPECT_EQ(c.At(0, 1), RGB(0, 255, 0));
  EXPECT_EQ(c.At(8, 0), kRed);  // repeats every 8 pixels
  DeleteObject(brush);
}

TEST(GdiBrushes, SystemColourIndexPlusOneStandsForItsBrush) {
  Canvas c(4, 4);
  RECT r{0, 0, 4, 4};
  FillRect(c.dc(), &r, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(COLOR_BTNFACE + 1)));
  EXPECT_EQ(c.At(2, 2), GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE), RGB(212, 208, 200));
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 16);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
}

TEST(GdiObjects, StaleAndSelectedHandlesFailAsGdiDoes) {
  HBRUSH brush = CreateSolidBrush(kRed);
  Canvas c(4, 4);
  HGDIOBJ old = SelectObject(c.dc(), brush);
  EXPECT_FALSE(DeleteObject(brush));  // selected
  SelectObject(c.dc(), old);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_EQ(SelectObject(c.dc(), brush), nullptr);
  EXPECT_FALSE(DeleteObject(brush));
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  EXPECT_NE(GetStockObject(BLACK_BRUSH), nullptr);
  RECT r{0, 0, 4, 4};
  EXPECT_FALSE(FillRect(c.dc(), &r, brush));
  EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(brush), 0, 0), CLR_INVALID);
  BITMAP bm;
  ASSERT_EQ(GetObjectW(c.bitmap(), sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 4);
  EXPECT_EQ(bm.bmBitsPixel, 32);
}

// Making and deleting one object after another many more times than a slot
// has generations never brings a stale handle back to life.
TEST(GdiObjects, AStaleHandleStaysDeadThroughManyReusesOfItsSlot) {
  constexpr int kReuses = 4096;  // more than the 2047 generations of a slot
  HPEN stale = CreatePen(PS_SOLID, 1, kRed);
  ASSERT_TRUE(DeleteObject(stale));
  int revived = 0;
  for (int i = 0; i < kReuses; ++i) {
    HPEN pen = CreatePen(PS_SOLID, 1, kBlack);
    if (pen == stale || GetObjectType(stale) != 0) ++revived;
    DeleteObject(pen);
  }
  EXPECT_EQ(revived, 0);
}

// The watcher hears of every pen and brush made, with the colour its maker
// gave (a palette-relative one kept as it is), and of nothing once the
// watch ends; stock objects are not made.
TEST(GdiObjects, TheWatcherHearsOfEachPenAndBrushMadeWithItsColour) {
  std::vector<std::pair<DWORD, COLORREF>> heard;
  BwWatchNewGdiObjects([&heard](HGDIOBJ object) {
    const DWORD kind = GetObjectType(object);
    COLORREF colour = CLR_INVALID;
    if (LOGPEN pen{}; kind == OBJ_PEN && GetObjectW(object, sizeof pen, &pen)) {
      colour = pen.lopnColor;
    } else if (LOGBRUSH brush{}; kind == OBJ_BRUSH && GetObjectW(object, sizeof brush, &brush)) {
      colour = brush.lbColor;
    }
    heard.emplace_back(kind, colour);
  });
  const LOGBRUSH geometric{BS_SOLID, RGB(1, 2, 3), 0};
  const HGDIOBJ made[] = {
      CreatePen(PS_SOLID, 1, PALETTERGB(0xDD, 0xDD, 0xDD)),
      ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 2, &geometric, 0, nullptr),
      CreateSolidBrush(kRed),
      CreateHatchBrush(HS_CROSS, kBlack),
  };
  GetStockObject(WHITE_BRUSH);
  BwWatchNewGdiObjects(nullptr);
  HBRUSH unheard = CreateSolidBrush(kWhite);
  const std::vector<std::pair<DWORD, COLORREF>> expected{
      {OBJ_PEN, 0x02DDDDDDu}, {OBJ_PEN, RGB(1, 2, 3)}, {OBJ_BRUSH, kRed}, {OBJ_BRUSH, kBlack}};
  EXPECT_EQ(heard, expected);
  for (HGDIOBJ object : made) DeleteObject(object);
  DeleteObject(unheard);
}

TEST(GdiObjects, SaveAndRestoreDc) {
  Canvas c(4, 4);
  SetROP2(c.dc(), R2_XORPEN);
  int level = SaveDC(c.dc());
  SetROP2(c.dc(), R2_NOT);
  SetTextColor(c.dc(), kRed);
  EXPECT_TRUE(RestoreDC(c.dc(), level));
  EXPECT_EQ(GetROP2(c.dc()), R2_XORPEN);
  EXPECT_EQ(GetTextColor(c.dc()), kBlack);
  EXPECT_FALSE(RestoreDC(c.dc(), -1));
}

TEST(GdiRegions, CombineTestAndClip) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 15, 15);
  HRGN out = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(out, a, b, RGN_AND), SIMPLEREGION);
  RECT box;
  GetRgnBox(out, &box);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.right, 10);
  EXPECT_EQ(CombineRgn(out, a, b, RGN_XOR), COMPLEXREGION);
  EXPECT_FALSE(PtInRegion(out, 7, 7));
  EXPECT_TRUE(PtInRegion(out, 2, 2));
  EXPECT_EQ(CombineRgn(out, a, a, RGN_DIFF), NULLREGION);
  HRGN ellipse = CreateEllipticRgn(0, 0, 20, 10);
  EXPECT_TRUE(PtInRegion(ellipse, 10, 5));
  EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
  EXPECT_FALSE(PtInRegion(ellipse, 20, 5));

  Canvas c(20, 20);
  SelectClipRgn(c.dc(), b);
  RECT all{0, 0, 20, 20};
  FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(c.At(4, 4), CLR_INVALID);  // outside the clip
  ExcludeClipRect(c.dc(), 5, 5, 6, 6);
  RECT clipBox;
  EXPECT_EQ(GetClipBox(c.dc(), &clipBox), COMPLEXREGION);
  EXPECT_EQ(clipBox.right, 15);
  SelectClipRgn(c.dc(), nullptr);
  EXPECT_EQ(GetClipBox(c.dc(), &clipBox), SIMPLEREGION);
  EXPECT_EQ(clipBox.right, 20);
  EXPECT_EQ(c.CountNot(kWhite), 100);
  EXPECT_EQ(c.At(4, 4), kWhite);
  EXPECT_EQ(c.At(14, 14), kBlack);
  for (HRGN r : {a, b, out, ellipse}) DeleteObject(r);
}

// Shape regions wider than the rasteriser's largest surface (32767 pixels)
// are still made; a region's box is not limited to a surface.
TEST(GdiRegions, ShapeRegionsBeyondTheLargestSurface) {
  constexpr int kWide = 40000;
  HRGN ellipse = CreateEllipticRgn(0, 0, kWide, 10);
  ASSERT_NE(ellipse, nullptr);
  EXPECT_TRUE(PtInRegion(ellipse, kWide / 2, 5));
  EXPECT_FALSE(PtInRegion(ellipse, 0, 0));
  const POINT triangle[] = {{0, 0}, {kWide, 0}, {0, 10}};
  HRGN polygon = CreatePolygonRgn(triangle, 3, ALTERNATE);
  ASSERT_NE(polygon, nullptr);
  EXPECT_TRUE(PtInRegion(polygon, 1, 1));
  EXPECT_FALSE(PtInRegion(polygon, kWide - 1, 9));
  DeleteObject(ellipse);
  DeleteObject(polygon);
}

// Region coordinates are 27-bit signed numbers, as in the system: rectangles
// reaching the ends of the 32-bit range are held there.
TEST(GdiRegions, RectanglesReachingTheEndsOfThe32BitRange) {
  RECT all{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  Canvas c(8, 8);
  EXPECT_TRUE(FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  EXPECT_EQ(c.CountNot(kBlack), 0);
  HRGN wide = CreateRectRgn(INT32_MIN, 0, INT32_MAX, 10);
  EXPECT_TRUE(PtInRegion(wide, 0, 5));
  EXPECT_TRUE(PtInRegion(wide, -(1 << 26), 5));
  RECT box;
  EXPECT_EQ(GetRgnBox(wide, &box), SIMPLEREGION);
  EXPECT_EQ(box.left, -(1 << 27));
  EXPECT_EQ(box.right, (1 << 27) - 1);
  DeleteObject(wide);
}

TEST(GdiCoordinates, AnisotropicMappingScalesAndOffsets) {
  Canvas c(40, 40);
  SetMapMode(c.dc(), MM_ANISOTROPIC);
  SetWindowExtEx(c.dc(), 100, 100, nullptr);
  SetViewportExtEx(c.dc(), 20, 20, nullptr);
  SetViewportOrgEx(c.dc(), 10, 10, nullptr);
  SetWindowOrgEx(c.dc(), 50, 0, nullptr);
  POINT p{100, 50};
  LPtoDP(c.dc(), &p, 1);
  EXPECT_EQ(p.x, 20);
  EXPECT_EQ(p.y, 20);
  DPtoLP(c.dc(), &p, 1);
  EXPECT_EQ(p.x, 100);
  RECT r{50, 0, 100, 50};
  FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetMapMode(c.dc(), MM_TEXT);
  SetViewportOrgEx(c.dc(), 0, 0, nullptr);
  SetWindowOrgEx(c.dc(), 0, 0, nullptr);
  EXPECT_EQ(c.CountNot(kWhite), 100);
  EXPECT_EQ(c.At(10, 10), kBlack);
  EXPECT_EQ(c.At(20, 20), kWhite);
}

// A DIB height of -2^31 has no magnitude in 32 bits (bitmap headers come
// from files): every DIB call refuses it.
TEST(GdiBitmaps, DibHeightWithoutAMagnitudeIsRefused) {
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[2];
  } info{};
  info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 8, INT32_MIN, 1, 1, BI_RGB, 0, 0, 0, 0, 0};
  const auto* bi = reinterpret_cast<const BITMAPINFO*>(&info);
  const BYTE bits[4] = {};
  void* dibBits = nullptr;
  EXPECT_EQ(CreateDIBSection(nullptr, bi, DIB_RGB_COLORS, &dibBits, nullptr, 0), nullptr);
  Canvas c(8, 2);
  EXPECT_EQ(SetDIBits(c.dc(), c.bitmap(), 0, 1, bits, bi, DIB_RGB_COLORS), 0);
  EXPECT_EQ(StretchDIBits(c.dc(), 0, 0, 8, 1, 0, 0, 8, 1, bits, bi, DIB_RGB_COLORS, SRCCOPY), 0);
  EXPECT_EQ(c.CountNot(kWhite), 0);
}

TEST(GdiBitmaps, CreateDIBitmapTakesTheDibsPixels) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 2, 1, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
  // One bottom-up row, blue-green-red per pixel: red, then blue.
  const BYTE bits[8] = {0x00, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0, 0};
  HBITMAP bitmap = CreateDIBitmap(nullptr, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS);
  ASSERT_NE(bitmap, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 255));
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  info.bmiHeader.biHeight = INT32_MIN;
  EXPECT_EQ(CreateDIBitmap(nullptr, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS),
            nullptr);
}

TEST(GdiBitmaps, FourBitDibRoundTripsItsColourIndices) {
  // An 8 x 2 image using all of the 16 standard colours.
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[16];
  } info{};
  info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 8, 2, 1, 4, BI_RGB, 0, 0, 0, 0, 0};
  const uint32_t standard[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
  for (int i = 0; i < 16; ++i)
    info.colours[i] =
        RGBQUAD{static_cast<BYTE>(standard[i] & 0xFF), static_cast<BYTE>((standard[i] >> 8) & 0xFF),
                static_cast<BYTE>(standard[i] >> 16), 0};
  const BYTE bits[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  Canvas c(8, 2);
  EXPECT_EQ(SetDIBits(c.dc(), c.bitmap(), 0, 2, bits, reinterpret_cast<BITMAPINFO*>(&info),
                      DIB_RGB_COLORS),
            2);
  // Bottom-up: the first row of bits is the bottom row.
  EXPECT_EQ(c.At(1, 1), RGB(0x80, 0, 0));
  EXPECT_EQ(c.At(7, 0), kWhite);
  BYTE back[8] = {};
  decltype(info) out{};
  out.h = info.h;
  EXPECT_EQ(GetDIBits(c.dc(), c.bitmap(), 0, 2, back, reinterpret_cast<BITMAPINFO*>(&out),
                      DIB_RGB_COLORS),
            2);
  EXPECT_EQ(std::vector<BYTE>(back, back + 8), std::vector<BYTE>(bits, bits + 8));
  EXPECT_EQ(out.colours[9].rgbRed, 0xFF);
  EXPECT_EQ(out.colours[9].rgbGreen, 0);
}

TEST(GdiBitmaps, DibSectionBitsFollowDrawingAndDrawingFollowsBits) {
  BITMAPINFO info{};
  info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, -2, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(dib, nullptr);
  ASSERT_NE(bits, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, dib);
  SetPixel(dc, 1, 0, RGB(0x11, 0x22, 0x33));
  auto* px = static_cast<uint8_t*>(bits);
  EXPECT_EQ(px[4], 0x33);  // blue first
  EXPECT_EQ(px[6], 0x11);
  px[4 * 5 + 2] = 0xFF;  // (1, 1) red
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0xFF, 0, 0));
  DeleteDC(dc);
  DeleteObject(dib);
}

// The display driver's context covers the screen and takes compatible
// memory contexts and bitmaps; the name is read without regard to case and
// other drivers give none.
TEST(GdiDeviceContexts, CreateDcOfTheDisplay) {
  HDC screen = GetDC(nullptr);
  for (HDC display : {CreateDCA("DISPLAY", nullptr, nullptr, nullptr),
                      CreateDCW(u"display", nullptr, nullptr, nullptr)}) {
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(GetDeviceCaps(display, HORZRES), GetDeviceCaps(screen, HORZRES));
    HDC memory = CreateCompatibleDC(display);
    ASSERT_NE(memory, nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(display, 50, 50);
    ASSERT_NE(bitmap, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_TRUE(SetPixel(memory, 49, 49, kRed) != CLR_INVALID);
    EXPECT_EQ(GetPixel(memory, 49, 49), kRed);
    SelectObject(memory, old);
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_TRUE(DeleteDC(display));
    EXPECT_EQ(GetDeviceCaps(display, HORZRES), 0);
  }
  for (const char* other : {"WINSPOOL", "DISPLAYS", "DISP", ""}) {
    EXPECT_EQ(CreateDCA(other, nullptr, nullptr, nullptr), nullptr) << other;
  }
  EXPECT_EQ(CreateDCA(nullptr, nullptr, nullptr, nullptr), nullptr);
  ReleaseDC(nullptr, screen);
}

// GDI drawing into a DIB section rewrites the bytes of the pixels it drew
// and nothing else: not the padding at the end of each row, not the fourth
// byte of 32-bit pixels it did not touch, not the index of an untouched
// pixel whose colour several table entries share.
TEST(GdiBitmaps, DrawingIntoADibChangesOnlyThePixelsDrawn) {
  struct Case {
    int width;
    int bits;
  };
  const Case cases[] = {{5, 24}, {3, 32}, {7, 1}, {3, 8}, {5, 4}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.bits) + " bits, width " + std::to_string(c.width));
    const int height = 3;
    struct {
      BITMAPINFOHEADER h;
      RGBQUAD colours[256];
    } info{};
    info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                              c.width,
                              -height,
                              1,
                              static_cast<WORD>(c.bits),
                              BI_RGB,
                              0,
                              0,
                              0,
                              0,
                              0};
    // Every table entry black but the second, white: a table with repeats.
    info.colours[1] = RGBQUAD{0xFF, 0xFF, 0xFF, 0};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                   &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    const size_t stride = ((size_t(c.width) * c.bits + 31) / 32) * 4;
    auto* bytes = static_cast<uint8_t*>(bits);
    for (size_t i = 0; i < stride * height; ++i) bytes[i] = static_cast<uint8_t>(0xA4 + 7 * i);
    const std::vector<uint8_t> before(bytes, bytes + stride * height);

    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, dib);
    const COLORREF drawn =
        c.bits == 32 || c.bits == 24 ? RGB(0x12, 0x34, 0x56) : RGB(0xFF, 0xFF, 0xFF);
    COLORREF previous = GetPixel(dc, 1, 1);
    SetPixel(dc, 1, 1, previous == drawn ? RGB(0, 0, 0) : drawn);
    SelectObject(dc, old);
    DeleteDC(dc);

    // The bits of pixel (1, 1) are the only ones that may differ.
    const size_t firstBit = stride * 8 + size_t(c.bits);
    for (size_t i = 0; i < before.size(); ++i) {
      for (int bit = 0; bit < 8; ++bit) {
        size_t at = i * 8 + (7 - bit);  // bits count from the most significant
        if (at >= firstBit && at < firstBit + size_t(c.bits)) continue;
        ASSERT_EQ((bytes[i] >> bit) & 1, (before[i] >> bit) & 1) << "byte " << i << " bit " << bit;
      }
    }
    EXPECT_NE(std::vector<uint8_t>(bytes, bytes + before.size()), before);
    if (c.bits == 32) EXPECT_EQ(bytes[stride + 4 + 3], 0);  // as GDI leaves a drawn pixel
    DeleteObject(dib);
  }
}

// A 32-bit BI_BITFIELDS image keeps its three masks after the header: with
// the plain masks (red 0xFF0000, green 0xFF00, blue 0xFF) its pixels are
// drawn as those of the same image without them; other masks draw nothing.
TEST(GdiBitmaps, StretchDIBitsDrawsABitfieldsImageOfThePlainMasks) {
  struct {
    BITMAPINFOHEADER h;
    uint32_t masks[3];
  } info{};
  info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 4, 1, 1, 32, BI_BITFIELDS, 16, 0, 0, 0, 0};
  const uint32_t bits[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0x808080};
  const auto* bi = reinterpret_cast<const BITMAPINFO*>(&info);
  struct Case {
    uint32_t red, green, blue;
    bool drawn;
  };
  for (const Case c : {Case{0xFF0000, 0xFF00, 0xFF, true}, Case{0xFF, 0xFF00, 0xFF0000, false},
                       Case{0x7C00, 0x3E0, 0x1F, false}}) {
    SCOPED_TRACE(c.red);
    info.masks[0] = c.red;
    info.masks[1] = c.green;
    info.masks[2] = c.blue;
    Canvas canvas(4, 1);
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 4, 1, 0, 0, 0, 1, bits, bi, DIB_RGB_COLORS),
              c.drawn ? 1 : 0);
    if (c.drawn) {
      EXPECT_EQ(canvas.At(0, 0), RGB(255, 0, 0));
      EXPECT_EQ(canvas.At(1, 0), RGB(0, 255, 0));
      EXPECT_EQ(canvas.At(2, 0), RGB(0, 0, 255));
      EXPECT_EQ(canvas.At(3, 0), RGB(128, 128, 128));
    } else {
      EXPECT_EQ(canvas.CountNot(RGB(255, 255, 255)), 0);
    }
  }
}

// A shrinking StretchDIBits reads only the source pixels it samples; the
// picture is the one the DIB made into a bitmap and stretched by StretchBlt
// gives, whatever the depth, the row order and the source rectangle, and
// also where the short way does not apply (a scaling map mode, another
// raster operation, a source rectangle leaving the DIB, a stretch).
TEST(GdiBitmaps, StretchDIBitsGivesThePixelsOfTheStretchedBitmap) {
  struct Case {
    const char* what;
    int bits, width, height;  // height < 0: top-down rows
    RECT source;              // x, y, width, height as StretchDIBits takes them
    int toWidth, toHeight;
    DWORD rop;
    bool scaled;
  };
  const Case cases[] = {
      {"24 bits, a thumbnail", 24, 96, 72, {0, 0, 96, 72}, 18, 13, SRCCOPY, false},
      {"8 bits top-down", 8, 37, -23, {0, 0, 37, 23}, 10, 7, SRCCOPY, false},
      {"4 bits, a part", 4, 20, 16, {3, 2, 12, 9}, 5, 4, SRCCOPY, false},
      {"32 bits, a part of a top-down DIB", 32, 30, -20, {5, 4, 20, 13}, 7, 6, SRCCOPY, false},
      {"a scaling map mode", 24, 40, 30, {0, 0, 40, 30}, 10, 9, SRCCOPY, true},
      {"another operation", 24, 40, 30, {0, 0, 40, 30}, 10, 9, SRCINVERT, false},
      {"beyond the DIB", 24, 40, 30, {10, 0, 40, 30}, 10, 9, SRCCOPY, false},
      {"growing", 8, 6, 5, {0, 0, 6, 5}, 17, 11, SRCCOPY, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct {
      BITMAPINFOHEADER h;
      RGBQUAD colours[256];
    } info{};
    info.h = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER),
                              c.width,
                              c.height,
                              1,
                              static_cast<WORD>(c.bits),
                              BI_RGB,
                              0,
                              0,
                              0,
                              0,
                              0};
    for (int i = 0; i < 256; ++i) {
      info.colours[i] = RGBQUAD{static_cast<BYTE>(i * 7), static_cast<BYTE>(255 - i),
                                static_cast<BYTE>(i * 13), 0};
    }
    const size_t stride = ((static_cast<size_t>(c.width) * c.bits + 31) / 32) * 4;
    std::vector<BYTE> bits(stride * std::abs(c.height));
    uint32_t seed = 12345;
    for (BYTE& b : bits) {
      seed = seed * 1103515245u + 12345u;
      b = static_cast<BYTE>(seed >> 16);
    }
    const auto* bi = reinterpret_cast<const BITMAPINFO*>(&info);
    Canvas shrunk(40, 40), reference(40, 40);
    for (const Canvas* canvas : {&shrunk, &reference}) {
      if (!c.scaled) continue;
      SetMapMode(canvas->dc(), MM_ANISOTROPIC);
      SetWindowExtEx(canvas->dc(), 2, 2, nullptr);
      SetViewportExtEx(canvas->dc(), 3, 3, nullptr);
    }
    EXPECT_NE(
        StretchDIBits(shrunk.dc(), 2, 3, c.toWidth, c.toHeight, c.source.left, c.source.top,
                      c.source.right, c.source.bottom, bits.data(), bi, DIB_RGB_COLORS, c.rop),
        0);
    // The same DIB as a bitmap, stretched: its source rows counted from
    // the top of the picture.
    HBITMAP whole = CreateDIBitmap(nullptr, &info.h, CBM_INIT, bits.data(), bi, DIB_RGB_COLORS);
    ASSERT_NE(whole, nullptr);
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ kept = SelectObject(memory, whole);
    const int rows = std::abs(c.height);
    const int top = c.height > 0 ? rows - c.source.top - c.source.bottom : c.source.top;
    EXPECT_TRUE(StretchBlt(reference.dc(), 2, 3, c.toWidth, c.toHeight, memory, c.source.left, top,
                           c.source.right, c.source.bottom, c.rop));
    SelectObject(memory, kept);
    DeleteDC(memory);
    DeleteObject(whole);
    for (const Canvas* canvas : {&shrunk, &reference}) {
      SetMapMode(canvas->dc(), MM_TEXT);
    }
    EXPECT_EQ(shrunk.Pixels(), reference.Pixels());
    EXPECT_GT(shrunk.CountNot(RGB(255, 255, 255)), c.toWidth * c.toHeight / 2);
  }
}

}  // namespace
