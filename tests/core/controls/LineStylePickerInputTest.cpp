// The line-style list and select as a user drives them: clicks and keys on
// the standard window reach the picker through the dialog's reflected
// selection notice, and the items are drawn by the picker as the window
// asks for them.
#include <gtest/gtest.h>

#include <vector>

#include "ControlRoad.h"
#include "LinePatternList.h"
#include "PickerLists.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/SystemInfo.h"

namespace {

using controltest::ControlRoadTest;

class LineStylePickerInput : public ControlRoadTest {
 protected:
  static void ClickAt(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    BwFeedMouseMove(p.x, p.y);
    controltest::Pump();
    BwFeedMouseButton(VK_LBUTTON, true);
    controltest::Pump();
    BwFeedMouseButton(VK_LBUTTON, false);
    controltest::Pump();
  }
  static void Key(BYTE key) {
    BwFeedKey(key, true);
    controltest::Pump();
    BwFeedKey(key, false);
    controltest::Pump();
  }
  // The picker's own events (another style: 2 of the list, 4 of the
  // select; the none item: 3 and 6, shown as {-3}).
  std::vector<std::vector<LONG>> PickEvents() const {
    std::vector<std::vector<LONG>> seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.dispid == 2 || e.dispid == 4) seen.push_back(e.args);
      if (e.dispid == 3 || e.dispid == 6) seen.push_back({-3});
    }
    return seen;
  }
  static COLORREF Pixel(HWND hwnd, const testsupport::Picture& picture, int x, int y) {
    const uint32_t p = testsupport::WindowPicturePixel(hwnd, picture, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  }
  static int ItemHeight(HWND list) {
    return static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0));
  }
};

TEST_F(LineStylePickerInput, AClickedLineBecomesTheCurrentStyleAndTheDialogHearsOfIt) {
  CBxAliasWnd& picker = Make(u"BWLineStyleList10", 41);
  HWND hwnd = picker.GetSafeHwnd();
  const int h = ItemHeight(hwnd);
  ASSERT_GT(h, 0);
  dialog_.events.clear();
  // The third line: the second stock style.
  ClickAt(hwnd, 20, 2 * h + h / 2);
  EXPECT_EQ(picker.GetProperty(2, VT_I4), 3);
  EXPECT_EQ(GetFocus(), hwnd);
  // The same line again changes nothing; below the last line nothing.
  ClickAt(hwnd, 20, 2 * h + 1);
  ClickAt(hwnd, 20, 6 * h + 2);
  EXPECT_EQ(picker.GetProperty(2, VT_I4), 3);
  // The none item is told apart.
  ClickAt(hwnd, 20, 1);
  EXPECT_EQ(picker.GetProperty(2, VT_I4), 1);
  EXPECT_EQ(PickEvents(), (std::vector<std::vector<LONG>>{{1, 3}, {-3}}));
}

TEST_F(LineStylePickerInput, ArrowsHomeAndEndMoveTheCurrentStyleOfTheListAndTheSelect) {
  struct Case {
    LPCWSTR cls;
    LONG last;
  };
  // Six items in View 0: the none item and the five stock styles.
  const Case cases[] = {{u"BWLineStyleList10", 6}, {u"BWLineStyleSelect10", 6}};
  UINT id = 42;
  for (const Case& c : cases) {
    SCOPED_TRACE(id);
    CBxAliasWnd& picker = Make(c.cls, id++);
    SetFocus(picker.GetSafeHwnd());
    dialog_.events.clear();
    Key(VK_DOWN);
    EXPECT_EQ(picker.GetProperty(2, VT_I4), 2);
    Key(VK_END);
    EXPECT_EQ(picker.GetProperty(2, VT_I4), c.last);
    Key(VK_DOWN);  // already the last
    Key(VK_UP);
    Key(VK_HOME);
    EXPECT_EQ(picker.GetProperty(2, VT_I4), 1);
    EXPECT_EQ(PickEvents(),
              (std::vector<std::vector<LONG>>{{1, 2}, {2, c.last}, {c.last, c.last - 1}, {-3}}));
  }
}

// The samples: a solid stock line, the dashed one with its gaps, the
// selected line in the highlight colours, a user style drawn cell by cell
// (cells 0 to 3 drawn, 4 to 7 gaps: 8 pixels of line, then 8 of gap).
TEST_F(LineStylePickerInput, TheListDrawsItsLinesInTheItemsColours) {
  core::LinePatternList user;
  ASSERT_TRUE(user.Add({8, 0xF0}));
  CBxAliasWnd& picker = Make(u"BWLineStyleList10", 45, {10, 10, 130, 190});
  HWND hwnd = picker.GetSafeHwnd();
  Control<BWLineStyleList10>(picker).SetUserLineStyles(&user);
  picker.SetProperty(3, VT_I4, 2);  // stock and user styles
  picker.SetProperty(2, VT_I4, 2);  // the solid stock style
  const int h = ItemHeight(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture picture =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "line_style_list.png");
  const auto mid = [h](int line) { return line * h + h / 2; };
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  // The solid stock style, selected: highlight background, line across.
  EXPECT_EQ(Pixel(hwnd, picture, 2, 1 * h + 1), GetSysColor(COLOR_HIGHLIGHT));
  for (int x : {5, 40, client.right - 6})
    EXPECT_EQ(Pixel(hwnd, picture, x, mid(1)), GetSysColor(COLOR_HIGHLIGHTTEXT)) << x;
  EXPECT_EQ(Pixel(hwnd, picture, 4, mid(1)), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(Pixel(hwnd, picture, client.right - 5, mid(1)), GetSysColor(COLOR_HIGHLIGHT));
  // The dotted stock style (its item's cells: one drawn, one gap), 2
  // pixels a cell.
  EXPECT_EQ(Pixel(hwnd, picture, 5, mid(2)), text);
  EXPECT_EQ(Pixel(hwnd, picture, 5 + 1, mid(2)), text);
  EXPECT_EQ(Pixel(hwnd, picture, 5 + 2, mid(2)), window);
  EXPECT_EQ(Pixel(hwnd, picture, 5 + 3, mid(2)), window);
  EXPECT_EQ(Pixel(hwnd, picture, 5 + 4, mid(2)), text);
  // The user's style after the five stock ones.
  EXPECT_EQ(Pixel(hwnd, picture, 5 + 7, mid(6)), text);
  EXPECT_EQ(Pixel(hwnd, picture, 5 + 8, mid(6)), window);
  EXPECT_EQ(Pixel(hwnd, picture, 5 + 16, mid(6)), text);
  // The none item's name is text on the window colour.
  int inked = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < 40; ++x) inked += Pixel(hwnd, picture, x, y) == text ? 1 : 0;
  }
  EXPECT_GT(inked, 10);
  // Below the items the list is the window colour.
  EXPECT_EQ(Pixel(hwnd, picture, 50, 7 * h + 3), window);
  // Disabled, the lines turn grey on the window colour, the selected one too.
  EnableWindow(hwnd, FALSE);
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture disabled =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "line_style_list_disabled.png");
  EXPECT_EQ(Pixel(hwnd, disabled, 2, 1 * h + 1), window);
  EXPECT_EQ(Pixel(hwnd, disabled, 40, mid(1)), GetSysColor(COLOR_GRAYTEXT));
}

// The list (focused on its third line) and the select as they look.
TEST_F(LineStylePickerInput, ThePickersLookLikeTheirReferencePicture) {
  CBxAliasWnd& list = Make(u"BWLineStyleList10", 46, {10, 10, 130, 130});
  CBxAliasWnd& select = Make(u"BWLineStyleSelect10", 47, {140, 10, 260, 30});
  select.SetProperty(2, VT_I4, 4);
  ClickAt(list.GetSafeHwnd(), 20, 2 * ItemHeight(list.GetSafeHwnd()) + 2);
  ASSERT_EQ(GetFocus(), list.GetSafeHwnd());
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "line_style_pickers.png");
  testsupport::Picture picture;
  picture.width = 270;
  picture.height = 140;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back(
          testsupport::WindowPicturePixel(dialog_.GetSafeHwnd(), written, x, y));
    }
  }
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/line_style_pickers.png"));
}

}  // namespace
