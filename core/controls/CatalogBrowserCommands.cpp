// The controller's operations the file dialogs and the toolbars call:
// starting the source, the view type and column widths, the selection as
// item lists, the command-state mask and the clipboard and delete
// commands, the tree's and the combo's attach, the last release, and the
// source's text and selection accessors.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "CatalogBrowser.h"
#include "CatalogListView.h"
#include "CatalogLocationCombo.h"
#include "CatalogObjects.h"
#include "CatalogSink.h"
#include "CatalogTreeView.h"
#include "bwvda/VdaFolderInfo.h"
#include "../commondialogs/FileBaseDialog.h"
#include "win/Dialog.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Text.h"
#include "win/TreeView.h"
#include "win/Window.h"

namespace {

// Capability flags of items and nodes (their word 2) the mask reads.
constexpr uint32_t kCanCopy = 0x01;
constexpr uint32_t kCanCut = 0x02;
constexpr uint32_t kCanRename = 0x10;
constexpr uint32_t kCanDelete = 0x20;
constexpr uint32_t kCanPaste = 0x100;
constexpr uint32_t kCanShare = 0x2000;
// Counts for a lone target: ListCommandState reads it when exactly one row is selected,
// TreeCommandState together with kCanShare.
constexpr uint32_t kCanAlone = 0x4000;
// QueryItem's flag that refuses a paste onto the item.
constexpr DWORD kRefusesPaste = 0x2000;
// The status flags' bit that refuses a paste onto the focused item.
constexpr uint32_t kStatusNoPaste = 0x2000;
// Every bit set also stands for a view without a usable target; CommandState hands it on as it is,
// without adding its own bits.
constexpr DWORD kEverything = 0xFFFFFFFFu;

enum Operation { kCopy = 0, kCut = 1, kPaste = 2, kDelete = 4 };
// Bits of the disabled-command mask.
constexpr DWORD kNoCut = 0x02;
constexpr DWORD kNoPaste = 0x04;
// The mask numbers its bits differently from the capability flags: 0x10 is delete here but rename
// in kCanRename, and the capability to delete is 0x20.
constexpr DWORD kNoDelete = 0x10;
constexpr DWORD kNoSharing = 0x20;

// Returns a new list the caller has to give back, or null when the library refuses. RunCommand and
// PasteItems put theirs in a CatalogHeld for that.
VdaObject ListOf(const std::vector<VdaObject>& objects) {
  VdaObject list = nullptr;
  if (VdaCreateList(objects.data(), static_cast<uint32_t>(objects.size()), &list) < 0) {
    return nullptr;
  }
  return list;
}

}  // namespace

// From here on the source reports to the sink, until OnDestroy advises a null sink in its place.
void CCatalogBrowser::Start() {
  if (source_ && sink_) source_->Advise(0, static_cast<ICatalogSink*>(sink_));
}

namespace {
// StateBlockFolder compares it for equality, so changing it makes blocks saved earlier unreadable.
constexpr uint16_t kStateBlockVersion = 1;
}  // namespace

// The block is a two-byte version, the current folder in UTF-16 and its NUL. An unknown or empty
// folder gives an empty vector, which StateBlockFolder refuses.
std::vector<uint8_t> CCatalogBrowser::StateBlock() {
  std::u16string folder;
  if (!CurrentFolder(&folder) || folder.empty()) return {};
  // A folder of four characters takes 2 + (4 + 1) * 2 = 12 bytes.
  std::vector<uint8_t> block(sizeof kStateBlockVersion + (folder.size() + 1) * sizeof(char16_t));
  std::memcpy(block.data(), &kStateBlockVersion, sizeof kStateBlockVersion);
  std::memcpy(block.data() + sizeof kStateBlockVersion, folder.c_str(),
              (folder.size() + 1) * sizeof(char16_t));
  return block;
}

// Makes all its checks before it writes *folder, so a refusal leaves that string untouched. folder
// may be null when just the verdict counts.
bool CCatalogBrowser::StateBlockFolder(const std::vector<uint8_t>& block, std::u16string* folder) {
  // With the two-byte header the shortest block accepted has 6 bytes; one of 12 bytes holds (12 -
  // 2) / 2 = 5 units, NUL included.
  constexpr size_t kHeader = sizeof kStateBlockVersion;
  // The version, at least one character and the NUL, in whole characters.
  if (block.size() < kHeader + 2 * sizeof(char16_t) || (block.size() - kHeader) % 2 != 0) {
    return false;
  }
  uint16_t version = 0;
  // Copied out because a byte buffer promises no alignment for a uint16_t.
  std::memcpy(&version, block.data(), sizeof version);
  if (version != kStateBlockVersion) return false;
  std::u16string text((block.size() - kHeader) / sizeof(char16_t), u'\0');
  std::memcpy(text.data(), block.data() + kHeader, text.size() * sizeof(char16_t));
  if (text.back() != u'\0') return false;
  // The last unit is known to be a NUL, so find cannot fail. Cutting at the first one also drops
  // whatever follows an earlier NUL.
  text.resize(text.find(u'\0'));
  if (text.empty()) return false;
  if (folder) *folder = std::move(text);
  return true;
}

BOOL CCatalogBrowser::RestoreState(const std::vector<uint8_t>& block) {
  std::u16string folder;
  if (!source_ || !StateBlockFolder(block, &folder)) return FALSE;
  return Navigate(kCatalogGoToPath, folder.data());
}

// The widths can be read only while the list is still in report view, so they are saved before the
// source is asked for another type. A failed save does not stop the switch.
LONG CCatalogBrowser::SetViewType(LONG type) {
  SaveColumns();
  return source_ ? source_->SetViewType(0, type) : E_FAIL;
}

// Returns 0 when there is nothing to save (no column set, no list window or another view type) and
// when the new list cannot be made, otherwise the source's own result.
LONG CCatalogBrowser::SaveColumns() {
  if (!source_ || !columnSet_ || !ListHasWindow() ||
      (list_->GetStyle() & LVS_TYPEMASK) != LVS_REPORT) {
    return 0;
  }
  const std::vector<VdaObject> columns = CatalogListEntries(columnList_);
  VdaObject list = nullptr;
  if (VdaCreateObject(1, kVdaTagList,
                      kVdaListHeaderBytes + static_cast<uint32_t>(columns.size() * sizeof(VdaObject)),
                      &list) < 0) {
    return 0;
  }
  CatalogHeld listGuard{list};
  int base = 0;
  if (owner_ && owner_->m_hWnd) {
    // Four horizontal dialog units are one average character width of the dialog's font, so
    // units.right becomes that width in pixels. Without an owner window, or when the mapping
    // fails, base stays 0 and the widths are stored as 0.
    RECT units{0, 0, 4, 8};
    if (MapDialogRect(owner_->m_hWnd, &units)) base = units.right;
  }
  VdaObject* slots = CatalogListSlots(list);
  uint32_t count = 0;
  for (size_t j = 0; j < columns.size(); ++j) {
    VdaObject copy = nullptr;
    // A column that cannot be copied ends the loop instead of being skipped: slot j has to stay
    // the list view's column j.
    if (!CatalogRecordOf<VdaCatalogColumn>(columns[j], kVdaTagCatalogColumn) ||
        VdaDuplicateObject(columns[j], &copy) < 0) {
      break;
    }
    const auto pixels = static_cast<int32_t>(list_->SendMessage(LVM_GETCOLUMNWIDTH, j));
    // The width goes into the copy, not into the record columnList_ holds. At base 6 a column of
    // 120 pixels becomes 120 * 4 / 6 = 80 dialog units; OnSetColumns converts the other way.
    static_cast<VdaCatalogColumn*>(copy)->width = base > 0 ? pixels * 4 / base : 0;
    slots[count++] = copy;
    std::memcpy(list, &count, sizeof count);
  }
  std::vector<int32_t> order(count);
  // Starts as the plain left-to-right order, which stays if the list view does not fill the array.
  for (uint32_t j = 0; j < count; ++j) order[j] = static_cast<int32_t>(j);
  if (count) list_->SendMessage(LVM_GETCOLUMNORDERARRAY, count, reinterpret_cast<LPARAM>(order.data()));
  return source_->SaveColumns(0, columnSet_, list, order.data());
}

// Bit 1 of flags leaves out the parent row, bit 2 the special rows. The result is a new list for
// the caller to give back, or null without a selection.
VdaObject CCatalogBrowser::SelectedItems(int flags) {
  if (!ListHasWindow() || !items_) return nullptr;
  const std::vector<int> rows = SelectedRows();
  if (rows.empty()) return nullptr;
  std::vector<VdaObject> objects;
  for (int row : rows) {
    const VdaCatalogItem* item = Item(row);
    // One selected row without a record voids the whole result, so no command runs on part of a
    // selection.
    if (!item) return nullptr;
    const uint32_t kind = item->kind & 0xF;
    if ((flags & 1) && kind == kCatalogKindParent) continue;
    if ((flags & 2) && kind == kCatalogKindSpecial) continue;
    objects.push_back(ItemObject(row));
  }
  return ListOf(objects);
}

VdaObject CCatalogBrowser::FocusedItem() {
  VdaObject item = ItemObject(FocusedRow());
  return item && Item(FocusedRow()) ? ListOf({item}) : nullptr;
}

// The drop highlight comes before the caret: a tree view marks a right-clicked node that way while
// the caret stays on another, and a command then means the marked one.
HTREEITEM CCatalogBrowser::CurrentTreeItem() const {
  if (!tree_ || !tree_->m_hWnd) return nullptr;
  auto item = reinterpret_cast<HTREEITEM>(tree_->SendMessage(TVM_GETNEXTITEM, TVGN_DROPHILITE));
  if (!item) item = reinterpret_cast<HTREEITEM>(tree_->SendMessage(TVM_GETNEXTITEM, TVGN_CARET));
  return item;
}

// InsertNodeItem puts the node's index in the item's lParam, and this reads it back. The range
// check covers the array's bounds; the slot itself may still be empty, so callers go on to ask
// Node.
int CCatalogBrowser::NodeIndexOf(HTREEITEM item) const {
  if (!item || !tree_ || !tree_->m_hWnd) return -1;
  TVITEMW query{};
  query.mask = TVIF_PARAM;
  query.hItem = item;
  if (!tree_->SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&query))) return -1;
  return query.lParam >= 0 && query.lParam < NodeCount() ? static_cast<int>(query.lParam) : -1;
}

VdaObject CCatalogBrowser::CurrentNode() {
  const int index = NodeIndexOf(CurrentTreeItem());
  return Node(index) ? ListOf({NodeObject(index)}) : nullptr;
}

LONG CCatalogBrowser::Release() {
  // Kept in a local because views_ is gone once the object has deleted itself. No member may be
  // touched after that point.
  const LONG left = --views_;
  if (left == 0) {
    // The window may have gone first (with its parent); the controller
    // still ends with its views' last reference.
    if (m_hWnd) DestroyWindow();
    delete this;
  }
  return left;
}

// Returns 1 when the control was subclassed now and 0 both for a view that already had its window,
// which is still bound, and for a failure, which binds nothing.
int CCatalogBrowser::AttachTree(CCatalogTreeView* tree, UINT id, CWnd* parent) {
  if (!tree) return 0;
  const int subclassed = SubclassView(tree, id, parent);
  if (subclassed < 0) return 0;
  tree->SetController(this);
  Bind(kTreeView, tree, parent);
  // The drop target is checked first so that attaching the same tree again does not enable
  // dragging twice.
  if ((tree->Options() & 1) && !tree->DropTarget()) tree->EnableDragDrop(TRUE);
  return subclassed;
}

int CCatalogBrowser::AttachCombo(CCatalogLocationCombo* combo, UINT id, CWnd* parent) {
  if (!combo) return 0;
  const int subclassed = SubclassView(combo, id, parent);
  if (subclassed < 0) return 0;
  combo->SetController(this);
  Bind(kComboView, combo, parent);
  return subclassed;
}

// Answers 0 for a view that already has a window, 1 after subclassing the dialog control id, and
// -1 when the parent, the control or the subclassing fails.
int CCatalogBrowser::SubclassView(CWnd* view, UINT id, CWnd* parent) {
  if (view->m_hWnd) return 0;
  HWND item = parent && parent->m_hWnd ? GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
  if (!item || !view->SubclassWindow(item)) return -1;
  return 1;
}

void CCatalogBrowser::Bind(int kind, CWnd* view, CWnd* parent) {
  // A view holds the controller once, however often it is attached.
  const CWnd* held = kind == kListView ? static_cast<CWnd*>(list_)
                     : kind == kTreeView ? static_cast<CWnd*>(tree_)
                                         : static_cast<CWnd*>(combo_);
  if (held != view) AddRef();
  AttachView(kind, view);
  // The owner is the view's real parent window when a CWnd is mapped to it, else the parent the
  // caller named.
  CWnd* owner = CWnd::FromHandlePermanent(::GetParent(view->m_hWnd));
  SetOwner(owner ? owner : parent);
}

// Builds the mask of disabled commands: 0x01 copy, 0x02 cut, 0x04 paste, 0x08 rename, 0x10 delete,
// 0x20 sharing, and 0x40 unless a single row with kCanAlone is selected. CommandState has checked
// the source and the list window before it calls this.
DWORD CCatalogBrowser::ListCommandState() {
  const std::vector<int> rows = SelectedRows();
  // No selection starts at 0x33. With no focused row either, the steps below add 0x40 and 0x0C,
  // which makes 0x7F.
  DWORD mask = rows.empty() ? kCanCopy | kCanCut | 0x10 | 0x20 : 0;
  if (rows.size() == 1 && rows[0] == 0 && ItemKind(0) == static_cast<int>(kCatalogKindParent)) {
    return kEverything;
  }
  for (int row : rows) {
    const VdaCatalogItem* item = Item(row);
    if (!item) return kEverything;
    // Selected along with other rows, the parent row does not count: its missing flags would
    // disable the commands for the rest.
    if (row == 0 && (item->kind & 0xF) == kCatalogKindParent) continue;
    if (!(item->flags & kCanCopy)) mask |= 0x01;
    if (!(item->flags & kCanCut)) mask |= 0x02;
    if (!(item->flags & kCanDelete)) mask |= 0x10;
    if (!(item->flags & kCanShare)) mask |= 0x20;
  }
  if (!(rows.size() == 1 && (ItemFlags(rows[0]) & kCanAlone))) mask |= 0x40;
  const int focused = FocusedRow();
  if (focused < 0) {
    mask |= 0x0C;
  } else if (!(ItemFlags(focused) & kCanRename)) {
    mask |= 0x08;
  }
  // A paste needs one row that has the focus and is selected too; a row with just one of the two
  // does not take it.
  const int both = static_cast<int>(
      list_->SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED | LVNI_SELECTED));
  if (both < 0 || !(ItemFlags(both) & kCanPaste)) {
    mask |= 0x04;
  } else {
    DWORD flags = 0;
    // A failed query leaves paste enabled; only an answer that carries the refusing flag turns it
    // off.
    if (source_->QueryItem(0, ItemObject(both), &flags) >= 0 && (flags & kRefusesPaste)) {
      mask |= 0x04;
    }
  }
  return mask;
}

DWORD CCatalogBrowser::TreeCommandState() {
  const int index = NodeIndexOf(CurrentTreeItem());
  const VdaCatalogNode* node = Node(index);
  if (!node) return kEverything;
  const uint32_t f = node->flags;
  DWORD mask = 0;
  if (!(f & kCanCopy)) mask |= 0x01;
  if (!(f & kCanCut)) mask |= 0x02;
  if (!(f & kCanRename)) mask |= 0x08;
  if (!(f & kCanDelete)) mask |= 0x10;
  // A node is a single target by nature, so the lone-target flag is folded into the sharing bit
  // here and 0x40 is not used.
  if (!(f & kCanShare) || !(f & kCanAlone)) mask |= 0x20;
  DWORD flags = 0;
  // The tree asks with 256 where the list asks with 0. The source is not asked at all when the
  // node lacks kCanPaste.
  if (!(f & kCanPaste) ||
      (source_->QueryItem(256, NodeObject(index), &flags) >= 0 && (flags & kRefusesPaste))) {
    mask |= 0x04;
  }
  return mask;
}

DWORD CCatalogBrowser::CommandState() {
  if (!source_) return kEverything;
  const HWND focus = GetFocus();
  const bool treeAttached = tree_ && tree_->m_hWnd;
  DWORD mask = kEverything;
  // The list answers when it has the focus, or whenever no tree is attached. With both attached
  // and the focus elsewhere the mask stays at kEverything.
  if (ListHasWindow() && (focus == list_->m_hWnd || !treeAttached)) {
    mask = ListCommandState();
  } else if (treeAttached && focus == tree_->m_hWnd) {
    mask = TreeCommandState();
  }
  if (mask == kEverything) return mask;
  const int rows = ListHasWindow() ? static_cast<int>(list_->SendMessage(LVM_GETITEMCOUNT)) : 0;
  if (rows == 0 || (rows == 1 && ItemKind(0) == static_cast<int>(kCatalogKindParent))) {
    mask |= 0x100;
  }
  const std::vector<int> selected = SelectedRows();
  if (selected.empty() || (selected.size() == 1 && selected[0] == 0)) mask |= 0x80;
  return mask;
}

// Adds to *flags without clearing bits the caller set. The return value tells whether sharing is
// disabled and comes from the view's own mask, before the dialog's and the status flags'
// additions.
BOOL CCatalogBrowser::MergeCommandFlags(DWORD* flags) {
  const DWORD mask = CommandState();
  DWORD merged = mask;
  if (const auto* dialog = dynamic_cast<const CBxFileBaseDialog*>(owner_)) {
    const CBxFilePreviewState& state = dialog->PreviewState();
    if (state.pending || state.busy || dialog->BusyBits()) merged |= kNoCut | kNoPaste | kNoDelete;
  }
  if (statusFlags_ & kStatusNoPaste) merged |= kNoPaste;
  if (flags) *flags |= merged;
  return (mask & kNoSharing) ? TRUE : FALSE;
}

void CCatalogBrowser::ClearCutMarks() {
  if (ListHasWindow()) {
    // The search starts after the row it is given, so clearing a row's mark does not disturb the
    // walk; -1 starts it before row 0.
    for (int row = static_cast<int>(list_->SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_CUT));
         row >= 0; row = static_cast<int>(list_->SendMessage(LVM_GETNEXTITEM, row, LVNI_CUT))) {
      LVITEMW state{};
      state.stateMask = LVIS_CUT;
      list_->SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
    }
  }
  if (tree_ && tree_->m_hWnd && tree_->CutNode()) {
    TVITEMW item{};
    item.mask = TVIF_STATE;
    item.hItem = tree_->CutNode();
    item.stateMask = TVIS_CUT;
    tree_->SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // Forgotten once unmarked, so a later call does not address an item that may have been deleted
    // since.
    tree_->ForgetCutNode();
  }
}

// Runs source command code (list focused) or treeCode (tree focused) on
// what the focused view selects, after the checks every command makes.
void CCatalogBrowser::RunCommand(int operation, DWORD refusedBit, LONG code, LONG treeCode) {
  if (!source_) return;
  if (refusedBit && (CommandState() & refusedBit)) return;
  if (!Query(operation)) return;
  const HWND focus = GetFocus();
  const bool onList = ListHasWindow() && focus == list_->m_hWnd;
  const bool onTree = tree_ && tree_->m_hWnd && focus == tree_->m_hWnd;
  if (!onList && !onTree) return;
  // A copy ends a pending cut, so rows and nodes still drawn as cut must lose that look first.
  if (operation == kCopy) ClearCutMarks();
  if (operation == kCut) {
    if (onList) {
      list_->MarkSelectionCut();
    } else {
      tree_->MarkNodeCut();
    }
  }
  // Flag 0 keeps parent and special rows in the list. The result can be null, and the command is
  // then sent with no items.
  VdaObject items = onList ? SelectedItems(0) : CurrentNode();
  CatalogHeld guard{items};
  source_->Command(onList ? code : treeCode, items);
  if (operation == kDelete && onList && IsOldWindowsNT() && SelectedRows().empty()) {
    // Old list views leave no selection after a delete: the row before
    // the focused one takes it.
    const int row = std::max(FocusedRow() - 1, 0);
    LVITEMW state{};
    state.state = LVIS_SELECTED | LVIS_FOCUSED;
    state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    list_->SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&state));
  }
}

// The tree's code is the list's plus 256: 8 and 264 to copy, 7 and 263 to cut. Delete uses 11 for
// both.
void CCatalogBrowser::CopyItems() { RunCommand(kCopy, 0x01, 8, 264); }
void CCatalogBrowser::CutItems() { RunCommand(kCut, 0x02, 7, 263); }
void CCatalogBrowser::DeleteItems() { RunCommand(kDelete, 0x10, 11, 11); }

// Three targets: the current node when the tree has the focus, the current folder when the list
// has it with nothing selected, else the focused row.
void CCatalogBrowser::PasteItems() {
  if (!source_) return;
  const HWND focus = GetFocus();
  const bool onList = ListHasWindow() && focus == list_->m_hWnd;
  const bool onTree = tree_ && tree_->m_hWnd && focus == tree_->m_hWnd;
  if (onTree) {
    if (!Query(kPaste)) return;
    VdaObject node = CurrentNode();
    CatalogHeld guard{node};
    source_->Command(265, node);
    return;
  }
  if (!onList) return;
  if (SelectedRows().empty()) {
    PasteIntoCurrentFolder();
    return;
  }
  // Onto the focused item.
  if ((CommandState() & 0x04) || (statusFlags_ & kStatusNoPaste) || !Query(kPaste)) return;
  // With 0x04 clear in the list's mask the focused row is selected and has kCanPaste, so this is
  // the row that was checked.
  VdaObject item = FocusedItem();
  CatalogHeld guard{item};
  source_->Command(9, item);
}

// A null object with code 9 is how the source is told to paste into the folder itself and not onto
// an item.
void CCatalogBrowser::PasteIntoCurrentFolder() {
  if (source_ && Query(kPaste)) source_->Command(9, nullptr);
}

BOOL CCatalogBrowser::NavigateObject(VdaObject object) {
  return NavigateWith(kCatalogGoToObject, object, false);
}

uint32_t CCatalogBrowser::StatusFlags() const { return statusFlags_; }

BOOL CCatalogBrowser::SetMyhome(const std::u16string& path) {
  return VdaSetFolderInfo(kVdaFolderCurrentMyhome, path.c_str()) >= 0;
}

BOOL CCatalogBrowser::SelectionData(VdaObject* data, LONG* length) {
  return source_ && source_->GetSelectionData(0, data, length) >= 0;
}

// *text changes only on success; a text that does not convert to the ANSI code page counts as a
// failure.
BOOL CCatalogBrowser::RowText(LONG row, std::string* text) {
  VdaObject object = nullptr;
  if (!source_ || !text || source_->GetRowText(0, row, &object) < 0 || !object) return FALSE;
  CatalogHeld guard{object};
  auto converted = win::WideToAnsi(CatalogObjectText(object));
  if (!converted) return FALSE;
  *text = std::move(*converted);
  return TRUE;
}

// An empty folder text still returns TRUE, which is why StateBlock tests for it separately.
BOOL CCatalogBrowser::CurrentFolder(std::u16string* folder) {
  VdaObject object = nullptr;
  if (!source_ || !folder || source_->GetCurrentFolder(0, &object) < 0 || !object) return FALSE;
  CatalogHeld guard{object};
  *folder = CatalogObjectText(object);
  return TRUE;
}

// The text passes through CatalogOemText before it becomes an object, and that object is given
// back whether SetText succeeds or not.
BOOL CCatalogBrowser::SetSourceText(const char* text, LONG value) {
  if (!source_ || !text) return FALSE;
  VdaObject object = nullptr;
  if (VdaObjectFromText(CatalogOemText(text).c_str(), 1, 0, &object) < 0) return FALSE;
  CatalogHeld guard{object};
  return source_->SetText(0, object, value) >= 0;
}

BOOL CCatalogBrowser::SetSourceMode(LONG value) {
  return source_ && source_->SetMode(0, value) >= 0;
}
