// The bitmap labels: clicks told only under the notify style, where the
// picture goes, masked and system-colour pictures, the multi-bitmap
// label's list, who owns a caller's bitmap, and resources that claim more
// than they hold.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "BitmapLabels.h"
#include "BitmapPixel.h"
#include "ControlRoad.h"
#include "ImageControls.h"
#include "PictureOptionButton.h"
#include "PopupMenuButton.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "zidu/ModuleState.h"

namespace {

using controltest::ControlRoadTest;

template <typename Fill>
HBITMAP LabelBitmap(int width, int height, Fill fill) {
  std::vector<uint32_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF c = fill(x, y);
      pixels.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
  }
  return CreateBitmap(width, height, 1, 32, pixels.data());
}

class BitmapLabels : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    AFX_MANAGE_STATE(AfxGetStaticModuleState());
    HINSTANCE kept = AfxGetResourceHandle();
    HMODULE resources =
        LoadLibraryExW(u"bwtestpicturebuttons.dll", nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(resources, nullptr);
    guard_.AtEnd([kept, resources] {
      AFX_MANAGE_STATE(AfxGetStaticModuleState());
      AfxSetResourceHandle(kept);
      FreeLibrary(resources);
    });
    AfxSetResourceHandle(resources);
  }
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
        testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "bitmap_label.png");
    const uint32_t p = testsupport::WindowPicturePixel(hwnd, picture, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
};

// Without the notify style clicks tell nothing. With it a click inside
// sends code 0, a press moved out and released outside nothing, and a
// double click code 1 after its first click's code 0.
TEST_F(BitmapLabels, ClicksAreToldOnlyUnderTheNotifyStyle) {
  CBxAliasWnd& wrapper = Make(u"BWBitmapLabel10", 500, RECT{10, 10, 60, 40});
  HWND hwnd = wrapper.GetSafeHwnd();
  auto& label = Control<BWBitmapLabel10>(wrapper);
  const auto send = [hwnd](UINT message, LONG x) {
    SendMessageW(hwnd, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, 5));
  };
  send(WM_LBUTTONDOWN, 5);
  send(WM_LBUTTONUP, 5);
  send(WM_LBUTTONDBLCLK, 5);
  send(WM_LBUTTONUP, 5);
  EXPECT_TRUE(Codes(500).empty());
  EXPECT_EQ(GetCapture(), nullptr);

  label.SetLabelStyle(kLabelNotify, FALSE);
  EXPECT_EQ(GetWindowLongW(hwnd, GWL_STYLE) & 0x1FF, static_cast<LONG>(kLabelNotify));
  send(WM_LBUTTONDOWN, 5);
  EXPECT_EQ(GetCapture(), hwnd);
  send(WM_MOUSEMOVE, 200);
  send(WM_LBUTTONUP, 200);
  EXPECT_TRUE(Codes(500).empty());
  EXPECT_EQ(GetCapture(), nullptr);
  send(WM_LBUTTONDOWN, 5);
  send(WM_LBUTTONUP, 5);
  send(WM_LBUTTONDBLCLK, 5);
  send(WM_LBUTTONUP, 5);
  EXPECT_EQ(Codes(500), (std::vector<WORD>{0, 1}));
  label.SetLabelStyle(512, FALSE);  // beyond the range: ignored
  EXPECT_EQ(label.LabelStyle(), kLabelNotify);
}

// The picture's place in a 100 x 60 label for each alignment: top wins
// over right and bottom, left over all; none centres; stretch fills.
TEST_F(BitmapLabels, AlignmentBitsPlaceThePicture) {
  CBxAliasWnd& wrapper = Make(u"BWBitmapLabel10", 510, RECT{10, 10, 110, 70});
  auto& label = Control<BWBitmapLabel10>(wrapper);
  struct Case {
    DWORD style;
    RECT place;
  };
  const Case cases[] = {
      {0, {40, 25, 60, 35}},
      {kLabelTop | kLabelRight, {40, 0, 60, 10}},
      {kLabelTop | kLabelBottom, {40, 0, 60, 10}},
      {kLabelRight, {80, 25, 100, 35}},
      {kLabelRight | kLabelBottom, {80, 25, 100, 35}},
      {kLabelBottom, {40, 50, 60, 60}},
      {kLabelLeft | kLabelTop, {0, 25, 20, 35}},
      {kLabelStretch | kLabelLeft, {0, 0, 100, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    label.SetLabelStyle(c.style, FALSE);
    const RECT place = label.PicturePlace(20, 10);
    EXPECT_EQ(place.left, c.place.left);
    EXPECT_EQ(place.top, c.place.top);
    EXPECT_EQ(place.right, c.place.right);
    EXPECT_EQ(place.bottom, c.place.bottom);
  }
}

// A masked 64 x 32 bitmap shows as 32 x 32 (its picture half where the
// mask is black); under the system-colour style it shows whole; hidden,
// not at all. A label of its own for each, so none sees another's pixels.
TEST_F(BitmapLabels, AMaskedBitmapShowsHalfUnlessItHasSystemColours) {
  UINT id = 520;
  const auto label = [&](DWORD style) {
    const LONG left = 10 + 110 * static_cast<LONG>(id - 520);
    CBxAliasWnd& wrapper = Make(u"BWBitmapLabel10", id++, RECT{left, 10, left + 100, 70});
    auto& control = Control<BWBitmapLabel10>(wrapper);
    // The mask black all over, the picture green.
    control.SetLabelBitmap(
        LabelBitmap(64, 32, [](int x, int) { return x < 32 ? RGB(0, 0, 0) : RGB(0, 160, 0); }),
        FALSE, true);
    control.SetLabelStyle(style, FALSE);
    return wrapper.GetSafeHwnd();
  };
  HWND masked = label(kLabelMasked);
  // 32 x 32 at (34, 14).
  const COLORREF background = Pixel(masked, 2, 2);
  EXPECT_NE(background, RGB(0, 160, 0));
  EXPECT_EQ(Pixel(masked, 34, 14), RGB(0, 160, 0));
  EXPECT_EQ(Pixel(masked, 65, 45), RGB(0, 160, 0));
  EXPECT_EQ(Pixel(masked, 33, 14), background);
  EXPECT_EQ(Pixel(masked, 66, 14), background);
  // Whole at (18, 14): the black half first.
  HWND whole = label(kLabelMasked | kLabelSystemColours);
  EXPECT_EQ(Pixel(whole, 18, 14), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(whole, 81, 45), RGB(0, 160, 0));
  EXPECT_NE(Pixel(whole, 82, 45), RGB(0, 160, 0));
  HWND hidden = label(kLabelHidden);
  EXPECT_NE(Pixel(hidden, 50, 30), RGB(0, 160, 0));
}

// BM_SETIMAGE (205, 201) appends 201 to 205 in order; the missing 203 is
// left out and makes the answer 0. The current image moves only to 1 to
// the count.
TEST_F(BitmapLabels, TheMultiBitmapLabelAppendsARangeAndShowsOneOfIt) {
  CBxAliasWnd& wrapper = Make(u"BWMultiBitmapLabel10", 530, RECT{10, 10, 60, 40});
  HWND hwnd = wrapper.GetSafeHwnd();
  auto& label = Control<BWMultiBitmapLabel10>(wrapper);
  EXPECT_EQ(label.GetLabelBitmap(), nullptr);
  EXPECT_EQ(SendMessageW(hwnd, BM_SETIMAGE, 205, 201), 0);
  ASSERT_EQ(label.ImageCount(), 4);
  const COLORREF expected[] = {RGB(200, 0, 0), RGB(0, 160, 0), RGB(0, 0, 200), RGB(128, 128, 128)};
  for (int number = 4; number >= 1; --number) {
    SCOPED_TRACE(number);
    EXPECT_TRUE(label.SetCurrentImage(number, FALSE));
    EXPECT_EQ(testsupport::BitmapPixel(label.GetLabelBitmap()), expected[number - 1]);
  }
  for (int number : {0, 5, 1}) EXPECT_FALSE(label.SetCurrentImage(number, TRUE));
  EXPECT_EQ(label.ShownImage(), 1);
  EXPECT_EQ(SendMessageW(hwnd, BM_SETIMAGE, 201, 202), 1);
  EXPECT_EQ(label.ImageCount(), 6);
  wrapper.SetCurrentImage(6, TRUE);
  EXPECT_EQ(label.ShownImage(), 6);
}

// A caller's bitmap: the previous one is answered only when the label did
// not own it; an owned one is deleted. The same handle changes nothing.
TEST_F(BitmapLabels, SetLabelBitmapAnswersOnlyABitmapTheLabelDidNotOwn) {
  CBxAliasWnd& wrapper = Make(u"BWBitmapLabel10", 540, RECT{10, 10, 60, 40});
  auto& label = Control<BWBitmapLabel10>(wrapper);
  HBITMAP kept = CreateBitmap(2, 2, 1, 32, nullptr);
  HBITMAP owned = CreateBitmap(2, 2, 1, 32, nullptr);
  EXPECT_EQ(label.SetLabelBitmap(kept, FALSE, false), nullptr);
  EXPECT_EQ(label.SetLabelBitmap(kept, FALSE, true), nullptr);  // the same: nothing
  EXPECT_EQ(label.SetLabelBitmap(owned, FALSE, true), kept);
  EXPECT_NE(GetObjectType(kept), 0u);
  HBITMAP next = CreateBitmap(2, 2, 1, 32, nullptr);
  EXPECT_EQ(label.SetLabelBitmap(next, FALSE, false), nullptr);
  EXPECT_EQ(GetObjectType(owned), 0u);  // owned: deleted
  EXPECT_EQ(label.GetLabelBitmap(), next);
  EXPECT_EQ(label.SetLabelImage(0, FALSE), TRUE);
  EXPECT_EQ(label.GetLabelBitmap(), nullptr);
  DeleteObject(kept);
  DeleteObject(next);
}

// Bitmap resources whose header size, colour count or bit count reach
// past their data load nothing into a bitmap label, a DIB label, a DIB
// button, a bitmap button, an option button or a pop-up menu button: what
// they showed stays.
TEST_F(BitmapLabels, ResourcesThatClaimMoreThanTheyHoldLoadNothing) {
  CBxAliasWnd& plain = Make(u"BWBitmapLabel10", 550, RECT{10, 10, 60, 40});
  CBxAliasWnd& dib = Make(u"BWDIBLabel10", 551, RECT{70, 10, 120, 40});
  CBxAliasWnd& button = Make(u"BWDIBButton10", 552, RECT{130, 10, 180, 40});
  auto& plainLabel = Control<BWBitmapLabel10>(plain);
  auto& dibLabel = Control<BWDIBLabel10>(dib);
  auto& dibButton = Control<BWDIBButton10>(button);
  ASSERT_TRUE(plainLabel.SetLabelImage(201, FALSE));
  ASSERT_TRUE(dibLabel.SetLabelImage(201, FALSE));
  ASSERT_EQ(SendMessageW(button.GetSafeHwnd(), BM_SETIMAGE, 0, 201), 1);
  CBxAliasWnd& bitmapButton = Make(u"BWBitmapButton10", 553, RECT{190, 10, 240, 40});
  CBxAliasWnd& option = Make(u"BWPictureOptionButton10", 554, RECT{250, 10, 300, 40});
  CBxAliasWnd& menuButton = Make(u"BWPopupMenuButton10", 555, RECT{310, 10, 360, 40});
  auto& bitmapControl = Control<BWBitmapButton10>(bitmapButton);
  auto& optionControl = Control<BWPictureOptionButton10>(option);
  auto& menuControl = Control<BWPopupMenuButton10>(menuButton);
  ASSERT_EQ(SendMessageW(bitmapButton.GetSafeHwnd(), BM_SETIMAGE, 0, 201), 1);
  ASSERT_TRUE(optionControl.SetPicture(201, kPictureBitmap, FALSE));
  ASSERT_TRUE(menuControl.LoadButtonBitmap(201, FALSE));
  HGDIOBJ shownImage = bitmapControl.Image(0);
  HBITMAP shownPicture = optionControl.PictureBitmap();
  HBITMAP shownMenuBitmap = menuControl.ButtonBitmap();
  HBITMAP shown = plainLabel.GetLabelBitmap();
  const BITMAPINFO* shownDib = dibLabel.Dib();
  for (WORD id : {206, 207, 208, 209, 203}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(SendMessageW(bitmapButton.GetSafeHwnd(), BM_SETIMAGE, 0, id), 0);
    EXPECT_EQ(bitmapControl.Image(0), shownImage);
    EXPECT_FALSE(optionControl.SetPicture(id, kPictureBitmap, TRUE));
    EXPECT_EQ(optionControl.PictureBitmap(), shownPicture);
    EXPECT_FALSE(menuControl.LoadButtonBitmap(id, TRUE));
    EXPECT_EQ(menuControl.ButtonBitmap(), shownMenuBitmap);
    EXPECT_FALSE(plainLabel.SetLabelImage(id, TRUE));
    EXPECT_EQ(plainLabel.GetLabelBitmap(), shown);
    EXPECT_FALSE(dibLabel.SetLabelImage(id, TRUE));
    EXPECT_EQ(dibLabel.Dib(), shownDib);
    EXPECT_EQ(SendMessageW(button.GetSafeHwnd(), BM_SETIMAGE, 0, id), 0);
    EXPECT_EQ(SendMessageW(dib.GetSafeHwnd(), BM_SETIMAGE, 0, id), 0);
  }
  // Still drawn from what they hold.
  EXPECT_EQ(Pixel(dib.GetSafeHwnd(), 24, 14), RGB(200, 0, 0));
  EXPECT_TRUE(dibButton.SizeToImage(FALSE));
}

// The wrapper's style words of the labels: below 256 for the DIB label,
// below 512 for the bitmap and multi-bitmap labels; a style at the limit
// or another class changes nothing. The window's low bits follow.
TEST_F(BitmapLabels, TheWrapperSetsTheLabelsStyleWordsBelowTheirLimits) {
  struct Case {
    LPCWSTR windowClass;
    int limit;  // the accessor: 256 or 512
    DWORD style;
    DWORD expected;
  };
  const Case cases[] = {
      {u"BWDIBLabel10", 256, kLabelNotify | kLabelMasked, kLabelNotify | kLabelMasked},
      {u"BWDIBLabel10", 256, 256, 0},
      {u"BWDIBLabel10", 512, kLabelNotify, 0},
      {u"BWBitmapLabel10", 512, kLabelSystemColours | kLabelLeft, kLabelSystemColours | kLabelLeft},
      {u"BWBitmapLabel10", 512, 512, 0},
      {u"BWBitmapLabel10", 256, kLabelNotify, 0},
      {u"BWMultiBitmapLabel10", 512, 511, 511},
      {u"BWDIBButton10", 512, kLabelNotify, 0},
  };
  UINT id = 600;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << id << " " << c.limit << " " << c.style);
    CBxAliasWnd& wrapper = Make(c.windowClass, id++, RECT{10, 10, 60, 40});
    HWND hwnd = wrapper.GetSafeHwnd();
    if (c.limit == 256) {
      wrapper.SetStyleBits256(c.style, TRUE);
    } else {
      wrapper.SetStyleBits512(c.style, TRUE);
    }
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & 0x1FF, c.expected);
    if (auto* label = dynamic_cast<CBxBitmapLabelBase*>(FindNativeControl(hwnd)->Control())) {
      EXPECT_EQ(label->LabelStyle(), c.expected);
    }
  }
}

// Pictures by resource id through the wrapper: the bitmap label takes a
// bitmap, the DIB label its packed DIB; id 0 frees it; an id wider than
// 16 bits or the other label's accessor leaves what is shown.
TEST_F(BitmapLabels, TheWrapperLoadsTheLabelsPicturesById) {
  CBxAliasWnd& plain = Make(u"BWBitmapLabel10", 620, RECT{10, 10, 60, 40});
  CBxAliasWnd& dib = Make(u"BWDIBLabel10", 621, RECT{70, 10, 120, 40});
  auto& plainLabel = Control<BWBitmapLabel10>(plain);
  auto& dibLabel = Control<BWDIBLabel10>(dib);
  plain.SetBitmapById(201, FALSE);
  ASSERT_NE(plainLabel.GetLabelBitmap(), nullptr);
  EXPECT_EQ(testsupport::BitmapPixel(plainLabel.GetLabelBitmap()), RGB(200, 0, 0));
  HBITMAP shown = plainLabel.GetLabelBitmap();
  plain.SetBitmapById(0x10000 + 202, TRUE);
  plain.SetImageById(202, TRUE);
  EXPECT_EQ(plainLabel.GetLabelBitmap(), shown);

  dib.SetImageById(202, FALSE);
  ASSERT_NE(dibLabel.Dib(), nullptr);
  EXPECT_EQ(Pixel(dib.GetSafeHwnd(), 24, 14), RGB(0, 160, 0));
  const BITMAPINFO* shownDib = dibLabel.Dib();
  dib.SetImageById(0x10000 + 201, TRUE);
  dib.SetBitmapById(201, TRUE);
  EXPECT_EQ(dibLabel.Dib(), shownDib);

  plain.SetBitmapById(0, TRUE);
  EXPECT_EQ(plainLabel.GetLabelBitmap(), nullptr);
  dib.SetImageById(0, TRUE);
  EXPECT_EQ(dibLabel.Dib(), nullptr);
}

// The bitmap label takes a caller's bitmap through the wrapper: the
// previous one comes back only when the label did not own it.
TEST_F(BitmapLabels, TheWrapperHandsTheBitmapLabelACallersBitmap) {
  CBxAliasWnd& wrapper = Make(u"BWBitmapLabel10", 630, RECT{10, 10, 60, 40});
  auto& label = Control<BWBitmapLabel10>(wrapper);
  HBITMAP kept = CreateBitmap(2, 2, 1, 32, nullptr);
  HBITMAP owned = CreateBitmap(2, 2, 1, 32, nullptr);
  EXPECT_EQ(wrapper.GetImageValue(), 0);
  EXPECT_EQ(wrapper.SetImageHandle(kept, FALSE, 0), nullptr);
  EXPECT_EQ(wrapper.GetImageValue(), 0);
  EXPECT_EQ(wrapper.SetImageHandle(owned, TRUE, 5), kept);
  EXPECT_EQ(label.GetLabelBitmap(), owned);
  // The value kept with the image, as the caller gave it: the label owns
  // this one.
  EXPECT_EQ(wrapper.GetImageValue(), 5);
  EXPECT_EQ(wrapper.SetImageHandle(nullptr, FALSE, 0), nullptr);
  EXPECT_EQ(wrapper.GetImageValue(), 0);
  EXPECT_EQ(GetObjectType(owned), 0u);  // owned: deleted
  DeleteObject(kept);
  CBxAliasWnd& dib = Make(u"BWDIBLabel10", 631, RECT{70, 10, 120, 40});
  HBITMAP other = CreateBitmap(2, 2, 1, 32, nullptr);
  EXPECT_EQ(dib.SetImageHandle(other, FALSE, 0), nullptr);
  EXPECT_NE(GetObjectType(other), 0u);
  EXPECT_EQ(dib.GetImageValue(), 0);  // not the bitmap label
  DeleteObject(other);
}

// Fitting to the DIB (2 x 1): the label takes its size, half the width
// when masked; the DIB button adds its 4-pixel frame. The top-left stays;
// without a DIB nothing moves.
TEST_F(BitmapLabels, TheWrapperFitsTheDibControlsToTheirPictures) {
  const auto size = [this](CBxAliasWnd& wrapper) {
    RECT rect{};
    GetWindowRect(wrapper.GetSafeHwnd(), &rect);
    POINT topLeft{rect.left, rect.top};
    ScreenToClient(dialog_.GetSafeHwnd(), &topLeft);
    return std::vector<LONG>{topLeft.x, topLeft.y, rect.right - rect.left, rect.bottom - rect.top};
  };
  CBxAliasWnd& label = Make(u"BWDIBLabel10", 640, RECT{10, 10, 60, 40});
  label.FitToBitmap(TRUE);
  EXPECT_EQ(size(label), (std::vector<LONG>{10, 10, 50, 30}));
  label.SetImageById(201, FALSE);
  label.FitToBitmap(TRUE);
  EXPECT_EQ(size(label), (std::vector<LONG>{10, 10, 2, 1}));
  label.SetStyleBits256(kLabelMasked, FALSE);
  label.FitToBitmapB(FALSE);
  EXPECT_EQ(size(label), (std::vector<LONG>{10, 10, 1, 1}));

  CBxAliasWnd& button = Make(u"BWDIBButton10", 641, RECT{70, 20, 120, 50});
  button.LoadBitmapSet(201, 0, FALSE);
  button.FitToBitmapB(TRUE);
  EXPECT_EQ(size(button), (std::vector<LONG>{70, 20, 6, 5}));

  CBxAliasWnd& plain = Make(u"BWBitmapLabel10", 642, RECT{130, 10, 180, 40});
  plain.SetBitmapById(201, FALSE);
  plain.FitToBitmap(TRUE);
  EXPECT_EQ(size(plain), (std::vector<LONG>{130, 10, 50, 30}));
}

// The on state of a toggle picture button through the wrapper: set only
// on a toggle button, repainted only when it changed and asked; a click
// flips it and the wrapper reads it back.
TEST_F(BitmapLabels, TheWrapperSetsAndReadsAToggleButtonsOnState) {
  CBxAliasWnd& wrapper = Make(u"BWBitmapButton10", 650, RECT{10, 10, 60, 40});
  HWND hwnd = wrapper.GetSafeHwnd();
  const auto pending = [hwnd] {
    RECT rect{};
    return GetUpdateRect(hwnd, &rect, FALSE) != FALSE;
  };
  const auto settle = [hwnd] { ValidateRect(hwnd, nullptr); };
  wrapper.InvalidateDirect(1, TRUE);
  EXPECT_EQ(wrapper.GetStateFlagDirect(), 0);  // not a toggle button
  wrapper.SetStyleBits128(kImageButtonToggle, FALSE);
  settle();
  wrapper.InvalidateDirect(1, FALSE);
  EXPECT_EQ(wrapper.GetStateFlagDirect(), 1);
  EXPECT_FALSE(pending());
  wrapper.InvalidateDirect(1, TRUE);  // no change: no repaint
  EXPECT_FALSE(pending());
  wrapper.InvalidateDirect(2, TRUE);  // only 1 is on
  EXPECT_EQ(wrapper.GetStateFlagDirect(), 0);
  EXPECT_TRUE(pending());
  settle();
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(wrapper.GetStateFlagDirect(), 1);
  CBxAliasWnd& label = Make(u"BWBitmapLabel10", 651, RECT{70, 10, 120, 40});
  EXPECT_EQ(label.GetStateFlagDirect(), 0);
}

}  // namespace
