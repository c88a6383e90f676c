// The value edit as it looks: its sunken border, its background (the
// window colour, the button face while disabled) and its formatted value
// right-aligned before the spin buttons' place.
#include <gtest/gtest.h>

#include "BWEditValue10.h"
#include "ControlRoad.h"
#include "WindowPicture.h"
#include "win/SystemInfo.h"

namespace {

using controltest::ControlRoadTest;

class ValueEditPaint : public ControlRoadTest {};

TEST_F(ValueEditPaint, TheValueStandsRightAlignedInASunkenField) {
  CBxAliasWnd& spin = Make(u"BWEditValue10", 340, {10, 10, 110, 32});
  CBxAliasWnd& plain = Make(u"BWEditValue10", 341, {10, 40, 110, 62});
  CBxAliasWnd& disabled = Make(u"BWEditValue10", 342, {10, 70, 110, 92});
  for (CBxAliasWnd* edit : {&spin, &plain, &disabled}) {
    edit->SetProperty(25, VT_I2, 2);
    edit->SetProperty(0, VT_I4, 1234);
  }
  plain.SetProperty(3, VT_BOOL, FALSE);
  disabled.SetProperty(3, VT_BOOL, FALSE);
  EnableWindow(disabled.GetSafeHwnd(), FALSE);
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "value_edits.png");
  const auto pixel = [&](CBxAliasWnd& edit, int x, int y) {
    const uint32_t p = testsupport::WindowPicturePixel(edit.GetSafeHwnd(), written, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  // The rightmost ink of the text in a row band: the last column left of
  // end (the client's right border by default) holding the text colour.
  const auto lastInk = [&](CBxAliasWnd& edit, COLORREF ink, LONG end = -1) {
    RECT c{};
    GetClientRect(edit.GetSafeHwnd(), &c);
    LONG last = -1;
    for (LONG x = 3; x < (end < 0 ? c.right - 2 : end); ++x) {
      for (LONG y = 3; y < c.bottom - 3; ++y) {
        if (pixel(edit, x, y) == ink) last = x;
      }
    }
    return last;
  };
  RECT c{};
  GetClientRect(plain.GetSafeHwnd(), &c);
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  EXPECT_EQ(pixel(plain, 0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(pixel(plain, c.right - 1, c.bottom - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(pixel(plain, 1, 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(pixel(plain, 4, 4), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(pixel(disabled, 4, 4), GetSysColor(COLOR_BTNFACE));
  // Without the spin buttons the text ends just before the right border;
  // with them it ends before their place.
  const LONG plainEnd = lastInk(plain, text);
  EXPECT_GE(plainEnd, c.right - 6);
  EXPECT_LT(plainEnd, c.right - 2);
  const RECT spinPlace = Control<BWEditValue10>(spin).SpinRect();
  ASSERT_FALSE(IsRectEmpty(&spinPlace));
  // Up to the buttons' raised left edge no text ink; the arrows are drawn
  // in the button text colour inside the place.
  EXPECT_LT(lastInk(spin, text, spinPlace.left + 1), spinPlace.left);
  EXPECT_GT(lastInk(spin, text, spinPlace.left + 1), spinPlace.left - 8);
  EXPECT_GT(lastInk(spin, GetSysColor(COLOR_BTNTEXT), spinPlace.right), spinPlace.left);
  EXPECT_GT(lastInk(disabled, GetSysColor(COLOR_GRAYTEXT)), 0);
  testsupport::Picture picture;
  picture.width = 120;
  picture.height = 100;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x)
      picture.pixels.push_back(
          testsupport::WindowPicturePixel(dialog_.GetSafeHwnd(), written, x, y));
  }
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/value_edits.png"));
}

// A key draws the text area at once, as a later paint would draw it.
TEST_F(ValueEditPaint, AKeyDrawsTheTextAtOnce) {
  CBxAliasWnd& edit = Make(u"BWEditValue10", 343, {10, 10, 110, 32});
  HWND hwnd = edit.GetSafeHwnd();
  SetFocus(hwnd);
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  ASSERT_TRUE(NothingPending(hwnd));
  const testsupport::Picture before =
      testsupport::WrittenWindowPicture(hwnd, "value_edit_before_key.png");
  SendMessageW(hwnd, WM_KEYDOWN, '7', 0);
  EXPECT_TRUE(NothingPending(hwnd));
  const testsupport::Picture typed =
      testsupport::WrittenWindowPicture(hwnd, "value_edit_typed.png");
  EXPECT_GT(testsupport::DifferentPixels(before, typed), 0u);
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  const testsupport::Picture repainted =
      testsupport::WrittenWindowPicture(hwnd, "value_edit_repainted.png");
  EXPECT_EQ(testsupport::DifferentPixels(typed, repainted), 0u);
}

}  // namespace
