// The report list view on a list view of three rows under two columns (60
// and 40 pixels of a 200-pixel view), in a parent window that records the
// notifications: whole-row selection with and without a list view that
// keeps extended styles, the shortened texts of owner-drawn rows, clicks
// right of the last column and the keys it adds.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "ReportListView.h"
#include "TestSupport.h"
#include "WindowPicture.h"
#include "win/Font.h"
#include "win/ImageList.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/SystemInfo.h"

namespace reportlistview_test {
namespace {

class RecordingParent : public CWnd {
 public:
  std::vector<int> codes;
  // Called for each notification before it is answered.
  std::function<void(const NMHDR&)> onNotify;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_NOTIFY && lParam) {
      codes.push_back(static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->code));
      if (onNotify) onNotify(*reinterpret_cast<const NMHDR*>(lParam));
      // Label editing is allowed and its text kept.
      LRESULT result = 0;
      OnWndMsg(message, wParam, lParam, &result);
      return reinterpret_cast<const NMHDR*>(lParam)->code == LVN_ENDLABELEDITW ? TRUE : 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class ReportListViews : public testing::Test {
 protected:
  void SetUp() override {
    controltest::GuardWindows(guard_);
    guard_.AtEnd([] { BwSetListViewExtendedStyles(TRUE); });
    ASSERT_TRUE(
        parent_.CreateEx(0, nullptr, u"parent", WS_POPUP | WS_VISIBLE, 0, 0, 260, 160, nullptr, 0));
  }
  void TearDown() override {
    view_.DestroyWindow();
    parent_.DestroyWindow();
  }

  // The list view with `rows` rows, attached.
  void Make(int rows = 3, DWORD style = LVS_REPORT) {
    HWND hwnd =
        CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 120,
                        parent_.GetSafeHwnd(), reinterpret_cast<HMENU>(31), nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    char16_t name[] = u"Name";
    LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 60, name, 0, 0};
    SendMessageW(hwnd, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    column.cx = 40;
    SendMessageW(hwnd, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&column));
    for (int i = 0; i < rows; ++i) {
      std::u16string text = u"File " + std::u16string(1, static_cast<char16_t>(u'A' + i));
      LVITEMW item{LVIF_TEXT, i, 0, 0, 0, text.data(), 0, 0, 0};
      SendMessageW(hwnd, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    ASSERT_TRUE(view_.SubclassWindow(hwnd));
    parent_.codes.clear();
  }
  HWND View() { return view_.GetSafeHwnd(); }
  DWORD Style() { return static_cast<DWORD>(GetWindowLongW(View(), GWL_STYLE)); }
  int Selected() { return static_cast<int>(SendMessageW(View(), LVM_GETSELECTEDCOUNT, 0, 0)); }
  RECT Row(int index) {
    RECT r{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(View(), LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
  }
  int Columns() {
    int count = 0;
    LVCOLUMNW column{LVCF_WIDTH, 0, 0, nullptr, 0, 0};
    while (SendMessageW(View(), LVM_GETCOLUMNW, static_cast<WPARAM>(count),
                        reinterpret_cast<LPARAM>(&column)))
      ++count;
    return count;
  }
  void Press(BYTE key, bool control = false) {
    if (control) BwFeedKey(VK_CONTROL, true);
    BwFeedKey(key, true);
    BwFeedKey(key, false);
    if (control) BwFeedKey(VK_CONTROL, false);
    controltest::Pump();
  }
  void ClickAt(int x, int y) {
    POINT p{x, y};
    ClientToScreen(View(), &p);
    BwFeedClick(p.x, p.y);
    controltest::Pump();
  }
  uint32_t PixelAt(int x, int y, const char* name) {
    UpdateWindow(parent_.GetSafeHwnd());
    controltest::Pump();
    const testsupport::Picture picture = testsupport::WrittenWindowPicture(View(), name);
    return testsupport::WindowPicturePixel(View(), picture, x, y);
  }
  static uint32_t Rgb(COLORREF colour) {
    return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
  }

  testsupport::ProcessStateGuard guard_;
  RecordingParent parent_;
  CBxReportListView view_;
};

TEST_F(ReportListViews, AListViewThatKeepsExtendedStylesSelectsWholeRows) {
  Make();
  EXPECT_TRUE(view_.ExtendedStylesSupported());
  EXPECT_TRUE(view_.ExtendedStyleApplied());
  // Header drag and drop was only the probe.
  EXPECT_EQ(view_.GetExtendedStyle(), LVS_EX_FULLROWSELECT);
  EXPECT_EQ(Style() & (WS_BORDER | WS_VSCROLL), WS_BORDER | WS_VSCROLL);
  EXPECT_TRUE(GetWindowLongW(View(), GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
  EXPECT_FALSE(Style() & LVS_OWNERDRAWFIXED);
  EXPECT_FALSE(Style() & WS_DISABLED);
  view_.SetExtendedStyle(0);
  EXPECT_EQ(view_.GetExtendedStyle(), 0u);
}

TEST_F(ReportListViews, AttachOptionsDisableSkipTheProbeOrKeepRowsPlain) {
  struct Case {
    BOOL enabled;
    BOOL fullRow;
    DWORD option;
    bool disabled;
    bool ownerDrawn;
    DWORD extended;
  };
  // Skipping the probe counts as a list view without extended styles.
  const Case cases[] = {{FALSE, TRUE, 0, true, false, LVS_EX_FULLROWSELECT},
                        {TRUE, FALSE, 0, false, false, 0},
                        {TRUE, TRUE, 1, false, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option * 10 + c.fullRow);
    view_.SetAttachEnabled(c.enabled);
    view_.SetFullRowRequest(c.fullRow);
    view_.SetProbeOption(c.option);
    Make();
    EXPECT_EQ((Style() & WS_DISABLED) != 0, c.disabled);
    EXPECT_EQ((Style() & LVS_OWNERDRAWFIXED) != 0, c.ownerDrawn);
    EXPECT_EQ(view_.GetExtendedStyle(), c.extended);
    view_.DestroyWindow();
  }
}

// Without extended styles the view draws the rows itself: LVS_OWNERDRAWFIXED
// is set and the focused selected row is lit over every column; turning
// whole-row selection off removes the style again.
TEST_F(ReportListViews, WithoutExtendedStylesTheViewDrawsTheRows) {
  BwSetListViewExtendedStyles(FALSE);
  Make();
  EXPECT_FALSE(view_.ExtendedStylesSupported());
  EXPECT_FALSE(view_.ExtendedStyleApplied());
  EXPECT_EQ(view_.GetExtendedStyle(), 0u);
  EXPECT_TRUE(Style() & LVS_OWNERDRAWFIXED);
  view_.SelectItem(1);
  EXPECT_EQ(view_.GetFocusedItem(), 1);
  SetFocus(View());
  const RECT row = Row(1);
  // In the second column, on the row's middle line, left of its text.
  const int y = (row.top + row.bottom) / 2;
  EXPECT_EQ(PixelAt(62, y, "report_owner_drawn.png"), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
  EXPECT_EQ(PixelAt(62, (Row(0).top + Row(0).bottom) / 2, "report_owner_drawn.png"),
            Rgb(GetSysColor(COLOR_WINDOW)));
  view_.SetExtendedStyle(0);
  EXPECT_FALSE(Style() & LVS_OWNERDRAWFIXED);
  view_.SetExtendedStyle(LVS_EX_FULLROWSELECT);
  EXPECT_TRUE(Style() & LVS_OWNERDRAWFIXED);
}

// A click on a view without extended styles keeps its owner-drawn whole
// rows: the row clicked in the first column is lit across the second.
TEST_F(ReportListViews, AClickKeepsTheRowsDrawnByTheViewWithoutExtendedStyles) {
  BwSetListViewExtendedStyles(FALSE);
  Make();
  ASSERT_TRUE(Style() & LVS_OWNERDRAWFIXED);
  const RECT row = Row(1);
  const int y = (row.top + row.bottom) / 2;
  ClickAt(10, y);
  EXPECT_EQ(view_.GetFocusedItem(), 1);
  EXPECT_NE(std::find(parent_.codes.begin(), parent_.codes.end(), static_cast<int>(NM_CLICK)),
            parent_.codes.end());
  EXPECT_TRUE(Style() & LVS_OWNERDRAWFIXED);
  EXPECT_EQ(PixelAt(62, y, "report_owner_drawn_clicked.png"), Rgb(GetSysColor(COLOR_HIGHLIGHT)));
}

// Owner-drawn rows show their small icon: plain, faded into the
// background for a cut item, mixed with the highlight on a lit row.
TEST_F(ReportListViews, OwnerDrawnIconsFadeForCutItemsAndLitRows) {
  BwSetListViewExtendedStyles(FALSE);
  Make();
  HDC screen = GetDC(nullptr);
  HBITMAP red = CreateCompatibleBitmap(screen, 16, 16);
  ReleaseDC(nullptr, screen);
  HDC memory = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(memory, red);
  RECT all{0, 0, 16, 16};
  HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(memory, &all, brush);
  DeleteObject(brush);
  SelectObject(memory, old);
  DeleteDC(memory);
  HIMAGELIST icons = ImageList_Create(16, 16, ILC_COLOR24, 1, 1);
  ASSERT_EQ(ImageList_Add(icons, red, nullptr), 0);
  SendMessageW(View(), LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons));
  LVITEMW cut{};
  cut.state = cut.stateMask = LVIS_CUT;
  SendMessageW(View(), LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&cut));
  view_.SelectItem(2);
  SetFocus(View());
  const auto middle = [this](int row) {
    RECT icon{LVIR_ICON, 0, 0, 0};
    SendMessageW(View(), LVM_GETITEMRECT, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&icon));
    return POINT{icon.left + 8, icon.top + 8};
  };
  const COLORREF light = GetSysColor(COLOR_HIGHLIGHT);
  const COLORREF expected[] = {
      RGB(255, 0, 0), RGB(255, 127, 127),
      RGB((255 + GetRValue(light)) / 2, GetGValue(light) / 2, GetBValue(light) / 2)};
  for (int row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    const POINT p = middle(row);
    EXPECT_EQ(PixelAt(p.x, p.y, "report_icons.png"), Rgb(expected[row]));
  }
  SendMessageW(View(), LVM_SETIMAGELIST, LVSIL_SMALL, 0);
  ImageList_Destroy(icons);
  DeleteObject(red);
}

TEST_F(ReportListViews, ShortenedTextsKeepWholeCharactersAndAddDots) {
  HDC dc = GetDC(parent_.GetSafeHwnd());
  const auto width = [dc](const std::u16string& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return static_cast<int>(size.cx);
  };
  struct Case {
    std::u16string text;
    int room;
    int margin;
    std::u16string shown;
  };
  const std::u16string kanji = u"\u65e5";
  const std::u16string pair = u"\U00020BB7";  // one character in two units
  const Case cases[] = {
      {u"Report", width(u"Report") + 4, 4, u"Report"},
      {u"Report", width(u"Report") + 3, 4, u"Rep..."},
      {u"Report", width(u"Re...") + 12, 12, u"Re..."},
      // One double-byte character that does not fit stays whole.
      {kanji, 2, 4, kanji + u"..."},
      {kanji + kanji, width(kanji + kanji) + 3, 4, kanji + u"..."},
      {pair + pair, 3, 4, pair + u"..."},
      {u"", 0, 4, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.room);
    // The cases that cut by width alone depend on the font: "Rep..." must
    // be the longest that fits.
    if (c.shown == u"Rep...") {
      ASSERT_LE(width(u"Rep..."), c.room - 4);
      ASSERT_GT(width(u"Repo..."), c.room - 4);
    }
    EXPECT_EQ(CBxReportListView::ShortenedText(dc, c.text, c.room, c.margin), c.shown);
  }
  ReleaseDC(parent_.GetSafeHwnd(), dc);
}

// A click right of the last column selects the row under it and leaves
// no column behind; the parent hears the click.
TEST_F(ReportListViews, AClickRightOfTheLastColumnSelectsTheRow) {
  Make();
  const RECT row = Row(2);
  ASSERT_EQ(row.right, 100);
  ClickAt(150, (row.top + row.bottom) / 2);
  EXPECT_EQ(GetFocus(), View());
  EXPECT_EQ(Selected(), 1);
  EXPECT_EQ(SendMessageW(View(), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
  EXPECT_EQ(Columns(), 2);
  EXPECT_EQ(Row(2).right, 100);
  EXPECT_NE(std::find(parent_.codes.begin(), parent_.codes.end(), static_cast<int>(NM_CLICK)),
            parent_.codes.end());
  // The selection shows across the empty area right of the columns.
  RECT client{};
  GetClientRect(View(), &client);
  ASSERT_GT(client.right, 160);
  EXPECT_EQ(PixelAt(client.right - 3, (row.top + row.bottom) / 2, "report_gap.png"),
            Rgb(GetSysColor(COLOR_HIGHLIGHT)));
  EXPECT_EQ(PixelAt(client.right - 3, (Row(0).top + Row(0).bottom) / 2, "report_gap.png"),
            Rgb(GetSysColor(COLOR_WINDOW)));
  // Without whole-row selection the same click selects nothing.
  view_.SetExtendedStyle(0);
  ClickAt(150, (Row(1).top + Row(1).bottom) / 2);
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(Columns(), 2);
}

// A parent that puts a column first while it hears the click right of the
// last column keeps it and both of the view's own: only the column made
// for the click goes.
TEST_F(ReportListViews, AClickPastTheColumnsKeepsAColumnTheParentAddsMeanwhile) {
  Make();
  char16_t kind[] = u"Kind";
  parent_.onNotify = [&](const NMHDR& header) {
    if (header.code != NM_CLICK) return;
    LVCOLUMNW column{LVCF_WIDTH | LVCF_TEXT, 0, 30, kind, 0, 0};
    SendMessageW(header.hwndFrom, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  };
  const RECT row = Row(1);
  ClickAt(150, (row.top + row.bottom) / 2);
  parent_.onNotify = nullptr;
  EXPECT_EQ(Selected(), 1);
  ASSERT_EQ(Columns(), 3);
  const int widths[] = {30, 60, 40};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(SendMessageW(View(), LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(i), 0), widths[i]) << i;
  char16_t text[16] = {};
  LVCOLUMNW first{LVCF_TEXT, 0, 0, text, 16, 0};
  ASSERT_TRUE(SendMessageW(View(), LVM_GETCOLUMNW, 0, reinterpret_cast<LPARAM>(&first)));
  EXPECT_EQ(std::u16string(text), u"Kind");
}

TEST_F(ReportListViews, CtrlASelectsEveryItemAndDoesNothingOnAnEmptyList) {
  Make(0);
  SetFocus(View());
  Press('A', true);
  EXPECT_EQ(Selected(), 0);
  EXPECT_EQ(SendMessageW(View(), LVM_GETITEMCOUNT, 0, 0), 0);
  view_.DestroyWindow();
  Make(3);
  SetFocus(View());
  Press('A');
  EXPECT_EQ(Selected(), 0);
  Press('A', true);
  EXPECT_EQ(Selected(), 3);
}

TEST_F(ReportListViews, F2RenamesTheFocusedItem) {
  Make();
  SetFocus(View());
  Press(0x71);  // F2 without a focused item
  EXPECT_EQ(SendMessageW(View(), LVM_GETEDITCONTROL, 0, 0), 0);
  view_.SelectItem(1);
  Press(0x71);
  auto edit = reinterpret_cast<HWND>(SendMessageW(View(), LVM_GETEDITCONTROL, 0, 0));
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(GetFocus(), edit);
  char16_t text[16] = {};
  GetWindowTextW(edit, text, 16);
  EXPECT_EQ(std::u16string(text), u"File B");
  SetWindowTextW(edit, u"Renamed");
  Press(VK_RETURN);
  EXPECT_FALSE(IsWindow(edit));
  LVITEMW item{0, 0, 0, 0, 0, text, 16, 0, 0};
  SendMessageW(View(), LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(std::u16string(text), u"Renamed");
  const std::vector<int> expected{static_cast<int>(LVN_BEGINLABELEDITW),
                                  static_cast<int>(LVN_ENDLABELEDITW)};
  std::vector<int> editing;
  for (int code : parent_.codes)
    if (code == static_cast<int>(LVN_BEGINLABELEDITW) ||
        code == static_cast<int>(LVN_ENDLABELEDITW))
      editing.push_back(code);
  EXPECT_EQ(editing, expected);
}

}  // namespace
}  // namespace reportlistview_test
