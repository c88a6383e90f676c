// The catalog browser's file list: pending clicks and the keyboard
// preview delay, the right button and context menus, keys, display
// information, owner-drawn report rows, cut marks and the pictures of the
// report and list views.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "CatalogListViewSupport.h"
#include "ReferencePicture.h"
#include "WindowPicture.h"
#include "bwvda/VdaContainer.h"
#include "win/ImageList.h"
#include "win/Input.h"
#include "win/Timer.h"

namespace cataloglistview_test {
namespace {

using catalogtest::CatalogListFixture;
using catalogtest::ReportScript;

class CatalogListViewTest : public CatalogListFixture {
 protected:
  void Press(UINT message, int row, WPARAM keys = 0) {
    SendMessageW(List(), message, keys, RowPoint(row));
  }
};

// A left press on the focused row is no pending click; one on another row
// makes the focus change it causes preview at once, with no timer.
TEST_F(CatalogListViewTest, APressOnAnotherRowPreviewsAtOnce) {
  ASSERT_NO_FATAL_FAILURE(Start(ReportScript({u"a.txt", u"b.txt", u"c.txt"})));
  list_->SetFocus();
  Press(WM_LBUTTONDOWN, 1, MK_LBUTTON);
  Press(WM_LBUTTONUP, 1);
  Settle();
  EXPECT_EQ(Focused(), 1);
  EXPECT_EQ(PreviewCount(), 1u);
  EXPECT_EQ(list_->PendingClickKind(), 0);
  EXPECT_EQ(list_->PendingClickRow(), -1);
  // Again on the same row: nothing pending, nothing previewed.
  Press(WM_LBUTTONDOWN, 1, MK_LBUTTON);
  EXPECT_EQ(list_->PendingClickKind(), 0);
  Press(WM_LBUTTONUP, 1);
  BwAdvanceClock(1000);
  Settle();
  EXPECT_EQ(PreviewCount(), 1u);
  // A right press on another row previews at once too.
  Press(WM_RBUTTONDOWN, 2);
  Settle();
  EXPECT_EQ(Focused(), 2);
  EXPECT_EQ(PreviewCount(), 2u);
}

// A row the source selects takes the focus and the selection from the
// focused row, comes into view and previews at once, with no timer; the
// other selected rows stay selected. A row past the last only takes the
// selection from the focused row.
TEST_F(CatalogListViewTest, ARowTheSourceSelectsIsFocusedShownAndPreviewedAtOnce) {
  std::vector<std::u16string> names;
  for (int i = 0; i < 40; ++i) {
    const std::string number = std::to_string(i);
    names.push_back(u"file" + std::u16string(number.begin(), number.end()));
  }
  ASSERT_NO_FATAL_FAILURE(Start(ReportScript(names)));
  list_->SetFocus();
  SetState(0, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  Select({2});
  BwAdvanceClock(1000);
  Settle();
  const size_t before = PreviewCount();
  const auto top = [this] { return static_cast<int>(SendMessageW(List(), LVM_GETTOPINDEX, 0, 0)); };
  const int perPage = static_cast<int>(SendMessageW(List(), LVM_GETCOUNTPERPAGE, 0, 0));
  ASSERT_EQ(top(), 0);
  ASSERT_LT(perPage, 30);
  Feed([](ICatalogSink* sink, ICatalogEventSink*) { sink->SelectItem(0, 30); });
  Settle();
  EXPECT_EQ(Focused(), 30);
  EXPECT_EQ(State(30, LVIS_FOCUSED | LVIS_SELECTED), UINT{LVIS_FOCUSED | LVIS_SELECTED});
  EXPECT_EQ(State(0, LVIS_SELECTED), 0u);
  EXPECT_EQ(State(2, LVIS_SELECTED), UINT{LVIS_SELECTED});
  EXPECT_LE(top(), 30);
  EXPECT_GT(top() + perPage, 30);
  EXPECT_EQ(PreviewCount(), before + 1);
  EXPECT_EQ(list_->PendingClickKind(), 0);
  BwAdvanceClock(2000);
  Settle();
  EXPECT_EQ(PreviewCount(), before + 1);
  // Past the last row: the focused row loses its selection, nothing else.
  Feed([](ICatalogSink* sink, ICatalogEventSink*) { sink->SelectItem(0, 40); });
  BwAdvanceClock(2000);
  Settle();
  EXPECT_EQ(Focused(), 30);
  EXPECT_EQ(State(30, LVIS_SELECTED), 0u);
  EXPECT_EQ(State(2, LVIS_SELECTED), UINT{LVIS_SELECTED});
  EXPECT_EQ(PreviewCount(), before + 1);
  EXPECT_EQ(list_->PendingClickKind(), 0);
  // The focused row itself: selected again, no focus change, no preview,
  // and no mark left over for a later change.
  Feed([](ICatalogSink* sink, ICatalogEventSink*) { sink->SelectItem(0, 30); });
  Settle();
  EXPECT_EQ(State(30, LVIS_FOCUSED | LVIS_SELECTED), UINT{LVIS_FOCUSED | LVIS_SELECTED});
  EXPECT_EQ(PreviewCount(), before + 1);
  EXPECT_EQ(list_->PendingClickKind(), 0);
}

// Moving the focus with the keys previews only once 500 ms pass without a
// further change; the preview is of the row focused last.
TEST_F(CatalogListViewTest, KeyboardFocusPreviewsAfterHalfASecondOfQuiet) {
  ASSERT_NO_FATAL_FAILURE(Start(ReportScript({u"a.txt", u"b.txt", u"c.txt", u"d.txt"})));
  list_->SetFocus();
  SendMessageW(List(), WM_KEYDOWN, VK_DOWN, 0);
  ASSERT_EQ(Focused(), 0);
  BwAdvanceClock(499);
  Settle();
  EXPECT_EQ(PreviewCount(), 0u);
  SendMessageW(List(), WM_KEYDOWN, VK_DOWN, 0);
  SendMessageW(List(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(Focused(), 2);
  BwAdvanceClock(499);
  Settle();
  EXPECT_EQ(PreviewCount(), 0u);
  BwAdvanceClock(1);
  Settle();
  EXPECT_EQ(PreviewCount(), 1u);
  const std::vector<BwCatalogCall> commands = CallsOf(19);
  ASSERT_FALSE(commands.empty());
  // The timer stopped: no second preview.
  BwAdvanceClock(2000);
  Settle();
  EXPECT_EQ(PreviewCount(), 1u);
  // Losing the focus stops a running timer.
  SendMessageW(List(), WM_KEYDOWN, VK_UP, 0);
  SetFocus(owner_.m_hWnd);
  BwAdvanceClock(1000);
  Settle();
  EXPECT_EQ(PreviewCount(), 1u);
}

// The right button: a press on an unselected row selects only it (Shift
// keeps the others), the release sends the menu request with the point on
// the screen; a release off the rows clears the selection. The keyboard's
// menu request points at the focused row's icon.
TEST_F(CatalogListViewTest, TheRightButtonSelectsAndAsksForTheMenu) {
  ASSERT_NO_FATAL_FAILURE(StartAlone({u"a.txt", u"b.txt", u"c.txt"}));
  list_->SetFocus();
  Select({0});
  Press(WM_RBUTTONDOWN, 2, MK_RBUTTON | MK_SHIFT);
  EXPECT_EQ(SendMessageW(List(), LVM_GETSELECTEDCOUNT, 0, 0), 2);
  Press(WM_RBUTTONDOWN, 1, MK_RBUTTON);
  EXPECT_EQ(SendMessageW(List(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
  EXPECT_EQ(Focused(), 1);
  owner_.seen.clear();
  const LPARAM at = RowPoint(1);
  SendMessageW(List(), WM_RBUTTONUP, 0, at);
  std::vector<catalogtest::Seen> menus = owner_.Of(CATN_LISTMENU);
  ASSERT_EQ(menus.size(), 1u);
  POINT screen{GET_X_LPARAM(at), GET_Y_LPARAM(at)};
  ClientToScreen(List(), &screen);
  EXPECT_EQ(menus[0].values[0], screen.x);
  EXPECT_EQ(menus[0].values[1], screen.y);
  EXPECT_EQ(SendMessageW(List(), LVM_GETSELECTEDCOUNT, 0, 0), 1);
  // Off the rows: the selection goes, the menu is still asked for.
  SendMessageW(List(), WM_RBUTTONUP, 0, MAKELPARAM(200, 170));
  EXPECT_EQ(SendMessageW(List(), LVM_GETSELECTEDCOUNT, 0, 0), 0);
  EXPECT_EQ(owner_.Of(CATN_LISTMENU).size(), 2u);
  // From the keyboard: the centre of the focused row's icon.
  owner_.seen.clear();
  SendMessageW(List(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()), MAKELPARAM(-1, -1));
  menus = owner_.Of(CATN_LISTMENU);
  ASSERT_EQ(menus.size(), 1u);
  const RECT icon = Row(1, LVIR_ICON);
  POINT centre{(icon.left + icon.right) / 2, (icon.top + icon.bottom) / 2};
  ClientToScreen(List(), &centre);
  EXPECT_EQ(menus[0].values[0], centre.x);
  EXPECT_EQ(menus[0].values[1], centre.y);
  // The mouse's own request sends nothing more.
  SendMessageW(List(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(List()), MAKELPARAM(50, 50));
  EXPECT_EQ(owner_.Of(CATN_LISTMENU).size(), 1u);
}

// Characters go to the parent first; a non-zero answer keeps them from
// the list. Enter and Escape are the list's keys in a dialog.
TEST_F(CatalogListViewTest, CharactersAskTheParentAndEnterIsWanted) {
  ASSERT_NO_FATAL_FAILURE(StartAlone({u"a.txt"}));
  SendMessageW(List(), WM_CHAR, u'x', MAKELPARAM(3, 0x2D));
  const std::vector<catalogtest::Seen> chars = owner_.Of(CATN_CHAR);
  ASSERT_EQ(chars.size(), 1u);
  EXPECT_EQ(chars[0].values[0], u'x');
  EXPECT_EQ(chars[0].values[1], 3);
  EXPECT_EQ(chars[0].values[2], 0x2D);
  for (const auto& [key, wanted] : {std::pair{VK_RETURN, true}, std::pair{VK_ESCAPE, true},
                                    std::pair{VK_DOWN, false}}) {
    MSG msg{List(), WM_KEYDOWN, key, 0, 0, {}};
    const LRESULT code = SendMessageW(List(), WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&msg));
    EXPECT_EQ((code & DLGC_WANTALLKEYS) != 0, wanted) << key;
  }
}

// Display information: the label and the columns by their kinds, the
// label cut to the caller's buffer while the row keeps its whole text;
// missing parts are asked of the source.
TEST_F(CatalogListViewTest, DisplayInformationIsCutToTheCallersBuffer) {
  BwCatalogScript script = ReportScript({u"abcdefghij.txt", u"b.txt"});
  ASSERT_NO_FATAL_FAILURE(Start(std::move(script)));
  char16_t small[5] = {u'#', u'#', u'#', u'#', u'#'};
  LVITEMW item{LVIF_TEXT, 0, 0, 0, 0, small, 5, 0, 0};
  SendMessageW(List(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(std::u16string(small), u"abcd");
  char16_t whole[64] = {};
  LVITEMW again{LVIF_TEXT, 0, 0, 0, 0, whole, 64, 0, 0};
  SendMessageW(List(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&again));
  EXPECT_EQ(std::u16string(whole), u"abcdefghij.txt");
  LVITEMW size{LVIF_TEXT, 1, 1, 0, 0, whole, 64, 0, 0};
  SendMessageW(List(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&size));
  EXPECT_EQ(std::u16string(whole), u"1 KB");
  // A zero-sized buffer is left alone.
  char16_t none[1] = {u'#'};
  LVITEMW empty{LVIF_TEXT, 0, 0, 0, 0, none, 0, 0, 0};
  SendMessageW(List(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&empty));
  EXPECT_EQ(none[0], u'#');
  // Rows outside the array answer nothing.
  EXPECT_FALSE(SendMessageW(List(), LVM_GETITEMW, 0, [] {
    static char16_t buffer[8];
    static LVITEMW beyond{LVIF_TEXT, 9, 0, 0, 0, buffer, 8, 0, 0};
    return reinterpret_cast<LPARAM>(&beyond);
  }()));
  EXPECT_TRUE(CallsOf(11).empty());
}

// A row whose texts point outside its own object (here at heap text with
// no terminating NUL) answers empty texts: nothing past the row's bytes is
// read, for the name or for a column.
TEST_F(CatalogListViewTest, TextsOutsideTheRowsObjectAreNotRead) {
  ASSERT_NO_FATAL_FAILURE(Start(ReportScript({})));
  auto loose = std::make_unique<char16_t[]>(4);
  std::fill_n(loose.get(), 4, u'x');
  VdaObject item = nullptr;
  ASSERT_EQ(VdaCreateObject(1, kVdaTagCatalogItem, sizeof(VdaCatalogItem), &item), 0);
  Keep(item);
  auto* fields = static_cast<VdaCatalogItem*>(item);
  fields->presence = 7u << 25;
  fields->kind = 1;
  fields->columns[1] = loose.get();
  fields->columns[2] = loose.get();
  SetRows({item});
  ASSERT_EQ(RowCount(), 1);
  for (int column = 0; column < 2; ++column) {
    char16_t buffer[64];
    std::fill_n(buffer, 64, u'#');
    LVITEMW query{LVIF_TEXT, 0, column, 0, 0, buffer, 64, 0, 0};
    SendMessageW(List(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query));
    EXPECT_EQ(std::u16string(query.pszText), u"") << column;
  }
}

// A row whose parts the source has not delivered asks for them: the
// details and the columns only in report view, the icon in every view.
TEST_F(CatalogListViewTest, MissingPartsAreAskedOfTheSource) {
  BwCatalogScript script = ReportScript({});
  const struct {
    uint32_t presence;
    int parts;
  } cases[] = {{7u << 25, 0}, {0, 7}, {1u << 26, 5}, {(1u << 27) | (1u << 25), 2}};
  for (const auto& c : cases) {
    VdaCatalogItem fields{};
    fields.presence = c.presence;
    fields.kind = 1;
    fields.columns[1] = u"row";
    VdaObject item = nullptr;
    ASSERT_EQ(VdaCreateCatalogItem(&fields, &item), 0);
    script.items.push_back(item);
  }
  ASSERT_NO_FATAL_FAILURE(Start(std::move(script)));
  for (int row = 0; row < 4; ++row) {
    char16_t buffer[16];
    LVITEMW item{LVIF_TEXT, row, 0, 0, 0, buffer, 16, 0, 0};
    SendMessageW(List(), LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  Settle();
  std::vector<std::pair<int64_t, int64_t>> asked;
  for (const BwCatalogCall& call : CallsOf(11))
    if (call.args.size() >= 2) asked.emplace_back(call.args[0], call.args[1]);
  std::sort(asked.begin(), asked.end());
  asked.erase(std::unique(asked.begin(), asked.end()), asked.end());
  const std::vector<std::pair<int64_t, int64_t>> expected{{2, 3}, {5, 2}, {7, 1}};
  EXPECT_EQ(asked, expected);
}

// Column clicks sort by the column; Enter opens the selection.
TEST_F(CatalogListViewTest, HeadingsSortAndEnterOpens) {
  ASSERT_NO_FATAL_FAILURE(Start(ReportScript({u"a.txt", u"b.txt"})));
  HWND header = reinterpret_cast<HWND>(SendMessageW(List(), LVM_GETHEADER, 0, 0));
  ASSERT_NE(header, nullptr);
  SendMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(Row(0).left + 2, 2));
  SendMessageW(header, WM_LBUTTONUP, 0, MAKELPARAM(Row(0).left + 2, 2));
  Settle();
  EXPECT_FALSE(CallsOf(9).empty());
  list_->SetFocus();
  Press(WM_LBUTTONDOWN, 0, MK_LBUTTON);
  Press(WM_LBUTTONUP, 0);
  SendMessageW(List(), WM_KEYDOWN, VK_RETURN, 0);
  Settle();
  EXPECT_EQ(owner_.Of(CATN_BEFOREOPEN).size(), 1u);
  EXPECT_EQ(CallsOf(18).size(), 1u);
}

// Cut marks: the selected rows get LVIS_CUT, the others lose it.
TEST_F(CatalogListViewTest, CutMarksFollowTheSelection) {
  ASSERT_NO_FATAL_FAILURE(StartAlone({u"a.txt", u"b.txt", u"c.txt"}));
  Select({0, 2});
  list_->MarkSelectionCut();
  EXPECT_EQ(State(0, LVIS_CUT), LVIS_CUT);
  EXPECT_EQ(State(1, LVIS_CUT), 0u);
  EXPECT_EQ(State(2, LVIS_CUT), LVIS_CUT);
  SetState(0, 0, LVIS_SELECTED);
  SetState(1, LVIS_SELECTED, LVIS_SELECTED);
  list_->MarkSelectionCut();
  EXPECT_EQ(State(0, LVIS_CUT), 0u);
  EXPECT_EQ(State(1, LVIS_CUT), LVIS_CUT);
  list_->ClearCutMarks();
  for (int row = 0; row < 3; ++row) EXPECT_EQ(State(row, LVIS_CUT), 0u) << row;
}

// Renaming: refused for rows without the rename capability; an edit ended
// with Enter hands the text to the source, Escape hands nothing.
TEST_F(CatalogListViewTest, LabelEditingFollowsTheRenameCapability) {
  BwCatalogScript script = ReportScript({});
  script.items.push_back(catalogtest::MakeItem(u"fixed.txt", u"1 KB", 0));
  script.items.push_back(catalogtest::MakeItem(u"free.txt", u"1 KB", 0x10));
  ASSERT_NO_FATAL_FAILURE(Start(std::move(script)));
  EXPECT_FALSE(list_->RenameAllowed(0));
  EXPECT_TRUE(list_->RenameAllowed(1));
  EXPECT_FALSE(list_->RenameAllowed(7));
  EXPECT_EQ(SendMessageW(List(), LVM_EDITLABELW, 0, 0), 0);
  EXPECT_EQ(list_->EditControl(), nullptr);
  EXPECT_FALSE(list_->BeginEditFocused());
  list_->SetFocus();
  Press(WM_LBUTTONDOWN, 1, MK_LBUTTON);
  Press(WM_LBUTTONUP, 1);
  ASSERT_TRUE(list_->BeginEditFocused());
  CWnd* edit = list_->EditControl();
  ASSERT_NE(edit, nullptr);
  SendMessageW(edit->GetSafeHwnd(), WM_KEYDOWN, VK_ESCAPE, 0);
  Settle();
  EXPECT_TRUE(CallsOf(20).empty());
  ASSERT_TRUE(list_->BeginEditFocused());
  HWND editor = list_->EditControl()->GetSafeHwnd();
  SetWindowTextW(editor, u"renamed.txt");
  SendMessageW(editor, WM_KEYDOWN, VK_RETURN, 0);
  Settle();
  const std::vector<BwCatalogCall> renames = CallsOf(20);
  ASSERT_EQ(renames.size(), 1u);
  EXPECT_EQ(renames[0].text, u"renamed.txt");
}

// Rows for scrolling: more than a page.
std::vector<std::u16string> ManyNames(int count) {
  std::vector<std::u16string> names;
  for (int i = 0; i < count; ++i)
    names.push_back(u"file" + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u".txt");
  return names;
}

// The wheel scrolls a report view by the system's lines a notch, or a page
// for the page setting.
TEST_F(CatalogListViewTest, TheWheelScrollsByTheSystemsLines) {
  ASSERT_NO_FATAL_FAILURE(StartAlone(ManyNames(60)));
  UINT kept = 3;
  SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &kept, 0);
  guard_.AtEnd([kept] { SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, kept, nullptr, 0); });
  const auto top = [&] { return static_cast<int>(SendMessageW(List(), LVM_GETTOPINDEX, 0, 0)); };
  ASSERT_TRUE(GetWindowLongW(List(), GWL_STYLE) & WS_VSCROLL);
  SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, 2, nullptr, 0);
  SendMessageW(List(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(top(), 2);
  SendMessageW(List(), WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  EXPECT_EQ(top(), 0);
  SystemParametersInfoW(SPI_SETWHEELSCROLLLINES, WHEEL_PAGESCROLL, nullptr, 0);
  SendMessageW(List(), WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 0);
  EXPECT_EQ(top(), static_cast<int>(SendMessageW(List(), LVM_GETCOUNTPERPAGE, 0, 0)));
}

// Held near the bottom edge the left button scrolls a row at once and a
// row every 80 ms after; leaving the edge zone or the button stops it.
TEST_F(CatalogListViewTest, TheMouseHeldNearAnEdgeScrolls) {
  ASSERT_NO_FATAL_FAILURE(StartAlone(ManyNames(60)));
  const auto top = [&] { return static_cast<int>(SendMessageW(List(), LVM_GETTOPINDEX, 0, 0)); };
  RECT client{};
  GetClientRect(List(), &client);
  POINT edge{40, client.bottom - 3};
  POINT screen = edge;
  ClientToScreen(List(), &screen);
  BwFeedMouseMove(screen.x, screen.y);
  SendMessageW(List(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(edge.x, edge.y));
  EXPECT_EQ(top(), 1);
  BwAdvanceClock(80);
  EXPECT_EQ(top(), 2);
  BwAdvanceClock(160);
  EXPECT_EQ(top(), 4);
  // Out of the zone: the ticks scroll no more; without the button the
  // timer stops.
  POINT middle{40, client.bottom / 2};
  ClientToScreen(List(), &middle);
  BwFeedMouseMove(middle.x, middle.y);
  BwAdvanceClock(160);
  EXPECT_EQ(top(), 4);
  BwFeedMouseMove(screen.x, screen.y);
  SendMessageW(List(), WM_MOUSEMOVE, 0, MAKELPARAM(edge.x, edge.y));
  BwAdvanceClock(400);
  EXPECT_EQ(top(), 4);
}

// View types: the list style follows, the small-icon column places each
// row under the one before.
TEST_F(CatalogListViewTest, ViewTypesSetTheStyles) {
  ASSERT_NO_FATAL_FAILURE(StartAlone({u"a.txt", u"b.txt", u"c.txt"}));
  EXPECT_EQ(list_->ViewType(), CCatalogListView::kReportType);
  const DWORD extended = static_cast<DWORD>(SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0));
  EXPECT_EQ(extended & (LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP),
            LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
  list_->SetViewType(CCatalogListView::kSmallIconType);
  EXPECT_EQ(list_->ViewType(), CCatalogListView::kSmallIconType);
  EXPECT_EQ(SendMessageW(List(), LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0), LVS_EX_FULLROWSELECT);
  // Without a controller rows are 17 pixels apart.
  const int height = 17;
  for (int row = 0; row < 3; ++row) {
    POINT at{};
    ASSERT_TRUE(SendMessageW(List(), LVM_GETITEMPOSITION, static_cast<WPARAM>(row),
                             reinterpret_cast<LPARAM>(&at)));
    EXPECT_EQ(at.x, 0);
    EXPECT_EQ(at.y, row * height);
  }
  list_->SetViewType(CCatalogListView::kListType);
  EXPECT_EQ(list_->ViewType(), CCatalogListView::kListType);
  EXPECT_EQ(GetWindowLongW(List(), GWL_STYLE) & LVS_TYPEMASK, static_cast<LONG>(LVS_LIST));
}

// Without extended styles the report view draws its own rows: the focus,
// cut and selection looks and a label that does not fit ends in "...".
class CatalogListViewDrawnTest : public CatalogListFixture {
 protected:
  void SetUp() override {
    CatalogListFixture::SetUp();
    BwSetListViewExtendedStyles(FALSE);
  }
};

TEST_F(CatalogListViewDrawnTest, OwnerDrawnRowsEndLabelsThatDoNotFitWithDots) {
  // Row 0's label is too long for its 60-unit column; the rows after it
  // are its beginnings with "..." added, which fit as they are.
  const std::u16string name = u"長いファイル名のドキュメント.txt";
  std::vector<std::u16string> names{name};
  for (size_t n = 1; n < name.size(); ++n) names.push_back(name.substr(0, n) + u"...");
  ASSERT_NO_FATAL_FAILURE(Start(ReportScript(names, 60)));
  ASSERT_TRUE(GetWindowLongW(List(), GWL_STYLE) & LVS_OWNERDRAWFIXED);
  EXPECT_FALSE(list_->ExtendedStyles());
  RECT cell{}, text{};
  ASSERT_GE(list_->CellRect(0, 0, &cell, &text), 0);
  InvalidateRect(List(), nullptr, TRUE);
  UpdateWindow(List());
  const testsupport::Picture picture = testsupport::WrittenWindowPicture(List(), "catalog_dots");
  // The row drawn for the long label is one of the rows drawn for a
  // beginning and its dots.
  const auto rowPixels = [&](int row) {
    const RECT r = Row(row);
    std::vector<uint32_t> pixels;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = cell.left; x < cell.right; ++x)
        pixels.push_back(testsupport::WindowPicturePixel(List(), picture, x, y));
    return pixels;
  };
  const std::vector<uint32_t> drawn = rowPixels(0);
  int same = -1;
  const int rows = static_cast<int>(SendMessageW(List(), LVM_GETCOUNTPERPAGE, 0, 0));
  for (int row = 1; row < std::min<int>(rows, static_cast<int>(names.size())); ++row)
    if (rowPixels(row) == drawn) same = row;
  ASSERT_GT(same, 0) << "no shortened beginning draws like the long label";
  EXPECT_LT(same, static_cast<int>(name.size()));
}

// The rectangles of cells: display order from the row's left, the text
// inset 2 pixels in column 0 and 6 in others; none outside.
TEST_F(CatalogListViewDrawnTest, CellsFollowTheColumnsInDisplayOrder) {
  ASSERT_NO_FATAL_FAILURE(Start(ReportScript({u"a.txt"})));
  RECT cell0{}, text0{}, cell1{}, text1{};
  const RECT bounds = Row(0);
  EXPECT_EQ(list_->CellRect(0, 0, &cell0, &text0), static_cast<int>(DT_LEFT));
  EXPECT_EQ(list_->CellRect(0, 1, &cell1, &text1), static_cast<int>(DT_RIGHT));
  const int width0 = static_cast<int>(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 0, 0));
  EXPECT_EQ(cell0.left, bounds.left);
  EXPECT_EQ(cell0.right, bounds.left + width0);
  EXPECT_EQ(text0.left, cell0.left + 2);
  EXPECT_EQ(text0.right, cell0.right - 2);
  EXPECT_EQ(cell1.left, cell0.right);
  EXPECT_EQ(text1.left, cell1.left + 6);
  EXPECT_EQ(cell1.top, bounds.top);
  EXPECT_EQ(cell1.bottom, bounds.bottom);
  RECT none{1, 1, 1, 1}, noText{1, 1, 1, 1};
  EXPECT_EQ(list_->CellRect(0, 2, &none, &noText), -1);
  EXPECT_EQ(none.right, 0);
  EXPECT_EQ(list_->CellRect(1, 0, &none, &noText), -1);
  RECT focus{};
  list_->FocusRect(0, &focus);
  EXPECT_EQ(focus.right, bounds.left + width0 +
                             static_cast<int>(SendMessageW(List(), LVM_GETCOLUMNWIDTH, 1, 0)));
}

// Pictures: the report view with a selection, the focus and cut marks, and
// the list view, each against its reference.
BwCatalogScript PictureScript() {
  BwCatalogScript script = ReportScript({}, 66);
  const struct {
    const char16_t* name;
    const char16_t* size;
    int icon;
  } rows[] = {{u"フォルダ", u"", 0},           {u"報告書.doc", u"12 KB", 1},
              {u"図面_最終版_改訂.dwg", u"2.4 MB", 1}, {u"memo.txt", u"1 KB", 1},
              {u"写真", u"", 0}};
  for (const auto& r : rows)
    script.items.push_back(catalogtest::MakeItem(r.name, r.size, 0x10, r.icon));
  return script;
}

void CheckPicture(HWND list, const char* fixture) {
  InvalidateRect(list, nullptr, TRUE);
  UpdateWindow(list);
  const testsupport::Picture picture = testsupport::WrittenWindowPicture(list, fixture);
  EXPECT_TRUE(testsupport::MatchesReferencePicture(picture, std::string("controls/") + fixture +
                                                                ".png"));
}

// The report view the list-view control draws (whole-row selection): the
// selected rows lit, the focused one framed, the cut one faded.
TEST_F(CatalogListViewTest, TheReportViewMatchesItsPicture) {
  ASSERT_NO_FATAL_FAILURE(
      StartAlone({u"フォルダ", u"報告書.doc", u"図面_最終版_改訂.dwg", u"memo.txt", u"写真"},
                 LVS_REPORT | LVS_SHOWSELALWAYS, 0, {0, 1, 1, 1, 0}));
  // The size column, right-aligned.
  const std::u16string sizes[] = {u"", u"12 KB", u"2.4 MB", u"1 KB", u""};
  char16_t heading[] = u"サイズ";
  LVCOLUMNW right{LVCF_FMT | LVCF_WIDTH | LVCF_TEXT, LVCFMT_RIGHT, 60, heading, 0, 0};
  SendMessageW(List(), LVM_DELETECOLUMN, 1, 0);
  SendMessageW(List(), LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&right));
  for (int row = 0; row < 5; ++row) {
    std::u16string text = sizes[row];
    LVITEMW size{0, 0, 1, 0, 0, text.data(), 0, 0, 0};
    SendMessageW(List(), LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&size));
  }
  ShowIcons();
  ClickRow(3);
  CutRow(1);
  SetState(2, LVIS_SELECTED, LVIS_SELECTED);
  CheckPicture(List(), "catalog_report");
}

TEST_F(CatalogListViewDrawnTest, TheReportViewMatchesItsPicture) {
  ASSERT_NO_FATAL_FAILURE(Start(PictureScript()));
  ShowIcons();
  ClickRow(2);
  CutRow(3);
  CheckPicture(List(), "catalog_report_drawn");
}

TEST_F(CatalogListViewTest, TheListViewMatchesItsPicture) {
  ASSERT_NO_FATAL_FAILURE(
      StartAlone({u"フォルダ", u"報告書.doc", u"図面_最終版_改訂.dwg", u"memo.txt", u"写真"},
                 LVS_LIST | LVS_SHOWSELALWAYS, 0, {0, 1, 1, 1, 0}));
  SendMessageW(List(), LVM_SETCOLUMNWIDTH, 0, 130);
  ShowIcons();
  ClickRow(1);
  SetState(4, LVIS_CUT, LVIS_CUT);
  CheckPicture(List(), "catalog_list");
}

}  // namespace
}  // namespace cataloglistview_test
