#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "WindowTestSupport.h"
#include "win/Dialog.h"
#include "win/SizeGrip.h"
#include "win/Windows.h"

namespace {

class ListControlsTest : public wintest::WindowTest {
 protected:
  HWND Make(LPCWSTR cls, DWORD style = 0) {
    parent_ = wintest::MakeTopLevel(0, 0, 200, 200);
    HWND control = CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 80,
                                   parent_, nullptr, nullptr, nullptr);
    EXPECT_NE(control, nullptr);
    return control;
  }
  static LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam = 0) {
    return SendMessageW(hwnd, message, wParam, lParam);
  }
  static LPARAM Text(const char16_t* text) { return reinterpret_cast<LPARAM>(text); }
  static WPARAM Index(int index) { return static_cast<WPARAM>(index); }

  HWND parent_ = nullptr;
};

TEST_F(ListControlsTest, StandardClassesExistUnderAnyCase) {
  for (LPCWSTR name : {u"listbox", u"ComboBox", u"SYSLISTVIEW32"}) {
    SCOPED_TRACE(std::string(name, name + std::char_traits<char16_t>::length(name)));
    WNDCLASSEXW info{};
    EXPECT_TRUE(GetClassInfoExW(nullptr, name, &info));
    EXPECT_NE(info.lpfnWndProc, nullptr);
  }
  WNDCLASSEXW none{};
  EXPECT_FALSE(GetClassInfoExW(nullptr, u"NoSuchControl", &none));
}

TEST_F(ListControlsTest, AClassAtomCreatesWindowsOfItsClass) {
  HWND list = Make(WC_LISTBOXW);
  const auto atom = static_cast<ATOM>(GetClassLongPtrW(list, GCW_ATOM));
  ASSERT_NE(atom, 0);
  HWND again = CreateWindowExW(0, MAKEINTATOM(atom), u"", WS_CHILD, 0, 0, 10, 10, parent_, nullptr,
                               nullptr, nullptr);
  char16_t name[16] = {};
  GetClassNameW(again, name, 16);
  EXPECT_EQ(std::u16string(name), u"LISTBOX");
}

TEST_F(ListControlsTest, ControlsKeepTheirFont) {
  HFONT font = CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"");
  for (LPCWSTR cls : {WC_LISTBOXW, WC_COMBOBOXW, WC_LISTVIEWW}) {
    HWND control = Make(cls);
    EXPECT_EQ(Send(control, WM_GETFONT, 0), 0);
    Send(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    EXPECT_EQ(Send(control, WM_GETFONT, 0), reinterpret_cast<LRESULT>(font));
    DestroyWindow(parent_);
  }
  DeleteObject(font);
}

// The list box's messages and their combo box twins answer alike.
struct ItemMessages {
  const char16_t* cls;
  UINT add, insert, count, getData, setData, find, findExact, getText, reset, del;
};
constexpr ItemMessages kItemMessages[] = {
    {WC_LISTBOXW, LB_ADDSTRING, LB_INSERTSTRING, LB_GETCOUNT, LB_GETITEMDATA, LB_SETITEMDATA,
     LB_FINDSTRING, LB_FINDSTRINGEXACT, LB_GETTEXT, LB_RESETCONTENT, LB_DELETESTRING},
    {WC_COMBOBOXW, CB_ADDSTRING, CB_INSERTSTRING, CB_GETCOUNT, CB_GETITEMDATA, CB_SETITEMDATA,
     CB_FINDSTRING, CB_FINDSTRINGEXACT, CB_GETLBTEXT, CB_RESETCONTENT, CB_DELETESTRING},
};

TEST_F(ListControlsTest, ItemsInsertFindCarryDataAndReset) {
  for (const ItemMessages& m : kItemMessages) {
    SCOPED_TRACE(m.cls[0] == u'L' ? "list box" : "combo box");
    HWND control = Make(m.cls);
    EXPECT_EQ(Send(control, m.add, 0, Text(u"Beta")), 0);
    EXPECT_EQ(Send(control, m.insert, Index(-1), Text(u"alpha two")), 1);
    EXPECT_EQ(Send(control, m.insert, 0, Text(u"Alpha")), 0);
    EXPECT_EQ(Send(control, m.insert, 4, Text(u"past the end")), LB_ERR);
    EXPECT_EQ(Send(control, m.count, 0), 3);

    char16_t buffer[32] = {};
    EXPECT_EQ(Send(control, m.getText, 2, reinterpret_cast<LPARAM>(buffer)), 9);
    EXPECT_EQ(std::u16string(buffer), u"alpha two");

    // Prefix search without regard to case, after the start index, wrapping.
    EXPECT_EQ(Send(control, m.find, Index(-1), Text(u"ALPHA")), 0);
    EXPECT_EQ(Send(control, m.find, 0, Text(u"alpha")), 2);
    EXPECT_EQ(Send(control, m.find, 2, Text(u"alpha")), 0);
    EXPECT_EQ(Send(control, m.find, Index(-1), Text(u"gamma")), LB_ERR);
    EXPECT_EQ(Send(control, m.findExact, Index(-1), Text(u"ALPHA TWO")), 2);
    EXPECT_EQ(Send(control, m.findExact, Index(-1), Text(u"alp")), LB_ERR);

    EXPECT_EQ(Send(control, m.getData, 1), 0);
    EXPECT_EQ(Send(control, m.setData, 1, 0x1234), LB_OKAY);
    EXPECT_EQ(Send(control, m.getData, 1), 0x1234);
    EXPECT_EQ(Send(control, m.setData, 3, 1), LB_ERR);
    EXPECT_EQ(Send(control, m.getData, 3), LB_ERR);

    EXPECT_EQ(Send(control, m.del, 0), 2);
    EXPECT_EQ(Send(control, m.getData, 0), 0x1234);
    EXPECT_EQ(Send(control, m.reset, 0), LB_OKAY);
    EXPECT_EQ(Send(control, m.count, 0), 0);
    EXPECT_EQ(Send(control, m.find, Index(-1), Text(u"")), LB_ERR);
    DestroyWindow(parent_);
  }
}

TEST_F(ListControlsTest, AListBoxKeepsItsItemHeightWithinOneTo255) {
  HWND list = Make(WC_LISTBOXW);
  EXPECT_EQ(Send(list, LB_GETITEMHEIGHT, 0), 16);
  const struct {
    LPARAM height;
    LRESULT answer;
    LRESULT kept;
  } cases[] = {{20, LB_OKAY, 20},   {0, LB_ERR, 20},   {256, LB_ERR, 20},
               {255, LB_OKAY, 255}, {-1, LB_ERR, 255}, {1, LB_OKAY, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.height);
    EXPECT_EQ(Send(list, LB_SETITEMHEIGHT, 0, c.height), c.answer);
    EXPECT_EQ(Send(list, LB_GETITEMHEIGHT, 0), c.kept);
  }
}

TEST_F(ListControlsTest, FullListAnswersErrSpace) {
  HWND list = Make(WC_LISTBOXW);
  LRESULT last = 0;
  for (int i = 0; i < 32767; ++i) last = Send(list, LB_ADDSTRING, 0, Text(u"x"));
  EXPECT_EQ(last, 32766);
  EXPECT_EQ(Send(list, LB_INSERTSTRING, Index(-1), Text(u"one more")), LB_ERRSPACE);
}

TEST_F(ListControlsTest, ComboSelectionShowsItsText) {
  HWND combo = Make(WC_COMBOBOXW);
  Send(combo, CB_ADDSTRING, 0, Text(u"first"));
  Send(combo, CB_ADDSTRING, 0, Text(u"second"));
  EXPECT_EQ(Send(combo, CB_SETCURSEL, 1), 1);
  EXPECT_EQ(Send(combo, CB_GETCURSEL, 0), 1);
  char16_t text[16] = {};
  GetWindowTextW(combo, text, 16);
  EXPECT_EQ(std::u16string(text), u"second");
  EXPECT_EQ(Send(combo, CB_SETCURSEL, 5), CB_ERR);
  EXPECT_EQ(Send(combo, CB_GETCURSEL, 0), -1);
}

std::vector<WPARAM>& ParentCommands() {
  static std::vector<WPARAM> commands;
  return commands;
}

WNDPROC g_parentProc = nullptr;

// The items the parent was asked to draw: id, state and rectangle top.
struct DrawnItem {
  UINT id, state;
  LONG top;
  ULONG_PTR data;
  bool operator==(const DrawnItem&) const = default;
};
std::vector<DrawnItem>& ParentDrawn() {
  static std::vector<DrawnItem> drawn;
  return drawn;
}

LRESULT RecordingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) ParentCommands().push_back(wParam);
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    ParentDrawn().push_back({item->itemID, item->itemState, item->rcItem.top, item->itemData});
    return TRUE;
  }
  return CallWindowProcW(g_parentProc, hwnd, message, wParam, lParam);
}

// A list box chooses the line clicked and moves with the arrows, Home and
// End; only a notifying list tells its parent, and only of a change.
TEST_F(ListControlsTest, AListBoxTakesClicksAndKeysAndANotifyingOneTellsItsParent) {
  for (const bool notify : {true, false}) {
    HWND list = Make(WC_LISTBOXW, notify ? LBS_NOTIFY : 0);
    SetWindowLongW(list, GWL_ID, 12);
    for (const char16_t* text : {u"a", u"b", u"c", u"d"}) Send(list, LB_ADDSTRING, 0, Text(text));
    Send(list, LB_SETITEMHEIGHT, 0, 10);
    ParentCommands().clear();
    g_parentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingParent)));
    Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 25));
    EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 2);
    EXPECT_EQ(GetFocus(), list);
    Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 21));  // the same line
    Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 45));  // below the last
    EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 2);
    Send(list, WM_KEYDOWN, VK_UP);
    EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 1);
    Send(list, WM_KEYDOWN, VK_END);
    Send(list, WM_KEYDOWN, VK_DOWN);  // the last already
    EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 3);
    Send(list, WM_KEYDOWN, VK_HOME);
    EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 0);
    Send(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5));
    const WPARAM change = MAKEWPARAM(12, LBN_SELCHANGE);
    // The first click also brings the focus.
    const std::vector<WPARAM> expected =
        notify ? std::vector<WPARAM>{MAKEWPARAM(12, LBN_SETFOCUS), change, change, change, change,
                                     MAKEWPARAM(12, LBN_DBLCLK)}
               : std::vector<WPARAM>{};
    EXPECT_EQ(ParentCommands(), expected) << notify;
    SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
    DestroyWindow(parent_);
  }
}

// A list of extended selection: plain clicks and keys select one item,
// Ctrl turns a mark over, Shift marks the run from the anchor; the marks
// follow their items through inserts and deletes and come back in order;
// the caret moves alone. A single-selection list refuses the marks.
TEST_F(ListControlsTest, AnExtendedSelectionListKeepsAMarkPerItem) {
  HWND list = Make(WC_LISTBOXW, LBS_EXTENDEDSEL);
  for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e"})
    Send(list, LB_ADDSTRING, 0, Text(text));
  Send(list, LB_SETITEMHEIGHT, 0, 10);
  auto marked = [&] {
    int items[8] = {};
    const LRESULT count = Send(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items));
    EXPECT_EQ(count, Send(list, LB_GETSELCOUNT, 0));
    return std::vector<int>(items, items + std::max<LRESULT>(count, 0));
  };
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 15));  // b
  EXPECT_EQ(marked(), std::vector<int>{1});
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(5, 35));  // d
  EXPECT_EQ(marked(), (std::vector<int>{1, 3}));
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, MAKELPARAM(5, 15));  // b again
  EXPECT_EQ(marked(), std::vector<int>{3});
  EXPECT_EQ(Send(list, LB_GETCARETINDEX, 0), 1);
  // The anchor is b, the last item clicked without Shift.
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(5, 45));  // to e
  EXPECT_EQ(marked(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(Send(list, LB_GETSEL, 0), 0);
  EXPECT_EQ(Send(list, LB_GETSEL, 2), 1);
  Send(list, LB_DELETESTRING, 0);
  EXPECT_EQ(marked(), (std::vector<int>{0, 1, 2, 3}));
  Send(list, LB_INSERTSTRING, 1, Text(u"x"));
  EXPECT_EQ(marked(), (std::vector<int>{0, 2, 3, 4}));
  // Room for two answers the first two.
  int two[2] = {};
  EXPECT_EQ(Send(list, LB_GETSELITEMS, 2, reinterpret_cast<LPARAM>(two)), 2);
  EXPECT_EQ(two[1], 2);
  EXPECT_EQ(Send(list, LB_SETCARETINDEX, 1), LB_OKAY);
  EXPECT_EQ(Send(list, LB_GETCARETINDEX, 0), 1);
  EXPECT_EQ(marked(), (std::vector<int>{0, 2, 3, 4}));
  Send(list, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(marked(), std::vector<int>{2});
  EXPECT_EQ(Send(list, LB_SETSEL, TRUE, -1), LB_OKAY);
  EXPECT_EQ(marked(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(Send(list, LB_SETSEL, FALSE, 3), LB_OKAY);
  EXPECT_EQ(Send(list, LB_SETSEL, TRUE, 9), LB_ERR);
  EXPECT_EQ(marked(), (std::vector<int>{0, 1, 2, 4}));
  Send(list, LB_RESETCONTENT, 0);
  EXPECT_EQ(Send(list, LB_GETSELCOUNT, 0), 0);
  DestroyWindow(parent_);

  HWND single = Make(WC_LISTBOXW);
  Send(single, LB_ADDSTRING, 0, Text(u"a"));
  Send(single, LB_SETCURSEL, 0);
  EXPECT_EQ(Send(single, LB_SETSEL, TRUE, 0), LB_ERR);
  EXPECT_EQ(Send(single, LB_GETSELCOUNT, 0), LB_ERR);
  EXPECT_EQ(Send(single, LB_GETSEL, 0), 1);
  DestroyWindow(parent_);
}

// A parent that destroys the list when it hears of a new selection.
LRESULT DestroyingParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    ParentCommands().push_back(wParam);
    if (HIWORD(wParam) == LBN_SELCHANGE) DestroyWindow(reinterpret_cast<HWND>(lParam));
  }
  return CallWindowProcW(g_parentProc, hwnd, message, wParam, lParam);
}

// A double click that chooses another line may cost the list its life: the
// parent destroys it on the change, and the list then neither reads its
// state nor reports the double click.
TEST_F(ListControlsTest, ADoubleClickSurvivesAParentThatDestroysTheListOnTheChange) {
  HWND list = Make(WC_LISTBOXW, LBS_NOTIFY);
  SetWindowLongW(list, GWL_ID, 12);
  for (const char16_t* text : {u"a", u"b", u"c"}) Send(list, LB_ADDSTRING, 0, Text(text));
  Send(list, LB_SETITEMHEIGHT, 0, 10);
  Send(list, LB_SETCURSEL, 0);
  ParentCommands().clear();
  g_parentProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(DestroyingParent)));
  Send(list, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 15));  // the second line
  EXPECT_FALSE(IsWindow(list));
  // The click brought the focus, which went with the list.
  EXPECT_EQ(ParentCommands(),
            (std::vector<WPARAM>{MAKEWPARAM(12, LBN_SETFOCUS), MAKEWPARAM(12, LBN_SELCHANGE),
                                 MAKEWPARAM(12, LBN_KILLFOCUS)}));
  SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
  DestroyWindow(parent_);
}

// A multi-column list runs its items down columns as high as it is, the
// columns side by side at their width; clicks follow that layout.
TEST_F(ListControlsTest, AMultiColumnListLaysItsItemsOutInColumns) {
  HWND list = Make(WC_LISTBOXW, LBS_MULTICOLUMN);  // 100 x 80
  for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e"})
    Send(list, LB_ADDSTRING, 0, Text(text));
  Send(list, LB_SETITEMHEIGHT, 0, 30);  // two rows a column
  EXPECT_EQ(Send(list, LB_SETCOLUMNWIDTH, 0), LB_ERR);
  EXPECT_EQ(Send(list, LB_SETCOLUMNWIDTH, 25), LB_OKAY);
  RECT r{};
  ASSERT_EQ(Send(list, LB_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&r)), LB_OKAY);
  EXPECT_EQ(r.left, 25);
  EXPECT_EQ(r.top, 30);
  EXPECT_EQ(r.right, 50);
  EXPECT_EQ(r.bottom, 60);
  EXPECT_EQ(Send(list, LB_GETITEMRECT, 5, reinterpret_cast<LPARAM>(&r)), LB_ERR);
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(55, 10));  // third column, first row
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 4);
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(55, 40));  // no fifth item below
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 65));   // below the rows
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 4);
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 35));
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 3);
}

// A multi-column list with a horizontal bar scrolls by whole columns: the
// bar counts columns, a page is the columns the width shows; clicks and
// drawing follow the scrolled columns. With LBS_DISABLENOSCROLL a list
// whose columns all fit keeps its bar, disabled.
TEST_F(ListControlsTest, AMultiColumnListScrollsByColumnsOnItsBar) {
  const DWORD style = LBS_MULTICOLUMN | WS_HSCROLL | LBS_DISABLENOSCROLL | LBS_NOINTEGRALHEIGHT;
  HWND list = Make(WC_LISTBOXW, style);  // 100 x 80, one row a column below
  RECT client{};
  GetClientRect(list, &client);
  ASSERT_GT(client.bottom, 0);
  Send(list, LB_SETITEMHEIGHT, 0, client.bottom);
  Send(list, LB_SETCOLUMNWIDTH, 20);  // five columns a page
  for (int i = 0; i < 12; ++i) Send(list, LB_ADDSTRING, 0, Text(u"x"));
  SCROLLINFO info{sizeof info, SIF_ALL};
  ASSERT_TRUE(GetScrollInfo(list, SB_HORZ, &info));
  EXPECT_EQ(info.nMin, 0);
  EXPECT_EQ(info.nMax, 11);
  EXPECT_EQ(info.nPage, 5u);
  EXPECT_EQ(info.nPos, 0);
  EXPECT_NE(GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL, 0);
  EXPECT_EQ(BwScrollBarDisabledArrows(list, SB_HORZ), 0u);
  Send(list, WM_HSCROLL, SB_PAGERIGHT);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 5);
  RECT r{};
  ASSERT_EQ(Send(list, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&r)), LB_OKAY);
  EXPECT_EQ(r.left, 20);
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(25, 5));
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 6);
  Send(list, WM_HSCROLL, SB_RIGHT);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 7);  // the last five columns
  Send(list, WM_HSCROLL, SB_LINERIGHT);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 7);
  Send(list, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2));
  EXPECT_EQ(GetScrollPos(list, SB_HORZ), 2);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 2);
  // Right moves to the next column and brings it into sight.
  Send(list, LB_SETCURSEL, 6);
  Send(list, WM_KEYDOWN, VK_RIGHT);
  Send(list, WM_KEYDOWN, VK_RIGHT);
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 8);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 4);
  Send(list, WM_KEYDOWN, VK_LEFT);
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 7);
  // Five items fit: the bar stays, disabled.
  while (Send(list, LB_GETCOUNT, 0) > 5) Send(list, LB_DELETESTRING, 0);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 0);
  EXPECT_NE(GetWindowLongW(list, GWL_STYLE) & WS_HSCROLL, 0);
  EXPECT_EQ(BwScrollBarDisabledArrows(list, SB_HORZ), ESB_DISABLE_BOTH);
  // Without LBS_DISABLENOSCROLL the bar goes.
  HWND plain = Make(WC_LISTBOXW, LBS_MULTICOLUMN | WS_HSCROLL);
  Send(plain, LB_SETCOLUMNWIDTH, 20);
  Send(plain, LB_ADDSTRING, 0, Text(u"x"));
  EXPECT_EQ(GetWindowLongW(plain, GWL_STYLE) & WS_HSCROLL, 0);
}

// A list box paints its background with the brush its parent answers to
// WM_CTLCOLORLISTBOX, the window colour when the parent answers none.
TEST_F(ListControlsTest, AListBoxTakesItsBackgroundBrushFromItsParent) {
  HWND list = Make(WC_LISTBOXW);
  const auto pixel = [list] {
    InvalidateRect(list, nullptr, TRUE);
    UpdateWindow(list);
    HDC dc = GetDC(list);
    const COLORREF c = GetPixel(dc, 50, 40);
    ReleaseDC(list, dc);
    return c;
  };
  EXPECT_EQ(pixel(), GetSysColor(COLOR_WINDOW));
  HBRUSH green = CreateSolidBrush(RGB(0, 128, 0));
  HWND asked = nullptr;
  wintest::SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message != WM_CTLCOLORLISTBOX || !wParam) return false;
    asked = reinterpret_cast<HWND>(lParam);
    *result = reinterpret_cast<LRESULT>(green);
    return true;
  });
  EXPECT_EQ(pixel(), RGB(0, 128, 0));
  EXPECT_EQ(asked, list);
  wintest::SetHandler(nullptr);
  DeleteObject(green);
}

// A column wider than a coordinate reaches is cut to 32767 pixels, so the
// layout of the later columns stays in range.
TEST_F(ListControlsTest, AMultiColumnListCutsAnOverwideColumnWidth) {
  HWND list = Make(WC_LISTBOXW, LBS_MULTICOLUMN);  // 100 x 80
  for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e"})
    Send(list, LB_ADDSTRING, 0, Text(text));
  Send(list, LB_SETITEMHEIGHT, 0, 30);  // two rows a column
  EXPECT_EQ(Send(list, LB_SETCOLUMNWIDTH, 0x7fffffff), LB_OKAY);
  RECT r{};
  ASSERT_EQ(Send(list, LB_GETITEMRECT, 4, reinterpret_cast<LPARAM>(&r)), LB_OKAY);
  EXPECT_EQ(r.left, 2 * 32767);
  EXPECT_EQ(r.right, 3 * 32767);
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 35));  // first column, second row
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 1);
}

// An owner-drawn list asks its parent for each line it shows, the selected
// one marked, the focused one too; an owner-drawn combo box for its field.
TEST_F(ListControlsTest, OwnerDrawnListsAskTheirParentToDrawTheLinesShown) {
  HWND list = Make(WC_LISTBOXW, LBS_OWNERDRAWFIXED | LBS_HASSTRINGS);
  for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h", u"i"})
    Send(list, LB_ADDSTRING, 0, Text(text));
  Send(list, LB_SETITEMDATA, 1, 0x55);
  Send(list, LB_SETITEMHEIGHT, 0, 20);  // four lines and a part of 80 pixels
  Send(list, LB_SETCURSEL, 1);
  SetFocus(list);
  g_parentProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingParent)));
  ParentDrawn().clear();
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  const std::vector<DrawnItem> lines = {
      {0, 0, 0, 0}, {1, ODS_SELECTED | ODS_FOCUS, 20, 0x55}, {2, 0, 40, 0}, {3, 0, 60, 0}};
  EXPECT_EQ(ParentDrawn(), lines);
  // Disabled, every line says so.
  EnableWindow(list, FALSE);
  ParentDrawn().clear();
  UpdateWindow(list);
  ASSERT_EQ(ParentDrawn().size(), 4u);
  for (const DrawnItem& item : ParentDrawn()) EXPECT_TRUE(item.state & ODS_DISABLED);
  // An empty focused list still asks for the focus mark.
  EnableWindow(list, TRUE);
  SetFocus(list);
  Send(list, LB_RESETCONTENT, 0);
  ParentDrawn().clear();
  UpdateWindow(list);
  EXPECT_EQ(ParentDrawn(), (std::vector<DrawnItem>{{static_cast<UINT>(-1), ODS_FOCUS, 0, 0}}));
  SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
  DestroyWindow(parent_);
  // The combo box's field: its chosen item, marked only while focused.
  HWND combo = Make(WC_COMBOBOXW, CBS_OWNERDRAWFIXED | WS_VSCROLL);
  EXPECT_EQ(GetWindowLongW(combo, GWL_STYLE) & WS_VSCROLL, 0);
  Send(combo, CB_ADDSTRING, 0, Text(u"x"));
  Send(combo, CB_ADDSTRING, 0, Text(u"y"));
  Send(combo, CB_SETCURSEL, 1);
  g_parentProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingParent)));
  ParentDrawn().clear();
  UpdateWindow(combo);
  EXPECT_EQ(ParentDrawn(), (std::vector<DrawnItem>{{1, ODS_COMBOBOXEDIT, 1, 0}}));
  // Up and down choose in the closed box and tell the parent.
  ParentCommands().clear();
  SetWindowLongW(combo, GWL_ID, 13);
  Send(combo, WM_KEYDOWN, VK_UP);
  Send(combo, WM_KEYDOWN, VK_UP);
  EXPECT_EQ(Send(combo, CB_GETCURSEL, 0), 0);
  EXPECT_EQ(ParentCommands(), (std::vector<WPARAM>{MAKEWPARAM(13, CBN_SELCHANGE)}));
  SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
}

// The list of a combo box opens and closes by message and keys; the
// parent hears of each change once.
TEST_F(ListControlsTest, AComboBoxsListOpensAndClosesTellingTheParent) {
  HWND combo = Make(WC_COMBOBOXW);
  SetWindowLongW(combo, GWL_ID, 9);
  ParentCommands().clear();
  g_parentProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingParent)));
  const auto dropped = [&] { return Send(combo, CB_GETDROPPEDSTATE, 0); };
  EXPECT_EQ(dropped(), FALSE);
  EXPECT_EQ(Send(combo, CB_SHOWDROPDOWN, TRUE), TRUE);
  EXPECT_EQ(dropped(), TRUE);
  Send(combo, CB_SHOWDROPDOWN, TRUE);  // already open: no second notice
  Send(combo, WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(dropped(), FALSE);
  Send(combo, WM_KEYDOWN, VK_ESCAPE);  // closed: Escape is not the list's
  Send(combo, WM_KEYDOWN, VK_F4);
  EXPECT_EQ(dropped(), TRUE);
  Send(combo, WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(dropped(), FALSE);
  Send(combo, WM_SYSKEYDOWN, VK_DOWN);
  EXPECT_EQ(dropped(), TRUE);
  Send(combo, WM_KILLFOCUS, 0);
  EXPECT_EQ(dropped(), FALSE);
  // Escape and the loss of the focus close without the choice, Enter with
  // it; the closing notice comes while the list is still open.
  const std::vector<WPARAM> expected = {
      MAKEWPARAM(9, CBN_DROPDOWN), MAKEWPARAM(9, CBN_SELENDCANCEL), MAKEWPARAM(9, CBN_CLOSEUP),
      MAKEWPARAM(9, CBN_DROPDOWN), MAKEWPARAM(9, CBN_SELENDOK),     MAKEWPARAM(9, CBN_CLOSEUP),
      MAKEWPARAM(9, CBN_DROPDOWN), MAKEWPARAM(9, CBN_SELENDCANCEL), MAKEWPARAM(9, CBN_CLOSEUP),
      MAKEWPARAM(9, CBN_KILLFOCUS)};
  EXPECT_EQ(ParentCommands(), expected);
  SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
  // A list box has no such list.
  HWND list = Make(WC_LISTBOXW);
  EXPECT_EQ(Send(list, CB_GETDROPPEDSTATE, 0), 0);
}

// A move with the left button held after a press in the list drags the
// selection: an extended list marks the run from the pressed item to the
// one under the mouse (back and forth), a single-selection list selects
// that one; a move without the button, or without a press in the list,
// selects nothing.
TEST_F(ListControlsTest, ADragWithTheButtonHeldSelectsAsItGoes) {
  struct Case {
    const char* what;
    DWORD style;
    bool press;
    std::vector<int> dragTo;  // rows moved over with the button held
    std::vector<int> marked;  // the marks afterwards (the selection of a single list)
    int caret;
  };
  const Case cases[] = {
      {"extended, down", LBS_EXTENDEDSEL, true, {2, 3}, {1, 2, 3}, 3},
      {"extended, down then back up", LBS_EXTENDEDSEL, true, {4, 0}, {0, 1}, 0},
      {"extended, without a press", LBS_EXTENDEDSEL, false, {3}, {}, -1},
      {"single", 0, true, {2, 4}, {4}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND list = Make(WC_LISTBOXW, c.style | LBS_NOTIFY);
    Send(list, LB_SETITEMHEIGHT, 0, 10);
    for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e"})
      Send(list, LB_ADDSTRING, 0, Text(text));
    if (c.press) Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 15));  // b
    for (const int row : c.dragTo)
      Send(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, row * 10 + 5));
    Send(list, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    // After the release a move with the button held is no drag.
    Send(list, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 25));
    if (c.style & LBS_EXTENDEDSEL) {
      int items[8] = {};
      const LRESULT count = Send(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items));
      EXPECT_EQ(std::vector<int>(items, items + std::max<LRESULT>(count, 0)), c.marked);
      EXPECT_EQ(Send(list, LB_GETCARETINDEX, 0), c.caret);
    } else {
      EXPECT_EQ(Send(list, LB_GETCURSEL, 0), c.marked.front());
    }
    DestroyWindow(parent_);
  }
}

// The anchor of a Shift click stays on its item when items before it are
// inserted or deleted, and goes with its item.
TEST_F(ListControlsTest, TheShiftAnchorFollowsItsItem) {
  HWND list = Make(WC_LISTBOXW, LBS_EXTENDEDSEL);
  Send(list, LB_SETITEMHEIGHT, 0, 10);
  auto marked = [&] {
    int items[8] = {};
    const LRESULT count = Send(list, LB_GETSELITEMS, 8, reinterpret_cast<LPARAM>(items));
    return std::vector<int>(items, items + std::max<LRESULT>(count, 0));
  };
  auto click = [&](int index, WPARAM keys) {
    Send(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(5, index * 10 + 5));
  };
  struct Case {
    const char* what;
    UINT change;
    int at;
    int shiftTo;
    std::vector<int> marked;
  };
  // The anchor is c (2) each time before the change.
  const Case cases[] = {
      {"an item before it deleted", LB_DELETESTRING, 0, 3, {1, 2, 3}},
      {"an item inserted before it", LB_INSERTSTRING, 0, 4, {3, 4}},
      {"an item after it deleted", LB_DELETESTRING, 3, 0, {0, 1, 2}},
      {"its own item deleted", LB_DELETESTRING, 2, 3, {3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Send(list, LB_RESETCONTENT, 0);
    for (const char16_t* text : {u"a", u"b", u"c", u"d", u"e"})
      Send(list, LB_ADDSTRING, 0, Text(text));
    click(2, 0);
    Send(list, c.change, static_cast<WPARAM>(c.at), c.change == LB_INSERTSTRING ? Text(u"x") : 0);
    click(c.shiftTo, MK_SHIFT);
    EXPECT_EQ(marked(), c.marked);
  }
  DestroyWindow(parent_);
}

// A combo box tells its parent when it gets and loses the focus.
TEST_F(ListControlsTest, AComboBoxTellsItsParentOfTheFocus) {
  HWND combo = Make(WC_COMBOBOXW);
  SetWindowLongW(combo, GWL_ID, 9);
  g_parentProc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingParent)));
  ParentCommands().clear();
  Send(combo, WM_SETFOCUS, 0);
  Send(combo, WM_KILLFOCUS, 0);
  SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
  // Losing the focus ends a choice first, as with the list open.
  EXPECT_EQ(ParentCommands(),
            (std::vector<WPARAM>{MAKEWPARAM(9, CBN_SETFOCUS), MAKEWPARAM(9, CBN_SELENDCANCEL),
                                 MAKEWPARAM(9, CBN_KILLFOCUS)}));
}

// A size grip takes the system scroll-bar size in the bottom-right corner
// of the rectangle it is made with; another scroll bar keeps its rectangle.
TEST_F(ListControlsTest, ASizeGripSitsInTheCornerOfItsRectangle) {
  HWND grip = Make(WC_SCROLLBARW, SBS_SIZEGRIP | SBS_SIZEBOXBOTTOMRIGHTALIGN);
  RECT r{};
  GetWindowRect(grip, &r);
  MapWindowPoints(nullptr, parent_, reinterpret_cast<POINT*>(&r), 2);
  const int cx = GetSystemMetrics(SM_CXVSCROLL);
  const int cy = GetSystemMetrics(SM_CYHSCROLL);
  EXPECT_EQ(r.left, 100 - cx);
  EXPECT_EQ(r.top, 80 - cy);
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.bottom, 80);
  UpdateWindow(grip);
  HWND plain = Make(WC_SCROLLBARW, SBS_SIZEGRIP);
  GetClientRect(plain, &r);
  EXPECT_EQ(r.right, 100);
  EXPECT_EQ(r.bottom, 80);
}

TEST_F(ListControlsTest, ListViewExtendedStylesChangeByMask) {
  HWND view = Make(WC_LISTVIEWW, LVS_REPORT);
  EXPECT_EQ(
      Send(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT), 0);
  // Only the bits of the mask change; the answer is the style before.
  EXPECT_EQ(Send(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_GRIDLINES),
            static_cast<LRESULT>(LVS_EX_HEADERDRAGDROP | LVS_EX_FULLROWSELECT));
  EXPECT_EQ(Send(view, LVM_GETEXTENDEDLISTVIEWSTYLE, 0), LVS_EX_HEADERDRAGDROP);
}

TEST_F(ListControlsTest, OldListViewKeepsNoExtendedStyles) {
  BwSetListViewExtendedStyles(FALSE);
  HWND view = Make(WC_LISTVIEWW);
  EXPECT_EQ(Send(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_HEADERDRAGDROP), 0);
  EXPECT_EQ(Send(view, LVM_GETEXTENDEDLISTVIEWSTYLE, 0), 0);
  BwSetListViewExtendedStyles(TRUE);
  EXPECT_EQ(Send(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_HEADERDRAGDROP), 0);
  EXPECT_EQ(Send(view, LVM_GETEXTENDEDLISTVIEWSTYLE, 0), LVS_EX_HEADERDRAGDROP);
}

TEST_F(ListControlsTest, ListViewItemsKeepTextAndData) {
  HWND view = Make(WC_LISTVIEWW);
  char16_t first[] = u"first";
  char16_t second[] = u"second";
  LVITEMW item{LVIF_TEXT | LVIF_PARAM, 0, 0, 0, 0, first, 0, 0, 7};
  EXPECT_EQ(Send(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
  item.iItem = 99;  // past the end: appended
  item.pszText = second;
  EXPECT_EQ(Send(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 1);
  EXPECT_EQ(Send(view, LVM_GETITEMCOUNT, 0), 2);

  char16_t renamed[] = u"renamed";
  LVITEMW set{0, 0, 0, 0, 0, renamed, 0, 0, 0};
  EXPECT_TRUE(Send(view, LVM_SETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&set)));
  EXPECT_FALSE(Send(view, LVM_SETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&set)));

  char16_t buffer[5] = {};
  LVITEMW get{0, 0, 0, 0, 0, buffer, 5, 0, 0};
  EXPECT_EQ(Send(view, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&get)), 4);
  EXPECT_EQ(std::u16string(buffer), u"rena");
  EXPECT_TRUE(Send(view, LVM_DELETEALLITEMS, 0));
  EXPECT_EQ(Send(view, LVM_GETITEMCOUNT, 0), 0);
}

// Selection and focus as the file dialogs read them: one focused item at a
// time, the next item with given states, the number selected.
TEST_F(ListControlsTest, ListViewSelectionAndFocusStates) {
  HWND view = Make(WC_LISTVIEWW, LVS_REPORT);
  char16_t text[] = u"row";
  for (int i = 0; i < 5; ++i) {
    LVITEMW item{LVIF_TEXT, i, 0, 0, 0, text, 0, 0, 0};
    ASSERT_EQ(Send(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), i);
  }
  auto set = [&](int index, UINT state, UINT mask) {
    LVITEMW item{LVIF_STATE, 0, 0, state, mask, nullptr, 0, 0, 0};
    return Send(view, LVM_SETITEMSTATE, Index(index), reinterpret_cast<LPARAM>(&item));
  };
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, Index(-1), LVNI_FOCUSED), -1);
  EXPECT_EQ(Send(view, LVM_GETSELECTEDCOUNT, 0), 0);
  EXPECT_TRUE(set(1, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_TRUE(set(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED));
  EXPECT_TRUE(set(4, LVIS_FOCUSED, LVIS_FOCUSED));  // takes the focus from 3
  EXPECT_FALSE(set(5, LVIS_SELECTED, LVIS_SELECTED));
  EXPECT_EQ(Send(view, LVM_GETSELECTEDCOUNT, 0), 2);
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, Index(-1), LVNI_SELECTED), 1);
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, 1, LVNI_SELECTED), 3);
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, 3, LVNI_SELECTED), -1);
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, Index(-1), LVNI_FOCUSED), 4);
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, Index(-1), LVNI_FOCUSED | LVNI_SELECTED), -1);
  EXPECT_EQ(Send(view, LVM_GETITEMSTATE, 3, LVIS_SELECTED | LVIS_FOCUSED), LVIS_SELECTED);
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, 2, LVNI_ALL), 3);
  // Every item at once: the selection goes, the focus stays.
  EXPECT_TRUE(set(-1, 0, LVIS_SELECTED));
  EXPECT_EQ(Send(view, LVM_GETSELECTEDCOUNT, 0), 0);
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, Index(-1), LVNI_FOCUSED), 4);
}

TEST_F(ListControlsTest, ListViewColumnsKeepWidthAndOrder) {
  HWND view = Make(WC_LISTVIEWW, LVS_REPORT);
  for (int width : {100, 60, 80}) {
    LVCOLUMNW column{LVCF_WIDTH, 0, width, nullptr, 0, 0};
    Send(view, LVM_INSERTCOLUMNW, 99, reinterpret_cast<LPARAM>(&column));
  }
  EXPECT_EQ(Send(view, LVM_GETCOLUMNWIDTH, 1), 60);
  EXPECT_TRUE(Send(view, LVM_SETCOLUMNWIDTH, 1, 75));
  EXPECT_EQ(Send(view, LVM_GETCOLUMNWIDTH, 1), 75);
  EXPECT_EQ(Send(view, LVM_GETCOLUMNWIDTH, 3), 0);
  int order[3] = {};
  ASSERT_TRUE(Send(view, LVM_GETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
  EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{0, 1, 2}));
  int wanted[3] = {2, 0, 1};
  ASSERT_TRUE(Send(view, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(wanted)));
  int twice[3] = {1, 1, 0};
  EXPECT_FALSE(Send(view, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(twice)));
  ASSERT_TRUE(Send(view, LVM_GETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
  EXPECT_EQ(std::vector<int>(order, order + 3), (std::vector<int>{2, 0, 1}));
  EXPECT_FALSE(Send(view, LVM_GETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(order)));
  // An older control does not know the column order.
  BwSetListViewExtendedStyles(FALSE);
  EXPECT_EQ(Send(view, LVM_GETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order)), 0);
  BwSetListViewExtendedStyles(TRUE);
}

}  // namespace

namespace {

// The parent hears EN_CHANGE for every character that changes the text
// and for every WM_SETTEXT, even one that repeats the text (as the system's
// single-line edit does: a dialog that fills an edit relies on hearing it);
// a Backspace on no text and a control character change nothing and are
// not reported.
TEST_F(ListControlsTest, TheEditControlReportsItsTextsChanges) {
  HWND edit = Make(WC_EDITW);
  SetWindowLongPtrW(edit, GWLP_ID, 41);
  struct Case {
    const char* what;
    UINT message;
    WPARAM character;
    const char16_t* set;
    const char16_t* after;
    size_t reported;
  };
  const Case cases[] = {
      {"a character", WM_CHAR, u'a', nullptr, u"a", 1},
      {"Backspace", WM_CHAR, 0x08, nullptr, u"", 1},
      {"Backspace on no text", WM_CHAR, 0x08, nullptr, u"", 0},
      {"a control character", WM_CHAR, 0x0D, nullptr, u"", 0},
      {"a set", WM_SETTEXT, 0, u"same", u"same", 1},
      {"a set of the same text", WM_SETTEXT, 0, u"same", u"same", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    wintest::Log().clear();
    Send(edit, c.message, c.character, Text(c.set));
    char16_t text[8] = {};
    GetWindowTextW(edit, text, 8);
    EXPECT_EQ(std::u16string(text), c.after);
    std::vector<wintest::Logged> commands = wintest::LogOf(WM_COMMAND);
    ASSERT_EQ(commands.size(), c.reported);
    for (const wintest::Logged& command : commands) {
      EXPECT_EQ(command.hwnd, parent_);
      EXPECT_EQ(command.wParam, MAKEWPARAM(41, EN_CHANGE));
      EXPECT_EQ(command.lParam, reinterpret_cast<LPARAM>(edit));
    }
  }
}

// The edit paints its text, and a shorter text leaves no trace of a longer
// one: counted as the columns of the edit holding a dark pixel.
TEST_F(ListControlsTest, TheEditControlPaintsItsTextAndNoTraceOfAnOldOne) {
  HWND edit = Make(WC_EDITW);
  auto darkColumns = [edit] {
    UpdateWindow(GetParent(edit));
    UpdateWindow(edit);
    RECT r{};
    GetClientRect(edit, &r);
    HDC dc = GetDC(edit);
    int columns = 0;
    for (int x = r.left; x < r.right; ++x) {
      for (int y = r.top; y < r.bottom; ++y) {
        const COLORREF c = GetPixel(dc, x, y);
        if (GetRValue(c) + GetGValue(c) + GetBValue(c) < 3 * 64) {
          ++columns;
          break;
        }
      }
    }
    ReleaseDC(edit, dc);
    return columns;
  };
  EXPECT_EQ(darkColumns(), 0);
  SetWindowTextW(edit, u"WWWWWW");
  const int wide = darkColumns();
  EXPECT_GT(wide, 0);
  SetWindowTextW(edit, u"W");
  const int narrow = darkColumns();
  EXPECT_GT(narrow, 0);
  EXPECT_LT(narrow, wide);
  SendMessageW(edit, WM_CHAR, 0x08, 0);
  EXPECT_EQ(darkColumns(), 0);
}

TEST_F(ListControlsTest, TheEditControlKeepsItsTextAndAsksForCharacters) {
  WNDCLASSEXW info{};
  EXPECT_TRUE(GetClassInfoExW(nullptr, u"EDIT", &info));
  HWND edit = Make(WC_EDITW);
  const auto atom = static_cast<ATOM>(GetClassLongPtrW(edit, GCW_ATOM));
  EXPECT_NE(atom, 0);
  EXPECT_NE(atom, static_cast<ATOM>(GetClassLongPtrW(Make(WC_LISTBOXW), GCW_ATOM)));
  ASSERT_TRUE(SetWindowTextW(edit, u"日本"));
  char16_t text[8] = {};
  EXPECT_EQ(GetWindowTextW(edit, text, 8), 2);
  EXPECT_EQ(std::u16string(text), u"日本");
  EXPECT_EQ(Send(edit, WM_GETDLGCODE, 0), DLGC_HASSETSEL | DLGC_WANTCHARS);
}

// A read-only edit keeps its text against typing and takes a set text; a
// cap stops typing at that many characters but not a set text; clearing
// read-only lets typing in again.
TEST_F(ListControlsTest, TheEditControlTakesReadOnlyAndACapOnTyping) {
  HWND edit = Make(WC_EDITW);
  auto text = [edit] {
    char16_t read[16] = {};
    GetWindowTextW(edit, read, 16);
    return std::u16string(read);
  };
  EXPECT_EQ(Send(edit, EM_GETLIMITTEXT, 0), kEditLargestLimit);
  SetWindowTextW(edit, u"ab");
  EXPECT_EQ(Send(edit, EM_SETREADONLY, TRUE), TRUE);
  EXPECT_NE(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY, 0);
  Send(edit, WM_CHAR, u'c');
  Send(edit, WM_CHAR, 0x08);
  EXPECT_EQ(text(), u"ab");
  SetWindowTextW(edit, u"set");
  EXPECT_EQ(text(), u"set");
  Send(edit, EM_SETREADONLY, FALSE);
  EXPECT_EQ(GetWindowLongW(edit, GWL_STYLE) & ES_READONLY, 0);
  Send(edit, EM_LIMITTEXT, 4);
  EXPECT_EQ(Send(edit, EM_GETLIMITTEXT, 0), 4);
  for (char16_t c : u"xyz") {
    if (c) Send(edit, WM_CHAR, c);
  }
  EXPECT_EQ(text(), u"setx");
  SetWindowTextW(edit, u"longer");
  EXPECT_EQ(text(), u"longer") << "a set text is kept whole";
  Send(edit, EM_LIMITTEXT, 0);
  Send(edit, WM_CHAR, u'!');
  EXPECT_EQ(text(), u"longer!");
}

// What a list view's parent hears: the notification codes, and for label
// editing the text offered. It refuses to begin while `refuseEdit` is set
// and keeps the new text while `keepEdit` is set; it destroys the view on
// hearing the end of an edit while `destroyAtEnd` is set.
struct ViewParentLog {
  std::vector<int> codes;
  std::vector<std::u16string> endTexts;
  std::vector<bool> endNull;
  std::vector<int> endItems;
  // The text of the edit LVM_GETEDITCONTROL answers while the end is told.
  std::vector<std::u16string> endEditTexts;
  bool refuseEdit = false;
  bool keepEdit = true;
  bool destroyAtEnd = false;
  std::vector<DrawnItem> drawn;
};
ViewParentLog& ViewLog() {
  static ViewParentLog log;
  return log;
}

LRESULT ViewParent(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NOTIFY) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    ViewLog().codes.push_back(static_cast<int>(header->code));
    if (header->code == LVN_BEGINLABELEDITW) return ViewLog().refuseEdit ? TRUE : FALSE;
    if (header->code == LVN_ENDLABELEDITW) {
      const auto* info = reinterpret_cast<const NMLVDISPINFOW*>(lParam);
      ViewLog().endNull.push_back(info->item.pszText == nullptr);
      ViewLog().endTexts.push_back(info->item.pszText ? info->item.pszText : u"");
      ViewLog().endItems.push_back(info->item.iItem);
      auto edit = reinterpret_cast<HWND>(SendMessageW(header->hwndFrom, LVM_GETEDITCONTROL, 0, 0));
      char16_t typed[32] = {};
      if (edit) GetWindowTextW(edit, typed, 32);
      ViewLog().endEditTexts.push_back(edit ? typed : u"<none>");
      if (ViewLog().destroyAtEnd) DestroyWindow(header->hwndFrom);
      return ViewLog().keepEdit ? TRUE : FALSE;
    }
    return 0;
  }
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
    if (item->CtlType == ODT_LISTVIEW)
      ViewLog().drawn.push_back({item->itemID, item->itemState, item->rcItem.top, item->itemData});
    return TRUE;
  }
  return CallWindowProcW(g_parentProc, hwnd, message, wParam, lParam);
}

class ReportViewTest : public ListControlsTest {
 protected:
  // A report view of three rows under two columns of 40 and 30 pixels.
  HWND MakeReport(DWORD style = 0) {
    HWND view = Make(WC_LISTVIEWW, LVS_REPORT | style);
    SetWindowLongW(view, GWL_ID, 21);
    char16_t name[] = u"Name";
    LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 40, name, 0, 0};
    Send(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = 30;
    column.mask |= LVCF_FMT;
    column.fmt = LVCFMT_RIGHT;
    Send(view, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < 3; ++i) {
      std::u16string text = u"row" + std::u16string(1, static_cast<char16_t>(u'0' + i));
      LVITEMW item{LVIF_TEXT | LVIF_PARAM, i, 0, 0, 0, text.data(), 0, 0, 100 + i};
      Send(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    ViewLog() = ViewParentLog{};
    g_parentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ViewParent)));
    return view;
  }
  void TearDown() override {
    if (g_parentProc && IsWindow(parent_))
      SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
    g_parentProc = nullptr;
    ListControlsTest::TearDown();
  }
  static RECT ItemRect(HWND view, int item, int part) {
    RECT r{part, 0, 0, 0};
    EXPECT_TRUE(Send(view, LVM_GETITEMRECT, Index(item), reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  static void ClickAt(HWND view, UINT message, int x, int y) {
    Send(view, message, 0, MAKELPARAM(x, y));
  }
  static int Focused(HWND view) {
    return static_cast<int>(Send(view, LVM_GETNEXTITEM, Index(-1), LVNI_FOCUSED));
  }
};

// Rows lie one under the other below the header; the bounds run over every
// column, the label over the first one after the (absent) icon.
TEST_F(ReportViewTest, RowsLieUnderTheHeaderAcrossTheColumns) {
  HWND view = MakeReport();
  const RECT first = ItemRect(view, 0, LVIR_BOUNDS), second = ItemRect(view, 1, LVIR_BOUNDS);
  EXPECT_GT(first.top, 0);
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(first.right, 70);
  EXPECT_EQ(second.top, first.bottom);
  const RECT label = ItemRect(view, 1, LVIR_LABEL);
  EXPECT_EQ(label.left, 0);
  EXPECT_EQ(label.right, 40);
  RECT cell{LVIR_BOUNDS, 1, 0, 0};
  ASSERT_TRUE(Send(view, LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&cell)));
  EXPECT_EQ(cell.left, 40);
  EXPECT_EQ(cell.right, 70);
  RECT bad{LVIR_BOUNDS, 0, 0, 0};
  EXPECT_FALSE(Send(view, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&bad)));
  LVCOLUMNW column{LVCF_FMT | LVCF_WIDTH, -1, -1, nullptr, 0, 0};
  ASSERT_TRUE(Send(view, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&column)));
  EXPECT_EQ(column.fmt, LVCFMT_RIGHT);
  EXPECT_EQ(column.cx, 30);
  // Sub-item texts are kept per column and go when their column goes.
  char16_t size[] = u"12";
  LVITEMW set{0, 0, 1, 0, 0, size, 0, 0, 0};
  EXPECT_TRUE(Send(view, LVM_SETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&set)));
  char16_t buffer[8] = {};
  LVITEMW get{LVIF_TEXT | LVIF_PARAM, 2, 1, 0, 0, buffer, 8, 0, 0};
  EXPECT_TRUE(Send(view, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
  EXPECT_EQ(std::u16string(buffer), u"12");
  EXPECT_EQ(get.lParam, 102);
  EXPECT_TRUE(Send(view, LVM_DELETECOLUMN, 1));
  EXPECT_FALSE(Send(view, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
  EXPECT_EQ(ItemRect(view, 0, LVIR_BOUNDS).right, 40);
}

// A click on the label selects and focuses the row; on another column only
// with whole-row selection; right of the last column never. The parent
// hears NM_CLICK after the change.
TEST_F(ReportViewTest, ClicksSelectTheRowUnderThemWhereTheRowCanBeHit) {
  HWND view = MakeReport();
  const RECT row = ItemRect(view, 1, LVIR_BOUNDS);
  const int y = (row.top + row.bottom) / 2;
  struct Case {
    DWORD extended;
    int x;
    int selected;
  };
  const Case cases[] = {{0, 10, 1},
                        {0, 50, -1},
                        {0, 90, -1},
                        {LVS_EX_FULLROWSELECT, 50, 1},
                        {LVS_EX_FULLROWSELECT, 90, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    Send(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, c.extended);
    LVITEMW clear{0, 0, 0, 0, LVIS_SELECTED | LVIS_FOCUSED, nullptr, 0, 0, 0};
    Send(view, LVM_SETITEMSTATE, Index(-1), reinterpret_cast<LPARAM>(&clear));
    ViewLog().codes.clear();
    ClickAt(view, WM_LBUTTONDOWN, c.x, y);
    EXPECT_EQ(Send(view, LVM_GETNEXTITEM, Index(-1), LVNI_SELECTED), c.selected);
    EXPECT_EQ(GetFocus(), view);
    ASSERT_FALSE(ViewLog().codes.empty());
    EXPECT_EQ(ViewLog().codes.back(), static_cast<int>(NM_CLICK));
  }
  // Keys move the focus and the selection.
  ClickAt(view, WM_LBUTTONDOWN, 10, y);
  Send(view, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(Focused(view), 2);
  EXPECT_EQ(Send(view, LVM_GETSELECTEDCOUNT, 0), 1);
  Send(view, WM_KEYDOWN, VK_HOME);
  EXPECT_EQ(Send(view, LVM_GETNEXTITEM, Index(-1), LVNI_SELECTED), 0);
}

// An owner-drawn report view asks its parent for every row, with the row's
// bounds, selection, focus and data word.
TEST_F(ReportViewTest, OwnerDrawnRowsAreDrawnByTheParent) {
  HWND view = MakeReport(LVS_OWNERDRAWFIXED);
  LVITEMW state{0, 0, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, nullptr,
                0, 0, 0};
  Send(view, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&state));
  SetFocus(view);
  ViewLog().drawn.clear();
  InvalidateRect(view, nullptr, TRUE);
  UpdateWindow(view);
  const LONG top = ItemRect(view, 0, LVIR_BOUNDS).top;
  const LONG pitch = ItemRect(view, 1, LVIR_BOUNDS).top - top;
  const std::vector<DrawnItem> rows = {{0, 0, top, 100},
                                       {1, ODS_SELECTED | ODS_FOCUS, top + pitch, 101},
                                       {2, 0, top + 2 * pitch, 102}};
  EXPECT_EQ(ViewLog().drawn, rows);
}

TEST_F(ReportViewTest, LabelEditingAsksThenTellsTheParent) {
  HWND view = MakeReport();
  // The parent may refuse to begin.
  ViewLog().refuseEdit = true;
  EXPECT_EQ(Send(view, LVM_EDITLABELW, 1), 0);
  EXPECT_EQ(Send(view, LVM_GETEDITCONTROL, 0), 0);
  EXPECT_EQ(Send(view, LVM_EDITLABELW, 7), 0);
  ViewLog().refuseEdit = false;
  struct Case {
    BYTE key;
    bool keep;
    const char16_t* text;
  };
  // Enter offers the text typed and keeps it when the parent agrees;
  // Escape offers none.
  const Case cases[] = {
      {VK_RETURN, false, u"row1"}, {VK_RETURN, true, u"row1x"}, {VK_ESCAPE, true, u"row1x"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    ViewLog().keepEdit = c.keep;
    ViewLog().endTexts.clear();
    ViewLog().endNull.clear();
    auto edit = reinterpret_cast<HWND>(Send(view, LVM_EDITLABELW, 1));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(Send(view, LVM_GETEDITCONTROL, 0)), edit);
    EXPECT_EQ(GetFocus(), edit);
    Send(edit, WM_CHAR, u'x');
    char16_t typed[32] = {};
    GetWindowTextW(edit, typed, 32);
    Send(edit, WM_KEYDOWN, c.key);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(GetFocus(), view);
    ASSERT_EQ(ViewLog().endNull.size(), 1u);
    EXPECT_EQ(ViewLog().endNull[0], c.key == VK_ESCAPE);
    // The parent can still read the edit as it hears of the end.
    EXPECT_EQ(ViewLog().endEditTexts.back(), std::u16string(typed));
    char16_t buffer[16] = {};
    LVITEMW get{0, 0, 0, 0, 0, buffer, 16, 0, 0};
    Send(view, LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&get));
    EXPECT_EQ(std::u16string(buffer), c.text);
  }
  // Leaving the edit ends it keeping the text.
  auto edit = reinterpret_cast<HWND>(Send(view, LVM_EDITLABELW, 0));
  ASSERT_NE(edit, nullptr);
  ViewLog().endTexts.clear();
  SetFocus(parent_);
  EXPECT_FALSE(IsWindow(edit));
  EXPECT_EQ(ViewLog().endTexts, std::vector<std::u16string>{u"row0"});
  // The view going away takes an open edit along.
  edit = reinterpret_cast<HWND>(Send(view, LVM_EDITLABELW, 0));
  ASSERT_NE(edit, nullptr);
  DestroyWindow(view);
  EXPECT_FALSE(IsWindow(edit));
}

// The edit stays with its item while items before it are inserted or
// deleted: the text typed goes to that item and to no other.
TEST_F(ReportViewTest, AnEditedLabelFollowsItsItemWhenEarlierItemsComeAndGo) {
  HWND view = MakeReport();
  auto textOf = [view](int index) {
    char16_t buffer[16] = {};
    LVITEMW get{0, 0, 0, 0, 0, buffer, 16, 0, 0};
    Send(view, LVM_GETITEMTEXTW, Index(index), reinterpret_cast<LPARAM>(&get));
    return std::u16string(buffer);
  };
  // Deleting the first row moves the edited "row1" to index 0.
  auto edit = reinterpret_cast<HWND>(Send(view, LVM_EDITLABELW, 1));
  ASSERT_NE(edit, nullptr);
  EXPECT_TRUE(Send(view, LVM_DELETEITEM, 0));
  EXPECT_TRUE(IsWindow(edit));
  Send(edit, WM_CHAR, u'x');
  Send(edit, WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(ViewLog().endItems, std::vector<int>{0});
  EXPECT_EQ(textOf(0), u"row1x");
  EXPECT_EQ(textOf(1), u"row2");
  // Inserting a row before the edited "row2" moves it to index 2.
  edit = reinterpret_cast<HWND>(Send(view, LVM_EDITLABELW, 1));
  ASSERT_NE(edit, nullptr);
  char16_t added[] = u"new";
  LVITEMW item{LVIF_TEXT, 0, 0, 0, 0, added, 0, 0, 0};
  EXPECT_EQ(Send(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 0);
  Send(edit, WM_CHAR, u'y');
  Send(edit, WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(ViewLog().endItems, (std::vector<int>{0, 2}));
  EXPECT_EQ(textOf(0), u"new");
  EXPECT_EQ(textOf(1), u"row1x");
  EXPECT_EQ(textOf(2), u"row2y");
}

// A parent that destroys the view on hearing that an edit ends, by Enter,
// by a new edit, by the edited item's deletion or by a click on the view,
// ends the view there.
TEST_F(ReportViewTest, AParentDestroyingTheViewAtTheEndOfAnEditEndsItThere) {
  enum class End { kEnter, kNewEdit, kDeleteItem, kDeleteAll, kClick };
  for (End end : {End::kEnter, End::kNewEdit, End::kDeleteItem, End::kDeleteAll, End::kClick}) {
    SCOPED_TRACE(static_cast<int>(end));
    HWND view = MakeReport();
    auto edit = reinterpret_cast<HWND>(Send(view, LVM_EDITLABELW, 1));
    ASSERT_NE(edit, nullptr);
    ViewLog().destroyAtEnd = true;
    switch (end) {
      case End::kEnter:
        Send(edit, WM_KEYDOWN, VK_RETURN);
        break;
      case End::kNewEdit:
        EXPECT_EQ(Send(view, LVM_EDITLABELW, 0), 0);
        break;
      case End::kDeleteItem:
        Send(view, LVM_DELETEITEM, 1);
        break;
      case End::kDeleteAll:
        Send(view, LVM_DELETEALLITEMS, 0);
        break;
      case End::kClick: {
        const RECT row = ItemRect(view, 0, LVIR_LABEL);
        ClickAt(view, WM_LBUTTONDOWN, row.left + 1, row.top + 1);
        break;
      }
    }
    EXPECT_FALSE(IsWindow(view));
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(ViewLog().endItems, std::vector<int>{1});
  }
}

// Widths past any screen, given or inserted, are cut to 32767 so that the
// columns' sums stay within an int.
TEST_F(ReportViewTest, OverwideColumnsAreCutSoTheRowsStayWithinAnInt) {
  HWND view = MakeReport();
  constexpr int kWidest = 32767;
  EXPECT_TRUE(Send(view, LVM_SETCOLUMNWIDTH, 0, 0x7FFFFFFF));
  EXPECT_TRUE(Send(view, LVM_SETCOLUMNWIDTH, 1, 0x7FFFFFF0));
  LVCOLUMNW column{LVCF_WIDTH, 0, 0x7FFFFFFF, nullptr, 0, 0};
  EXPECT_EQ(Send(view, LVM_INSERTCOLUMNW, 2, reinterpret_cast<LPARAM>(&column)), 2);
  for (int c = 0; c < 3; ++c) EXPECT_EQ(Send(view, LVM_GETCOLUMNWIDTH, Index(c)), kWidest);
  const RECT bounds = ItemRect(view, 1, LVIR_BOUNDS);
  EXPECT_EQ(bounds.left, 0);
  EXPECT_EQ(bounds.right, 3 * kWidest);
  RECT cell{LVIR_BOUNDS, 2, 0, 0};
  EXPECT_TRUE(Send(view, LVM_GETSUBITEMRECT, 1, reinterpret_cast<LPARAM>(&cell)));
  EXPECT_EQ(cell.left, 2 * kWidest);
  EXPECT_EQ(cell.right, 3 * kWidest);
  UpdateWindow(view);
}

TEST_F(ReportViewTest, ColoursStartAsTheSystemsAndKeepWhatIsSet) {
  HWND view = MakeReport();
  EXPECT_EQ(static_cast<COLORREF>(Send(view, LVM_GETBKCOLOR, 0)), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(static_cast<COLORREF>(Send(view, LVM_GETTEXTCOLOR, 0)), GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(static_cast<COLORREF>(Send(view, LVM_GETTEXTBKCOLOR, 0)), GetSysColor(COLOR_WINDOW));
  EXPECT_TRUE(Send(view, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(CLR_NONE)));
  EXPECT_EQ(static_cast<COLORREF>(Send(view, LVM_GETTEXTBKCOLOR, 0)), CLR_NONE);
}

}  // namespace

namespace {

class DropDownComboTest : public ListControlsTest {
 protected:
  // A drop-down-list combo box 100 wide whose field and list take 120.
  HWND MakeDropDown(DWORD style = CBS_DROPDOWNLIST) {
    parent_ = wintest::MakeTopLevel(0, 0, 300, 300, WS_POPUP | WS_VISIBLE);
    HWND combo = CreateWindowExW(0, WC_COMBOBOXW, u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 100,
                                 120, parent_, nullptr, nullptr, nullptr);
    EXPECT_NE(combo, nullptr);
    SetWindowLongW(combo, GWL_ID, 21);
    for (const char16_t* text : {u"Arial", u"Courier", u"Times", u"Verdana"}) {
      Send(combo, CB_ADDSTRING, 0, Text(text));
    }
    Send(combo, CB_SETITEMHEIGHT, 0, 20);
    g_parentProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordingParent)));
    ParentCommands().clear();
    ParentDrawn().clear();
    return combo;
  }
  void TearDown() override {
    if (parent_ && IsWindow(parent_)) {
      SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_parentProc));
    }
    ListControlsTest::TearDown();
  }
  static int Height(HWND hwnd) {
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r.bottom - r.top;
  }
  // The open list: the window just below the combo box.
  static HWND OpenList(HWND combo) {
    RECT r{};
    GetWindowRect(combo, &r);
    HWND below = WindowFromPoint(POINT{r.left + 5, r.bottom + 3});
    char16_t name[16] = {};
    if (below) GetClassNameW(below, name, 16);
    return std::u16string(name) == u"ComboLBox" ? below : nullptr;
  }
  static std::vector<WPARAM> Codes(std::initializer_list<WORD> codes) {
    std::vector<WPARAM> out;
    for (WORD code : codes) out.push_back(MAKEWPARAM(21, code));
    return out;
  }
};

// The window is the field: as high as its item height and frame; the
// height it was made with is field and list together.
TEST_F(DropDownComboTest, TheWindowIsTheFieldAndFollowsItsItemHeight) {
  HWND combo = MakeDropDown();
  EXPECT_EQ(Height(combo), 16 + 6);
  EXPECT_EQ(Send(combo, CB_SETITEMHEIGHT, Index(-1), 14), CB_OKAY);
  EXPECT_EQ(Send(combo, CB_GETITEMHEIGHT, Index(-1)), 14);
  EXPECT_EQ(Send(combo, CB_GETITEMHEIGHT, 0), 20);
  EXPECT_EQ(Height(combo), 14 + 6);
  EXPECT_EQ(Send(combo, CB_SETITEMHEIGHT, Index(-1), 256), CB_ERR);
  EXPECT_EQ(Height(combo), 14 + 6);
  // Sized again: the new height is the list's.
  SetWindowPos(combo, nullptr, 0, 0, 100, 300, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(Height(combo), 14 + 6);
  // A plain combo box keeps the height it is given.
  HWND plain = CreateWindowExW(0, WC_COMBOBOXW, u"", WS_CHILD, 0, 0, 50, 90, parent_, nullptr,
                               nullptr, nullptr);
  EXPECT_EQ(Height(plain), 90);
}

// The open list sits below the field, shows the lines the list height
// holds beyond the field, has the owner draw them for the combo box, and a
// click on one chooses it: CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP.
TEST_F(DropDownComboTest, TheOpenListShowsItsLinesAndAClickChoosesOne) {
  HWND combo = MakeDropDown(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED);
  Send(combo, CB_SETCURSEL, 0);
  // The list's room: 120 - 22 - 2 = 96, four lines of 20; and 4 items.
  SetWindowPos(combo, nullptr, 0, 0, 100, 22 + 2 + 3 * 20 + 5, SWP_NOMOVE | SWP_NOZORDER);
  Send(combo, CB_SHOWDROPDOWN, TRUE);
  HWND list = OpenList(combo);
  ASSERT_NE(list, nullptr);
  RECT box{}, r{};
  GetWindowRect(combo, &box);
  GetWindowRect(list, &r);
  EXPECT_EQ(r.top, box.bottom);
  EXPECT_EQ(r.left, box.left);
  EXPECT_EQ(r.right - r.left, 100);
  EXPECT_EQ(r.bottom - r.top, 3 * 20 + 2);
  ParentDrawn().clear();
  UpdateWindow(list);
  ASSERT_EQ(ParentDrawn().size(), 3u);
  EXPECT_EQ(ParentDrawn()[0].id, 0u);
  EXPECT_EQ(ParentDrawn()[0].state, ODS_SELECTED | ODS_FOCUS);
  EXPECT_EQ(ParentDrawn()[2].id, 2u);
  EXPECT_EQ(ParentDrawn()[2].state, 0u);
  ParentCommands().clear();
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 2 * 20 + 3));
  EXPECT_EQ(Send(combo, CB_GETCURSEL, 0), 2);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE, 0), FALSE);
  EXPECT_FALSE(IsWindow(list));
  EXPECT_EQ(ParentCommands(), Codes({CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

// The open list is as wide as CB_SETDROPPEDWIDTH asks, never narrower than
// the combo box; a negative width is refused and the last one kept.
TEST_F(DropDownComboTest, TheOpenListTakesTheDroppedWidth) {
  HWND combo = MakeDropDown();
  EXPECT_EQ(Send(combo, CB_GETDROPPEDWIDTH, 0), 100);
  EXPECT_EQ(Send(combo, CB_SETDROPPEDWIDTH, 60), 100);
  EXPECT_EQ(Send(combo, CB_SETDROPPEDWIDTH, 180), 180);
  EXPECT_EQ(Send(combo, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(-5)), CB_ERR);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDWIDTH, 0), 180);
  Send(combo, CB_SHOWDROPDOWN, TRUE);
  HWND list = OpenList(combo);
  ASSERT_NE(list, nullptr);
  RECT r{};
  GetWindowRect(list, &r);
  EXPECT_EQ(r.right - r.left, 180);
}

// The system's order: CBN_DROPDOWN before the list shows, a CBN_SELCHANGE
// per move while it is open, the closing notice while it is still open,
// then CBN_CLOSEUP; the loss of the focus with the list closed still says
// CBN_SELENDCANCEL.
TEST_F(DropDownComboTest, NoticesComeInTheSystemsOrder) {
  HWND combo = MakeDropDown();
  std::vector<std::pair<WORD, LRESULT>> seenDropped;
  static std::vector<std::pair<WORD, LRESULT>>* seen;
  seen = &seenDropped;
  static HWND watched;
  watched = combo;
  static WNDPROC chained;
  chained = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      parent_, GWLP_WNDPROC,
      reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND) {
          seen->push_back({HIWORD(wParam), SendMessageW(watched, CB_GETDROPPEDSTATE, 0, 0)});
        }
        return CallWindowProcW(chained, hwnd, message, wParam, lParam);
      })));
  Send(combo, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  EXPECT_EQ(GetFocus(), combo);
  ASSERT_NE(OpenList(combo), nullptr);
  Send(combo, WM_KEYDOWN, VK_DOWN);
  Send(combo, WM_KEYDOWN, VK_DOWN);
  Send(combo, WM_KEYDOWN, VK_RETURN);
  EXPECT_EQ(Send(combo, CB_GETCURSEL, 0), 1);
  SetFocus(parent_);
  const std::vector<std::pair<WORD, LRESULT>> expected = {
      {CBN_DROPDOWN, FALSE}, {CBN_SELCHANGE, TRUE}, {CBN_SELCHANGE, TRUE},
      {CBN_SELENDOK, TRUE},  {CBN_CLOSEUP, FALSE},  {CBN_SELENDCANCEL, FALSE}};
  std::vector<std::pair<WORD, LRESULT>> changes;
  for (const auto& code : seenDropped) {
    if (code.first != CBN_SETFOCUS && code.first != CBN_KILLFOCUS) changes.push_back(code);
  }
  EXPECT_EQ(changes, expected);
  SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chained));
}

// A combo box destroyed with its list open takes the list with it; a
// parent that destroys the combo box on hearing CBN_DROPDOWN gets no list.
TEST_F(DropDownComboTest, TheOpenListGoesWithItsComboBox) {
  HWND combo = MakeDropDown();
  Send(combo, CB_SHOWDROPDOWN, TRUE);
  HWND list = OpenList(combo);
  ASSERT_NE(list, nullptr);
  DestroyWindow(combo);
  EXPECT_FALSE(IsWindow(list));
  HWND second = MakeDropDown();
  static HWND doomed;
  doomed = second;
  static WNDPROC chained;
  chained = reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
      parent_, GWLP_WNDPROC,
      reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_COMMAND && HIWORD(wParam) == CBN_DROPDOWN) DestroyWindow(doomed);
        return CallWindowProcW(chained, hwnd, message, wParam, lParam);
      })));
  RECT r{};
  GetWindowRect(second, &r);
  Send(second, CB_SHOWDROPDOWN, TRUE);
  EXPECT_FALSE(IsWindow(second));
  char16_t name[16] = {};
  HWND below = WindowFromPoint(POINT{r.left + 5, r.bottom + 3});
  if (below) GetClassNameW(below, name, 16);
  EXPECT_NE(std::u16string(name), u"ComboLBox");
  SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chained));
}

// A combo box whose open list cannot be made stays closed and says so.
TEST_F(DropDownComboTest, ABoxWhoseListCannotBeMadeStaysClosed) {
  HWND combo = MakeDropDown();
  // Every later "ComboLBox" window refuses to be made.
  HWND sample = CreateWindowExW(0, u"ComboLBox", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(sample, nullptr);
  static WNDPROC listProc;
  listProc = reinterpret_cast<WNDPROC>(SetClassLongPtrW(
      sample, GCLP_WNDPROC,
      reinterpret_cast<LONG_PTR>(+[](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) return LRESULT{FALSE};
        return CallWindowProcW(listProc, hwnd, message, wParam, lParam);
      })));
  ASSERT_NE(listProc, nullptr);
  Send(combo, CB_SHOWDROPDOWN, TRUE);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE, 0), FALSE);
  EXPECT_EQ(OpenList(combo), nullptr);
  EXPECT_EQ(ParentCommands(), Codes({CBN_DROPDOWN}));
  // Escape on a closed box closes nothing.
  SetFocus(combo);
  ParentCommands().clear();
  Send(combo, WM_KEYDOWN, VK_ESCAPE);
  EXPECT_TRUE(ParentCommands().empty());
  SetClassLongPtrW(sample, GCLP_WNDPROC, reinterpret_cast<LONG_PTR>(listProc));
  DestroyWindow(sample);
  Send(combo, CB_SHOWDROPDOWN, TRUE);
  EXPECT_EQ(Send(combo, CB_GETDROPPEDSTATE, 0), TRUE);
}

// Typed characters go into a drop-down combo box's field: the parent hears
// CBN_EDITUPDATE then CBN_EDITCHANGE for each change; the selection
// follows the first item beginning with the text, without CBN_SELCHANGE.
TEST_F(DropDownComboTest, TypingIntoTheFieldTellsTheParentOfEachChange) {
  HWND combo = MakeDropDown(CBS_DROPDOWN);
  Send(combo, CB_SETCURSEL, 3);
  ParentCommands().clear();
  const auto field = [combo] {
    char16_t text[32] = {};
    GetWindowTextW(combo, text, 32);
    return std::u16string(text);
  };
  SetWindowTextW(combo, u"");
  EXPECT_TRUE(ParentCommands().empty());
  for (char16_t c : std::u16string(u"co")) Send(combo, WM_CHAR, c);
  EXPECT_EQ(field(), u"co");
  EXPECT_EQ(Send(combo, CB_GETCURSEL, 0), 1);  // "Courier"
  Send(combo, WM_CHAR, u'x');
  EXPECT_EQ(Send(combo, CB_GETCURSEL, 0), CB_ERR);
  Send(combo, WM_CHAR, u'\b');
  Send(combo, WM_CHAR, 0x01);  // a control character changes nothing
  EXPECT_EQ(field(), u"co");
  EXPECT_EQ(Send(combo, CB_GETCURSEL, 0), 1);
  EXPECT_EQ(ParentCommands(),
            Codes({CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE, CBN_EDITUPDATE,
                   CBN_EDITCHANGE, CBN_EDITUPDATE, CBN_EDITCHANGE}));
  // Emptied by Backspace, then Backspace on nothing tells nothing.
  Send(combo, WM_CHAR, u'\b');
  Send(combo, WM_CHAR, u'\b');
  ParentCommands().clear();
  Send(combo, WM_CHAR, u'\b');
  EXPECT_TRUE(ParentCommands().empty());
  EXPECT_EQ(Send(combo, CB_GETCURSEL, 0), CB_ERR);
  // A drop-down-list box has no field to type into.
  HWND fixed = MakeDropDown();
  Send(fixed, WM_CHAR, u'a');
  EXPECT_TRUE(ParentCommands().empty());
  // The field asks a dialog for the characters, which are then no
  // mnemonics; the list box without a field does not.
  EXPECT_EQ(Send(combo, WM_GETDLGCODE, 0), DLGC_WANTCHARS);
  EXPECT_EQ(Send(fixed, WM_GETDLGCODE, 0), 0);
}

// An owner-drawn combo box asks its parent for its field's height (item
// -1), then its lines' (item 0), when it is made; the window follows the
// field's answer. A height outside 1 to 255 is not taken.
TEST_F(DropDownComboTest, AnOwnerDrawnBoxAsksItsParentForItsHeights) {
  struct Asked {
    UINT type, id, item;
  };
  std::vector<Asked> asked;
  UINT fieldAnswer = 12, lineAnswer = 19;
  wintest::SetHandler([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_MEASUREITEM) return false;
    auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    asked.push_back({measure->CtlType, measure->CtlID, measure->itemID});
    measure->itemHeight = measure->itemID == static_cast<UINT>(-1) ? fieldAnswer : lineAnswer;
    *result = TRUE;
    return true;
  });
  parent_ = wintest::MakeTopLevel(0, 0, 300, 300);
  HWND combo = CreateWindowExW(
      0, WC_COMBOBOXW, u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10, 10,
      100, 120, parent_, reinterpret_cast<HMENU>(31), nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].type, static_cast<UINT>(ODT_COMBOBOX));
  EXPECT_EQ(asked[0].id, 31u);
  EXPECT_EQ(asked[0].item, static_cast<UINT>(-1));
  EXPECT_EQ(asked[1].item, 0u);
  EXPECT_EQ(Send(combo, CB_GETITEMHEIGHT, Index(-1)), 12);
  EXPECT_EQ(Send(combo, CB_GETITEMHEIGHT, 0), 19);
  EXPECT_EQ(Height(combo), 12 + 6);
  // Unusable answers keep the heights a box starts with.
  fieldAnswer = 0;
  lineAnswer = 256;
  HWND other =
      CreateWindowExW(0, WC_COMBOBOXW, u"", WS_CHILD | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED, 10,
                      10, 100, 120, parent_, nullptr, nullptr, nullptr);
  EXPECT_EQ(Send(other, CB_GETITEMHEIGHT, Index(-1)), 16);
  EXPECT_EQ(Send(other, CB_GETITEMHEIGHT, 0), 16);
  // A combo box that is not owner-drawn asks nothing.
  asked.clear();
  CreateWindowExW(0, WC_COMBOBOXW, u"", WS_CHILD | CBS_DROPDOWNLIST, 10, 10, 100, 120, parent_,
                  nullptr, nullptr, nullptr);
  EXPECT_TRUE(asked.empty());
  wintest::SetHandler(nullptr);
}

// CB_SELECTSTRING and LB_SELECTSTRING choose the first item after the
// start that begins with the text; none keeps the selection.
TEST_F(DropDownComboTest, SelectStringChoosesByPrefixAfterTheStart) {
  HWND combo = MakeDropDown();
  EXPECT_EQ(Send(combo, CB_SELECTSTRING, Index(-1), Text(u"ti")), 2);
  EXPECT_EQ(Send(combo, CB_GETCURSEL, 0), 2);
  char16_t text[16] = {};
  GetWindowTextW(combo, text, 16);
  EXPECT_EQ(std::u16string(text), u"Times");
  EXPECT_EQ(Send(combo, CB_SELECTSTRING, Index(-1), Text(u"Zapf")), CB_ERR);
  EXPECT_EQ(Send(combo, CB_GETCURSEL, 0), 2);
  HWND list = CreateWindowExW(0, WC_LISTBOXW, u"", WS_CHILD, 0, 0, 50, 90, parent_, nullptr,
                              nullptr, nullptr);
  for (const char16_t* item : {u"ab", u"b", u"abc"}) Send(list, LB_ADDSTRING, 0, Text(item));
  EXPECT_EQ(Send(list, LB_SELECTSTRING, 0, Text(u"AB")), 2);
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 2);
}

}  // namespace
