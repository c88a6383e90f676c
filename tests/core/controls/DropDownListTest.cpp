// The drop-down list as a dialog fills it and a user drives it: the combo
// box messages, the events, the list's placing on the screen, its bar and
// lines, the mouse and the keys, and the drop list's painting.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "ControlRegistry.h"
#include "ControlRoad.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"
#include "zemalib/Zema.h"
#include "zidu/PropExchange.h"

namespace {

using controltest::ControlRoadTest;
using Seen = std::vector<std::pair<DISPID, std::vector<LONG>>>;

class DropDownListRoad : public ControlRoadTest {
 protected:
  void SetUp() override {
    ControlRoadTest::SetUp();
    guard_.Reset([] {
      BwResetSystemMetrics();
      BwUseManualClock(false);
    });
  }
  CBxAliasWnd& MakeList(RECT rect = {10, 10, 150, 32}, UINT id = 7) {
    return Make(u"{18F4C063-B2AB-11D1-8D49-0060089D09A4}", id, rect);
  }
  static LRESULT Send(CBxAliasWnd& w, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(w.GetSafeHwnd(), message, wParam, lParam);
  }
  static void Add(CBxAliasWnd& w, std::initializer_list<const char*> texts) {
    for (const char* text : texts) Send(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  static void AddNumbered(CBxAliasWnd& w, int count) {
    for (int i = 0; i < count; ++i) {
      const std::string text = "item" + std::to_string(i);
      Send(w, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
  }
  static std::string Text(CBxAliasWnd& w, int index) {
    char buffer[64] = {};
    Send(w, CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    return buffer;
  }
  Seen Events() const {
    Seen seen;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.dispid > 0) seen.emplace_back(e.dispid, e.args);
    }
    return seen;
  }
  static HWND ListOf(CBxAliasWnd& w) {
    return Control<BWDropDownList10>(w).ListWindow().GetSafeHwnd();
  }
  // A point of the list window's client area in the control's client
  // coordinates (where the mouse goes while the control holds it).
  static LPARAM OnList(CBxAliasWnd& w, int x, int y) {
    POINT p{x, y};
    ClientToScreen(ListOf(w), &p);
    ScreenToClient(w.GetSafeHwnd(), &p);
    return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
  }
  static int LineHeight(CBxAliasWnd& w) { return static_cast<int>(Send(w, CB_GETITEMHEIGHT, 0)); }
};

// ---- the combo box messages ----

TEST_F(DropDownListRoad, TheFirstItemBecomesCurrentAndIndexesOutOfRangeChangeNothing) {
  CBxAliasWnd& list = MakeList();
  EXPECT_EQ(Send(list, CB_GETCURSEL), CB_ERR);
  EXPECT_EQ(Send(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one")), 0);
  EXPECT_EQ(Send(list, CB_GETCURSEL), 0);
  Add(list, {"two", "three"});
  EXPECT_EQ(Send(list, CB_GETCURSEL), 0);
  EXPECT_TRUE(Events().empty());

  struct Bad {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  char buffer[8] = {};
  const Bad bad[] = {
      {CB_DELETESTRING, 3, 0},  // the count
      {CB_DELETESTRING, static_cast<WPARAM>(-1), 0},
      {CB_GETLBTEXT, 3, reinterpret_cast<LPARAM>(buffer)},
      {CB_GETLBTEXT, 0, 0},  // no buffer
      {CB_GETLBTEXTLEN, 5, 0},
      {CB_SETCURSEL, 3, 0},
      {CB_SETCURSEL, static_cast<WPARAM>(-2), 0},
      {CB_INSERTSTRING, static_cast<WPARAM>(-2), reinterpret_cast<LPARAM>("x")},
      {CB_ADDSTRING, 0, 0},  // no text
      {CB_INSERTSTRING, 0, 0},
      {CB_SETTOPINDEX, 3, 0},
      {CB_GETITEMHEIGHT, 2, 0},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(testing::Message() << std::hex << b.message << " " << b.wParam);
    EXPECT_EQ(Send(list, b.message, b.wParam, b.lParam), CB_ERR);
    EXPECT_EQ(Send(list, CB_GETCOUNT), 3);
    EXPECT_EQ(Send(list, CB_GETCURSEL), 0);
  }
  EXPECT_EQ(buffer[0], '\0');
  EXPECT_TRUE(Events().empty());
}

TEST_F(DropDownListRoad, ItemTextsAreCopiedWithTheirTerminatorOnly) {
  CBxAliasWnd& list = MakeList();
  // Two double-byte characters of the 8-bit code page.
  const char kTwoWide[] = "\x93\xfa\x96\x7b";
  Add(list, {"abc", kTwoWide});
  EXPECT_EQ(Send(list, CB_GETLBTEXTLEN, 1), 4);
  // Exactly the text and its terminator: under ASan a buffer of that size
  // is the whole allocation.
  auto* heap = new char[5];
  EXPECT_EQ(Send(list, CB_GETLBTEXT, 1, reinterpret_cast<LPARAM>(heap)), 4);
  EXPECT_EQ(std::string(heap), kTwoWide);
  EXPECT_EQ(list.GetListItemTextProp10(2).str(), u"日本");
  delete[] heap;
  char around[8];
  std::fill(std::begin(around), std::end(around), '#');
  EXPECT_EQ(Send(list, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(around)), 3);
  EXPECT_EQ(std::string(around, 5), std::string("abc\0#", 5));
  // The UTF-16 form of adding.
  EXPECT_EQ(Send(list, 0x500, 0, reinterpret_cast<LPARAM>(u"三")), 2);
  EXPECT_EQ(list.GetListItemTextProp10(3).str(), u"三");
}

TEST_F(DropDownListRoad, SettingNoCurrentItemAnswersMinusOneAndTellsTheOldIndex) {
  CBxAliasWnd& list = MakeList();
  Add(list, {"a", "b", "c"});
  EXPECT_EQ(Send(list, CB_SETCURSEL, 2), 2);
  EXPECT_EQ(Send(list, CB_SETCURSEL, static_cast<WPARAM>(-1)), -1);
  EXPECT_EQ(Send(list, CB_GETCURSEL), -1);
  EXPECT_EQ(Events(), (Seen{{6, {1, 3}}, {6, {3, 0}}}));
  EXPECT_EQ(list.GetListIndexProp4(), 0);
  list.SetListIndexProp4(2);
  EXPECT_EQ(list.GetListIndexProp4(), 2);
  EXPECT_EQ(list.GetListItemTextProp10(2).str(), u"b");
  list.ClearListMethod7();
  EXPECT_EQ(Send(list, CB_GETCOUNT), 0);
  EXPECT_EQ(list.GetListIndexProp4(), 0);
}

TEST_F(DropDownListRoad, FindingStartsAfterTheGivenItemAndGoesRound) {
  CBxAliasWnd& list = MakeList();
  Add(list, {"k0", "z", "k2", "y3", "y4"});
  struct Case {
    WPARAM start;
    const char* text;
    LRESULT found;
  };
  // From 2 the items are tried in the order 3, 4, 0, 1, 2.
  const Case cases[] = {{2, "y", 3},      {2, "k", 0}, {2, "z", 1},
                        {2, "k2", 2},     {4, "y", 3}, {static_cast<WPARAM>(-1), "k", 0},
                        {2, "q", CB_ERR}, {9, "y", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " " << c.text);
    EXPECT_EQ(Send(list, CB_FINDSTRING, c.start, reinterpret_cast<LPARAM>(c.text)), c.found);
  }
  EXPECT_EQ(Send(list, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>("y")), CB_ERR);
  EXPECT_EQ(Send(list, CB_FINDSTRINGEXACT, 0, reinterpret_cast<LPARAM>("y4")), 4);
  EXPECT_EQ(Send(list, CB_FINDSTRING, 0, 0), CB_ERR);
  EXPECT_EQ(Send(list, CB_SELECTSTRING, 0, reinterpret_cast<LPARAM>("y")), 3);
  EXPECT_EQ(Send(list, CB_GETCURSEL), 3);
  EXPECT_EQ(Events(), (Seen{{6, {1, 4}}}));
}

TEST_F(DropDownListRoad, DeletingTheCurrentItemMovesItToItsNeighbour) {
  struct Case {
    int current;
    int deleted;
    int currentAfter;  // -1: none
  };
  const Case cases[] = {{1, 1, 1}, {3, 3, 2}, {0, 2, 0}, {2, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.current << " " << c.deleted);
    CBxAliasWnd& list = MakeList();
    Add(list, {"a", "b", "c", "d"});
    Send(list, CB_SETCURSEL, static_cast<WPARAM>(c.current));
    EXPECT_EQ(Send(list, CB_DELETESTRING, static_cast<WPARAM>(c.deleted)), 3);
    EXPECT_EQ(Send(list, CB_GETCURSEL), c.currentAfter);
    EXPECT_EQ(Send(list, CB_GETTOPINDEX), c.currentAfter);
    DestroyWindow(list.GetSafeHwnd());
  }
}

// ---- keys, events and opening ----

TEST_F(DropDownListRoad, KeysStepWhileClosedAndTypingChangesNothing) {
  CBxAliasWnd& list = MakeList();
  HWND hwnd = list.GetSafeHwnd();
  Add(list, {"a", "b", "c"});
  SetFocus(hwnd);
  dialog_.events.clear();
  SendMessageW(hwnd, WM_CHAR, 'c', 0);
  SendMessageW(hwnd, WM_CHAR, 'b', 0);
  EXPECT_EQ(Send(list, CB_GETCURSEL), 0);
  EXPECT_EQ(Send(list, CB_GETDROPPEDSTATE), 0);
  SendMessageW(hwnd, WM_KEYDOWN, VK_LEFT, 0);  // on the first: nothing
  EXPECT_EQ(Send(list, CB_GETCURSEL), 0);
  SendMessageW(hwnd, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageW(hwnd, WM_KEYDOWN, VK_RIGHT, 0);
  SendMessageW(hwnd, WM_KEYDOWN, VK_RIGHT, 0);  // on the last: nothing
  EXPECT_EQ(Send(list, CB_GETCURSEL), 2);
  SendMessageW(hwnd, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(Send(list, CB_GETCURSEL), 1);
  EXPECT_EQ(Events(), (Seen{{6, {1, 2}}, {6, {2, 3}}, {6, {3, 2}}}));
  EXPECT_EQ(Send(list, WM_GETDLGCODE), DLGC_WANTARROWS);
}

TEST_F(DropDownListRoad, OpeningAndClosingFireTheirEvents) {
  CBxAliasWnd& list = MakeList();
  HWND hwnd = list.GetSafeHwnd();
  Add(list, {"a", "b", "c"});
  Send(list, CB_SETCURSEL, 1);
  SetFocus(hwnd);
  dialog_.events.clear();
  SendMessageW(hwnd, WM_SYSKEYDOWN, VK_DOWN, MAKELPARAM(1, 0x2000));  // Alt+Down
  EXPECT_EQ(Send(list, CB_GETDROPPEDSTATE), 1);
  EXPECT_TRUE(IsWindowVisible(ListOf(list)));
  EXPECT_EQ(GetCapture(), hwnd);
  EXPECT_EQ(GetFocus(), hwnd);                 // the list takes neither focus nor activation
  SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);  // the hot item moves and is taken
  SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(Send(list, CB_GETDROPPEDSTATE), 0);
  EXPECT_FALSE(IsWindowVisible(ListOf(list)));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(Send(list, CB_GETCURSEL), 2);
  EXPECT_EQ(Events(), (Seen{{2, {}}, {6, {2, 3}}, {5, {3, 1}}}));
}

TEST_F(DropDownListRoad, EscapeClosesWithoutTakingTheHotItem) {
  CBxAliasWnd& list = MakeList();
  HWND hwnd = list.GetSafeHwnd();
  Add(list, {"a", "b", "c", "d"});
  SetFocus(hwnd);
  Send(list, CB_SHOWDROPDOWN, 1);
  dialog_.events.clear();
  BwClearWinEventLog();
  const int line = LineHeight(list);
  // The mouse passes over the list (the first move only ends the opening
  // click) and rests on the third item.
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, OnList(list, 5, 1 + 2 * line + 2));
  SendMessageW(hwnd, WM_MOUSEMOVE, 0, OnList(list, 5, 1 + 2 * line + 2));
  EXPECT_EQ(Control<BWDropDownList10>(list).View().GetCurrentIndex(), 2);
  // Accessibility clients hear of the hot item as the list's selection and
  // focus.
  const std::vector<BwWinEvent> told = WinEvents(ListOf(list));
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0].event, static_cast<DWORD>(EVENT_OBJECT_SELECTION));
  EXPECT_EQ(told[1].event, static_cast<DWORD>(EVENT_OBJECT_FOCUS));
  EXPECT_EQ(told[1].idChild, 3);
  SendMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(Send(list, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(Send(list, CB_GETCURSEL), 0);
  // The hot item goes back to the current one with it.
  EXPECT_EQ(Control<BWDropDownList10>(list).View().GetCurrentIndex(), 0);
  EXPECT_EQ(list.GetListIndexProp4(), 1);
  EXPECT_EQ(Events(), (Seen{{5, {1, 0}}}));
}

// Pressing on the control opens the list; the release there right after
// keeps it open; dragging onto an item and releasing takes it and closes.
TEST_F(DropDownListRoad, PressDragAndReleaseOnAnItemTakesIt) {
  CBxAliasWnd& list = MakeList();
  HWND hwnd = list.GetSafeHwnd();
  Add(list, {"a", "b", "c", "d"});
  dialog_.events.clear();
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
  ASSERT_EQ(Send(list, CB_GETDROPPEDSTATE), 1);
  SendMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 10));
  EXPECT_EQ(Send(list, CB_GETDROPPEDSTATE), 1);
  EXPECT_EQ(GetCapture(), hwnd);
  const int line = LineHeight(list);
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, OnList(list, 5, 1 + 3 * line + 1));
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, OnList(list, 5, 1 + 3 * line + 1));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, OnList(list, 5, 1 + 3 * line + 1));
  EXPECT_EQ(Send(list, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(Send(list, CB_GETCURSEL), 3);
  EXPECT_EQ(list.GetListIndexProp4(), 4);
  Seen own;
  for (auto& e : Events()) own.push_back(e);
  EXPECT_EQ(own, (Seen{{2, {}}, {6, {1, 4}}, {5, {4, 1}}}));
}

// ---- set up on an existing window ----

// A control put on a window that already exists sets itself up as on
// creation: the input method is detached, the drop button sits at the
// right edge and works, and the combo's field takes the rest.
TEST_F(DropDownListRoad, BothControlsSetThemselvesUpOnAnExistingWindow) {
  const std::u16string cls = MakePrivateClassName(nullptr, 0, nullptr, nullptr, nullptr);
  auto window = [&](UINT id) {
    return CreateWindowExW(0, cls.c_str(), nullptr, WS_CHILD | WS_VISIBLE, 10, 10 + 30 * (id - 20),
                           150, 22, dialog_.m_hWnd, reinterpret_cast<HMENU>(uintptr_t{id}), nullptr,
                           nullptr);
  };
  BWDropDownList10 list;
  BWCombo10 combo;
  HWND listWindow = window(20);
  HWND comboWindow = window(21);
  ASSERT_TRUE(list.SubclassWindow(listWindow));
  ASSERT_TRUE(combo.SubclassWindow(comboWindow));
  const int bar = GetSystemMetrics(SM_CXVSCROLL);
  for (auto [control, hwnd] : {std::pair<CBxDropDownCtrl*, HWND>{&list, listWindow},
                               std::pair<CBxDropDownCtrl*, HWND>{&combo, comboWindow}}) {
    SCOPED_TRACE(hwnd == listWindow ? "drop-down list" : "combo");
    EXPECT_TRUE(BwZemaIsDetached(hwnd));
    const RECT button = control->ButtonPartRect();
    EXPECT_EQ(std::make_tuple(button.left, button.top, button.right, button.bottom),
              std::make_tuple(150 - 2 - bar, 2, 148, 20));
    SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("one"));
    SendMessageW(hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("two"));
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150 - 6, 11));
    EXPECT_TRUE(control->ButtonShownPressed());
    EXPECT_EQ(SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0), 1);
    SendMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_EQ(SendMessageW(hwnd, CB_GETDROPPEDSTATE, 0, 0), 0);
  }
  // The field as in a combo made in its own class.
  CBxAliasWnd& made = Make(u"{145E23F3-03D5-11CF-96D6-0020AFD806F4}", 22, {10, 100, 160, 122});
  const RECT field = combo.FieldPartRect();
  const RECT madeField = Control<BWCombo10>(made).FieldPartRect();
  EXPECT_EQ(std::make_tuple(field.left, field.top, field.right, field.bottom),
            std::make_tuple(madeField.left, madeField.top, madeField.right, madeField.bottom));
  SetFocus(comboWindow);
  SendMessageW(comboWindow, WM_CHAR, 'x', 1);
  EXPECT_EQ(combo.Text(), CString(u"x"));
  list.DestroyWindow();
  combo.DestroyWindow();
}

// ---- the list's place and size ----

TEST_F(DropDownListRoad, SevenLinesOfTwentyItemsWithTheBarAndTheWidestText) {
  CBxAliasWnd& list = MakeList({10, 10, 60, 32});
  AddNumbered(list, 19);
  Add(list, {"a rather long item text"});
  auto& control = Control<BWDropDownList10>(list);
  const int wide = control.MinListWidth();
  EXPECT_GT(wide, 50);
  Send(list, CB_SHOWDROPDOWN, 1);
  const int line = LineHeight(list);
  RECT shown{};
  Send(list, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&shown));
  EXPECT_EQ(shown.bottom - shown.top, 2 + 7 * line);
  EXPECT_EQ(shown.right - shown.left, wide + GetSystemMetrics(SM_CXVSCROLL));
  RECT window{};
  GetWindowRect(ListOf(list), &window);
  EXPECT_TRUE(EqualRect(&window, &shown));
  HWND drop = ListOf(list);
  // The bar: the view's vertical scroll-bar child along the right edge
  // inside the frame.
  HWND bar = Control<BWDropDownList10>(list).View().Scroller()->Vertical();
  ASSERT_NE(bar, nullptr);
  EXPECT_TRUE(IsWindowVisible(bar));
  EXPECT_EQ(GetParent(bar), drop);
  RECT barRect{};
  GetWindowRect(bar, &barRect);
  EXPECT_EQ(barRect.right, window.right - 1);
  EXPECT_EQ(barRect.right - barRect.left, GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(barRect.top, window.top + 1);
  EXPECT_EQ(barRect.bottom, window.bottom - 1);
  EXPECT_FALSE(GetWindowLongW(drop, GWL_STYLE) & WS_VSCROLL);
  SCROLLINFO info{sizeof info, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 19);
  EXPECT_EQ(info.nPage, 7u);
  EXPECT_EQ(control.View().Rows(), 7);
  // The drop list window: a top-most window of the screen in its own class.
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(drop, GWL_STYLE)) & 0xFFFF0000u &
                ~(WS_VSCROLL | WS_VISIBLE),
            0x46000000u);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(drop, GWL_EXSTYLE)) & 0x80u, 0x80u);
  EXPECT_EQ(GetClassLongPtrW(drop, GCL_STYLE), 0x823u);
  EXPECT_EQ(GetParent(drop), nullptr);
  // Fewer lines: the list shrinks at once.
  list.SetDropListCount(3);
  GetWindowRect(drop, &window);
  EXPECT_EQ(window.bottom - window.top, 2 + 3 * line);
}

// Stepping past the last line moves the lines' pixels up by one line and
// paints only the uncovered one: a mark drawn on a line moves with it.
TEST_F(DropDownListRoad, SteppingPastTheLastLineMovesThePixelsOfTheLines) {
  CBxAliasWnd& list = MakeList();
  AddNumbered(list, 20);
  Send(list, WM_KEYDOWN, VK_F4, 0);
  ASSERT_EQ(Send(list, CB_GETDROPPEDSTATE), 1);
  HWND drop = ListOf(list);
  const int line = LineHeight(list);
  for (int k = 0; k < 6; ++k) Send(list, WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_EQ(Send(list, CB_GETCURSEL), 6);
  RECT client{};
  GetClientRect(drop, &client);
  // Right in the lines, left of the bar.
  const int x = client.right - 1 - GetSystemMetrics(SM_CXVSCROLL) - 3;
  const int y = 1 + 3 * line + line / 2;
  constexpr COLORREF kMark = RGB(255, 0, 0);
  HDC dc = GetDC(drop);
  SetPixel(dc, x, y, kMark);
  ReleaseDC(drop, dc);
  Send(list, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Send(list, CB_GETCURSEL), 7);
  dc = GetDC(drop);
  EXPECT_EQ(GetPixel(dc, x, y - line), kMark);
  EXPECT_EQ(GetPixel(dc, x, y), GetSysColor(COLOR_WINDOW));
  // The new hot item is drawn highlighted on the uncovered last line.
  EXPECT_EQ(GetPixel(dc, x, 1 + 6 * line + line / 2), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(GetPixel(dc, x, 1 + 5 * line + line / 2), GetSysColor(COLOR_WINDOW));
  // Apart from the mark, the moved lines are what a whole repaint draws.
  SetPixel(dc, x, y - line, GetSysColor(COLOR_WINDOW));
  std::vector<COLORREF> scrolled;
  for (int py = 0; py < client.bottom; ++py) {
    for (int px = 0; px < client.right; ++px) scrolled.push_back(GetPixel(dc, px, py));
  }
  InvalidateRect(drop, nullptr, TRUE);
  UpdateWindow(drop);
  std::vector<COLORREF> repainted;
  for (int py = 0; py < client.bottom; ++py) {
    for (int px = 0; px < client.right; ++px) repainted.push_back(GetPixel(dc, px, py));
  }
  EXPECT_EQ(scrolled, repainted);
  ReleaseDC(drop, dc);
}

TEST_F(DropDownListRoad, NearTheScreensEdgesTheListOpensAboveAndShiftsLeft) {
  BwSetSystemMetric(SM_CXSCREEN, 350);
  BwSetSystemMetric(SM_CYSCREEN, 300);
  CBxAliasWnd& low = MakeList({300, 260, 390, 282}, 7);
  AddNumbered(low, 10);
  Send(low, CB_SHOWDROPDOWN, 1);
  const int line = LineHeight(low);
  RECT control{};
  GetWindowRect(low.GetSafeHwnd(), &control);
  RECT shown{};
  Send(low, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&shown));
  const int height = 2 + 7 * line;
  EXPECT_EQ(shown.top, control.top - height + 1);
  EXPECT_EQ(shown.bottom - shown.top, height);
  EXPECT_EQ(shown.right, 350);
  EXPECT_LT(shown.left, control.left);
  Send(low, CB_SHOWDROPDOWN, 0);

  CBxAliasWnd& high = MakeList({10, 10, 100, 32}, 8);
  AddNumbered(high, 3);
  Send(high, CB_SHOWDROPDOWN, 1);
  GetWindowRect(high.GetSafeHwnd(), &control);
  Send(high, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&shown));
  EXPECT_EQ(shown.top, control.bottom);
  EXPECT_EQ(shown.left, control.left);
  EXPECT_EQ(shown.bottom - shown.top, 2 + 3 * line);
}

// While the button is held above the list with the hot item on the first
// line, the list scrolls one line every 30 ms.
TEST_F(DropDownListRoad, DraggingAboveTheListScrollsOneLineEvery30Ms) {
  BwUseManualClock(true);
  CBxAliasWnd& list = MakeList();
  HWND hwnd = list.GetSafeHwnd();
  AddNumbered(list, 20);
  auto& view = Control<BWDropDownList10>(list).View();
  SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
  ASSERT_EQ(Send(list, CB_GETDROPPEDSTATE), 1);
  SendMessageW(hwnd, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
  ASSERT_EQ(view.TopIndex(), 3);  // one notch: three lines
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, OnList(list, 5, 3));
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, OnList(list, 5, 3));
  ASSERT_EQ(view.GetCurrentIndex(), 3);
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, OnList(list, 5, -8));
  BwAdvanceClock(29);
  EXPECT_EQ(view.TopIndex(), 3);
  BwAdvanceClock(1);
  EXPECT_EQ(view.TopIndex(), 2);
  EXPECT_EQ(view.GetCurrentIndex(), 2);
  BwAdvanceClock(60);
  EXPECT_EQ(view.TopIndex(), 0);
  EXPECT_EQ(view.GetCurrentIndex(), 0);
  BwAdvanceClock(60);  // nothing above the first
  EXPECT_EQ(view.TopIndex(), 0);
  // Back inside the lines the scrolling stops.
  SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, OnList(list, 5, 3));
  SendMessageW(hwnd, WM_LBUTTONUP, 0, OnList(list, 5, 3));
  EXPECT_EQ(Send(list, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(Send(list, CB_GETCURSEL), 0);
}

// A list closed during a drag past its lines stops scrolling with it: the
// hidden list's hot item stays on the current item.
TEST_F(DropDownListRoad, ClosingEndsTheScrollingOfADragPastTheLines) {
  BwUseManualClock(true);
  for (const char16_t* clsid :
       {u"{18F4C063-B2AB-11D1-8D49-0060089D09A4}", u"{145E23F3-03D5-11CF-96D6-0020AFD806F4}"}) {
    SCOPED_TRACE(clsid[1] == '1' && clsid[2] == '8' ? "drop-down list" : "combo");
    CBxAliasWnd& control = Make(clsid, clsid[2] == '8' ? 30 : 31, {10, 10, 150, 32});
    HWND hwnd = control.GetSafeHwnd();
    AddNumbered(control, 20);
    Send(control, CB_SETCURSEL, 10);
    // Pressed on the drop button, moved onto the first line and above it.
    SendMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(134, 10));
    ASSERT_EQ(Send(control, CB_GETDROPPEDSTATE), 1);
    HWND drop = Control<CBxDropDownCtrl>(control).ListWindow().GetSafeHwnd();
    auto onList = [&](int x, int y) {
      POINT p{x, y};
      ClientToScreen(drop, &p);
      ScreenToClient(hwnd, &p);
      return MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    };
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, onList(5, 3));
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, onList(5, 3));
    ASSERT_EQ(Send(control, CB_GETCURSEL), 10);
    SendMessageW(hwnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, static_cast<WORD>(-8)));
    BwAdvanceClock(30);
    ASSERT_EQ(Send(control, CB_GETCURSEL), 9);
    SendMessageW(hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_EQ(Send(control, CB_GETDROPPEDSTATE), 0);
    EXPECT_EQ(Send(control, CB_GETCURSEL), 10);
    BwAdvanceClock(300);
    EXPECT_EQ(Send(control, CB_GETCURSEL), 10);
  }
}

// Timer 101 ends an incremental search: the search text is dropped and
// the timer does not come again.
TEST_F(DropDownListRoad, TheSearchTimerClearsTheSearchTextOnce) {
  BwUseManualClock(true);
  CBxAliasWnd& list = MakeList();
  HWND hwnd = list.GetSafeHwnd();
  auto& view = Control<BWDropDownList10>(list).View();
  view.AppendSearchText(u"ab");
  ASSERT_EQ(SetTimer(hwnd, 101, 500, nullptr), 101u);
  BwAdvanceClock(499);
  EXPECT_EQ(view.SearchText(), u"ab");
  BwAdvanceClock(1);
  EXPECT_EQ(view.SearchText(), u"");
  EXPECT_FALSE(KillTimer(hwnd, 101));
}

// ---- the drop list's painting ----

TEST_F(DropDownListRoad, AnEmptyListPaintsTheWindowColourInABlackFrame) {
  CBxAliasWnd& list = MakeList();
  Send(list, CB_SHOWDROPDOWN, 1);
  HWND drop = ListOf(list);
  ASSERT_TRUE(IsWindowVisible(drop));
  EXPECT_FALSE(Control<BWDropDownList10>(list).View().BarShown());
  EXPECT_EQ(GetWindow(drop, GW_CHILD), nullptr);
  UpdateWindow(drop);
  const testsupport::Picture picture = testsupport::WrittenWindowPicture(drop, "empty_drop_list");
  RECT client{};
  GetClientRect(drop, &client);
  auto pixel = [&](int x, int y) { return testsupport::WindowPicturePixel(drop, picture, x, y); };
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const uint32_t windowRgb =
      (GetRValue(window) << 16) | (GetGValue(window) << 8) | GetBValue(window);
  EXPECT_EQ(pixel(0, 0), 0u);
  EXPECT_EQ(pixel(client.right - 1, client.bottom - 1), 0u);
  EXPECT_EQ(pixel(client.right / 2, 0), 0u);
  EXPECT_EQ(pixel(client.right / 2, client.bottom / 2), windowRgb);
  EXPECT_EQ(pixel(1, 1), windowRgb);
}

// ---- what is kept ----

TEST_F(DropDownListRoad, SortedAndAmbientAreKeptAfterTheStockProperties) {
  CBxAliasWnd& list = MakeList();
  Add(list, {"b", "c", "a"});
  auto& control = Control<BWDropDownList10>(list);
  auto stored = [](LONG sorted) {
    CArchive out;
    CArchivePropExchange px(out);
    DWORD version = 0x10000;
    px.ExchangeVersion(version, version, TRUE);
    LONG extentX = 100, extentY = 20;
    ULONG props = 0;
    BOOL ambient = FALSE;
    PX_Long(&px, u"_ExtentX", extentX);
    PX_Long(&px, u"_ExtentY", extentY);
    PX_ULong(&px, u"_StockProps", props);
    PX_Long(&px, u"Sorted", sorted);
    PX_Bool(&px, u"Ambient", ambient);
    return out;
  };
  struct Case {
    LONG sorted;
    const char* order;
  };
  const Case cases[] = {{1, "abc"}, {2, "cba"}, {7, "cba"}, {0, "bca"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sorted);
    CArchive out = stored(c.sorted);
    CArchive in(out.Stored());
    control.StockPart().LoadProperties(in);
    std::string order;
    for (int i = 0; i < 3; ++i) order += Text(list, i);
    EXPECT_EQ(order, c.order);
  }
  // Sorted, a new item goes to its place.
  CArchive sorted = stored(1);
  CArchive in(sorted.Stored());
  control.StockPart().LoadProperties(in);
  Add(list, {"ab"});
  EXPECT_EQ(Text(list, 1), "ab");

  // Stored: the version, the stock part, then Sorted and Ambient.
  CArchive out;
  {
    CArchivePropExchange px(out);
    control.DoPropExchange(&px);
  }
  CArchive back(out.Stored());
  CArchivePropExchange px(back);
  DWORD version = 0;
  px.ExchangeVersion(version, 0, FALSE);
  EXPECT_EQ(version, 0x10000u);
  LONG extentX = 0, extentY = 0, sortedBack = -1;
  ULONG props = 0;
  BOOL ambient = FALSE;
  PX_Long(&px, u"_ExtentX", extentX);
  PX_Long(&px, u"_ExtentY", extentY);
  PX_ULong(&px, u"_StockProps", props);
  EXPECT_EQ(props, 0u);
  PX_Long(&px, u"Sorted", sortedBack);
  PX_Bool(&px, u"Ambient", ambient);
  EXPECT_EQ(sortedBack, 1);
  EXPECT_TRUE(ambient);
}

}  // namespace

namespace {

// A dialog with a combo and a drop-down list, driven with fed keys, the
// wheel and the mouse as a user drives them.
class DropDownDialogRoad : public DropDownListRoad {
 protected:
  // The queue as the dialog's loop runs it: keys become characters.
  static void Run() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  static void Press(BYTE key) {
    BwFeedKey(key, true);
    BwFeedKey(key, false);
    Run();
  }
  static void TypeKeys(const char* text) {
    for (const char* c = text; *c; ++c) Press(static_cast<BYTE>(VkKeyScanA(*c) & 0xFF));
  }
  static void AltDown() {
    BwFeedKey(VK_MENU, true);
    BwFeedKey(VK_DOWN, true);
    BwFeedKey(VK_DOWN, false);
    BwFeedKey(VK_MENU, false);
    Run();
  }
  // The events as the dialog's sink heard them: (control, event, args).
  std::vector<std::tuple<UINT, DISPID, std::vector<LONG>>> Heard() const {
    std::vector<std::tuple<UINT, DISPID, std::vector<LONG>>> heard;
    for (const controltest::SeenEvent& e : dialog_.events) {
      if (e.dispid > 0) heard.emplace_back(e.controlId, e.dispid, e.args);
    }
    return heard;
  }
  static testsupport::Picture Area(HWND hwnd, const testsupport::Picture& written, RECT area) {
    testsupport::Picture picture;
    picture.width = area.right - area.left;
    picture.height = area.bottom - area.top;
    for (int y = area.top; y < area.bottom; ++y) {
      for (int x = area.left; x < area.right; ++x)
        picture.pixels.push_back(testsupport::WindowPicturePixel(hwnd, written, x, y));
    }
    return picture;
  }
};

using HeardEvents = std::vector<std::tuple<UINT, DISPID, std::vector<LONG>>>;

TEST_F(DropDownDialogRoad, TypingKeysTheWheelAndTheMouseFillAndReadTheControls) {
  CBxAliasWnd& combo = Make(u"BWCombo10", 7, {10, 10, 150, 32});
  CBxAliasWnd& list = Make(u"BWDropDownList10", 8, {10, 40, 150, 62});
  Add(combo, {"apple", "apricot", "banana", "cherry"});
  AddNumbered(list, 12);
  HWND comboWindow = combo.GetSafeHwnd();
  HWND listWindow = list.GetSafeHwnd();
  dialog_.events.clear();

  SetFocus(comboWindow);
  TypeKeys("ap");
  EXPECT_EQ(combo.GetEditTextDirect().str(), u"ap");
  AltDown();
  ASSERT_EQ(Send(combo, CB_GETDROPPEDSTATE), 1);
  EXPECT_EQ(combo.GetEditTextDirect().str(), u"apple");
  Press(VK_DOWN);
  EXPECT_EQ(combo.GetEditTextDirect().str(), u"apricot");
  Press(VK_RETURN);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(Send(combo, CB_GETCURSEL), 1);
  EXPECT_EQ(combo.GetEditTextDirect().str(), u"apricot");

  SetFocus(listWindow);
  AltDown();
  ASSERT_EQ(Send(list, CB_GETDROPPEDSTATE), 1);
  BwFeedMouseWheel(-120);  // one notch: three lines
  Run();
  auto& view = Control<BWDropDownList10>(list).View();
  EXPECT_EQ(view.TopIndex(), 3);
  const int line = LineHeight(list);
  POINT item{20, 1 + line + line / 2};  // the second line shown: item 4
  ClientToScreen(ListOf(list), &item);
  BwFeedClick(item.x, item.y);
  Run();
  EXPECT_EQ(Send(list, CB_GETDROPPEDSTATE), 0);
  EXPECT_EQ(Send(list, CB_GETCURSEL), 4);
  EXPECT_EQ(list.GetListIndexProp4(), 5);
  EXPECT_EQ(list.GetListItemTextProp10(5).str(), u"item4");
  Press(VK_RETURN);  // closed: the dialog's key
  EXPECT_EQ(Send(list, CB_GETDROPPEDSTATE), 0);

  EXPECT_EQ(Heard(), (HeardEvents{{7, 5, {}},
                                  {7, 5, {}},
                                  {7, 8, {}},
                                  {7, 3, {}},
                                  {7, 2, {1, 2}},
                                  {7, 4, {2, 1}},
                                  {8, 2, {}},
                                  {8, 6, {1, 5}},
                                  {8, 5, {5, 1}}}));
}

// Closed: normal, focused (the field in the highlight colours) and
// disabled; open: the hot item highlighted and the bar beside seven lines.
TEST_F(DropDownDialogRoad, TheControlsLookLikeTheirReferencePictures) {
  CBxAliasWnd& combo = Make(u"BWCombo10", 7, {10, 10, 130, 32});
  CBxAliasWnd& normal = Make(u"BWDropDownList10", 8, {10, 40, 130, 62});
  CBxAliasWnd& focused = Make(u"BWDropDownList10", 9, {10, 70, 130, 92});
  CBxAliasWnd& disabled = Make(u"BWDropDownList10", 10, {10, 100, 130, 122});
  Add(combo, {"combo"});
  combo.SetComboText(u"combo");
  for (CBxAliasWnd* list : {&normal, &focused, &disabled}) AddNumbered(*list, 12);
  Send(focused, CB_SETCURSEL, 1);
  EnableWindow(disabled.GetSafeHwnd(), FALSE);
  SetFocus(focused.GetSafeHwnd());
  UpdateWindow(dialog_.GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture closed =
      Area(dialog_.GetSafeHwnd(),
           testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "drop_down_controls.png"),
           RECT{0, 0, 140, 132});
  EXPECT_TRUE(testsupport::MatchesReferencePicture(closed, "controls/drop_down_controls.png"));

  SendMessageW(normal.GetSafeHwnd(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 10));
  SendMessageW(normal.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
  SendMessageW(normal.GetSafeHwnd(), WM_KEYDOWN, VK_DOWN, 0);
  HWND drop = ListOf(normal);
  ASSERT_TRUE(IsWindowVisible(drop));
  UpdateWindow(drop);
  // The bar is a child inside the list's frame: the client area is the
  // whole list.
  RECT client{};
  GetClientRect(drop, &client);
  const testsupport::Picture open =
      Area(drop, testsupport::WrittenWindowPicture(drop, "drop_list_open.png"), client);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(open, "controls/drop_list_open.png"));
}

}  // namespace

namespace {

// The drop list view under a window of its own whose notices are recorded,
// as the drop list window hears them.
class CNoticeHost : public CWnd, public CBxDropListViewHost {
 public:
  struct Notice {
    const char* name;
    int oldIndex;
    int newIndex;
    int flag;
    bool operator==(const Notice&) const = default;
  };
  CNoticeHost() : view(this, this) {}
  void KeyUpEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int m) override {
    notices.push_back({"up", view.IndexOf(o), view.IndexOf(n), m});
  }
  void KeyDownEvent(CbxDropListTextItem* o, CbxDropListTextItem* n, int m) override {
    notices.push_back({"down", view.IndexOf(o), view.IndexOf(n), m});
  }
  void FocusEvent(CbxDropListTextItem* o, CbxDropListTextItem* n) override {
    notices.push_back({"focus", view.IndexOf(o), view.IndexOf(n), 0});
  }
  int OwnerLines() const override { return 3; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SIZE) view.OnSize();
    return CWnd::WindowProc(message, wParam, lParam);
  }
  CBxDropListView view;
  std::vector<Notice> notices;
};

class DropListViewTest : public testing::Test {
 protected:
  void SetUp() override { controltest::GuardWindows(guard_); }
  void TearDown() override { guard_.Release(); }
  testsupport::ProcessStateGuard guard_;
};

TEST_F(DropListViewTest, ArrowsAtTheEndsReportNoNewItem) {
  CNoticeHost host;
  const int line = host.view.LineHeight();
  ASSERT_TRUE(
      host.CreateEx(0, nullptr, u"", WS_POPUP | WS_VISIBLE, 0, 0, 100, 2 + 3 * line, nullptr, 0));
  for (LPCWSTR text : {u"a", u"b", u"c", u"d"}) {
    host.view.Append(std::make_unique<CbxDropListTextItem>(text));
  }
  host.view.SetTopIndex(0);
  ASSERT_EQ(host.view.Rows(), 3);
  host.view.SetCurrentIndex(0);
  host.notices.clear();
  host.view.KeyDown(VK_UP);
  using N = CNoticeHost::Notice;
  EXPECT_EQ(host.notices, (std::vector<N>{{"up", 0, -1, 0}}));
  EXPECT_EQ(host.view.GetCurrentIndex(), 0);
  // Down past the last line scrolls one line; on the last item nothing new.
  host.notices.clear();
  for (int i = 0; i < 4; ++i) host.view.KeyDown(VK_DOWN);
  EXPECT_EQ(host.notices, (std::vector<N>{{"focus", 0, 1, 0},
                                          {"down", 0, 1, 1},
                                          {"focus", 1, 2, 0},
                                          {"down", 1, 2, 1},
                                          {"focus", 2, 3, 0},
                                          {"down", 2, 3, 1},
                                          {"down", 3, -1, 0}}));
  EXPECT_EQ(host.view.TopIndex(), 1);
  EXPECT_EQ(host.view.GetCurrentIndex(), 3);
  host.DestroyWindow();
}

}  // namespace

namespace {

// A dialog may close on any event: the controls touch nothing of theirs
// once their window went in the handler.
TEST_F(DropDownListRoad, TheDialogMayDestroyTheControlsInTheirEvents) {
  for (DISPID closing : {DISPID{2}, DISPID{6}, DISPID{5}}) {
    SCOPED_TRACE(closing);
    CBxAliasWnd& list = MakeList();
    HWND hwnd = list.GetSafeHwnd();
    Add(list, {"a", "b", "c"});
    dialog_.onEvent = [&](DISPID id) {
      if (id == closing && IsWindow(hwnd)) DestroyWindow(hwnd);
    };
    SetFocus(hwnd);
    SendMessageW(hwnd, WM_KEYDOWN, VK_F4, 0);
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    dialog_.onEvent = nullptr;
  }
  for (DISPID closing : {DISPID{8}, DISPID{2}, DISPID{3}, DISPID{4}, DISPID{5}}) {
    SCOPED_TRACE(closing);
    CBxAliasWnd& combo = Make(u"BWCombo10", 9, {10, 40, 150, 62});
    HWND hwnd = combo.GetSafeHwnd();
    Add(combo, {"a", "ab", "c"});
    dialog_.onEvent = [&](DISPID id) {
      if (id == closing && IsWindow(hwnd)) DestroyWindow(hwnd);
    };
    SetFocus(hwnd);
    SendMessageW(hwnd, WM_CHAR, 'a', 0);
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_KEYDOWN, VK_F4, 0);
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_KEYDOWN, VK_DOWN, 0);
    if (IsWindow(hwnd)) SendMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(IsWindow(hwnd));
    dialog_.onEvent = nullptr;
  }
}

}  // namespace

namespace {

// A press on the open list's bar goes to the bar child, which scrolls the
// lines and gives the mouse back to the control when it is let go.
TEST_F(DropDownDialogRoad, APressOnTheBarScrollsTheLinesAndTheControlKeepsTheMouse) {
  CBxAliasWnd& list = Make(u"BWDropDownList10", 8, {10, 40, 150, 62});
  AddNumbered(list, 12);
  SetFocus(list.GetSafeHwnd());
  AltDown();
  ASSERT_EQ(Send(list, CB_GETDROPPEDSTATE), 1);
  auto& view = Control<BWDropDownList10>(list).View();
  HWND bar = view.Scroller()->Vertical();
  ASSERT_NE(bar, nullptr);
  ASSERT_EQ(view.TopIndex(), 0);
  RECT barRect{};
  GetWindowRect(bar, &barRect);
  // The down arrow at the bar's foot.
  BwFeedMouseMove((barRect.left + barRect.right) / 2, barRect.bottom - 3);
  BwFeedMouseButton(VK_LBUTTON, true);
  Run();
  EXPECT_EQ(view.TopIndex(), 1);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);
  EXPECT_EQ(GetCapture(), bar);
  BwFeedMouseButton(VK_LBUTTON, false);
  Run();
  EXPECT_EQ(view.TopIndex(), 1);
  EXPECT_EQ(Send(list, CB_GETDROPPEDSTATE), 1);
  EXPECT_EQ(GetCapture(), list.GetSafeHwnd());
  // The wheel runs the same bar commands: three lines, no further than the
  // last page (12 items in 7 lines: top 5).
  BwFeedMouseWheel(-120);
  Run();
  EXPECT_EQ(view.TopIndex(), 4);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4);
  BwFeedMouseWheel(-120);
  Run();
  EXPECT_EQ(view.TopIndex(), 5);
}

}  // namespace
