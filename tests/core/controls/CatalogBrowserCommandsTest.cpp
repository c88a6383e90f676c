// The controller's commands seen from the toolbars: the command-state mask
// of the list's selection and of the tree's node, the copy, cut, paste and
// delete commands with their codes and items, the column widths handed
// back in dialog units, the source's accessors and the controller's life
// through its views' references.
#include "CatalogBrowserFixture.h"
#include "CatalogDragDrop.h"

#include <functional>

namespace {

using catalogtest::BrowserFixture;

// Capability flags of the items.
constexpr uint32_t kAll = 0x01 | 0x02 | 0x10 | 0x20 | 0x100 | 0x2000 | 0x4000;
// The kind the controller treats as no item of its own: a list holding only this row gives the
// same mask as an empty list, and selecting it alone turns every bit on.
constexpr uint32_t kParent = 15;
constexpr DWORD kEverything = 0xFFFFFFFFu;

// Adds to the fixture the two ways the commands get their objects: rows for the list and a caret
// node for the tree. Neither helper sets the focus, so a test does that itself before it asks for
// a mask or runs a command.
class CatalogBrowserCommandsTest : public BrowserFixture {
 protected:
  // The list's rows: one item each (kind, capabilities); answers them.
  std::vector<VdaObject> Rows(const std::vector<std::pair<uint32_t, uint32_t>>& rows) {
    // All rows share one name, so tests tell them apart by the handles answered here, which they
    // compare with the objects the source receives.
    std::vector<VdaObject> items;
    for (const auto& [kind, flags] : rows) items.push_back(Item(u"item", 0, kind, flags));
    SetRows(items);
    return items;
  }
  // A root node of the given capabilities, made the tree's caret.
  VdaObject TreeNodeWith(uint32_t flags) {
    VdaObject node = Node(0, 0, flags);
    // The node goes in through the sink, as a source would do it, and has to be in the tree before
    // SelectNode can make it the caret.
    Feed([node](ICatalogSink* sink, ICatalogEventSink*) {
      sink->TreeNode(0, -1, reinterpret_cast<LONG_PTR>(TVI_LAST), node);
      sink->SelectNode(0, 0);
    });
    return node;
  }
};

// A set bit withholds a command: a fully capable row that is selected and focused gives 0, and
// each missing capability or condition adds bits.
TEST_F(CatalogBrowserCommandsTest, TheMaskOfTheListsSelection) {
  MakeBrowser(true, false);
  // The indexes in selected and focused count the parent entry too when it is listed; a focused
  // value of -1 leaves the focus unset.
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> rows;
    std::vector<int> selected;
    int focused;
    DWORD mask;
  };
  // One weak row is enough to withhold a command from the whole selection. With rows 1 and 2
  // selected and row 1 lacking 0x02, the mask has 0x02, and 0x40 joins it because two rows are
  // selected: 0x42. Bit 0x100 appears only where no row besides the parent entry is listed.
  const Case cases[] = {
      // 0x33 for no selection, 0x40 (not one row), 0x0C (no focus), 0x80.
      {"no selected row", {{0, kAll}, {0, kAll}}, {}, -1, 0x33 | 0x40 | 0x0C | 0x80},
      {"the parent entry alone", {{kParent, kAll}, {0, kAll}}, {0}, 0, kEverything},
      {"an empty list", {}, {}, -1, 0x33 | 0x40 | 0x0C | 0x80 | 0x100},
      {"only the parent entry listed", {{kParent, kAll}}, {}, -1, 0x33 | 0x40 | 0x0C | 0x80 | 0x100},
      {"one capable row focused and selected", {{kParent, kAll}, {0, kAll}}, {1}, 1, 0},
      {"a row lacking every capability",
       {{0, kAll}, {0, 0}},
       {1},
       1,
       0x01 | 0x02 | 0x10 | 0x20 | 0x40 | 0x08 | 0x04},
      {"two rows, one without bit 1", {{0, kAll}, {0, kAll & ~0x02u}, {0, kAll}}, {1, 2}, 2, 0x02 | 0x40},
      {"a selected row without the focus", {{0, kAll}, {0, kAll}, {0, kAll}}, {1}, 2, 0x04},
      {"row 0 alone (not the parent)", {{0, kAll}, {0, kAll}}, {0}, 0, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rows(c.rows);
    // Select adds to what is already selected, so one call for each row builds up a selection of
    // several.
    for (int row : c.selected) Select({row});
    if (c.focused >= 0) Focus(c.focused);
    // The mask follows the focused window, so the list must have the focus before CommandState is
    // read.
    SetFocus(ListWindow());
    EXPECT_EQ(browser_->CommandState(), c.mask);
  }
}

TEST_F(CatalogBrowserCommandsTest, TheSourceCanRefuseAPasteOntoTheFocusedRow) {
  // The folder the source lists, whose second item it refuses a paste onto.
  BwCatalogScript script;
  script.items = {Item(u"a", 0, 0, kAll), Item(u"b", 0, 0, kAll), Item(u"c", 0, 0, kAll)};
  // All three items carry the full capabilities, so the 0x04 expected for the second one can come
  // only from the source's answer for that item. Here 0x2000 refuses, while the same value in kAll
  // is a capability.
  script.itemFlags = {{script.items[1], 0x2000}};
  // The script is loaded before the browser exists because the rows counted right after
  // MakeBrowser come from it.
  BwVdaCatalogLoad(script);
  MakeBrowser(true, false);
  ASSERT_EQ(RowCount(), 3);
  SetFocus(ListWindow());
  Select({2});
  Focus(2);
  EXPECT_EQ(browser_->CommandState(), 0u);
  // Row 2 has to lose its selection first: Select adds, and two selected rows would bring 0x40
  // into the mask expected below.
  SetState(2, 0, LVIS_SELECTED | LVIS_FOCUSED);
  Select({1});
  Focus(1);
  EXPECT_EQ(browser_->CommandState(), 0x04u);
  // Slot 27 is the controller's question about an item's flags. The last call is the one examined,
  // since the mask read for row 2 comes earlier in the same log.
  const auto asked = CallsOf(27);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().args[0], 0);  // the list's mode
  EXPECT_EQ(asked.back().objects, std::vector<VdaObject>{script.items[1]});
}

// The tree's mask is built from its caret node, but 0x80 still depends on the list: its two rows
// are listed and none is selected, so the bit stays set while the tree has the focus.
TEST_F(CatalogBrowserCommandsTest, TheMaskOfTheTreesNodeAndOfNoFocusedView) {
  MakeBrowser(true, false);
  Rows({{0, kAll}, {0, kAll}});
  SetFocus(TreeWindow());
  EXPECT_EQ(browser_->CommandState(), kEverything);  // no node
  TreeNodeWith(kAll & ~(0x10u | 0x4000u));
  SetFocus(TreeWindow());
  // 0x08 without 0x10, 0x20 without 0x4000, 0x80 (nothing selected).
  EXPECT_EQ(browser_->CommandState(), 0x08u | 0x20u | 0x80u);
  // The same question carries 256 as its mode when the tree is focused, where the list sends 0.
  EXPECT_EQ(CallsOf(27).back().args[0], 256);
  // Neither view focused while a tree is attached: everything.
  SetFocus(owner_.m_hWnd);
  EXPECT_EQ(browser_->CommandState(), kEverything);
}

// Each command is run once from either view. The focus alone decides which view supplies the
// objects, and the owner is asked for permission with an operation number that differs from the
// code sent to the source: delete asks with 4 and sends 11.
TEST_F(CatalogBrowserCommandsTest, CommandsSendTheirCodesWithTheFocusedViewsItems) {
  MakeBrowser(true, false);
  std::vector<VdaObject> items = Rows({{0, kAll}, {0, kAll}, {0, kAll}});
  Select({1, 2});
  Focus(2);
  VdaObject node = TreeNodeWith(kAll);
  CCatalogBrowser* browser = browser_;
  const std::function<void()> copy = [browser] { browser->CopyItems(); };
  const std::function<void()> cut = [browser] { browser->CutItems(); };
  const std::function<void()> paste = [browser] { browser->PasteItems(); };
  const std::function<void()> remove = [browser] { browser->DeleteItems(); };
  struct Case {
    const char* what;
    // Held by reference, so the four function objects above must outlive the table.
    const std::function<void()>& command;
    bool onTree;
    LONG code;
    std::vector<VdaObject> objects;
    int operation;
  };
  // The tree's codes are the list's plus 256: copy 8 becomes 264, cut 7 becomes 263 and paste 9
  // becomes 265. Delete keeps 11 in both views. In the list, paste takes only the focused row 2,
  // while the others take the selected rows 1 and 2.
  const Case cases[] = {
      {"copy", copy, false, 8, {items[1], items[2]}, 0},
      {"cut", cut, false, 7, {items[1], items[2]}, 1},
      {"paste onto the focused row", paste, false, 9, {items[2]}, 2},
      {"delete", remove, false, 11, {items[1], items[2]}, 4},
      {"copy the node", copy, true, 264, {node}, 0},
      {"cut the node", cut, true, 263, {node}, 1},
      {"paste onto the node", paste, true, 265, {node}, 2},
      {"delete the node", remove, true, 11, {node}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetFocus(c.onTree ? TreeWindow() : ListWindow());
    // Both logs are emptied before each command, so that exactly one call and one question can be
    // expected of it.
    BwVdaCatalogReset();
    owner_.asked.clear();
    c.command();
    const auto runs = CallsOf(19);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args[0], c.code);
    EXPECT_EQ(runs[0].objects, c.objects);
    EXPECT_EQ(owner_.asked, std::vector<int>{c.operation});
  }
  // Cut marks the selection; copy clears the marks first.
  SetFocus(ListWindow());
  // Row 1 is still there although the delete ran above: the command only sends a request to the
  // source and leaves the list's rows alone.
  browser_->CutItems();
  EXPECT_EQ(SendMessageW(ListWindow(), LVM_GETITEMSTATE, 1, LVIS_CUT), static_cast<LRESULT>(LVIS_CUT));
  browser_->CopyItems();
  EXPECT_EQ(SendMessageW(ListWindow(), LVM_GETITEMSTATE, 1, LVIS_CUT), 0);
  // With no row selected a paste goes to the folder itself.
  SetState(1, 0, LVIS_SELECTED);
  // Only the selected state is cleared; row 2 keeps the focus. The paste must still go to the
  // folder, so a focused row counts as a target only while something is selected.
  SetState(2, 0, LVIS_SELECTED);
  BwVdaCatalogReset();
  browser_->PasteItems();
  ASSERT_EQ(CallsOf(19).size(), 1u);
  EXPECT_EQ(CallsOf(19)[0].args, (std::vector<int64_t>{9, 0}));
}

// The owner, an item's capabilities and the source's status flags each stop a command on their
// own. The log is not reset between the attempts, so the single check at the end covers all three.
TEST_F(CatalogBrowserCommandsTest, RefusedOrUnavailableCommandsReachNothing) {
  MakeBrowser(true, false);
  Rows({{0, kAll & ~0x01u}, {0, kAll}});
  Select({1});
  Focus(1);
  SetFocus(ListWindow());
  BwVdaCatalogReset();
  // Row 1 is fully capable, so only the owner's refusal can stop this copy.
  owner_.allow = 0;
  browser_->CopyItems();
  owner_.allow = 1;
  // Row 1 stays selected as well, and row 0's missing 0x01 is enough to hold back the copy of
  // both.
  Select({0});
  browser_->CopyItems();  // row 0 cannot be copied
  // The status flags' bit 13 refuses a paste onto the focused row.
  VdaCatalogStatus fields{8, 0, 0, nullptr, 0x2000};
  VdaObject status = nullptr;
  ASSERT_EQ(VdaCreateCatalogStatus(&fields, &status), 0);
  Keep(status);
  Feed([status](ICatalogSink* sink, ICatalogEventSink*) { sink->OnStatus(0, status); });
  EXPECT_EQ(browser_->StatusFlags(), 0x2000u);
  EXPECT_EQ(owner_.Of(CATN_FLAGS).size(), 1u);
  // The owner allows commands again and row 1 has the capabilities, which leaves the status flags
  // as the only reason for refusal.
  browser_->PasteItems();
  EXPECT_TRUE(CallsOf(19).empty());
}

// Widths are set in pixels on the control and must reach the source in dialog units, listed by
// column index, while the display order travels in an array of its own.
TEST_F(CatalogBrowserCommandsTest, SavedColumnsCarryTheirWidthsInDialogUnitsAndTheOrder) {
  MakeBrowser(false, false);
  // View mode 2 is one in which SaveColumns has something to save; the end of the test switches to
  // mode 1, where it returns 0 and calls nothing.
  SetViewMode(2);
  std::vector<VdaObject> columns;
  for (const char16_t* title : {u"名前", u"サイズ", u"更新日時"}) {
    VdaCatalogColumn fields{10, 0, title, 1, 0};
    VdaObject column = nullptr;
    ASSERT_EQ(VdaCreateCatalogColumn(&fields, &column), 0);
    columns.push_back(Keep(column));
  }
  VdaObject list = List(columns);
  VdaObject set = nullptr;
  VdaCreateObject(1, kVdaTagBinary, 4, &set);
  Keep(set);
  Feed([&](ICatalogSink* sink, ICatalogEventSink*) { sink->SetColumns(0, set, list, nullptr); });
  ASSERT_EQ(browser_->ColumnCount(), 3);
  const int pixels[] = {100, 61, 83};
  for (int j = 0; j < 3; ++j) SendMessageW(ListWindow(), LVM_SETCOLUMNWIDTH, j, pixels[j]);
  // The array names column indexes from left to right, so column 2 is shown first.
  int order[] = {2, 0, 1};
  SendMessageW(ListWindow(), LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order));
  // Four horizontal dialog units make one base unit, so the mapped right edge is the base width in
  // pixels and a width converts as pixels * 4 / base. With a base of 8, the widths 100, 61 and 83
  // would become 50, 30 and 41, the fractions being cut off.
  RECT base{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(owner_.m_hWnd, &base));
  // Guards the divisions below against a zero base.
  ASSERT_GT(base.right, 0);
  BwVdaCatalogReset();
  browser_->SaveColumns();
  const auto saves = CallsOf(10);
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].widths, (std::vector<int32_t>{100 * 4 / base.right, 61 * 4 / base.right,
                                                   83 * 4 / base.right}));
  // The widths above keep the order of the column indexes and are not rearranged to match this
  // display order.
  EXPECT_EQ(saves[0].order, (std::vector<int32_t>{2, 0, 1}));
  // The kept descriptors are not written: the source got copies.
  EXPECT_EQ(static_cast<const VdaCatalogColumn*>(columns[0])->width, 10);
  // A view type change saves them first, then tells the source.
  BwVdaCatalogReset();
  browser_->SetViewType(3);
  const auto calls = BwVdaCatalogCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].slot, 10);
  EXPECT_EQ(calls[1].slot, 7);
  EXPECT_EQ(calls[1].args, (std::vector<int64_t>{0, 3}));
  // Other views save nothing.
  SetViewMode(1);
  BwVdaCatalogReset();
  EXPECT_EQ(browser_->SaveColumns(), 0);
  EXPECT_TRUE(CallsOf(10).empty());
}

TEST_F(CatalogBrowserCommandsTest, AStatusIsPostedWithAReferenceTheHandlerGivesBack) {
  MakeBrowser(false, false);
  VdaCatalogStatus fields{1, 1, 0, nullptr, 0};
  VdaObject status = nullptr;
  ASSERT_EQ(VdaCreateCatalogStatus(&fields, &status), 0);
  Keep(status);
  // Counted after the status has been created, so the test's own object is in both counts.
  const int objects = BwVdaOpenHandleCount();
  owner_.seen.clear();
  // Reported without Feed, because the posted message must still be waiting in the queue when it
  // is inspected.
  ASSERT_TRUE(BwVdaCatalogReport(browser_->Source(), [status](ICatalogSink* sink, ICatalogEventSink*) {
    sink->OnStatus(3, status);
  }));
  MSG message{};
  // PM_NOREMOVE leaves the message in place, so that Pump can still deliver it to the handler that
  // gives the reference back.
  ASSERT_TRUE(PeekMessageW(&message, browser_->m_hWnd, CATM_STATUS, CATM_STATUS, PM_NOREMOVE));
  EXPECT_EQ(message.wParam, 3u);
  EXPECT_EQ(reinterpret_cast<VdaObject>(message.lParam), status);
  Pump();
  EXPECT_EQ(owner_.Of(CATN_BUSY).size(), 1u);
  EXPECT_EQ(BwVdaOpenHandleCount(), objects);  // the post's reference went back
}

TEST_F(CatalogBrowserCommandsTest, TheLastViewsReleaseEndsTheControllerAndItsProbe) {
  MakeBrowser(true, true);
  // The handle is kept in a local because browser_ cannot be used once the last view has let go.
  HWND window = browser_->m_hWnd;
  ASSERT_TRUE(IsWindow(window));
  // The paint probe: a 1 x 1 transparent child beside the views.
  HWND probe = nullptr;
  // The probe is a child of the owner's window, a sibling of the views, and is recognised by its
  // size alone.
  for (HWND child = GetWindow(owner_.m_hWnd, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT rect{};
    GetWindowRect(child, &rect);
    if (rect.right - rect.left == 1 && rect.bottom - rect.top == 1) probe = child;
  }
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(GetWindowLongW(probe, GWL_STYLE) & (WS_CHILD | WS_VISIBLE),
            static_cast<LONG>(WS_CHILD | WS_VISIBLE));
  EXPECT_TRUE(GetWindowLongW(probe, GWL_EXSTYLE) & WS_EX_TRANSPARENT);
  // The combo box and the tree go first. The list's reference keeps the controller alive, so
  // browser_ may still be called until list_ is reset.
  combo_.reset();
  tree_.reset();
  EXPECT_TRUE(IsWindow(window));
  EXPECT_EQ(browser_->TreeView(), nullptr);
  list_.reset();
  browser_ = nullptr;
  EXPECT_FALSE(IsWindow(window));
  EXPECT_FALSE(IsWindow(probe));
  EXPECT_EQ(BwVdaCatalogLiveCount(), 0);
}

TEST_F(CatalogBrowserCommandsTest, AListThatTakesDropsGetsATargetOrDoesWithout) {
  // Built by hand instead of with MakeBrowser, because the list's window must already have a drop
  // target when AttachList runs.
  browser_ = CCatalogBrowser::Create(0x4008, nullptr, 0);
  ASSERT_NE(browser_, nullptr);
  list_ = std::make_unique<CCatalogListView>();
  HWND list = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 100, 80,
                              owner_.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(catalogtest::kListId)),
                              nullptr, nullptr);
  // Another target holds the window: the list's cannot register.
  COleDropTarget other;
  // OLE accepts one drop target for a window, so this registration makes the list's own attempt
  // fail.
  ASSERT_TRUE(other.Register(list));
  list_->SetDragOption(1);
  browser_->AttachList(list_.get(), catalogtest::kListId, &owner_);
  EXPECT_EQ(list_->DropTarget(), nullptr);
  // The option set to 1 before attaching falls back to 0, so the list does not claim to take drops
  // without a target.
  EXPECT_EQ(list_->DragOption(), 0u);
  EXPECT_EQ(other.GetWindow(), list);
  // The registration is withdrawn while the list's window still exists.
  other.Revoke();
}

TEST_F(CatalogBrowserCommandsTest, TheSourcesTextAndSelectionAccessors) {
  BwCatalogScript script;
  script.currentFolder = u"Z:\\図面";
  script.rowTexts = {u"", u"", u"図"};
  script.selectionData = {1, 2, 3};
  BwVdaCatalogLoad(script);
  MakeBrowser(false, false);
  std::u16string folder;
  ASSERT_TRUE(browser_->CurrentFolder(&folder));
  EXPECT_EQ(folder, u"Z:\\図面");
  std::string row;
  ASSERT_TRUE(browser_->RowText(2, &row));
  // Row texts come out as narrow Shift-JIS: the one character is the two bytes 90 7D.
  // SetSourceText goes the other way and hands the source UTF-16.
  EXPECT_EQ(row, "\x90\x7d");
  // The script has three row texts, so index 3 is just past the end and is refused.
  EXPECT_FALSE(browser_->RowText(3, &row));
  ASSERT_TRUE(browser_->SetSourceText("\x90\x7d", 4));
  EXPECT_EQ(CallsOf(33).back().text, u"図");
  EXPECT_EQ(CallsOf(33).back().args, (std::vector<int64_t>{0, 4}));
  ASSERT_TRUE(browser_->SetSourceMode(2));
  EXPECT_EQ(CallsOf(32).back().args, (std::vector<int64_t>{0, 2}));
  VdaObject data = nullptr;
  LONG length = 0;
  ASSERT_TRUE(browser_->SelectionData(&data, &length));
  EXPECT_EQ(length, 3);
  EXPECT_EQ(static_cast<const uint8_t*>(data)[2], 3);
  // SelectionData gives the object to its caller, who has to free it.
  VdaFreeObject(data);
  // Makes slot 23 fail, which SelectionData must pass on as false.
  BwVdaCatalogFail(23);
  EXPECT_FALSE(browser_->SelectionData(&data, &length));
}

TEST_F(CatalogBrowserCommandsTest, OperationsHandTheSourceTheirArguments) {
  MakeBrowser(true, false);
  std::vector<VdaObject> items = Rows({{0, kAll}, {0, kAll}, {0, kAll}});
  Select({0, 2});
  Focus(2);
  SetFocus(ListWindow());
  struct Case {
    const char* what;
    std::function<void()> run;
    int slot;
    std::vector<int64_t> args;
    std::vector<VdaObject> objects;
  };
  // CommandOnSelection translates its operation numbers into the source's codes: 5 becomes 12, 6
  // becomes 0, 7 becomes 13 and 8 becomes 2. In slot 19 the second argument tells whether the
  // selection is meant and is no count: two items still give 1. OpenItem takes its row by index,
  // here row 1, which is not selected.
  const Case cases[] = {
      {"open a row", [&] { browser_->OpenItem(1); }, 17, {0, 0}, {items[1]}},
      {"open the selection", [&] { browser_->OpenSelection(); }, 18, {0, 0}, {items[0], items[2]}},
      {"properties of the selection", [&] { browser_->Properties(); }, 19, {10, 1}, {items[0], items[2]}},
      {"properties of the folder", [&] { browser_->PropertiesOfFolder(); }, 19, {10, 0}, {}},
      {"operation 5", [&] { browser_->CommandOnSelection(5, 0); }, 19, {12, 0}, {}},
      {"operation 6", [&] { browser_->CommandOnSelection(6, 0); }, 19, {0, 1}, {items[0], items[2]}},
      {"operation 7", [&] { browser_->CommandOnSelection(7, 0); }, 19, {13, 1}, {items[0], items[2]}},
      {"operation 8", [&] { browser_->CommandOnSelection(8, 0); }, 19, {2, 1}, {items[0], items[2]}},
      {"the rest of a row", [&] { browser_->RequestItemData(3, 1); }, 11, {3, 1}, {}},
      {"the first text", [&] { browser_->RunText1("abc"); }, 28, {0}, {}},
      {"the second text", [&] { browser_->RunText2("abc"); }, 29, {0}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BwVdaCatalogReset();
    c.run();
    const auto calls = CallsOf(c.slot);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, c.args);
    // Cases that list no objects compare the arguments only.
    if (!c.objects.empty()) {
      EXPECT_EQ(calls[0].objects, c.objects);
    }
  }
  // The log is reset before each case, so this reads the call of the table's last entry; a case
  // added after it would empty slot 29.
  EXPECT_EQ(CallsOf(29).at(0).text, u"abc");
  // Sorting by a column the source lists: a sort key and each row's state.
  BwVdaCatalogReset();
  EXPECT_EQ(browser_->SortByColumn(0), 0);  // the source lists no columns
  EXPECT_TRUE(CallsOf(9).empty());
  // Refused by the owner: nothing.
  owner_.allow = 0;
  BwVdaCatalogReset();
  // Operation 6 reached slot 19 in the table above with the same selection, so the owner's refusal
  // is what stops it here.
  browser_->CommandOnSelection(6, 0);
  EXPECT_EQ(browser_->BeginRename(), 0);
  EXPECT_TRUE(CallsOf(19).empty());
  owner_.allow = 1;
  // Closing saves the columns and ends the source.
  BwVdaCatalogReset();
  browser_->CloseCatalog();
  EXPECT_EQ(CallsOf(16).size(), 1u);
}

TEST_F(CatalogBrowserCommandsTest, SortingHandsTheColumnsKeyAndTheRowsStates) {
  BwCatalogScript script;
  for (const char16_t* heading : {u"名前", u"サイズ"}) {
    VdaCatalogColumn fields{40, 0, heading, 1, 0};
    VdaObject column = nullptr;
    ASSERT_EQ(VdaCreateCatalogColumn(&fields, &column), 0);
    script.columns.push_back(Keep(column));
  }
  // Loaded before the browser is made, as SortByColumn accepts only columns that the source lists.
  BwVdaCatalogLoad(script);
  MakeBrowser(false, false);
  Rows({{0, kAll}, {0, kAll}, {0, kAll}});
  Select({0, 2});
  BwVdaCatalogReset();
  EXPECT_EQ(browser_->SortByColumn(1), 1);
  const auto sorts = CallsOf(9);
  ASSERT_EQ(sorts.size(), 1u);
  EXPECT_EQ(sorts[0].args, (std::vector<int64_t>{0x100, 3}));
  // One state for each row, in row order: rows 0 and 2 are selected and row 1 is not.
  EXPECT_EQ(sorts[0].order, (std::vector<int32_t>{LVIS_SELECTED, 0, LVIS_SELECTED}));
  EXPECT_EQ(browser_->SortByColumn(2), 0);  // beyond the source's columns
  EXPECT_EQ(CallsOf(9).size(), 1u);
}

TEST_F(CatalogBrowserCommandsTest, RowMessagesDeleteDeselectEditAndClear) {
  MakeBrowser(false, false);
  std::vector<VdaObject> items = Rows({{0, kAll}, {0, kAll}, {0, kAll}});
  Select({0, 1});
  VdaObject object = items[0];
  // Each message names a mode or code, and those not meant for the list must change nothing: were
  // DeleteItem's mode 1 obeyed, row 0 would go too and one row would remain instead of two.
  Feed([object](ICatalogSink* sink, ICatalogEventSink* events) {
    events->OnEvent(14, object, 9);
    events->OnEvent(13, object, 8);  // another code: nothing
    sink->DeleteItem(0, 1);
    sink->DeleteItem(1, 0);  // another mode: nothing
    sink->DeselectAll(0);
  });
  const std::vector<catalogtest::Seen> events = owner_.Of(CATN_LISTEVENT);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].values[0], reinterpret_cast<LONG_PTR>(object));
  EXPECT_EQ(events[0].values[1], 9);
  EXPECT_EQ(RowCount(), 2);
  EXPECT_EQ(browser_->ItemCount(), 2);
  // The controller's array closes up together with the control's rows: with row 1 gone, the third
  // item moves to index 1.
  EXPECT_EQ(browser_->ItemObject(1), items[2]);
  EXPECT_EQ(SendMessageW(ListWindow(), LVM_GETSELECTEDCOUNT, 0, 0), 0);
  // The capture a view holds ends, and the owner hears of it.
  SetCapture(ListWindow());
  owner_.seen.clear();
  Feed([](ICatalogSink* sink, ICatalogEventSink*) { sink->EndCapture(0, 5, 6); });
  EXPECT_EQ(GetCapture(), nullptr);
  const std::vector<catalogtest::Seen> ends = owner_.Of(CATN_ENDCAPTURE);
  ASSERT_EQ(ends.size(), 1u);
  // The owner receives the two values in the opposite order to the sink's arguments: 5, 6 arrives
  // as 6, 5.
  EXPECT_EQ(ends[0].values[0], 6);
  EXPECT_EQ(ends[0].values[1], 5);
  // The source starts a label edit.
  Feed([](ICatalogSink* sink, ICatalogEventSink*) { sink->EditLabel(0, 1); });
  EXPECT_NE(SendMessageW(ListWindow(), LVM_GETEDITCONTROL, 0, 0), 0);
  // An index of -1 cancels the label edit, so no editor is open when the rows are cleared.
  SendMessageW(ListWindow(), LVM_EDITLABELW, static_cast<WPARAM>(-1), 0);
  // Cleared, then an update makes the array anew from the expected count.
  Feed([](ICatalogSink* sink, ICatalogEventSink*) {
    sink->ClearItems(0);
    sink->SetExpectedCount(0, 50);
  });
  // The expected count of 50 creates no rows; both counts stay at 0 until an item arrives.
  EXPECT_EQ(RowCount(), 0);
  EXPECT_EQ(browser_->ItemCount(), 0);
  VdaObject first = Item(u"first");
  // Updating row 0 of an empty list adds the row.
  Feed([first](ICatalogSink* sink, ICatalogEventSink*) { sink->UpdateItem(0, 0, first); });
  EXPECT_EQ(RowCount(), 1);
  EXPECT_EQ(browser_->ItemCount(), 1);
  EXPECT_EQ(browser_->ItemObject(0), first);
}

TEST_F(CatalogBrowserCommandsTest, ANodeOfUnknownChildrenIsListedByTheSource) {
  MakeBrowser(true, false);
  // A child count of -1 stands for unknown. Only such a node makes ExpandNode ask the source
  // through slot 14; the node with 2 known children and the index 7, which no node has, both
  // answer 0 without a listing.
  VdaObject unknown = Node(0, -1);
  VdaObject known = Node(1, 2);
  Feed([&](ICatalogSink* sink, ICatalogEventSink*) {
    sink->TreeNode(0, -1, reinterpret_cast<LONG_PTR>(TVI_LAST), unknown);
    sink->TreeNode(0, -1, reinterpret_cast<LONG_PTR>(TVI_LAST), known);
  });
  BwVdaCatalogReset();
  EXPECT_EQ(browser_->ExpandNode(1), 0);
  EXPECT_TRUE(CallsOf(14).empty());
  EXPECT_EQ(browser_->ExpandNode(0), 1);
  ASSERT_EQ(CallsOf(14).size(), 1u);
  EXPECT_EQ(CallsOf(14)[0].objects, std::vector<VdaObject>{unknown});
  EXPECT_EQ(browser_->ExpandNode(7), 0);
  Settle();
}

TEST_F(CatalogBrowserCommandsTest, ARenameHandsTheEditorsTextAndNothingWithoutAnEditor) {
  MakeBrowser(false, false);
  std::vector<VdaObject> items = Rows({{0, kAll}, {0, kAll}});
  BwVdaCatalogReset();
  browser_->RenameItem(1);  // no label is being edited
  EXPECT_TRUE(CallsOf(20).empty());
  // The list view must have the focus before LVM_EDITLABELW can open an editor.
  SetFocus(ListWindow());
  auto edit = reinterpret_cast<HWND>(SendMessageW(ListWindow(), LVM_EDITLABELW, 1, 0));
  ASSERT_NE(edit, nullptr);
  SetWindowTextW(edit, u"新しい名前.drw");
  // The new name is read from the open edit control, while the index picks the object that is sent
  // with it.
  browser_->RenameItem(1);
  browser_->RenameItem(5);  // beyond the rows: nothing
  const auto renames = CallsOf(20);
  ASSERT_EQ(renames.size(), 1u);
  EXPECT_EQ(renames[0].args, std::vector<int64_t>{0});
  EXPECT_EQ(renames[0].text, u"新しい名前.drw");
  EXPECT_EQ(renames[0].objects, std::vector<VdaObject>{items[1]});
  SendMessageW(ListWindow(), LVM_EDITLABELW, static_cast<WPARAM>(-1), 0);
}

}  // namespace

// The controller ends with its views' last release even when its window
// went first, and a view attached twice holds it once.
TEST_F(CatalogBrowserCommandsTest, TheLastReleaseEndsTheControllerWhateverWentBefore) {
  MakeBrowser(false, false);
  // Attaching again answers 0 and must not take a second reference; otherwise the single release
  // below would leave the controller and its window alive.
  EXPECT_EQ(browser_->AttachList(list_.get(), catalogtest::kListId, &owner_), 0);
  HWND window = browser_->m_hWnd;
  list_.reset();
  browser_ = nullptr;
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(BwVdaCatalogLiveCount(), 0);

  MakeBrowser(true, false);
  ::DestroyWindow(browser_->m_hWnd);
  DropViews();
  EXPECT_EQ(BwVdaCatalogLiveCount(), 0);
}
