// The built-in list box's horizontal bar: when it shows, its range and page
// from the extent, its page and thumb steps, and the corner it leaves with
// the vertical bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BWListBox10.h"
#include "ControlRoad.h"
#include "ListBoxBars.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "win/Gdi.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"

namespace {

using controltest::ControlRoadTest;

constexpr char kLong[] = "a rather long item text that runs well past the right edge ";

class ListBoxScrollBars : public ControlRoadTest {
 protected:
  CBxAliasWnd& MakeList(int items, const char* prefix, bool horizontalBar, bool autoExtent) {
    CBxAliasWnd& list = Make(u"{30B6FFE3-27E8-11D0-A8E8-0020AFD8084B}", 7, {10, 10, 210, 110});
    HWND hwnd = list.GetSafeHwnd();
    IBxCtrl* part = FindNativeControl(hwnd);
    part->InvokeHelper(4, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4, horizontalBar ? 1L : 0L);
    part->InvokeHelper(7, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4, autoExtent ? 1L : 0L);
    for (int i = 0; i < items; ++i) {
      const std::string text = prefix + std::to_string(i);
      SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    UpdateWindow(hwnd);
    return list;
  }
  static HWND Bar(HWND hwnd, bool vertical) { return controltest::ListBoxBar(hwnd, vertical); }
  static LONG Offset(CBxAliasWnd& list) {
    LONG offset = 1;
    list.GetProperty(13, VT_I4, &offset);
    return offset;
  }
  // The items area's width: the client area less the margins.
  static int AreaWidth(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    return client.right - 4;
  }
};

TEST_F(ListBoxScrollBars, TheHorizontalBarShowsAsItsBitsAndTheExtentAsk) {
  struct Case {
    const char* prefix;
    bool bar, autoExtent;
    bool shown, enabled;
  };
  const Case cases[] = {
      {kLong, true, true, true, true},     // wider than the area
      {"a", true, true, false, false},     // the extent fits: no bar
      {"a", true, false, true, false},     // no extent rule: shown, disabled
      {kLong, false, true, false, false},  // not allowed
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.prefix) + (c.bar ? " bar" : "") + (c.autoExtent ? " auto" : ""));
    CBxAliasWnd& list = MakeList(3, c.prefix, c.bar, c.autoExtent);
    HWND hwnd = list.GetSafeHwnd();
    EXPECT_EQ(Bar(hwnd, false) != nullptr, c.shown);
    if (!c.shown) continue;
    // (A disabled bar is a disabled window too.)
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(Bar(hwnd, false), GWL_STYLE)) & ~WS_DISABLED,
              0x54000004u);
    EXPECT_EQ(BwScrollBarDisabledArrows(Bar(hwnd, false), SB_CTL),
              c.enabled ? 0u : ESB_DISABLE_BOTH);
    SCROLLINFO info{sizeof info, SIF_ALL};
    GetScrollInfo(Bar(hwnd, false), SB_CTL, &info);
    if (c.enabled) {
      // Range 0 to extent + 2, page the area's width + 1: the positions
      // past the page are those LB_GETHORIZONTALEXTENT (extent - width + 2)
      // answers.
      const LRESULT beyond = SendMessageW(hwnd, LB_GETHORIZONTALEXTENT, 0, 0);
      ASSERT_GT(beyond, 0);
      EXPECT_EQ(info.nPage, static_cast<UINT>(AreaWidth(hwnd) + 1));
      EXPECT_EQ(info.nMax - static_cast<int>(info.nPage) + 1, beyond);
      EXPECT_EQ(info.nPos, 0);
    } else {
      EXPECT_EQ(info.nMax, 0);
      EXPECT_EQ(info.nPage, 0u);
    }
  }
}

TEST_F(ListBoxScrollBars, PageAndThumbStepsMoveTheOffsetAndTheThumbFollows) {
  CBxAliasWnd& list = MakeList(3, kLong, true, true);
  HWND hwnd = list.GetSafeHwnd();
  ASSERT_NE(Bar(hwnd, false), nullptr);
  const int w = AreaWidth(hwnd);
  const int extent = static_cast<int>(SendMessageW(hwnd, LB_GETHORIZONTALEXTENT, 0, 0)) + w - 2;
  // Page right: w - w / 5, or to the end when that passes it.
  SendMessageW(hwnd, WM_HSCROLL, SB_PAGERIGHT, 0);
  const int first = 2 * w - w / 5 >= extent ? extent - w : w - w / 5;
  EXPECT_EQ(Offset(list), -first);
  EXPECT_EQ(GetScrollPos(Bar(hwnd, false), SB_CTL), first);
  // Page left back to the start, not past it.
  SendMessageW(hwnd, WM_HSCROLL, SB_PAGELEFT, 0);
  EXPECT_EQ(Offset(list), 0);
  EXPECT_EQ(GetScrollPos(Bar(hwnd, false), SB_CTL), 0);
  SendMessageW(hwnd, WM_HSCROLL, SB_PAGELEFT, 0);
  EXPECT_EQ(Offset(list), 0);
  // The thumb: the offset becomes -position.
  SendMessageW(hwnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 17), 0);
  EXPECT_EQ(Offset(list), -17);
  EXPECT_EQ(GetScrollPos(Bar(hwnd, false), SB_CTL), 17);
  // Sizing the list takes the offset back to 0.
  SetWindowPos(hwnd, nullptr, 0, 0, 180, 100, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Offset(list), 0);
  EXPECT_EQ(GetScrollPos(Bar(hwnd, false), SB_CTL), 0);
}

TEST_F(ListBoxScrollBars, BothBarsLeaveAButtonFaceCornerAndKeepLinesAboveTheBar) {
  CBxAliasWnd& list = MakeList(30, kLong, true, true);
  HWND hwnd = list.GetSafeHwnd();
  ASSERT_NE(Bar(hwnd, false), nullptr);
  ASSERT_NE(Bar(hwnd, true), nullptr);
  RECT client{};
  GetClientRect(hwnd, &client);
  HDC dc = GetDC(hwnd);
  EXPECT_EQ(GetPixel(dc, client.right - 3, client.bottom - 3), GetSysColor(COLOR_BTNFACE));
  ReleaseDC(hwnd, dc);
  // The vertical bar's page counts the cells above the horizontal bar.
  const int cy = GetSystemMetrics(SM_CYHSCROLL);
  RECT item{}, bar{};
  SendMessageW(hwnd, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  SCROLLINFO info{sizeof info, SIF_PAGE};
  GetScrollInfo(Bar(hwnd, true), SB_CTL, &info);
  EXPECT_EQ(info.nPage, static_cast<UINT>((client.bottom - 4 - cy) / (item.bottom - item.top)));
  // The horizontal bar along the bottom inside the frame, short of the
  // vertical one.
  GetWindowRect(Bar(hwnd, false), &bar);
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&bar), 2);
  EXPECT_EQ(bar.bottom, client.bottom - 2);
  EXPECT_EQ(bar.top, client.bottom - 2 - cy);
  EXPECT_EQ(bar.right, client.right - 2 - (GetSystemMetrics(SM_CXVSCROLL) - 1));
  // A list too low for a line besides the bar shows none.
  SetWindowPos(hwnd, nullptr, 0, 0, 200, GetSystemMetrics(SM_CYHSCROLL) + 6,
               SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Bar(hwnd, false), nullptr);
}

// Both bars inside the sunken frame, the button-face square where they
// meet, the rows above the horizontal bar; scrolled a page down and to the
// right.
TEST_F(ListBoxScrollBars, APictureOfBothBarsMatchesItsReference) {
  CBxAliasWnd& list = MakeList(30, kLong, true, true);
  HWND hwnd = list.GetSafeHwnd();
  ASSERT_NE(Bar(hwnd, true), nullptr);
  ASSERT_NE(Bar(hwnd, false), nullptr);
  SendMessageW(hwnd, WM_VSCROLL, SB_PAGEDOWN, 0);
  SendMessageW(hwnd, WM_HSCROLL, SB_LINERIGHT, 0);
  UpdateWindow(hwnd);
  controltest::Pump();
  const testsupport::Picture written = testsupport::WrittenWindowPicture(hwnd, "list_box_bars.png");
  const testsupport::Picture picture = testsupport::WindowClientPicture(hwnd, written);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/list_box_bars.png"));
}

}  // namespace
