// Scrolling the built-in list box by whole rows and sideways moves the
// pixels still shown and paints only what came into view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BWListBox10.h"
#include "ControlRoad.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"

namespace {

using controltest::ControlRoadTest;

constexpr COLORREF kMarker = RGB(1, 200, 3);

class ListBoxScrollPixels : public ControlRoadTest {
 protected:
  // A list of 30 items, painted, with the top index at 10.
  HWND MakeFilledList(const char* prefix = "item ") {
    CBxAliasWnd& list = Make(u"{30B6FFE3-27E8-11D0-A8E8-0020AFD8084B}", 7, {10, 10, 210, 110});
    list_ = &list;
    HWND hwnd = list.GetSafeHwnd();
    for (int i = 0; i < 30; ++i) {
      const std::string text = prefix + std::to_string(i);
      SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(hwnd, LB_SETTOPINDEX, 10, 0);
    UpdateWindow(hwnd);
    RECT item{};
    SendMessageW(hwnd, LB_GETITEMRECT, 10, reinterpret_cast<LPARAM>(&item));
    lineHeight_ = item.bottom - item.top;
    RECT client{};
    GetClientRect(hwnd, &client);
    // Right of the texts, in the middle row.
    marker_ = POINT{client.right - 30, client.bottom / 2};
    return hwnd;
  }
  void PutMarker(HWND hwnd) const {
    HDC dc = GetDC(hwnd);
    SetPixel(dc, marker_.x, marker_.y, kMarker);
    ReleaseDC(hwnd, dc);
  }
  static COLORREF PixelAt(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    const COLORREF colour = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return colour;
  }
  static std::vector<COLORREF> Picture(HWND hwnd) {
    RECT client{};
    GetClientRect(hwnd, &client);
    HDC dc = GetDC(hwnd);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) pixels.push_back(GetPixel(dc, x, y));
    ReleaseDC(hwnd, dc);
    return pixels;
  }
  // The picture equals the list painted whole.
  static void ExpectLikeAFullPaint(HWND hwnd) {
    const std::vector<COLORREF> scrolled = Picture(hwnd);
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
    EXPECT_EQ(scrolled, Picture(hwnd));
  }

  CBxAliasWnd* list_ = nullptr;
  int lineHeight_ = 0;
  POINT marker_{};
};

// A pixel drawn into the list moves with its row: it was moved, not
// painted anew.
TEST_F(ListBoxScrollPixels, LineStepsAndShortThumbMovesMoveTheRowsStillShown) {
  HWND hwnd = MakeFilledList();
  ASSERT_GT(lineHeight_, 0);
  struct Case {
    WPARAM command;
    int top;
    int rowsUp;  // rows the pixels move up (negative: down)
  };
  const Case cases[] = {{SB_LINEDOWN, 11, 1},
                        {SB_LINEUP, 10, -1},
                        {MAKEWPARAM(SB_THUMBPOSITION, 12), 12, 2},
                        {MAKEWPARAM(SB_THUMBPOSITION, 11), 11, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    PutMarker(hwnd);
    SendMessageW(hwnd, WM_VSCROLL, c.command, 0);
    ASSERT_EQ(SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0), c.top);
    EXPECT_EQ(PixelAt(hwnd, marker_.x, marker_.y - c.rowsUp * lineHeight_), kMarker);
    // Apart from the marker the list looks as painted whole.
    HDC dc = GetDC(hwnd);
    SetPixel(dc, marker_.x, marker_.y - c.rowsUp * lineHeight_,
             PixelAt(hwnd, marker_.x - 1, marker_.y - c.rowsUp * lineHeight_));
    ReleaseDC(hwnd, dc);
    ExpectLikeAFullPaint(hwnd);
  }
}

TEST_F(ListBoxScrollPixels, PendingDamageOrALongJumpPaintsTheListWhole) {
  HWND hwnd = MakeFilledList();
  // A part waiting to be painted: the pixels are not moved.
  PutMarker(hwnd);
  RECT small{0, 0, 4, 4};
  InvalidateRect(hwnd, &small, FALSE);
  SendMessageW(hwnd, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_NE(PixelAt(hwnd, marker_.x, marker_.y - lineHeight_), kMarker);
  EXPECT_NE(PixelAt(hwnd, marker_.x, marker_.y), kMarker);
  ExpectLikeAFullPaint(hwnd);
  // A thumb move past the rows shown paints everything anew.
  PutMarker(hwnd);
  SendMessageW(hwnd, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 25), 0);
  UpdateWindow(hwnd);
  EXPECT_NE(PixelAt(hwnd, marker_.x, marker_.y), kMarker);
  ExpectLikeAFullPaint(hwnd);
}

// Arrowing down past the last row shown moves the rows up by one, the new
// focus item painted in the uncovered strip.
TEST_F(ListBoxScrollPixels, ArrowingPastTheLastRowMovesTheRowsStillShown) {
  HWND hwnd = MakeFilledList();
  SendMessageW(hwnd, LB_SETCURSEL, 10, 0);
  SetFocus(hwnd);
  UpdateWindow(hwnd);
  bool scrolled = false;
  for (int step = 0; step < 20 && !scrolled; ++step) {
    PutMarker(hwnd);
    SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    if (SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0) == 10) {
      UpdateWindow(hwnd);
      continue;
    }
    scrolled = true;
    EXPECT_EQ(SendMessageW(hwnd, LB_GETTOPINDEX, 0, 0), 11);
    const int y = marker_.y - lineHeight_;
    EXPECT_EQ(PixelAt(hwnd, marker_.x, y), kMarker);
    HDC dc = GetDC(hwnd);
    SetPixel(dc, marker_.x, y, PixelAt(hwnd, marker_.x - 1, y));
    ReleaseDC(hwnd, dc);
    ExpectLikeAFullPaint(hwnd);
  }
  EXPECT_TRUE(scrolled);
}

// Sideways with the focus: the focus rectangle is taken off before the
// pixels move and drawn again after, so the list looks as painted whole.
TEST_F(ListBoxScrollPixels, SidewaysStepsKeepTheFocusMarkWhole) {
  HWND hwnd = MakeFilledList("a rather long item text that runs past the right edge ");
  IBxCtrl* part = FindNativeControl(hwnd);
  ASSERT_EQ(part->InvokeHelper(7, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4, 1L), S_OK);
  SendMessageW(hwnd, LB_SETCURSEL, 12, 0);
  SetFocus(hwnd);
  UpdateWindow(hwnd);
  LONG offset = 0;
  for (WPARAM command : {SB_LINERIGHT, SB_LINERIGHT, SB_LINELEFT}) {
    SCOPED_TRACE(command);
    list_->GetProperty(13, VT_I4, &offset);
    const LONG before = offset;
    SendMessageW(hwnd, WM_HSCROLL, command, 0);
    list_->GetProperty(13, VT_I4, &offset);
    EXPECT_NE(offset, before);
    ExpectLikeAFullPaint(hwnd);
  }
}

}  // namespace
