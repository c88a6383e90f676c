/*
 * Sits between two common-control views and a file list service: a view's selection becomes row
 * numbers, the rows become entries of the stored item lists, and the entries become new lists for
 * the service. Run is the main path: it checks the unavailable mask, asks the owner dialog, lets
 * the focused view's wrapper prepare, then collects the items and calls the service. Keyboard
 * focus decides which view supplies the items. The stored lists must stay in step with the views,
 * because rows and tree data words are plain indexes into them.
 */
#include "FileViewBridge.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <iterator>

#include "win/Dialog.h"
#include "win/ListControls.h"
#include "win/Text.h"

namespace {

// Values of the kind bits in an item's flags. GetSelectedListItems can skip either kind, and a
// list holding just a parent entry counts as empty.
constexpr uint32_t kParentEntryKind = 15;
constexpr uint32_t kServiceEntryKind = 14;
// Tells the service which view an item came from. The tree codes in Run also lie 256 above the
// list codes for A, B and C (8 and 264), but D uses 11 for both.
constexpr LONG kListSelector = 0;
constexpr LONG kTreeSelector = 256;
constexpr DWORD kServiceReportsUnavailable = 0x2000;
constexpr LONG kMessageShownCode = 0xFB00;
constexpr DWORD kHiddenStyle = WS_CHILD | WS_VISIBLE;
constexpr DWORD kHiddenExStyle = 0x20;

// The item capability flags the masks read.
constexpr uint32_t kCanA = 0x01;
constexpr uint32_t kCanB = 0x02;
constexpr uint32_t kCanFocusedItem = 0x10;
constexpr uint32_t kCanD = 0x20;
constexpr uint32_t kCanC = 0x100;
constexpr uint32_t kCap2000 = 0x2000;
constexpr uint32_t kCapSingle = 0x4000;

// View codes SaveColumnLayout answers for the views it does not save.
constexpr int kIconViewCode = 0;
constexpr int kSmallIconViewCode = 5;
constexpr int kListViewCode = 3;
constexpr int kReportViewCode = 1;
constexpr DWORD kListViewSmallIcon = 2;
constexpr DWORD kListViewList = 3;

std::atomic<int>& Live() {
  static std::atomic<int> live{0};
  return live;
}

// Answers 0 for a null object and for a failed size query alike, so the callers' length checks
// reject both without a separate test.
uint32_t ObjectSize(VdaObject object) {
  uint32_t size = 0;
  return object && VdaGetObjectSize(object, &size) >= 0 ? size : 0;
}

// The kind, capabilities and text of a file item; nullopt when its flags
// or its NUL-terminated text are missing.
bool ReadItem(VdaObject object, uint32_t* flags, uint32_t* capabilities) {
  const uint32_t size = ObjectSize(object);
  // Without this check the subtraction below would wrap for an object shorter than the text
  // offset.
  if (size < outside::kFileItemTextOffset + sizeof(char16_t)) return false;
  const auto* bytes = static_cast<const uint8_t*>(object);
  const size_t units = (size - outside::kFileItemTextOffset) / sizeof(char16_t);
  std::u16string_view text(reinterpret_cast<const char16_t*>(bytes + outside::kFileItemTextOffset),
                           units);
  if (text.find(u'\0') == std::u16string_view::npos) return false;
  // Written only after both checks have passed, so a failed read leaves the caller's values as
  // they were.
  std::memcpy(flags, bytes, sizeof *flags);
  std::memcpy(capabilities, bytes + sizeof *flags, sizeof *capabilities);
  return true;
}

}  // namespace

FileViewBridge::FileViewBridge(outside::IFileListService* service, LONG context, DWORD options)
    : service_(service), context_(context), options_(options) {
  if (service_) service_->AddRef();
  ++Live();
}

FileViewBridge::~FileViewBridge() {
  // A window can be destroyed only by the thread that created it, so the last Release must come
  // from the thread that attached the first list or tree view.
  if (hidden_) DestroyWindow(hidden_);
  for (VdaObject* slot : {&columns_, &listItems_, &treeItems_}) Replace(*slot, nullptr);
  if (service_) service_->Release();
  --Live();
}

int FileViewBridge::LiveCount() { return Live(); }

void FileViewBridge::Attach(AttachKind kind, HWND window, HWND owner) {
  // Taken for every kind, and for a null window too, so each Attach needs its own Release. Detach
  // does not drop it; the destructor of FileViewWindowRef makes both calls.
  AddRef();
  owner_ = owner;
  // Not built yet: handing the owner dialog's data to the data-container
  // library (its ordinals 506 and 507) waits for those calls of the library.
  if (kind == kListWindow) list_ = window;
  if (kind == kTreeWindow) tree_ = window;
  if (kind == kThirdWindow) third_ = window;
  // Both views share one such window, a sibling of the view attached first. If its creation fails,
  // the next list or tree attach tries again.
  if (kind != kThirdWindow && window && !hidden_) {
    hidden_ = CreateWindowExW(kHiddenExStyle, u"Static", u"", kHiddenStyle, 0, 0, 1, 1,
                              GetParent(window), nullptr, nullptr, nullptr);
  }
}

// The owner and the hidden window stay; the latter goes with the bridge itself.
void FileViewBridge::Detach(AttachKind kind) {
  if (kind == kListWindow) list_ = nullptr;
  if (kind == kTreeWindow) tree_ = nullptr;
  if (kind == kThirdWindow) third_ = nullptr;
}

ULONG FileViewBridge::Release() {
  // Kept in a local because the member no longer exists after the delete.
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

// The new reference is taken before the old one is dropped: if the same list is set again, freeing
// first could destroy it.
void FileViewBridge::Replace(VdaObject& slot, VdaObject list) {
  if (list) VdaAddObjectReference(list);
  if (slot) VdaFreeObject(slot);
  slot = list;
}

// The returned entries are borrowed: no references are taken, so they may be used only while the
// list is alive.
std::vector<VdaObject> FileViewBridge::Entries(VdaObject list) {
  const uint32_t size = ObjectSize(list);
  if (size < kVdaListHeaderBytes) return {};
  uint32_t count = 0;
  std::memcpy(&count, list, sizeof count);
  // Dividing the bytes, rather than multiplying the count, keeps a huge count from overflowing.
  // With 4-byte entries, 10 bytes after the header hold 2, so a count of 3 gives an empty result.
  if (count == 0 || count > (size - kVdaListHeaderBytes) / sizeof(VdaObject)) return {};
  std::vector<VdaObject> entries(count);
  std::memcpy(entries.data(), static_cast<const uint8_t*>(list) + kVdaListHeaderBytes,
              count * sizeof(VdaObject));
  return entries;
}

std::optional<FileViewBridge::ItemInfo> FileViewBridge::ListItem(int row) const {
  const std::vector<VdaObject> entries = Entries(listItems_);
  // The sign is tested before the cast, which also turns away the -1 that NextRow gives for no
  // match.
  if (row < 0 || static_cast<size_t>(row) >= entries.size()) return std::nullopt;
  ItemInfo info{entries[row], 0, 0};
  if (!ReadItem(info.object, &info.flags, &info.capabilities)) return std::nullopt;
  return info;
}

std::optional<FileViewBridge::ItemInfo> FileViewBridge::TreeItem(HTREEITEM item) const {
  if (!tree_ || !item) return std::nullopt;
  TVITEMW query{};
  query.mask = TVIF_PARAM;
  query.hItem = item;
  if (!SendMessageW(tree_, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query))) {
    return std::nullopt;
  }
  // SetTreeItems replaces the list without touching the view, so an old data word may lie past the
  // new end.
  const std::vector<VdaObject> entries = Entries(treeItems_);
  if (query.lParam < 0 || static_cast<size_t>(query.lParam) >= entries.size()) {
    return std::nullopt;
  }
  ItemInfo info{entries[query.lParam], 0, 0};
  if (!ReadItem(info.object, &info.flags, &info.capabilities)) return std::nullopt;
  return info;
}

HTREEITEM FileViewBridge::CurrentTreeItem() const {
  if (!tree_) return nullptr;
  // The drop highlight wins over the caret. A tree view marks a right-clicked item this way
  // without moving the caret, so a menu command reaches the clicked folder.
  auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_DROPHILITE, 0));
  if (!item)
    item = reinterpret_cast<HTREEITEM>(SendMessageW(tree_, TVM_GETNEXTITEM, TVGN_CARET, 0));
  return item;
}

int FileViewBridge::ListCount() const {
  return list_ ? static_cast<int>(SendMessageW(list_, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

int FileViewBridge::SelectedCount() const {
  return list_ ? static_cast<int>(SendMessageW(list_, LVM_GETSELECTEDCOUNT, 0, 0)) : 0;
}

// The search begins after start: -1 takes in row 0, and passing the last hit continues from there.
// The answer is -1 when nothing matches or there is no list window.
int FileViewBridge::NextRow(int start, UINT flags) const {
  if (!list_) return -1;
  return static_cast<int>(
      SendMessageW(list_, LVM_GETNEXTITEM, static_cast<WPARAM>(start), static_cast<LPARAM>(flags)));
}

std::vector<int> FileViewBridge::SelectedRows() const {
  std::vector<int> rows;
  const int count = SelectedCount();
  // The selected count bounds the walk, so it ends even if the view keeps answering with rows.
  for (int row = NextRow(-1, LVNI_SELECTED); row >= 0 && static_cast<int>(rows.size()) < count;
       row = NextRow(row, LVNI_SELECTED)) {
    rows.push_back(row);
  }
  return rows;
}

// All or nothing: one unreadable row gives null, never a list of just some of the rows. An empty
// vector is still passed on, with a count of 0.
VdaObject FileViewBridge::ListOfRows(const std::vector<int>& rows) {
  std::vector<VdaObject> objects;
  for (int row : rows) {
    auto item = ListItem(row);
    if (!item) return nullptr;
    objects.push_back(item->object);
  }
  VdaObject list = nullptr;
  if (VdaCreateList(objects.data(), static_cast<uint32_t>(objects.size()), &list) < 0) {
    return nullptr;
  }
  return list;
}

// The focused row need not be selected.
VdaObject FileViewBridge::GetFocusedListItem() {
  const int focused = NextRow(-1, LVNI_FOCUSED);
  if (focused < 0) return nullptr;
  return ListOfRows({focused});
}

VdaObject FileViewBridge::GetSelectedListItems(int filter) {
  std::vector<int> rows;
  for (int row : SelectedRows()) {
    auto item = ListItem(row);
    if (!item) return nullptr;
    // With filter 3, selected rows of kinds 15, 14 and 2 leave just the last. An unreadable row
    // ends the call before its kind is looked at.
    const uint32_t kind = item->flags & outside::kFileItemKindMask;
    if ((filter & 1) && kind == kParentEntryKind) continue;
    if ((filter & 2) && kind == kServiceEntryKind) continue;
    rows.push_back(row);
  }
  return ListOfRows(rows);
}

VdaObject FileViewBridge::GetSelectedTreeItem() {
  auto item = TreeItem(CurrentTreeItem());
  if (!item) return nullptr;
  VdaObject list = nullptr;
  return VdaCreateList(&item->object, 1, &list) < 0 ? nullptr : list;
}

// A failed call counts as no flags, so a service that cannot answer does not bar operation C.
DWORD FileViewBridge::ServiceItemFlags(LONG selector, VdaObject item) {
  DWORD flags = 0;
  if (!service_ || service_->GetItemFlags(selector, item, &flags) < 0) return 0;
  return flags;
}

// Bits only accumulate, so one row lacking a capability bars the operation for the whole
// selection. Two rows with capabilities 0x03 and 0x01 both allow A; the second bars B (0x02), both
// bar D (0x10) and the 0x2000 operation (0x20), and having two rows adds 0x40.
DWORD FileViewBridge::ListUnavailable() {
  const std::vector<int> rows = SelectedRows();
  // The loop sets nothing for an empty selection, so its four bits are set here.
  DWORD mask = rows.empty() ? kFileOpA | kFileOpB | kFileOpD | kFileOpCapability2000 : 0;
  for (int row : rows) {
    auto item = ListItem(row);
    if (!item) return kFileOpEverything;
    // The parent entry selected alone offers nothing at all. Selected along with other rows, it is
    // judged by its capabilities like the rest.
    if (row == 0 && (item->flags & outside::kFileItemKindMask) == kParentEntryKind &&
        rows.size() == 1) {
      return kFileOpEverything;
    }
    const uint32_t f = item->capabilities;
    if (!(f & kCanA)) mask |= kFileOpA;
    if (!(f & kCanB)) mask |= kFileOpB;
    if (!(f & kCanD)) mask |= kFileOpD;
    if (!(f & kCap2000)) mask |= kFileOpCapability2000;
  }
  // The loop has already read this row and would have returned if it were unreadable; the
  // dereference relies on that.
  if (!(rows.size() == 1 && (ListItem(rows[0])->capabilities & kCapSingle))) {
    mask |= kFileOpSingleItem;
  }
  const int focused = NextRow(-1, LVNI_FOCUSED);
  if (focused < 0) {
    mask |= kFileOpFocusedItem | kFileOpC;
  } else {
    auto item = ListItem(focused);
    if (!item) return kFileOpEverything;
    if (!(item->capabilities & kCanFocusedItem)) mask |= kFileOpFocusedItem;
  }
  // Asked separately because focus and selection can lie on different rows: C needs one row with
  // both, while kFileOpFocusedItem looks at focus alone.
  const int focusedSelected = NextRow(-1, LVNI_FOCUSED | LVNI_SELECTED);
  if (focusedSelected < 0) {
    mask |= kFileOpC;
  } else {
    auto item = ListItem(focusedSelected);
    if (!item) return kFileOpEverything;
    // The service is asked only when the item itself allows C.
    if (!(item->capabilities & kCanC) ||
        (ServiceItemFlags(kListSelector, item->object) & kServiceReportsUnavailable)) {
      mask |= kFileOpC;
    }
  }
  return mask;
}

DWORD FileViewBridge::TreeUnavailable() {
  auto item = TreeItem(CurrentTreeItem());
  if (!item) return kFileOpEverything;
  const uint32_t f = item->capabilities;
  DWORD mask = 0;
  if (!(f & kCanA)) mask |= kFileOpA;
  if (!(f & kCanB)) mask |= kFileOpB;
  if (!(f & kCanFocusedItem)) mask |= kFileOpFocusedItem;
  if (!(f & kCanD)) mask |= kFileOpD;
  // Both capabilities are needed here: 0x2000 without 0x4000 still bars the operation. The list
  // reports 0x4000 through kFileOpSingleItem instead.
  if (!(f & kCap2000) || !(f & kCapSingle)) mask |= kFileOpCapability2000;
  if (!(f & kCanC) ||
      (ServiceItemFlags(kTreeSelector, item->object) & kServiceReportsUnavailable)) {
    mask |= kFileOpC;
  }
  return mask;
}

DWORD FileViewBridge::GetUnavailableOperations() {
  if (!service_) return kFileOpEverything;
  const HWND focus = GetFocus();
  // With the focus outside both views the mask stays full, apart from kFileOpEmptyList, which is
  // cleared below when the list has real entries. That gives 0xFFFFFEFF, so test single bits, as
  // Run does.
  DWORD mask = kFileOpEverything;
  if (list_ && focus == list_) {
    mask = ListUnavailable();
    // Returned at once, because the adjustment below could clear a bit of it.
    if (mask == kFileOpEverything) return mask;
  } else if (tree_ && focus == tree_) {
    mask = TreeUnavailable();
    if (mask == kFileOpEverything) return mask;
  }
  // From here on the bits describe the list, even when the tree has the focus.
  const int count = ListCount();
  bool empty = count == 0;
  // A single row that is the parent entry still counts as an empty list; an unreadable one does
  // not.
  if (count == 1) {
    auto first = ListItem(0);
    empty = first && (first->flags & outside::kFileItemKindMask) == kParentEntryKind;
  }
  mask = empty ? mask | kFileOpEmptyList : mask & ~kFileOpEmptyList;
  const std::vector<int> rows = SelectedRows();
  const bool onlyFirstRow = rows.size() == 1 && rows[0] == 0;
  if (rows.empty() || onlyFirstRow) mask |= kFileOpNoRealSelection;
  return mask;
}

// The message is sent, not posted, so the request can live on the caller's stack and holds the
// owner's text on return. Without an owner the answer is 0, which the callers take as a refusal.
LRESULT FileViewBridge::Ask(UINT code, int operation, const void* data, FileViewRequest* request) {
  *request = FileViewRequest{};
  request->header.hwndFrom = list_ ? list_ : tree_;
  request->header.code = code;
  request->operation = operation;
  request->data = data;
  if (!owner_) return 0;
  return SendMessageW(owner_, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(request));
}

BOOL FileViewBridge::MayRun(int permission) {
  FileViewRequest request;
  return Ask(kFileViewMayRunRequest, permission, nullptr, &request) != 0;
}

void FileViewBridge::MoveFocusAfterOperation(int focused) {
  if (focused <= 0 || !list_) return;
  const int count = ListCount();
  // Focus goes to the row below, or to the one above from the last row: of 5 rows, 2 moves to 3
  // and 4 moves to 3. The count is read after the operation, so if only 3 rows remain, row 4 gives
  // 3, which is out of range, and nothing moves.
  const int next = focused + 1 < count ? focused + 1 : focused - 1;
  if (next < 0 || next >= count) return;
  LVITEMW state{};
  state.mask = LVIF_STATE;
  state.state = LVIS_FOCUSED;
  // The mask limits the change to the focus, so the selection stays as it is.
  state.stateMask = LVIS_FOCUSED;
  SendMessageW(list_, LVM_SETITEMSTATE, static_cast<WPARAM>(next),
               reinterpret_cast<LPARAM>(&state));
}

void FileViewBridge::Run(Operation operation) {
  // What one operation needs: the mask bit that bars it, the number the owner is asked about, and
  // the service's code for each view.
  struct Form {
    DWORD bit;
    int permission;
    LONG listCode;
    LONG treeCode;
  };
  // Indexed by the value of Operation, so the rows must keep the enum's order. A bit of 0, as for
  // kCPlain, skips the availability test.
  static constexpr Form kForms[] = {
      {kFileOpA, 0, 8, 264}, {kFileOpB, 1, 7, 263}, {0, 2, 9, 265},
      {kFileOpC, 2, 9, 265}, {kFileOpD, 4, 11, 11},
  };
  const Form& form = kForms[static_cast<int>(operation)];
  if (!service_) return;
  if (form.bit && (GetUnavailableOperations() & form.bit)) return;
  if (operation == Operation::kCWithItems && (options_ & kFileViewNoRemoveOption)) return;
  // The owner is asked last, so it hears nothing of operations already barred.
  if (!MayRun(form.permission)) return;
  // Read once, after the owner has answered, so that wrapper, code and items all come from the
  // same view.
  const HWND focus = GetFocus();
  // The focused view's wrapper gets ready first (what it selects may change).
  if (list_ && focus == list_ && wrappers_[kListWindow]) {
    wrappers_[kListWindow]->PrepareOperation(operation);
  } else if (tree_ && focus == tree_ && wrappers_[kTreeWindow]) {
    wrappers_[kTreeWindow]->PrepareOperation(operation);
  }
  VdaObject items = nullptr;
  LONG code = 0;
  int focusedRow = -1;
  if (list_ && focus == list_) {
    code = form.listCode;
    // Noted before the operation runs, since the operation may change the rows.
    focusedRow = NextRow(-1, LVNI_FOCUSED);
    if (operation == Operation::kA || operation == Operation::kB || operation == Operation::kD) {
      items = GetSelectedListItems(0);
    } else if (operation == Operation::kCWithItems) {
      // C takes one row, which must be both focused and selected. In the list kCPlain passes no
      // items, while in the tree both forms pass the current item.
      const int row = NextRow(-1, LVNI_FOCUSED | LVNI_SELECTED);
      if (row >= 0) items = ListOfRows({row});
    }
  } else if (tree_ && focus == tree_) {
    code = form.treeCode;
    items = GetSelectedTreeItem();
  } else {
    // kCPlain can get this far with the focus elsewhere, since it skips the availability test.
    return;
  }
  service_->RunOperation(code, items);
  if (items) VdaFreeObject(items);
  if (operation == Operation::kD && list_ && focus == list_) MoveFocusAfterOperation(focusedRow);
}

BOOL FileViewBridge::ShowServiceMessage(const void* data) {
  if (!service_) return FALSE;
  FileViewRequest request;
  if (!Ask(kFileViewMessageRequest, 0, data, &request)) return FALSE;
  // The owner may have filled all 260 units; this ends the text inside the buffer before it is
  // converted.
  request.text[std::size(request.text) - 1] = 0;
  VdaObject text = nullptr;
  if (VdaObjectFromText(request.text, 1, 0, &text) < 0) return FALSE;
  const HRESULT shown = service_->SetMessageText(0, text);
  VdaFreeObject(text);
  // The service is notified only once it has accepted the text.
  if (shown < 0) return FALSE;
  return service_->Notify(kMessageShownCode, data) >= 0;
}

int FileViewBridge::SaveColumnLayout() {
  if (!list_ || !service_) return -1;
  // The type bits are 0 for icon, 1 for report, 2 for small icon and 3 for list, so only the
  // report view gets past the three tests.
  const DWORD view = static_cast<DWORD>(GetWindowLongW(list_, GWL_STYLE)) & LVS_TYPEMASK;
  if (view == 0) return kIconViewCode;
  if (view == kListViewSmallIcon) return kSmallIconViewCode;
  if (view == kListViewList) return kListViewCode;
  // Four horizontal dialog units; after mapping, base.right is their width in pixels in the
  // owner's font. A result of 0 is refused because it divides the widths below.
  RECT base{0, 0, 4, 8};
  if (!owner_ || !MapDialogRect(owner_, &base) || base.right <= 0) return -1;
  const std::vector<VdaObject> columns = Entries(columns_);
  std::vector<VdaObject> copies;
  for (size_t i = 0; i < columns.size(); ++i) {
    // At least 4 bytes, because the width is written over the start of the copy. Working on copies
    // leaves the stored column descriptions unchanged.
    const uint32_t size = std::max<uint32_t>(ObjectSize(columns[i]), sizeof(int32_t));
    VdaObject copy = nullptr;
    if (VdaCreateObject(1, outside::kFileColumnTag, size, &copy) < 0) break;
    std::memcpy(copy, columns[i], ObjectSize(columns[i]));
    const auto pixels = static_cast<int32_t>(SendMessageW(list_, LVM_GETCOLUMNWIDTH, i, 0));
    // With base.right at 7, a column of 105 pixels becomes 60 units; the division drops any
    // remainder.
    const int32_t width = pixels * 4 / base.right;
    std::memcpy(copy, &width, sizeof width);
    copies.push_back(copy);
  }
  VdaObject list = nullptr;
  const bool made = VdaCreateList(copies.data(), static_cast<uint32_t>(copies.size()), &list) >= 0;
  for (VdaObject copy : copies) VdaFreeObject(copy);
  if (!made) return -1;
  // Entry i is the column shown at position i. If the control gives no order, the columns are
  // numbered 0, 1, 2 and so on.
  std::vector<int> order(copies.size());
  if (order.empty() || !SendMessageW(list_, LVM_GETCOLUMNORDERARRAY, order.size(),
                                     reinterpret_cast<LPARAM>(order.data()))) {
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  }
  service_->SetColumnLayout(0, context_, list, order.data());
  VdaFreeObject(list);
  service_->UpdateLayout(0, 0);
  return kReportViewCode;
}

BOOL FileViewBridge::GetSelectionData(VdaObject* data, LONG* length) {
  if (!service_) return FALSE;
  return service_->GetSelectionData(0, data, length) >= 0;
}

BOOL FileViewBridge::PostItemList(HWND window, WPARAM wParam, VdaObject list) {
  // Taken before posting, because a receiver on another thread may drop its reference before
  // PostMessageW returns.
  if (!list || VdaAddObjectReference(list) < 0) return FALSE;
  if (PostMessageW(window, kFileViewItemListMessage, wParam, reinterpret_cast<LPARAM>(list))) {
    return TRUE;
  }
  VdaFreeObject(list);
  return FALSE;
}

BOOL FileViewBridge::GetRowText(LONG row, std::string* text) {
  VdaObject object = nullptr;
  if (!service_ || !text || service_->GetRowText(0, row, &object) < 0 || !object) return FALSE;
  const uint32_t units = ObjectSize(object);
  std::u16string wide(static_cast<const char16_t*>(object), units);
  VdaFreeObject(object);
  // Without a terminator find gives the largest size value, and the minimum turns that into the
  // full length.
  wide.resize(std::min(wide.find(u'\0'), wide.size()));
  auto converted = win::WideToAnsi(wide);
  if (!converted) return FALSE;
  *text = std::move(*converted);
  return TRUE;
}

BOOL FileViewBridge::GetCurrentFolder(std::u16string* folder) {
  VdaObject object = nullptr;
  // On any of these failures the caller's folder is left as it was.
  if (!service_ || !folder || service_->GetCurrentFolder(0, &object) < 0 || !object) return FALSE;
  folder->assign(static_cast<const char16_t*>(object), ObjectSize(object));
  folder->resize(std::min(folder->find(u'\0'), folder->size()));
  VdaFreeObject(object);
  return TRUE;
}

BOOL FileViewBridge::SetText(const char* text, LONG value) {
  if (!service_ || !text) return FALSE;
  // A length of -1 counts the terminator as well: "abc" gives 4 and an empty text 1, so 0 can only
  // mean a failed conversion.
  const int units = MultiByteToWideChar(CP_OEMCP, 0, text, -1, nullptr, 0);
  if (units <= 0) return FALSE;
  std::u16string wide(static_cast<size_t>(units), u'\0');
  MultiByteToWideChar(CP_OEMCP, 0, text, -1, wide.data(), units);
  VdaObject object = nullptr;
  if (VdaObjectFromText(wide.c_str(), 1, 0, &object) < 0) return FALSE;
  const HRESULT hr = service_->SetText(0, object, value);
  VdaFreeObject(object);
  return hr >= 0;
}

BOOL FileViewBridge::SetMode(LONG value) { return service_ && service_->SetMode(0, value) >= 0; }

FileViewWindowRef::FileViewWindowRef(FileViewBridge* bridge, FileViewBridge::AttachKind kind,
                                     HWND window, HWND owner, bool acceptDrops)
    : bridge_(bridge), kind_(kind) {
  bridge_->Attach(kind, window, owner);
  // A later wrapper of the same kind takes over the slot, which is why the slot is compared with
  // this before it is cleared.
  bridge_->wrappers_[kind] = this;
  if (acceptDrops && kind == FileViewBridge::kListWindow) {
    dropTarget_ = new COleDropTarget;
    if (!dropTarget_->Register(window)) {
      delete dropTarget_;
      if (bridge_->wrappers_[kind_] == this) bridge_->wrappers_[kind_] = nullptr;
      dropTarget_ = nullptr;
    }
  }
}

FileViewWindowRef::~FileViewWindowRef() {
  // The target's destruction revokes its registration.
  delete dropTarget_;
  if (bridge_->wrappers_[kind_] == this) bridge_->wrappers_[kind_] = nullptr;
  bridge_->Detach(kind_);
  // Comes last because it may delete the bridge, which the lines above still use.
  bridge_->Release();
}
