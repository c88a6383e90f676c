// The controller window's handlers of what the sink posts. Each frees its
// block and gives back the references it was handed on every way out; a
// block naming rows or nodes beyond the arrays, a null object or a missing
// view ends a handler quietly.
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CatalogBrowser.h"
#include "CatalogListView.h"
#include "CatalogLocationCombo.h"
#include "CatalogObjects.h"
#include "CatalogSink.h"
#include "CatalogTreeView.h"
#include "win/Font.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Paint.h"
#include "win/Paths.h"
#include "win/Text.h"
#include "win/TreeView.h"
#include "win/Window.h"

namespace {

// Tested in an item's changeMask by OnUpdateItem, which reads a column's change as the bit 1 <<
// kind.
constexpr uint32_t kIconChanged = 1u << 30;
constexpr int kListTextMargin = 24;
constexpr UINT kNodeInsertMask = TVIF_TEXT | TVIF_IMAGE | TVIF_PARAM | TVIF_SELECTEDIMAGE |
                                 TVIF_CHILDREN;  // 0x67
constexpr UINT kNodeUpdateMask = TVIF_TEXT | TVIF_CHILDREN;  // 0x41
// TVIF_STATE makes the tree take the overlay InsertNodeItem fills in; under kNodeInsertMask the
// tree ignores those state fields.
constexpr UINT kNodesInsertMask = kNodeInsertMask | TVIF_STATE;  // 0x6F
constexpr UINT kOverlayMask = 0xF00;
// The first and the last message the sink posts.
constexpr UINT kFirstSinkMessage = 0x432;
// OnDestroy drains exactly this range. A sink message numbered outside it would leave its block
// unfreed when the window goes.
constexpr UINT kLastSinkMessage = 0x44A;

// A count of -1 becomes 1, which gives the node its expand button. Passed on as it is, -1 would be
// I_CHILDRENCALLBACK and the tree would ask its parent for the value.
int ChildrenOf(const VdaCatalogNode& node) { return node.childCount == -1 ? 1 : node.childCount; }

HTREEITEM InsertPlace(LONG_PTR value) { return reinterpret_cast<HTREEITEM>(value); }

bool IsRootParent(LONG parent) { return parent == kCatalogRootParent || parent == -1; }

// The callback text stores nothing in the list view; setting it again makes the list ask for the
// text afresh when it draws the row.
void ResetRowText(HWND list, int row) {
  LVITEMW item{};
  item.iSubItem = 0;
  item.pszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

void SetRowState(HWND list, int row, UINT state, UINT mask) {
  LVITEMW item{};
  item.stateMask = mask;
  item.state = state;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Rows stand in one column at x 0: with a height of 17, row 5 goes to y 85.
void PlaceRow(HWND list, int row, int height) {
  SendMessageW(list, LVM_SETITEMPOSITION, static_cast<WPARAM>(row), MAKELPARAM(0, row * height));
}

}  // namespace

bool CCatalogBrowser::ListHasWindow() const { return list_ && list_->m_hWnd; }

// The list must have its window, which the callers check. Without a device context the width is 0.
int CCatalogBrowser::ListTextWidth(const std::u16string& text) const {
  HDC dc = GetDC(list_->m_hWnd);
  if (!dc) return 0;
  // A new device context holds the system font, so the list's own font is selected for the
  // measuring and the old one put back before the release.
  auto font = reinterpret_cast<HFONT>(list_->SendMessage(WM_GETFONT));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  if (old) SelectObject(dc, old);
  ReleaseDC(list_->m_hWnd, dc);
  return extent.cx;
}

int CCatalogBrowser::FocusedRow() const {
  if (!ListHasWindow()) return -1;
  return static_cast<int>(list_->SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                             LVNI_FOCUSED));
}

HTREEITEM CCatalogBrowser::NodeHandle(int index) const {
  const VdaCatalogNode* node = Node(index);
  return node ? static_cast<HTREEITEM>(node->handle) : nullptr;
}

// Grows (or makes) a list held in slot to count entries, new ones empty.
// A count whose bytes an object cannot hold (its size is 32 bits) is
// refused and the list left as it was.
static bool GrowList(VdaObject* slot, uint32_t count) {
  // An array is never shortened here. Its bytes may reach further than its count, as OnUpdateItem
  // arranges for expected rows, and then no append is needed. Pointers to the slots have to be
  // taken after this call, as growing can move the object.
  const uint32_t have = CatalogListCount(*slot);
  if (*slot && have >= count) return true;
  // Counted in 64 bits: with 8-byte slots 0x20000000 entries take 2^32 bytes, which would wrap to
  // 0 in 32 bits and pass for a tiny list.
  const uint64_t bytes = uint64_t{kVdaListHeaderBytes} + uint64_t{count} * sizeof(VdaObject);
  if (bytes > UINT32_MAX) return false;
  const auto need = static_cast<uint32_t>(bytes);
  if (!*slot) {
    if (VdaCreateObject(1, kVdaTagList, need, slot) < 0) {
      *slot = nullptr;
      return false;
    }
  } else {
    uint32_t size = 0;
    VdaGetObjectSize(*slot, &size);
    if (size < need && VdaObjectAppend(slot, nullptr, need - size) < 0) {
      // A failed append costs the whole list: the slot ends up null, and the browser has no rows
      // or nodes until new ones come.
      VdaFreeObject(std::exchange(*slot, nullptr));
      return false;
    }
  }
  std::memcpy(*slot, &count, sizeof count);
  return true;
}

bool CCatalogBrowser::GrowItems(uint32_t count) { return GrowList(&items_, count); }
bool CCatalogBrowser::GrowNodes(uint32_t count) { return GrowList(&nodes_, count); }

// A copy of a list the controller owns alone, its count cut to what its
// bytes hold; null when the library refuses.
static VdaObject OwnCopy(VdaObject list) {
  VdaObject copy = nullptr;
  if (VdaDuplicateObject(list, &copy) < 0) return nullptr;
  const uint32_t count = CatalogListCount(copy);
  std::memcpy(copy, &count, sizeof count);
  return copy;
}

void CCatalogBrowser::InsertRows(int first, int end, int* widest) {
  HWND list = list_->m_hWnd;
  // The rows come at the list's end, with callback texts; a folder of many
  // thousand rows goes in at once, the list laid out once for all.
  const int rows = static_cast<int>(list_->SendMessage(LVM_GETITEMCOUNT));
  // first has to be the list's present row count, or nothing is inserted; the new rows could not
  // get the numbers first to end - 1 otherwise.
  if (first != rows || end <= first) return;
  if (BwListViewAppendCallbackItems(list, end - first) < 0) return;
  const bool listStyle = (list_->GetStyle() & LVS_TYPEMASK) == LVS_LIST;
  // View modes 3 and 4 both show small icons, where each row is given its position by hand.
  const bool smallIcons = viewMode_ == 3 || viewMode_ == 4;
  if (!listStyle && !smallIcons) return;
  const int height = smallIcons ? RowHeight() : 0;
  for (int row = first; row < end; ++row) {
    if (listStyle) {
      if (const VdaCatalogItem* item = Item(row)) {
        const std::u16string name = CatalogRecordText(ItemObject(row), item->columns[1]);
        *widest = std::max(*widest, ListTextWidth(name) + kListTextMargin);
      }
    }
    if (smallIcons) PlaceRow(list, row, height);
  }
}

// Replaces the report view's columns and the two objects SaveColumns later works from. A block
// that comes in another view mode is dropped.
LRESULT CCatalogBrowser::OnSetColumns(WPARAM, LPARAM lParam) {
  std::unique_ptr<CatalogColumnsBlock> block(reinterpret_cast<CatalogColumnsBlock*>(lParam));
  if (!block) return 0;
  // Both references are held before the first check, so each early return gives them back.
  CatalogHeld set{block->set};
  CatalogHeld list{block->list};
  if (!ListHasWindow() || viewMode_ != 2 || block->count < 0 ||
      static_cast<size_t>(block->count) > block->descriptors.size()) {
    return 0;
  }
  VdaFreeObject(std::exchange(columnSet_, set.Take()));
  VdaFreeObject(std::exchange(columnList_, list.Take()));
  columnCount_ = block->count;
  // OnUpdateItem looks up these kinds to find the cells an item's change bits mean.
  columnKinds_.assign(static_cast<size_t>(block->count), 0);
  for (int j = 0; j < block->count; ++j) columnKinds_[j] = block->descriptors[j].kind;
  // Deleting column 0 moves the others down, so the loop runs until the list view reports that
  // none is left.
  while (list_->SendMessage(LVM_DELETECOLUMN, 0)) {
  }
  std::vector<int> order(static_cast<size_t>(block->count));
  for (int j = 0; j < block->count; ++j) {
    const CatalogColumnRecord& record = block->descriptors[j];
    LVCOLUMNW column{};
    column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    column.fmt = record.format & 0xF;
    // Record widths are in dialog units, the unit SaveColumns stores; only the horizontal part of
    // the conversion is used.
    column.cx = DialogToPixels(SIZE{record.width, 0}).cx;
    column.pszText = const_cast<LPWSTR>(record.heading ? record.heading : u"");
    column.iSubItem = j;
    list_->SendMessage(LVM_INSERTCOLUMNW, static_cast<WPARAM>(j), reinterpret_cast<LPARAM>(&column));
    order[j] = record.order;
  }
  if (list_->ExtendedStyles() && !order.empty()) {
    list_->SendMessage(LVM_SETCOLUMNORDERARRAY, order.size(), reinterpret_cast<LPARAM>(order.data()));
  }
  return 0;
}

// Mode 0 merges the entries into the array from startRow on; modes 1 and 2 replace the array and
// begin at row 0, and mode 2 also repaints the list. Rows not listed yet are appended, listed ones
// are made to fetch their text again.
LRESULT CCatalogBrowser::OnSetItems(WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<CatalogItemsBlock> block(reinterpret_cast<CatalogItemsBlock*>(lParam));
  if (!block) return 0;
  CatalogHeld items{block->items};
  CatalogHeld states{block->states};
  const int mode = static_cast<int>(wParam & 0xF);
  uint32_t tag = 0;
  if (!items.object || VdaGetObjectTag(items.object, &tag) < 0 || tag != kVdaTagList ||
      !ListHasWindow() || block->startRow < 0 || mode > 2) {
    return 0;
  }
  HWND list = list_->m_hWnd;
  const uint32_t given = CatalogListCount(items.object);
  const int perPage = static_cast<int>(list_->SendMessage(LVM_GETCOUNTPERPAGE));
  // More entries than fit on a page hide a visible list while it fills. A merge into an array that
  // already exists leaves it on screen.
  bool overflows = static_cast<int64_t>(given) > perPage;
  if (items_ && mode == 0) overflows = false;
  int start = block->startRow;
  if (mode != 0) {
    // The list that came with the block is freed on return, so the browser keeps a copy of its
    // own.
    VdaObject copy = OwnCopy(items.object);
    VdaFreeObject(std::exchange(items_, copy));
    if (!items_) return 0;
    start = 0;
  } else {
    // Entries land at their own rows, the rows before them (when the
    // array ends earlier) empty.
    const uint64_t end = uint64_t{given} + static_cast<uint64_t>(start);
    // Row numbers are ints, hence the limit. Twenty entries from row 50 need 70 slots, and what
    // rows 0 to 49 held stays as it was.
    if (end > 0x7FFFFFFF || !GrowItems(static_cast<uint32_t>(end))) return 0;
    VdaObject* slots = CatalogListSlots(items_);
    const VdaObject* entries = CatalogListSlots(items.object);
    for (uint32_t i = 0; i < given; ++i) {
      if (!entries[i]) continue;
      // The new reference is taken before the old entry is freed, since both can be the same
      // object. The block's own reference goes with its list.
      VdaAddObjectReference(entries[i]);
      VdaFreeObject(std::exchange(slots[start + i], entries[i]));
    }
  }
  const int count = ItemCount();
  // This reserves room in the list view and adds no rows, so the count read next is still the old
  // one.
  list_->SendMessage(LVM_SETITEMCOUNT, static_cast<WPARAM>(count));
  const int oldRows = static_cast<int>(list_->SendMessage(LVM_GETITEMCOUNT));
  const bool hadFocus = GetFocus() == list;
  const bool visible = IsWindowVisible(list);
  if (overflows && visible) list_->ShowWindow(SW_HIDE);
  int widest = 0;
  if (oldRows < count) InsertRows(oldRows, count, &widest);
  // Counts the whole 32-bit words in the state object, and 0 when it is missing or not binary; 10
  // bytes give 2 words.
  const uint32_t stateCount = [&] {
    uint32_t size = 0;
    uint32_t tag = 0;
    if (!states.object || VdaGetObjectTag(states.object, &tag) < 0 || tag != kVdaTagBinary ||
        VdaGetObjectSize(states.object, &size) < 0) {
      return 0u;
    }
    return size / 4;
  }();
  const bool listStyle = (list_->GetStyle() & LVS_TYPEMASK) == LVS_LIST;
  // Just the rows listed before this message: the ones InsertRows added have callback texts
  // already.
  for (int row = start; row < std::min(count, oldRows); ++row) {
    if (listStyle) {
      if (const VdaCatalogItem* item = Item(row)) {
        const std::u16string name = CatalogRecordText(ItemObject(row), item->columns[1]);
        widest = std::max(widest, ListTextWidth(name) + kListTextMargin);
      }
    }
    ResetRowText(list, row);
  }
  if (IsWindowVisible(list)) ::UpdateWindow(list);
  if (stateCount) {
    const auto* words = static_cast<const uint32_t*>(states.object);
    for (int row = start; row < count && static_cast<uint32_t>(row) < stateCount; ++row) {
      // The low four bits are the list view's focused, selected, cut and drop-highlight states;
      // the mask leaves the row's other state bits alone.
      SetRowState(list, row, words[row] & 0xF, 0xF);
    }
  }
  if (listStyle && widest) list_->SendMessage(LVM_SETCOLUMNWIDTH, 0, widest);
  if (visible && !IsWindowVisible(list)) {
    list_->ShowWindow(SW_SHOW);
  } else if (mode == 2) {
    list_->Invalidate(TRUE);
  }
  if (hadFocus) ::SetFocus(list);
  const std::string total = TotalText();
  SetStatusTexts(nullptr, total.c_str(), nullptr);
  // Searches only the rows this message filled. The sum is made in 64 bits so that a large start
  // cannot overflow it.
  SelectAskedRow(start, static_cast<int>(std::min<int64_t>(count, int64_t{start} + given)));
  return 0;
}

// Selects the first row in the range whose name is askedName_; an empty askedName_ means no row
// was asked for. The name is kept after a match.
void CCatalogBrowser::SelectAskedRow(int first, int end) {
  if (askedName_.empty()) return;
  for (int row = first; row < end; ++row) {
    const VdaCatalogItem* item = Item(row);
    if (!item) continue;
    // A name holds no wildcard, so the pattern match is an equality that
    // ignores case.
    const std::u16string name = CatalogRecordText(ItemObject(row), item->columns[1]);
    if (!name.empty() && win::MatchesFilePattern(name, askedName_)) {
      OnSelectItem(static_cast<WPARAM>(row), 0);
      return;
    }
  }
}

// With the low four bits of wParam at 0 the row may be new and the array grows for it; otherwise
// it must exist already. Either way the slot takes over the block's reference and the old entry is
// freed.
LRESULT CCatalogBrowser::OnUpdateItem(WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<CatalogUpdateBlock> block(reinterpret_cast<CatalogUpdateBlock*>(lParam));
  if (!block) return 0;
  CatalogHeld item{block->item};
  if (!item.object || !ListHasWindow()) return 0;
  HWND list = list_->m_hWnd;
  const int rows = static_cast<int>(list_->SendMessage(LVM_GETITEMCOUNT));
  const int row = block->row;
  // A row equal to the present count is allowed, as it is the next one to append.
  if (row < 0 || row > rows) return 0;
  const bool append = (wParam & 0xF) == 0;
  if (append) {
    const uint32_t need = static_cast<uint32_t>(row) + 1;
    if (!items_) {
      // The expected count only sizes the array ahead; one too large for
      // it still lets the row in.
      const auto expected = static_cast<uint32_t>(std::max(expectedCount_, 0));
      if (!GrowItems(std::max(need, expected)) && !GrowItems(need)) return 0;
      // GrowItems has set the count to the expected number. Setting it back keeps the room without
      // claiming rows: row 0 with 500 expected leaves space for 500 and a count of 1.
      std::memcpy(items_, &need, sizeof need);
    } else if (!GrowItems(need)) {
      return 0;
    }
  }
  if (row >= ItemCount()) return 0;
  VdaFreeObject(std::exchange(CatalogListSlots(items_)[row], item.Take()));
  if (append) {
    if (ItemCount() > rows) {
      int widest = 0;
      InsertRows(rows, ItemCount(), &widest);
      // The column only grows here. Outside list style widest stays 0 and nothing changes.
      if (widest > static_cast<int>(list_->SendMessage(LVM_GETCOLUMNWIDTH, 0))) {
        list_->SendMessage(LVM_SETCOLUMNWIDTH, 0, widest);
      }
    }
    // Also for a row already listed: its size may be the one that arrived.
    const std::string total = TotalText();
    SetStatusTexts(nullptr, total.c_str(), nullptr);
  }
  const VdaCatalogItem* fields = Item(row);
  const uint32_t changed = fields ? fields->changeMask : 0;
  if (changed & kIconChanged) {
    RECT icon{};
    // LVM_GETITEMRECT reads from left which part of the row is wanted, then overwrites it with the
    // result.
    icon.left = LVIR_ICON;
    if (list_->SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&icon))) {
      ::InvalidateRect(list, &icon, TRUE);
    }
  }
  if (viewMode_ == 2) {
    for (int column = 0; column < columnCount_; ++column) {
      const int kind = ColumnKind(column);
      // changeMask has 32 bits, so a kind outside 0 to 31 has none, and shifting by it would be
      // undefined.
      if (kind < 0 || kind >= 32 || !(changed & (1u << kind))) continue;
      // ResetRowText works on subitem 0, so it is of use for the first column alone; the other
      // cells are just repainted.
      if (column == 0) ResetRowText(list, row);
      RECT cell{};
      RECT text{};
      if (list_->CellRect(row, column, &cell, &text) < 0) continue;
      ::InvalidateRect(list, &cell, TRUE);
      ::UpdateWindow(list);
    }
  } else {
    // The other views show one cell for a row, so it is refreshed whatever the change bits say.
    ResetRowText(list, row);
    RECT cell{};
    RECT text{};
    if (list_->CellRect(row, 0, &cell, &text) >= 0) {
      ::InvalidateRect(list, &cell, TRUE);
      ::UpdateWindow(list);
    }
  }
  return 0;
}

// Moves the selection from the focused row to the given one. Other selected rows stay selected;
// OnDeselectAll is the handler that clears them all.
LRESULT CCatalogBrowser::OnSelectItem(WPARAM wParam, LPARAM) {
  if (!ListHasWindow()) return 0;
  const int focused = FocusedRow();
  if (focused >= 0) SetRowState(list_->m_hWnd, focused, 0, LVIS_SELECTED);
  const auto row = static_cast<int>(wParam);
  // The old selection has gone by now, so a row out of range leaves the focused row deselected.
  if (row < 0 || row >= static_cast<int>(list_->SendMessage(LVM_GETITEMCOUNT))) return 0;
  // The list hears of the focus change while the state is set: the mark
  // goes first so that this change previews at once. A row that had the
  // focus already makes no change, and its mark is not left for a later
  // one.
  list_->SetPendingClick(CCatalogListView::kClickByController, row);
  SetRowState(list_->m_hWnd, row, LVIS_FOCUSED | LVIS_SELECTED, LVIS_FOCUSED | LVIS_SELECTED);
  if (list_->PendingClickKind() == CCatalogListView::kClickByController) {
    list_->SetPendingClick(0, -1);
  }
  list_->SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
  return 0;
}

// The low four bits of lParam are the mode, the next four the flags passed to the owner. The list
// is hidden while its type changes and comes back only if it was visible before.
LRESULT CCatalogBrowser::OnSetViewMode(WPARAM, LPARAM lParam) {
  const int mode = static_cast<int>(lParam & 0xF);
  const int flags = static_cast<int>(lParam & 0xF0);
  // Indexed by mode; entry 0 is a filler, since modes begin at 1.
  static constexpr int kTypes[] = {0, CCatalogListView::kListType, CCatalogListView::kReportType,
                                   CCatalogListView::kSmallIconType,
                                   CCatalogListView::kSmallIconType};
  if (mode < 1 || mode > 4 || !ListHasWindow()) return 0;
  HWND list = list_->m_hWnd;
  const bool visible = IsWindowVisible(list);
  const bool hadFocus = GetFocus() == list;
  if (mode != viewMode_) {
    viewMode_ = mode;
    if (visible) list_->ShowWindow(SW_HIDE);
  }
  if (list_->ViewType() != kTypes[mode]) list_->SetViewType(kTypes[mode]);
  // Until a tree node has been selected for the first time, 0x20 goes out as 0x10. OnSelectNode
  // sends the real 0x20 when that selection happens.
  NotifyOwner(CATN_VIEWMODE, 0, 0, mode, 0, flags == 0x20 && !firstSelectionDone_ ? 0x10 : flags);
  const int focused = FocusedRow();
  if (focused >= 0) list_->SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(focused), FALSE);
  if (visible) {
    list_->ShowWindow(SW_SHOW);
    list_->UpdateWindow();
    if (hadFocus) ::SetFocus(list);
  }
  if (IsOldWindowsNT() && mode == 2) list_->Invalidate(TRUE);
  return 0;
}

// A handle already held stays, and the message then just sends it to the views again, which serves
// a view attached later.
LRESULT CCatalogBrowser::OnSetImageList(WPARAM, LPARAM lParam) {
  if (!imageList_) imageList_ = new CImageList;
  if (!imageList_->m_hImageList) {
    if (!lParam) return 0;
    imageList_->m_hImageList = reinterpret_cast<HIMAGELIST>(lParam);
  }
  const auto handle = reinterpret_cast<LPARAM>(imageList_->m_hImageList);
  if (ListHasWindow()) list_->SendMessage(LVM_SETIMAGELIST, LVSIL_SMALL, handle);
  if (tree_ && tree_->m_hWnd) tree_->SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, handle);
  return 0;
}

// Mode 0 inserts the node under the block's parent, mode 1 swaps the record of an existing node
// and keeps its tree item.
LRESULT CCatalogBrowser::OnTreeNode(WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<CatalogNodeBlock> block(reinterpret_cast<CatalogNodeBlock*>(lParam));
  if (!block) return 0;
  CatalogHeld node{block->node};
  const auto* fields = CatalogRecordOf<VdaCatalogNode>(node.object, kVdaTagCatalogNode);
  if (!fields || !tree_ || !tree_->m_hWnd || fields->index < 0) return 0;
  const int index = fields->index;
  const int mode = static_cast<int>(wParam & 0xF);
  if (mode == 0) {
    const LONG_PTR insertAfter = block->insertAfter;
    const LONG afterIndex = block->insertAfterIndex;
    PutNode(node.Take(), kNodeInsertMask, block->parent, [&](HTREEITEM* after) {
      // An index of -1 means insertAfter itself names the place for the tree; any other index is
      // looked up, and a node that is missing there cancels the insertion.
      if (afterIndex == -1) {
        *after = InsertPlace(insertAfter);
        return true;
      }
      *after = NodeHandle(afterIndex);
      return *after != nullptr;
    });
  } else if (mode == 1) {
    if (index >= NodeCount() || !Node(index)) return 0;
    HTREEITEM handle = NodeHandle(index);
    VdaObject stored = node.Take();
    // The new record does not know its tree item, so the old handle is carried over before the old
    // record is freed.
    static_cast<VdaCatalogNode*>(stored)->handle = handle;
    VdaFreeObject(std::exchange(CatalogListSlots(nodes_)[index], stored));
    TVITEMW item{};
    item.mask = kNodeUpdateMask;
    item.hItem = handle;
    item.pszText = LPSTR_TEXTCALLBACKW;
    // fields still points into the record after Take, as the object now lives in the slot.
    item.cChildren = ChildrenOf(*fields);
    tree_->SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  return 0;
}

void CCatalogBrowser::PutNode(VdaObject node, UINT mask, LONG parentIndex,
                              const std::function<bool(HTREEITEM*)>& after) {
  // PutNode takes over the caller's reference; an early return gives it back through this guard.
  CatalogHeld held{node};
  const auto* fields = CatalogRecordOf<VdaCatalogNode>(node, kVdaTagCatalogNode);
  if (!fields || fields->index < 0 || !tree_ || !tree_->m_hWnd) return;
  const int index = fields->index;
  HTREEITEM parent = TVI_ROOT;
  HTREEITEM place = nullptr;
  // Works out the parent and the place from scratch at each call, because handles found before
  // OnDeleteNode may be stale after it. It fails when the parent has no tree item.
  auto find = [&] {
    if (!IsRootParent(parentIndex)) {
      parent = NodeHandle(parentIndex);
      if (!parent) return false;
    }
    return after(&place);
  };
  if (!find()) return;
  // A node at an index that holds one replaces it: the old one goes
  // first, with its tree item and its descendants. The parent or the
  // item to follow may have gone with it, so both are found again.
  if (NodeObject(index)) {
    OnDeleteNode(0, index);
    if (!find()) return;
  }
  if (!GrowNodes(static_cast<uint32_t>(index) + 1)) return;
  // The record is stored before the tree item is made, so the index in the item's lParam already
  // leads to it during the insertion.
  VdaObject stored = held.Take();
  VdaFreeObject(std::exchange(CatalogListSlots(nodes_)[index], stored));
  static_cast<VdaCatalogNode*>(stored)->handle = InsertNodeItem(parent, place, *fields, mask);
}

HTREEITEM CCatalogBrowser::InsertNodeItem(HTREEITEM parent, HTREEITEM after,
                                          const VdaCatalogNode& node, UINT mask) {
  TVINSERTSTRUCTW insert{};
  insert.hParent = parent;
  insert.hInsertAfter = after;
  insert.item.mask = mask;
  // The state counts only when mask includes TVIF_STATE; the state mask limits it to the overlay
  // bits.
  insert.item.state = node.overlay & kOverlayMask;
  insert.item.stateMask = kOverlayMask;
  insert.item.pszText = LPSTR_TEXTCALLBACKW;
  insert.item.iImage = node.image;
  insert.item.iSelectedImage = node.selectedImage;
  insert.item.cChildren = ChildrenOf(node);
  // NodeIndexOf and OnDeleteNode go back from a tree item to its record by this index.
  insert.item.lParam = node.index;
  return reinterpret_cast<HTREEITEM>(
      tree_->SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// Inserts a run of sibling nodes below one parent. The first usable entry becomes the parent's
// first child, and each later one follows the node whose index is one lower.
LRESULT CCatalogBrowser::OnInsertNodes(WPARAM, LPARAM lParam) {
  std::unique_ptr<CatalogNodesBlock> block(reinterpret_cast<CatalogNodesBlock*>(lParam));
  if (!block) return 0;
  CatalogHeld nodes{block->nodes};
  if (!nodes.object || !tree_ || !tree_->m_hWnd) return 0;
  if (!IsRootParent(block->parent) && !NodeHandle(block->parent)) return 0;
  const std::vector<VdaObject> entries = CatalogListEntries(nodes.object);
  // Room is made for as many new indexes as there are entries: 10 slots and 3 entries allow 0 to
  // 12, and an entry beyond that is skipped.
  const uint64_t grown = uint64_t{CatalogListCount(nodes_)} + entries.size();
  if (grown > 0x7FFFFFFF || !GrowNodes(static_cast<uint32_t>(grown))) return 0;
  bool first = true;
  for (VdaObject object : entries) {
    const auto* fields = CatalogRecordOf<VdaCatalogNode>(object, kVdaTagCatalogNode);
    if (!fields || fields->index < 0 || fields->index >= NodeCount()) continue;
    const int index = fields->index;
    const bool leads = std::exchange(first, false);
    // PutNode uses up one reference, and the list keeps its own until the guard frees it.
    VdaAddObjectReference(object);
    PutNode(object, kNodesInsertMask, block->parent, [&](HTREEITEM* after) {
      *after = leads ? TVI_FIRST : NodeHandle(index - 1);
      // A missing neighbour puts the node at the end instead of dropping it.
      if (!*after) *after = TVI_LAST;
      return true;
    });
  }
  return 0;
}

LRESULT CCatalogBrowser::OnExpandNode(WPARAM, LPARAM lParam) {
  HTREEITEM handle = NodeHandle(static_cast<int>(lParam));
  if (handle && tree_ && tree_->m_hWnd) {
    tree_->SendMessage(TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(handle));
  }
  return 0;
}

LRESULT CCatalogBrowser::OnSelectNode(WPARAM, LPARAM lParam) {
  const auto index = static_cast<int>(lParam);
  HTREEITEM handle = NodeHandle(index);
  if (!tree_ || !tree_->m_hWnd || !handle) return 0;
  // The mark tells selection changes made by the program from the user's. It has to come down
  // again below, so no return may be added in between.
  tree_->SetProgramMark(TRUE);
  // A node that was the last one selected is only scrolled into view, which spares a second
  // selection change for it.
  if (index != lastSelectedNode_) {
    tree_->SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(handle));
    selectedNode_ = index;
    lastSelectedNode_ = index;
  }
  tree_->SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(handle));
  tree_->SetProgramMark(FALSE);
  // Happens once: the owner now gets the 0x20 that OnSetViewMode held back as 0x10.
  if (!firstSelectionDone_) {
    firstSelectionDone_ = true;
    NotifyOwner(CATN_VIEWMODE, 0, 0, viewMode_, 0, 0x20);
  }
  return 0;
}

LRESULT CCatalogBrowser::OnDeleteNode(WPARAM, LPARAM lParam) {
  const auto index = static_cast<int>(lParam);
  if (index < 0 || index >= NodeCount() || !CatalogListSlots(nodes_)[index]) return 0;
  // Read before forget frees the record that holds it.
  HTREEITEM handle = NodeHandle(index);
  // A node that goes is no longer the selected one: a new node the source
  // makes at its index is selected and navigated to like any other.
  auto forget = [this](int gone) {
    VdaFreeObject(std::exchange(CatalogListSlots(nodes_)[gone], nullptr));
    if (selectedNode_ == gone) selectedNode_ = -1;
    if (lastSelectedNode_ == gone) lastSelectedNode_ = -1;
  };
  forget(index);
  if (!tree_ || !tree_->m_hWnd || !handle) return 0;
  auto next = [this](UINT code, HTREEITEM from) {
    return reinterpret_cast<HTREEITEM>(
        tree_->SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(from)));
  };
  // Its descendants go with its tree item: their slots go too.
  std::vector<HTREEITEM> below;
  // The descendants are collected with a stack instead of recursion, so a deep tree costs heap and
  // not call stack. All this happens while the items still exist.
  for (HTREEITEM child = next(TVGN_CHILD, handle); child; child = next(TVGN_NEXT, child)) {
    below.push_back(child);
  }
  while (!below.empty()) {
    HTREEITEM item = below.back();
    below.pop_back();
    for (HTREEITEM child = next(TVGN_CHILD, item); child; child = next(TVGN_NEXT, child)) {
      below.push_back(child);
    }
    TVITEMW read{};
    read.mask = TVIF_PARAM;
    read.hItem = item;
    if (!tree_->SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read))) continue;
    const auto descendant = static_cast<int>(read.lParam);
    // The slot is freed only if its record names this very item; an index may belong to another
    // node by now.
    if (NodeHandle(descendant) == item) forget(descendant);
  }
  HTREEITEM parent = next(TVGN_PARENT, handle);
  // An only child leaves its parent empty: the caret moves up first if it was on the child, then
  // the parent is collapsed.
  if (!next(TVGN_NEXT, handle) && !next(TVGN_PREVIOUS, handle) && parent) {
    if (next(TVGN_CARET, nullptr) == handle) {
      tree_->SendMessage(TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(parent));
    }
    tree_->SendMessage(TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(parent));
  }
  // The handle is invalid after the deletion, and ClearCutMarks would otherwise still use it.
  if (tree_->CutNode() == handle) tree_->ForgetCutNode();
  tree_->SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(handle));
  return 0;
}

LRESULT CCatalogBrowser::OnDeleteItem(WPARAM wParam, LPARAM lParam) {
  const auto row = static_cast<int>(lParam);
  if ((wParam & 0xF) != 0 || !ListHasWindow() || row < 0 || row >= ItemCount() ||
      row >= static_cast<int>(list_->SendMessage(LVM_GETITEMCOUNT))) {
    return 0;
  }
  list_->SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(row));
  VdaObject* slots = CatalogListSlots(items_);
  const uint32_t count = CatalogListCount(items_);
  VdaFreeObject(slots[row]);
  // Closes the gap so that row numbers and slots agree again: for row 1 of 5 it moves 5 - 1 - 1 =
  // 3 slots down.
  std::memmove(slots + row, slots + row + 1, (count - row - 1) * sizeof(VdaObject));
  // The last slot still repeats the entry moved down; cleared, it leaves one slot per reference.
  slots[count - 1] = nullptr;
  const uint32_t left = count - 1;
  std::memcpy(items_, &left, sizeof left);
  // Keeps the lowest row deleted since the last relayout. OnStatusMessage moves the rows from
  // there on once for a whole run of deletions.
  if (firstRelayoutRow_ < 0 || row < firstRelayoutRow_) firstRelayoutRow_ = row;
  return 0;
}

LRESULT CCatalogBrowser::OnClearItems(WPARAM, LPARAM) {
  // The array goes only after the list has dropped its rows, so no listed row is left without its
  // item.
  if (ListHasWindow() && list_->SendMessage(LVM_DELETEALLITEMS)) {
    VdaFreeObject(std::exchange(items_, nullptr));
  }
  return 0;
}

// The flag bits are independent, and one record may carry several. Without an owner none is acted
// on.
LRESULT CCatalogBrowser::OnStatusMessage(WPARAM, LPARAM lParam) {
  CatalogHeld status{reinterpret_cast<VdaObject>(lParam)};
  const auto* fields = CatalogRecordOf<VdaCatalogStatus>(status.object, kVdaTagCatalogStatus);
  if (!fields || !owner_) return 0;
  if (fields->flags & 0x1) NotifyOwner(fields->value1 ? CATN_BUSY : CATN_IDLE);
  if (fields->flags & 0x2) {
    NotifyOwner(CATN_PROGRESS, 0, 0, 0, fields->value2, 0);
    NotifyOwner(CATN_PROGRESSDONE, 0, 0, 0, 0, 0);
  }
  if (fields->flags & 0x4) {
    const std::string text =
        win::WideToAnsi(CatalogRecordText(status.object, fields->text)).value_or(std::string());
    SetStatusTexts(nullptr, nullptr, text.c_str());
  }
  if (fields->flags & 0x8) {
    // PasteItems and MergeCommandFlags read these flags to refuse a paste.
    statusFlags_ = fields->flagsValue;
    NotifyOwner(CATN_FLAGS);
  }
  if ((fields->flags & 0x10) && ListHasWindow()) {
    if (viewMode_ == 2) {
      if (HWND header = GetWindow(list_->m_hWnd, GW_CHILD)) ::InvalidateRect(header, nullptr, TRUE);
    } else if ((viewMode_ == 3 || viewMode_ == 4) && firstRelayoutRow_ >= 0) {
      const int rows = static_cast<int>(list_->SendMessage(LVM_GETITEMCOUNT));
      const int height = RowHeight();
      for (int row = firstRelayoutRow_; row < rows; ++row) PlaceRow(list_->m_hWnd, row, height);
      firstRelayoutRow_ = -1;
    }
  }
  return 0;
}

LRESULT CCatalogBrowser::OnResultHandles(WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<CatalogHandlesBlock> block(reinterpret_cast<CatalogHandlesBlock*>(lParam));
  if (!block) return 0;
  const int code = static_cast<int>(wParam & 0xFF);
  // The handles are passed on only when the count fits the array, but they are closed in either
  // case.
  const bool whole = block->count >= 0 && static_cast<size_t>(block->count) <= block->handles.size();
  if (whole && ListHasWindow()) {
    const auto handles = reinterpret_cast<LONG_PTR>(block->handles.data());
    if (code == 0 || code == 2 || code == 13 || code == 14) {
      NotifyOwner(CATN_RESULT, handles, block->count, code, 0, 0);
    } else if (code >= 3 && code <= 6) {
      list_->NotifyParent(CATN_LISTRESULT, handles, block->count);
    }
  }
  // Whoever is notified has the handles just for the length of the call and must duplicate one to
  // keep it.
  CatalogCloseHandles(block->handles);
  return 0;
}

LRESULT CCatalogBrowser::OnNavigateMessage(WPARAM wParam, LPARAM lParam) {
  CatalogHeld object{reinterpret_cast<VdaObject>(lParam)};
  if (object.object) Navigate(static_cast<LONG>(wParam), object.object);
  return 0;
}

LRESULT CCatalogBrowser::OnMessageText(WPARAM wParam, LPARAM lParam) {
  CatalogHeld text{reinterpret_cast<VdaObject>(lParam)};
  const std::u16string message = CatalogObjectText(text.object);
  NotifyOwner(CATN_MESSAGE, 0, 0, static_cast<LONG_PTR>(wParam),
              reinterpret_cast<LONG_PTR>(message.c_str()), 0);
  return 0;
}

LRESULT CCatalogBrowser::OnEndCapture(WPARAM wParam, LPARAM lParam) {
  const HWND capture = GetCapture();
  for (CWnd* view : {static_cast<CWnd*>(list_), static_cast<CWnd*>(tree_),
                     static_cast<CWnd*>(combo_)}) {
    // Capture is released only when one of the browser's own views has it; another window's stays
    // untouched.
    if (view && view->m_hWnd && capture == view->m_hWnd) ReleaseCapture();
  }
  NotifyOwner(CATN_ENDCAPTURE, static_cast<LONG_PTR>(lParam), static_cast<LONG_PTR>(wParam));
  return 0;
}

LRESULT CCatalogBrowser::OnDeselectAll(WPARAM, LPARAM) {
  if (!ListHasWindow()) return 0;
  // SelectedRows has returned its own vector, so clearing states during the walk does not change
  // it.
  for (int row : SelectedRows()) SetRowState(list_->m_hWnd, row, 0, LVIS_SELECTED);
  return 0;
}

LRESULT CCatalogBrowser::OnEditLabel(WPARAM, LPARAM lParam) {
  const auto row = static_cast<int>(lParam);
  if (!ListHasWindow() || !IsWindowVisible(list_->m_hWnd) || row < 0 ||
      row >= static_cast<int>(list_->SendMessage(LVM_GETITEMCOUNT))) {
    return 0;
  }
  // A list view starts editing a label only when it has the focus.
  if (GetFocus() != list_->m_hWnd) ::SetFocus(list_->m_hWnd);
  list_->SendMessage(LVM_EDITLABELW, static_cast<WPARAM>(row));
  return 0;
}

LRESULT CCatalogBrowser::OnSetLocation(WPARAM, LPARAM lParam) {
  CatalogHeld entry{reinterpret_cast<VdaObject>(lParam)};
  const auto* fields = CatalogRecordOf<VdaCatalogLocation>(entry.object, kVdaTagCatalogLocation);
  if (!fields || !combo_ || !combo_->m_hWnd) return 0;
  const std::u16string text = CatalogRecordText(entry.object, fields->text);
  VdaCatalogLocation location = *fields;
  // Points the copied record at the local text, which lives past MakeEntry.
  location.text = text.c_str();
  CatalogLocationEntry* data = CCatalogLocationCombo::MakeEntry(location);
  if (!data) return 0;
  // An open list is closed before its entries are cleared and freed beneath it.
  if (combo_->SendMessage(CB_GETDROPPEDSTATE)) combo_->SendMessage(CB_SHOWDROPDOWN, FALSE);
  combo_->Clear();
  ReleaseLocations();
  const int index = combo_->AddEntry(data);
  if (index >= 0) combo_->SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index));
  return 0;
}

LRESULT CCatalogBrowser::OnSetExpectedCount(WPARAM, LPARAM lParam) {
  // Used by OnUpdateItem to size a new array ahead; a negative value counts as 0 there.
  expectedCount_ = static_cast<int>(lParam);
  return 0;
}

LRESULT CCatalogBrowser::OnEventMessage(WPARAM wParam, LPARAM lParam) {
  std::unique_ptr<CatalogEventBlock> block(reinterpret_cast<CatalogEventBlock*>(lParam));
  if (!block) return 0;
  CatalogHeld object{block->object};
  if ((wParam & 0xFF) == 14 && ListHasWindow()) {
    list_->NotifyParent(CATN_LISTEVENT, reinterpret_cast<LONG_PTR>(object.object), block->value);
  }
  if ((wParam & 0xFF) == kCatalogEventFailure) {
    // Only a whole record goes on; its path only when it lies in the
    // record's own bytes.
    if (const auto* failure = CatalogRecordOf<VdaCatalogFailure>(object.object,
                                                                 kVdaTagCatalogFailure)) {
      const std::u16string path = CatalogRecordText(object.object, failure->path);
      // The cast through uint32_t keeps a failure code from being sign-extended in 64 bits:
      // 0x80004005 arrives as that number. The path is valid during the call only, and 0 stands
      // for none.
      NotifyOwner(CATN_FAILURE, static_cast<LONG_PTR>(static_cast<uint32_t>(failure->result)),
                  failure->operation,
                  path.empty() ? 0 : reinterpret_cast<LONG_PTR>(path.c_str()));
    }
  }
  return 0;
}

LRESULT CCatalogBrowser::OnRepaint(WPARAM, LPARAM) {
  if (!IsWindowVisible(m_hWnd)) return 0;
  if (ListHasWindow()) list_->Invalidate(TRUE);
  if (tree_ && tree_->m_hWnd) tree_->Invalidate(TRUE);
  return 0;
}

void CCatalogBrowser::OnDestroy() {
  // The order matters: the source loses the sink and the sink its window before the queue is
  // emptied, so no new message arrives behind the loop.
  if (source_) source_->Advise(0, nullptr);
  if (sink_) sink_->SetWindow(nullptr);
  MSG message;
  while (PeekMessageW(&message, m_hWnd, kFirstSinkMessage, kLastSinkMessage, PM_REMOVE)) {
    // Messages still queued run through their handlers, because these free the blocks and
    // references the messages carry. The handlers check for missing views, so they can run this
    // late.
    WindowProc(message.message, message.wParam, message.lParam);
  }
  delete std::exchange(paintProbe_, nullptr);
  CWnd::OnDestroy();
}
