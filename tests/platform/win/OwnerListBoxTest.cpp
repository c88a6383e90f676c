// Owner-drawn list boxes without texts, sorted lists, scrolling and lists
// whose owner takes the keyboard.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "win/Windows.h"

namespace {

class OwnerListBox : public wintest::WindowTest {
 protected:
  // A list of 100 x 80 pixels (client area) under a recording parent.
  HWND Make(DWORD style) {
    parent_ = wintest::MakeTopLevel(0, 0, 200, 200);
    HWND list =
        CreateWindowExW(0, WC_LISTBOXW, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 100, 80, parent_,
                        reinterpret_cast<HMENU>(static_cast<intptr_t>(21)), nullptr, nullptr);
    EXPECT_NE(list, nullptr);
    return list;
  }
  static LRESULT Send(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam = 0) {
    return SendMessageW(hwnd, message, wParam, lParam);
  }
  static LPARAM Text(const char16_t* text) { return reinterpret_cast<LPARAM>(text); }
  static std::vector<LPARAM> Data(HWND list) {
    std::vector<LPARAM> data;
    for (LRESULT i = 0; i < Send(list, LB_GETCOUNT, 0); ++i)
      data.push_back(Send(list, LB_GETITEMDATA, static_cast<WPARAM>(i)));
    return data;
  }
  static std::vector<std::u16string> Texts(HWND list) {
    std::vector<std::u16string> texts;
    for (LRESULT i = 0; i < Send(list, LB_GETCOUNT, 0); ++i) {
      char16_t buffer[32] = {};
      Send(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
      texts.push_back(buffer);
    }
    return texts;
  }

  HWND parent_ = nullptr;
};

// The parent answers the measuring once, at creation; a list without texts
// keeps each value as the item's data and asks its parent where a new item
// goes, the new item first with the id -1.
TEST_F(OwnerListBox, AListWithoutTextsIsMeasuredAndSortedByItsOwner) {
  std::vector<MEASUREITEMSTRUCT> measured;
  std::vector<COMPAREITEMSTRUCT> compared;
  wintest::SetHandler([&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message == WM_MEASUREITEM) {
      auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      measured.push_back(*measure);
      measure->itemHeight = 13;
      *result = TRUE;
      return true;
    }
    if (message == WM_COMPAREITEM) {
      const auto* compare = reinterpret_cast<const COMPAREITEMSTRUCT*>(lParam);
      compared.push_back(*compare);
      // Larger values first.
      *result = compare->itemData1 > compare->itemData2    ? -1
                : compare->itemData1 == compare->itemData2 ? 0
                                                           : 1;
      return true;
    }
    return false;
  });
  HWND list = Make(LBS_OWNERDRAWFIXED | LBS_SORT);
  ASSERT_EQ(measured.size(), 1u);
  EXPECT_EQ(measured[0].CtlType, ODT_LISTBOX);
  EXPECT_EQ(measured[0].CtlID, 21u);
  EXPECT_EQ(Send(list, LB_GETITEMHEIGHT, 0), 13);

  EXPECT_EQ(Send(list, LB_ADDSTRING, 0, 5), 0);
  EXPECT_TRUE(compared.empty());
  EXPECT_EQ(Send(list, LB_ADDSTRING, 0, 9), 0);
  ASSERT_EQ(compared.size(), 1u);
  EXPECT_EQ(compared[0].itemID1, static_cast<UINT>(-1));
  EXPECT_EQ(compared[0].itemData1, 9u);
  EXPECT_EQ(compared[0].itemID2, 0u);
  EXPECT_EQ(compared[0].itemData2, 5u);
  EXPECT_EQ(compared[0].hwndItem, list);
  EXPECT_EQ(Send(list, LB_ADDSTRING, 0, 7), 1);
  // An equal item goes after the ones it equals.
  EXPECT_EQ(Send(list, LB_ADDSTRING, 0, 7), 2);
  EXPECT_EQ(Data(list), (std::vector<LPARAM>{9, 7, 7, 5}));
  // Inserting at a place does not sort.
  EXPECT_EQ(Send(list, LB_INSERTSTRING, 0, 1), 0);
  EXPECT_EQ(Data(list), (std::vector<LPARAM>{1, 9, 7, 7, 5}));
  wintest::SetHandler(nullptr);
}

// A sorted list of texts orders them without regard to case; an unsorted
// one keeps the order they came in.
TEST_F(OwnerListBox, SortedTextsGoInOrderWithoutRegardToCase) {
  HWND sorted = Make(LBS_SORT);
  for (const char16_t* text : {u"pear", u"Apple", u"banana", u"apple"})
    Send(sorted, LB_ADDSTRING, 0, Text(text));
  EXPECT_EQ(Texts(sorted), (std::vector<std::u16string>{u"Apple", u"apple", u"banana", u"pear"}));
  HWND plain = Make(0);
  for (const char16_t* text : {u"pear", u"Apple"}) Send(plain, LB_ADDSTRING, 0, Text(text));
  EXPECT_EQ(Texts(plain), (std::vector<std::u16string>{u"pear", u"Apple"}));
}

// Ten lines of 20 pixels in a list 80 high: four show at a time and the
// list scrolls to at most the seventh item on top; clicks, keys and the bar
// follow.
TEST_F(OwnerListBox, AOneColumnListScrollsNoFurtherThanItsLastLine) {
  HWND list = Make(WS_VSCROLL | LBS_NOINTEGRALHEIGHT);
  for (int i = 0; i < 10; ++i) Send(list, LB_ADDSTRING, 0, Text(u"x"));
  Send(list, LB_SETITEMHEIGHT, 0, 20);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 0);
  EXPECT_EQ(Send(list, LB_SETTOPINDEX, 3), LB_OKAY);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 3);
  SCROLLINFO info{sizeof info, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &info));
  EXPECT_EQ(info.nPos, 3);
  EXPECT_EQ(info.nMax, 9);
  EXPECT_EQ(info.nPage, 4u);
  EXPECT_EQ(Send(list, LB_SETTOPINDEX, 9), LB_OKAY);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 6);
  EXPECT_EQ(Send(list, LB_SETTOPINDEX, 10), LB_ERR);
  EXPECT_EQ(Send(list, LB_SETTOPINDEX, static_cast<WPARAM>(-1)), LB_ERR);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 6);
  RECT r{};
  ASSERT_EQ(Send(list, LB_GETITEMRECT, 7, reinterpret_cast<LPARAM>(&r)), LB_OKAY);
  EXPECT_EQ(r.top, 20);
  // The second line shown is item 7.
  Send(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 25));
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 7);
  Send(list, WM_VSCROLL, MAKEWPARAM(SB_LINEUP, 0));
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 5);
  // Home brings the first item into sight, Page Down moves three lines.
  Send(list, WM_KEYDOWN, VK_HOME);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 0);
  Send(list, WM_KEYDOWN, VK_NEXT);
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 3);
  Send(list, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 1);
  // Selecting by message shows the item; removing items pulls the top back.
  Send(list, LB_SETCURSEL, 9);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 6);
  for (int i = 0; i < 5; ++i) Send(list, LB_DELETESTRING, 0);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 1);
  Send(list, LB_RESETCONTENT, 0);
  EXPECT_EQ(Send(list, LB_GETTOPINDEX, 0), 0);
}

// The owner hears each key: -2 keeps the list still, -1 lets it move, an
// index moves the selection there. A list without texts hands over the
// characters too; a notifying list tells of the focus coming and going.
TEST_F(OwnerListBox, TheOwnerTakesTheKeysOfAListThatWantsThem) {
  struct Heard {
    UINT message;
    WPARAM wParam;
  };
  std::vector<Heard> heard;
  LRESULT answer = -2;
  wintest::SetHandler([&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT* result) {
    if (message == WM_VKEYTOITEM || message == WM_CHARTOITEM) {
      heard.push_back({message, wParam});
      *result = answer;
      return true;
    }
    if (message == WM_COMMAND) heard.push_back({message, wParam});
    return false;
  });
  HWND list = Make(LBS_OWNERDRAWFIXED | LBS_WANTKEYBOARDINPUT | LBS_NOTIFY);
  for (LPARAM value : {11, 12, 13, 14}) Send(list, LB_ADDSTRING, 0, value);
  Send(list, LB_SETCURSEL, 1);
  heard.clear();
  Send(list, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 1);
  answer = -1;
  Send(list, WM_KEYDOWN, VK_DOWN);
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 2);
  answer = 0;
  Send(list, WM_CHAR, 'q');
  EXPECT_EQ(Send(list, LB_GETCURSEL, 0), 0);
  ASSERT_EQ(heard.size(), 5u);
  EXPECT_EQ(heard[0].message, static_cast<UINT>(WM_VKEYTOITEM));
  EXPECT_EQ(heard[0].wParam, MAKEWPARAM(VK_DOWN, 1));
  EXPECT_EQ(heard[1].wParam, MAKEWPARAM(VK_DOWN, 1));
  EXPECT_EQ(heard[2].wParam, MAKEWPARAM(21, LBN_SELCHANGE));
  EXPECT_EQ(heard[3].message, static_cast<UINT>(WM_CHARTOITEM));
  EXPECT_EQ(heard[3].wParam, MAKEWPARAM('q', 2));
  EXPECT_EQ(heard[4].wParam, MAKEWPARAM(21, LBN_SELCHANGE));
  heard.clear();
  SetFocus(list);
  SetFocus(parent_);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].wParam, MAKEWPARAM(21, LBN_SETFOCUS));
  EXPECT_EQ(heard[1].wParam, MAKEWPARAM(21, LBN_KILLFOCUS));
  wintest::SetHandler(nullptr);
}

}  // namespace
