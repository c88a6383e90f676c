// The report view's rows as dialogs walk them: the next item from a start,
// the change notices of item states, scrolling and overlay images.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FilledImageList.h"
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

  static RECT Bounds(HWND view, int item) {
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    EXPECT_TRUE(SendMessageW(view, LVM_GETITEMRECT, static_cast<WPARAM>(item),
                             reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  static LRESULT Top(HWND view) { return SendMessageW(view, LVM_GETTOPINDEX, 0, 0); }
  static int Focused(HWND view) {
    return static_cast<int>(
        SendMessageW(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  }

  HWND parent_ = nullptr;
};

// What the parent heard of item changes: item, old and new states.
struct HeardChange {
  int item;
  UINT oldState;
  UINT newState;
  bool operator==(const HeardChange&) const = default;
};

// Records LVN_ITEMCHANGED and NM_CLICK; destroys the view on the first
// change while `destroy` is set.
struct ChangeLog {
  std::vector<HeardChange> changes;
  int clicks = 0;
  bool destroy = false;
};
ChangeLog& Heard() {
  static ChangeLog log;
  return log;
}

void ListenToChanges() {
  Heard() = ChangeLog{};
  wintest::SetHandler([](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_NOTIFY) return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == NM_CLICK) ++Heard().clicks;
    if (header->code == LVN_ITEMCHANGED) {
      const auto* info = reinterpret_cast<const NMLISTVIEW*>(lParam);
      EXPECT_EQ(info->uChanged, LVIF_STATE);
      Heard().changes.push_back({info->iItem, info->uOldState, info->uNewState});
      if (Heard().destroy) DestroyWindow(header->hwndFrom);
    }
    *result = 0;
    return true;
  });
}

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

// Rows below the client area scroll into view: the keys keep the focused
// row whole on screen, the bar, the wheel and LVM_SCROLL move the rows, a
// click hits the row shown under it and never one scrolled away.
TEST_F(ListViewRowsTest, RowsScrollAndTheFocusedRowStaysInView) {
  HWND view = MakeView(10);
  const int header = Bounds(view, 0).top;
  const int pitch = Bounds(view, 1).top - header;
  ASSERT_GT(pitch, 0);
  RECT client{};
  GetClientRect(view, &client);
  const int page = (client.bottom - header) / pitch;
  ASSERT_GE(page, 1);
  ASSERT_LT(page, 10);
  EXPECT_EQ(SendMessageW(view, LVM_GETCOUNTPERPAGE, 0, 0), page);
  SCROLLINFO bar{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(view, SB_VERT, &bar));
  EXPECT_EQ(bar.nMax, 9);
  EXPECT_EQ(bar.nPage, static_cast<UINT>(page));
  EXPECT_EQ(bar.nPos, 0);

  SetFocus(view);
  SendMessageW(view, WM_KEYDOWN, VK_HOME, 0);
  for (int i = 0; i < page; ++i) SendMessageW(view, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Focused(view), page);
  EXPECT_EQ(Top(view), 1);
  EXPECT_EQ(Bounds(view, page).bottom, header + page * pitch);
  EXPECT_EQ(Bounds(view, 1).top, header);
  SendMessageW(view, WM_KEYDOWN, VK_END, 0);
  EXPECT_EQ(Top(view), 10 - page);
  ASSERT_TRUE(GetScrollInfo(view, SB_VERT, &bar));
  EXPECT_EQ(bar.nPos, 10 - page);
  SendMessageW(view, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(Top(view), 0);

  struct Case {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT top;
  };
  const Case cases[] = {
      {WM_VSCROLL, SB_LINEDOWN, 0, 1},
      {WM_VSCROLL, SB_BOTTOM, 0, 10 - page},
      {WM_VSCROLL, SB_LINEDOWN, 0, 10 - page},
      {WM_VSCROLL, SB_LINEUP, 0, 9 - page},
      {WM_VSCROLL, SB_TOP, 0, 0},
      {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2), 0, 2},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0, std::min(5, 10 - page)},
      {WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, std::min(5, 10 - page) - 3},
      {LVM_SCROLL, 0, -pitch * 20, 0},
      {LVM_SCROLL, 0, pitch, 1},
      {LVM_ENSUREVISIBLE, 9, FALSE, 10 - page},
      {LVM_ENSUREVISIBLE, 0, FALSE, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.message << " " << c.wParam << " " << c.lParam);
    SendMessageW(view, c.message, c.wParam, c.lParam);
    EXPECT_EQ(Top(view), c.top);
  }
  EXPECT_FALSE(SendMessageW(view, LVM_ENSUREVISIBLE, 10, FALSE));

  // Scrolled by three: the first row shown is row 3, and a click in the
  // header hits none of the rows above it.
  SendMessageW(view, LVM_SCROLL, 0, 3 * pitch);
  ASSERT_EQ(Top(view), std::min(3, 10 - page));
  const int shown = static_cast<int>(Top(view));
  SendMessageW(view, WM_LBUTTONDOWN, 0, MAKELPARAM(10, header + pitch / 2));
  EXPECT_EQ(Focused(view), shown);
  LVHITTESTINFO hit{{10, header / 2}, 0, 0, 0};
  EXPECT_EQ(SendMessageW(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), -1);
  // Deleting rows keeps the last page full.
  for (int i = 0; i < 10 - page; ++i) SendMessageW(view, LVM_DELETEITEM, 0, 0);
  EXPECT_EQ(Top(view), 0);
}

// LVM_SETITEMCOUNT is a hint for the rows to come: a count far beyond what
// memory holds is taken without failing, and the rows stay as they were
// and may still grow.
TEST_F(ListViewRowsTest, AnItemCountBeyondMemoryIsOnlyAHint) {
  HWND view = MakeView(3);
  for (WPARAM count : {WPARAM{0x7FFFFFFF}, ~WPARAM{0}}) {
    EXPECT_TRUE(SendMessageW(view, LVM_SETITEMCOUNT, count, 0)) << count;
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), 3) << count;
  }
  std::u16string text = u"row3";
  LVITEMW item{LVIF_TEXT, 3, 0, 0, 0, text.data(), 0, 0, 0};
  EXPECT_EQ(SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), 3);
  EXPECT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), 4);
}

// Rows appended at once are the rows as many LVM_INSERTITEMW calls with
// callback texts make them: the same count, scroll bar, rectangles and
// small-icon places. Windows that are no list view, and counts below 1,
// take nothing.
TEST_F(ListViewRowsTest, RowsAppendedAtOnceAreTheRowsInsertedOneByOne) {
  HWND one = MakeView(2);
  HWND all = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 100, 0, 100,
                             80, parent_, nullptr, nullptr, nullptr);
  ASSERT_NE(all, nullptr);
  char16_t name[] = u"Name";
  LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 60, name, 0, 0};
  SendMessageW(all, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  for (int i = 0; i < 2; ++i) {
    std::u16string text = u"row" + std::u16string(1, static_cast<char16_t>(u'0' + i));
    LVITEMW item{LVIF_TEXT, i, 0, 0, 0, text.data(), 0, 0, 0};
    SendMessageW(all, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  for (int i = 2; i < 40; ++i) {
    LVITEMW item{LVIF_TEXT, i, 0, 0, 0, LPSTR_TEXTCALLBACKW, 0, 0, 0};
    SendMessageW(one, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  EXPECT_EQ(BwListViewAppendCallbackItems(all, 38), 2);
  EXPECT_EQ(SendMessageW(all, LVM_GETITEMCOUNT, 0, 0), 40);
  SCROLLINFO oneBar{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0};
  SCROLLINFO allBar = oneBar;
  ASSERT_TRUE(GetScrollInfo(one, SB_VERT, &oneBar));
  ASSERT_TRUE(GetScrollInfo(all, SB_VERT, &allBar));
  EXPECT_EQ(allBar.nMax, 39);
  EXPECT_EQ(allBar.nMax, oneBar.nMax);
  EXPECT_EQ(allBar.nPage, oneBar.nPage);
  for (int i : {0, 2, 39}) {
    SCOPED_TRACE(i);
    const RECT a = Bounds(one, i);
    const RECT b = Bounds(all, i);
    EXPECT_TRUE(EqualRect(&a, &b));
    // The label is the parent's: no text of its own.
    char16_t text[16] = u"x";
    LVITEMW item{LVIF_TEXT, i, 0, 0, 0, text, 16, 0, 0};
    ASSERT_TRUE(SendMessageW(all, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    EXPECT_EQ(std::u16string(text), i < 2 ? u"row" + std::u16string(1, u'0' + i) : u"");
  }
  for (HWND view : {one, all}) {
    SetWindowLongW(view, GWL_STYLE, (GetWindowLongW(view, GWL_STYLE) & ~LVS_TYPEMASK) | LVS_SMALLICON);
  }
  for (int i : {1, 2, 39}) {
    POINT a{}, b{};
    SendMessageW(one, LVM_GETITEMPOSITION, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&a));
    SendMessageW(all, LVM_GETITEMPOSITION, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&b));
    EXPECT_EQ(a.y, b.y) << i;
  }
  EXPECT_EQ(BwListViewAppendCallbackItems(all, 0), -1);
  EXPECT_EQ(BwListViewAppendCallbackItems(all, -5), -1);
  EXPECT_EQ(BwListViewAppendCallbackItems(parent_, 3), -1);
  EXPECT_EQ(SendMessageW(all, LVM_GETITEMCOUNT, 0, 0), 40);
}

// Each item whose states change is one LVN_ITEMCHANGED, from its first
// states to its last, sent after the change: the item losing the
// selection and focus first, then the one taking them.
TEST_F(ListViewRowsTest, StateChangesAreToldToTheParentOnceAnItem) {
  HWND view = MakeView(3);
  ListenToChanges();
  const RECT row1 = Bounds(view, 1), row2 = Bounds(view, 2);
  SendMessageW(view, WM_LBUTTONDOWN, 0, MAKELPARAM(10, (row1.top + row1.bottom) / 2));
  const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
  EXPECT_EQ(Heard().changes, (std::vector<HeardChange>{{1, 0, both}}));
  Heard().changes.clear();
  SendMessageW(view, WM_LBUTTONDOWN, 0, MAKELPARAM(10, (row2.top + row2.bottom) / 2));
  EXPECT_EQ(Heard().changes, (std::vector<HeardChange>{{1, both, 0}, {2, 0, both}}));
  Heard().changes.clear();
  // The same click again changes nothing, and says nothing of it.
  SendMessageW(view, WM_LBUTTONDOWN, 0, MAKELPARAM(10, (row2.top + row2.bottom) / 2));
  EXPECT_TRUE(Heard().changes.empty());
  EXPECT_EQ(Heard().clicks, 3);
  // Every item at once: each one that changes.
  SetState(view, static_cast<WPARAM>(-1), LVIS_SELECTED, LVIS_SELECTED);
  EXPECT_EQ(Heard().changes,
            (std::vector<HeardChange>{{0, 0, LVIS_SELECTED}, {1, 0, LVIS_SELECTED}}));
  Heard().changes.clear();
  SendMessageW(view, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(Heard().changes, (std::vector<HeardChange>{
                                 {0, LVIS_SELECTED, 0}, {2, both, 0}, {1, LVIS_SELECTED, both}}));
}

// A click with Ctrl held flips the item's selection and gives it the
// focus, leaving the other items selected; a view with LVS_SINGLESEL
// selects the item alone.
TEST_F(ListViewRowsTest, AClickWithCtrlHeldAddsToTheSelection) {
  HWND view = MakeView(4, 150);  // every row shows
  const UINT both = LVIS_SELECTED | LVIS_FOCUSED;
  auto pump = [] {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  };
  auto click = [view, pump](int row, bool control) {
    const RECT r = Bounds(view, row);
    if (control) BwFeedKey(VK_CONTROL, true);
    pump();
    SendMessageW(view, WM_LBUTTONDOWN, control ? MK_CONTROL : 0, MAKELPARAM(10, (r.top + r.bottom) / 2));
    SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(10, (r.top + r.bottom) / 2));
    if (control) BwFeedKey(VK_CONTROL, false);
    pump();
  };
  auto states = [view] {
    std::vector<UINT> found;
    for (int i = 0; i < 4; ++i)
      found.push_back(static_cast<UINT>(SendMessageW(view, LVM_GETITEMSTATE, i, both)));
    return found;
  };
  click(1, false);
  click(3, true);
  EXPECT_EQ(states(), (std::vector<UINT>{0, LVIS_SELECTED, 0, both}));
  click(1, true);  // flips row 1 off, and takes the focus
  EXPECT_EQ(states(), (std::vector<UINT>{0, LVIS_FOCUSED, 0, LVIS_SELECTED}));
  click(2, false);
  EXPECT_EQ(states(), (std::vector<UINT>{0, 0, both, 0}));
  SetWindowLongW(view, GWL_STYLE, GetWindowLongW(view, GWL_STYLE) | LVS_SINGLESEL);
  click(0, true);
  EXPECT_EQ(states(), (std::vector<UINT>{both, 0, 0, 0}));
  BwResetInput();
}

// A parent that destroys the view on hearing of a change ends the click
// there: no NM_CLICK from a view that is gone, nothing read after it.
TEST_F(ListViewRowsTest, AParentDestroyingTheViewOnAChangeEndsTheClick) {
  HWND view = MakeView(3);
  ListenToChanges();
  Heard().destroy = true;
  const RECT row = Bounds(view, 1);
  SendMessageW(view, WM_LBUTTONDOWN, 0, MAKELPARAM(10, (row.top + row.bottom) / 2));
  EXPECT_FALSE(IsWindow(view));
  EXPECT_EQ(Heard().changes.size(), 1u);
  EXPECT_EQ(Heard().clicks, 0);
}

// An item's overlay bits draw the image list's overlay over its icon.
TEST_F(ListViewRowsTest, TheOverlayOfAnItemIsDrawnOverItsIcon) {
  HWND view = MakeView(2);
  // Image 0 red; image 1 a blue 4 x 4 corner on a green key made clear.
  HIMAGELIST icons = testsupport::FilledImageList(16, 2, RGB(0, 255, 0),
                                                  {{{0, 0, 16, 16}, RGB(255, 0, 0)},
                                                   {{16, 0, 32, 16}, RGB(0, 255, 0)},
                                                   {{16, 0, 20, 4}, RGB(0, 0, 255)}});
  ASSERT_EQ(ImageList_GetImageCount(icons), 2);
  EXPECT_FALSE(ImageList_SetOverlayImage(icons, 1, 0));
  EXPECT_FALSE(ImageList_SetOverlayImage(icons, 1, 16));
  EXPECT_FALSE(ImageList_SetOverlayImage(icons, 2, 1));
  ASSERT_TRUE(ImageList_SetOverlayImage(icons, 1, 1));
  SendMessageW(view, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons));
  SetState(view, 1, INDEXTOOVERLAYMASK(1), LVIS_OVERLAYMASK);
  EXPECT_EQ(SendMessageW(view, LVM_GETITEMSTATE, 1, LVIS_OVERLAYMASK), INDEXTOOVERLAYMASK(1));
  InvalidateRect(view, nullptr, TRUE);
  UpdateWindow(view);
  HDC dc = GetDC(view);
  const RECT plain = Bounds(view, 0), marked = Bounds(view, 1);
  EXPECT_EQ(GetPixel(dc, plain.left + 1, plain.top + 1), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, marked.left + 1, marked.top + 1), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, marked.left + 10, marked.top + 10), RGB(255, 0, 0));
  ReleaseDC(view, dc);
  SendMessageW(view, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
  ImageList_Destroy(icons);
}

// Every key pressed in the view is told to its parent (LVN_KEYDOWN with the
// key, from the view's id) before the view acts on it; keys the view does
// not use are told too, and a parent that destroys the view on the notice
// ends the key there.
TEST_F(ListViewRowsTest, KeysAreToldToTheParentBeforeTheViewMoves) {
  HWND view = MakeView(3);
  SetState(view, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  struct Heard {
    WORD key;
    UINT_PTR from;
    int focusedThen;
  };
  static std::vector<Heard> heard;
  static bool destroy = false;
  heard.clear();
  destroy = false;
  wintest::SetHandler([](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_NOTIFY) return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code != LVN_KEYDOWN) return false;
    const auto* key = reinterpret_cast<const NMLVKEYDOWN*>(lParam);
    heard.push_back({key->wVKey, header->idFrom, Focused(header->hwndFrom)});
    EXPECT_EQ(key->flags, 0u);
    if (destroy) DestroyWindow(header->hwndFrom);
    *result = 0;
    return true;
  });
  SendMessageW(view, WM_KEYDOWN, VK_DOWN, 0);
  SendMessageW(view, WM_KEYDOWN, '1', 0);
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].key, VK_DOWN);
  EXPECT_EQ(heard[0].from, 21u);
  EXPECT_EQ(heard[0].focusedThen, 0) << "told before the focus moved";
  EXPECT_EQ(heard[1].key, '1');
  EXPECT_EQ(Focused(view), 1);
  destroy = true;
  SendMessageW(view, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_FALSE(IsWindow(view));
  EXPECT_EQ(heard.size(), 3u);
}

}  // namespace
