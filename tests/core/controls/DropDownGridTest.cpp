// The drop-down grid and the closed select it belongs to: the grid's
// shape and moves, its scroll bar, where it opens, and what the closed
// control does with clicks, keys, drags and the wheel.
#include <gtest/gtest.h>

#include <vector>

#include "ControlRoad.h"
#include "DropDownSelects.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"

namespace {

using controltest::ControlRoadTest;
using Seen = std::vector<std::pair<DISPID, std::vector<LONG>>>;

class DropDownGridTest : public ControlRoadTest {
 protected:
  // A colour picker holding n colours 1 .. n.
  CBxAliasWnd& Colours(int n, UINT id = 60, RECT rect = {10, 10, 150, 34}) {
    CBxAliasWnd& select = Make(u"BWDropDownColorSelect10", id, rect);
    core::CBxColorPalette palette;
    std::vector<uint32_t> colours;
    for (int c = 1; c <= n; ++c) colours.push_back(static_cast<uint32_t>(c));
    palette.SetColors(colours);
    SetObject(select, 1, &palette);
    return select;
  }
  static BWDropDownColorSelect10& Picker(CBxAliasWnd& select) {
    return Control<BWDropDownColorSelect10>(select);
  }
  Seen Events() const {
    Seen seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.dispid > 0) seen.emplace_back(e.dispid, e.args);
    }
    return seen;
  }
  static void Key(HWND hwnd, BYTE key) {
    SendMessageW(hwnd, WM_KEYDOWN, key, 0);
    controltest::Pump();
  }
  static RECT Screen() {
    RECT screen{};
    HDC dc = GetDC(nullptr);
    GetClipBox(dc, &screen);
    ReleaseDC(nullptr, dc);
    return screen;
  }
};

// 10 items in 8 columns with 18 lines shown: two lines, no scroll bar;
// the moves stop at the edges, and Down from above the part-filled last
// line takes its last cell.
TEST_F(DropDownGridTest, TenItemsInEightColumnsMakeTwoLinesAndStopAtTheEdges) {
  CBxAliasWnd& select = Colours(10);
  BWDropDownColorSelect10& picker = Picker(select);
  CBxDropDownGrid& grid = picker.Grid();
  EXPECT_EQ(grid.VisibleLines(), 18);
  EXPECT_EQ(grid.Columns(), 8);
  ASSERT_TRUE(picker.DropDown());
  HWND window = picker.DropDownWindow();
  RECT client{};
  GetClientRect(window, &client);
  EXPECT_EQ(client.bottom, 2 * 1 + 2 * 14);
  EXPECT_EQ(client.right, 2 * 1 + 8 * 14);
  EXPECT_EQ(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL, 0);
  // A tool window of the screen above every other: a child of the desktop
  // window, with neither parent nor owner.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & ~WS_VISIBLE, 0x46800000u);
  EXPECT_EQ(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
  RECT placed{};
  GetWindowRect(window, &placed);
  EXPECT_EQ(WindowFromPoint(POINT{placed.left + 5, placed.top + 5}), window);
  EXPECT_EQ(GetActiveWindow(), dialog_.GetSafeHwnd());
  EXPECT_EQ(GetParent(window), nullptr);
  EXPECT_EQ(GetWindow(window, GW_OWNER), nullptr);
  struct Move {
    int (CBxDropDownGrid::*move)(int) const;
    int from;
    int to;
  };
  const Move moves[] = {
      {&CBxDropDownGrid::GetCellBelow, 3, 9},    {&CBxDropDownGrid::GetCellBelow, 9, -1},
      {&CBxDropDownGrid::GetCellBelow, 1, 9},    {&CBxDropDownGrid::GetCellBelow, -1, 0},
      {&CBxDropDownGrid::GetCellAbove, 9, 1},    {&CBxDropDownGrid::GetCellAbove, 0, -1},
      {&CBxDropDownGrid::GetCellAbove, 10, -1},  {&CBxDropDownGrid::GetCellLeft, 0, -1},
      {&CBxDropDownGrid::GetCellLeft, 8, 7},     {&CBxDropDownGrid::GetCellRight, 9, -1},
      {&CBxDropDownGrid::GetCellPageUp, 0, -1},  {&CBxDropDownGrid::GetCellPageUp, 9, 0},
      {&CBxDropDownGrid::GetCellPageDown, 2, 9}, {&CBxDropDownGrid::GetCellPageDown, 9, -1},
  };
  for (const Move& m : moves) {
    EXPECT_EQ((grid.*m.move)(m.from), m.to) << "from " << m.from;
  }
  EXPECT_EQ(grid.GetLastLine(), 1);
  // A cell's rectangle and the cell under a point agree.
  RECT cell{};
  ASSERT_TRUE(grid.GetCellRect(9, &cell));
  EXPECT_EQ(cell.left, 1 + 14);
  EXPECT_EQ(cell.top, 1 + 14);
  EXPECT_EQ(grid.HitTest(POINT{cell.left + 3, cell.top + 3}), 9);
  EXPECT_EQ(grid.HitTest(POINT{1 + 2 * 14 + 3, 1 + 14 + 3}), -1);
  picker.CloseUp(picker.IndexAtOpen(), false);
  EXPECT_FALSE(grid.GetCellRect(9, &cell));  // hidden: no rectangle
  EXPECT_TRUE(IsRectEmpty(&cell));
}

// With more lines than are shown, Page Down moves the lines shown less
// one; the scroll bar runs from line 0 to the last line with a page of
// the lines shown, and follows the top line.
TEST_F(DropDownGridTest, MoreLinesThanShownScrollWithTheBar) {
  CBxAliasWnd& select = Colours(100);
  select.SetProperty(2, VT_I4, 4);  // lines shown
  BWDropDownColorSelect10& picker = Picker(select);
  HWND hwnd = select.GetSafeHwnd();
  SetFocus(hwnd);
  Key(hwnd, VK_F4);
  ASSERT_TRUE(picker.DroppedDown());
  HWND window = picker.DropDownWindow();
  EXPECT_NE(GetWindowLongW(window, GWL_STYLE) & WS_VSCROLL, 0);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(window, SB_VERT, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 12);  // 100 items in lines of 8
  EXPECT_EQ(info.nPage, 4u);
  EXPECT_EQ(info.nPos, 0);
  Key(hwnd, VK_NEXT);
  EXPECT_EQ(picker.HotCell(), 24);  // three lines on
  EXPECT_EQ(picker.TopCell(), 0);
  Key(hwnd, VK_NEXT);
  EXPECT_EQ(picker.HotCell(), 48);
  EXPECT_EQ(picker.TopCell(), 24);  // line 6 at the bottom: line 3 on top
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 3);
  // The bar's own steps move the top line and clamp at the last page.
  SendMessageW(window, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(picker.TopCell(), 72);  // lines 9 to 12
  EXPECT_EQ(GetScrollPos(window, SB_VERT), 9);
  SendMessageW(window, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(picker.TopCell(), 72);
  SendMessageW(window, WM_VSCROLL, SB_PAGEUP, 0);
  EXPECT_EQ(picker.TopCell(), 48);
  // A wheel notch toward the user posts the system's lines (3) down.
  EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 1);
  controltest::Pump();
  EXPECT_EQ(picker.TopCell(), 72);
  Key(hwnd, VK_ESCAPE);
  EXPECT_EQ(SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0), 0);
}

// The special first cell sits alone on line 0; Up from any cell of line 1
// goes to it, Down from it to cell 1.
TEST_F(DropDownGridTest, TheSpecialFirstCellHasALineOfItsOwn) {
  CBxAliasWnd& select = Colours(20);
  select.SetProperty(7, VT_BOOL, TRUE);
  BWDropDownColorSelect10& picker = Picker(select);
  CBxDropDownGrid& grid = picker.Grid();
  ASSERT_TRUE(grid.SpecialFirstCell());
  EXPECT_EQ(picker.GetItemCount(), 21);
  for (int cell = 1; cell <= 8; ++cell) {
    EXPECT_EQ(grid.GetLineOfCell(cell), 1) << cell;
    EXPECT_EQ(grid.GetCellAbove(cell), 0) << cell;
  }
  EXPECT_EQ(grid.GetCellAbove(9), 1);
  EXPECT_EQ(grid.GetCellBelow(0), 1);
  EXPECT_EQ(grid.GetCellBelow(13), 20);  // line 2, above the part-filled last
  EXPECT_EQ(grid.GetLastLine(), 3);
  EXPECT_EQ(grid.GetFirstCellOfLine(2), 9);
  EXPECT_EQ(grid.GetCellPageDown(0), 20);  // line 17 lies past the last cell
  ASSERT_TRUE(picker.DropDown());
  RECT zero{}, one{};
  ASSERT_TRUE(grid.GetCellRect(0, &zero));
  ASSERT_TRUE(grid.GetCellRect(1, &one));
  EXPECT_EQ(zero.left, 1);
  EXPECT_EQ(zero.top, 1);
  EXPECT_EQ(one.left, 1);
  EXPECT_EQ(one.top, 1 + 14);
  RECT client{};
  GetClientRect(picker.DropDownWindow(), &client);
  EXPECT_EQ(client.bottom, 2 + 4 * 14);
  EXPECT_EQ(client.right, 2 + 8 * 14);
}

// The grid opens below its control, and above it only when it would pass
// the bottom of the screen and there is more room above.
TEST_F(DropDownGridTest, TheGridOpensAboveOnlyWhenItPassesTheScreenAndAboveIsRoomier) {
  const RECT screen = Screen();
  ASSERT_GT(screen.bottom, 200);
  struct Case {
    LONG top;         // of the dialog
    LONG cellHeight;  // of the grid
    bool above;
  };
  const Case cases[] = {
      {0, 14, false},                  // room enough below
      {screen.bottom - 60, 14, true},  // passes the bottom, more room above
      {40, 200, false},                // passes the bottom, more room below
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.top);
    SetWindowPos(dialog_.GetSafeHwnd(), nullptr, 0, c.top, 400, 300, SWP_NOZORDER);
    CBxAliasWnd& select = Colours(40, 61 + static_cast<UINT>(&c - cases));
    select.SetProperty(5, VT_I4, c.cellHeight);
    BWDropDownColorSelect10& picker = Picker(select);
    ASSERT_TRUE(picker.DropDown());
    RECT control{}, grid{};
    GetWindowRect(select.GetSafeHwnd(), &control);
    GetWindowRect(picker.DropDownWindow(), &grid);
    EXPECT_EQ(grid.left, control.left);
    if (c.above) {
      EXPECT_EQ(grid.bottom, control.top);
    } else {
      EXPECT_EQ(grid.top, control.bottom);
    }
    picker.CloseUp(picker.IndexAtOpen(), false);
  }
}

// Without items nothing opens: not a click, a key, Alt+Down or the
// mnemonic, and Left and Right change nothing.
TEST_F(DropDownGridTest, AnEmptyPickerOpensOnNothing) {
  CBxAliasWnd& select = Colours(0);
  BWDropDownColorSelect10& picker = Picker(select);
  HWND hwnd = select.GetSafeHwnd();
  dialog_.events.clear();
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  for (BYTE key : {VK_F4, VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}) Key(hwnd, key);
  SendMessageW(hwnd, WM_SYSKEYDOWN, VK_DOWN, 1 << 29);
  MSG mnemonic{hwnd, WM_SYSCHAR, 'a', 0};
  picker.OnMnemonic(&mnemonic);
  EXPECT_FALSE(picker.DroppedDown());
  EXPECT_EQ(picker.DropDownWindow(), nullptr);
  EXPECT_EQ(picker.GetCurSel(), -1);
  EXPECT_TRUE(Events().empty());
}

// Left from no current item wraps to the last item; Alt+Down opens and
// Alt+Up closes with the current item; the mnemonic opens.
TEST_F(DropDownGridTest, LeftFromNoItemTakesTheLastAndAltArrowsOpenAndClose) {
  CBxAliasWnd& select = Colours(5);
  BWDropDownColorSelect10& picker = Picker(select);
  HWND hwnd = select.GetSafeHwnd();
  LONG found = TRUE;
  select.InvokeHelper(10, DISPATCH_METHOD, VT_BOOL, &found, PTS_I4, 0x777777L);
  ASSERT_EQ(picker.GetCurSel(), -1);
  Key(hwnd, VK_LEFT);
  EXPECT_EQ(picker.GetCurSel(), 4);
  EXPECT_EQ(picker.CurrentColor(), 5);
  SendMessageW(hwnd, WM_SYSKEYDOWN, VK_DOWN, 1 << 29);
  ASSERT_TRUE(picker.DroppedDown());
  EXPECT_EQ(GetCapture(), picker.DropDownWindow());
  Key(hwnd, VK_UP);  // cell 4 has no line above
  dialog_.events.clear();
  SendMessageW(hwnd, WM_SYSKEYDOWN, VK_UP, 1 << 29);
  EXPECT_FALSE(picker.DroppedDown());
  EXPECT_EQ(Events(), (Seen{{4, {5, FALSE, FALSE}}}));
  MSG mnemonic{hwnd, WM_SYSCHAR, 'a', 0};
  picker.OnMnemonic(&mnemonic);
  EXPECT_TRUE(picker.DroppedDown());
  picker.CloseUp(picker.IndexAtOpen(), false);
}

// A press on the button dragged into the open grid and released on a cell
// chooses that cell; released outside the grid's client area it closes
// without a choice.
TEST_F(DropDownGridTest, PressDragAndReleaseChoosesACell) {
  CBxAliasWnd& select = Colours(10);
  BWDropDownColorSelect10& picker = Picker(select);
  HWND hwnd = select.GetSafeHwnd();
  const RECT button = picker.ButtonRect();
  dialog_.events.clear();
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.left + 2, 4));
  ASSERT_TRUE(picker.DroppedDown());
  EXPECT_TRUE(picker.ButtonPressed());
  HWND grid = picker.DropDownWindow();
  // The mouse moves over cell 9 (line 1, column 1) while still on the
  // control's side: the move goes on to the grid.
  RECT cell{};
  ASSERT_TRUE(picker.Grid().GetCellRect(9, &cell));
  POINT over{cell.left + 4, cell.top + 4};
  ClientToScreen(grid, &over);
  ScreenToClient(hwnd, &over);
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
  controltest::Pump();
  EXPECT_EQ(picker.HotCell(), 9);
  EXPECT_TRUE(picker.Grid().Tracking());
  SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(cell.left + 4, cell.top + 4));
  EXPECT_FALSE(picker.DroppedDown());
  EXPECT_EQ(picker.GetCurSel(), 9);
  EXPECT_EQ(Events(), (Seen{{1, {}}, {2, {1, 10}}, {4, {10, FALSE, TRUE}}}));

  dialog_.events.clear();
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.left + 2, 4));
  ASSERT_TRUE(picker.DroppedDown());
  SendMessageW(grid, WM_LBUTTONUP, 0, MAKELPARAM(-5, -5));
  EXPECT_FALSE(picker.DroppedDown());
  EXPECT_EQ(picker.GetCurSel(), 9);
  EXPECT_EQ(Events(), (Seen{{1, {}}, {4, {10, FALSE, FALSE}}}));
}

// Dragging below the grid with the button down moves the hot cell a line
// down at once and then on every tick of the tracking timer.
TEST_F(DropDownGridTest, DraggingBelowTheGridScrollsByTheTimer) {
  CBxAliasWnd& select = Colours(100);
  select.SetProperty(2, VT_I4, 4);
  BWDropDownColorSelect10& picker = Picker(select);
  ASSERT_TRUE(picker.DropDown());
  HWND grid = picker.DropDownWindow();
  RECT client{};
  GetClientRect(grid, &client);
  SendMessageW(grid, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, client.bottom + 10));
  EXPECT_EQ(picker.HotCell(), 8);
  EXPECT_TRUE(picker.Grid().Tracking());
  POINT below{5, client.bottom + 10};
  ClientToScreen(grid, &below);
  SetCursorPos(below.x, below.y);
  SendMessageW(grid, WM_TIMER, CBxDropDownGrid::kTrackTimer, 0);
  EXPECT_EQ(picker.HotCell(), 16);
  SendMessageW(grid, WM_CANCELMODE, 0, 0);
  EXPECT_FALSE(picker.DroppedDown());
  EXPECT_FALSE(picker.Grid().Tracking());
}

}  // namespace
