#include <gtest/gtest.h>

#include "GdiTestSupport.h"
#include "IconFile.h"
#include "WindowTestSupport.h"
#include "win/Modules.h"

namespace {

using gditest::Canvas;

constexpr COLORREF kImageWhite = RGB(255, 255, 255);
constexpr COLORREF kImageKeyGrey = RGB(0xC0, 0xC0, 0xC0);
constexpr WORD kHandleBitmap = 212;
constexpr WORD kPatternBitmap = 224;
constexpr WORD kCrossCursor = 226;
constexpr WORD kSquareIcon = 1;

HINSTANCE Self() { return GetModuleHandleW(nullptr); }

TEST(Images, LoadBitmapReadsASixteenColourDib) {
  HBITMAP bitmap = LoadBitmapW(Self(), MAKEINTRESOURCEW(kHandleBitmap));
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm;
  GetObjectW(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 8);
  EXPECT_EQ(bm.bmHeight, 8);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), kImageKeyGrey);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0x80, 0x80, 0x80));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0, 0, 0xFF));
  EXPECT_EQ(GetPixel(dc, 2, 2), RGB(0xFF, 0, 0));  // top-down as drawn
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
  EXPECT_EQ(LoadBitmapW(Self(), MAKEINTRESOURCEW(999)), nullptr);
}

// The recolouring of the handle images: the last bit plane of each colour
// index inverted into the first two planes, the third cleared.
TEST(Images, PlaneRecolouringThroughFourBitDibs) {
  HBITMAP bitmap = LoadBitmapW(Self(), MAKEINTRESOURCEW(kHandleBitmap));
  HDC screen = GetDC(nullptr);
  struct {
    BITMAPINFOHEADER h;
    RGBQUAD colours[16];
  } info{};
  info.h.biSize = sizeof(BITMAPINFOHEADER);
  ASSERT_EQ(GetDIBits(screen, bitmap, 0, 8, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                      DIB_RGB_COLORS),
            8);
  info.h.biBitCount = 4;
  info.h.biCompression = BI_RGB;
  BYTE bits[32];
  ASSERT_EQ(
      GetDIBits(screen, bitmap, 0, 8, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
      8);
  for (BYTE& b : bits) {
    BYTE out = 0;
    for (int half = 0; half < 2; ++half) {
      int index = (b >> (half * 4)) & 0xF;
      int inverted = ((index >> 3) & 1) ^ 1;
      int recoloured = (index & 0x8) | (inverted << 1) | inverted;
      out |= static_cast<BYTE>(recoloured << (half * 4));
    }
    b = out;
  }
  ASSERT_EQ(
      SetDIBits(screen, bitmap, 0, 8, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
      8);
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // Light grey (7: plane 3 clear) becomes index 3 (0x808000); dark grey (8)
  // becomes 8; blue (12) becomes 8; red (9) becomes 8.
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0x80, 0x80, 0));
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(0x80, 0x80, 0x80));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(0x80, 0x80, 0x80));
  SelectObject(dc, old);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  DeleteObject(bitmap);
}

TEST(Images, MonochromeBitmapMakesAPatternBrush) {
  HBITMAP pattern = LoadBitmapW(Self(), MAKEINTRESOURCEW(kPatternBitmap));
  ASSERT_NE(pattern, nullptr);
  BITMAP bm;
  GetObjectW(pattern, sizeof bm, &bm);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  HBRUSH brush = CreatePatternBrush(pattern);
  Canvas c(8, 8);
  SetTextColor(c.dc(), RGB(0, 0, 0));
  SetBkColor(c.dc(), kImageWhite);
  RECT r{0, 0, 8, 8};
  FillRect(c.dc(), &r, brush);
  EXPECT_EQ(c.At(0, 0), RGB(0, 0, 0));
  EXPECT_EQ(c.At(2, 0), kImageWhite);
  EXPECT_EQ(c.At(2, 2), RGB(0, 0, 0));
  DeleteObject(brush);
  DeleteObject(pattern);
}

TEST(Images, LoadImageTransparentTurnsTheKeyIntoTheWindowColour) {
  HANDLE h =
      LoadImageW(Self(), MAKEINTRESOURCEW(kHandleBitmap), IMAGE_BITMAP, 16, 16, LR_LOADTRANSPARENT);
  ASSERT_NE(h, nullptr);
  auto bitmap = static_cast<HBITMAP>(h);
  BITMAP bm;
  GetObjectW(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 16);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(GetPixel(dc, 7, 7), RGB(0, 0, 0xFF));  // scaled twice
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

TEST(Images, CursorResourceKeepsItsHotSpotAndImages) {
  HCURSOR cursor = LoadCursorW(Self(), MAKEINTRESOURCEW(kCrossCursor));
  ASSERT_NE(cursor, nullptr);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(cursor, &info));
  EXPECT_FALSE(info.fIcon);
  EXPECT_EQ(info.xHotspot, 7u);
  EXPECT_EQ(info.yHotspot, 8u);
  BITMAP bm;
  GetObjectW(info.hbmMask, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 16);
  EXPECT_EQ(bm.bmHeight, 16);
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  HCURSOR before = GetCursor();
  EXPECT_EQ(SetCursor(cursor), before);
  EXPECT_EQ(GetCursor(), cursor);
  EXPECT_TRUE(DestroyCursor(cursor));
  EXPECT_FALSE(GetIconInfo(cursor, &info));
}

TEST(Images, StandardCursorsAreSharedAndNeverDestroyed) {
  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
  EXPECT_NE(LoadCursorW(nullptr, IDC_CROSS), arrow);
  EXPECT_TRUE(DestroyCursor(arrow));
  ICONINFO info;
  EXPECT_TRUE(GetIconInfo(arrow, &info));
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(5)), nullptr);
  int shown = ShowCursor(FALSE);
  EXPECT_EQ(BwCursorShowCount(), shown) << "read without a change";
  EXPECT_EQ(ShowCursor(TRUE), shown + 1);
  EXPECT_EQ(BwCursorShowCount(), shown + 1);
}

TEST(Images, DrawIconKeepsTransparentPixels) {
  HICON icon = LoadIconW(Self(), MAKEINTRESOURCEW(kSquareIcon));
  ASSERT_NE(icon, nullptr);
  Canvas c(20, 20, RGB(0, 128, 0));
  DrawIcon(c.dc(), 2, 2, icon);
  EXPECT_EQ(c.At(2, 2), RGB(0, 128, 0));        // transparent frame
  EXPECT_EQ(c.At(2 + 3, 2 + 3), RGB(0, 0, 0));  // opaque black border
  EXPECT_EQ(c.At(2 + 8, 2 + 8), kImageWhite);   // opaque white inside
  DestroyIcon(icon);
}

TEST(Images, WindowClassCursorIsSetOverTheClientArea) {
  BwResetWindows();
  HCURSOR cross = LoadCursorW(nullptr, IDC_CROSS);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hCursor = cross;
  wc.lpszClassName = u"BwCursorWindow";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND w = CreateWindowExW(0, u"BwCursorWindow", u"", WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr,
                           nullptr, nullptr);
  SetCursor(nullptr);
  BwFeedMouseMove(10, 10);
  wintest::Pump();
  EXPECT_EQ(GetCursor(), cross);
  DestroyWindow(w);
  UnregisterClassW(u"BwCursorWindow", nullptr);
  BwResetInput();
}

TEST(ImageLists, MaskedImagesDrawTransparently) {
  HBITMAP strip = LoadBitmapW(Self(), MAKEINTRESOURCEW(kHandleBitmap));
  HIMAGELIST list = ImageList_Create(4, 8, ILC_COLOR4 | ILC_MASK, 2, 2);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_AddMasked(list, strip, kImageKeyGrey), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  Canvas c(10, 10, RGB(0, 128, 0));
  EXPECT_TRUE(ImageList_Draw(list, 1, c.dc(), 1, 1, ILD_TRANSPARENT));
  EXPECT_EQ(c.At(1 + 3, 1 + 0), RGB(0, 128, 0));         // key pixel: transparent
  EXPECT_EQ(c.At(1 + 2, 1 + 1), RGB(0x80, 0x80, 0x80));  // frame of the right half
  ImageList_SetBkColor(list, kImageWhite);
  EXPECT_TRUE(ImageList_Draw(list, 1, c.dc(), 1, 1, ILD_NORMAL));
  EXPECT_EQ(c.At(1 + 3, 1 + 0), kImageWhite);
  EXPECT_TRUE(ImageList_Draw(list, 0, c.dc(), 1, 1, ILD_MASK));
  EXPECT_EQ(c.At(1, 1), kImageWhite);
  EXPECT_EQ(c.At(2, 2), RGB(0, 0, 0));
  EXPECT_FALSE(ImageList_Draw(list, 2, c.dc(), 0, 0, ILD_NORMAL));
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));
  DeleteObject(strip);
}

}  // namespace

TEST(Images, ExtractIconReadsTheIconsOfAnIconFile) {
  const std::string path = ::testing::TempDir() + "three.ico";
  test_support::WriteIconFile(path, 3);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(ExtractIconA(nullptr, path.c_str(), 0xFFFFFFFFu)), 3u);
  for (UINT index : {0u, 2u}) {
    HICON icon = ExtractIconA(nullptr, path.c_str(), index);
    ASSERT_NE(icon, nullptr) << index;
    EXPECT_GT(reinterpret_cast<ULONG_PTR>(icon), 32u);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    EXPECT_TRUE(info.fIcon);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    EXPECT_TRUE(DestroyIcon(icon));
  }
  EXPECT_EQ(ExtractIconA(nullptr, path.c_str(), 3), nullptr);
  // Not an icon file, and no file at all.
  const std::string other = ::testing::TempDir() + "not-icons.txt";
  std::ofstream(other) << "plain text";
  EXPECT_EQ(ExtractIconA(nullptr, other.c_str(), 0), nullptr);
  EXPECT_EQ(ExtractIconA(nullptr, (::testing::TempDir() + "missing.ico").c_str(), 0), nullptr);
}
