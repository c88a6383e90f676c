// The report view's rows as dialogs walk them: the next item from a start,
// the change notices of item states, scrolling and overlay images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WindowTestSupport.h"
#include "win/Windows.h"

namespace {

class ListViewRowsTest : public wintest::WindowTest {
 protected:
  // A report view of `rows` rows ("row0", ...) under one column 60 wide,
  // on a parent of the recording class.
  HWND MakeView(int rows, int height = 80) {
    parent_ = wintest::MakeTopLevel(0, 0, 200, 200);
    HWND view = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 100,
                                height, parent_, nullptr, nullptr, nullptr);
    EXPECT_NE(view, nullptr);
    SetWindowLongW(view, GWL_ID, 21);
    char16_t name[] = u"Name";
    LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 60, name, 0, 0};
    SendMessageW(view, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < rows; ++i) {
      std::u16string text = u"row" + std::u16string(1, static_cast<char16_t>(u'0' + i % 10));
      LVITEMW item{LVIF_TEXT, i, 0, 0, 0, text.data(), 0, 0, 0};
      SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    return view;
  }
  static LRESULT SetState(HWND view, WPARAM index, UINT state, UINT mask) {
    LVITEMW item{LVIF_STATE, 0, 0, state, mask, nullptr, 0, 0, 0};
    return SendMessageW(view, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
  }

  HWND parent_ = nullptr;
};

// The start of LVM_GETNEXTITEM is the message's int: -1 searches from the
// first item, another start from the item after it, and a start outside
// the items (the largest WPARAM among them) finds nothing, whatever the
// bits above the int hold.
TEST_F(ListViewRowsTest, TheNextItemIsSearchedAfterAStartReadAsAnInt) {
  HWND view = MakeView(4);
  SetState(view, static_cast<WPARAM>(-1), LVIS_SELECTED, LVIS_SELECTED);
  struct Case {
    WPARAM start;
    LRESULT found;
  };
  const Case cases[] = {
      {static_cast<WPARAM>(-1), 0},
      {0, 1},
      {2, 3},
      {3, -1},
      {4, -1},
      {static_cast<WPARAM>(-2), -1},
      {static_cast<WPARAM>(0x7FFFFFFF), -1},
      {~WPARAM{0} >> 1, 0},
      {(WPARAM{1} << 32) | 1, 2},
      {~WPARAM{0} - 1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, c.start, LVNI_SELECTED), c.found);
  }
}

}  // namespace
