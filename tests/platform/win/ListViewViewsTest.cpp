// The list view's list and small-icon views, the texts and images its
// parent gives, the look of cut and drop-highlighted items, and the drag
// and heading notices it sends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FilledImageList.h"
#include "WindowTestSupport.h"
#include "win/Windows.h"

namespace {

// What the parent heard: the display requests and the list notices.
struct ViewParentHeard {
  std::vector<std::pair<int, int>> asked;  // item, sub-item
  std::vector<UINT> askedMasks;
  std::vector<NMLISTVIEW> notices;  // LVN_BEGINDRAG, LVN_COLUMNCLICK
  // The parent's answer: its text ("label<item>.<sub>" without one) and,
  // when set, a text of its own it points the request at.
  std::u16string answer;
  bool pointElsewhere = false;
  int image = 0;
};
ViewParentHeard& ViewParent() {
  static ViewParentHeard log;
  return log;
}

void ListenAsViewParent() {
  ViewParent() = ViewParentHeard{};
  wintest::SetHandler([](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT* result) {
    if (message != WM_NOTIFY) return false;
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    if (header->code == LVN_GETDISPINFOW) {
      auto* info = reinterpret_cast<NMLVDISPINFOW*>(lParam);
      ViewParent().asked.emplace_back(info->item.iItem, info->item.iSubItem);
      ViewParent().askedMasks.push_back(info->item.mask);
      std::u16string text = ViewParent().answer;
      if (text.empty())
        text = u"label" + std::u16string(1, static_cast<char16_t>(u'0' + info->item.iItem)) +
               u"." + std::u16string(1, static_cast<char16_t>(u'0' + info->item.iSubItem));
      if (info->item.mask & LVIF_TEXT) {
        static std::u16string kept;
        kept = text;
        if (ViewParent().pointElsewhere) {
          info->item.pszText = kept.data();
        } else {
          const size_t n = std::min<size_t>(text.size(), info->item.cchTextMax - 1);
          text.copy(info->item.pszText, n);
          info->item.pszText[n] = 0;
        }
      }
      if (info->item.mask & LVIF_IMAGE) info->item.iImage = ViewParent().image;
    } else if (header->code == LVN_BEGINDRAG || header->code == LVN_COLUMNCLICK) {
      ViewParent().notices.push_back(*reinterpret_cast<const NMLISTVIEW*>(lParam));
    } else {
      return false;
    }
    *result = 0;
    return true;
  });
}

class ListViewViewsTest : public wintest::WindowTest {
 protected:
  void SetUp() override {
    wintest::WindowTest::SetUp();
    ListenAsViewParent();
  }
  // A view of the type given, 200 x 100, on a recording parent.
  HWND MakeView(DWORD type, int width = 200, int height = 100) {
    parent_ = wintest::MakeTopLevel(0, 0, 300, 300);
    HWND view = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | type, 0, 0, width,
                                height, parent_, nullptr, nullptr, nullptr);
    EXPECT_NE(view, nullptr);
    SetWindowLongW(view, GWL_ID, 31);
    return view;
  }
  static void AddColumn(HWND view, int index, int width) {
    char16_t name[] = u"Col";
    LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, width, name, 0, 0};
    SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&column));
  }
  static void AddItem(HWND view, int index, LPWSTR text, int image = 0) {
    LVITEMW item{LVIF_TEXT | LVIF_IMAGE, index, 0, 0, 0, text, 0, image, 0};
    ASSERT_EQ(SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)), index);
  }
  static void AddCallbackItems(HWND view, int count) {
    for (int i = 0; i < count; ++i) AddItem(view, i, LPSTR_TEXTCALLBACKW, I_IMAGECALLBACK);
  }
  static RECT Rect(HWND view, int item, int part = LVIR_BOUNDS) {
    RECT r{part, 0, 0, 0};
    EXPECT_TRUE(SendMessageW(view, LVM_GETITEMRECT, static_cast<WPARAM>(item),
                             reinterpret_cast<LPARAM>(&r)));
    return r;
  }
  static int Hit(HWND view, int x, int y) {
    LVHITTESTINFO hit{{x, y}, 0, 0, 0};
    return static_cast<int>(SendMessageW(view, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
  }
  static void SetState(HWND view, int item, UINT state, UINT mask) {
    LVITEMW change{LVIF_STATE, 0, 0, state, mask, nullptr, 0, 0, 0};
    SendMessageW(view, LVM_SETITEMSTATE, static_cast<WPARAM>(item),
                 reinterpret_cast<LPARAM>(&change));
  }
  static int RowHeight(HWND view) {
    const RECT r = Rect(view, 0);
    return r.bottom - r.top;
  }

  HWND parent_ = nullptr;
};

// A callback label and image come from the parent each time they are read,
// cut to the reader's buffer; a callback item's columns never set ask too,
// a column set keeps its text.
TEST_F(ListViewViewsTest, CallbackTextsAndImagesComeFromTheParent) {
  HWND view = MakeView(LVS_REPORT);
  AddColumn(view, 0, 60);
  AddColumn(view, 1, 60);
  AddColumn(view, 2, 60);
  EXPECT_TRUE(SendMessageW(view, LVM_SETITEMCOUNT, 2, 0));
  EXPECT_EQ(SendMessageW(view, LVM_GETITEMCOUNT, 0, 0), 0);
  AddCallbackItems(view, 2);
  char16_t fixed[] = u"fixed";
  LVITEMW set{0, 0, 2, 0, 0, fixed, 0, 0, 0};
  ASSERT_TRUE(SendMessageW(view, LVM_SETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&set)));
  ViewParent().image = 7;
  ViewParent().asked.clear();

  char16_t buffer[32] = {};
  LVITEMW get{LVIF_TEXT | LVIF_IMAGE, 1, 0, 0, 0, buffer, 32, 0, 0};
  ASSERT_TRUE(SendMessageW(view, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&get)));
  EXPECT_EQ(std::u16string(buffer), u"label1.0");
  EXPECT_EQ(get.iImage, 7);
  struct Case {
    int item, sub;
    const char16_t* text;
    bool asks;
  };
  const Case cases[] = {{0, 1, u"label0.1", true}, {1, 1, u"label1.1", true},
                        {1, 2, u"fixed", false}, {0, 2, u"label0.2", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item * 10 + c.sub);
    ViewParent().asked.clear();
    LVITEMW text{0, 0, c.sub, 0, 0, buffer, 32, 0, 0};
    SendMessageW(view, LVM_GETITEMTEXTW, static_cast<WPARAM>(c.item),
                 reinterpret_cast<LPARAM>(&text));
    EXPECT_EQ(std::u16string(buffer), c.text);
    EXPECT_EQ(ViewParent().asked.size(), c.asks ? 1u : 0u);
  }
  // A long answer is cut to the buffer, whether it was written into it or
  // given as a text of the parent's own.
  for (bool elsewhere : {false, true}) {
    ViewParent().pointElsewhere = elsewhere;
    ViewParent().answer = u"0123456789";
    char16_t small[5] = {u'#', u'#', u'#', u'#', u'#'};
    LVITEMW cut{0, 0, 0, 0, 0, small, 5, 0, 0};
    EXPECT_EQ(SendMessageW(view, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&cut)), 4);
    EXPECT_EQ(std::u16string(small), u"0123");
  }
  // A callback label inserted without an image has its image asked too;
  // one with an image keeps it.
  char16_t* callback = LPSTR_TEXTCALLBACKW;
  LVITEMW bare{LVIF_TEXT, 2, 0, 0, 0, callback, 0, 0, 0};
  ASSERT_EQ(SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&bare)), 2);
  LVITEMW imaged{LVIF_TEXT | LVIF_IMAGE, 3, 0, 0, 0, callback, 0, 4, 0};
  ASSERT_EQ(SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&imaged)), 3);
  for (const auto& [row, image] : {std::pair{2, 7}, std::pair{3, 4}}) {
    LVITEMW icon{LVIF_IMAGE, row, 0, 0, 0, nullptr, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(view, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&icon)));
    EXPECT_EQ(icon.iImage, image) << row;
  }
  // A label set again is the item's own.
  ViewParent().asked.clear();
  char16_t own[] = u"own";
  LVITEMW mine{0, 0, 0, 0, 0, own, 0, 0, 0};
  SendMessageW(view, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&mine));
  LVITEMW read{0, 0, 0, 0, 0, buffer, 32, 0, 0};
  SendMessageW(view, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&read));
  EXPECT_EQ(std::u16string(buffer), u"own");
  EXPECT_TRUE(ViewParent().asked.empty());
}

// Painting asks the parent for the texts shown.
TEST_F(ListViewViewsTest, PaintingAsksForTheTextsShown) {
  HWND view = MakeView(LVS_LIST);
  AddCallbackItems(view, 3);
  ViewParent().asked.clear();
  InvalidateRect(view, nullptr, TRUE);
  UpdateWindow(view);
  std::vector<int> items;
  for (const auto& [item, sub] : ViewParent().asked) {
    EXPECT_EQ(sub, 0);
    if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
  }
  EXPECT_EQ(items, (std::vector<int>{0, 1, 2}));
}

// The list view lays items out top to bottom in columns of its column
// width, and scrolls sideways a column at a time.
TEST_F(ListViewViewsTest, TheListViewFillsColumnsAndScrollsByColumns) {
  HWND view = MakeView(LVS_LIST, 200, 100);
  char16_t text[] = u"item";
  for (int i = 0; i < 40; ++i) AddItem(view, i, text);
  ASSERT_TRUE(SendMessageW(view, LVM_SETCOLUMNWIDTH, 0, 50));
  EXPECT_EQ(SendMessageW(view, LVM_GETCOLUMNWIDTH, 0, 0), 50);
  const int height = RowHeight(view);
  ASSERT_GT(height, 0);
  const int perColumn = 100 / height;
  ASSERT_GT(perColumn, 1);
  const RECT second = Rect(view, perColumn + 1);
  EXPECT_EQ(second.left, 50);
  EXPECT_EQ(second.top, height);
  EXPECT_EQ(second.right, 100);
  EXPECT_EQ(Hit(view, 60, height + 1), perColumn + 1);
  EXPECT_EQ(Hit(view, 10, 1), 0);
  EXPECT_EQ(SendMessageW(view, LVM_GETCOUNTPERPAGE, 0, 0), perColumn * 4);
  EXPECT_EQ(SendMessageW(view, LVM_GETTOPINDEX, 0, 0), 0);
  // Any distance scrolls at least a column; two widths two columns.
  SendMessageW(view, LVM_SCROLL, 10, 0);
  EXPECT_EQ(SendMessageW(view, LVM_GETTOPINDEX, 0, 0), perColumn);
  SendMessageW(view, LVM_SCROLL, 100, 0);
  EXPECT_EQ(SendMessageW(view, LVM_GETTOPINDEX, 0, 0), perColumn * 3);
  EXPECT_EQ(Rect(view, perColumn * 3).left, 0);
  EXPECT_EQ(Hit(view, 10, 1), perColumn * 3);
  // Not past the last columns.
  SendMessageW(view, LVM_SCROLL, 5000, 0);
  const int columns = (40 + perColumn - 1) / perColumn;
  EXPECT_EQ(SendMessageW(view, LVM_GETTOPINDEX, 0, 0), std::max(0, columns - 4) * perColumn);
  SendMessageW(view, LVM_SCROLL, static_cast<WPARAM>(-5000), 0);
  EXPECT_EQ(SendMessageW(view, LVM_GETTOPINDEX, 0, 0), 0);
  // The right arrow moves the focus a column on and brings it into view.
  SendMessageW(view, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), 0);
  for (int i = 0; i < 5; ++i) SendMessageW(view, WM_KEYDOWN, VK_RIGHT, 0);
  EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED),
            std::min(39, 5 * perColumn));
  EXPECT_GT(SendMessageW(view, LVM_GETTOPINDEX, 0, 0), 0);
}

// The small-icon view puts items where they were placed; a new item goes
// below the last.
TEST_F(ListViewViewsTest, SmallIconItemsLieWhereTheyArePlaced) {
  HWND view = MakeView(LVS_SMALLICON);
  char16_t text[] = u"item";
  for (int i = 0; i < 3; ++i) AddItem(view, i, text);
  const int height = RowHeight(view);
  EXPECT_EQ(Rect(view, 2).top, 2 * height);
  ASSERT_TRUE(SendMessageW(view, LVM_SETITEMPOSITION, 1, MAKELPARAM(120, 40)));
  EXPECT_FALSE(SendMessageW(view, LVM_SETITEMPOSITION, 3, MAKELPARAM(0, 0)));
  POINT at{};
  ASSERT_TRUE(SendMessageW(view, LVM_GETITEMPOSITION, 1, reinterpret_cast<LPARAM>(&at)));
  EXPECT_EQ(at.x, 120);
  EXPECT_EQ(at.y, 40);
  EXPECT_EQ(Hit(view, 125, 41), 1);
  EXPECT_EQ(Hit(view, 5, height + 1), -1);
  EXPECT_EQ(Hit(view, 5, 1), 0);
}

// A cut item's icon is blended half with the background; a
// drop-highlighted item is lit like a selected one, in every view.
TEST_F(ListViewViewsTest, CutIconsFadeAndDropTargetsAreLit) {
  const COLORREF red = RGB(255, 0, 0);
  HIMAGELIST icons = testsupport::FilledImageList(16, 1, RGB(0, 255, 0), {{{0, 0, 16, 16}, red}});
  ASSERT_EQ(ImageList_GetImageCount(icons), 1);
  const COLORREF white = RGB(255, 255, 255);
  const COLORREF light = GetSysColor(COLOR_HIGHLIGHT);
  const auto half = [](COLORREF a, COLORREF b) {
    return RGB((GetRValue(a) + GetRValue(b)) / 2, (GetGValue(a) + GetGValue(b)) / 2,
               (GetBValue(a) + GetBValue(b)) / 2);
  };
  struct Case {
    DWORD type;
    UINT state;
    COLORREF icon;
    COLORREF label;
  };
  const Case cases[] = {
      {LVS_REPORT, 0, red, white},
      {LVS_REPORT, LVIS_CUT, half(red, white), white},
      {LVS_REPORT, LVIS_DROPHILITED, half(red, light), light},
      {LVS_LIST, LVIS_CUT, half(red, white), white},
      {LVS_LIST, LVIS_DROPHILITED, half(red, light), light},
      {LVS_SMALLICON, LVIS_DROPHILITED | LVIS_CUT, half(red, white), light},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type * 100 + c.state);
    HWND view = MakeView(c.type);
    SendMessageW(view, LVM_SETBKCOLOR, 0, white);
    SendMessageW(view, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons));
    if (c.type == LVS_REPORT) AddColumn(view, 0, 80);
    char16_t text[] = u"";
    AddItem(view, 0, text);
    SetState(view, 0, c.state, LVIS_CUT | LVIS_DROPHILITED);
    EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_DROPHILITED),
              (c.state & LVIS_DROPHILITED) ? 0 : -1);
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
    const RECT icon = Rect(view, 0, LVIR_ICON);
    const RECT label = Rect(view, 0, LVIR_LABEL);
    HDC dc = GetDC(view);
    EXPECT_EQ(GetPixel(dc, icon.left + 8, icon.top + 8), c.icon);
    EXPECT_EQ(GetPixel(dc, label.right - 2, label.top + 1), c.label);
    ReleaseDC(view, dc);
    SendMessageW(view, LVM_SETIMAGELIST, LVSIL_SMALL, 0);
    DestroyWindow(view);
  }
  // ImageList_Draw blends with the highlight colour.
  HDC dc = GetDC(parent_);
  ImageList_Draw(icons, 0, dc, 0, 0, ILD_TRANSPARENT | ILD_BLEND50);
  EXPECT_EQ(GetPixel(dc, 4, 4), half(red, light));
  ReleaseDC(parent_, dc);
  ImageList_Destroy(icons);
}

// A press on an item held and moved past the drag distance tells the
// parent LVN_BEGINDRAG once with the item and the press point; a smaller
// move or a press off the items does not.
TEST_F(ListViewViewsTest, HeldPressesMovedFarEnoughBeginADrag) {
  HWND view = MakeView(LVS_REPORT);
  AddColumn(view, 0, 100);
  char16_t text[] = u"item";
  for (int i = 0; i < 3; ++i) AddItem(view, i, text);
  const RECT row = Rect(view, 1, LVIR_LABEL);
  const int x = row.left + 5, y = row.top + 2;
  const int reach = GetSystemMetrics(SM_CXDRAG);
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  EXPECT_EQ(GetCapture(), view);
  SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + reach, y));
  EXPECT_TRUE(ViewParent().notices.empty());
  SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + reach + 1, y));
  SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 3 * reach, y));
  ASSERT_EQ(ViewParent().notices.size(), 1u);
  EXPECT_EQ(ViewParent().notices[0].hdr.code, LVN_BEGINDRAG);
  EXPECT_EQ(ViewParent().notices[0].iItem, 1);
  EXPECT_EQ(ViewParent().notices[0].ptAction.x, x);
  EXPECT_EQ(ViewParent().notices[0].ptAction.y, y);
  EXPECT_NE(GetCapture(), view);
  SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  // Released first: no drag.
  ViewParent().notices.clear();
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
  SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
  SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 3 * reach, y));
  EXPECT_TRUE(ViewParent().notices.empty());
  // Off the items: none.
  SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 95));
  SendMessageW(view, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x + 3 * reach, 95));
  EXPECT_TRUE(ViewParent().notices.empty());
}

// A press on a heading tells the parent LVN_COLUMNCLICK with the column
// under it, in the order shown, and leaves the selection alone.
TEST_F(ListViewViewsTest, HeadingPressesTellTheColumn) {
  HWND view = MakeView(LVS_REPORT);
  AddColumn(view, 0, 50);
  AddColumn(view, 1, 60);
  AddColumn(view, 2, 70);
  int order[] = {2, 0, 1};
  ASSERT_TRUE(SendMessageW(view, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order)));
  char16_t text[] = u"item";
  AddItem(view, 0, text);
  SetState(view, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  const struct {
    int x;
    int column;
  } presses[] = {{10, 2}, {75, 0}, {130, 1}};
  for (const auto& p : presses) {
    SendMessageW(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, 2));
    SendMessageW(view, WM_LBUTTONUP, 0, MAKELPARAM(p.x, 2));
  }
  ASSERT_EQ(ViewParent().notices.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(ViewParent().notices[i].hdr.code, LVN_COLUMNCLICK);
    EXPECT_EQ(ViewParent().notices[i].iItem, -1);
    EXPECT_EQ(ViewParent().notices[i].iSubItem, presses[i].column);
  }
  EXPECT_EQ(SendMessageW(view, LVM_GETITEMSTATE, 0, LVIS_SELECTED), LVIS_SELECTED);
}

// The heading line is a child window over the top of a report view, shown
// only there; a press on it tells the column as the view does.
TEST_F(ListViewViewsTest, TheHeaderIsAChildShownInReportView) {
  HWND view = MakeView(LVS_REPORT);
  AddColumn(view, 0, 50);
  AddColumn(view, 1, 60);
  auto header = reinterpret_cast<HWND>(SendMessageW(view, LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(GetParent(header), view);
  EXPECT_EQ(GetWindow(view, GW_CHILD), header);
  EXPECT_TRUE(IsWindowVisible(header));
  RECT r{};
  GetWindowRect(header, &r);
  char16_t text[] = u"item";
  AddItem(view, 0, text);
  const RECT first = Rect(view, 0);
  EXPECT_EQ(r.bottom - r.top, first.top);
  EXPECT_EQ(r.right - r.left, 200);
  SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(70, 2));
  EXPECT_TRUE(ViewParent().notices.empty());
  SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(71, 2));
  ASSERT_EQ(ViewParent().notices.size(), 1u);
  EXPECT_EQ(ViewParent().notices[0].hdr.code, LVN_COLUMNCLICK);
  EXPECT_EQ(ViewParent().notices[0].hdr.hwndFrom, view);
  EXPECT_EQ(ViewParent().notices[0].iSubItem, 1);
  // A heading dragged onto another moves there with LVS_EX_HEADERDRAGDROP
  // (no click told); without it nothing moves.
  const auto dragHeading = [&](int from, int to) {
    SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from, 2));
    SendMessageW(header, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to, 2));
    SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(to, 2));
  };
  const auto order = [&] {
    int columns[2] = {};
    SendMessageW(view, LVM_GETCOLUMNORDERARRAY, 2, reinterpret_cast<LPARAM>(columns));
    return std::vector<int>(columns, columns + 2);
  };
  dragHeading(10, 80);
  EXPECT_EQ(order(), (std::vector<int>{0, 1}));
  SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_HEADERDRAGDROP);
  dragHeading(10, 80);
  EXPECT_EQ(order(), (std::vector<int>{1, 0}));
  EXPECT_EQ(Rect(view, 0, LVIR_LABEL).left, 60);
  dragHeading(70, 10);
  EXPECT_EQ(order(), (std::vector<int>{0, 1}));
  EXPECT_EQ(ViewParent().notices.size(), 1u);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(view, GWL_STYLE));
  SetWindowLongW(view, GWL_STYLE, static_cast<LONG>((style & ~LVS_TYPEMASK) | LVS_LIST));
  EXPECT_FALSE(IsWindowVisible(header));
  SetWindowLongW(view, GWL_STYLE, static_cast<LONG>(style | LVS_NOCOLUMNHEADER));
  EXPECT_FALSE(IsWindowVisible(header));
  SetWindowLongW(view, GWL_STYLE, static_cast<LONG>(style));
  EXPECT_TRUE(IsWindowVisible(header));
}

// The icon view with a normal image list lays its items out in a grid of
// cells row after row, each icon centred over its label; hits find the
// cell. Without normal images it stays the small-icon view. Texts measure
// in the view's font.
TEST_F(ListViewViewsTest, TheIconViewLaysOutLargeIconsInAGrid) {
  HWND view = MakeView(LVS_ICON, 320, 200);
  HIMAGELIST images =
      testsupport::FilledImageList(48, 1, RGB(128, 0, 128), {{{0, 0, 48, 48}, RGB(0, 0, 255)}});
  EXPECT_EQ(SendMessageW(view, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images)),
            0);
  EXPECT_EQ(SendMessageW(view, LVM_GETIMAGELIST, LVSIL_NORMAL, 0),
            reinterpret_cast<LRESULT>(images));
  EXPECT_EQ(SendMessageW(view, LVM_GETIMAGELIST, LVSIL_SMALL, 0), 0);
  char16_t name[] = u"item";
  for (int i = 0; i < 4; ++i) AddItem(view, i, name);
  const RECT first = Rect(view, 0);
  const int cellWidth = first.right - first.left;
  const int cellHeight = first.bottom - first.top;
  EXPECT_EQ(first.left, 0);
  EXPECT_EQ(first.top, 0);
  EXPECT_GE(cellWidth, 48);
  EXPECT_GT(cellHeight, 48);
  const int across = 320 / cellWidth;
  ASSERT_GE(across, 2);
  ASSERT_LT(across, 4);
  struct Case {
    int item, column, row;
  } cases[] = {{1, 1, 0}, {across, 0, 1}, {3, 3 % across, 3 / across}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const RECT r = Rect(view, c.item);
    EXPECT_EQ(r.left, c.column * cellWidth);
    EXPECT_EQ(r.top, c.row * cellHeight);
    const RECT icon = Rect(view, c.item, LVIR_ICON);
    const RECT label = Rect(view, c.item, LVIR_LABEL);
    EXPECT_EQ(icon.right - icon.left, 48);
    EXPECT_EQ(icon.bottom - icon.top, 48);
    EXPECT_EQ(icon.left - r.left, r.right - icon.right) << "icon centred";
    EXPECT_GE(label.top, icon.bottom) << "label under the icon";
    EXPECT_EQ(Hit(view, (label.left + label.right) / 2, (label.top + label.bottom) / 2), c.item);
  }
  // Without the normal images the items stand one under the other again.
  SendMessageW(view, LVM_SETIMAGELIST, LVSIL_NORMAL, 0);
  EXPECT_EQ(Rect(view, 1).left, 0);
  ImageList_Destroy(images);

  const auto width = [&](const char16_t* text) {
    return static_cast<int>(
        SendMessageW(view, LVM_GETSTRINGWIDTHW, 0, reinterpret_cast<LPARAM>(text)));
  };
  EXPECT_EQ(width(u""), 0);
  EXPECT_GT(width(u"ab"), width(u"a"));
  EXPECT_EQ(width(nullptr), 0);
}

// An icon grid taller than the view gets a vertical bar over its height in
// pixels, a page the client area; the bar, LVM_SCROLL and the wheel move
// it, held between the top and the last row ending at the bottom; hits
// find the cells where they are shown.
TEST_F(ListViewViewsTest, TheIconGridScrollsWhenItsRowsDoNotFit) {
  HWND view = MakeView(LVS_ICON, 320, 200);
  HIMAGELIST images =
      testsupport::FilledImageList(48, 1, RGB(128, 0, 128), {{{0, 0, 48, 48}, RGB(0, 0, 255)}});
  SendMessageW(view, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  char16_t name[] = u"item";
  constexpr int kItems = 12;
  for (int i = 0; i < kItems; ++i) AddItem(view, i, name);
  EXPECT_NE(GetWindowLongW(view, GWL_STYLE) & WS_VSCROLL, 0);
  RECT client{};
  GetClientRect(view, &client);
  const RECT first = Rect(view, 0);
  const int cellHeight = first.bottom - first.top;
  const int across = client.right / (first.right - first.left);
  const int height = (kItems + across - 1) / across * cellHeight;
  ASSERT_GT(height, client.bottom);
  const int highest = height - client.bottom;
  SCROLLINFO bar{sizeof bar, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(view, SB_VERT, &bar));
  EXPECT_EQ(bar.nMin, 0);
  EXPECT_EQ(bar.nMax, height - 1);
  EXPECT_EQ(bar.nPage, static_cast<UINT>(client.bottom));
  EXPECT_EQ(bar.nPos, 0);

  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int top;
  } cases[] = {
      {"line down", WM_VSCROLL, SB_LINEDOWN, 0, cellHeight},
      {"line up at the top", WM_VSCROLL, SB_LINEUP, 0, 0},
      {"page down", WM_VSCROLL, SB_PAGEDOWN, 0, std::min<int>(client.bottom, highest)},
      {"bottom", WM_VSCROLL, SB_BOTTOM, 0, highest},
      {"thumb", WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30), 0, 30},
      {"wheel towards the user", WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0,
       cellHeight},
      {"wheel away at the top", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0, 0},
      {"scroll by pixels", LVM_SCROLL, 0, 25, 25},
      {"scroll past the end", LVM_SCROLL, 0, 100000, highest},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SendMessageW(view, WM_VSCROLL, SB_TOP, 0);
    ASSERT_EQ(Rect(view, 0).top, 0);
    SendMessageW(view, c.message, c.wParam, c.lParam);
    EXPECT_EQ(Rect(view, 0).top, -c.top);
    EXPECT_EQ(GetScrollPos(view, SB_VERT), c.top);
  }

  // Made visible, the last item ends at the bottom and the first starts at
  // the top again; a hit finds the cell shown under the point.
  EXPECT_TRUE(SendMessageW(view, LVM_ENSUREVISIBLE, kItems - 1, FALSE));
  EXPECT_EQ(Rect(view, kItems - 1).bottom, client.bottom);
  const RECT last = Rect(view, kItems - 1, LVIR_LABEL);
  EXPECT_EQ(Hit(view, (last.left + last.right) / 2, (last.top + last.bottom) / 2), kItems - 1);
  EXPECT_TRUE(SendMessageW(view, LVM_ENSUREVISIBLE, 0, FALSE));
  EXPECT_EQ(Rect(view, 0).top, 0);

  // The down key moves a row of cells and brings it into view.
  SetState(view, 0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  SetFocus(view);
  for (int row = 1; row * across < kItems; ++row) SendMessageW(view, WM_KEYDOWN, VK_DOWN, 0);
  const int reached = (kItems - 1) / across * across;
  EXPECT_EQ(SendMessageW(view, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED), reached);
  EXPECT_EQ(Rect(view, reached).bottom, client.bottom);

  // With the rows fitting again the bar goes.
  SendMessageW(view, LVM_DELETEALLITEMS, 0, 0);
  AddItem(view, 0, name);
  EXPECT_EQ(GetWindowLongW(view, GWL_STYLE) & WS_VSCROLL, 0);
  EXPECT_EQ(Rect(view, 0).top, 0);
  ImageList_Destroy(images);
}

}  // namespace
