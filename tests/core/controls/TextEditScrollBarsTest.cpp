// The text edit's scroll bars: child bar windows of the field made as its
// ScrollBars property asks, their ranges from the text, scrolling by their
// arrows, and disabling.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BWEditText10.h"
#include "ControlRoad.h"
#include "win/Input.h"
#include "win/ScrollBarControl.h"
#include "win/SystemInfo.h"

namespace {

using controltest::ControlRoadTest;

class TextEditScrollBars : public ControlRoadTest {
 protected:
  // A multi-line field of 200 by 100 pixels at (10, 10) of the dialog.
  CBxAliasWnd& MakeField(short bars) {
    CBxAliasWnd& wrapper = Make(u"BWEditText10", 7, {10, 10, 210, 110});
    wrapper.SetProperty(1, VT_BOOL, TRUE);
    wrapper.SetProperty(3, VT_I2, bars);
    return wrapper;
  }
  BWEditText10& Edit(CBxAliasWnd& wrapper) { return Control<BWEditText10>(wrapper); }
  // The field's child windows of the scroll-bar class, by their style.
  static HWND BarOf(HWND field, DWORD kind) {
    for (HWND child = GetWindow(field, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      const auto style = static_cast<DWORD>(GetWindowLongW(child, GWL_STYLE));
      if (kind == SBS_SIZEBOX ? (style & SBS_SIZEBOX) != 0
                              : !(style & SBS_SIZEBOX) && (style & SBS_VERT) == kind) {
        return child;
      }
    }
    return nullptr;
  }
  static int ChildCount(HWND field) {
    int count = 0;
    for (HWND child = GetWindow(field, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      ++count;
    return count;
  }
  // The bar's rectangle in the field's client coordinates.
  static RECT PlaceOf(HWND bar) {
    RECT r{};
    GetWindowRect(bar, &r);
    ScreenToClient(GetParent(bar), reinterpret_cast<POINT*>(&r.left));
    ScreenToClient(GetParent(bar), reinterpret_cast<POINT*>(&r.right));
    return r;
  }
  static SIZE ClientSize(HWND field) {
    RECT r{};
    GetClientRect(field, &r);
    return SIZE{r.right, r.bottom};
  }
  static void ExpectRect(const RECT& r, LONG left, LONG top, LONG right, LONG bottom) {
    EXPECT_EQ(r.left, left);
    EXPECT_EQ(r.top, top);
    EXPECT_EQ(r.right, right);
    EXPECT_EQ(r.bottom, bottom);
  }
  static void ClickAt(const RECT& screen, int x, int y) {
    BwFeedMouseMove(screen.left + x, screen.top + y);
    BwFeedMouseButton(VK_LBUTTON, true);
    BwFeedMouseButton(VK_LBUTTON, false);
    Pump();
  }
  static void Pump() {
    MSG msg{};
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  }
  // The field's pixels, row by row.
  static std::vector<COLORREF> Picture(HWND field) {
    RECT client{};
    GetClientRect(field, &client);
    HDC dc = GetDC(field);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(field, dc);
    return pixels;
  }
  // The font the field measures with: its parent's, else the GUI font.
  static HFONT FieldFont(HWND field) {
    auto font = reinterpret_cast<HFONT>(SendMessageW(GetParent(field), WM_GETFONT, 0, 0));
    return font ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  }
  static std::u16string Lines(int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i) text += u"line " + std::u16string(1, u'a' + i % 26) + u"\r\n";
    return text;
  }
};

TEST_F(TextEditScrollBars, ALongTextShowsAnEnabledVerticalBarRangingOverItsLines) {
  CBxAliasWnd& wrapper = MakeField(2);
  HWND field = wrapper.GetSafeHwnd();
  wrapper.SetEditTextDirect(Lines(30).c_str());
  HWND bar = BarOf(field, SBS_VERT);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(BarOf(field, SBS_HORZ), nullptr);
  EXPECT_EQ(BarOf(field, SBS_SIZEBOX), nullptr);
  EXPECT_TRUE(IsWindowVisible(bar));
  // Along the right edge inside the sunken border (2 pixels), the text
  // rectangle ending at its inner edge.
  const int cx = GetSystemMetrics(SM_CXVSCROLL);
  const SIZE size = ClientSize(field);
  ExpectRect(PlaceOf(bar), size.cx - 2 - cx, 2, size.cx - 2, size.cy - 2);
  EXPECT_EQ(Edit(wrapper).Engine().TextRect().right, size.cx - 2 - cx);
  // 31 display lines (the last one empty): 0 to 30 at the top line.
  SCROLLINFO info{sizeof info, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 30);
  EXPECT_EQ(info.nPage, 0u);
  EXPECT_EQ(info.nPos, Edit(wrapper).Engine().GetTopLine());
  EXPECT_EQ(BwScrollBarDisabledArrows(bar, SB_CTL), 0u);
  EXPECT_TRUE(IsWindowEnabled(bar));
}

// The lines still shown move by ScrollDC; the field then looks as after
// drawing it whole.
TEST_F(TextEditScrollBars, TheBarsDownArrowScrollsOneLineAndTheCaretLineStays) {
  CBxAliasWnd& wrapper = MakeField(2);
  HWND field = wrapper.GetSafeHwnd();
  wrapper.SetEditTextDirect(Lines(30).c_str());
  SetFocus(field);
  // Ctrl+Home: the caret and the view at the first line.
  BwFeedKey(VK_CONTROL, true);
  BwFeedKey(VK_HOME, true);
  BwFeedKey(VK_HOME, false);
  BwFeedKey(VK_CONTROL, false);
  Pump();
  UpdateWindow(field);
  const CBxTextEngine& engine = Edit(wrapper).Engine();
  ASSERT_EQ(engine.GetTopLine(), 0);
  ASSERT_EQ(engine.GetCaretLine(), 0);
  HWND bar = BarOf(field, SBS_VERT);
  ASSERT_NE(bar, nullptr);
  RECT screen{};
  GetWindowRect(bar, &screen);
  const int cx = screen.right - screen.left;
  ClickAt(screen, cx / 2, screen.bottom - screen.top - 2);
  EXPECT_EQ(engine.GetTopLine(), 1);
  EXPECT_EQ(engine.GetCaretLine(), 0);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);
  EXPECT_EQ(GetFocus(), field);
  UpdateWindow(field);
  const std::vector<COLORREF> scrolled = Picture(field);
  InvalidateRect(field, nullptr, TRUE);
  UpdateWindow(field);
  EXPECT_EQ(scrolled, Picture(field));
  // The up arrow back to the first line.
  ClickAt(screen, cx / 2, 2);
  EXPECT_EQ(engine.GetTopLine(), 0);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 0);
}

TEST_F(TextEditScrollBars, ATextThatCannotScrollAndADisabledFieldDisableTheBars) {
  CBxAliasWnd& wrapper = MakeField(3);
  HWND field = wrapper.GetSafeHwnd();
  HWND vertical = BarOf(field, SBS_VERT);
  HWND horizontal = BarOf(field, SBS_HORZ);
  ASSERT_NE(vertical, nullptr);
  ASSERT_NE(horizontal, nullptr);
  // Empty: one line, no width.
  EXPECT_EQ(BwScrollBarDisabledArrows(vertical, SB_CTL), ESB_DISABLE_BOTH);
  EXPECT_EQ(BwScrollBarDisabledArrows(horizontal, SB_CTL), ESB_DISABLE_BOTH);
  // Two lines, one as wide as its letters: both can scroll.
  wrapper.SetEditTextDirect(u"wide\r\nx");
  EXPECT_EQ(BwScrollBarDisabledArrows(vertical, SB_CTL), 0u);
  EXPECT_EQ(BwScrollBarDisabledArrows(horizontal, SB_CTL), 0u);
  int min = -1, max = -1;
  GetScrollRange(horizontal, SB_CTL, &min, &max);
  SIZE size{};
  HDC dc = GetDC(field);
  SelectObject(dc, FieldFont(field));
  GetTextExtentPoint32W(dc, u"wide", 4, &size);
  ReleaseDC(field, dc);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, size.cx - 1);
  // A disabled field disables both, and enabling it enables them again.
  EnableWindow(field, FALSE);
  EXPECT_EQ(BwScrollBarDisabledArrows(vertical, SB_CTL), ESB_DISABLE_BOTH);
  EXPECT_EQ(BwScrollBarDisabledArrows(horizontal, SB_CTL), ESB_DISABLE_BOTH);
  EnableWindow(field, TRUE);
  EXPECT_EQ(BwScrollBarDisabledArrows(vertical, SB_CTL), 0u);
  // Back to one line: the vertical bar cannot scroll.
  wrapper.SetEditTextDirect(u"wide");
  EXPECT_EQ(BwScrollBarDisabledArrows(vertical, SB_CTL), ESB_DISABLE_BOTH);
  EXPECT_EQ(BwScrollBarDisabledArrows(horizontal, SB_CTL), 0u);
}

TEST_F(TextEditScrollBars, BothBarsStopAtACornerHoldingADisabledSizeBox) {
  CBxAliasWnd& wrapper = MakeField(3);
  HWND field = wrapper.GetSafeHwnd();
  const int cx = GetSystemMetrics(SM_CXVSCROLL), cy = GetSystemMetrics(SM_CYHSCROLL);
  struct Case {
    short border;
    int inset;
  };
  for (const Case& c : {Case{1, 2}, Case{2, 1}, Case{0, 0}}) {
    SCOPED_TRACE(c.border);
    wrapper.SetProperty(12, VT_I2, c.border);
    const int i = c.inset;
    const LONG w = ClientSize(field).cx, h = ClientSize(field).cy;
    ASSERT_EQ(ChildCount(field), 3);
    ExpectRect(PlaceOf(BarOf(field, SBS_VERT)), w - i - cx, i, w - i, h - i - cy);
    ExpectRect(PlaceOf(BarOf(field, SBS_HORZ)), i, h - i - cy, w - i - cx, h - i);
    HWND box = BarOf(field, SBS_SIZEBOX);
    ExpectRect(PlaceOf(box), w - i - cx, h - i - cy, w - i, h - i);
    EXPECT_FALSE(IsWindowEnabled(box));
    const RECT text = Edit(wrapper).Engine().TextRect();
    EXPECT_EQ(text.right, w - i - cx);
    EXPECT_EQ(text.bottom, h - i - cy);
  }
  // A resized field moves them along.
  SetWindowPos(field, nullptr, 0, 0, 150, 80, SWP_NOMOVE | SWP_NOZORDER);
  const LONG w = ClientSize(field).cx, h = ClientSize(field).cy;
  ExpectRect(PlaceOf(BarOf(field, SBS_SIZEBOX)), w - cx, h - cy, w, h);
  // The style asking for fewer bars destroys the others.
  wrapper.SetProperty(3, VT_I2, short{1});
  EXPECT_EQ(ChildCount(field), 1);
  EXPECT_NE(BarOf(field, SBS_HORZ), nullptr);
  ExpectRect(PlaceOf(BarOf(field, SBS_HORZ)), 0, h - cy, w, h);
  wrapper.SetProperty(3, VT_I2, short{0});
  EXPECT_EQ(ChildCount(field), 0);
}

TEST_F(TextEditScrollBars, TheHorizontalBarsArrowsScrollByAnAverageCharacter) {
  CBxAliasWnd& wrapper = MakeField(1);
  HWND field = wrapper.GetSafeHwnd();
  wrapper.SetEditTextDirect(std::u16string(100, u'm').c_str());
  wrapper.SetEditModeA(TRUE);  // read-only: the view alone moves
  SendMessageW(field, WM_HSCROLL, SB_LEFT, 0);
  const CBxTextEngine& engine = Edit(wrapper).Engine();
  ASSERT_EQ(engine.OriginX(), 0);
  HWND bar = BarOf(field, SBS_HORZ);
  ASSERT_NE(bar, nullptr);
  RECT screen{};
  GetWindowRect(bar, &screen);
  TEXTMETRICW metrics{};
  HDC dc = GetDC(field);
  SelectObject(dc, FieldFont(field));
  GetTextMetricsW(dc, &metrics);
  ReleaseDC(field, dc);
  ClickAt(screen, screen.right - screen.left - 2, (screen.bottom - screen.top) / 2);
  EXPECT_EQ(engine.OriginX(), -metrics.tmAveCharWidth);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), metrics.tmAveCharWidth);
}

}  // namespace
