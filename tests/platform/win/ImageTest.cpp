/*
 * Exercises the loading, drawing and taking apart of bitmaps, cursors, icons and image lists. Most
 * tests load a resource or build its bytes by hand, then read single pixels or header fields back
 * and compare them with known colours and sizes. Pixels can be read only through a device context,
 * so a bitmap is selected into a memory one, or the image is drawn on a small Canvas whose
 * background shows what stayed transparent. The icon tests also write icon files to disk and look
 * modules up by name, and so depend on the environment, the temporary folder and the Windows
 * folder. Handles are released by the test that made them.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "GdiTestSupport.h"
#include "IconFile.h"
#include "ProcessStateGuard.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"
#include "win/Modules.h"
#include "win/Paths.h"

namespace {

using gditest::Canvas;

constexpr COLORREF kImageWhite = RGB(255, 255, 255);
// The grey that fills the unused parts of the handle bitmap. The transparency tests pass it as the
// key colour or expect it to be replaced.
constexpr COLORREF kImageKeyGrey = RGB(0xC0, 0xC0, 0xC0);
constexpr WORD kHandleBitmap = 212;
constexpr WORD kPatternBitmap = 224;
constexpr WORD kCrossCursor = 226;
constexpr WORD kSquareIcon = 1;

// A null module name gives the running program itself, so the resource ids used with this handle
// are those linked into the test program.
HINSTANCE Self() { return GetModuleHandleW(nullptr); }

TEST(Images, LoadBitmapReadsASixteenColourDib) {
  HBITMAP bitmap = LoadBitmapW(Self(), MAKEINTRESOURCEW(kHandleBitmap));
  ASSERT_NE(bitmap, nullptr);
  BITMAP bm;
  GetObjectW(bitmap, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 8);
  EXPECT_EQ(bm.bmHeight, 8);
  // GetPixel needs a device context with the bitmap selected. The old bitmap is put back before
  // the context goes, because a bitmap that is still selected cannot be deleted.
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
  // With biSize set, biBitCount zero and no bits buffer, GetDIBits only fills in the header. The
  // struct keeps room for 16 colours behind the header, because the second call writes the colour
  // table there.
  info.h.biSize = sizeof(BITMAPINFOHEADER);
  ASSERT_EQ(GetDIBits(screen, bitmap, 0, 8, nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                      DIB_RGB_COLORS),
            8);
  // From here on the header asks for a conversion to 4 bits without compression, whatever depth
  // the bitmap has itself.
  info.h.biBitCount = 4;
  info.h.biCompression = BI_RGB;
  // Eight pixels of 4 bits make 4 bytes a row, which is already a multiple of four and needs no
  // padding, so eight rows take 32 bytes.
  BYTE bits[32];
  ASSERT_EQ(
      GetDIBits(screen, bitmap, 0, 8, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
      8);
  // One byte holds two pixels, so both halves are recoloured apart and put together again. Index 7
  // (0111) has bit 3 clear: inverted is 1 and the result is 0 | 2 | 1 = 3. Index 12 (1100) has bit
  // 3 set: inverted is 0 and only the 8 remains.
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
  // The colour table that the second GetDIBits left in info turns the new indexes back into
  // colours, so the same struct has to be handed over unchanged.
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

// A one-bit pattern has no colours of its own: when the brush paints, 0 bits take the text colour
// of the device context and 1 bits its background colour. Both are therefore set before FillRect.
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

// LR_LOADTRANSPARENT takes the colour of the first pixel as the key and puts the window colour in
// its place. It works here because pixel (0, 0) of this bitmap is the key grey.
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
  // Pixel 7 of the doubled image comes from source pixel 3 (7 / 2 = 3), which is blue in the
  // unscaled bitmap.
  EXPECT_EQ(GetPixel(dc, 7, 7), RGB(0, 0, 0xFF));  // scaled twice
  SelectObject(dc, old);
  DeleteDC(dc);
  DeleteObject(bitmap);
}

// A cursor and an icon share one kind of description, so fIcon has to be false here, and the hot
// spot must come through as stored rather than as the middle of the image.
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
  // GetIconInfo hands out bitmaps made for the caller, who has to delete them; the cursor keeps
  // its own.
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  // The current cursor is read first because SetCursor answers with the cursor it replaces.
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
  // Destroying a shared cursor reports success but has no effect: the GetIconInfo call below still
  // works on the same handle. Contrast the cursor loaded from a resource, whose handle is refused
  // after DestroyCursor.
  EXPECT_TRUE(DestroyCursor(arrow));
  ICONINFO info;
  EXPECT_TRUE(GetIconInfo(arrow, &info));
  DeleteObject(info.hbmMask);
  DeleteObject(info.hbmColor);
  EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(5)), nullptr);
  // ShowCursor changes a counter by one and returns the new value. Starting from 0 the two calls
  // give -1 and then 0, so the pair leaves the counter as it was found.
  int shown = ShowCursor(FALSE);
  EXPECT_EQ(BwCursorShowCount(), shown) << "read without a change";
  EXPECT_EQ(ShowCursor(TRUE), shown + 1);
  EXPECT_EQ(BwCursorShowCount(), shown + 1);
}

TEST(Images, DrawIconKeepsTransparentPixels) {
  HICON icon = LoadIconW(Self(), MAKEINTRESOURCEW(kSquareIcon));
  ASSERT_NE(icon, nullptr);
  // The green background is a colour the icon does not have at the tested points, so a green pixel
  // after drawing proves that nothing was painted there. The icon starts at (2, 2), and the sums
  // below are that origin plus a position inside the icon.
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
  // The cursor is emptied first, so that finding the cross afterwards can only come from the mouse
  // move over the window and not from an earlier setting.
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
  // Images are 4 wide and the bitmap is 8 wide, so adding it gives two images, with the columns 0
  // to 3 and 4 to 7. ImageList_AddMasked returns the index of the first one, here 0.
  HIMAGELIST list = ImageList_Create(4, 8, ILC_COLOR4 | ILC_MASK, 2, 2);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(ImageList_AddMasked(list, strip, kImageKeyGrey), 0);
  EXPECT_EQ(ImageList_GetImageCount(list), 2);
  Canvas c(10, 10, RGB(0, 128, 0));
  // Image 1 is the right half: its pixel (3, 0) is pixel (7, 0) of the strip and its pixel (2, 1)
  // is pixel (6, 1). The extra 1 in the coordinates is the place it is drawn at.
  EXPECT_TRUE(ImageList_Draw(list, 1, c.dc(), 1, 1, ILD_TRANSPARENT));
  EXPECT_EQ(c.At(1 + 3, 1 + 0), RGB(0, 128, 0));         // key pixel: transparent
  EXPECT_EQ(c.At(1 + 2, 1 + 1), RGB(0x80, 0x80, 0x80));  // frame of the right half
  // With a background colour set, ILD_NORMAL paints the masked pixels in that colour, so the key
  // pixel that let the green through before is now white.
  ImageList_SetBkColor(list, kImageWhite);
  EXPECT_TRUE(ImageList_Draw(list, 1, c.dc(), 1, 1, ILD_NORMAL));
  EXPECT_EQ(c.At(1 + 3, 1 + 0), kImageWhite);
  // ILD_MASK draws the mask alone: white where the image is transparent, black where it is opaque.
  // Position (1, 1) is image pixel (0, 0), the key, and (2, 2) is image pixel (1, 1), part of the
  // frame.
  EXPECT_TRUE(ImageList_Draw(list, 0, c.dc(), 1, 1, ILD_MASK));
  EXPECT_EQ(c.At(1, 1), kImageWhite);
  EXPECT_EQ(c.At(2, 2), RGB(0, 0, 0));
  // Two images have the indexes 0 and 1, so 2 is the first one refused.
  EXPECT_FALSE(ImageList_Draw(list, 2, c.dc(), 0, 0, ILD_NORMAL));
  // The index -1 removes all images at once and leaves an empty list that still has to be
  // destroyed.
  EXPECT_TRUE(ImageList_Remove(list, -1));
  EXPECT_EQ(ImageList_GetImageCount(list), 0);
  EXPECT_TRUE(ImageList_Destroy(list));
  EXPECT_FALSE(ImageList_Destroy(list));
  DeleteObject(strip);
}

// ImageList_DrawEx: a part of the image, the background given, and a half
// and half blend with the foreground (the highlight colour by default).
TEST(ImageLists, DrawExBlendsAndCutsTheImage) {
  HBITMAP strip = LoadBitmapW(Self(), MAKEINTRESOURCEW(kHandleBitmap));
  HIMAGELIST list = ImageList_Create(4, 8, ILC_COLOR4 | ILC_MASK, 2, 2);
  ASSERT_EQ(ImageList_AddMasked(list, strip, kImageKeyGrey), 0);
  const COLORREF green = RGB(0, 128, 0);
  struct Case {
    COLORREF background;
    COLORREF foreground;
    UINT style;
    COLORREF key;    // at the key pixel (3, 0)
    COLORREF frame;  // at the frame pixel (2, 1), grey 0x80
  };
  const COLORREF light = GetSysColor(COLOR_HIGHLIGHT);
  // Averages two colours channel by channel and rounds down: 0x80 with black gives 0x40, and 255
  // with 0 gives 127, which is 0x7F.
  const auto half = [](COLORREF a, COLORREF b) {
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
               (GetBValue(a) + GetBValue(b)) / 2);
  };
  // Read together, the rows show that CLR_NONE as background leaves the key pixel untouched even
  // under a blend, while a given background is painted first and then blended like the image:
  // white with black gives 0x7F in the last row.
  const Case cases[] = {
      {CLR_NONE, CLR_NONE, ILD_NORMAL, green, RGB(0x80, 0x80, 0x80)},
      {kImageWhite, CLR_NONE, ILD_NORMAL, kImageWhite, RGB(0x80, 0x80, 0x80)},
      {CLR_NONE, CLR_DEFAULT, ILD_BLEND50, green, half(RGB(0x80, 0x80, 0x80), light)},
      {CLR_NONE, RGB(0, 0, 0), ILD_BLEND50 | ILD_TRANSPARENT, green, RGB(0x40, 0x40, 0x40)},
      {kImageWhite, RGB(0, 0, 0), ILD_BLEND50, RGB(0x7F, 0x7F, 0x7F), RGB(0x40, 0x40, 0x40)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.style);
    // A new canvas for each row keeps the pixels of one drawing from being taken for the result of
    // the next.
    Canvas c(10, 10, green);
    EXPECT_TRUE(ImageList_DrawEx(list, 1, c.dc(), 1, 1, 0, 0, k.background, k.foreground, k.style));
    EXPECT_EQ(c.At(1 + 3, 1 + 0), k.key);
    EXPECT_EQ(c.At(1 + 2, 1 + 1), k.frame);
  }
  // Two columns of four: the rest stays as it was.
  Canvas c(10, 10, green);
  // A width of 2 draws the image columns 0 and 1 only. Column 3 stays green although a white
  // background is given, so the background is cut along with the image. The zero sizes in the rows
  // above stand for the whole image.
  EXPECT_TRUE(ImageList_DrawEx(list, 1, c.dc(), 1, 1, 2, 0, kImageWhite, CLR_NONE, ILD_NORMAL));
  EXPECT_EQ(c.At(1 + 3, 1 + 0), green);
  EXPECT_FALSE(ImageList_DrawEx(list, 2, c.dc(), 1, 1, 0, 0, CLR_NONE, CLR_NONE, ILD_NORMAL));
  ImageList_Destroy(list);
  DeleteObject(strip);
}

}  // namespace

// The index 0xFFFFFFFF asks for the number of icons, which comes back in place of a handle; hence
// the casts. Indexes run from 0 to the count less one, so 0 and 2 are the ends for three icons and
// 3 is refused.
TEST(Images, ExtractIconReadsTheIconsOfAnIconFile) {
  const std::string path = ::testing::TempDir() + "three.ico";
  test_support::WriteIconFile(path, 3);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(ExtractIconA(nullptr, path.c_str(), 0xFFFFFFFFu)), 3u);
  for (UINT index : {0u, 2u}) {
    HICON icon = ExtractIconA(nullptr, path.c_str(), index);
    ASSERT_NE(icon, nullptr) << index;
    // Counts and handles share one return type, so a value above 32 is what tells a real handle
    // from a small number.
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
  // The stream is a temporary that is closed at the end of this statement, so the text is on disk
  // before the next line reads the file.
  std::ofstream(other) << "plain text";
  EXPECT_EQ(ExtractIconA(nullptr, other.c_str(), 0), nullptr);
  EXPECT_EQ(ExtractIconA(nullptr, (::testing::TempDir() + "missing.ico").c_str(), 0), nullptr);
}

// The stand-in modules "packager.exe" (one icon) and "OLE2.DLL" (two),
// found by name in the configured folder: their icon resources count and
// are extracted as a module's icons are.
TEST(Images, ExtractIconReadsTheIconResourcesOfAModule) {
  testsupport::ProcessStateGuard guard;
  const char* path = std::getenv("BW_LIBRARY_PATH");
  // The value is copied because the pointer from getenv may no longer hold once setenv has changed
  // the variable. An empty optional remembers that the variable was not set at all, which is not
  // the same as being set to nothing.
  const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
  guard.AtEnd([kept] {
    if (kept)
      setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
    else
      unsetenv("BW_LIBRARY_PATH");
  });
  setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
  struct Case {
    const char* module;
    ULONG_PTR icons;
  };
  // The third row asks for the second module in small letters, so the lookup has to ignore case
  // even where the file system does not.
  for (const Case& c : {Case{"packager.exe", 1}, Case{"OLE2.DLL", 2}, Case{"ole2.dll", 2}}) {
    SCOPED_TRACE(c.module);
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(ExtractIconA(nullptr, c.module, 0xFFFFFFFFu)), c.icons);
    for (UINT index = 0; index < c.icons; ++index) {
      HICON icon = ExtractIconA(nullptr, c.module, index);
      ASSERT_GT(reinterpret_cast<ULONG_PTR>(icon), 32u) << index;
      ICONINFO info{};
      ASSERT_TRUE(GetIconInfo(icon, &info));
      EXPECT_TRUE(info.fIcon);
      BITMAP bitmap{};
      ASSERT_NE(GetObjectW(info.hbmColor, sizeof bitmap, &bitmap), 0);
      EXPECT_EQ(bitmap.bmWidth, 32);
      DeleteObject(info.hbmColor);
      DeleteObject(info.hbmMask);
      EXPECT_TRUE(DestroyIcon(icon));
    }
    // The count itself is one past the last index and gives no icon.
    EXPECT_EQ(ExtractIconA(nullptr, c.module, static_cast<UINT>(c.icons)), nullptr);
  }
  // No module of that name.
  EXPECT_EQ(ExtractIconA(nullptr, "nomodule.dll", 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(ExtractIconA(nullptr, "nomodule.dll", 0), nullptr);
}

// Only regular files are read as icon sources: a device that never ends,
// a pipe nobody writes to and a folder give no icon (and no hang); a file
// rewritten in place is read again, not served from the last reading.
TEST(Images, ExtractIconReadsRegularFilesOnlyAndFollowsAChangedFile) {
  EXPECT_EQ(ExtractIconA(nullptr, "/dev/zero", 0), nullptr);
  EXPECT_EQ(ExtractIconA(nullptr, ::testing::TempDir().c_str(), 0), nullptr);
  const std::string pipe = ::testing::TempDir() + "icons.fifo";
  // A pipe left by an earlier run would make mkfifo fail, since it does not replace an existing
  // name.
  std::remove(pipe.c_str());
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  EXPECT_EQ(ExtractIconA(nullptr, pipe.c_str(), 0), nullptr);
  std::remove(pipe.c_str());
  const std::string path = ::testing::TempDir() + "changing.ico";
  test_support::WriteIconFile(path, 3);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(ExtractIconA(nullptr, path.c_str(), 0xFFFFFFFFu)), 3u);
  // The same path now holds two icons instead of three, so a count remembered by path alone would
  // show up as 3 in the last check.
  std::remove(path.c_str());
  test_support::WriteIconFile(path, 2);
  EXPECT_EQ(reinterpret_cast<ULONG_PTR>(ExtractIconA(nullptr, path.c_str(), 0xFFFFFFFFu)), 2u);
  std::remove(path.c_str());
}

// A bare file name is a file of the system: looked for in the Windows
// folder's SYSTEM folder, then in the Windows folder. A Windows path names
// its file through the drives.
TEST(Images, ExtractIconFindsSystemFilesAndWindowsPaths) {
  namespace fs = std::filesystem;
  const fs::path windows = fs::path(win::DriveCFolder()) / "windows";
  fs::create_directories(windows / "system");
  const std::string inSystem = (windows / "system" / "SYSICONS.DLL").string();
  const std::string inWindows = (windows / "WINICONS.EXE").string();
  // Both files hold icon file data under the names of a library and a program, so what they
  // contain decides and not their extension.
  test_support::WriteIconFile(inSystem, 1);
  test_support::WriteIconFile(inWindows, 2);
  struct Case {
    const char* name;
    UINT index;
    bool found;
  };
  // The folders were made in small letters and the files in capitals, so the rows in the other
  // case show that names are matched without regard to it. WINICONS.EXE has two icons: index 1 is
  // the last and 2 fails.
  const Case cases[] = {
      {"SYSICONS.DLL", 0, true},   {"sysicons.dll", 0, true},
      {"WINICONS.EXE", 1, true},   {"WINICONS.EXE", 2, false},
      {"NOICONS.DLL", 0, false},   {"C:\\WINDOWS\\SYSTEM\\SYSICONS.DLL", 0, true},
      {"system\\SYSICONS.DLL", 0, false},  // a relative folder is not searched
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HICON icon = ExtractIconA(nullptr, c.name, c.index);
    EXPECT_EQ(icon != nullptr, c.found);
    if (icon) DestroyIcon(icon);
  }
  // Only the two files are removed. The folders stay, since they may have been there before the
  // test.
  fs::remove(inSystem);
  fs::remove(inWindows);
}

namespace {

// Writes each word with its own number of bytes, lowest byte first, as resource structures are
// laid out. Bytes({0, 1, 3}, {2, 2, 2}) gives 00 00 01 00 03 00. There must be a size for each
// word, as the size iterator is advanced without a check, and a size may not pass 4, the width of
// a word.
std::vector<BYTE> Bytes(std::initializer_list<uint32_t> words, std::initializer_list<int> sizes) {
  std::vector<BYTE> out;
  auto size = sizes.begin();
  for (uint32_t w : words) {
    for (int i = 0; i < *size; ++i) out.push_back(static_cast<BYTE>(w >> (8 * i)));
    ++size;
  }
  return out;
}

// A 1 x 1 icon image of 32 bits: header of doubled height, one pixel, one
// mask row.
std::vector<BYTE> OneByOneIcon(uint32_t pixel) {
  std::vector<BYTE> image =
      Bytes({40, 1, 2, 1, 32, 0, 0, 0, 0, 0, 0}, {4, 4, 4, 2, 2, 4, 4, 4, 4, 4, 4});
  // The pixel goes in lowest byte first, which is the order blue, green, red: 0x00102030 is stored
  // as 30 20 10 00 and reads back as RGB(0x10, 0x20, 0x30).
  for (int i = 0; i < 4; ++i) image.push_back(static_cast<BYTE>(pixel >> (8 * i)));
  // The mask row needs one bit but is padded to 4 bytes, and a zero bit means opaque. The whole
  // image is 40 + 4 + 4 = 48 bytes.
  image.insert(image.end(), {0, 0, 0, 0});
  return image;
}

// The folder of the test program is a Linux path, while LoadLibraryExW is given a Windows one, so
// it is converted before the file name is added with a backslash.
std::u16string DataModulePathForImages() {
  return win::WindowsPathFromLinux(testsupport::BinDir()) + u"\\bwtestdatamodule.dll";
}

// The bitmap must not be selected into another device context at the time of the call. It is
// released again before returning, so the caller can delete it at once.
COLORREF PixelOf(HBITMAP bitmap, int x, int y) {
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmap);
  COLORREF c = GetPixel(dc, x, y);
  SelectObject(dc, old);
  DeleteDC(dc);
  return c;
}

}  // namespace

TEST(IconResources, LookupPicksTheEntryNearestTheStandardSize) {
  // Directory of three icons: 16, 32 and 48 pixels, ids 11, 12, 13.
  std::vector<BYTE> dir = Bytes({0, 1, 3}, {2, 2, 2});
  // An entry takes 14 bytes: four single bytes beginning with width and height, planes and bit
  // count of 2 each, a 4-byte length and a 2-byte id. The id is where a resource directory differs
  // from an icon file, which has a 4-byte offset there.
  for (auto [size, id] : {std::pair{16, 11}, {32, 12}, {48, 13}}) {
    std::vector<BYTE> e = Bytes({static_cast<uint32_t>(size), static_cast<uint32_t>(size), 0, 0, 1,
                                 32, 100, static_cast<uint32_t>(id)},
                                {1, 1, 1, 1, 2, 2, 4, 2});
    dir.insert(dir.end(), e.begin(), e.end());
  }
  EXPECT_EQ(LookupIconIdFromDirectory(dir.data(), TRUE), 12);
  EXPECT_EQ(LookupIconIdFromDirectoryEx(dir.data(), TRUE, 48, 48, LR_DEFAULTCOLOR), 13);
  EXPECT_EQ(LookupIconIdFromDirectory(dir.data(), FALSE), 0) << "an icon directory, not a cursor";
  // A directory with a count of zero is well formed but has nothing to choose from, which is
  // answered with 0, the same as for the wrong kind.
  std::vector<BYTE> empty = Bytes({0, 1, 0}, {2, 2, 2});
  EXPECT_EQ(LookupIconIdFromDirectory(empty.data(), TRUE), 0);
}

TEST(IconResources, CreateFromOneImageAndRefuseImagesPassingTheirEnd) {
  std::vector<BYTE> image = OneByOneIcon(0x00102030);
  HICON icon = CreateIconFromResource(image.data(), static_cast<DWORD>(image.size()), TRUE,
                                      kIconResourceVersion);
  ASSERT_NE(icon, nullptr);
  ICONINFO info;
  ASSERT_TRUE(GetIconInfo(icon, &info));
  EXPECT_TRUE(info.fIcon);
  EXPECT_EQ(PixelOf(info.hbmColor, 0, 0), RGB(0x10, 0x20, 0x30));
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  DestroyIcon(icon);

  // The image itself is the one just accepted; only the version number differs, so the refusal is
  // due to that alone.
  EXPECT_EQ(CreateIconFromResource(image.data(), static_cast<DWORD>(image.size()), TRUE, 0x20000),
            nullptr);
  // One byte short of the mask; a colour count passing the end; a size
  // smaller than the header.
  std::vector<BYTE> manyColours =
      Bytes({40, 1, 2, 1, 8, 0, 0, 0, 0, 200, 0}, {4, 4, 4, 2, 2, 4, 4, 4, 4, 4, 4});
  // The header claims 200 colours of 4 bytes, 800 in all, but only 16 bytes follow it.
  manyColours.resize(manyColours.size() + 16);
  struct Case {
    std::vector<BYTE> data;
    DWORD size;
  } cases[] = {{image, static_cast<DWORD>(image.size() - 1)},
               {manyColours, static_cast<DWORD>(manyColours.size())},
               {image, 39}};
  for (const Case& c : cases) {
    // Copied into a buffer of exactly that size, so a read past it is caught.
    std::vector<BYTE> exact(c.data.begin(), c.data.begin() + c.size);
    // Cleared before the call, so that the error code checked below was set by this call and not
    // by the row before.
    SetLastError(0);
    EXPECT_EQ(CreateIconFromResource(exact.data(), c.size, TRUE, kIconResourceVersion), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  }
}

TEST(IconResources, DataFileModuleIconsLoadThroughTheirDirectory) {
  HMODULE module =
      LoadLibraryExW(DataModulePathForImages().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  // A group resource holds only the directory. The picture is a resource of its own, of type
  // RT_ICON, so two lookups are needed, and the id found by the first leads to the second.
  HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(40), RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  int id = LookupIconIdFromDirectory(static_cast<PBYTE>(LockResource(LoadResource(module, group))),
                                     TRUE);
  HRSRC image = FindResourceW(module, MAKEINTRESOURCEW(static_cast<WORD>(id)), RT_ICON);
  ASSERT_NE(image, nullptr);
  HICON icon = CreateIconFromResource(static_cast<PBYTE>(LockResource(LoadResource(module, image))),
                                      SizeofResource(module, image), TRUE, kIconResourceVersion);
  ASSERT_NE(icon, nullptr);
  Canvas c(20, 20, RGB(0, 128, 0));
  DrawIcon(c.dc(), 2, 2, icon);
  EXPECT_EQ(c.At(2, 2), RGB(0, 128, 0));
  EXPECT_EQ(c.At(2 + 8, 2 + 8), kImageWhite);
  DestroyIcon(icon);
  HICON plain = LoadIconW(module, MAKEINTRESOURCEW(40));
  EXPECT_NE(plain, nullptr) << "the plain loader serves a data file's handle too";
  DestroyIcon(plain);
  // Resource data from LockResource lies inside the loaded module, so the module is freed only
  // after the last use of it.
  FreeLibrary(module);
}

TEST(BitfieldBitmaps, TwentyFourBitsStartAfterTheMasks) {
  HMODULE module =
      LoadLibraryExW(DataModulePathForImages().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(module, nullptr);
  HBITMAP bitmap = LoadBitmapA(module, MAKEINTRESOURCEA(20));
  ASSERT_NE(bitmap, nullptr);
  // A 24-bit pixel is stored as blue, green, red, so these two pixels are the bytes 11 22 33 44 55
  // 66. Bits taken from right behind the header would show the colour masks as pixels instead.
  EXPECT_EQ(PixelOf(bitmap, 0, 0), RGB(0x33, 0x22, 0x11));
  EXPECT_EQ(PixelOf(bitmap, 1, 0), RGB(0x66, 0x55, 0x44));
  DeleteObject(bitmap);

  // A deep DIB's colour table entries come before its bits too.
  HBITMAP withTable = LoadBitmapA(module, MAKEINTRESOURCEA(21));
  ASSERT_NE(withTable, nullptr);
  EXPECT_EQ(PixelOf(withTable, 0, 0), RGB(0x33, 0x22, 0x11));
  DeleteObject(withTable);

  // The same resource through CreateDIBitmap, the bits 12 bytes after the
  // header.
  HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(20), RT_BITMAP);
  const auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, res)));
  const auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
  // The header is 40 bytes long and is followed by three masks of 4 bytes, so the bits start at
  // 52.
  HBITMAP made = CreateDIBitmap(nullptr, header, CBM_INIT, data + 40 + 12,
                                reinterpret_cast<const BITMAPINFO*>(data), DIB_RGB_COLORS);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(PixelOf(made, 0, 0), RGB(0x33, 0x22, 0x11));
  DeleteObject(made);
  FreeLibrary(module);
}

TEST(BitfieldBitmaps, OnlyThePlainThirtyTwoBitMasksAreTaken) {
  struct Case {
    uint32_t red, green, blue;
    bool made;
  } cases[] = {{0xFF0000, 0xFF00, 0xFF, true}, {0xF800, 0x7E0, 0x1F, false}};
  for (const Case& c : cases) {
    // One pixel of 32 bits behind a 40-byte header and the three masks. With the plain masks
    // 0x00AABBCC splits into red AA, green BB and blue CC. The second row has the masks of a
    // 16-bit layout, 5, 6 and 5 bits wide, and no bitmap is made from it.
    std::vector<BYTE> dib =
        Bytes({40, 1, 1, 1, 32, BI_BITFIELDS, 4, 0, 0, 0, 0, c.red, c.green, c.blue, 0x00AABBCC},
              {4, 4, 4, 2, 2, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4});
    HBITMAP made =
        CreateDIBitmap(nullptr, reinterpret_cast<BITMAPINFOHEADER*>(dib.data()), CBM_INIT,
                       dib.data() + 52, reinterpret_cast<BITMAPINFO*>(dib.data()), DIB_RGB_COLORS);
    EXPECT_EQ(made != nullptr, c.made) << std::hex << c.red;
    if (made) {
      EXPECT_EQ(PixelOf(made, 0, 0), RGB(0xAA, 0xBB, 0xCC));
    }
    DeleteObject(made);
  }
}
