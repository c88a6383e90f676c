// The file view bridge over a real list view and tree view, a dialog as
// its owner and the recording file list service: the unavailable mask,
// the operations, the column layout, posted item lists and the shared
// lifetime.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "FileViewBridge.h"
#include "ProcessStateGuard.h"
#include "bwvda/VdaData.h"
#include "outside/FileListService.h"
#include "win/Dialog.h"
#include "win/ListControls.h"
#include "win/TreeView.h"
#include "win/Windows.h"

namespace {

using outside::MakeFileItem;
using outside::RecordedServiceCall;
using outside::RecordingFileListService;

// Capability flags of the items.
constexpr uint32_t kAll = 0x01 | 0x02 | 0x10 | 0x20 | 0x100 | 0x2000 | 0x4000;
// Flags word of the parent entry. With row 0 carrying it, selecting that row alone makes every
// operation unavailable, and a list holding nothing else counts as empty.
constexpr uint32_t kParent = 15;
constexpr DWORD kEverything = 0xFFFFFFFFu;

// What the dialog answers the bridge with, and what it was asked. A test sets permit and message
// before it runs an operation and reads asked afterwards.
struct Owner {
  bool permit = true;
  std::u16string message = u"削除しますか";
  std::vector<int> asked;  // operations asked about
};
// A dialog procedure is a plain function without access to the fixture, so it reaches the running
// test's Owner through this pointer.
Owner* theOwner = nullptr;

INT_PTR OwnerProc(HWND, UINT message, WPARAM, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_NOTIFY || !theOwner) return 0;
  // The list and tree are children of this dialog and send their own WM_NOTIFY structures here
  // too. All of them start with the notification header, so nothing past the header may be read
  // until the code has matched.
  auto* request = reinterpret_cast<FileViewRequest*>(lParam);
  if (request->header.code == kFileViewMayRunRequest) {
    theOwner->asked.push_back(request->operation);
    return theOwner->permit ? 1 : 0;
  }
  if (request->header.code == kFileViewMessageRequest) {
    // copy writes the message's units and no terminating NUL, so where the text ends depends on
    // what the buffer already held.
    theOwner->message.copy(request->text, theOwner->message.size());
    return 1;
  }
  return 0;
}

// Sets up one bridge between a dialog with two real controls and the recording service. Tests give
// the bridge its items, bring the controls into the matching state, set the keyboard focus to
// choose the view, and then compare the mask or the recorded calls. The controls and the bridge's
// item lists are filled separately, so a row or tree item means something only through its index.
class FileViewBridgeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keep comes before the assignment, while theOwner still has its earlier value.
    guard_.Keep(theOwner);
    theOwner = &owner_;
    BwDialogTemplate t;
    t.style = WS_POPUP | WS_VISIBLE;
    t.cx = 200;
    t.cy = 150;
    const std::vector<BYTE> bytes = BwWriteDialogTemplate(t);
    dialog_ = CreateDialogIndirectParamW(nullptr, reinterpret_cast<LPCDLGTEMPLATEW>(bytes.data()),
                                         nullptr, OwnerProc, 0);
    ASSERT_NE(dialog_, nullptr);
    list_ = CreateWindowExW(0, WC_LISTVIEWW, u"", WS_CHILD | WS_VISIBLE | LVS_REPORT, 0, 0, 100, 80,
                            dialog_, nullptr, nullptr, nullptr);
    tree_ = CreateWindowExW(0, WC_TREEVIEWW, u"", WS_CHILD | WS_VISIBLE, 100, 0, 100, 80, dialog_,
                            nullptr, nullptr, nullptr);
    // The fixture keeps its own reference to the service until TearDown, so the recorded calls
    // stay readable even after a test has let the bridge go.
    service_ = new RecordingFileListService;
    // 77 is the number that the column layout call must hand back as its second argument. The
    // bridge is held by a plain pointer because the wrappers made next own it.
    bridge_ = new FileViewBridge(service_, 77, 0);
    listRef_ =
        std::make_unique<FileViewWindowRef>(bridge_, FileViewBridge::kListWindow, list_, dialog_);
    treeRef_ =
        std::make_unique<FileViewWindowRef>(bridge_, FileViewBridge::kTreeWindow, tree_, dialog_);
  }
  void TearDown() override {
    // The wrappers go first: the last of them deletes the bridge while its windows and the service
    // still exist. A test that has already reset them leaves null pointers, for which reset does
    // nothing.
    treeRef_.reset();
    listRef_.reset();
    // Every object passed to Keep is freed here, so a test must not free such an object itself.
    for (VdaObject item : items_) VdaFreeObject(item);
    service_->Release();
    DestroyWindow(dialog_);
    EXPECT_EQ(FileViewBridge::LiveCount(), 0);
  }

  // The list's rows: one file item each (flags word, capabilities).
  void Rows(const std::vector<std::pair<uint32_t, uint32_t>>& rows) {
    // Items of earlier calls stay in items_. After a second call the current rows are the last
    // ones there, not those from index 0.
    std::vector<VdaObject> objects;
    for (const auto& [flags, caps] : rows) {
      objects.push_back(Keep(MakeFileItem(flags, caps, u"item")));
    }
    SetListObjects(objects);
  }
  // The list's rows from objects as given (made by the test).
  void SetListObjects(const std::vector<VdaObject>& objects) {
    VdaObject list = nullptr;
    // A fatal assertion in a helper leaves only the helper, so the test itself goes on after a
    // failure here.
    ASSERT_EQ(VdaCreateList(objects.data(), static_cast<uint32_t>(objects.size()), &list), 0);
    bridge_->SetListItems(list);
    // The test gives up its part of the list at once, so the bridge cannot lean on the caller to
    // keep the list alive.
    VdaFreeObject(list);
    // Emptying the control also drops the selection and focus of the previous case, which lets the
    // tables below reuse one window.
    SendMessageW(list_, LVM_DELETEALLITEMS, 0, 0);
    char16_t text[] = u"row";
    for (size_t i = 0; i < objects.size(); ++i) {
      // Only the number of rows matters: row i of the control stands for entry i of the list
      // handed to the bridge, and the text is the same for all.
      LVITEMW item{LVIF_TEXT, static_cast<int>(i), 0, 0, 0, text, 0, 0, 0};
      SendMessageW(list_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
  }
  VdaObject Keep(VdaObject object) {
    // Objects are kept in the order they are made, so items_[n] is the nth row as long as Rows was
    // the first to add any.
    items_.push_back(object);
    return object;
  }
  void SetState(int row, UINT state, UINT mask) {
    // The row travels in wParam and only the bits in mask change. Selecting a row therefore leaves
    // other rows selected, and setting the focus does not touch the selection.
    LVITEMW item{LVIF_STATE, 0, 0, state, mask, nullptr, 0, 0, 0};
    SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&item));
  }
  void Select(std::initializer_list<int> rows) {
    for (int row : rows) SetState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  void Focus(int row) { SetState(row, LVIS_FOCUSED, LVIS_FOCUSED); }
  int FocusedRow() {
    // Starting from -1 makes the search include row 0. The result is -1 when no row has the focus.
    return static_cast<int>(
        SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  }
  // One tree item standing for tree entry 0 (flags, capabilities), made
  // the caret.
  HTREEITEM TreeEntry(uint32_t flags, uint32_t caps) {
    // The item is appended to items_, so right after this call items_.back() is the tree's object.
    VdaObject item = Keep(MakeFileItem(flags, caps, u"folder"));
    VdaObject list = nullptr;
    EXPECT_EQ(VdaCreateList(&item, 1, &list), 0);
    bridge_->SetTreeItems(list);
    VdaFreeObject(list);
    TVINSERTSTRUCTW insert{};
    insert.hParent = TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_PARAM;
    // The tree item carries an index into the bridge's tree list, not the object itself.
    insert.item.lParam = 0;
    auto handle = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
    // Each call adds another root item. Making it the caret is what turns it into the tree's
    // current item for the bridge.
    SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(handle));
    return handle;
  }
  std::vector<RecordedServiceCall> CallsOf(int slot) {
    std::vector<RecordedServiceCall> calls;
    // The calls keep their order, so back() of the result is the latest call of that slot.
    for (const auto& call : service_->Calls()) {
      if (call.slot == slot) calls.push_back(call);
    }
    return calls;
  }

  // Declared first and therefore destroyed last, after owner_, which theOwner points to during the
  // test.
  testsupport::ProcessStateGuard guard_;
  Owner owner_;
  HWND dialog_ = nullptr;
  HWND list_ = nullptr;
  HWND tree_ = nullptr;
  RecordingFileListService* service_ = nullptr;
  FileViewBridge* bridge_ = nullptr;
  std::unique_ptr<FileViewWindowRef> listRef_;
  std::unique_ptr<FileViewWindowRef> treeRef_;
  std::vector<VdaObject> items_;
};

// Each row of the table isolates one rule. A capability missing from one selected row counts for
// the whole selection: with rows 1 and 2 selected and 0x02 missing from row 1, the mask is 0x02,
// plus 0x40 for not being a single row. A single selected row 1 without capabilities gives 0x7F,
// with 0x80 clear because the row is not row 0.
TEST_F(FileViewBridgeTest, UnavailableMaskOfTheListSelection) {
  struct Case {
    const char* what;
    std::vector<std::pair<uint32_t, uint32_t>> rows;
    std::vector<int> selected;
    int focused;
    DWORD mask;
  };
  const Case cases[] = {
      // 0x33 for no selection, 0x40 (not one row), 0x0C (no focus), 0x80.
      {"no selected row", {{0, kAll}, {0, kAll}}, {}, -1, 0x33 | 0x40 | 0x0C | 0x80},
      {"the parent entry alone", {{kParent, kAll}, {0, kAll}}, {0}, 0, kEverything},
      {"an empty list", {}, {}, -1, 0x33 | 0x40 | 0x0C | 0x80 | 0x100},
      {"only the parent entry listed",
       {{kParent, kAll}},
       {},
       -1,
       0x33 | 0x40 | 0x0C | 0x80 | 0x100},
      {"one capable row focused and selected", {{kParent, kAll}, {0, kAll}}, {1}, 1, 0},
      {"a row lacking every capability",
       {{0, kAll}, {0, 0}},
       {1},
       1,
       0x01 | 0x02 | 0x10 | 0x20 | 0x40 | 0x08 | 0x04},
      {"two rows, one without bit 1",
       {{0, kAll}, {0, kAll & ~0x02u}, {0, kAll}},
       {1, 2},
       2,
       0x02 | 0x40},
      {"a selected row without the focus", {{0, kAll}, {0, kAll}, {0, kAll}}, {1}, 2, 0x04},
      {"row 0 alone (not the parent)", {{0, kAll}, {0, kAll}}, {0}, 0, 0x80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Rows(c.rows);
    for (int row : c.selected) Select({row});
    // A focused value of -1 leaves the control without a focused row, which shows up as 0x0C in
    // the mask.
    if (c.focused >= 0) Focus(c.focused);
    // The bridge goes by the view that has the keyboard focus; without this call it would not look
    // at the list at all.
    SetFocus(list_);
    EXPECT_EQ(bridge_->GetUnavailableOperations(), c.mask);
  }
}

TEST_F(FileViewBridgeTest, TheServiceCanMakeTheFocusedRowsOperationCUnavailable) {
  Rows({{0, kAll}, {0, kAll}});
  Select({1});
  Focus(1);
  SetFocus(list_);
  // A mask of 0 first, so that the 0x04 below can come only from the flags set in the service; the
  // item's own capabilities do not change.
  EXPECT_EQ(bridge_->GetUnavailableOperations(), 0u);
  service_->SetItemFlags(items_[1], 0x2000);
  EXPECT_EQ(bridge_->GetUnavailableOperations(), 0x04u);
  const auto asked = CallsOf(outside::kServiceItemFlagsSlot);
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().args[0], 0);  // the list's selector
  // Only the focused row's object is asked about, and it is passed as the same handle the test put
  // into the list.
  EXPECT_EQ(asked.back().items, std::vector<VdaObject>{items_[1]});
}

TEST_F(FileViewBridgeTest, UnavailableMaskOfTheTreeItemAndOfNoView) {
  // The filled list matters only for the last expectation, where the empty-list bit has to stay
  // clear.
  Rows({{0, kAll}, {0, kAll}});
  SetFocus(tree_);
  EXPECT_EQ(bridge_->GetUnavailableOperations(), kEverything);  // no tree item
  TreeEntry(0, kAll & ~(0x10u | 0x4000u));
  // 0x08 without 0x10, 0x20 without 0x4000, 0x80 (nothing selected).
  EXPECT_EQ(bridge_->GetUnavailableOperations(), 0x08u | 0x20u | 0x80u);
  service_->SetItemFlags(items_.back(), 0x2000);
  // The service's answer adds 0x04 to the bits the item itself causes: 0xA8 becomes 0xAC.
  EXPECT_EQ(bridge_->GetUnavailableOperations(), 0x08u | 0x20u | 0x80u | 0x04u);
  // The tree's selector is 256 where the list's is 0, the same distance that separates the
  // operation codes 8 and 264.
  EXPECT_EQ(CallsOf(outside::kServiceItemFlagsSlot).back().args[0], 256);
  // Neither view focused: everything but the empty-list bit of a filled list.
  SetFocus(dialog_);
  EXPECT_EQ(bridge_->GetUnavailableOperations(), kEverything & ~0x100u);
}

// Items whose flags or texts are missing, and lists whose count passes
// their bytes, never lead to a read past them: the mask is -1 or the list
// counts as empty.
TEST_F(FileViewBridgeTest, BadItemsAndListsGiveEverythingUnavailableOrAnEmptyList) {
  VdaObject noFlags = nullptr;
  // Six bytes end before the flags are complete.
  ASSERT_EQ(VdaCreateObject(1, outside::kFileItemTag, 6, &noFlags), 0);
  Keep(noFlags);
  VdaObject noText = nullptr;
  ASSERT_EQ(VdaCreateObject(1, outside::kFileItemTag, 12, &noText), 0);
  Keep(noText);
  // Every unit becomes 0x4141, so a search for the end of the text finds no NUL and has to stop at
  // the object's size.
  std::memset(noText, 0x41, 12);  // flags and four units, none of them NUL
  VdaObject good = Keep(MakeFileItem(0, kAll, u"good"));
  for (VdaObject bad : {noFlags, noText}) {
    SCOPED_TRACE(bad == noFlags ? "flags missing" : "text missing");
    // The good item sits in row 0 and the bad one in row 1, which is selected and focused, so the
    // null results come from the bad item and not from an empty list.
    SetListObjects({good, bad});
    Select({1});
    Focus(1);
    SetFocus(list_);
    EXPECT_EQ(bridge_->GetUnavailableOperations(), kEverything);
    EXPECT_EQ(bridge_->GetSelectedListItems(0), nullptr);
    EXPECT_EQ(bridge_->GetFocusedListItem(), nullptr);
  }
  // A list claiming 1000 entries in the bytes of two.
  SetListObjects({good, good});
  VdaObject list = nullptr;
  const VdaObject pair[] = {good, good};
  ASSERT_EQ(VdaCreateList(pair, 2, &list), 0);
  const uint32_t claimed = 1000;
  // The entry count is at the start of the list object. Only the count is overwritten; the size of
  // the object still fits two entries.
  std::memcpy(list, &claimed, sizeof claimed);
  bridge_->SetListItems(list);
  bridge_->SetTreeItems(list);
  VdaFreeObject(list);
  Select({1});
  Focus(1);
  SetFocus(list_);
  // The list counts as empty here, yet the mask is not the 0x1FF of an empty control: a selected
  // row without an entry makes everything unavailable.
  EXPECT_EQ(bridge_->GetUnavailableOperations(), kEverything);
  EXPECT_EQ(bridge_->GetSelectedListItems(0), nullptr);
  // The tree's entry 0 lies in no list either.
  TVINSERTSTRUCTW insert{};
  insert.hParent = TVI_ROOT;
  insert.item.mask = TVIF_PARAM;
  auto handle = SendMessageW(tree_, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert));
  SendMessageW(tree_, TVM_SELECTITEM, TVGN_CARET, handle);
  SetFocus(tree_);
  EXPECT_EQ(bridge_->GetUnavailableOperations(), kEverything);
  EXPECT_EQ(bridge_->GetSelectedTreeItem(), nullptr);
}

TEST_F(FileViewBridgeTest, OperationDMovesTheFocusToTheRowAfterTheFocusedOne) {
  struct Case {
    int focused;
    int after;
  };
  // With four rows, focus on row 1 moves to row 2. Row 3 has no row after it, so the focus steps
  // back to 2, and from row 0 it stays at 0.
  for (const Case& c : {Case{1, 2}, Case{3, 2}, Case{0, 0}}) {
    SCOPED_TRACE(c.focused);
    Rows({{0, kAll}, {0, kAll}, {0, kAll}, {0, kAll}});
    Select({c.focused});
    Focus(c.focused);
    SetFocus(list_);
    // Forgetting the earlier calls makes the count of one below refer to this run alone.
    service_->ForgetCalls();
    bridge_->Run(FileViewBridge::Operation::kD);
    const auto runs = CallsOf(outside::kServiceRunOperationSlot);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args[0], 11);
    // Each pass adds four items, so the current row r is at size - 4 + r: for focus 3 that is the
    // last item kept.
    EXPECT_EQ(runs[0].items, std::vector<VdaObject>{items_[items_.size() - 4 + c.focused]});
    EXPECT_EQ(FocusedRow(), c.after);
  }
  // The list is not cleared between passes, so it holds one question per run. Operation D asks
  // with the number 4.
  EXPECT_EQ(owner_.asked, (std::vector<int>{4, 4, 4}));
}

TEST_F(FileViewBridgeTest, OperationsSendTheirCodesWithTheViewsItems) {
  // These are items_[0] to items_[2]; the tree's folder comes after them.
  Rows({{0, kAll}, {0, kAll}, {0, kAll}});
  // Two rows are selected but only row 2 has the focus, which tells operations on the selection
  // from those on the focused row.
  Select({1, 2});
  Focus(2);
  HTREEITEM folder = TreeEntry(0, kAll);
  ASSERT_NE(folder, nullptr);
  VdaObject treeItem = items_.back();
  struct Case {
    FileViewBridge::Operation operation;
    HWND focus;
    LONG code;
    std::vector<VdaObject> items;
    int permission;
  };
  // A and B take the whole selection of the list, while kCWithItems takes the focused row and
  // kCPlain none. For the tree, A, B and C add 256 to the list's code (7 becomes 263) and send the
  // tree's item; D keeps 11. Both forms of C ask the owner with the same number, 2.
  const Case cases[] = {
      {FileViewBridge::Operation::kA, list_, 8, {items_[1], items_[2]}, 0},
      {FileViewBridge::Operation::kB, list_, 7, {items_[1], items_[2]}, 1},
      {FileViewBridge::Operation::kCPlain, list_, 9, {}, 2},
      {FileViewBridge::Operation::kCWithItems, list_, 9, {items_[2]}, 2},
      {FileViewBridge::Operation::kA, tree_, 264, {treeItem}, 0},
      {FileViewBridge::Operation::kB, tree_, 263, {treeItem}, 1},
      {FileViewBridge::Operation::kCPlain, tree_, 265, {treeItem}, 2},
      {FileViewBridge::Operation::kD, tree_, 11, {treeItem}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SetFocus(c.focus);
    service_->ForgetCalls();
    owner_.asked.clear();
    bridge_->Run(c.operation);
    const auto runs = CallsOf(outside::kServiceRunOperationSlot);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].args[0], c.code);
    EXPECT_EQ(runs[0].items, c.items);
    EXPECT_EQ(owner_.asked, std::vector<int>{c.permission});
  }
  // Refused by the owner, or unavailable: nothing reaches the service.
  SetFocus(list_);
  service_->ForgetCalls();
  // The row is still available here, so only the owner's refusal can stop the operation.
  owner_.permit = false;
  bridge_->Run(FileViewBridge::Operation::kA);
  owner_.permit = true;
  // Now the owner permits and the selected row lacks 0x01, so only the mask can stop A. The calls
  // are not forgotten in between, so the one expectation covers both runs.
  Rows({{0, kAll & ~0x01u}, {0, kAll}});
  Select({0});
  Focus(0);
  bridge_->Run(FileViewBridge::Operation::kA);
  EXPECT_TRUE(CallsOf(outside::kServiceRunOperationSlot).empty());
}

TEST_F(FileViewBridgeTest, SaveColumnLayoutHandsWidthsInDialogUnitsAndTheOrder) {
  // Four horizontal dialog units make one base unit, so after the mapping the right edge is the
  // base width in pixels for this dialog's font.
  RECT base{0, 0, 4, 8};
  ASSERT_TRUE(MapDialogRect(dialog_, &base));
  const int horizontalBase = base.right;
  // The expected widths are divided by this value, so it must not be 0.
  ASSERT_GT(horizontalBase, 0);
  std::vector<VdaObject> columns;
  for (const char16_t* title : {u"名前", u"サイズ", u"更新日時"}) {
    columns.push_back(Keep(outside::MakeFileColumn(10, title)));
  }
  VdaObject list = nullptr;
  ASSERT_EQ(VdaCreateList(columns.data(), 3, &list), 0);
  bridge_->SetColumns(list);
  VdaFreeObject(list);
  const int pixels[] = {100, 61, 83};
  for (int width : pixels) {
    // Index 99 lies past the last column, so each column is appended and the widths stay in the
    // order given.
    LVCOLUMNW column{LVCF_WIDTH, 0, width, nullptr, 0, 0};
    SendMessageW(list_, LVM_INSERTCOLUMNW, 99, reinterpret_cast<LPARAM>(&column));
  }
  // Position 0 shows column 2, then come columns 0 and 1. Being neither the identity nor its own
  // inverse, this order would reveal a mixed-up mapping.
  int order[] = {2, 0, 1};
  SendMessageW(list_, LVM_SETCOLUMNORDERARRAY, 3, reinterpret_cast<LPARAM>(order));

  EXPECT_EQ(bridge_->SaveColumnLayout(), 1);
  const auto layouts = CallsOf(outside::kServiceColumnLayoutSlot);
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(layouts[0].args, (std::vector<int64_t>{0, 77}));
  // Widths follow the column numbers, not the displayed order, and the division rounds down: with
  // a base of 7, 61 pixels give 244 / 7 = 34 units.
  EXPECT_EQ(layouts[0].widths,
            (std::vector<int32_t>{100 * 4 / horizontalBase, 61 * 4 / horizontalBase,
                                  83 * 4 / horizontalBase}));
  EXPECT_EQ(layouts[0].order, (std::vector<int>{2, 0, 1}));
  // The update has to be the last call, after the layout has been handed over.
  ASSERT_EQ(service_->Calls().back().slot, outside::kServiceUpdateLayoutSlot);

  // Other views answer their codes and save nothing.
  struct View {
    DWORD style;
    int code;
  };
  for (const View& v : {View{0, 0}, View{2, 5}, View{3, 3}}) {
    // The low two style bits select the view, so writing the style without LVS_REPORT leaves the
    // report view: 0 is icons, 2 small icons and 3 the list.
    SetWindowLongW(list_, GWL_STYLE, WS_CHILD | WS_VISIBLE | v.style);
    service_->ForgetCalls();
    EXPECT_EQ(bridge_->SaveColumnLayout(), v.code);
    EXPECT_TRUE(service_->Calls().empty());
  }
}

TEST_F(FileViewBridgeTest, PostItemListPostsMessage1087WithAReferencedList) {
  VdaObject item = Keep(MakeFileItem(0, kAll, u"a.drv"));
  VdaObject list = nullptr;
  // The list has one reference now, two after the post, one when the test frees its own and none
  // when the receiver frees the last.
  ASSERT_EQ(VdaCreateList(&item, 1, &list), 0);
  ASSERT_TRUE(bridge_->PostItemList(dialog_, 5, list));
  VdaFreeObject(list);  // the message's reference keeps it
  uint32_t size = 0;
  EXPECT_EQ(VdaGetObjectSize(list, &size), 0);
  MSG message{};
  // The filter takes message 1087 alone and leaves anything else in the dialog's queue.
  ASSERT_TRUE(PeekMessageW(&message, dialog_, 1087, 1087, PM_REMOVE));
  EXPECT_EQ(message.message, 1087u);
  EXPECT_EQ(message.wParam, 5u);
  EXPECT_EQ(reinterpret_cast<VdaObject>(message.lParam), list);
  EXPECT_EQ(VdaFreeObject(list), 0);  // the receiver's part
  // The handle is no longer valid, which shows that the post added exactly one reference.
  EXPECT_EQ(VdaGetObjectSize(list, &size), kVdaErrBadObject);
}

TEST_F(FileViewBridgeTest, TheLastWrappersReleaseDeletesTheBridge) {
  // The handle is taken now because the bridge cannot be asked for it once it is deleted.
  HWND hidden = bridge_->HiddenWindow();
  ASSERT_TRUE(IsWindow(hidden));
  EXPECT_EQ(GetParent(hidden), dialog_);
  // The bits are WS_CHILD and WS_VISIBLE, and below WS_EX_TRANSPARENT: the window counts as
  // visible.
  EXPECT_EQ(GetWindowLongW(hidden, GWL_STYLE) & 0x50000000, 0x50000000);
  EXPECT_EQ(GetWindowLongW(hidden, GWL_EXSTYLE) & 0x20, 0x20);
  // One reference per wrapper. Creating the bridge leaves none of its own behind, or it would
  // outlive both.
  EXPECT_EQ(bridge_->References(), 2u);
  treeRef_.reset();
  EXPECT_EQ(FileViewBridge::LiveCount(), 1);
  // The bridge still lives through the list's wrapper but has already let go of the tree window.
  EXPECT_EQ(bridge_->TreeWindow(), nullptr);
  listRef_.reset();
  // From here on bridge_ dangles, so only the static count and the saved handle may be used.
  EXPECT_EQ(FileViewBridge::LiveCount(), 0);
  EXPECT_FALSE(IsWindow(hidden));
}

TEST_F(FileViewBridgeTest, TheFocusedViewsWrapperPreparesBeforeTheService) {
  // Each wrapper notes its preparations and how many operations the
  // service had carried out by then.
  struct Preparation {
    HWND window;
    FileViewBridge::Operation operation;
    size_t operationsRun;
  };
  std::vector<Preparation> seen;
  class Preparing : public FileViewWindowRef {
   public:
    // A local class cannot use the test's local variables, so the service and the vector come in
    // as pointers.
    Preparing(FileViewBridge* bridge, FileViewBridge::AttachKind kind, HWND window, HWND owner,
              RecordingFileListService* service, std::vector<Preparation>* seen)
        : FileViewWindowRef(bridge, kind, window, owner),
          window_(window),
          service_(service),
          seen_(seen) {}
    void PrepareOperation(FileViewBridge::Operation operation) override {
      // Counting the service's runs at this moment records the order: 0 means the preparation came
      // before the operation.
      size_t runs = 0;
      for (const auto& call : service_->Calls())
        if (call.slot == outside::kServiceRunOperationSlot) ++runs;
      seen_->push_back({window_, operation, runs});
    }

   private:
    HWND window_;
    RecordingFileListService* service_;
    std::vector<Preparation>* seen_;
  };
  Rows({{0, kAll}, {0, kAll}});
  Select({1});
  Focus(1);
  ASSERT_NE(TreeEntry(0, kAll), nullptr);
  // The fixture's wrappers stay attached as well and keep the bridge alive. These two are locals,
  // gone before TearDown and before seen is destroyed.
  auto list = std::make_unique<Preparing>(bridge_, FileViewBridge::kListWindow, list_, dialog_,
                                          service_, &seen);
  auto tree = std::make_unique<Preparing>(bridge_, FileViewBridge::kTreeWindow, tree_, dialog_,
                                          service_, &seen);
  const struct {
    HWND focus;
    FileViewBridge::Operation operation;
  } cases[] = {{list_, FileViewBridge::Operation::kB},
               {tree_, FileViewBridge::Operation::kA},
               {list_, FileViewBridge::Operation::kD}};
  for (const auto& c : cases) {
    SetFocus(c.focus);
    service_->ForgetCalls();
    seen.clear();
    bridge_->Run(c.operation);
    // Exactly one entry: the wrapper of the view without the focus is not called.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].window, c.focus);
    EXPECT_EQ(seen[0].operation, c.operation);
    EXPECT_EQ(seen[0].operationsRun, 0u);
    EXPECT_EQ(CallsOf(outside::kServiceRunOperationSlot).size(), 1u);
  }
  // Refused by the owner: no preparation either.
  owner_.permit = false;
  // Cleared so that the last two expectations see only entries from the runs below.
  seen.clear();
  bridge_->Run(FileViewBridge::Operation::kA);
  EXPECT_TRUE(seen.empty());
  owner_.permit = true;
  // A wrapper that went prepares nothing any more.
  tree.reset();
  SetFocus(tree_);
  bridge_->Run(FileViewBridge::Operation::kA);
  // The owner permits again at this point, so the missing entry is due to the wrapper being gone
  // and not to a refusal.
  EXPECT_TRUE(seen.empty());
}

TEST_F(FileViewBridgeTest, AListWrapperThatTakesDropsRegistersATargetOrDoesWithout) {
  // The fixture's wrappers take no drops: the windows are free.
  EXPECT_EQ(listRef_->DropTarget(), nullptr);
  auto wrapper = std::make_unique<FileViewWindowRef>(bridge_, FileViewBridge::kListWindow, list_,
                                                     dialog_, true);
  ASSERT_NE(wrapper->DropTarget(), nullptr);
  // A window can have only one registered drop target at a time; the rest of the test uses a
  // second target to find out who holds it.
  EXPECT_EQ(wrapper->DropTarget()->GetWindow(), list_);
  // The window's target is the wrapper's: another cannot register.
  COleDropTarget other;
  EXPECT_FALSE(other.Register(list_));
  wrapper.reset();
  // Gone with the wrapper: the window is free again.
  ASSERT_TRUE(other.Register(list_));
  // A window that has a target already: the wrapper drops its own (no leak)
  // and takes no drops; the other target stays.
  wrapper = std::make_unique<FileViewWindowRef>(bridge_, FileViewBridge::kListWindow, list_,
                                                dialog_, true);
  EXPECT_EQ(wrapper->DropTarget(), nullptr);
  EXPECT_EQ(other.GetWindow(), list_);
  wrapper.reset();
  // Revoked here because the same object is registered on the tree below.
  other.Revoke();
  // A tree wrapper takes no drops whatever it asks.
  wrapper = std::make_unique<FileViewWindowRef>(bridge_, FileViewBridge::kTreeWindow, tree_,
                                                dialog_, true);
  EXPECT_EQ(wrapper->DropTarget(), nullptr);
  // That another target can register shows that the wrapper left nothing on the tree.
  EXPECT_TRUE(other.Register(tree_));
  other.Revoke();
}

TEST_F(FileViewBridgeTest, ServiceMessageAndTextAccessors) {
  // The bridge gets the text from the owner through OwnerProc, then passes it to the service and
  // notifies it, in that order.
  ASSERT_TRUE(bridge_->ShowServiceMessage(nullptr));
  ASSERT_EQ(service_->Calls().size(), 2u);
  EXPECT_EQ(service_->Calls()[0].slot, outside::kServiceMessageTextSlot);
  EXPECT_EQ(service_->Calls()[0].text, u"削除しますか");
  EXPECT_EQ(service_->Calls()[1].slot, outside::kServiceNotifySlot);
  EXPECT_EQ(service_->Calls()[1].args[0], 0xFB00);

  service_->SetCurrentFolder(u"Z:\\図面");
  std::u16string folder;
  ASSERT_TRUE(bridge_->GetCurrentFolder(&folder));
  EXPECT_EQ(folder, u"Z:\\図面");
  service_->SetRowText(2, u"図");
  std::string row;
  ASSERT_TRUE(bridge_->GetRowText(2, &row));
  // The service holds UTF-16 while the bridge returns code page 932 text, where this one character
  // is the two bytes 0x90 0x7D.
  EXPECT_EQ(row, "\x90\x7d");
  // Row 3 was given no text, which is a failure and not an empty string.
  EXPECT_FALSE(bridge_->GetRowText(3, &row));
  // The opposite direction: the same two bytes reach the service as one UTF-16 character.
  ASSERT_TRUE(bridge_->SetText("\x90\x7d", 4));
  EXPECT_EQ(service_->Calls().back().text, u"図");
  EXPECT_EQ(service_->Calls().back().args, (std::vector<int64_t>{0, 4}));

  service_->SetSelectionData({1, 2, 3});
  VdaObject data = nullptr;
  LONG length = 0;
  ASSERT_TRUE(bridge_->GetSelectionData(&data, &length));
  EXPECT_EQ(length, 3);
  EXPECT_EQ(static_cast<const uint8_t*>(data)[2], 3);
  // The data object belongs to the caller, who has to free it.
  VdaFreeObject(data);
  service_->FailSlot(outside::kServiceSelectionDataSlot);
  EXPECT_FALSE(bridge_->GetSelectionData(&data, &length));
}

}  // namespace
