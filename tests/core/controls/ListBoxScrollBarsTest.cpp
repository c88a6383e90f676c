// The built-in list box's horizontal bar: when it shows, its range and page
// from the extent, its page and thumb steps, and the corner it leaves with
// the vertical bar.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BWListBox10.h"
#include "ControlRoad.h"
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
  static bool Shows(HWND hwnd, DWORD bar) {
    return (static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)) & bar) != 0;
  }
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
    EXPECT_EQ(Shows(hwnd, WS_HSCROLL), c.shown);
    if (!c.shown) continue;
    EXPECT_EQ(BwScrollBarDisabledArrows(hwnd, SB_HORZ), c.enabled ? 0u : ESB_DISABLE_BOTH);
    SCROLLINFO info{sizeof info, SIF_ALL};
    GetScrollInfo(hwnd, SB_HORZ, &info);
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
  ASSERT_TRUE(Shows(hwnd, WS_HSCROLL));
  const int w = AreaWidth(hwnd);
  const int extent = static_cast<int>(SendMessageW(hwnd, LB_GETHORIZONTALEXTENT, 0, 0)) + w - 2;
  // Page right: w - w / 5, or to the end when that passes it.
  SendMessageW(hwnd, WM_HSCROLL, SB_PAGERIGHT, 0);
  const int first = 2 * w - w / 5 >= extent ? extent - w : w - w / 5;
  EXPECT_EQ(Offset(list), -first);
  EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), first);
  // Page left back to the start, not past it.
  SendMessageW(hwnd, WM_HSCROLL, SB_PAGELEFT, 0);
  EXPECT_EQ(Offset(list), 0);
  EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 0);
  SendMessageW(hwnd, WM_HSCROLL, SB_PAGELEFT, 0);
  EXPECT_EQ(Offset(list), 0);
  // The thumb: the offset becomes -position.
  SendMessageW(hwnd, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 17), 0);
  EXPECT_EQ(Offset(list), -17);
  EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 17);
  // Sizing the list takes the offset back to 0.
  SetWindowPos(hwnd, nullptr, 0, 0, 180, 100, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Offset(list), 0);
  EXPECT_EQ(GetScrollPos(hwnd, SB_HORZ), 0);
}

TEST_F(ListBoxScrollBars, BothBarsLeaveAButtonFaceCornerAndKeepLinesAboveTheBar) {
  CBxAliasWnd& list = MakeList(30, kLong, true, true);
  HWND hwnd = list.GetSafeHwnd();
  ASSERT_TRUE(Shows(hwnd, WS_HSCROLL));
  ASSERT_TRUE(Shows(hwnd, WS_VSCROLL));
  RECT window{};
  GetWindowRect(hwnd, &window);
  HDC dc = GetWindowDC(hwnd);
  const int w = window.right - window.left, h = window.bottom - window.top;
  EXPECT_EQ(GetPixel(dc, w - 2, h - 2), GetSysColor(COLOR_BTNFACE));
  ReleaseDC(hwnd, dc);
  // The vertical bar's page counts the cells above the horizontal bar.
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_EQ(client.bottom, 100 - GetSystemMetrics(SM_CYHSCROLL));
  RECT item{};
  SendMessageW(hwnd, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  SCROLLINFO info{sizeof info, SIF_PAGE};
  GetScrollInfo(hwnd, SB_VERT, &info);
  EXPECT_EQ(info.nPage, static_cast<UINT>((client.bottom - 4) / (item.bottom - item.top)));
  // A list too low for a line besides the bar shows none.
  SetWindowPos(hwnd, nullptr, 0, 0, 200, GetSystemMetrics(SM_CYHSCROLL) + 6,
               SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_FALSE(Shows(hwnd, WS_HSCROLL));
}

}  // namespace
