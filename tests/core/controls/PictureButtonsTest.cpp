// The picture push buttons' roles and input: the default-button role of
// BM_SETSTYLE and the never-default style, Enter on a default button, the
// space bar, BM_SETIMAGE from the resource modules, the DIB button's size
// to its image, and how system-colour images look disabled and checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ControlRoad.h"
#include "ImageControls.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/SystemInfo.h"
#include "zidu/ModuleState.h"

namespace {

using controltest::ControlRoadTest;

template <typename Fill>
HBITMAP ButtonBitmap(int width, int height, Fill fill) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = fill(x, y);
      pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
  }
  return CreateBitmap(width, height, 1, 32, pixels.data());
}

// A packed 32-bit DIB of width x height, one colour.
std::vector<uint8_t> PackedTestDib(int width, int height) {
  std::vector<uint8_t> packed(sizeof(BITMAPINFOHEADER) + 4u * width * height);
  auto* header = reinterpret_cast<BITMAPINFOHEADER*>(packed.data());
  header->biSize = sizeof(BITMAPINFOHEADER);
  header->biWidth = width;
  header->biHeight = height;
  header->biPlanes = 1;
  header->biBitCount = 32;
  return packed;
}

class PictureButtons : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    // The bitmaps 198 to 200 of the picture tests' resource module.
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HINSTANCE kept = AfxGetResourceHandle();
    HMODULE resources =
        LoadLibraryExW(u"bwtestpicturelists.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    guard_.AtEnd([kept, resources] {
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      AfxSetResourceHandle(kept);
      FreeLibrary(resources);
    });
    AfxSetResourceHandle(resources);
  }
  // The clicks the dialog heard from a control.
  std::vector<WORD> Codes(UINT id) const {
    std::vector<WORD> codes;
    for (WPARAM w : dialog_.commands) {
      if (LOWORD(w) == id) codes.push_back(HIWORD(w));
    }
    return codes;
  }
  COLORREF Pixel(HWND hwnd, int x, int y) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(dialog_.GetSafeHwnd());
    controltest::Pump();
    const testsupport::Picture picture =
        testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "picture_button.png");
    const uint32_t p = testsupport::WindowPicturePixel(hwnd, picture, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
};

// BM_SETSTYLE gives the default role (answering 0); the never-default
// style refuses it, and a change of that style bit clears the role and
// turns the base's stock mouse events and capture off or on.
TEST_F(PictureButtons, TheDefaultRoleFollowsSetStyleUnlessTheButtonIsNeverDefault) {
  struct Case {
    LPCWSTR cls;
    DWORD neverDefault;
  };
  UINT id = 300;
  for (const Case& c : {Case{u"BWBitmapButton10", 0x10}, Case{u"BWDIBButton10", 0x08}}) {
    SCOPED_TRACE(id);
    CBxAliasWnd& wrapper = Make(c.cls, id++, RECT{10, 10, 50, 40});
    HWND hwnd = wrapper.GetSafeHwnd();
    auto& button = Control<CBxImageButton>(wrapper);
    EXPECT_EQ(SendMessageW(hwnd, WM_GETDLGCODE, 0, 0), 0x2020);
    BwClearWinEventLog();
    EXPECT_EQ(SendMessageW(hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, 0), 0);
    EXPECT_EQ(button.DefaultState(), 1u);
    EXPECT_EQ(SendMessageW(hwnd, WM_GETDLGCODE, 0, 0), 0x2010);
    EXPECT_EQ(CountWinEvents(hwnd, EVENT_OBJECT_STATECHANGE), 1u);
    // Only the low four bits are kept.
    SendMessageW(hwnd, BM_SETSTYLE, 0x31, 0);
    EXPECT_EQ(button.DefaultState(), 1u);

    button.SetButtonStyle(c.neverDefault);
    EXPECT_EQ(button.DefaultState(), 0u);
    EXPECT_EQ(button.StockPart().EventMask(), 0x80000000u);
    EXPECT_EQ(SendMessageW(hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, 1), 0);
    EXPECT_EQ(button.DefaultState(), 0u);
    EXPECT_EQ(SendMessageW(hwnd, WM_GETDLGCODE, 0, 0), 0x2000);

    button.SetButtonStyle(0);
    EXPECT_EQ(button.StockPart().EventMask(), 0u);
    EXPECT_EQ(SendMessageW(hwnd, WM_GETDLGCODE, 0, 0), 0x2020);
  }
}

// Enter on a default toggle button clicks it through the message loop's
// pre-translation: the bitmap button flips and tells the parent, the DIB
// button only tells. A button without the role leaves Enter alone.
TEST_F(PictureButtons, EnterOnADefaultToggleButtonClicksIt) {
  struct Case {
    LPCWSTR cls;
    BOOL checkedAfter;
  };
  UINT id = 310;
  for (const Case& c : {Case{u"BWBitmapButton10", TRUE}, Case{u"BWDIBButton10", FALSE}}) {
    SCOPED_TRACE(id);
    CBxAliasWnd& wrapper = Make(c.cls, id, RECT{10, 10, 50, 40});
    HWND hwnd = wrapper.GetSafeHwnd();
    auto& button = Control<CBxImageButton>(wrapper);
    button.SetButtonStyle(kImageButtonToggle);
    MSG enter{hwnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    EXPECT_FALSE(AfxPreTranslateMessage(&enter));
    EXPECT_TRUE(Codes(id).empty());
    SendMessageW(hwnd, BM_SETSTYLE, BS_DEFPUSHBUTTON, 0);
    EXPECT_TRUE(AfxPreTranslateMessage(&enter));
    EXPECT_EQ(button.Checked(), c.checkedAfter);
    EXPECT_EQ(Codes(id), std::vector<WORD>{BN_CLICKED});
    ++id;
  }
}

// A toggle clicked twice ends unchecked after two BN_CLICKED; a press
// moved out and released outside clicks nothing, flips nothing and gives
// the capture back. Both picture buttons, through their window messages.
TEST_F(PictureButtons, AToggleFollowsClicksAndAReleaseOutsideIsNoClick) {
  UINT id = 315;
  for (LPCWSTR cls : {u"BWBitmapButton10", u"BWDIBButton10"}) {
    SCOPED_TRACE(id);
    CBxAliasWnd& wrapper = Make(cls, id, RECT{10, 10, 50, 40});
    HWND hwnd = wrapper.GetSafeHwnd();
    auto& button = Control<CBxImageButton>(wrapper);
    button.SetButtonStyle(kImageButtonToggle);
    const auto click = [hwnd](LONG x) {
      SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
      SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, 5));
      SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(x, 5));
    };
    click(5);
    EXPECT_TRUE(button.Checked());
    click(5);
    EXPECT_FALSE(button.Checked());
    EXPECT_EQ(Codes(id), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));

    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_TRUE(button.Pressed());
    EXPECT_EQ(GetCapture(), hwnd);
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(100, 5));
    EXPECT_FALSE(button.Pressed());
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(100, 5));
    EXPECT_FALSE(button.Checked());
    EXPECT_EQ(Codes(id).size(), 2u);
    EXPECT_EQ(GetCapture(), nullptr);
    ++id;
  }
}

// Setting the style through the control wrapper updates the window style;
// a change of the toggle bit unchecks the button, a style without that
// change keeps the check. Above the class's range nothing changes.
TEST_F(PictureButtons, TheWrappersStyleChangeOfTheToggleBitUnchecks) {
  struct Case {
    LPCWSTR cls;
    DWORD limit;
  };
  UINT id = 370;
  for (const Case& c : {Case{u"BWBitmapButton10", 128}, Case{u"BWDIBButton10", 32}}) {
    SCOPED_TRACE(id);
    CBxAliasWnd& wrapper = Make(c.cls, id++, RECT{10, 10, 50, 40});
    HWND hwnd = wrapper.GetSafeHwnd();
    auto& button = Control<CBxImageButton>(wrapper);
    const auto setStyle = [&](DWORD style) {
      if (c.limit == 128) {
        wrapper.SetStyleBits128(style, TRUE);
      } else {
        wrapper.SetStyleBits32(style, TRUE);
      }
    };
    const auto windowStyle = [hwnd] { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); };
    setStyle(kImageButtonToggle);
    EXPECT_EQ(windowStyle() & 0xFFFF, kImageButtonToggle);
    EXPECT_TRUE(windowStyle() & WS_VISIBLE);
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(button.Checked());
    setStyle(kImageButtonToggle | kImageButtonStretch);
    EXPECT_TRUE(button.Checked());
    EXPECT_EQ(windowStyle() & 0xFFFF, kImageButtonToggle | kImageButtonStretch);
    setStyle(kImageButtonStretch);
    EXPECT_FALSE(button.Checked());
    EXPECT_EQ(windowStyle() & 0xFFFF, kImageButtonStretch);
    setStyle(kImageButtonToggle);
    EXPECT_FALSE(button.Checked());
    setStyle(c.limit);
    EXPECT_EQ(button.ButtonStyle(), kImageButtonToggle);
    EXPECT_EQ(windowStyle() & 0xFFFF, kImageButtonToggle);
  }
}

// The space bar presses the button while it is down and clicks it when it
// comes up; a double click of a picture button is a press and a click.
TEST_F(PictureButtons, TheSpaceBarPressesAndItsReleaseClicks) {
  CBxAliasWnd& wrapper = Make(u"BWBitmapButton10", 320, RECT{10, 10, 50, 40});
  HWND hwnd = wrapper.GetSafeHwnd();
  auto& button = Control<CBxImageButton>(wrapper);
  button.SetButtonStyle(kImageButtonToggle);
  SendMessageW(hwnd, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(button.Pressed());
  EXPECT_TRUE(Codes(320).empty());
  SendMessageW(hwnd, WM_KEYUP, VK_SPACE, 0);
  EXPECT_FALSE(button.Pressed());
  EXPECT_TRUE(button.Checked());
  EXPECT_EQ(Codes(320), std::vector<WORD>{BN_CLICKED});
  // A space bar released without its press clicks nothing.
  SendMessageW(hwnd, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(Codes(320).size(), 1u);
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_TRUE(button.Pressed());
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(Codes(320), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));
  EXPECT_FALSE(button.Checked());
  EXPECT_EQ(GetCapture(), nullptr);
}

// BM_SETIMAGE: a slot 0 to 3 takes a bitmap resource (1), id 0 empties it
// (1); another index or a missing resource answers 0 and keeps the slot.
TEST_F(PictureButtons, SetImageLoadsEmptiesOrRefuses) {
  CBxAliasWnd& wrapper = Make(u"BWBitmapButton10", 330, RECT{10, 10, 50, 40});
  HWND hwnd = wrapper.GetSafeHwnd();
  auto& button = Control<BWBitmapButton10>(wrapper);
  EXPECT_EQ(SendMessageW(hwnd, BM_SETIMAGE, 1, 198), 1);
  HGDIOBJ loaded = button.Image(1);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(SendMessageW(hwnd, BM_SETIMAGE, 4, 199), 0);
  EXPECT_EQ(SendMessageW(hwnd, BM_SETIMAGE, 1, 999), 0);
  EXPECT_EQ(button.Image(1), loaded);
  Painted(hwnd);
  EXPECT_EQ(SendMessageW(hwnd, BM_SETIMAGE, 1, 0), 1);
  EXPECT_EQ(button.Image(1), nullptr);
  EXPECT_FALSE(NothingPending(hwnd));

  CBxAliasWnd& dibWrapper = Make(u"BWDIBButton10", 331, RECT{60, 10, 100, 40});
  HWND dib = dibWrapper.GetSafeHwnd();
  auto& dibButton = Control<BWDIBButton10>(dibWrapper);
  EXPECT_EQ(SendMessageW(dib, BM_SETIMAGE, 0, 200), 1);
  EXPECT_TRUE(dibButton.SizeToImage(FALSE));
  RECT window{};
  GetWindowRect(dib, &window);
  EXPECT_EQ(window.right - window.left, 12 + 4);  // the 12 x 12 bitmap and the frame
  EXPECT_EQ(SendMessageW(dib, BM_SETIMAGE, 4, 200), 0);
  EXPECT_EQ(SendMessageW(dib, BM_SETIMAGE, 0, 0), 1);
  EXPECT_FALSE(dibButton.SizeToImage(FALSE));
}

// The DIB button's size to its image: the shown width (half of a masked
// image) and the height, each with 4 for the frame unless it is left out;
// the window keeps its place.
TEST_F(PictureButtons, TheDibButtonSizesItselfToItsImage) {
  CBxAliasWnd& wrapper = Make(u"BWDIBButton10", 340, RECT{30, 20, 100, 90});
  HWND hwnd = wrapper.GetSafeHwnd();
  auto& button = Control<BWDIBButton10>(wrapper);
  const std::vector<uint8_t> packed = PackedTestDib(40, 20);
  button.SetImage(0, reinterpret_cast<const BITMAPINFO*>(packed.data()), packed.size());
  struct Case {
    DWORD style;
    LONG width, height;
  };
  for (const Case& c : {Case{kImageButtonMasked, 24, 24}, Case{0, 44, 24},
                        Case{kImageButtonMasked | kDibButtonNoFrame, 20, 20}}) {
    SCOPED_TRACE(c.style);
    button.SetButtonStyle(c.style);
    EXPECT_TRUE(button.SizeToImage(TRUE));
    RECT window{};
    GetWindowRect(hwnd, &window);
    POINT corner{window.left, window.top};
    ScreenToClient(dialog_.GetSafeHwnd(), &corner);
    EXPECT_EQ(corner.x, 30);
    EXPECT_EQ(corner.y, 20);
    EXPECT_EQ(window.right - window.left, c.width);
    EXPECT_EQ(window.bottom - window.top, c.height);
  }
  button.SetImage(0, nullptr, 0);
}

// A system-colour bitmap button disabled without a disabled image shows
// its normal image embossed: the highlight a pixel down and right of the
// shadow wherever the image is neither face nor highlight; with a
// disabled image that image shows as it is.
TEST_F(PictureButtons, ADisabledSystemColourButtonIsEmbossedWithoutADisabledImage) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  // 10 x 10 of face with a black 4 x 4 square at (3, 3); in a 30 x 30
  // button it shows from (10, 10).
  const auto image = [face] {
    return ButtonBitmap(10, 10, [face](int x, int y) {
      return x >= 3 && x < 7 && y >= 3 && y < 7 ? RGB(0, 0, 0) : face;
    });
  };
  CBxAliasWnd& wrapper = Make(u"BWBitmapButton10", 350, RECT{10, 10, 40, 40});
  HWND hwnd = wrapper.GetSafeHwnd();
  auto& button = Control<BWBitmapButton10>(wrapper);
  button.SetButtonStyle(kBitmapButtonSystemColours);
  button.SetImage(0, image(), true, 0);
  EXPECT_EQ(Pixel(hwnd, 14, 14), RGB(0, 0, 0));  // enabled: the image as it is
  EnableWindow(hwnd, FALSE);
  EXPECT_EQ(Pixel(hwnd, 13, 13), shadow);
  EXPECT_EQ(Pixel(hwnd, 16, 16), shadow);
  EXPECT_EQ(Pixel(hwnd, 17, 17), light);  // the highlight's lower right corner
  EXPECT_EQ(Pixel(hwnd, 17, 14), light);
  EXPECT_NE(Pixel(hwnd, 12, 12), shadow);
  button.SetImage(3, ButtonBitmap(10, 10, [](int, int) { return RGB(0, 0, 200); }), true, 0);
  EXPECT_EQ(Pixel(hwnd, 13, 13), RGB(0, 0, 200));
  EXPECT_EQ(Pixel(hwnd, 17, 17), RGB(0, 0, 200));
}

// The checked look of a masked toggle with a pushed image is that image on
// the parent's button brush, without the dither; a system-colour toggle's
// checked look shows the dither (rows 0xAA, 0x55: highlight where a row's
// bit is set) through the face-coloured pixels of its image.
TEST_F(PictureButtons, TheCheckedLookShowsTheDitherOnlyWhereItShould) {
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  CBxAliasWnd& masked = Make(u"BWBitmapButton10", 360, RECT{10, 10, 40, 40});
  HWND maskedHwnd = masked.GetSafeHwnd();
  auto& maskedButton = Control<BWBitmapButton10>(masked);
  const COLORREF plainBackground = Pixel(maskedHwnd, 5, 5);
  maskedButton.SetImage(0, ButtonBitmap(4, 2, [](int x, int) { return x < 2 ? 0xFFFFFF : 0; }),
                        true, 0);
  maskedButton.SetImage(
      1, ButtonBitmap(4, 2, [](int x, int) { return x < 2 ? 0 : RGB(0, 150, 0); }), true, 0);
  maskedButton.SetButtonStyle(kImageButtonMasked | kImageButtonToggle);
  maskedButton.SetCheck(1, TRUE);
  // The interior away from the image: the parent's brush on every pixel.
  for (int x = 4; x < 8; ++x) EXPECT_EQ(Pixel(maskedHwnd, x, 5), plainBackground) << x;
  // The pushed image, moved a pixel: 2 x 2 centred in the 26 x 26 interior.
  EXPECT_EQ(Pixel(maskedHwnd, 15 + 1, 14 + 1), RGB(0, 150, 0));

  CBxAliasWnd& system = Make(u"BWBitmapButton10", 361, RECT{50, 10, 80, 40});
  HWND systemHwnd = system.GetSafeHwnd();
  auto& systemButton = Control<BWBitmapButton10>(system);
  // 10 x 10 of face with a red column at x 0.
  systemButton.SetImage(
      0, ButtonBitmap(10, 10, [face](int x, int) { return x == 0 ? RGB(200, 0, 0) : face; }), true,
      0);
  systemButton.SetButtonStyle(kBitmapButtonSystemColours | kImageButtonToggle);
  systemButton.SetCheck(1, TRUE);
  // The image from (11, 11) (centred and moved a pixel): its red column
  // stays, its face pixels show the checkerboard laid from the client
  // area's top left.
  EXPECT_EQ(Pixel(systemHwnd, 11, 12), RGB(200, 0, 0));
  for (int y = 11; y < 15; ++y) {
    for (int x = 12; x < 16; ++x) {
      const bool bitSet = ((y % 2 == 0 ? 0xAA : 0x55) & (0x80 >> (x % 8))) != 0;
      EXPECT_EQ(Pixel(systemHwnd, x, y), bitSet ? light : face) << x << "," << y;
    }
  }
}

}  // namespace
