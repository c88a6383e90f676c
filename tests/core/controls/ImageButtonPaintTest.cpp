// The picture push buttons as they look: the image of the button's state
// (normal, pushed, focused, disabled) in a raised or sunken frame, masked
// and stretched images, the dithered face of a checked toggle, the DIB
// button's packed images and the bitmap button's text mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "ControlRoad.h"
#include "ImageControls.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/SystemInfo.h"

namespace {

using controltest::ControlRoadTest;

constexpr COLORREF kPaintRed = RGB(220, 0, 0);
constexpr COLORREF kPaintGreen = RGB(0, 160, 0);
constexpr COLORREF kPaintBlue = RGB(0, 0, 200);
constexpr COLORREF kPaintGrey = RGB(128, 128, 128);

// A 32-bit bitmap of width x height filled by a colour function.
template <typename Fill>
HBITMAP MakeBitmap(int width, int height, Fill fill) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = fill(x, y);
      pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
  }
  return CreateBitmap(width, height, 1, 32, pixels.data());
}
HBITMAP Solid(COLORREF colour, int width = 10, int height = 10) {
  return MakeBitmap(width, height, [colour](int, int) { return colour; });
}

// A packed DIB (header, no colour table, 32-bit rows bottom first).
std::vector<uint8_t> PackedDib(int width, int height, COLORREF colour) {
  std::vector<uint8_t> packed(sizeof(BITMAPINFOHEADER) + 4u * width * height);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = 32;
  auto* pixels = reinterpret_cast<uint32_t*>(packed.data() + sizeof(BITMAPINFOHEADER));
  for (int i = 0; i < width * height; ++i)
    pixels[i] = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  return packed;
}

class ImageButtonPaint : public ControlRoadTest {
 protected:
  // Four images: normal red, pushed green, focused blue, disabled grey.
  static void GiveImages(BWBitmapButton10& button, bool focused = true, bool disabled = true) {
    button.SetImage(0, Solid(kPaintRed), true, 0);
    button.SetImage(1, Solid(kPaintGreen), true, 0);
    if (focused) button.SetImage(2, Solid(kPaintBlue), true, 0);
    if (disabled) button.SetImage(3, Solid(kPaintGrey), true, 0);
  }
  COLORREF Pixel(HWND hwnd, int x, int y) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(dialog_.GetSafeHwnd());
    controltest::Pump();
    const testsupport::Picture picture =
        testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "image_button.png");
    const uint32_t p = testsupport::WindowPicturePixel(hwnd, picture, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
};

// Each state shows its image, centred in the frame's interior and moved a
// pixel while pushed; a missing focused or disabled image gives the
// normal one.
TEST_F(ImageButtonPaint, EachStateShowsItsImage) {
  struct Case {
    const char* what;
    bool focusedImage, disabledImage;
    int state;  // 0 normal, 1 pressed, 2 focused, 3 disabled, 4 checked toggle
    COLORREF shown;
    int slot;
  };
  const Case cases[] = {
      {"normal", true, true, 0, kPaintRed, 0},
      {"pressed", true, true, 1, kPaintGreen, 1},
      {"focused", true, true, 2, kPaintBlue, 2},
      {"focused without its image", false, true, 2, kPaintRed, 0},
      {"disabled", true, true, 3, kPaintGrey, 3},
      {"disabled without its image", true, false, 3, kPaintRed, 0},
      {"checked toggle", true, true, 4, kPaintGreen, 1},
  };
  UINT id = 160;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // 30 x 30: the interior is 26 x 26 from (2, 2), the image centred at
    // (10, 10) to (20, 20).
    const LONG left = 10 + 35 * static_cast<LONG>(id - 160);
    CBxAliasWnd& wrapper = Make(u"BWBitmapButton10", id++, RECT{left, 10, left + 30, 40});
    HWND hwnd = wrapper.GetSafeHwnd();
    auto& button = Control<BWBitmapButton10>(wrapper);
    GiveImages(button, c.focusedImage, c.disabledImage);
    if (c.state == 1) SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    if (c.state == 2) SetFocus(hwnd);
    if (c.state == 3) EnableWindow(hwnd, FALSE);
    if (c.state == 4) {
      button.SetButtonStyle(kImageButtonToggle);
      button.SetCheck(1, TRUE);
    }
    EXPECT_EQ(button.ShownImage(), c.slot);
    const bool sunken = c.state == 1 || c.state == 4;
    const int shift = sunken ? 1 : 0;
    EXPECT_EQ(Pixel(hwnd, 10 + shift, 10 + shift), c.shown);
    EXPECT_EQ(Pixel(hwnd, 19 + shift, 19 + shift), c.shown);
    EXPECT_NE(Pixel(hwnd, 9 + shift, 10 + shift), c.shown);
    // The frame's outer ring: light at the top left while raised, dark
    // while sunken.
    EXPECT_EQ(Pixel(hwnd, 0, 0), GetSysColor(sunken ? COLOR_3DDKSHADOW : COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(Pixel(hwnd, 29, 29), GetSysColor(sunken ? COLOR_BTNHIGHLIGHT : COLOR_3DDKSHADOW));
    if (c.state == 1) SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
    SetFocus(nullptr);
  }
}

// A masked image shows its right half where its left half (the mask) is
// black, the background elsewhere; stretched, it fills the interior; a
// frameless button puts it at the edge.
TEST_F(ImageButtonPaint, MaskedStretchedAndFramelessImages) {
  CBxAliasWnd& wrapper = Make(u"BWBitmapButton10", 170, RECT{10, 10, 40, 40});
  HWND hwnd = wrapper.GetSafeHwnd();
  auto& button = Control<BWBitmapButton10>(wrapper);
  // 20 x 10: the mask left (black in its left half, white in its right),
  // the picture right (blue where the mask is black, black elsewhere).
  button.SetImage(0,
                  MakeBitmap(20, 10,
                             [](int x, int) {
                               if (x < 10) return x < 5 ? RGB(0, 0, 0) : RGB(255, 255, 255);
                               return x < 15 ? kPaintBlue : RGB(0, 0, 0);
                             }),
                  true, 0);
  button.SetButtonStyle(kImageButtonMasked);
  // Shown 10 x 10 at (10, 10): blue on the left, the background through
  // the mask's white half.
  EXPECT_EQ(Pixel(hwnd, 12, 15), kPaintBlue);
  EXPECT_EQ(Pixel(hwnd, 17, 15), Pixel(hwnd, 4, 15));
  EXPECT_EQ(Pixel(hwnd, 21, 15), Pixel(hwnd, 4, 15));
  button.SetButtonStyle(kImageButtonStretch);
  button.SetImage(0, Solid(kPaintRed), true, 0);
  EXPECT_EQ(Pixel(hwnd, 2, 2), kPaintRed);
  EXPECT_EQ(Pixel(hwnd, 27, 27), kPaintRed);
  EXPECT_NE(Pixel(hwnd, 1, 1), kPaintRed);
  button.SetButtonStyle(kImageButtonStretch | kBitmapButtonNoFrame);
  EXPECT_EQ(Pixel(hwnd, 0, 0), kPaintRed);
  EXPECT_EQ(Pixel(hwnd, 29, 29), kPaintRed);
}

// A checked masked toggle without a pushed image shows the dithered face.
TEST_F(ImageButtonPaint, ACheckedMaskedToggleWithoutAPushedImageIsDithered) {
  CBxAliasWnd& wrapper = Make(u"BWBitmapButton10", 171, RECT{10, 10, 40, 40});
  HWND hwnd = wrapper.GetSafeHwnd();
  auto& button = Control<BWBitmapButton10>(wrapper);
  button.SetImage(0, MakeBitmap(4, 2, [](int x, int) { return x < 2 ? 0xFFFFFF : 0; }), true, 0);
  button.SetButtonStyle(kImageButtonMasked | kImageButtonToggle);
  button.SetCheck(1, TRUE);
  const COLORREF a = Pixel(hwnd, 5, 5);
  const COLORREF b = Pixel(hwnd, 6, 5);
  EXPECT_NE(a, b);
  for (COLORREF c : {a, b}) {
    EXPECT_TRUE(c == GetSysColor(COLOR_BTNFACE) || c == GetSysColor(COLOR_BTNHIGHLIGHT)) << c;
  }
}

// The DIB button shows its packed images by state; without a normal image
// only its frame.
TEST_F(ImageButtonPaint, TheDibButtonShowsItsPackedImages) {
  CBxAliasWnd& wrapper = Make(u"BWDIBButton10", 172, RECT{10, 10, 40, 40});
  HWND hwnd = wrapper.GetSafeHwnd();
  auto& button = Control<BWDIBButton10>(wrapper);
  const std::vector<uint8_t> normal = PackedDib(10, 10, kPaintRed);
  const std::vector<uint8_t> pushed = PackedDib(10, 10, kPaintGreen);
  EXPECT_FALSE(
      button.SetImage(4, reinterpret_cast<const BITMAPINFO*>(normal.data()), normal.size()));
  ASSERT_TRUE(
      button.SetImage(1, reinterpret_cast<const BITMAPINFO*>(pushed.data()), pushed.size()));
  EXPECT_NE(Pixel(hwnd, 15, 15), kPaintGreen);  // no normal image: nothing shown
  ASSERT_TRUE(
      button.SetImage(0, reinterpret_cast<const BITMAPINFO*>(normal.data()), normal.size()));
  EXPECT_EQ(Pixel(hwnd, 10, 10), kPaintRed);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(Pixel(hwnd, 11, 11), kPaintGreen);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(50, 50));
  button.SetButtonStyle(kDibButtonNoFrame | kImageButtonStretch);
  EXPECT_EQ(Pixel(hwnd, 0, 0), kPaintRed);
}

// A 32-bit packed DIB of BI_BITFIELDS keeps its three colour masks between
// the header and the rows: the rows are read after them. The picture is
// red in its left five columns and blue in the others, so rows read from
// the masks on would move the edge three pixels to the right.
TEST_F(ImageButtonPaint, TheDibButtonReadsTheRowsOfABitfieldsImageAfterItsMasks) {
  CBxAliasWnd& wrapper = Make(u"BWDIBButton10", 174, RECT{10, 10, 40, 40});
  HWND hwnd = wrapper.GetSafeHwnd();
  auto& button = Control<BWDIBButton10>(wrapper);
  button.SetButtonStyle(kDibButtonNoFrame);
  constexpr int kSide = 10;
  constexpr size_t kMasks = 3 * sizeof(uint32_t);
  std::vector<uint8_t> packed(sizeof(BITMAPINFOHEADER) + kMasks + 4u * kSide * kSide);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = kSide;
  header->biHeight = kSide;
  header->biPlanes = 1;
  header->biBitCount = 32;
  header->biCompression = BI_BITFIELDS;
  const uint32_t masks[3] = {0xFF0000, 0xFF00, 0xFF};
  std::memcpy(packed.data() + sizeof(BITMAPINFOHEADER), masks, kMasks);
  auto* pixels = reinterpret_cast<uint32_t*>(packed.data() + sizeof(BITMAPINFOHEADER) + kMasks);
  for (int i = 0; i < kSide * kSide; ++i) pixels[i] = i % kSide < 5 ? 0xDC0000u : 0x0000DCu;
  ASSERT_TRUE(
      button.SetImage(0, reinterpret_cast<const BITMAPINFO*>(packed.data()), packed.size()));
  // Centred in the 30 x 30 button: columns 10 to 19, rows 10 to 19.
  for (int y : {10, 15, 19}) {
    SCOPED_TRACE(y);
    EXPECT_EQ(Pixel(hwnd, 14, y), kPaintRed);
    EXPECT_EQ(Pixel(hwnd, 15, y), RGB(0, 0, 220));
    EXPECT_EQ(Pixel(hwnd, 17, y), RGB(0, 0, 220));
  }
  button.SetImage(0, nullptr, 0);
}

// A packed DIB whose header would place its pixels past its own data (a
// colour count beyond what its bit depth holds) or whose height has no
// positive counterpart draws nothing and reads nothing beyond the DIB.
TEST_F(ImageButtonPaint, TheDibButtonRefusesAPackedImageThatPointsPastItsData) {
  UINT id = 173;
  struct Case {
    DWORD colours;
    LONG height;
    bool drawn;
  };
  for (const Case c : {Case{0, 10, true}, Case{256, -10, true}, Case{0x10000000, 10, false},
                       Case{300, 10, false}, Case{0, std::numeric_limits<LONG>::min(), false}}) {
    // A button of its own for each case, side by side.
    const LONG left = 10 + 40 * (id - 173);
    CBxAliasWnd& wrapper = Make(u"BWDIBButton10", id++, RECT{left, 10, left + 30, 40});
    HWND hwnd = wrapper.GetSafeHwnd();
    auto& button = Control<BWDIBButton10>(wrapper);
    // A full 8-bit table of red, then 10 x 10 pixels of index 0.
    std::vector<uint8_t> packed(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD) + 12 * 10);
    auto* header = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = 10;
    header->biHeight = c.height;
    header->biPlanes = 1;
    header->biBitCount = 8;
    header->biClrUsed = c.colours;
    auto* table = reinterpret_cast<RGBQUAD*>(packed.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{0, 0, 220, 0};
    ASSERT_TRUE(
        button.SetImage(0, reinterpret_cast<const BITMAPINFO*>(packed.data()), packed.size()));
    EXPECT_EQ(Pixel(hwnd, 15, 15) == kPaintRed, c.drawn) << c.colours << " " << c.height;
    button.SetImage(0, nullptr, 0);  // before the DIB goes
  }
}

// Normal, pressed and disabled bitmap buttons, one that lost the focus to
// the pressed one, a checked toggle, a DIB button and a text button, side
// by side.
TEST_F(ImageButtonPaint, TheButtonsLookLikeTheirReferencePicture) {
  const auto arrow = [](COLORREF ink) {
    return MakeBitmap(12, 12, [ink](int x, int y) {
      return (x >= 2 && x < 10 && y >= 5 && y < 7) || (x >= 5 && x < 7 && y >= 2 && y < 10)
                 ? ink
                 : RGB(192, 192, 192);
    });
  };
  std::vector<BWBitmapButton10*> buttons;
  for (int i = 0; i < 5; ++i) {
    CBxAliasWnd& w = Make(u"BWBitmapButton10", 180 + i, RECT{10 + 30 * i, 10, 36 + 30 * i, 36});
    auto& button = Control<BWBitmapButton10>(w);
    button.SetImage(0, arrow(RGB(0, 0, 0)), true, 0);
    button.SetImage(2, arrow(RGB(0, 0, 160)), true, 0);
    button.SetImage(3, arrow(RGB(128, 128, 128)), true, 0);
    buttons.push_back(&button);
  }
  EnableWindow(buttons[3]->GetSafeHwnd(), FALSE);
  buttons[4]->SetButtonStyle(kImageButtonToggle | kImageButtonMasked);
  buttons[4]->SetImage(0,
                       MakeBitmap(24, 12,
                                  [](int x, int y) {
                                    const bool ink = (x % 12 >= 3 && x % 12 < 9 && y >= 3 && y < 9);
                                    if (x < 12) return ink ? RGB(0, 0, 0) : RGB(255, 255, 255);
                                    return ink ? RGB(0, 128, 0) : RGB(0, 0, 0);
                                  }),
                       true, 0);
  buttons[4]->SetCheck(1, TRUE);
  CBxAliasWnd& dib = Make(u"BWDIBButton10", 186, RECT{160, 10, 186, 36});
  const std::vector<uint8_t> packed = PackedDib(12, 12, RGB(200, 120, 0));
  Control<BWDIBButton10>(dib).SetImage(0, reinterpret_cast<const BITMAPINFO*>(packed.data()),
                                       packed.size());
  CBxAliasWnd& text = Make(u"BWBitmapButton10", 187, RECT{10, 44, 90, 68});
  Control<BWBitmapButton10>(text).SetButtonStyle(kBitmapButtonText);
  SetWindowTextW(text.GetSafeHwnd(), u"OK");
  // The second button held down (the press takes the focus from the
  // third, which shows its focused image only while it has the focus).
  SetFocus(buttons[2]->GetSafeHwnd());
  SendMessageW(buttons[1]->GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "image_buttons.png");
  testsupport::Picture picture;
  picture.width = 196;
  picture.height = 78;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x)
      picture.pixels.push_back(
          testsupport::WindowPicturePixel(dialog_.GetSafeHwnd(), written, x, y));
  }
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/image_buttons.png"));
}

}  // namespace
