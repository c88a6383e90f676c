// The built-in list box as a dialog uses it: made through the control
// registry, filled and asked with LB_ messages (8-bit text), set through its
// numbered properties and methods, worked with fed clicks and keys, seen by
// accessibility clients, and painted.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "BWListBox10.h"
#include "ControlRoad.h"
#include "FailingAllocations.h"
#include "ListBoxBars.h"
#include "ListBoxPainter.h"
#include "ReferencePicture.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Modules.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"
#include "zidu/PropExchange.h"

namespace listboxtest {

using controltest::ControlRoadTest;

constexpr HRESULT kListInvalidArg = static_cast<HRESULT>(0x80070057);

class ListBoxRoad : public ControlRoadTest {
 protected:
  // A list box by its class identifier, as a dialog template names it.
  CBxAliasWnd& MakeList(LONG mode, RECT rect = {10, 10, 210, 110}, UINT id = 7) {
    CBxAliasWnd& list = Make(u"{30B6FFE3-27E8-11D0-A8E8-0020AFD8084B}", id, rect);
    if (mode != 0) list.SetProperty(8, VT_I4, mode);
    return list;
  }
  static void Add(CBxAliasWnd& list, std::initializer_list<const char*> texts) {
    for (const char* text : texts) {
      SendMessageW(list.GetSafeHwnd(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
  }
  static LRESULT Send(CBxAliasWnd& list, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessageW(list.GetSafeHwnd(), message, wParam, lParam);
  }
  static LRESULT Find(CBxAliasWnd& list, UINT message, WPARAM start, const char* text) {
    return Send(list, message, start, reinterpret_cast<LPARAM>(text));
  }
  // The own events (positive numbers) the dialog saw, and forgets them.
  std::vector<controltest::SeenEvent> OwnEvents() {
    std::vector<controltest::SeenEvent> own;
    for (const auto& e : dialog_.events) {
      if (e.dispid > 0) own.push_back(e);
    }
    dialog_.events.clear();
    return own;
  }
  // The point (in the dialog, which lies at the screen's origin) in the
  // middle of the text of the item shown in cell `row`, `x` pixels right
  // of the list's client edge.
  static POINT ItemPoint(CBxAliasWnd& list, int row, int x = 60) {
    const int height = static_cast<int>(Send(list, LB_GETITEMHEIGHT));
    POINT p{x, 2 + row * height + height / 2};
    ClientToScreen(list.GetSafeHwnd(), &p);
    return p;
  }
  static void Click(CBxAliasWnd& list, int row, int x = 60) {
    const POINT p = ItemPoint(list, row, x);
    BwFeedClick(p.x, p.y);
    controltest::Pump();
  }
  static void Key(BYTE key) {
    BwFeedKey(key, true);
    BwFeedKey(key, false);
    controltest::Pump();
  }
  static LONG Checked(CBxAliasWnd& list, LONG number) {
    BOOL checked = FALSE;
    list.InvokeHelper(27, DISPATCH_PROPERTYGET, VT_BOOL, &checked, PTS_I4, number);
    return checked ? 1 : 0;
  }
  static LONG Long(CBxAliasWnd& list, DISPID id) {
    LONG value = -999;
    list.GetProperty(id, VT_I4, &value);
    return value;
  }
  static HRESULT Put(CBxAliasWnd& list, DISPID id, LONG value) {
    IBxCtrl* part = FindNativeControl(list.GetSafeHwnd());
    return part->InvokeHelper(id, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4, value);
  }
  static VARIANT Child(LONG id) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
  }
};

// ---- the engine under the list: cells, rows and pages ----

TEST_F(ListBoxRoad, TheGridWrapsForwardButNotDownAndSetsTopsOnRowStarts) {
  CBxAliasWnd& list = MakeList(0);
  auto& view = Control<BWListBox10>(list).View();
  Add(list, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k",
             "l", "m", "n", "o", "p", "q", "r", "s", "t", "u"});
  ASSERT_EQ(Put(list, 2, 2), S_OK);  // two cells a row
  const int rows = view.Rows();
  ASSERT_GE(rows, 2);
  ASSERT_LT(rows * 2, 21) << "the window shows every item";
  EXPECT_EQ(view.Next(view.ItemAt(20)), view.ItemAt(0));
  EXPECT_EQ(view.Prev(view.ItemAt(0)), view.ItemAt(20));
  EXPECT_EQ(view.ItemBelow(view.ItemAt(20)), nullptr);  // the last row
  EXPECT_EQ(view.ItemBelow(view.ItemAt(19)), nullptr);
  EXPECT_EQ(view.ItemBelow(view.ItemAt(18)), view.ItemAt(20));
  EXPECT_EQ(view.ItemAbove(view.ItemAt(1)), nullptr);
  // The last page starts at the row start that shows the last row last.
  const int lastTop = 2 * ((21 + 1) / 2) - rows * 2;
  struct Case {
    int asked, top;
  };
  const Case cases[] = {{3, 2}, {lastTop + 1, lastTop}, {20, lastTop}, {0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(Send(list, LB_SETTOPINDEX, c.asked), 0);
    EXPECT_EQ(Send(list, LB_GETTOPINDEX), c.top);
  }
  EXPECT_EQ(Send(list, LB_SETTOPINDEX, 21), LB_ERR);
}

TEST_F(ListBoxRoad, WithOneRowTheBarPagesByOneItemAndNotPastTheTop) {
  CBxAliasWnd& list = MakeList(0);
  Add(list, {"一", "二", "三", "四"});
  list.SetProperty(9, VT_BOOL, TRUE);  // PriorityLines
  ASSERT_EQ(Put(list, 3, 1), S_OK);
  ASSERT_EQ(Long(list, 3), 1);
  Send(list, WM_VSCROLL, SB_PAGEUP);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX), 0);
  const int tops[] = {1, 2, 3, 3};
  for (int top : tops) {
    Send(list, WM_VSCROLL, SB_PAGEDOWN);
    EXPECT_EQ(Send(list, LB_GETTOPINDEX), top);
  }
  Send(list, WM_VSCROLL, SB_PAGEUP);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX), 2);
}

TEST_F(ListBoxRoad, TheVerticalBarShowsWhileItemsLieBeyondTheCells) {
  CBxAliasWnd& list = MakeList(0);
  HWND hwnd = list.GetSafeHwnd();
  auto bar = [&] { return controltest::ListBoxBar(hwnd, true); };
  Add(list, {"a", "b"});
  EXPECT_EQ(bar(), nullptr);
  for (int i = 0; i < 30; ++i) Add(list, {"x"});
  ASSERT_NE(bar(), nullptr);
  EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(bar(), GWL_STYLE)), 0x54000005u);
  SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(bar(), SB_CTL, &info));
  const auto& view = Control<BWListBox10>(list).View();
  EXPECT_EQ(info.nMax, 31);
  EXPECT_EQ(static_cast<int>(info.nPage), view.CellCount());
  // The bar stands at the right of the client area inside the frame, and
  // the items stop at its left.
  RECT client{}, placed{}, item{};
  GetClientRect(hwnd, &client);
  GetWindowRect(bar(), &placed);
  MapWindowPoints(nullptr, hwnd, reinterpret_cast<POINT*>(&placed), 2);
  EXPECT_EQ(placed.right, client.right - 2);
  EXPECT_EQ(placed.right - placed.left, GetSystemMetrics(SM_CXVSCROLL));
  // (Item rectangles count from the items area's corner, 2 pixels in.)
  Send(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(item.right + 2, placed.left);
  // The thumb follows the top item, and a press beside it pages.
  Send(list, WM_VSCROLL, SB_PAGEDOWN);
  EXPECT_GT(Send(list, LB_GETTOPINDEX), 0);
  EXPECT_EQ(GetScrollPos(bar(), SB_CTL), Send(list, LB_GETTOPINDEX));
  Send(list, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 5));
  EXPECT_EQ(Send(list, LB_GETTOPINDEX), 5);
  EXPECT_EQ(GetScrollPos(bar(), SB_CTL), 5);
  // A click on the bar's down arrow: the bar tells the list, a line down.
  const LPARAM arrow = MAKELPARAM(3, placed.bottom - placed.top - 3);
  SendMessageW(bar(), WM_LBUTTONDOWN, MK_LBUTTON, arrow);
  SendMessageW(bar(), WM_LBUTTONUP, 0, arrow);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX), 6);
  EXPECT_EQ(GetScrollPos(bar(), SB_CTL), 6);
  // A disabled list disables its bar; enabled again, the bar is too.
  EnableWindow(hwnd, FALSE);
  EXPECT_EQ(BwScrollBarDisabledArrows(bar(), SB_CTL), ESB_DISABLE_BOTH);
  EnableWindow(hwnd, TRUE);
  EXPECT_EQ(BwScrollBarDisabledArrows(bar(), SB_CTL), 0u);
  // Not allowed, or nothing to scroll: no bar.
  list.SetProperty(5, VT_BOOL, FALSE);
  Send(list, LB_DELETESTRING, 0);
  EXPECT_EQ(bar(), nullptr);
  list.SetProperty(5, VT_BOOL, TRUE);
  Send(list, LB_DELETESTRING, 0);
  EXPECT_NE(bar(), nullptr);
  Send(list, LB_RESETCONTENT);
  EXPECT_EQ(bar(), nullptr);
}

TEST_F(ListBoxRoad, AnEmptyListTakesNoKeyAndFiresNothing) {
  CBxAliasWnd& list = MakeList(2);
  HWND hwnd = list.GetSafeHwnd();
  SetFocus(hwnd);
  controltest::Pump();
  dialog_.events.clear();
  for (BYTE key :
       {VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT, VK_HOME, VK_END, VK_PRIOR, VK_NEXT, VK_SPACE}) {
    Key(key);
  }
  EXPECT_TRUE(OwnEvents().empty());
  EXPECT_EQ(Send(list, LB_GETCARETINDEX), LB_ERR);
  EXPECT_EQ(Send(list, LB_GETCOUNT), 0);
}

// Without items, text or the keyboard focus the list paints its sunken
// frame and the window colour inside it, nothing else.
TEST_F(ListBoxRoad, AnEmptyListPaintsOnlyItsFrameAndBackground) {
  CBxAliasWnd& list = MakeList(0);
  HWND hwnd = list.GetSafeHwnd();
  SetFocus(dialog_.GetSafeHwnd());
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  const int w = client.right, h = client.bottom;
  HDC dc = GetDC(hwnd);
  EXPECT_EQ(GetPixel(dc, 0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(GetPixel(dc, 1, 1), GetSysColor(COLOR_3DDKSHADOW));
  EXPECT_EQ(GetPixel(dc, w - 1, h - 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(GetPixel(dc, w - 2, h - 2), GetSysColor(COLOR_BTNFACE));
  int others = 0;
  for (int y = 2; y < h - 2; ++y) {
    for (int x = 2; x < w - 2; ++x) others += GetPixel(dc, x, y) != GetSysColor(COLOR_WINDOW);
  }
  ReleaseDC(hwnd, dc);
  EXPECT_EQ(others, 0);
}

// ---- messages ----

TEST_F(ListBoxRoad, MessagesAnswerAsTheListBoxMessageSetDoes) {
  CBxAliasWnd& list = MakeList(0);
  Add(list, {"Apple", "banana", "apricot", "Cherry"});
  struct Case {
    UINT message;
    WPARAM start;
    const char* text;
    LRESULT found;
  };
  const Case cases[] = {
      {LB_FINDSTRING, 3, "ap", 0},  // after the last: the first again
      {LB_FINDSTRING, static_cast<WPARAM>(-1), "AP", 0},
      {LB_FINDSTRING, 0, "ap", 2},       // from the item after the start
      {LB_FINDSTRING, 2, "ap", 0},       // wrapping round
      {LB_FINDSTRING, 4, "ap", LB_ERR},  // the count itself
      {LB_FINDSTRING, static_cast<WPARAM>(-2), "ap", LB_ERR},
      {LB_FINDSTRING, 0, "", LB_ERR},
      {LB_FINDSTRING, 0, "x", LB_ERR},
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "APPLE", 0},  // folded
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "appl", LB_ERR},
      {LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "\x82\x60pple", 0},  // full-width A
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message << " " << c.start << " " << c.text);
    EXPECT_EQ(Find(list, c.message, c.start, c.text), c.found);
  }
  // FindItem is exact and case-sensitive.
  LONG number = -9;
  list.InvokeHelper(20, DISPATCH_METHOD, VT_I4, &number, PTS_TEXT, u"Cherry");
  EXPECT_EQ(number, 4);
  list.InvokeHelper(20, DISPATCH_METHOD, VT_I4, &number, PTS_TEXT, u"cherry");
  EXPECT_EQ(number, 0);
  list.InvokeHelper(20, DISPATCH_METHOD, VT_I4, &number, PTS_TEXT, u"Cherr");
  EXPECT_EQ(number, 0);

  const char* extra = "x";
  EXPECT_EQ(Send(list, LB_INSERTSTRING, 4, reinterpret_cast<LPARAM>(extra)), LB_ERR);
  EXPECT_EQ(Send(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(extra)),
            LB_ERR);
  EXPECT_EQ(Send(list, LB_INSERTSTRING, 1, 0), LB_ERR);
  EXPECT_EQ(Send(list, LB_GETCOUNT), 4);
  EXPECT_EQ(Send(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(extra)), 1);
  EXPECT_EQ(Send(list, LB_DELETESTRING, 1), 4);
  EXPECT_EQ(Send(list, LB_DELETESTRING, 4), LB_ERR);

  // Mode 0 has no multiple selection; the caret cannot be set.
  int buffer[4] = {};
  for (UINT message :
       {LB_SETSEL, LB_GETSELCOUNT, LB_GETSELITEMS, LB_SELITEMRANGE, LB_SELITEMRANGEEX}) {
    SCOPED_TRACE(message);
    EXPECT_EQ(
        Send(list, message, 1, message == LB_GETSELITEMS ? reinterpret_cast<LPARAM>(buffer) : 0),
        LB_ERR);
  }
  EXPECT_EQ(Send(list, LB_SETCARETINDEX, 1), LB_ERR);
  EXPECT_EQ(Send(list, LB_SETCURSEL, 2), 2);
  EXPECT_EQ(Send(list, LB_GETCURSEL), 2);
  EXPECT_EQ(Send(list, LB_GETSEL, 2), 1);
  EXPECT_EQ(Send(list, LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
  EXPECT_EQ(Send(list, LB_GETCURSEL), LB_ERR);
  EXPECT_EQ(Send(list, LB_GETCARETINDEX), 2);  // the focus stays

  char text[16] = {};
  EXPECT_EQ(Send(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), 6);
  EXPECT_STREQ(text, "banana");
  EXPECT_EQ(Send(list, LB_GETTEXTLEN, 3), 6);
  EXPECT_EQ(Send(list, LB_GETTEXTLEN, 4), LB_ERR);
}

// Memory running out while an item is made: -1, and the list as it was.
TEST_F(ListBoxRoad, AnAddThatRunsOutOfMemoryAnswersErrAndKeepsTheList) {
  CBxAliasWnd& list = MakeList(0);
  Add(list, {"a", "b"});
  const char* text = "new";
  LRESULT answer = 0;
  {
    FailingAllocations failing(sizeof(CBxListBoxItem), 1);
    answer = Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  EXPECT_EQ(answer, LB_ERR);
  EXPECT_EQ(Send(list, LB_GETCOUNT), 2);
  {
    FailingAllocations failing(sizeof(CBxListBoxItem), 1);
    answer = Send(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(text));
  }
  EXPECT_EQ(answer, LB_ERR);
  EXPECT_EQ(Send(list, LB_GETCOUNT), 2);
  EXPECT_EQ(Find(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "b"), 1);
  EXPECT_EQ(Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)), 2);
}

// Memory running out while a full block of items is split in two: the
// item is in the list, its index is answered and every item keeps its place.
TEST_F(ListBoxRoad, AnInsertWhoseBlockSplitRunsOutOfMemoryKeepsEveryItem) {
  CBxAliasWnd& list = MakeList(0);
  auto insert = [&](WPARAM at, const std::string& text) {
    return Send(list, LB_INSERTSTRING, at, reinterpret_cast<LPARAM>(text.c_str()));
  };
  auto textAt = [&](WPARAM index) {
    char text[16] = {};
    Send(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    return std::string(text);
  };
  // 300 added split the first block once; 128 at the front fill it
  // again to its limit, with room left in its vector.
  char name[8];
  for (int i = 0; i < 300; ++i) {
    std::snprintf(name, sizeof name, "e%03d", i);
    Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  for (int i = 0; i < 128; ++i) insert(0, "f" + std::to_string(i));
  LRESULT answer = LB_ERR;
  {
    FailingAllocations failing(1024, 1);
    answer = insert(0, "new");
  }
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(Send(list, LB_GETCOUNT), 429);
  EXPECT_EQ(textAt(0), "new");
  EXPECT_EQ(textAt(1), "f127");
  EXPECT_EQ(textAt(129), "e000");
  EXPECT_EQ(textAt(428), "e299");
  // With memory back, the next insert splits the block.
  EXPECT_EQ(insert(200, "mid"), 200);
  EXPECT_EQ(Send(list, LB_GETCOUNT), 430);
  EXPECT_EQ(textAt(200), "mid");
  EXPECT_EQ(textAt(199), "e070");
  EXPECT_EQ(textAt(201), "e071");
  EXPECT_EQ(Find(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "e299"), 429);
}

TEST_F(ListBoxRoad, TheFirstItemBecomesTheFocusWithoutAnEventAndIsNotSelectedYet) {
  CBxAliasWnd& list = MakeList(0);
  dialog_.events.clear();
  Add(list, {"あ"});
  EXPECT_TRUE(OwnEvents().empty());
  EXPECT_EQ(Send(list, LB_GETCARETINDEX), 0);
  EXPECT_EQ(Send(list, LB_GETSEL, 0), 0);
  EXPECT_EQ(Send(list, LB_GETANCHORINDEX), LB_ERR);
  Add(list, {"い"});
  EXPECT_EQ(Send(list, LB_GETSEL, 1), 0);
  EXPECT_EQ(Send(list, LB_SETCURSEL, 0), 0);
  EXPECT_EQ(Send(list, LB_GETSEL, 0), 1);
}

TEST_F(ListBoxRoad, CheckBoxModesCountChecksAndRefuseTheCurrentItem) {
  CBxAliasWnd& list = MakeList(1);
  EXPECT_EQ(Send(list, LB_GETCURSEL), 0);  // empty
  EXPECT_EQ(Send(list, LB_ITEMFROMPOINT, 0, 0), 0x10000);
  EXPECT_EQ(Send(list, LB_SELITEMRANGEEX, 0, 3), 0);
  Add(list, {"a", "b", "c", "d", "e"});
  EXPECT_EQ(Send(list, LB_SETCURSEL, 1), LB_ERR);
  EXPECT_EQ(Send(list, LB_SELITEMRANGEEX, 1, 3), 0);
  EXPECT_EQ(Send(list, LB_GETSELCOUNT), 3);
  EXPECT_EQ(Send(list, LB_SELITEMRANGEEX, 9, 2), 0);  // backwards: unchecks 2..4
  EXPECT_EQ(Send(list, LB_GETSELCOUNT), 1);
  EXPECT_EQ(Send(list, LB_SETSEL, TRUE, 4), 0);
  EXPECT_EQ(Send(list, LB_SETSEL, TRUE, static_cast<LPARAM>(-1)), LB_ERR);
  EXPECT_EQ(Send(list, LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 0)), 0);
  // Only as many entries as asked for are written: the entry after stays.
  int buffer[3] = {-7, -7, -7};
  EXPECT_EQ(Send(list, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(buffer)), 2);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(buffer[1], 1);
  EXPECT_EQ(buffer[2], -7);
  std::vector<int> exact(1, -7);  // ASan sees a write past it
  EXPECT_EQ(Send(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(exact.data())), 1);
  EXPECT_EQ(Send(list, LB_GETSELITEMS, 1, 0), LB_ERR);
  EXPECT_EQ(Send(list, LB_GETSEL, 4), 1);
  EXPECT_EQ(Checked(list, 5), 1);
  EXPECT_EQ(Send(list, LB_SETCARETINDEX, 1), LB_ERR);
}

// A buffer the process may not write (here a constant in a read-only page)
// is refused with -1 instead of being written to.
TEST_F(ListBoxRoad, BuffersThatCannotBeWrittenAreRefused) {
  CBxAliasWnd& list = MakeList(1);
  Add(list, {"banana", "cherry", "kiwi"});
  ASSERT_EQ(Send(list, LB_SELITEMRANGEEX, 0, 2), 0);
  static const char kReadOnlyText[8] = "xxxxxxx";
  EXPECT_EQ(Send(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(kReadOnlyText)), LB_ERR);
  EXPECT_STREQ(kReadOnlyText, "xxxxxxx");
  static const int kReadOnlyEntries[4] = {-7, -7, -7, -7};
  EXPECT_EQ(Send(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(kReadOnlyEntries)), LB_ERR);
  EXPECT_EQ(kReadOnlyEntries[0], -7);
  // The same asks into writable memory still answer.
  char text[8] = {};
  EXPECT_EQ(Send(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 6);
  EXPECT_STREQ(text, "banana");
  int entries[4] = {-7, -7, -7, -7};
  EXPECT_EQ(Send(list, LB_GETSELITEMS, 4, reinterpret_cast<LPARAM>(entries)), 3);
  EXPECT_EQ(entries[2], 2);
  EXPECT_EQ(entries[3], -7);
}

// Sorting compares whole code units: units far apart (U+9000 and "A",
// 0x8FBF apart) still sort in code-unit order.
TEST_F(ListBoxRoad, SortingOrdersCodeUnitsFarApart) {
  CBxAliasWnd& list = MakeList(0);
  ASSERT_EQ(Put(list, 1, 1), S_OK);  // ascending
  Send(list, 0x500, 0, reinterpret_cast<LPARAM>(u"\u9000"));
  Send(list, 0x500, 0, reinterpret_cast<LPARAM>(u"A"));
  EXPECT_EQ(Find(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "A"), 0);
  EXPECT_EQ(Send(list, LB_GETTEXTLEN, 0), 1);
  EXPECT_EQ(Send(list, LB_GETTEXTLEN, 1), 2);  // U+9000 in two bytes
}

// Messages address items by their place on the screen, the numbered
// members by the order they were added in (number = that order + 1).
TEST_F(ListBoxRoad, SortedPlacesAndAddingNumbersStayApart) {
  CBxAliasWnd& list = MakeList(0);
  ASSERT_EQ(Put(list, 1, 1), S_OK);  // ascending
  Add(list, {"c", "a", "b"});
  auto shown = [&](WPARAM index) {
    char text[8] = {};
    Send(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    return std::string(text);
  };
  auto numbered = [&](LONG number) {
    CString text;
    list.InvokeHelper(25, DISPATCH_PROPERTYGET, VT_BSTR, &text, PTS_I4, number);
    return text.str();
  };
  EXPECT_EQ(shown(0) + shown(1) + shown(2), "abc");
  EXPECT_EQ(numbered(1), u"c");
  // Inserted as the second added: it takes its sorted place, the later
  // numbers move on.
  const char* d = "d";
  EXPECT_EQ(Send(list, LB_INSERTSTRING, 1, reinterpret_cast<LPARAM>(d)), 3);
  EXPECT_EQ(numbered(2), u"d");
  EXPECT_EQ(numbered(3), u"a");
  LONG number = 0;
  list.InvokeHelper(19, DISPATCH_METHOD, VT_I4, &number, PTS_I4, 1L);  // the first shown
  EXPECT_EQ(number, 3);
  // Descending reverses the places; unsorted puts the adding order back.
  ASSERT_EQ(Put(list, 1, 2), S_OK);
  EXPECT_EQ(shown(0) + shown(1) + shown(2) + shown(3), "dcba");
  ASSERT_EQ(Put(list, 1, 0), S_OK);
  EXPECT_EQ(shown(0) + shown(1) + shown(2) + shown(3), "cdab");
  // Removing closes the numbers up.
  EXPECT_EQ(Send(list, LB_DELETESTRING, 0), 3);
  EXPECT_EQ(numbered(1), u"d");
  EXPECT_EQ(numbered(3), u"b");
}

// Enough texts that the list keeps them in several blocks: sorted adds in a
// shuffled order, removals and unsorted inserts anywhere keep the shown
// order, the indexes the list answers and the focus in step with a plain
// model of the same edits.
TEST_F(ListBoxRoad, ManyEditsKeepOrderAndIndexesInStep) {
  CBxAliasWnd& list = MakeList(0);
  ASSERT_EQ(Put(list, 1, 1), S_OK);  // ascending
  std::vector<std::string> texts;
  for (int i = 0; i < 1500; ++i) texts.push_back("t" + std::to_string(100000 + (i * 7919) % 1500));
  std::vector<std::string> model;
  for (const std::string& text : texts) {
    const LRESULT at = Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    const auto place = std::lower_bound(model.begin(), model.end(), text);
    ASSERT_EQ(at, place - model.begin()) << text;
    model.insert(place, text);
  }
  auto check = [&] {
    ASSERT_EQ(Send(list, LB_GETCOUNT), static_cast<LRESULT>(model.size()));
    for (size_t i = 0; i < model.size(); i += 37) {
      char text[32] = {};
      Send(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
      ASSERT_EQ(text, model[i]) << i;
      ASSERT_EQ(Find(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), model[i].c_str()),
                static_cast<LRESULT>(i));
    }
  };
  check();
  // Removing from the front, the middle and the end, a block's worth each.
  for (size_t at : {size_t{0}, size_t{600}, size_t{1000}}) {
    for (int n = 0; n < 300; ++n) {
      const size_t place = std::min(at, model.size() - 1);
      ASSERT_EQ(Send(list, LB_DELETESTRING, place), static_cast<LRESULT>(model.size() - 1));
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(place));
    }
  }
  check();
  // Unsorted, inserts land where they are asked to.
  ASSERT_EQ(Put(list, 1, 0), S_OK);
  model.clear();
  for (LRESULT i = 0, count = Send(list, LB_GETCOUNT); i < count; ++i) {
    char text[32] = {};
    Send(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
    model.emplace_back(text);
  }
  for (int n = 0; n < 400; ++n) {
    const std::string text = "u" + std::to_string(n);
    const size_t place = (static_cast<size_t>(n) * 131) % model.size();
    ASSERT_EQ(Send(list, LB_INSERTSTRING, place, reinterpret_cast<LPARAM>(text.c_str())),
              static_cast<LRESULT>(place));
    model.insert(model.begin() + static_cast<std::ptrdiff_t>(place), text);
  }
  check();
  // The focus follows its item through the edits before it.
  ASSERT_EQ(Send(list, LB_SETCURSEL, 900), 900);
  const std::string focused = model[900];
  for (int n = 0; n < 300; ++n) {
    Send(list, LB_DELETESTRING, 0);
    model.erase(model.begin());
  }
  const LRESULT current = Send(list, LB_GETCURSEL);
  ASSERT_EQ(current, 600);
  EXPECT_EQ(model[static_cast<size_t>(current)], focused);
}

// ---- properties ----

// The widest-text extent is measured in the list's font, and a font set
// later measures in its own size.
TEST_F(ListBoxRoad, ExtentIsMeasuredInTheListsFont) {
  CBxAliasWnd& list = MakeList(0);
  ASSERT_EQ(Put(list, 7, 1), S_OK);  // AutoHorizontalExtent on
  const char* text = "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW";
  Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
  RECT client{};
  GetClientRect(list.GetSafeHwnd(), &client);
  const int area = client.right - client.left - 4;  // inside the margins
  auto measured = [&](HFONT font) {
    HDC dc = GetDC(list.GetSafeHwnd());
    HGDIOBJ old = SelectObject(dc, font);
    SIZE size{};
    GetTextExtentPoint32W(dc, u"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", 40, &size);
    SelectObject(dc, old);
    ReleaseDC(list.GetSafeHwnd(), dc);
    return static_cast<LRESULT>(size.cx - area + 2);
  };
  HFONT own = reinterpret_cast<HFONT>(Send(list, WM_GETFONT));
  EXPECT_EQ(Send(list, LB_GETHORIZONTALEXTENT),
            measured(own ? own : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
  LOGFONTW lf{};
  lf.lfHeight = -24;
  std::copy_n(u"Arial", 6, lf.lfFaceName);
  HFONT large = CreateFontIndirectW(&lf);
  Send(list, WM_SETFONT, reinterpret_cast<WPARAM>(large), FALSE);
  ASSERT_EQ(Put(list, 7, 0), S_OK);
  ASSERT_EQ(Put(list, 7, 1), S_OK);  // measured again
  EXPECT_EQ(Send(list, LB_GETHORIZONTALEXTENT), measured(large));
  EXPECT_GT(measured(large), measured(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT))));
  Send(list, WM_SETFONT, 0, FALSE);
  DeleteObject(large);
}

TEST_F(ListBoxRoad, StockColoursReferToTheSystemColours) {
  CBxAliasWnd& list = MakeList(0);
  LONG back = 0, fore = 0;
  list.GetProperty(DISPID_BACKCOLOR, VT_I4, &back);
  list.GetProperty(DISPID_FORECOLOR, VT_I4, &fore);
  EXPECT_EQ(static_cast<DWORD>(back), 0x80000005u);  // system colour 5, the window
  EXPECT_EQ(static_cast<DWORD>(fore), 0x80000008u);  // system colour 8, the window text
}

TEST_F(ListBoxRoad, LayoutPropertiesGuardEachOther) {
  CBxAliasWnd& list = MakeList(0);
  Add(list, {"一", "二", "三"});
  struct Step {
    DISPID id;
    LONG value;
    HRESULT answer;
    LONG columns, lines;  // after the step; lines -1: not looked at
  };
  const Step steps[] = {
      {7, 1, S_OK, 1, -1},             // AutoHorizontalExtent on
      {2, 2, kListInvalidArg, 1, -1},  // Columns cannot change while it is on
      {7, 0, S_OK, 1, -1},
      {2, 2, S_OK, 2, -1},
      {7, 1, kListInvalidArg, 2, -1},  // nor turn on while Columns is above 1
      {3, 2, kListInvalidArg, 2, -1},  // Lines only with PriorityLines
      {9, 1, S_OK, 2, -1},
      {3, 2, S_OK, 2, 2},
      {3, 0, kListInvalidArg, 2, 2},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(testing::Message() << s.id << " <- " << s.value);
    const LONG linesBefore = Long(list, 3);
    EXPECT_EQ(Put(list, s.id, s.value), s.answer);
    EXPECT_EQ(Long(list, 2), s.columns);
    if (s.lines >= 0) EXPECT_EQ(Long(list, 3), s.lines);
    // A refused value leaves the rows as they were.
    if (s.answer != S_OK) EXPECT_EQ(Long(list, 3), linesBefore);
  }
  BOOL autoExtent = TRUE;
  list.GetProperty(7, VT_BOOL, &autoExtent);
  EXPECT_FALSE(autoExtent);
}

TEST_F(ListBoxRoad, TabStopsReadAndWriteByPosition) {
  CBxAliasWnd& list = MakeList(0);
  auto stop = [&](LONG position) {
    LONG value = -9;
    list.InvokeHelper(29, DISPATCH_PROPERTYGET, VT_I4, &value, PTS_I4, position);
    return value;
  };
  list.InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 40L);
  EXPECT_EQ(stop(0), -1);
  EXPECT_EQ(stop(1), 40);
  EXPECT_EQ(stop(2), -1);  // the count of tab stops
  list.InvokeHelper(29, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_I4, 2L, 80L);
  EXPECT_EQ(stop(2), 80);  // written there: appended
  EXPECT_EQ(stop(3), -1);
  list.InvokeHelper(29, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_I4, 1L, 80L);
  EXPECT_EQ(stop(1), 40);  // already a tab stop
  list.InvokeHelper(30, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_NONE);
  EXPECT_EQ(stop(1), -1);
}

// Column texts are numbered from the first sub-column: column 1 is the
// text drawn at the second tab stop, and the whole text stays as it was.
TEST_F(ListBoxRoad, ColumnTextOneIsTheFirstSubColumnNotTheWholeText) {
  CBxAliasWnd& list = MakeList(0);
  list.InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 60L);
  Add(list, {"banana"});
  list.InvokeHelper(24, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_I4 PTS_TEXT, 1L, 1L,
                    u"sub");
  char text[16] = {};
  EXPECT_EQ(Send(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 6);
  EXPECT_STREQ(text, "banana");
  EXPECT_EQ(Find(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), "banana"), 0);
  CString cell;
  list.InvokeHelper(24, DISPATCH_PROPERTYGET, VT_BSTR, &cell, PTS_I4 PTS_I4, 1L, 1L);
  EXPECT_EQ(cell.str(), u"sub");
  CString whole;
  list.InvokeHelper(25, DISPATCH_PROPERTYGET, VT_BSTR, &whole, PTS_I4, 1L);
  EXPECT_EQ(whole.str(), u"banana");
}

TEST_F(ListBoxRoad, OneWheelMessageScrollsOnceWhateverItsDelta) {
  CBxAliasWnd& list = MakeList(0);
  for (int i = 0; i < 40; ++i) Add(list, {"項目"});
  UINT lines = 0;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  ASSERT_GT(lines, 0u);
  for (short delta : {-120, -480}) {
    SCOPED_TRACE(delta);
    Send(list, LB_SETTOPINDEX, 0);
    Send(list, WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(delta)), 0);
    EXPECT_EQ(Send(list, LB_GETTOPINDEX), static_cast<LRESULT>(lines));
  }
  Send(list, WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX), 0);
}

// Stored values: the list's own after the stock ones, under version
// 0x10000; Columns above 1 turns AutoHorizontalExtent off.
TEST_F(ListBoxRoad, StoredValuesLoadOnlyWholeAndOfTheirVersion) {
  CBxAliasWnd& list = MakeList(0);
  auto& control = Control<BWListBox10>(list);
  auto store = [](DWORD version, bool whole) {
    CArchive out;
    CArchivePropExchange px(out);
    px.ExchangeVersion(version, version, TRUE);
    LONG extentX = 200, extentY = 100;
    ULONG props = 0;
    PX_Long(&px, u"_ExtentX", extentX);
    PX_Long(&px, u"_ExtentY", extentY);
    PX_ULong(&px, u"_StockProps", props);
    LONG style = 0x80 | 0x40 | 0x20 | 0x10 | (2 << 2) | 1;  // auto extent, bars, search, mode 2
    LONG flags = 1;
    BOOL fixed = FALSE;
    CString empty(u"なし");
    LONG columns = 3, lines = 0;
    PX_Long(&px, u"", style);
    PX_Long(&px, u"", flags);
    PX_Bool(&px, u"PriorityLines", fixed);
    PX_String(&px, u"NoEntryMsg", empty);
    if (whole) {
      PX_Long(&px, u"Columns", columns);
      PX_Long(&px, u"Lines", lines);
    }
    return out;
  };
  for (DWORD version : {DWORD{0x10001}, DWORD{0x10000}}) {
    for (bool whole : {false, true}) {
      CArchive out = store(version, whole);
      CArchive in(out.Stored());
      control.StockPart().LoadProperties(in);
      SCOPED_TRACE(testing::Message() << version << whole);
      const bool applied = version == 0x10000 && whole;
      EXPECT_EQ(Long(list, 2), applied ? 3 : 1);
      EXPECT_EQ(Long(list, 8), applied ? 2 : 0);
      EXPECT_EQ(Long(list, 1), applied ? 1 : 0);
      CString empty;
      list.GetProperty(6, VT_BSTR, &empty);
      EXPECT_EQ(empty.str(), applied ? u"なし" : u"");
    }
  }
  BOOL autoExtent = TRUE, bar = TRUE, search = FALSE;
  list.GetProperty(7, VT_BOOL, &autoExtent);
  list.GetProperty(4, VT_BOOL, &bar);
  list.GetProperty(11, VT_BOOL, &search);
  EXPECT_FALSE(autoExtent);
  EXPECT_FALSE(bar);  // the horizontal bar stays off with it
  EXPECT_EQ(controltest::ListBoxBar(list.GetSafeHwnd(), false), nullptr);
  EXPECT_TRUE(search);
}

// ---- the view: clicks, keys and typing ----

TEST_F(ListBoxRoad, Mode1AClickTogglesAndFocusesMode3OnlyInsideTheBox) {
  CBxAliasWnd& one = MakeList(1, {10, 10, 210, 110}, 7);
  CBxAliasWnd& three = MakeList(3, {10, 120, 210, 220}, 8);
  for (CBxAliasWnd* list : {&one, &three}) Add(*list, {"a", "b", "c"});
  dialog_.events.clear();
  Click(one, 1);
  EXPECT_EQ(Checked(one, 2), 1);
  EXPECT_EQ(Send(one, LB_GETCARETINDEX), 1);
  Click(one, 1);
  EXPECT_EQ(Checked(one, 2), 0);

  Click(three, 2, 4);  // inside the check box
  EXPECT_EQ(Checked(three, 3), 1);
  EXPECT_EQ(Send(three, LB_GETCARETINDEX), 0);  // the focus did not move
  Click(three, 1);                              // on the text
  EXPECT_EQ(Checked(three, 2), 0);
  EXPECT_EQ(Send(three, LB_GETCARETINDEX), 1);
  // A disabled item takes no click.
  three.InvokeHelper(23, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 1L, FALSE);
  Click(three, 0, 4);
  EXPECT_EQ(Checked(three, 1), 0);
}

// Shift+End over a large list selects every item, Space checks them all,
// and Shift+Home back to the anchor leaves only the anchor selected.
TEST_F(ListBoxRoad, ShiftEndOverALargeListSelectsAndChecksEveryItem) {
  CBxAliasWnd& list = MakeList(2);
  constexpr int kCount = 5000;
  char name[16];
  for (int i = 0; i < kCount; ++i) {
    std::snprintf(name, sizeof name, "i%05d", i);
    Send(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  Click(list, 0);
  SetFocus(list.GetSafeHwnd());
  BwFeedKey(VK_SHIFT, true);
  Key(VK_END);
  BwFeedKey(VK_SHIFT, false);
  const auto& view = Control<BWListBox10>(list).View();
  EXPECT_EQ(view.Selection().size(), static_cast<size_t>(kCount));
  Key(VK_SPACE);
  EXPECT_EQ(Send(list, LB_GETSELCOUNT), kCount);
  BwFeedKey(VK_SHIFT, true);
  Key(VK_HOME);
  BwFeedKey(VK_SHIFT, false);
  ASSERT_EQ(view.Selection().size(), 1u);
  EXPECT_EQ(view.IndexOf(view.Selection()[0]), 0);
  EXPECT_EQ(Send(list, LB_GETSELCOUNT), kCount);  // the checks stay
}

TEST_F(ListBoxRoad, ShiftArrowsExtendAndShrinkFromTheAnchor) {
  CBxAliasWnd& list = MakeList(2);
  Add(list, {"a", "b", "c", "d", "e"});
  Click(list, 2);  // anchor and focus on c
  SetFocus(list.GetSafeHwnd());
  auto selected = [&] {
    std::vector<int> at;
    for (const auto& item : Control<BWListBox10>(list).View().Items()) {
      if (item->Selected()) at.push_back(Control<BWListBox10>(list).View().IndexOf(item.get()));
    }
    return at;
  };
  EXPECT_EQ(selected(), (std::vector<int>{2}));
  BwFeedKey(VK_SHIFT, true);
  Key(VK_DOWN);
  EXPECT_EQ(selected(), (std::vector<int>{2, 3}));
  Key(VK_UP);
  Key(VK_UP);
  EXPECT_EQ(selected(), (std::vector<int>{1, 2}));
  BwFeedKey(VK_SHIFT, false);
  Key(VK_UP);
  EXPECT_EQ(selected(), (std::vector<int>{0}));
  // Space checks the selection.
  Key(VK_SPACE);
  EXPECT_EQ(Checked(list, 1), 1);
  EXPECT_EQ(Send(list, LB_GETSELCOUNT), 1);
}

TEST_F(ListBoxRoad, ArrowsSkipDisabledItemsAndTheFirstOnlySelects) {
  CBxAliasWnd& list = MakeList(0);
  Add(list, {"a", "b", "c", "d"});
  Send(list, LB_SETCURSEL, static_cast<WPARAM>(-1));  // nothing selected
  SetFocus(list.GetSafeHwnd());
  list.InvokeHelper(23, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 2L, FALSE);
  dialog_.events.clear();
  Key(VK_DOWN);
  EXPECT_EQ(Send(list, LB_GETCURSEL), 0);  // only selected
  const auto first = OwnEvents();
  ASSERT_EQ(first.size(), 1u);
  EXPECT_EQ(first[0].dispid, 3);
  EXPECT_EQ(first[0].args, (std::vector<LONG>{0, 1}));
  Key(VK_DOWN);
  EXPECT_EQ(Send(list, LB_GETCURSEL), 2);  // "b" is disabled
  const auto moved = OwnEvents();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(moved[0].args, (std::vector<LONG>{1, 3}));
  Key(VK_DOWN);
  EXPECT_EQ(Send(list, LB_GETCURSEL), 3);
  EXPECT_EQ(OwnEvents().size(), 1u);
  Key(VK_DOWN);  // nothing enabled below: the focus stays
  EXPECT_EQ(Send(list, LB_GETCURSEL), 3);
  EXPECT_TRUE(OwnEvents().empty());
}

TEST_F(ListBoxRoad, TypingALetterAgainMovesToTheNextItemBeginningWithIt) {
  CBxAliasWnd& list = MakeList(0);
  list.SetProperty(11, VT_BOOL, TRUE);
  Add(list, {"apple", "Banana", "blue", "cherry", "berry"});
  HWND hwnd = list.GetSafeHwnd();
  EXPECT_EQ(Send(list, WM_GETDLGCODE), DLGC_WANTARROWS | DLGC_WANTCHARS);
  dialog_.events.clear();
  Send(list, WM_CHAR, u'b');
  EXPECT_EQ(Send(list, LB_GETCURSEL), 1);
  Send(list, WM_CHAR, u'b');
  EXPECT_EQ(Send(list, LB_GETCURSEL), 2);
  Send(list, WM_CHAR, u'B');
  EXPECT_EQ(Send(list, LB_GETCURSEL), 4);
  Send(list, WM_CHAR, u'e');  // "be" from the focus item on
  EXPECT_EQ(Send(list, LB_GETCURSEL), 4);
  Send(list, WM_CHAR, u'z');  // no match: nothing moves
  EXPECT_EQ(Send(list, LB_GETCURSEL), 4);
  bool sawSearchText = false;
  for (const auto& e : OwnEvents()) sawSearchText |= e.dispid == 6;
  EXPECT_TRUE(sawSearchText);
  (void)hwnd;
}

TEST_F(ListBoxRoad, DraggingBelowTheItemsScrollsUntilLetGo) {
  BwUseManualClock(true);
  guard_.AtEnd([] { BwUseManualClock(false); });
  CBxAliasWnd& list = MakeList(2);
  HWND hwnd = list.GetSafeHwnd();
  list.SetProperty(9, VT_BOOL, TRUE);
  ASSERT_EQ(Put(list, 3, 3), S_OK);  // three rows
  Add(list, {"a", "b", "c", "d", "e", "f", "g"});
  const int height = static_cast<int>(Send(list, LB_GETITEMHEIGHT));
  auto at = [&](int x, int y) { return MAKELPARAM(x, y); };
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON, at(60, 2 + 2 * height + 2));  // c, the last row
  ASSERT_EQ(Send(list, LB_GETCARETINDEX), 2);
  // Inside the area: nothing runs.
  Send(list, WM_MOUSEMOVE, MK_LBUTTON, at(60, 2 + height + 2));
  BwAdvanceClock(100);
  controltest::Pump();
  EXPECT_EQ(Send(list, LB_GETTOPINDEX), 0);
  EXPECT_EQ(Send(list, LB_GETCARETINDEX), 1);  // the drag moved back to b
  Send(list, WM_MOUSEMOVE, MK_LBUTTON, at(60, 2 + 2 * height + 2));
  // Below: one row a step, the selection following from the anchor.
  Send(list, WM_MOUSEMOVE, MK_LBUTTON, at(60, 2 + 3 * height + 6));
  BwAdvanceClock(35);
  controltest::Pump();
  EXPECT_EQ(Send(list, LB_GETCARETINDEX), 3);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX), 1);
  const auto& view = Control<BWListBox10>(list).View();
  EXPECT_TRUE(view.ItemAt(3)->Selected());
  EXPECT_TRUE(view.ItemAt(2)->Selected());
  BwAdvanceClock(35);
  controltest::Pump();
  EXPECT_EQ(Send(list, LB_GETCARETINDEX), 4);
  // Letting go stops it.
  Send(list, WM_LBUTTONUP, 0, at(60, 2 + 3 * height + 6));
  BwAdvanceClock(200);
  controltest::Pump();
  EXPECT_EQ(Send(list, LB_GETCARETINDEX), 4);
  (void)hwnd;
}

TEST_F(ListBoxRoad, DoubleClickInMode0FiresEvent2AndTellsTheParent) {
  CBxAliasWnd& list = MakeList(0);
  Add(list, {"a", "b"});
  Click(list, 1);
  dialog_.events.clear();
  dialog_.commands.clear();
  const POINT p = ItemPoint(list, 1);
  BwFeedClick(p.x, p.y);
  controltest::Pump();
  const auto events = OwnEvents();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().dispid, 2);
  EXPECT_EQ(events.back().args, (std::vector<LONG>{2}));
  ASSERT_FALSE(dialog_.commands.empty());
  EXPECT_EQ(dialog_.commands.back(), MAKEWPARAM(7, LBN_DBLCLK));
}

// ---- the accessible object ----

// The list's object as a client in another program gets it: through
// WM_GETOBJECT and the accessibility library.
class ListBoxAccessRoad : public ListBoxRoad {
 protected:
  void SetUp() override {
    const char* path = std::getenv("BW_LIBRARY_PATH");
    const std::optional<std::string> kept = path ? std::optional<std::string>(path) : std::nullopt;
    guard_.AtEnd([kept] {
      if (kept) {
        setenv("BW_LIBRARY_PATH", kept->c_str(), 1);
      } else {
        unsetenv("BW_LIBRARY_PATH");
      }
    });
    setenv("BW_LIBRARY_PATH", (testsupport::BinDir() + "/byname").c_str(), 1);
    guard_.Reset([] { ResetAccessibilityState(); });
    ListBoxRoad::SetUp();
  }
  void TearDown() override {
    for (IAccessible* object : objects_) object->Release();
    ListBoxRoad::TearDown();
  }
  // A list with texts in a dialog window of its own, which a handler may
  // close; null when either cannot be made. The registry keeps the list
  // and deletes it with its window.
  static HWND ListInItsOwnDialog(controltest::CEventParent& dialog,
                                 std::initializer_list<const char*> texts) {
    if (!dialog.CreateEx(0, nullptr, u"closing", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, 0))
      return nullptr;
    BxTemplateItem item;
    item.instance = AfxGetInstanceHandle();
    item.className = u"{30B6FFE3-27E8-11D0-A8E8-0020AFD8084B}";
    item.style = WS_VISIBLE;
    std::unique_ptr<CBxBuiltInCtrl> built;
    HWND hwnd = BxCreateDialogItem(item, dialog.m_hWnd, 7, RECT{10, 10, 210, 110}, &built);
    EXPECT_FALSE(built) << "the registry keeps the list and deletes it with its window";
    for (const char* text : texts) {
      if (hwnd) SendMessageW(hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    return hwnd;
  }
  IAccessible& Ask(CBxAliasWnd& list) {
    const LRESULT answer = SendMessageW(list.GetSafeHwnd(), WM_GETOBJECT, 0, OBJID_CLIENT);
    EXPECT_GT(answer, 0);
    auto take = reinterpret_cast<ObjectFromLresultProc>(
        GetProcAddress(GetModuleHandleW(u"oleacc.dll"), "ObjectFromLresult"));
    EXPECT_TRUE(take);
    IAccessible* object = nullptr;
    if (answer > 0 && take) take(answer, IID_IAccessible, 0, reinterpret_cast<void**>(&object));
    EXPECT_TRUE(object);
    if (object) objects_.push_back(object);
    return object ? *object : Control<BWListBox10>(list).Accessible();
  }
  std::vector<IAccessible*> objects_;
};

TEST_F(ListBoxAccessRoad, AccessibleChildrenAnswerForTheItems) {
  CBxAliasWnd& list = MakeList(1);
  Add(list, {"\x88\xea", "\x93\xf1", "\x8e\x4f"});  // 一 二 三 in the system code page
  IAccessible& object = Ask(list);
  VARIANT role;
  ASSERT_EQ(object.get_accRole(Child(2), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_CHECKBUTTON);
  list.InvokeHelper(27, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 2L, TRUE);
  BSTR action = nullptr;
  ASSERT_EQ(object.get_accDefaultAction(Child(2), &action), S_OK);
  EXPECT_EQ(std::u16string(action), u"選択しない");
  SysFreeString(action);
  ASSERT_EQ(object.get_accDefaultAction(Child(1), &action), S_OK);
  EXPECT_EQ(std::u16string(action), u"選択する");
  SysFreeString(action);
  BSTR name = nullptr;
  ASSERT_EQ(object.get_accName(Child(3), &name), S_OK);
  EXPECT_EQ(std::u16string(name), u"三");
  SysFreeString(name);
  EXPECT_EQ(object.get_accName(Child(4), &name), kListInvalidArg);
  // States: a checked item is checked, a disabled one unavailable.
  list.InvokeHelper(23, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 3L, FALSE);
  VARIANT state;
  ASSERT_EQ(object.get_accState(Child(2), &state), S_OK);
  EXPECT_TRUE(state.lVal & STATE_SYSTEM_CHECKED);
  EXPECT_TRUE(state.lVal & STATE_SYSTEM_SELECTABLE);
  ASSERT_EQ(object.get_accState(Child(3), &state), S_OK);
  EXPECT_TRUE(state.lVal & STATE_SYSTEM_UNAVAILABLE);
  EXPECT_FALSE(state.lVal & STATE_SYSTEM_SELECTABLE);
  EXPECT_EQ(object.accDoDefaultAction(Child(3)), S_OK);
  list.InvokeHelper(23, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 3L, TRUE);
  list.InvokeHelper(27, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 3L, FALSE);
  // An item's place on the screen is its LB_GETITEMRECT.
  LONG left = 0, top = 0, width = 0, height = 0;
  ASSERT_EQ(object.accLocation(&left, &top, &width, &height, Child(2)), S_OK);
  RECT rect{};
  Send(list, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rect));
  POINT corner{rect.left, rect.top};
  ClientToScreen(list.GetSafeHwnd(), &corner);
  EXPECT_EQ(left, corner.x);
  EXPECT_EQ(top, corner.y);
  EXPECT_EQ(height, Send(list, LB_GETITEMHEIGHT));

  // A one-column list: left and right lead nowhere, up and down to the
  // neighbours.
  struct Nav {
    LONG direction, from, to;
  };
  const Nav navs[] = {{NAVDIR_LEFT, 2, 0}, {NAVDIR_RIGHT, 2, 0},    {NAVDIR_UP, 2, 1},
                      {NAVDIR_DOWN, 2, 3}, {NAVDIR_UP, 1, 0},       {NAVDIR_DOWN, 3, 0},
                      {NAVDIR_NEXT, 3, 0}, {NAVDIR_PREVIOUS, 2, 1}, {NAVDIR_LASTCHILD, 0, 3}};
  for (const Nav& n : navs) {
    SCOPED_TRACE(testing::Message() << n.direction << " from " << n.from);
    VARIANT end;
    const HRESULT hr = object.accNavigate(n.direction, Child(n.from), &end);
    EXPECT_EQ(hr, n.to ? S_OK : S_FALSE);
    EXPECT_EQ(n.to ? end.lVal : 0, n.to);
  }

  // The default action: event 4 before the check changes, 5 after.
  std::vector<LONG> seenChecks;
  dialog_.onEvent = [&](DISPID id) {
    if (id == 4 || id == 5) seenChecks.push_back(Checked(list, 3));
  };
  dialog_.events.clear();
  EXPECT_EQ(object.accDoDefaultAction(Child(3)), S_OK);
  const auto events = OwnEvents();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].dispid, 4);
  EXPECT_EQ(events[0].args, (std::vector<LONG>{3, 1}));
  EXPECT_EQ(events[1].dispid, 5);
  EXPECT_EQ(seenChecks, (std::vector<LONG>{0, 1}));
  dialog_.onEvent = nullptr;
  EXPECT_EQ(object.accDoDefaultAction(Child(0)), S_FALSE);
}

// The scroll bars are windows of their own: a point over one is answered
// with the bar's object, a point over an item with the item.
TEST_F(ListBoxAccessRoad, APointOverAScrollBarNamesTheBarsObject) {
  CBxAliasWnd& list = MakeList(0);
  for (int i = 0; i < 30; ++i) Add(list, {"x"});
  HWND hwnd = list.GetSafeHwnd();
  HWND bar = controltest::ListBoxBar(hwnd, true);
  ASSERT_NE(bar, nullptr);
  IAccessible& object = Ask(list);
  auto hit = [&](HWND over, POINT point) {
    ClientToScreen(over, &point);
    VARIANT v;
    EXPECT_EQ(object.accHitTest(point.x, point.y, &v), S_OK);
    const LONG id = v.vt == VT_DISPATCH ? -2 : v.vt == VT_I4 ? v.lVal : -1;
    VariantClear(&v);
    return id;
  };
  EXPECT_EQ(hit(bar, POINT{3, 30}), -2);
  EXPECT_EQ(hit(hwnd, POINT{5, 3}), 1);
}

TEST_F(ListBoxAccessRoad, AccSelectRefusesFlagsThatCannotGoTogether) {
  CBxAliasWnd& single = MakeList(0, {10, 10, 210, 110}, 7);
  CBxAliasWnd& extended = MakeList(2, {10, 120, 210, 220}, 8);
  for (CBxAliasWnd* list : {&single, &extended}) Add(*list, {"a", "b"});
  IAccessible& zero = Ask(single);
  IAccessible& two = Ask(extended);
  EXPECT_EQ(two.accSelect(SELFLAG_TAKESELECTION | SELFLAG_ADDSELECTION, Child(1)), kListInvalidArg);
  EXPECT_EQ(two.accSelect(SELFLAG_ADDSELECTION | SELFLAG_REMOVESELECTION, Child(1)),
            kListInvalidArg);
  EXPECT_EQ(zero.accSelect(SELFLAG_EXTENDSELECTION, Child(1)), kListInvalidArg);
  EXPECT_EQ(two.accSelect(SELFLAG_ADDSELECTION, Child(2)), S_OK);
  EXPECT_TRUE(Control<BWListBox10>(extended).View().ItemAt(1)->Selected());
  EXPECT_EQ(zero.accSelect(SELFLAG_TAKESELECTION, Child(2)), S_OK);
  EXPECT_EQ(Send(single, LB_GETCURSEL), 1);
  VARIANT role;
  ASSERT_EQ(zero.get_accRole(Child(1), &role), S_OK);
  EXPECT_EQ(role.lVal, ROLE_SYSTEM_LISTITEM);
}

// A child is a check button in the three check-box modes, a list item
// without check boxes.
TEST_F(ListBoxAccessRoad, AChildsRoleFollowsTheSelectionMode) {
  const LONG roles[] = {ROLE_SYSTEM_LISTITEM, ROLE_SYSTEM_CHECKBUTTON, ROLE_SYSTEM_CHECKBUTTON,
                        ROLE_SYSTEM_CHECKBUTTON};
  for (int mode = 0; mode < 4; ++mode) {
    SCOPED_TRACE(mode);
    const LONG top = 10 + mode * 60;
    CBxAliasWnd& list = MakeList(mode, {10, top, 210, top + 50}, static_cast<UINT>(7 + mode));
    Add(list, {"a", "b"});
    VARIANT role;
    ASSERT_EQ(Ask(list).get_accRole(Child(2), &role), S_OK);
    EXPECT_EQ(role.lVal, roles[mode]);
  }
}

TEST_F(ListBoxAccessRoad, FocusAndSelectionNameTheItems) {
  CBxAliasWnd& single = MakeList(0, {10, 10, 210, 110}, 7);
  CBxAliasWnd& extended = MakeList(2, {10, 120, 210, 220}, 8);
  for (CBxAliasWnd* list : {&single, &extended}) Add(*list, {"a", "b", "c"});
  IAccessible& zero = Ask(single);
  IAccessible& two = Ask(extended);
  VARIANT answer;
  ASSERT_EQ(zero.get_accFocus(&answer), S_OK);
  EXPECT_EQ(answer.vt, VT_EMPTY);  // the window lacks the focus
  SetFocus(single.GetSafeHwnd());
  Send(single, LB_SETCURSEL, 2);
  ASSERT_EQ(zero.get_accFocus(&answer), S_OK);
  ASSERT_EQ(answer.vt, VT_I4);
  EXPECT_EQ(answer.lVal, 3);
  ASSERT_EQ(zero.get_accSelection(&answer), S_OK);
  ASSERT_EQ(answer.vt, VT_I4);
  EXPECT_EQ(answer.lVal, 3);
  // Two selected items: an enumerator over them in selection order.
  Click(extended, 2);
  const POINT first = ItemPoint(extended, 0);
  BwFeedKey(VK_CONTROL, true);
  BwFeedClick(first.x, first.y);
  controltest::Pump();
  BwFeedKey(VK_CONTROL, false);
  ASSERT_EQ(two.get_accSelection(&answer), S_OK);
  ASSERT_EQ(answer.vt, VT_UNKNOWN);
  IEnumVARIANT* items = nullptr;
  ASSERT_EQ(answer.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&items)),
            S_OK);
  VARIANT got[3];
  ULONG fetched = 0;
  items->Next(3, got, &fetched);
  ASSERT_EQ(fetched, 2u);
  EXPECT_EQ(got[0].lVal, 3);
  EXPECT_EQ(got[1].lVal, 1);
  items->Release();
  answer.punkVal->Release();
}

// ---- the road: a dialog works a check list, and the pictures ----

TEST_F(ListBoxRoad, ADialogWorksACheckListByMouseAndKeys) {
  CBxAliasWnd& list = MakeList(2);
  HWND hwnd = list.GetSafeHwnd();
  list.InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 60L);
  Add(list, {"\x90\xd4\t\x8e\xe5", "\x90\xc2\t\x8d\x95", "\x97\xce\t\x94\x92"});  // 赤 青 緑
  for (LONG n = 1; n <= 3; ++n) {
    const char16_t* sub[] = {u"主", u"黒", u"白"};
    list.InvokeHelper(24, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_I4 PTS_TEXT, n, 1L,
                      sub[n - 1]);
  }
  dialog_.events.clear();
  Click(list, 0);
  BwFeedKey(VK_SHIFT, true);
  Key(VK_DOWN);
  BwFeedKey(VK_SHIFT, false);
  Key(VK_SPACE);  // checks both
  EXPECT_EQ(Checked(list, 1), 1);
  EXPECT_EQ(Checked(list, 2), 1);
  // A click inside the third item's check box checks it; the focus stays.
  const int height = static_cast<int>(Send(list, LB_GETITEMHEIGHT));
  Click(list, 2, 2 + height / 2 - 1);
  EXPECT_EQ(Checked(list, 3), 1);
  EXPECT_EQ(Send(list, LB_GETCARETINDEX), 1);
  // With the search by typing on, a typed letter moves the focus to the
  // item beginning with it.
  Add(list, {"blue"});
  list.SetProperty(11, VT_BOOL, TRUE);
  Send(list, WM_CHAR, u'b');
  EXPECT_EQ(Send(list, LB_GETCARETINDEX), 3);
  Key(VK_UP);
  Key(VK_UP);
  ASSERT_EQ(Send(list, LB_GETCARETINDEX), 1);
  // Enter, as the dialog's message loop passes it on, fires event 2 with
  // the focus item's number.
  MSG enter{hwnd, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
  EXPECT_FALSE(AfxPreTranslateMessage(&enter));
  std::vector<DISPID> ids;
  for (const auto& e : OwnEvents()) {
    ids.push_back(e.dispid);
    if (e.dispid == 2) EXPECT_EQ(e.args, (std::vector<LONG>{2}));
  }
  EXPECT_NE(std::find(ids.begin(), ids.end(), 2), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 4), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 5), ids.end());
  EXPECT_NE(std::find(ids.begin(), ids.end(), 3), ids.end());
  EXPECT_EQ(list.GetListIndex(), 2);
  EXPECT_EQ(Send(list, LB_GETCARETINDEX), 1);
}

TEST_F(ListBoxRoad, PicturesOfTheListsMatchTheirReference) {
  CBxAliasWnd& normal = MakeList(0, {4, 4, 124, 74}, 7);
  CBxAliasWnd& checks = MakeList(1, {130, 4, 250, 74}, 8);
  CBxAliasWnd& disabled = MakeList(0, {4, 80, 124, 150}, 9);
  CBxAliasWnd& empty = MakeList(0, {130, 80, 250, 150}, 10);
  for (CBxAliasWnd* list : {&normal, &checks, &disabled}) Add(*list, {"Alpha", "Beta", "Gamma"});
  Send(normal, LB_SETCURSEL, 1);
  checks.InvokeHelper(27, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 1L, TRUE);
  checks.InvokeHelper(27, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 3L, TRUE);
  checks.InvokeHelper(23, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 3L, FALSE);
  EnableWindow(disabled.GetSafeHwnd(), FALSE);
  empty.SetProperty(6, VT_BSTR, u"None");
  SetFocus(checks.GetSafeHwnd());
  UpdateWindow(dialog_.GetSafeHwnd());
  for (CBxAliasWnd* list : {&normal, &checks, &disabled, &empty}) UpdateWindow(list->GetSafeHwnd());
  controltest::Pump();
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "list_boxes.png");
  const auto pixel = [&](CBxAliasWnd& list, int x, int y) {
    const uint32_t p = testsupport::WindowPicturePixel(list.GetSafeHwnd(), written, x, y);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  // The sunken frame; the selected item on the highlight colour.
  EXPECT_EQ(pixel(normal, 0, 0), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(pixel(normal, 1, 1), GetSysColor(COLOR_3DDKSHADOW));
  const int height = static_cast<int>(Send(normal, LB_GETITEMHEIGHT));
  EXPECT_EQ(pixel(normal, 100, 2 + height + 1), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(pixel(normal, 100, 2 + 1), GetSysColor(COLOR_WINDOW));
  // A disabled list draws even its selected item on the window colour.
  testsupport::Picture picture;
  picture.width = 256;
  picture.height = 156;
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels.push_back(
          testsupport::WindowPicturePixel(dialog_.GetSafeHwnd(), written, x, y));
    }
  }
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, "controls/list_boxes.png"));
}

TEST_F(ListBoxRoad, ADisabledItemDrawsGreyOnTheWindowColourEvenWhenSelected) {
  // Extended mode: a disabled item without enabled neighbours stays the
  // focus item and stays selected.
  CBxAliasWnd& list = MakeList(2, {4, 4, 124, 74});
  Add(list, {"Alpha"});
  Click(list, 0);
  SetFocus(list.GetSafeHwnd());
  const int height = static_cast<int>(Send(list, LB_GETITEMHEIGHT));
  auto middle = [&](const char* name) {
    InvalidateRect(list.GetSafeHwnd(), nullptr, TRUE);
    UpdateWindow(list.GetSafeHwnd());
    const testsupport::Picture written =
        testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), name);
    const uint32_t p =
        testsupport::WindowPicturePixel(list.GetSafeHwnd(), written, 100, 2 + height / 2);
    return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
  };
  EXPECT_EQ(middle("list_box_selected_item.png"), GetSysColor(COLOR_HIGHLIGHT));
  list.InvokeHelper(23, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 1L, FALSE);
  ASSERT_EQ(Send(list, LB_GETCARETINDEX), 0);
  ASSERT_TRUE(Control<BWListBox10>(list).View().ItemAt(0)->Selected());
  EXPECT_EQ(middle("list_box_disabled_item.png"), GetSysColor(COLOR_WINDOW));
  // Its text is in the grey text colour, and nothing in the row is in the
  // selection's colour.
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "list_box_disabled_text.png");
  bool grey = false, highlight = false;
  for (int y = 2; y < 2 + height; ++y) {
    for (int x = 0; x < 100; ++x) {
      const uint32_t p = testsupport::WindowPicturePixel(list.GetSafeHwnd(), written, x, y);
      const COLORREF c = RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
      grey = grey || c == GetSysColor(COLOR_GRAYTEXT);
      highlight = highlight || c == GetSysColor(COLOR_HIGHLIGHT);
    }
  }
  EXPECT_TRUE(grey);
  EXPECT_FALSE(highlight);
}

// The list paints its check boxes itself: a checked item's box holds the
// tick in the text colour, a disabled checked item's the same tick in the
// grey text colour, an unchecked item's box none.
TEST_F(ListBoxRoad, PaintingShowsTheTickOfCheckedItemsOnly) {
  CBxAliasWnd& list = MakeList(1, {4, 4, 124, 74});
  Add(list, {"Alpha", "Beta", "Gamma"});
  list.InvokeHelper(27, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 1L, TRUE);
  list.InvokeHelper(27, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 3L, TRUE);
  list.InvokeHelper(23, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_BOOL, 3L, FALSE);
  HWND hwnd = list.GetSafeHwnd();
  InvalidateRect(hwnd, nullptr, TRUE);
  UpdateWindow(hwnd);
  ASSERT_TRUE(NothingPending(hwnd)) << "WM_PAINT painted the list";
  const testsupport::Picture written =
      testsupport::WrittenWindowPicture(dialog_.GetSafeHwnd(), "list_box_ticks.png");
  const int height = static_cast<int>(Send(list, LB_GETITEMHEIGHT));
  const int column = Control<BWListBox10>(list).ColumnPosition(0);
  ASSERT_GT(column, 9) << "room for the large tick";
  // The points of a row's check column in a colour, relative to the row.
  const auto points = [&](int row, int colour) {
    std::vector<std::pair<int, int>> found;
    const COLORREF wanted = GetSysColor(colour);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < column; ++x) {
        const uint32_t p =
            testsupport::WindowPicturePixel(hwnd, written, 2 + x, 2 + row * height + y);
        if (RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF) == wanted) found.emplace_back(x, y);
      }
    }
    return found;
  };
  const auto tick = points(0, COLOR_WINDOWTEXT);
  // Three strokes down and four up, three pixels tall each.
  EXPECT_EQ(tick.size(), 21u);
  EXPECT_TRUE(points(1, COLOR_WINDOWTEXT).empty());
  EXPECT_TRUE(points(2, COLOR_WINDOWTEXT).empty());
  EXPECT_EQ(points(2, COLOR_GRAYTEXT), tick);
  // The tick lies inside its box's frame.
  for (const auto& [x, y] : tick) {
    EXPECT_GT(x, 1);
    EXPECT_LT(x, column - 1);
    EXPECT_GT(y, 0);
    EXPECT_LT(y, height - 1);
  }
}

TEST(ListBoxPainter, ACheckColumnOfTwoPixelsOrLessGetsNoBoxAndNoFill) {
  struct Case {
    int width;
    bool drawn;
  };
  const Case cases[] = {{1, false}, {2, false}, {3, true}, {12, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    HDC dc = CreateCompatibleDC(nullptr);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 20;
    info.bmiHeader.biHeight = -20;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    const RECT all{0, 0, 20, 20};
    HBRUSH marker = CreateSolidBrush(RGB(1, 2, 3));
    FillRect(dc, &all, marker);
    DeleteObject(marker);
    CBxListBoxItemPainter::DrawCheckBox(dc, RECT{2, 2, 2 + c.width, 16}, true, true);
    bool touched = false;
    for (int y = 0; y < 20; ++y) {
      for (int x = 0; x < 20; ++x) touched |= GetPixel(dc, x, y) != RGB(1, 2, 3);
    }
    EXPECT_EQ(touched, c.drawn);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
  }
}

// ---- a dialog acting on the list inside its events ----

// The dialog's handler of event 5 takes items away (one or all) while the
// list is still inside the click, key or property that changed the check;
// the list goes on with what is left and touches nothing that went.
TEST_F(ListBoxRoad, AHandlerThatRemovesItemsInsideACheckEventLeavesTheListWhole) {
  enum class Trigger { kClick, kSpace, kProperty };
  struct Case {
    const char* name;
    LONG mode;
    Trigger trigger;
    UINT removal;  // LB_DELETESTRING of display index `removed`, or LB_RESETCONTENT
    WPARAM removed;
    LRESULT countAfter;
  };
  const Case cases[] = {
      {"click deletes the clicked item", 1, Trigger::kClick, LB_DELETESTRING, 0, 1},
      {"click resets the list", 1, Trigger::kClick, LB_RESETCONTENT, 0, 0},
      {"space deletes the focus item", 1, Trigger::kSpace, LB_DELETESTRING, 0, 1},
      {"space resets the list", 1, Trigger::kSpace, LB_RESETCONTENT, 0, 0},
      {"property deletes the item", 1, Trigger::kProperty, LB_DELETESTRING, 0, 1},
      {"property resets the list", 1, Trigger::kProperty, LB_RESETCONTENT, 0, 0},
      // Space on a selection of two: the first check's handler takes the
      // second item, which the selection still named.
      {"space on a selection deletes the other", 2, Trigger::kSpace, LB_DELETESTRING, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBxAliasWnd& list = MakeList(c.mode);
    Add(list, {"a", "b"});
    HWND hwnd = list.GetSafeHwnd();
    if (c.mode == 2) {
      Click(list, 0);
      SetFocus(hwnd);
      BwFeedKey(VK_SHIFT, true);
      Key(VK_DOWN);
      BwFeedKey(VK_SHIFT, false);
    }
    bool removedOnce = false;
    dialog_.onEvent = [&](DISPID id) {
      if (id != 5 || removedOnce) return;
      removedOnce = true;
      SendMessageW(hwnd, c.removal, c.removed, 0);
    };
    switch (c.trigger) {
      case Trigger::kClick:
        Click(list, 0);
        break;
      case Trigger::kSpace:
        SetFocus(hwnd);
        Key(VK_SPACE);
        break;
      case Trigger::kProperty:
        EXPECT_EQ(FindNativeControl(hwnd)->InvokeHelper(27, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr,
                                                        PTS_I4 PTS_BOOL, 1L, TRUE),
                  S_OK);
        break;
    }
    dialog_.onEvent = nullptr;
    EXPECT_TRUE(removedOnce);
    ASSERT_EQ(Send(list, LB_GETCOUNT), c.countAfter);
    // What is left answers and works.
    const LRESULT caret = Send(list, LB_GETCARETINDEX);
    EXPECT_TRUE(caret == LB_ERR || (caret >= 0 && caret < c.countAfter)) << caret;
    Add(list, {"c"});
    EXPECT_EQ(Send(list, LB_GETCOUNT), c.countAfter + 1);
    Click(list, 0);
    DestroyWindow(hwnd);
  }
}

// A handler that closes the dialog on event 2 (a double click or the
// default action of an item) takes the list with it; the list stops there.
TEST_F(ListBoxAccessRoad, AHandlerThatClosesTheDialogOnEvent2EndsTheList) {
  for (bool accessible : {false, true}) {
    SCOPED_TRACE(accessible ? "default action" : "double click");
    controltest::CEventParent dialog;
    const HWND hwnd = ListInItsOwnDialog(dialog, {"a", "b"});
    ASSERT_TRUE(hwnd);
    bool closed = false;
    dialog.onEvent = [&](DISPID id) {
      if (id != 2 || closed) return;
      closed = true;
      DestroyWindow(dialog.m_hWnd);
    };
    if (accessible) {
      IBxCtrl* part = FindNativeControl(hwnd);
      ASSERT_TRUE(part);
      auto* list = dynamic_cast<BWListBox10*>(part->Control());
      ASSERT_TRUE(list);
      EXPECT_EQ(list->Accessible().accDoDefaultAction(Child(2)), S_OK);
    } else {
      const int height = static_cast<int>(SendMessageW(hwnd, LB_GETITEMHEIGHT, 0, 0));
      POINT p{60, 2 + height + height / 2};
      ClientToScreen(hwnd, &p);
      BwFeedClick(p.x, p.y);
      controltest::Pump();
      BwFeedClick(p.x, p.y);
      controltest::Pump();
    }
    EXPECT_TRUE(closed);
    EXPECT_FALSE(IsWindow(hwnd));
  }
}

// A handler that closes the dialog on an event a key or a typed letter
// fires takes the list with it in the middle of the key's work; the list
// stops there and touches nothing of itself after.
TEST_F(ListBoxAccessRoad, AHandlerThatClosesTheDialogOnAKeysEventEndsTheList) {
  struct Case {
    const char* name;
    LONG mode;
    bool search;
    UINT message;
    WPARAM key;
    DISPID closingEvent;
  };
  const Case cases[] = {
      {"arrow moves the focus", 0, false, WM_KEYDOWN, VK_DOWN, 3},
      {"end moves the focus", 0, false, WM_KEYDOWN, VK_END, 3},
      {"space asks to check", 1, false, WM_KEYDOWN, VK_SPACE, 4},
      {"space checked", 1, false, WM_KEYDOWN, VK_SPACE, 5},
      {"space on a selection checked", 2, false, WM_KEYDOWN, VK_SPACE, 5},
      {"typed letter's search text", 0, true, WM_CHAR, u'b', 6},
      {"typed letter moves the focus", 0, true, WM_CHAR, u'b', 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    controltest::CEventParent dialog;
    const HWND hwnd = ListInItsOwnDialog(dialog, {"a", "b", "c"});
    ASSERT_TRUE(hwnd);
    IBxCtrl* part = FindNativeControl(hwnd);
    ASSERT_TRUE(part);
    if (c.mode != 0) {
      EXPECT_EQ(part->InvokeHelper(8, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4, c.mode),
                S_OK);
    }
    if (c.search) {
      EXPECT_EQ(part->InvokeHelper(11, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4, 1L), S_OK);
    }
    SendMessageW(hwnd, LB_SETCURSEL, 0, 0);
    bool closed = false;
    dialog.onEvent = [&](DISPID id) {
      if (id != c.closingEvent || closed) return;
      closed = true;
      DestroyWindow(dialog.m_hWnd);
    };
    SendMessageW(hwnd, c.message, c.key, 0);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(IsWindow(hwnd));
  }
}

// ---- stored values, offsets, texts and the extent ----

// The list's stored values read back into the same control: a sort order
// that did not change leaves the order as it is; Lines waits for
// PriorityLines; a new selection mode goes as the property does, clearing
// the extended selection and its anchor.
TEST_F(ListBoxRoad, StoredValuesLoadBackThroughThePropertiesRules) {
  CBxAliasWnd& list = MakeList(2);
  auto& control = Control<BWListBox10>(list);
  ASSERT_EQ(Put(list, 1, 1), S_OK);
  Add(list, {"b", "a"});
  auto text = [&](int index) {
    char buffer[16] = {};
    Send(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer));
    return std::string(buffer);
  };
  CArchive out;
  {
    CArchivePropExchange px(out);
    control.DoPropExchange(&px);
  }
  {
    CArchive in(out.Stored());
    control.StockPart().LoadProperties(in);
  }
  EXPECT_EQ(Long(list, 1), 1);
  EXPECT_EQ(text(0), "a");
  EXPECT_EQ(text(1), "b");
  Add(list, {"c", "0"});
  EXPECT_EQ(text(0), "0");
  EXPECT_EQ(text(1), "a");
  EXPECT_EQ(text(3), "c");

  // Stored: mode 1, Lines 3 with PriorityLines off.
  const LONG rowsBefore = Long(list, 3);
  ASSERT_NE(rowsBefore, 3);
  Click(list, 0);
  SetFocus(list.GetSafeHwnd());
  BwFeedKey(VK_SHIFT, true);
  Key(VK_DOWN);
  BwFeedKey(VK_SHIFT, false);
  ASSERT_EQ(Send(list, LB_GETANCHORINDEX), 0);
  CArchive other;
  {
    CArchivePropExchange px(other);
    DWORD version = 0x10000;
    px.ExchangeVersion(version, version, TRUE);
    LONG extentX = 200, extentY = 100;
    ULONG props = 0;
    PX_Long(&px, u"_ExtentX", extentX);
    PX_Long(&px, u"_ExtentY", extentY);
    PX_ULong(&px, u"_StockProps", props);
    LONG style = (1 << 2) | 1, flags = 1, columns = 1, lines = 3;
    BOOL fixed = FALSE;
    CString empty;
    PX_Long(&px, u"", style);
    PX_Long(&px, u"", flags);
    PX_Bool(&px, u"PriorityLines", fixed);
    PX_String(&px, u"NoEntryMsg", empty);
    PX_Long(&px, u"Columns", columns);
    PX_Long(&px, u"Lines", lines);
  }
  CArchive in(other.Stored());
  control.StockPart().LoadProperties(in);
  EXPECT_EQ(Long(list, 8), 1);
  EXPECT_EQ(Long(list, 3), rowsBefore);
  EXPECT_EQ(Send(list, LB_GETANCHORINDEX), 1) << "the anchor went with the extended selection";
  EXPECT_EQ(text(0), "0");
}

TEST_F(ListBoxRoad, HorizontalOffsetRefusesValuesPastTheExtent) {
  CBxAliasWnd& list = MakeList(0);
  ASSERT_EQ(Put(list, 7, 1), S_OK);
  Add(list, {"a"});
  const struct {
    LONG offset;
    HRESULT answer;
  } cases[] = {{INT_MIN, kListInvalidArg}, {-1000000000, kListInvalidArg}, {1, kListInvalidArg}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(Put(list, 13, c.offset), c.answer);
    EXPECT_EQ(Long(list, 13), 0);
    Send(list, WM_HSCROLL, SB_LINELEFT);
    EXPECT_EQ(Long(list, 13), 0);
  }
}

TEST_F(ListBoxRoad, ItemTextIgnoresAMissingText) {
  CBxAliasWnd& list = MakeList(0);
  Add(list, {"a"});
  VARIANT empty;
  VariantInit(&empty);
  VARIANT nullText;
  VariantInit(&nullText);
  nullText.vt = VT_BSTR;
  nullText.bstrVal = nullptr;
  for (const VARIANT* missing : {&empty, &nullText}) {
    list.InvokeHelper(25, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_VARIANT, 1L, missing);
    EXPECT_EQ(Send(list, LB_GETTEXTLEN, 0), 1);
  }
  list.InvokeHelper(25, DISPATCH_PROPERTYPUT, VT_EMPTY, nullptr, PTS_I4 PTS_TEXT, 1L, u"xy");
  EXPECT_EQ(Send(list, LB_GETTEXTLEN, 0), 2);
}

// The extent of an item whose second column has a stop but no text: its
// text's width plus that stop's position, whether the item came before or
// after the extent was switched on.
TEST_F(ListBoxRoad, TheExtentTakesTheStopOfAMissingColumnText) {
  for (bool addFirst : {false, true}) {
    SCOPED_TRACE(addFirst ? "added, then switched on" : "switched on, then added");
    CBxAliasWnd& list = MakeList(0, {10, 10, 60, 110}, addFirst ? 9 : 8);
    HWND hwnd = list.GetSafeHwnd();
    list.InvokeHelper(21, DISPATCH_METHOD, VT_EMPTY, nullptr, PTS_I4, 60L);
    if (addFirst) Add(list, {"abc"});
    ASSERT_EQ(Put(list, 7, 1), S_OK);
    if (!addFirst) Add(list, {"abc"});
    // The stop's position as the list converts it.
    RECT stop{0, 0, 60, 60};
    if (!MapDialogRect(GetParent(hwnd), &stop)) stop.right = 60;
    SIZE size{};
    HDC dc = GetDC(hwnd);
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(hwnd, WM_GETFONT, 0, 0));
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
    GetTextExtentPoint32W(dc, u"abc", 3, &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    RECT item{};
    ASSERT_EQ(Send(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item)), 1);
    EXPECT_EQ(item.right - item.left, size.cx + stop.right + 2);
  }
}

// The wrapper's position is the list's item number (order of adding),
// not the place the sorted list shows the item at.
TEST_F(ListBoxRoad, TheWrapperFocusesTheItemOfTheNumber) {
  CBxAliasWnd& list = MakeList(0);
  ASSERT_EQ(Put(list, 1, 1), S_OK);
  Add(list, {"b", "a"});
  list.EnsureListItemVisible(1);
  EXPECT_EQ(Send(list, LB_GETCARETINDEX), 1);
  list.EnsureListItemVisible(2);
  EXPECT_EQ(Send(list, LB_GETCARETINDEX), 0);
}

// Data cut short inside the list's own values loads nothing, not even the
// stock values stored before them.
TEST_F(ListBoxRoad, DataCutShortInsideTheListsValuesLeavesTheStockValuesToo) {
  CBxAliasWnd& list = MakeList(0);
  auto& control = Control<BWListBox10>(list);
  HWND hwnd = list.GetSafeHwnd();
  SetWindowTextW(hwnd, u"before");
  CArchive out;
  {
    CArchivePropExchange px(out);
    DWORD version = 0x10000;
    px.ExchangeVersion(version, version, TRUE);
    LONG extentX = 200, extentY = 100;
    ULONG props = kStockCaption | kStockEnabled;
    PX_Long(&px, u"_ExtentX", extentX);
    PX_Long(&px, u"_ExtentY", extentY);
    PX_ULong(&px, u"_StockProps", props);
    CString caption(u"after");
    BOOL enabled = FALSE;
    PX_String(&px, u"Caption", caption);
    PX_Bool(&px, u"Enabled", enabled);
    LONG style = 1;
    PX_Long(&px, u"", style);  // the list's values end here
  }
  CArchive in(out.Stored());
  EXPECT_EQ(control.StockPart().LoadProperties(in), E_FAIL);
  EXPECT_TRUE(IsWindowEnabled(hwnd));
  WCHAR text[16] = {};
  GetWindowTextW(hwnd, text, 16);
  EXPECT_EQ(std::u16string(text), u"before");
  EXPECT_EQ(Long(list, 1), 0);
}

}  // namespace listboxtest
