// The drop-down selects as a user drives them with the keys and the mouse:
// the grid's hot cell, its scrolling, the closing events and the drop
// button's looks.
#include <gtest/gtest.h>

#include <vector>

#include "ControlRoad.h"
#include "DropDownSelects.h"
#include "GridPickers.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/SystemInfo.h"

namespace {

using controltest::ControlRoadTest;

class DropDownSelectInput : public ControlRoadTest {
 protected:
  static void Key(HWND hwnd, BYTE key) {
    SendMessageW(hwnd, WM_KEYDOWN, key, 0);
    controltest::Pump();
  }
  // The picker's own events (stock events left out), each with its args.
  std::vector<std::pair<DISPID, std::vector<LONG>>> Events() const {
    std::vector<std::pair<DISPID, std::vector<LONG>>> seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.dispid > 0) seen.emplace_back(e.dispid, e.args);
    }
    return seen;
  }
  static testsupport::Picture Area(HWND hwnd, const testsupport::Picture& written, int width,
                                   int height) {
    testsupport::Picture picture;
    picture.width = width;
    picture.height = height;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x)
        picture.pixels.push_back(testsupport::WindowPicturePixel(hwnd, written, x, y));
    }
    return picture;
  }
};

using Seen = std::vector<std::pair<DISPID, std::vector<LONG>>>;

// The picker starts on stock pattern 1. Closed, Left and Right step
// through the patterns round the ends; Down
// opens the grid (event 1). Open, each key step makes the hot cell current
// at once (event 3), End scrolls the grid to its last lines, Enter closes
// with the hot cell as chosen (event 2 with TRUE).
TEST_F(DropDownSelectInput, KeysMoveTheHatchingSelectAndItsGrid) {
  CBxAliasWnd& select = Make(u"BWDropDownHatchingPatternSelect10", 51, {10, 10, 150, 34});
  auto& control = Control<BWDropDownHatchingPatternSelect10>(select);
  HWND hwnd = select.GetSafeHwnd();
  EXPECT_EQ(SendMessageW(hwnd, WM_GETDLGCODE, 0, 0), DLGC_WANTARROWS);
  EXPECT_EQ(select.GetProperty(9, VT_I4), 1);
  select.SetProperty(3, VT_I4, 8);  // columns
  dialog_.events.clear();
  Key(hwnd, VK_LEFT);  // from the first: the last
  EXPECT_EQ(select.GetProperty(9, VT_I4), 90);
  Key(hwnd, VK_RIGHT);  // round to the first
  EXPECT_EQ(select.GetProperty(9, VT_I4), 1);
  Key(hwnd, VK_RIGHT);
  EXPECT_EQ(Events(), (Seen{{3, {1, 90}}, {3, {90, 1}}, {3, {1, 2}}}));
  EXPECT_FALSE(control.DroppedDown());

  dialog_.events.clear();
  Key(hwnd, VK_DOWN);
  ASSERT_TRUE(control.DroppedDown());
  EXPECT_EQ(control.HotCell(), 1);
  EXPECT_EQ(control.TopCell(), 0);
  Key(hwnd, VK_DOWN);  // a line of 8 further
  EXPECT_EQ(control.HotCell(), 9);
  EXPECT_EQ(select.GetProperty(9, VT_I4), 10);
  Key(hwnd, VK_END);
  EXPECT_EQ(control.HotCell(), 89);
  // 90 patterns in lines of 8, 4 lines shown: lines 8 to 11 (items 64 on).
  EXPECT_EQ(control.TopCell(), 64);
  Key(hwnd, VK_HOME);
  EXPECT_EQ(control.TopCell(), 0);
  Key(hwnd, VK_NEXT);  // three lines on
  EXPECT_EQ(control.HotCell(), 24);
  Key(hwnd, VK_RETURN);
  EXPECT_FALSE(control.DroppedDown());
  EXPECT_EQ(select.GetProperty(9, VT_I4), 25);
  EXPECT_EQ(
      Events(),
      (Seen{{1, {}}, {3, {2, 10}}, {3, {10, 90}}, {3, {90, 1}}, {3, {1, 25}}, {2, {25, TRUE}}}));
}

// With 10 colours in lines of 8, Down from the fourth cell takes the last
// one (the line below is partly filled), and from there nothing. Escape
// after key steps closes with the item reached, told as changed against
// the item at opening; F4 on the item of the opening is no choice.
TEST_F(DropDownSelectInput, TheColourGridStepsIntoAPartLineAndClosesWithItsEvents) {
  CBxAliasWnd& select = Make(u"BWDropDownColorSelect10", 52, {10, 10, 150, 34});
  auto& control = Control<BWDropDownColorSelect10>(select);
  HWND hwnd = select.GetSafeHwnd();
  core::CBxColorPalette palette;
  std::vector<COLORREF> colours;
  for (COLORREF c = 1; c <= 10; ++c) colours.push_back(c * 0x10);
  palette.SetColors(colours);
  SetObject(select, 1, &palette);
  select.SetProperty(3, VT_I4, 8);   // columns
  select.SetProperty(2, VT_I4, 18);  // lines shown
  dialog_.events.clear();
  Key(hwnd, VK_F4);
  ASSERT_TRUE(control.DroppedDown());
  for (BYTE key : {VK_RIGHT, VK_RIGHT, VK_RIGHT}) Key(hwnd, key);
  Key(hwnd, VK_DOWN);
  EXPECT_EQ(control.HotCell(), 9);
  Key(hwnd, VK_DOWN);
  EXPECT_EQ(control.HotCell(), 9);
  Key(hwnd, VK_ESCAPE);
  EXPECT_FALSE(control.DroppedDown());
  EXPECT_EQ(select.GetProperty(6, VT_I4), 10);
  const Seen steps = {{1, {}},           {2, {0x10, 0x20}}, {2, {0x20, 0x30}},
                      {2, {0x30, 0x40}}, {2, {0x40, 0xA0}}, {4, {0xA0, FALSE, TRUE}}};
  EXPECT_EQ(Events(), steps);
  dialog_.events.clear();
  Key(hwnd, VK_F4);
  Key(hwnd, VK_F4);
  EXPECT_EQ(Events(), (Seen{{1, {}}, {4, {0xA0, FALSE, FALSE}}}));
  // The extra item: event 3 when it becomes current, -1 and TRUE on closing.
  select.SetProperty(7, VT_BOOL, TRUE);
  dialog_.events.clear();
  Key(hwnd, VK_F4);
  Key(hwnd, VK_HOME);
  Key(hwnd, VK_RETURN);
  EXPECT_EQ(Events(), (Seen{{1, {}}, {3, {}}, {4, {-1, TRUE, TRUE}}}));
  // An empty select does not open and Left and Right do nothing.
  select.SetProperty(7, VT_BOOL, FALSE);
  core::CBxColorPalette empty;
  SetObject(select, 1, &empty);
  dialog_.events.clear();
  for (BYTE key : {VK_F4, VK_LEFT, VK_RIGHT}) Key(hwnd, key);
  EXPECT_FALSE(control.DroppedDown());
  EXPECT_TRUE(Events().empty());
}

// Columns and lines shown run from 1 to 1024: a larger setting is refused
// and the grid keeps its size, so its cell products stay within range
// when it opens and pages.
TEST_F(DropDownSelectInput, TheGridRefusesMoreThan1024ColumnsOrRows) {
  CBxAliasWnd& select = Make(u"BWDropDownColorSelect10", 53, {10, 10, 150, 34});
  auto& control = Control<BWDropDownColorSelect10>(select);
  HWND hwnd = select.GetSafeHwnd();
  core::CBxColorPalette palette;
  std::vector<COLORREF> colours;
  for (COLORREF c = 1; c <= 10; ++c) colours.push_back(c * 0x10);
  palette.SetColors(colours);
  SetObject(select, 1, &palette);
  select.SetProperty(3, VT_I4, 1024);  // columns
  select.SetProperty(2, VT_I4, 2);     // lines shown
  EXPECT_EQ(select.GetProperty(3, VT_I4), 1024);
  select.SetProperty(3, VT_I4, 4);
  select.SetProperty(3, VT_I4, 50000);
  select.SetProperty(2, VT_I4, 50000);
  EXPECT_EQ(select.GetProperty(3, VT_I4), 4);
  EXPECT_EQ(select.GetProperty(2, VT_I4), 2);
  Key(hwnd, VK_F4);
  ASSERT_TRUE(control.DroppedDown());
  Key(hwnd, VK_NEXT);  // a line of 4 on
  EXPECT_EQ(control.HotCell(), 4);
  Key(hwnd, VK_END);
  EXPECT_EQ(control.HotCell(), 9);
  EXPECT_EQ(control.TopCell(), 4);
  Key(hwnd, VK_ESCAPE);
}

// A click on the control while its grid is open closes it; losing the
// focus does too. The button shows pressed while the mouse holds it.
TEST_F(DropDownSelectInput, TheButtonPressesAndAClickOrTheFocusLeavingClosesTheGrid) {
  CBxAliasWnd& select = Make(u"BWDropDownGradationSelect10", 53, {10, 10, 150, 34});
  auto& control = Control<BWDropDownGradationSelect10>(select);
  HWND hwnd = select.GetSafeHwnd();
  core::CxbwGradationTable shapes;
  for (int kind = 1; kind <= 3; ++kind) shapes.Add(kind, 50, 50, 0);
  SetObject(select, 8, &shapes);
  const RECT button = control.ButtonRect();
  EXPECT_EQ(button.right - button.left, GetSystemMetrics(SM_CXVSCROLL));
  const LPARAM onButton = MAKELPARAM(button.left + 3, 5);
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, onButton);
  EXPECT_TRUE(control.ButtonPressed());
  EXPECT_TRUE(control.DroppedDown());
  SendMessageW(hwnd, WM_LBUTTONUP, 0, onButton);
  EXPECT_FALSE(control.ButtonPressed());
  dialog_.events.clear();
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_FALSE(control.DroppedDown());
  EXPECT_EQ(Events(), (Seen{{2, {1, FALSE}}}));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  ASSERT_TRUE(control.DroppedDown());
  SendMessageW(hwnd, WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(control.DroppedDown());
}

// The hatching selects as they look: a pattern in the field with the drop
// button normal, pressed and disabled; and the open grid with its hot cell.
TEST_F(DropDownSelectInput, TheHatchingSelectsLookLikeTheirReferencePicture) {
  CBxAliasWnd& normal = Make(u"BWDropDownHatchingPatternSelect10", 54, {10, 10, 110, 34});
  CBxAliasWnd& pressed = Make(u"BWDropDownHatchingPatternSelect10", 55, {10, 40, 110, 64});
  CBxAliasWnd& disabled = Make(u"BWDropDownHatchingPatternSelect10", 56, {10, 70, 110, 94});
  for (CBxAliasWnd* select : {&normal, &pressed, &disabled}) {
    for (int i = 0; i < 3; ++i) Key(select->GetSafeHwnd(), VK_RIGHT);  // pattern 4
  }
  EnableWindow(disabled.GetSafeHwnd(), FALSE);
  auto& control = Control<BWDropDownHatchingPatternSelect10>(pressed);
  const RECT button = control.ButtonRect();
  SendMessageW(pressed.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(button.left + 3, 5));
  ASSERT_TRUE(control.DroppedDown());
  Key(pressed.GetSafeHwnd(), VK_DOWN);  // pattern 8 hot and current
  UpdateWindow(dialog_.GetSafeHwnd());
  UpdateWindow(control.DropDownWindow());
  controltest::Pump();
  const testsupport::Picture dialog = Area(
      dialog_.GetSafeHwnd(),
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "hatching_selects.png"), 120, 100);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(dialog, "controls/hatching_selects.png"));
  HWND grid = control.DropDownWindow();
  RECT gridClient{};
  GetClientRect(grid, &gridClient);
  const testsupport::Picture open =
      Area(grid, testsupport::WrittenWindowPicture(grid, "hatching_grid.png"), gridClient.right,
           gridClient.bottom);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(open, "controls/hatching_grid.png"));
}

// The hatching grid draws its patterns black on white in cells outlined in
// the button face, the selected one in the control's colours framed in the
// highlight colour.
TEST_F(DropDownSelectInput, TheHatchingGridDrawsItsPatterns) {
  CBxAliasWnd& grid = Make(u"BWHatchingPatternSelect10", 57, {10, 10, 170, 50});
  auto& control = Control<BWHatchingPatternSelect10>(grid);
  grid.SetProperty(1, VT_I4, 2);        // lines
  grid.SetProperty(2, VT_I4, 8);        // columns
  grid.SetProperty(8, VT_BOOL, FALSE);  // no scroll bar
  grid.SetProperty(9, VT_I4, 2);        // along the rows
  grid.SetProperty(7, VT_I4, 3);
  grid.SetProperty(-513, VT_I4, static_cast<LONG>(RGB(200, 0, 0)));
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  HWND hwnd = grid.GetSafeHwnd();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "hatching_grid_select.png");
  const auto pixel = [&](int x, int y) {
    const uint32_t p = testsupport::WindowPicturePixel(hwnd, written, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  const RECT first = control.CellRect(0);
  const RECT third = control.CellRect(2);
  ASSERT_FALSE(IsRectEmpty(&first));
  // Pattern 1 is solid: black inside its outline.
  EXPECT_EQ(pixel((first.left + first.right) / 2, (first.top + first.bottom) / 2), RGB(0, 0, 0));
  EXPECT_EQ(pixel(first.left, first.top), GetSysColor(COLOR_BTNFACE));
  // The selected third pattern: its frame, and the control's colours.
  EXPECT_EQ(pixel(third.left + 2, third.top + 4), GetSysColor(COLOR_HIGHLIGHT));
  bool red = false;
  for (LONG x = third.left + 4; x < third.right - 4; ++x) {
    for (LONG y = third.top + 4; y < third.bottom - 4; ++y) red |= pixel(x, y) == RGB(200, 0, 0);
  }
  EXPECT_TRUE(red);
  RECT client{};
  GetClientRect(hwnd, &client);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(Area(hwnd, written, client.right, client.bottom),
                                                   "controls/hatching_grid_select.png"));
}

}  // namespace
