/*
 * Checks when windows are asked to paint, where their drawing lands and what is left of it after
 * copying, scrolling and saving. The tests look either at messages and pending update areas,
 * through the log and GetUpdateRect, or at pixels, drawn through one device context and often read
 * through another, since a child draws on its parent's surface. Apart from the PNG test, they pump
 * right after making their windows, so that the paints caused by creation are over before the step
 * under test. The PNG test sets its handler first because it needs those paints, then compares the
 * file, decoded by ReadPng, with the window's own pixels.
 */
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "WindowTestSupport.h"

namespace {

using wintest::Log;
using wintest::LogOf;
using wintest::MakeChild;
using wintest::MakeTopLevel;
using wintest::Pump;

class Painting : public wintest::WindowTest {};

TEST_F(Painting, PaintArrivesOnlyAfterInvalidationAndOnceForSeveral) {
  HWND w = MakeTopLevel(0, 0, 100, 100);
  Pump();
  Log().clear();
  // Nothing was invalidated since the log was cleared, so this round must bring no paint; without
  // it a window that repaints endlessly could pass.
  Pump();
  EXPECT_TRUE(LogOf(WM_PAINT).empty());
  RECT a{0, 0, 10, 10}, b{50, 50, 60, 60};
  InvalidateRect(w, &a, FALSE);
  InvalidateRect(w, &b, TRUE);
  // The three calls add up to one update area. Only the middle one asks for erasing, and the later
  // FALSE must not take that request back, hence one WM_ERASEBKGND below.
  InvalidateRect(w, nullptr, FALSE);
  Pump();
  EXPECT_EQ(LogOf(WM_PAINT).size(), 1u);
  EXPECT_EQ(LogOf(WM_ERASEBKGND).size(), 1u);
  Pump();
  EXPECT_EQ(LogOf(WM_PAINT).size(), 1u);
}

TEST_F(Painting, BeginPaintReportsAndClipsToTheUpdateRegion) {
  HWND w = MakeTopLevel(0, 0, 100, 100);
  Pump();
  RECT seen{};
  COLORREF inside = 0, outside = 0;
  wintest::SetHandler([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    seen = ps.rcPaint;
    RECT all{0, 0, 100, 100};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(h, &ps);
    // The paint context is clipped to the update region, and GetPixel gives CLR_INVALID outside a
    // clip. A fresh context after EndPaint can read (5, 5) as well.
    HDC check = GetDC(h);
    inside = GetPixel(check, 25, 35);
    outside = GetPixel(check, 5, 5);
    ReleaseDC(h, check);
    *r = 0;
    return true;
  });
  RECT part{20, 30, 40, 50};
  InvalidateRect(w, &part, FALSE);
  EXPECT_TRUE(GetUpdateRect(w, nullptr, FALSE));
  // UpdateWindow sends WM_PAINT straight to the window procedure, so the handler has filled its
  // captured locals when this returns. BeginPaint has validated the area by then, which empties
  // the update region.
  UpdateWindow(w);
  EXPECT_FALSE(GetUpdateRect(w, nullptr, FALSE));
  EXPECT_TRUE(EqualRect(&seen, &part));
  EXPECT_EQ(inside, RGB(0, 0, 0));
  EXPECT_EQ(outside, RGB(255, 255, 255));
}

TEST_F(Painting, InvalidatingAParentInvalidatesChildrenUnlessItClipsThem) {
  HWND top = MakeTopLevel(0, 0, 100, 100);
  HWND child = MakeChild(top, 10, 10, 30, 30);
  Pump();
  InvalidateRect(top, nullptr, FALSE);
  EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE));
  // Clears the child's pending area; otherwise the last check would still see the one left by the
  // first invalidation.
  Pump();
  SetWindowLongW(top, GWL_STYLE, GetWindowLongW(top, GWL_STYLE) | WS_CLIPCHILDREN);
  InvalidateRect(top, nullptr, FALSE);
  EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
}

// RDW_ALLCHILDREN repaints the children also under a parent that clips
// them: a window picture written after it shows every child.
TEST_F(Painting, RedrawWithAllChildrenTakesTheChildrenOfAClippingParent) {
  HWND top = MakeTopLevel(0, 0, 100, 100, WS_VISIBLE | WS_CLIPCHILDREN);
  HWND child = MakeChild(top, 10, 10, 30, 30);
  HWND grandchild = MakeChild(child, 2, 2, 10, 10);
  Pump();
  // Without the flag the clipping parent keeps its child out, which shows that the next call owes
  // its effect to RDW_ALLCHILDREN. The grandchild proves that the flag reaches below the direct
  // children.
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE);
  EXPECT_FALSE(GetUpdateRect(child, nullptr, FALSE));
  RedrawWindow(top, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
  EXPECT_TRUE(GetUpdateRect(child, nullptr, FALSE));
  EXPECT_TRUE(GetUpdateRect(grandchild, nullptr, FALSE));
}

TEST_F(Painting, ChildPaintsIntoItsParentsSurfaceInsideItsClientArea) {
  HWND top = MakeTopLevel(0, 0, 60, 40);
  HWND child = MakeChild(top, 10, 10, 20, 10);
  Pump();
  HDC dc = GetDC(child);
  RECT huge{-100, -100, 100, 100};
  FillRect(dc, &huge, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(child, dc);
  HDC whole = GetDC(top);
  // The child covers 10..29 across and 10..19 down in its parent. Its first and last pixels are
  // black, the neighbours at 30 and 9 untouched, although the fill went far beyond on all sides.
  EXPECT_EQ(GetPixel(whole, 10, 10), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(whole, 29, 19), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(whole, 30, 19), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(whole, 9, 10), RGB(255, 255, 255));
  ReleaseDC(top, whole);
}

// Two device contexts of one window draw on one surface: a copy between
// them that overlaps itself reads the pixels as they were before it.
TEST_F(Painting, AnOverlappingCopyBetweenTwoContextsOfOneWindowReadsTheOldPixels) {
  struct Case {
    const char* what;
    int dx, dy;  // where the copy of (0, 0) goes
  };
  for (const Case& c :
       {Case{"down", 0, 1}, Case{"right", 1, 0}, Case{"up", 0, -1}, Case{"left", -1, 0}}) {
    SCOPED_TRACE(c.what);
    HWND top = MakeTopLevel(0, 0, 60, 40);
    Pump();
    HDC a = GetDC(top);
    HDC b = GetDC(top);
    // Stripes one pixel wide across the copy's direction.
    for (int k = 0; k < 12; ++k) {
      // Each stripe has a colour of its own, so a pixel read after it was overwritten shows up as
      // the wrong stripe.
      const COLORREF colour = RGB(20 * k, 255 - 20 * k, 7 * k);
      for (int j = 0; j < 12; ++j) {
        SetPixel(a, c.dy ? j : k, c.dy ? k : j, colour);
      }
    }
    std::vector<COLORREF> before;
    for (int k = 0; k < 12; ++k) before.push_back(GetPixel(a, c.dy ? 5 : k, c.dy ? k : 5));
    // Up and left start the source at 1, so that the target starts at 0 and not outside the
    // window.
    const int sx = c.dx < 0 ? 1 : 0, sy = c.dy < 0 ? 1 : 0;
    ASSERT_TRUE(BitBlt(a, sx + c.dx, sy + c.dy, 10, 10, b, sx, sy, SRCCOPY));
    for (int k = 1; k < 10; ++k) {
      // The sum of dx and dy is 1 or -1. Down: row k + 1 must hold old stripe k, so k = 1 looks at
      // row 2 for stripe 1. Up: row k must hold old stripe k + 1. Copying down row by row from the
      // top would instead spread stripe 0 over everything.
      const int at = (c.dx + c.dy > 0 ? 0 : 1) + k + (c.dx + c.dy);
      const int from = (c.dx + c.dy > 0 ? 0 : 1) + k;
      EXPECT_EQ(GetPixel(a, c.dy ? 5 : at, c.dy ? at : 5), before[from]) << k;
    }
    ReleaseDC(top, b);
    ReleaseDC(top, a);
    DestroyWindow(top);
  }
}

TEST_F(Painting, ChildWindowDcIsCutByItsParent) {
  HWND top = MakeTopLevel(0, 0, 100, 100);
  HWND parent = MakeChild(top, 10, 10, 20, 20);
  HWND child = MakeChild(parent, 15, 15, 20, 20);  // reaches past its parent
  Pump();
  HDC dc = GetWindowDC(child);
  RECT all{0, 0, 20, 20};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(child, dc);
  HDC whole = GetDC(top);
  // The child starts at 10 + 15 = 25 in the top window and would reach 44, but its parent ends at
  // 29. So 27 is drawn, while 32 lies inside the child and yet stays white.
  EXPECT_EQ(GetPixel(whole, 27, 27), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(whole, 32, 27), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(whole, 27, 32), RGB(255, 255, 255));
  ReleaseDC(top, whole);
}

TEST_F(Painting, HiddenChildDrawsNothing) {
  HWND top = MakeTopLevel(0, 0, 60, 40);
  HWND child = MakeChild(top, 10, 10, 20, 10, 0);
  Pump();
  HDC dc = GetDC(child);
  RECT all{0, 0, 20, 10};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(child, dc);
  HDC whole = GetDC(top);
  // A visible child would have blackened this point, as it lies within 10..29 by 10..19.
  EXPECT_EQ(GetPixel(whole, 15, 15), RGB(255, 255, 255));
  ReleaseDC(top, whole);
}

TEST_F(Painting, ScrollWindowExMovesPixelsAndInvalidatesTheUncoveredStrip) {
  HWND w = MakeTopLevel(0, 0, 50, 50);
  Pump();
  HDC dc = GetDC(w);
  SetPixel(dc, 10, 20, RGB(255, 0, 0));
  // The region must exist before the call, which only refills it; the test still owns it and
  // deletes it at the end.
  HRGN uncovered = CreateRectRgn(0, 0, 0, 0);
  RECT updated;
  // Everything moves 5 right and 3 up, so the red pixel goes from (10, 20) to (15, 17). That
  // uncovers columns 0..4 and rows 47..49 of the 50 x 50 client area; the updated rectangle bounds
  // both strips.
  ScrollWindowEx(w, 5, -3, nullptr, nullptr, uncovered, &updated, SW_INVALIDATE);
  EXPECT_EQ(GetPixel(dc, 15, 17), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 10, 20), RGB(255, 255, 255));
  EXPECT_TRUE(PtInRegion(uncovered, 2, 10));
  EXPECT_TRUE(PtInRegion(uncovered, 30, 48));
  EXPECT_FALSE(PtInRegion(uncovered, 30, 30));
  EXPECT_EQ(updated.left, 0);
  EXPECT_EQ(updated.bottom, 50);
  RECT pending;
  // SW_INVALIDATE also puts the uncovered strips into the window's own update area, besides
  // reporting them.
  EXPECT_TRUE(GetUpdateRect(w, &pending, FALSE));
  ReleaseDC(w, dc);
  DeleteObject(uncovered);
}

// Reads an 8-bit RGB PNG with libpng; false when it is not one.
bool ReadPng(const std::string& path, int* width, int* height, std::vector<uint8_t>* rgb) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // With no error callbacks given, libpng reports a failure by jumping back here, with setjmp then
  // returning non-zero. This has to stand before the reading calls, and this branch must release
  // both the structures and the file.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  png_read_info(png, info);
  *width = static_cast<int>(png_get_image_width(png, info));
  *height = static_cast<int>(png_get_image_height(png, info));
  bool ok =
      png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_bit_depth(png, info) == 8;
  // Rows follow each other without padding, so pixel (x, y) starts at byte (y * width + x) * 3;
  // the caller relies on this layout.
  rgb->assign(static_cast<size_t>(*width) * *height * 3, 0);
  for (int y = 0; y < *height; ++y)
    png_read_row(png, rgb->data() + static_cast<size_t>(y) * *width * 3, nullptr);
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  std::fclose(f);
  return ok;
}

TEST_F(Painting, WindowWithChildrenWritesAPngThatReadsBackWithTheSamePixels) {
  HWND top = CreateWindowExW(0, wintest::RecordingClass(), u"t", WS_VISIBLE | WS_BORDER, 40, 30,
                             120, 80, nullptr, nullptr, nullptr, nullptr);
  HWND left = MakeChild(top, 5, 5, 40, 40);
  HWND right = MakeChild(top, 60, 10, 50, 50);
  wintest::SetHandler([&](HWND h, UINT m, WPARAM, LPARAM, LRESULT* r) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    HBRUSH brush = CreateSolidBrush(h == left    ? RGB(200, 30, 30)
                                    : h == right ? RGB(30, 30, 200)
                                                 : RGB(240, 240, 200));
    RECT client;
    GetClientRect(h, &client);
    FillRect(dc, &client, brush);
    DeleteObject(brush);
    // The diagonal breaks up the plain fill, so a picture shifted sideways would not match.
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, client.right, client.bottom);
    EndPaint(h, &ps);
    *r = 0;
    return true;
  });
  Pump();
  std::string path = testsupport::TempRoot() + "/window.png";
  // The handle is the left child's, yet the picture expected is the whole 120 x 80 top-level
  // window, border included.
  ASSERT_TRUE(BwWriteWindowPng(left, path.c_str()));
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
  ASSERT_TRUE(ReadPng(path, &width, &height, &rgb));
  EXPECT_EQ(width, 120);
  EXPECT_EQ(height, 80);
  // A window context counts from the outer corner, border included, as the picture does; GetDC
  // would be off by the border.
  HDC dc = GetWindowDC(top);
  int mismatches = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
      mismatches += GetPixel(dc, x, y) != RGB(p[0], p[1], p[2]);
    }
  }
  ReleaseDC(top, dc);
  EXPECT_EQ(mismatches, 0);
  // Left child's client (6..45 across, with the 1-pixel border) is red.
  const uint8_t* inLeft = &rgb[(static_cast<size_t>(30) * width + 20) * 3];
  EXPECT_EQ(inLeft[0], 200);
  // The right child's client area starts at 61 across and 11 down, so (100, 30) is its (39, 19):
  // off the diagonal and blue.
  const uint8_t* inRight = &rgb[(static_cast<size_t>(30) * width + 100) * 3];
  EXPECT_EQ(inRight[2], 200);
  // A second opinion besides libpng. The pngcheck tool has to be installed, since a command that
  // is not found also gives a non-zero status.
  EXPECT_EQ(std::system(("pngcheck -q " + path + " > /dev/null").c_str()), 0);
  EXPECT_FALSE(BwWriteWindowPng(reinterpret_cast<HWND>(0x7000001), path.c_str()));
}

}  // namespace
