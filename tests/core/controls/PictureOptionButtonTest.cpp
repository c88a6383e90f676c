// The picture option button: the group rule (checking one unchecks the
// others of its group and moves the tab stop), clicks and double clicks,
// the layout of picture box and text, and how the box looks.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "ControlRoad.h"
#include "PictureOptionButton.h"
#include "WindowPicture.h"
#include "win/SystemInfo.h"
#include "zidu/ModuleState.h"

namespace {

using controltest::ControlRoadTest;

HBITMAP OptionSolid(int width, int height, COLORREF colour) {
  const uint32_t pixel = (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, pixel);
  return CreateBitmap(width, height, 1, 32, pixels.data());
}

bool HasWindowStyle(HWND hwnd, DWORD bits) {
  return (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & bits) == bits;
}

void AddWindowStyle(HWND hwnd, DWORD bits) {
  SetWindowLongW(hwnd, GWL_STYLE, GetWindowLongW(hwnd, GWL_STYLE) | static_cast<LONG>(bits));
}

class PictureOptionButtons : public ControlRoadTest {
 protected:
  BWPictureOptionButton10& Option(UINT id, LONG left) {
    CBxAliasWnd& wrapper = Make(u"BWPictureOptionButton10", id, RECT{left, 10, left + 40, 50});
    // In the order of a dialog's template, as the dialog lays its items.
    SetWindowPos(wrapper.GetSafeHwnd(), HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return Control<BWPictureOptionButton10>(wrapper);
  }
  void Click(HWND hwnd) {
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  }
  std::vector<WORD> Codes(UINT id) const {
    std::vector<WORD> codes;
    for (WPARAM w : dialog_.commands) {
      if (LOWORD(w) == id) codes.push_back(HIWORD(w));
    }
    return codes;
  }
};

// In a group of three (the first with WS_GROUP, a fourth option after the
// group starting another), a click checks the option, unchecks the one
// that was checked, which loses the tab stop, and gives the tab stop to
// the new one; a second click only tells the parent again. Without any
// WS_GROUP before it an option only gains the tab stop.
TEST_F(PictureOptionButtons, CheckingOneUnchecksTheGroupAndTakesTheTabStop) {
  BWPictureOptionButton10& first = Option(400, 10);
  BWPictureOptionButton10& second = Option(401, 60);
  BWPictureOptionButton10& third = Option(402, 110);
  BWPictureOptionButton10& other = Option(403, 160);
  HWND a = first.GetSafeHwnd(), b = second.GetSafeHwnd(), c = third.GetSafeHwnd();
  HWND d = other.GetSafeHwnd();
  AddWindowStyle(a, WS_GROUP);
  AddWindowStyle(d, WS_GROUP);
  first.SetChecked(1, FALSE);
  other.SetChecked(1, FALSE);
  EXPECT_TRUE(HasWindowStyle(a, WS_TABSTOP));

  Click(b);
  EXPECT_EQ(second.GetChecked(), 1);
  EXPECT_TRUE(HasWindowStyle(b, WS_TABSTOP));
  EXPECT_EQ(first.GetChecked(), 0);
  EXPECT_FALSE(HasWindowStyle(a, WS_TABSTOP));
  EXPECT_EQ(third.GetChecked(), 0);
  EXPECT_EQ(other.GetChecked(), 1);  // another group
  EXPECT_TRUE(HasWindowStyle(d, WS_TABSTOP));
  EXPECT_EQ(Codes(401), std::vector<WORD>{BN_CLICKED});

  Click(b);
  EXPECT_EQ(second.GetChecked(), 1);
  EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(Codes(401), (std::vector<WORD>{BN_CLICKED, BN_CLICKED}));

  // No group start before it: nothing else is unchecked.
  SetWindowLongW(a, GWL_STYLE, GetWindowLongW(a, GWL_STYLE) & ~static_cast<LONG>(WS_GROUP));
  Click(c);
  EXPECT_EQ(third.GetChecked(), 1);
  EXPECT_TRUE(HasWindowStyle(c, WS_TABSTOP));
  EXPECT_EQ(second.GetChecked(), 1);
  EXPECT_TRUE(HasWindowStyle(b, WS_TABSTOP));
}

// BM_SETCHECK 1 checks the option and runs the group rule, answering 0;
// it tells a state change every time, even when nothing changed. BM_CLICK
// checks and sends BN_CLICKED; BM_SETCHECK with another value than 1
// unchecks and takes the tab stop away.
TEST_F(PictureOptionButtons, CheckMessagesRunTheGroupRuleAndTellEveryCall) {
  BWPictureOptionButton10& first = Option(430, 10);
  BWPictureOptionButton10& second = Option(431, 60);
  HWND a = first.GetSafeHwnd(), b = second.GetSafeHwnd();
  AddWindowStyle(a, WS_GROUP);
  first.SetChecked(1, FALSE);
  BwClearWinEventLog();
  EXPECT_EQ(SendMessageW(b, BM_SETCHECK, 1, 0), 0);
  EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), 0);
  EXPECT_FALSE(HasWindowStyle(a, WS_TABSTOP));
  EXPECT_TRUE(HasWindowStyle(b, WS_TABSTOP));
  EXPECT_EQ(CountWinEvents(b, EVENT_OBJECT_STATECHANGE), 1u);
  SendMessageW(b, BM_SETCHECK, 1, 0);
  EXPECT_EQ(CountWinEvents(b, EVENT_OBJECT_STATECHANGE), 2u);
  EXPECT_TRUE(Codes(431).empty());

  EXPECT_EQ(SendMessageW(a, BM_CLICK, 0, 0), 0);
  EXPECT_EQ(first.GetChecked(), 1);
  EXPECT_EQ(second.GetChecked(), 0);
  EXPECT_EQ(Codes(430), std::vector<WORD>{BN_CLICKED});
  SendMessageW(a, BM_SETCHECK, 2, 0);
  EXPECT_EQ(first.GetChecked(), 0);
  EXPECT_FALSE(HasWindowStyle(a, WS_TABSTOP));
}

// Made from a template item with WS_TABSTOP and a style low word, the
// option takes the low word as its style and leaves the tab stop to the
// group rule: its window loses WS_TABSTOP.
TEST_F(PictureOptionButtons, CreationTakesTheStyleAndDropsTheTabStop) {
  BxTemplateItem item;
  item.instance = AfxGetInstanceHandle();
  item.className = u"BWPictureOptionButton10";
  item.style = WS_VISIBLE | WS_TABSTOP | kOptionMasked;
  std::unique_ptr<CBxBuiltInCtrl> built;
  HWND hwnd = BxCreateDialogItem(item, dialog_.m_hWnd, 440, RECT{10, 10, 50, 50}, &built);
  ASSERT_NE(hwnd, nullptr);
  if (built) built_.push_back(std::move(built));
  EXPECT_FALSE(HasWindowStyle(hwnd, WS_TABSTOP));
  EXPECT_TRUE(HasWindowStyle(hwnd, WS_VISIBLE | kOptionMasked));
  IBxCtrl* part = FindNativeControl(hwnd);
  ASSERT_NE(part, nullptr);
  auto* option = dynamic_cast<BWPictureOptionButton10*>(part->Control());
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->OptionStyle(), kOptionMasked);
  EXPECT_EQ(SendMessageW(hwnd, WM_GETDLGCODE, 0, 0), 0x2040);
}

// A double click sends BN_DOUBLECLICKED and no BN_CLICKED for its release;
// the first click of it checked the option.
TEST_F(PictureOptionButtons, ADoubleClickIsToldOnceAsSuch) {
  BWPictureOptionButton10& option = Option(410, 10);
  HWND hwnd = option.GetSafeHwnd();
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(option.GetChecked(), 1);
  SendMessageW(hwnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(Codes(410), (std::vector<WORD>{BN_CLICKED, BN_DOUBLECLICKED}));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(option.Pressed());
  // The next plain click is a click again.
  Click(hwnd);
  EXPECT_EQ(Codes(410).back(), BN_CLICKED);
}

// The picture box is the picture and 4; without text 4 more, so 8 larger
// than the picture. Styles above 63 are ignored; BM_SETIMAGE with a kind
// that is neither bitmap nor icon empties the picture.
TEST_F(PictureOptionButtons, ThePictureBoxGrowsWithoutTextAndLargeStylesAreIgnored) {
  BWPictureOptionButton10& option = Option(420, 10);
  HWND hwnd = option.GetSafeHwnd();
  option.TakeBitmap(OptionSolid(10, 12, RGB(0, 0, 200)), FALSE);
  HDC dc = GetDC(hwnd);
  RECT box{}, text{};
  option.Layout(dc, &box, &text);
  EXPECT_EQ(box.right - box.left, 18);
  EXPECT_EQ(box.bottom - box.top, 20);
  SetWindowTextW(hwnd, u"A");
  option.Layout(dc, &box, &text);
  EXPECT_EQ(box.right - box.left, 14);
  EXPECT_EQ(box.bottom - box.top, 16);
  // Text below the box: the gap of 4 between them, 4 above the bottom.
  EXPECT_EQ(text.bottom, 40 - 4);
  EXPECT_EQ(box.bottom, text.top - 4);
  option.SetOptionStyle(kOptionMasked);
  option.Layout(dc, &box, &text);
  EXPECT_EQ(box.right - box.left, 5 + 4);
  option.SetOptionStyle(64);
  EXPECT_EQ(option.OptionStyle(), kOptionMasked);
  ReleaseDC(hwnd, dc);
  EXPECT_EQ(SendMessageW(hwnd, BM_SETIMAGE, 3, 198), 0);
  EXPECT_EQ(option.PictureBitmap(), nullptr);
}

// Unchecked the box is raised (the highlight at its top left), checked it
// has two rings of the selection colour, grey while disabled.
TEST_F(PictureOptionButtons, TheBoxIsRaisedOrRingedInTheSelectionColour) {
  BWPictureOptionButton10& option = Option(430, 10);
  HWND hwnd = option.GetSafeHwnd();
  option.TakeBitmap(OptionSolid(10, 10, RGB(0, 0, 200)), FALSE);
  const auto pixel = [&](int x, int y) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(dialog_.GetSafeHwnd());
    controltest::Pump();
    const testsupport::Picture picture =
        testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "picture_option.png");
    const uint32_t p = testsupport::WindowPicturePixel(hwnd, picture, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  HDC dc = GetDC(hwnd);
  RECT box{}, text{};
  option.Layout(dc, &box, &text);
  ReleaseDC(hwnd, dc);
  // No text: the rings start 2 inside the box.
  const int x = box.left + 2, y = box.top + 2;
  EXPECT_EQ(pixel(x + 1, y + 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  option.SetChecked(1, TRUE);
  EXPECT_EQ(pixel(x, y), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(pixel(x + 1, y + 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(pixel(box.right - 3, box.bottom - 3), GetSysColor(COLOR_HIGHLIGHT));
  EnableWindow(hwnd, FALSE);
  EXPECT_EQ(pixel(x, y), GetSysColor(COLOR_GRAYTEXT));
  // The picture at the interior's top left.
  EXPECT_EQ(pixel(x + 3, y + 3), RGB(0, 0, 200));
}

// BM_SETIMAGE kind 2 loads an icon group resource through the resource
// modules and kind 1 a bitmap; a missing one keeps the picture shown.
TEST_F(PictureOptionButtons, PicturesComeFromBitmapAndIconResources) {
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
  BWPictureOptionButton10& option = Option(440, 10);
  HWND hwnd = option.GetSafeHwnd();
  EXPECT_EQ(SendMessageW(hwnd, BM_SETIMAGE, kPictureIcon, 400), 1);
  HICON icon = option.PictureIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(option.PictureBitmap(), nullptr);
  EXPECT_EQ(SendMessageW(hwnd, BM_SETIMAGE, kPictureIcon, 999), 0);
  EXPECT_EQ(option.PictureIcon(), icon);
  EXPECT_EQ(SendMessageW(hwnd, BM_SETIMAGE, kPictureBitmap, 201), 1);
  EXPECT_NE(option.PictureBitmap(), nullptr);
  EXPECT_EQ(option.PictureIcon(), nullptr);
  EXPECT_EQ(SendMessageW(hwnd, BM_SETIMAGE, kPictureBitmap, 203), 0);
  EXPECT_NE(option.PictureBitmap(), nullptr);
}

}  // namespace
