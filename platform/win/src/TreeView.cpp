// The standard tree-view control: a forest of items kept in memory, the
// caret, drop-highlight and first visible items, expansion, painting,
// mouse and keys, scrolling and label editing.
#include "win/TreeView.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "StandardControls.h"
#include "win/Dialog.h"
#include "win/Font.h"
#include "win/Gdi.h"
#include "win/Input.h"
#include "win/Paint.h"
#include "win/ScrollBar.h"
#include "win/SystemInfo.h"

namespace win::detail {

namespace tree_view {

// The indent of one level, and the side of a button's box.
constexpr int kIndent = 19;
// Odd on purpose of symmetry: half of 9 rounds down to 4, leaving a centre pixel with 4 pixels on
// each side for the plus or minus strokes.
constexpr int kButtonBox = 9;
// Space between the image and the label, and around the label's text.
constexpr int kImageGap = 1;
// Counted twice in the label's width (left and right of the text) but added once to the left edge
// when the text is drawn.
constexpr int kLabelPad = 3;
// The longest text asked of the parent.
constexpr int kCallbackTextMax = 260;
// A child count that follows the item's children.
constexpr int kCountFromChildren = -2;

// One node of the forest. Links to parent and children are handle values, not pointers, so they
// are resolved through TreeState::items. Both directions must agree: a key in children needs an
// item whose parent names this one.
struct TreeItem {
  std::u16string text;
  // Set when the text was given as LPSTR_TEXTCALLBACKW; text is then empty and DisplayText asks
  // the parent each time the label is needed.
  bool callbackText = false;
  LPARAM data = 0;
  uintptr_t parent = 0;  // 0: a top-level item
  std::vector<uintptr_t> children;
  UINT state = 0;  // TVIS_CUT, TVIS_BOLD, TVIS_EXPANDED, overlay bits
  int image = 0;
  int selectedImage = 0;
  // Any other value overrides the real children, so a parent can announce children before
  // inserting them and still get a button to expand.
  int childCount = kCountFromChildren;
};

// Everything one control remembers, reached through its window's extra bytes. A key of 0 means
// "none" in caret, dropHighlight, editItem and pressed; Erase resets those that name a deleted
// item, so they do not keep a dead handle.
struct TreeState {
  std::map<uintptr_t, TreeItem> items;  // by handle value
  std::vector<uintptr_t> roots;
  // Starts at 1 because 0 stands for no item, and only grows, so a stale handle held by the parent
  // does not come to name a newer item.
  uintptr_t nextHandle = 1;
  uintptr_t caret = 0;
  uintptr_t dropHighlight = 0;
  // An index into Rows(), not a pixel offset. ScrollTo keeps it in range after rows are added,
  // removed, opened or closed.
  int top = 0;  // the first visible row
  // True while the scroll bar was last set for rows that do not all fit; it lets ScrollTo update
  // the bar once more when they fit again.
  bool barSet = false;
  // Image list and font belong to whoever set them: the control selects and draws with them but
  // does not destroy them.
  HIMAGELIST images = nullptr;
  HFONT font = nullptr;
  // The label's edit window, or null when no edit runs. It is set even while still hidden, during
  // TVN_BEGINLABELEDITW.
  HWND edit = nullptr;
  uintptr_t editItem = 0;
  // While true, EndEdit returns at once, so an end that is triggered from within the notice does
  // not start a second one.
  bool ending = false;  // TVN_ENDLABELEDITW is being told
  // A press on a row that may become a drag.
  uintptr_t pressed = 0;
  POINT pressPoint{};
};

// The state bits an item stores itself. Selected and drop-highlighted are left out because the
// caret and dropHighlight keys hold them; Describe and GetItem add those bits when asked.
constexpr UINT kKeptStates = TVIS_CUT | TVIS_BOLD | TVIS_EXPANDED | TVIS_OVERLAYMASK;

// The pointer is placed in the slot at WM_NCCREATE and cleared at WM_NCDESTROY, so null means the
// control has no state yet or no longer. Call it again after each notice rather than keeping the
// old pointer.
TreeState* StateOf(HWND hwnd) { return reinterpret_cast<TreeState*>(GetWindowLongPtrW(hwnd, 0)); }
DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }

uintptr_t Key(HTREEITEM item) { return reinterpret_cast<uintptr_t>(item); }
HTREEITEM Handle(uintptr_t key) { return reinterpret_cast<HTREEITEM>(key); }
// Turns a key into a message result; key 0 becomes a null handle, which callers read as "no such
// item".
LRESULT Answer(uintptr_t key) { return reinterpret_cast<LRESULT>(Handle(key)); }

// Returns null for an unknown handle. The pointer points into the map's node, so it survives
// insertions of other items but not the erasure of its own.
TreeItem* Find(TreeState& s, HTREEITEM item) {
  auto it = s.items.find(Key(item));
  return it == s.items.end() ? nullptr : &it->second;
}
TreeItem* Find(TreeState& s, uintptr_t key) { return key ? Find(s, Handle(key)) : nullptr; }

// The list that holds the item's own key: the parent's children, or the roots for parent 0. The
// parent must exist, because indexing the map with an unknown key would create an empty item
// there.
std::vector<uintptr_t>& SiblingsOf(TreeState& s, uintptr_t parent) {
  return parent ? s.items[parent].children : s.roots;
}

// A fixed child count decides alone, even against the real list: a count of 1 shows a button with
// no children inserted, and 0 hides it although children exist.
bool HasButton(const TreeItem& item) {
  return item.childCount == kCountFromChildren ? !item.children.empty() : item.childCount != 0;
}

// Counts the ancestors: 0 for a top-level item, 2 for a grandchild of one. An unknown key also
// gives 0.
int LevelOf(TreeState& s, uintptr_t key) {
  int level = 0;
  for (uintptr_t p = Find(s, key) ? s.items[key].parent : 0; p; p = s.items[p].parent) ++level;
  return level;
}

// ---- notices to the parent ----

LRESULT Notify(HWND hwnd, NMHDR* header, UINT code) {
  header->hwndFrom = hwnd;
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  header->code = code;
  HWND parent = GetParent(hwnd);
  return parent ? SendMessageW(parent, WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header))
                : 0;
}

// Fills everything but the text, which the label editing code adds itself. For key 0 or an unknown
// item only hItem is written and the other fields stay as they were.
void Describe(TreeState& s, uintptr_t key, TVITEMW* out) {
  out->hItem = Handle(key);
  const TreeItem* item = Find(s, key);
  if (!item) return;
  out->mask = TVIF_HANDLE | TVIF_PARAM | TVIF_STATE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
  // The selected bit comes from the caret at this moment, so describing the same item before and
  // after a caret move gives different states.
  out->state = item->state | (s.caret == key ? TVIS_SELECTED : 0) |
               (s.dropHighlight == key ? TVIS_DROPHILITED : 0);
  out->stateMask = 0xFFFF;
  out->lParam = item->data;
  out->iImage = item->image;
  out->iSelectedImage = item->selectedImage;
}

// The text shown: the item's own, or the one its parent gives.
std::u16string DisplayText(HWND hwnd, TreeState& s, uintptr_t key) {
  TreeItem* item = Find(s, key);
  if (!item) return {};
  if (!item->callbackText) return item->text;
  // Zeroed, so a parent that leaves the request unanswered yields an empty text.
  char16_t buffer[kCallbackTextMax] = {};
  NMTVDISPINFOW info{};
  info.item.mask = TVIF_TEXT;
  info.item.hItem = Handle(key);
  info.item.state = item->state;
  info.item.lParam = item->data;
  info.item.pszText = buffer;
  info.item.cchTextMax = kCallbackTextMax;
  Notify(hwnd, &info.hdr, TVN_GETDISPINFOW);
  // The parent may have pointed to a text of its own.
  const char16_t* text = info.item.pszText ? info.item.pszText : buffer;
  // Cuts at 259 characters, the most a buffer of 260 holds with its terminator: a text of 259
  // passes whole, one of 300 loses its last 41.
  return std::u16string(text, std::char_traits<char16_t>::length(text) < kCallbackTextMax
                                  ? std::char_traits<char16_t>::length(text)
                                  : kCallbackTextMax - 1);
}

// ---- rows and geometry ----

void AddRows(TreeState& s, const std::vector<uintptr_t>& keys, std::vector<uintptr_t>* rows) {
  for (uintptr_t key : keys) {
    rows->push_back(key);
    const TreeItem& item = s.items[key];
    if (item.state & TVIS_EXPANDED) AddRows(s, item.children, rows);
  }
}

// The visible items, top to bottom (scrolled away or not).
std::vector<uintptr_t> Rows(TreeState& s) {
  std::vector<uintptr_t> rows;
  AddRows(s, s.roots, &rows);
  return rows;
}

// Gives -1 when the item is hidden below a collapsed ancestor or does not exist.
int RowOf(const std::vector<uintptr_t>& rows, uintptr_t key) {
  auto it = std::find(rows.begin(), rows.end(), key);
  return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

SIZE ImageSize(const TreeState& s) {
  int cx = 0, cy = 0;
  if (!s.images || !ImageList_GetIconSize(s.images, &cx, &cy)) return SIZE{0, 0};
  return SIZE{cx, cy};
}

// An empty text is measured as "M" so that the height is still the font's, then its width is set
// to 0.
SIZE TextSize(HWND hwnd, const TreeState& s, const std::u16string& text) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = s.font ? SelectObject(dc, s.font) : nullptr;
  SIZE size{};
  GetTextExtentPoint32W(dc, text.empty() ? u"M" : text.c_str(),
                        text.empty() ? 1 : static_cast<int>(text.size()), &size);
  if (text.empty()) size.cx = 0;
  // The font has to leave the device context before the context is released.
  if (old) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return size;
}

// The tallest of text plus 2, image plus 1, and 16. A text height of 13 with 16-pixel images gives
// max(15, 17, 16) = 17. The floor of 16 also keeps the divisions by this height away from zero.
int RowHeight(HWND hwnd, const TreeState& s) {
  return std::max({static_cast<int>(TextSize(hwnd, s, u"M").cy) + 2,
                   static_cast<int>(ImageSize(s).cy) + 1, 16});
}

// Counts only rows that fit completely: a client 100 high with rows of 16 gives 6, leaving 4
// pixels for a cut-off seventh.
int WholeRows(HWND hwnd, const TreeState& s) {
  RECT client{};
  GetClientRect(hwnd, &client);
  return std::max(0, static_cast<int>(client.bottom - client.top) / RowHeight(hwnd, s));
}

// Where the parts of a row lie (client coordinates).
struct RowLayout {
  RECT row;     // the whole width
  RECT button;  // the indent's last step
  RECT image;   // empty without images
  RECT label;
};

// Takes the row as an index into Rows(), so a row above the first visible one gets a negative top.
// Painting, hit testing, item rectangles and the label edit share this result, which keeps what is
// drawn and what is clicked in the same place. For a callback text it sends a notice to the
// parent.
RowLayout Layout(HWND hwnd, TreeState& s, uintptr_t key, int row) {
  RECT client{};
  GetClientRect(hwnd, &client);
  const int height = RowHeight(hwnd, s);
  const int top = (row - s.top) * height;
  // With TVS_LINESATROOT the top level is moved in by one step, which makes room for its buttons.
  // Without it, a top-level item starts at 0 and its button rectangle lies at -19 to 0, outside
  // the window.
  const int steps = LevelOf(s, key) + ((StyleOf(hwnd) & TVS_LINESATROOT) ? 1 : 0);
  const int start = steps * kIndent;
  const SIZE image = ImageSize(s);
  RowLayout layout{};
  layout.row = RECT{client.left, top, client.right, top + height};
  layout.button = RECT{start - kIndent, top, start, top + height};
  layout.image = RECT{start, top, start + image.cx, top + height};
  // For a level 1 item with lines at the root, steps is 2 and start 38: the button column is 19 to
  // 38, a 16-wide image 38 to 54, and the label begins at 55. Without images the label begins at
  // 38 itself.
  const int labelLeft = start + (image.cx ? image.cx + kImageGap : 0);
  const int width = TextSize(hwnd, s, DisplayText(hwnd, s, key)).cx + 2 * kLabelPad;
  layout.label = RECT{labelLeft, top, labelLeft + width, top + height};
  return layout;
}

// Keeps the first visible row where the last row still fills the last
// whole line, and the scroll bar in step once the rows do not all fit.
void ScrollTo(HWND hwnd, TreeState& s, int top) {
  const int count = static_cast<int>(Rows(s).size());
  const int page = WholeRows(hwnd, s);
  // With 20 rows and 6 whole lines the largest top is 14; with 3 rows it is 0. A window too low
  // for one whole row counts as one, so the last row can still be reached. Callers may pass values
  // out of range and rely on this clamp.
  s.top = std::clamp(top, 0, std::max(0, count - std::max(page, 1)));
  if (count > page || s.barSet) {
    // Stored before the bar is changed, so that a WM_SIZE arriving during the change, which leads
    // back here, sees the current value.
    s.barSet = count > page;
    SetRowsBar(hwnd, count, page, s.top);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Expands the item's ancestors without asking and scrolls as little as
// needed to show it whole.
void EnsureVisible(HWND hwnd, TreeState& s, uintptr_t key) {
  for (uintptr_t p = Find(s, key) ? s.items[key].parent : 0; p; p = s.items[p].parent)
    s.items[p].state |= TVIS_EXPANDED;
  // Looked up only after the ancestors are open; before that a hidden item would have no row.
  const int row = RowOf(Rows(s), key);
  if (row < 0) return;
  const int page = std::max(WholeRows(hwnd, s), 1);
  int top = s.top;
  if (row < top) top = row;
  // A row below the window becomes its last whole line: row 12 with a page of 6 gives top 7,
  // showing rows 7 to 12. A row already inside leaves top alone.
  if (row >= top + page) top = row - page + 1;
  ScrollTo(hwnd, s, top);
}

// ---- selection and expansion ----

// Moves the caret, asking the parent first (TVN_SELCHANGINGW may refuse);
// false when refused or when the parent destroyed the control.
bool Select(HWND hwnd, uintptr_t key, UINT action) {
  TreeState* s = StateOf(hwnd);
  // The item that already has the caret counts as success and sends no notices. Key 0 is allowed
  // and clears the caret.
  if (!s || s->caret == key) return s != nullptr;
  NMTREEVIEWW change{};
  change.action = action;
  Describe(*s, s->caret, &change.itemOld);
  Describe(*s, key, &change.itemNew);
  if (Notify(hwnd, &change.hdr, TVN_SELCHANGINGW)) return false;
  // The parent has run code of its own during the notice, so the control, its state and the target
  // item are all checked again before anything is changed.
  s = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  if (!s || (key && !Find(*s, key))) return false;
  // Read after the notice, since the parent may have moved the caret or deleted its item
  // meanwhile.
  const uintptr_t old = s->caret;
  s->caret = key;
  if (key) EnsureVisible(hwnd, *s, key);
  InvalidateRect(hwnd, nullptr, TRUE);
  // Described a second time because the caret has moved: the selected bit now belongs to the new
  // item and no longer to the old one.
  Describe(*s, old, &change.itemOld);
  Describe(*s, key, &change.itemNew);
  Notify(hwnd, &change.hdr, TVN_SELCHANGEDW);
  return IsWindow(hwnd);
}

// Strictly below: an item is not below itself. Expand relies on this to stop its walk at the
// collapsed item.
bool IsBelow(TreeState& s, uintptr_t key, uintptr_t ancestor) {
  for (uintptr_t p = Find(s, key) ? s.items[key].parent : 0; p; p = s.items[p].parent)
    if (p == ancestor) return true;
  return false;
}

// Expands, collapses or toggles an item; the user's change asks the parent
// first and tells it after. False when refused or not possible.
bool Expand(HWND hwnd, uintptr_t key, UINT code, bool asked) {
  // The argument "asked" controls only the two expansion notices. TVM_EXPAND passes false, mouse
  // and keys pass true; a caret move caused by a collapse sends its own notices in both cases.
  TreeState* s = StateOf(hwnd);
  TreeItem* item = s ? Find(*s, key) : nullptr;
  if (!item) return false;
  const bool open = (item->state & TVIS_EXPANDED) != 0;
  // Keeps just the two bits that hold the action, so extra flags in the code are ignored; an
  // action of 0 is rejected below.
  UINT action = code & 0x3;
  if (action == TVE_TOGGLE) action = open ? TVE_COLLAPSE : TVE_EXPAND;
  if (action != TVE_EXPAND && action != TVE_COLLAPSE) return false;
  if (action == TVE_EXPAND && !HasButton(*item)) return false;
  // The item is already as wanted: success, with no notice and no repaint.
  if ((action == TVE_EXPAND) == open) return true;
  NMTREEVIEWW change{};
  change.action = action;
  Describe(*s, key, &change.itemNew);
  if (asked && Notify(hwnd, &change.hdr, TVN_ITEMEXPANDINGW)) return false;
  // The parent may answer the notice by inserting children or deleting the item, so state and item
  // are looked up afresh.
  s = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  item = s ? Find(*s, key) : nullptr;
  if (!item) return false;
  // Taken after the notice but before the state changes, because top is an index whose meaning
  // shifts once rows appear or vanish above it.
  const uintptr_t firstShown = [&] {
    const std::vector<uintptr_t> rows = Rows(*s);
    return s->top < static_cast<int>(rows.size()) ? rows[s->top] : 0;
  }();
  if (action == TVE_EXPAND) {
    item->state |= TVIS_EXPANDED;
  } else {
    item->state &= ~TVIS_EXPANDED;
  }
  // The first row shown stays first, or its collapsed ancestor does.
  uintptr_t keep = firstShown;
  while (keep && IsBelow(*s, keep, key)) keep = s->items[keep].parent;
  if (keep) ScrollTo(hwnd, *s, RowOf(Rows(*s), keep));
  InvalidateRect(hwnd, nullptr, TRUE);
  // A caret inside the closed branch would sit on a row that is no longer shown, so it is moved to
  // the collapsed item. This goes through Select and may let the parent act again, hence the new
  // lookup that follows.
  if (action == TVE_COLLAPSE && IsBelow(*s, s->caret, key) && !Select(hwnd, key, TVC_UNKNOWN))
    return false;
  s = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  if (!s) return false;
  if (asked) {
    Describe(*s, key, &change.itemNew);
    Notify(hwnd, &change.hdr, TVN_ITEMEXPANDEDW);
  }
  return IsWindow(hwnd);
}

// ---- items ----

void Store(HWND hwnd, TreeItem& item, const TVITEMW& given) {
  if (given.mask & TVIF_TEXT) {
    // LPSTR_TEXTCALLBACKW is a marker, not a readable text, so the pointer is compared before
    // anything is copied from it. A null pointer gives an empty text.
    item.callbackText = given.pszText == LPSTR_TEXTCALLBACKW;
    item.text = given.pszText && !item.callbackText ? given.pszText : u"";
  }
  if (given.mask & TVIF_PARAM) item.data = given.lParam;
  if (given.mask & TVIF_STATE) {
    // Bits outside kKeptStates are dropped even if the caller names them. With a mask of TVIS_BOLD
    // alone, an expanded item stays expanded while only its bold bit changes.
    const UINT mask = given.stateMask & kKeptStates;
    item.state = (item.state & ~mask) | (given.state & mask);
  }
  if (given.mask & TVIF_IMAGE) item.image = given.iImage;
  if (given.mask & TVIF_SELECTEDIMAGE) item.selectedImage = given.iSelectedImage;
  if (given.mask & TVIF_CHILDREN) item.childCount = given.cChildren;
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Returns the new handle, or 0 when the named parent does not exist. A null parent means top
// level, like TVI_ROOT. Inserting below a collapsed parent does not open it.
LRESULT InsertItem(HWND hwnd, TreeState& s, const TVINSERTSTRUCTW* insert) {
  if (!insert) return 0;
  uintptr_t parent = 0;
  if (insert->hParent && insert->hParent != TVI_ROOT) {
    if (!Find(s, insert->hParent)) return 0;
    parent = Key(insert->hParent);
  }
  TreeItem item;
  item.parent = parent;
  Store(hwnd, item, insert->item);
  std::vector<uintptr_t>& siblings = SiblingsOf(s, parent);
  // The default place is the end; it also serves TVI_LAST, a null hInsertAfter and a handle that
  // is not among these siblings.
  auto at = siblings.end();
  if (insert->hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (insert->hInsertAfter == TVI_SORT) {
    // Folds only A to Z; other letters compare by their code units.
    auto lower = [](std::u16string text) {
      for (char16_t& c : text)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
      return text;
    };
    const std::u16string text = lower(item.text);
    // Finds the first sibling that sorts after the new text: "Bat" among "Apple" and "cat" goes
    // before "cat". Equal texts keep their order of insertion, as the comparison is strict. It
    // expects siblings already in order and does not sort them. Callback items compare as empty.
    at = std::find_if(siblings.begin(), siblings.end(),
                      [&](uintptr_t other) { return lower(s.items[other].text) > text; });
  } else if (insert->hInsertAfter != TVI_LAST && insert->hInsertAfter) {
    auto after = std::find(siblings.begin(), siblings.end(), Key(insert->hInsertAfter));
    if (after != siblings.end()) at = after + 1;
  }
  const uintptr_t key = s.nextHandle++;
  // The iterator is used here, before anything else can change the list. Adding to the map on the
  // next line is harmless to the siblings reference, as a map does not move its existing nodes.
  siblings.insert(at, key);
  s.items[key] = std::move(item);
  ScrollTo(hwnd, s, s.top);
  return Answer(key);
}

// Removes an item and all below it, children first. It leaves the list that holds the key
// untouched: the caller must take the key out of the parent's children or the roots. The caret is
// cleared without notices.
void Erase(TreeState& s, uintptr_t key) {
  const std::vector<uintptr_t> children = s.items[key].children;
  for (uintptr_t child : children) Erase(s, child);
  if (s.caret == key) s.caret = 0;
  if (s.dropHighlight == key) s.dropHighlight = 0;
  if (s.pressed == key) s.pressed = 0;
  // An edit of a deleted label ends unheard.
  if (s.edit && s.editItem == key) {
    HWND edit = s.edit;
    // Cleared before the window is destroyed, so the focus loss that destruction can cause finds
    // no running edit and EndEdit is not entered.
    s.edit = nullptr;
    s.editItem = 0;
    DestroyWindow(edit);
  }
  s.items.erase(key);
}

LRESULT DeleteItem(HWND hwnd, TreeState& s, HTREEITEM item) {
  if (item == TVI_ROOT) {
    for (uintptr_t root : std::vector<uintptr_t>(s.roots)) Erase(s, root);
    s.roots.clear();
  } else {
    TreeItem* found = Find(s, item);
    if (!found) return FALSE;
    std::vector<uintptr_t>& siblings = SiblingsOf(s, found->parent);
    // The key leaves its sibling list first, while the item still exists to name its parent; after
    // Erase that link would be gone.
    std::erase(siblings, Key(item));
    Erase(s, Key(item));
  }
  ScrollTo(hwnd, s, s.top);
  return TRUE;
}

LRESULT SelectItem(HWND hwnd, TreeState& s, WPARAM code, HTREEITEM item) {
  // A null item passes: it clears the caret or the drop highlight. For TVGN_FIRSTVISIBLE it has no
  // row and so fails.
  if (item && !Find(s, item)) return FALSE;
  switch (code) {
    case TVGN_CARET:
      return Select(hwnd, Key(item), TVC_UNKNOWN) ? TRUE : FALSE;
    case TVGN_DROPHILITE:
      s.dropHighlight = Key(item);
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    // Ancestors are not opened here, so an item in a collapsed branch gives FALSE. Near the end of
    // the list ScrollTo may stop short of the requested row.
    case TVGN_FIRSTVISIBLE: {
      const int row = RowOf(Rows(s), Key(item));
      if (row < 0) return FALSE;
      ScrollTo(hwnd, s, row);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

// Codes in the first switch concern the whole tree and ignore the start item; those in the second
// need a known one and answer 0 without it.
LRESULT NextItem(TreeState& s, WPARAM code, HTREEITEM from) {
  switch (code) {
    case TVGN_ROOT:
      return Answer(s.roots.empty() ? 0 : s.roots.front());
    case TVGN_CARET:
      return Answer(s.caret);
    case TVGN_DROPHILITE:
      return Answer(s.dropHighlight);
    case TVGN_FIRSTVISIBLE: {
      const std::vector<uintptr_t> rows = Rows(s);
      return Answer(s.top < static_cast<int>(rows.size()) ? rows[s.top] : 0);
    }
    default:
      break;
  }
  TreeItem* item = Find(s, from);
  if (!item) return 0;
  switch (code) {
    case TVGN_PARENT:
      return Answer(item->parent);
    case TVGN_CHILD:
      return Answer(item->children.empty() ? 0 : item->children.front());
    case TVGN_NEXT:
    case TVGN_PREVIOUS: {
      const std::vector<uintptr_t>& siblings = SiblingsOf(s, item->parent);
      const auto it = std::find(siblings.begin(), siblings.end(), Key(from));
      // An item is always in the list its parent link names, so the search succeeds and stepping
      // from the found position is valid.
      if (code == TVGN_NEXT) return Answer(it + 1 == siblings.end() ? 0 : *(it + 1));
      return Answer(it == siblings.begin() ? 0 : *(it - 1));
    }
    case TVGN_NEXTVISIBLE:
    case TVGN_PREVIOUSVISIBLE: {
      const std::vector<uintptr_t> rows = Rows(s);
      // Neighbours are taken from the rows on display whether scrolled into view or not; a start
      // item inside a collapsed branch has no row and gives 0.
      const int row = RowOf(rows, Key(from));
      if (row < 0) return 0;
      const int to = row + (code == TVGN_NEXTVISIBLE ? 1 : -1);
      return Answer(to >= 0 && to < static_cast<int>(rows.size()) ? rows[to] : 0);
    }
    default:
      return 0;
  }
}

LRESULT GetItem(HWND hwnd, TreeState& s, TVITEMW* out) {
  if (!out) return FALSE;
  TreeItem* item = Find(s, out->hItem);
  if (!item) return FALSE;
  const uintptr_t key = Key(out->hItem);
  if (out->mask & TVIF_PARAM) out->lParam = item->data;
  if (out->mask & TVIF_STATE) {
    UINT state = item->state;
    if (s.caret == key) state |= TVIS_SELECTED;
    if (s.dropHighlight == key) state |= TVIS_DROPHILITED;
    // Only the bits the caller named in stateMask come back.
    out->state = state & out->stateMask;
  }
  if (out->mask & TVIF_IMAGE) out->iImage = item->image;
  if (out->mask & TVIF_SELECTEDIMAGE) out->iSelectedImage = item->selectedImage;
  if (out->mask & TVIF_CHILDREN) {
    // With no fixed count this is the actual number of direct children, not just 0 or 1.
    out->cChildren = item->childCount == kCountFromChildren
                         ? static_cast<int>(item->children.size())
                         : item->childCount;
  }
  if ((out->mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
    if (item->callbackText) {
      out->pszText = LPSTR_TEXTCALLBACKW;
    } else {
      // Leaves room for the terminator: a buffer of 4 receives "Fol" and a zero for "Folder".
      const size_t n = std::min<size_t>(item->text.size(), out->cchTextMax - 1);
      item->text.copy(out->pszText, n);
      out->pszText[n] = 0;
    }
  }
  (void)hwnd;
  return TRUE;
}

LRESULT ItemRect(HWND hwnd, TreeState& s, WPARAM textOnly, RECT* rect) {
  if (!rect) return FALSE;
  // On entry the caller's rectangle holds the item handle in its first bytes. It must be read
  // before the result overwrites the same memory.
  const uintptr_t key = Key(*reinterpret_cast<HTREEITEM*>(rect));
  if (!Find(s, key)) return FALSE;
  const int row = RowOf(Rows(s), key);
  if (row < 0) return FALSE;
  const RowLayout layout = Layout(hwnd, s, key, row);
  *rect = textOnly ? layout.label : layout.row;
  return TRUE;
}

LRESULT HitTest(HWND hwnd, TreeState& s, TVHITTESTINFO* hit) {
  if (!hit) return 0;
  hit->hItem = nullptr;
  RECT client{};
  GetClientRect(hwnd, &client);
  const POINT p = hit->pt;
  UINT outside = 0;
  if (p.y < client.top) outside |= TVHT_ABOVE;
  if (p.y >= client.bottom) outside |= TVHT_BELOW;
  if (p.x < client.left) outside |= TVHT_TOLEFT;
  if (p.x >= client.right) outside |= TVHT_TORIGHT;
  // Outside the client area only the direction flags are set, two at once past a corner. Returning
  // here also ensures that p.y is not negative in the row division below.
  hit->flags = outside;
  if (outside) return 0;
  const std::vector<uintptr_t> rows = Rows(s);
  // With a first visible row of 3 and rows of 16, y = 40 gives 3 + 2 = row 5.
  const int row = s.top + p.y / RowHeight(hwnd, s);
  if (row >= static_cast<int>(rows.size())) {
    hit->flags = TVHT_NOWHERE;
    return 0;
  }
  const uintptr_t key = rows[row];
  const RowLayout layout = Layout(hwnd, s, key, row);
  const bool button = (StyleOf(hwnd) & TVS_HASBUTTONS) && HasButton(s.items[key]);
  // The tests run from right to left, so each needs only one edge. The gap between image and label
  // counts as the icon; without images the label starts where the image would, and the icon case
  // is not reached.
  if (p.x >= layout.label.right) {
    hit->flags = TVHT_ONITEMRIGHT;
  } else if (p.x >= layout.label.left) {
    hit->flags = TVHT_ONITEMLABEL;
  } else if (p.x >= layout.image.left) {
    hit->flags = TVHT_ONITEMICON;
  } else if (button && p.x >= layout.button.left) {
    hit->flags = TVHT_ONITEMBUTTON;
  } else {
    hit->flags = TVHT_ONITEMINDENT;
  }
  hit->hItem = Handle(key);
  return Answer(key);
}

// ---- label editing ----

constexpr char16_t kEditProcProperty[] = u"BwTreeViewEditProc";

// Ends a running edit and offers its text to the parent. It is reached from Enter, Escape, loss of
// focus, TVM_ENDEDITLABELNOW and the start of another edit. False means there was nothing to end
// or an end is already under way.
bool EndEdit(HWND hwnd, bool cancel) {
  TreeState* s = StateOf(hwnd);
  if (!s || !s->edit || s->ending) return false;
  HWND edit = s->edit;
  const uintptr_t key = s->editItem;
  // The parent may still read the edit (TVM_GETEDITCONTROL) while it hears
  // of the end; the edit's loss of the focus meanwhile ends nothing more.
  s->ending = true;
  const int length = GetWindowTextLengthW(edit);
  // One character more than the text, for the terminator GetWindowTextW writes; it is cut off
  // again afterwards.
  std::u16string text(static_cast<size_t>(length) + 1, u'\0');
  GetWindowTextW(edit, text.data(), length + 1);
  text.resize(static_cast<size_t>(length));
  // Asked before the edit is destroyed, because afterwards the focus is no longer there to be
  // seen. The tree takes the focus back only if the edit had it, not when the user has moved
  // elsewhere.
  const bool hadFocus = GetFocus() == edit;
  NMTVDISPINFOW info{};
  Describe(*s, key, &info.item);
  info.item.mask = TVIF_HANDLE | TVIF_PARAM | TVIF_TEXT;
  // A null text tells the parent that the edit was cancelled.
  info.item.pszText = cancel ? nullptr : text.data();
  info.item.cchTextMax = static_cast<int>(text.size()) + 1;
  const LRESULT answer = Notify(hwnd, &info.hdr, TVN_ENDLABELEDITW);
  s = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  if (s) {
    // The fields are cleared before the edit is destroyed, so the messages its destruction sends
    // are treated as those of an ordinary edit and do not lead back here.
    s->edit = nullptr;
    s->editItem = 0;
    s->ending = false;
  }
  // The parent may have deleted the item during the notice, and Erase then already destroyed the
  // edit.
  if (IsWindow(edit)) DestroyWindow(edit);
  s = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  if (!s) return true;
  // The new text is kept only if the parent answered nonzero, the edit was not cancelled and the
  // item still exists. A callback item's text stays with the parent.
  if (TreeItem* item = Find(*s, key); item && !cancel && answer && !item->callbackText)
    item->text = text;
  if (hadFocus) SetFocus(hwnd);
  InvalidateRect(hwnd, nullptr, TRUE);
  return true;
}

// Stands in front of the edit's own window procedure, which is kept as a property of the edit. It
// steps in only while the tree still names this window as its edit; otherwise messages go straight
// on.
LRESULT EditLabelProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  auto original = reinterpret_cast<WNDPROC>(GetPropW(edit, kEditProcProperty));
  HWND tree = GetParent(edit);
  TreeState* s = tree ? StateOf(tree) : nullptr;
  const bool editing = s && s->edit == edit;
  if (editing && message == WM_GETDLGCODE)
    return DLGC_WANTALLKEYS | DLGC_HASSETSEL | DLGC_WANTCHARS;
  if (editing && message == WM_CHAR && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
    // The edit is normally destroyed when this returns, so the message is not passed on to its
    // procedure.
    EndEdit(tree, wParam == VK_ESCAPE);
    return 0;
  }
  if (editing && message == WM_KILLFOCUS) {
    // The edit's own procedure handles the loss of focus first, since EndEdit destroys the window.
    // The result is saved for the same reason.
    const LRESULT result = CallWindowProcW(original, edit, message, wParam, lParam);
    EndEdit(tree, false);
    return result;
  }
  // The last message to the window: the property is removed here, while the procedure read from it
  // at the top is still used for the final call.
  if (message == WM_NCDESTROY) RemovePropW(edit, kEditProcProperty);
  return CallWindowProcW(original, edit, message, wParam, lParam);
}

LRESULT EditLabel(HWND hwnd, HTREEITEM item) {
  TreeState* s = StateOf(hwnd);
  if (!s || !Find(*s, item)) return 0;
  // An earlier edit is finished first and its text offered for acceptance. The parent hears of
  // that and may delete this item or the control, so both are checked again.
  EndEdit(hwnd, false);
  s = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  if (!s || !Find(*s, item)) return 0;
  if (GetFocus() != hwnd) SetFocus(hwnd);
  // Must come before the layout: it gives the item a row and scrolls it into view, and the edit is
  // placed from that position.
  EnsureVisible(hwnd, *s, Key(item));
  const uintptr_t key = Key(item);
  const RowLayout layout = Layout(hwnd, *s, key, RowOf(Rows(*s), key));
  RECT client{};
  GetClientRect(hwnd, &client);
  const RECT& r = layout.label;
  std::u16string text = DisplayText(hwnd, *s, key);
  // The edit exists (hidden) while the parent decides, so it can be
  // prepared then (TVM_GETEDITCONTROL).
  HWND edit = CreateWindowExW(0, WC_EDITW, text.c_str(), WS_CHILD | WS_BORDER, r.left, r.top,
                              std::max<int>(r.right - r.left, client.right - r.left),
                              r.bottom - r.top, hwnd, nullptr, nullptr, nullptr);
  if (!edit) return 0;
  if (s->font) SendMessageW(edit, WM_SETFONT, reinterpret_cast<WPARAM>(s->font), 0);
  // The call that installs EditLabelProc returns the procedure it replaces, and that is the value
  // stored for later forwarding.
  SetPropW(edit, kEditProcProperty,
           reinterpret_cast<HANDLE>(
               SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&EditLabelProc))));
  // From here on EditLabelProc treats the window as a running edit, and TVM_GETEDITCONTROL returns
  // it.
  s->edit = edit;
  s->editItem = key;
  NMTVDISPINFOW info{};
  Describe(*s, key, &info.item);
  info.item.mask |= TVIF_TEXT;
  info.item.pszText = text.data();
  info.item.cchTextMax = static_cast<int>(text.size()) + 1;
  const LRESULT refused = Notify(hwnd, &info.hdr, TVN_BEGINLABELEDITW);
  s = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  // A nonzero answer refuses the edit. The parent may also have ended it, deleted the item or
  // destroyed the control, and each of these leaves the edit unusable.
  if (refused || !s || s->edit != edit || !IsWindow(edit)) {
    if (s && s->edit == edit) {
      s->edit = nullptr;
      s->editItem = 0;
    }
    if (IsWindow(edit)) DestroyWindow(edit);
    return 0;
  }
  ShowWindow(edit, SW_SHOW);
  // Focus goes to the edit only after it is shown; then its whole text is selected so that typing
  // replaces it.
  SetFocus(edit);
  SendMessageW(edit, EM_SETSEL, 0, -1);
  return reinterpret_cast<LRESULT>(edit);
}

// ---- painting ----

void Line(HDC dc, int x1, int y1, int x2, int y2) {
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
}

// Compares with the last sibling only, which is enough to decide whether a connecting line
// continues below this row.
bool HasNextSibling(TreeState& s, uintptr_t key) {
  const std::vector<uintptr_t>& siblings = SiblingsOf(s, s.items[key].parent);
  return !siblings.empty() && siblings.back() != key;
}

// Draws the item's own branch, then one vertical for each ancestor level whose line runs through
// this row. The caller has selected the pen.
void PaintLines(HWND hwnd, TreeState& s, HDC dc, uintptr_t key, const RowLayout& layout) {
  const bool atRoot = (StyleOf(hwnd) & TVS_LINESATROOT) != 0;
  const int middle = (layout.row.top + layout.row.bottom) / 2;
  const int x = (layout.button.left + layout.button.right) / 2;
  const TreeItem& item = s.items[key];
  if (item.parent || atRoot) {
    const bool first = SiblingsOf(s, item.parent).front() == key;
    // The very first top-level item has nothing above it, so its line starts at the middle; a
    // first child starts at the row's top to meet its parent. The last sibling ends at middle + 1,
    // as LineTo leaves out its end point.
    Line(dc, x, first && !item.parent ? middle : layout.row.top, x,
         HasNextSibling(s, key) ? layout.row.bottom : middle + 1);
    Line(dc, x, middle, layout.button.right - 2, middle);
  }
  // The ancestors' own lines pass by while they have later siblings.
  int step = (layout.button.left + layout.button.right) / 2;
  for (uintptr_t p = item.parent; p; p = s.items[p].parent) {
    // One indent to the left for each ancestor. An item of level 2 with lines at the root has its
    // own line at x = 47 and those of its ancestors at 28 and 9.
    step -= kIndent;
    if ((s.items[p].parent || atRoot) && HasNextSibling(s, p))
      Line(dc, step, layout.row.top, step, layout.row.bottom);
  }
}

// Drawn after the lines, whose crossing it covers with the window colour before the frame and the
// sign.
void PaintButton(HDC dc, const TreeItem& item, const RowLayout& layout) {
  const int cx = (layout.button.left + layout.button.right) / 2;
  const int cy = (layout.row.top + layout.row.bottom) / 2;
  // From cx - 4 to cx + 5, right edge excluded: 9 pixels with cx in the centre.
  const RECT box{cx - kButtonBox / 2, cy - kButtonBox / 2, cx + kButtonBox / 2 + 1,
                 cy + kButtonBox / 2 + 1};
  FillWithColour(dc, box, GetSysColor(COLOR_WINDOW));
  HBRUSH frame = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
  FrameRect(dc, &box, frame);
  DeleteObject(frame);
  HPEN sign = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWTEXT));
  HGDIOBJ old = SelectObject(dc, sign);
  Line(dc, box.left + 2, cy, box.right - 2, cy);
  // The vertical stroke turns the minus into a plus, so a plus marks an item that can be opened.
  if (!(item.state & TVIS_EXPANDED)) Line(dc, cx, box.top + 2, cx, box.bottom - 2);
  // The pen must be out of the device context before it is deleted.
  SelectObject(dc, old);
  DeleteObject(sign);
}

void PaintRow(HWND hwnd, TreeState& s, HDC dc, uintptr_t key, int row, bool focused) {
  const RowLayout layout = Layout(hwnd, s, key, row);
  const TreeItem& item = s.items[key];
  const DWORD style = StyleOf(hwnd);
  if (style & TVS_HASLINES) {
    HPEN dots = CreatePen(PS_DOT, 1, GetSysColor(COLOR_BTNSHADOW));
    HGDIOBJ old = SelectObject(dc, dots);
    PaintLines(hwnd, s, dc, key, layout);
    SelectObject(dc, old);
    DeleteObject(dots);
  }
  // A negative left edge means a top-level item without TVS_LINESATROOT, which has no column for a
  // button.
  if ((style & TVS_HASBUTTONS) && HasButton(item) && layout.button.left >= 0)
    PaintButton(dc, item, layout);
  if (s.images) {
    // A cut item's image shows faded: blended half with the background.
    const SIZE size = ImageSize(s);
    const bool cut = (item.state & TVIS_CUT) != 0;
    // The caret's item shows its selected image, with or without the focus. The image is centred
    // in the row: 16 high in a row of 20 starts 2 pixels down. The overlay bits pass through
    // unshifted, because the item state and the draw flags keep them in the same place.
    ImageList_DrawEx(s.images, s.caret == key ? item.selectedImage : item.image, dc,
                     layout.image.left,
                     layout.row.top + (layout.row.bottom - layout.row.top - size.cy) / 2, 0, 0,
                     CLR_NONE, cut ? GetSysColor(COLOR_WINDOW) : CLR_NONE,
                     ILD_TRANSPARENT | (item.state & TVIS_OVERLAYMASK) | (cut ? ILD_BLEND50 : 0));
  }
  const bool dropLit = s.dropHighlight == key;
  // While some item is the drop target the caret's highlight is withheld, so only one row looks
  // selected. Without the focus the caret is lit only under TVS_SHOWSELALWAYS, and then in the
  // button colour.
  const bool caretLit =
      s.caret == key && !s.dropHighlight && (focused || (style & TVS_SHOWSELALWAYS));
  COLORREF text = GetSysColor(COLOR_WINDOWTEXT);
  if (dropLit || (caretLit && focused)) {
    FillWithColour(dc, layout.label, GetSysColor(COLOR_HIGHLIGHT));
    text = GetSysColor(COLOR_HIGHLIGHTTEXT);
  } else if (caretLit) {
    FillWithColour(dc, layout.label, GetSysColor(COLOR_BTNFACE));
    text = GetSysColor(COLOR_BTNTEXT);
  }
  SetTextColor(dc, text);
  RECT label = layout.label;
  label.left += kLabelPad;
  const std::u16string shown = DisplayText(hwnd, s, key);
  DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &label,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (focused && s.caret == key) DrawFocusRect(dc, &layout.label);
}

// BeginPaint and EndPaint run even without state, because otherwise the area would stay invalid
// and WM_PAINT would keep coming.
void Paint(HWND hwnd) {
  PAINTSTRUCT ps{};
  HDC dc = BeginPaint(hwnd, &ps);
  TreeState* s = StateOf(hwnd);
  RECT client{};
  GetClientRect(hwnd, &client);
  // Covers the whole client area, which is why WM_ERASEBKGND can report the background as done.
  FillWithColour(dc, client, GetSysColor(COLOR_WINDOW));
  if (s) {
    HGDIOBJ oldFont = s->font ? SelectObject(dc, s->font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    const bool focused = GetFocus() == hwnd;
    const std::vector<uintptr_t> rows = Rows(*s);
    const int height = RowHeight(hwnd, *s);
    for (int row = s->top; row < static_cast<int>(rows.size()); ++row) {
      // Stops at the first row that begins below the client, so a partly visible last row is still
      // painted.
      if ((row - s->top) * height >= client.bottom) break;
      PaintRow(hwnd, *s, dc, rows[row], row, focused);
    }
    if (oldFont) SelectObject(dc, oldFont);
  }
  EndPaint(hwnd, &ps);
}

// ---- input ----

void LeftPress(HWND hwnd, LPARAM lParam, bool twice) {
  // Taking the focus makes a running label edit end, and the parent is told of that. The state is
  // therefore fetched only afterwards.
  if (GetFocus() != hwnd) SetFocus(hwnd);
  TreeState* s = IsWindow(hwnd) ? StateOf(hwnd) : nullptr;
  if (!s) return;
  TVHITTESTINFO hit{};
  hit.pt = POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  const uintptr_t key = Key(reinterpret_cast<HTREEITEM>(HitTest(hwnd, *s, &hit)));
  if (!key) return;
  // A press on the button opens or closes the item without moving the caret to it.
  if (hit.flags & TVHT_ONITEMBUTTON) {
    Expand(hwnd, key, TVE_TOGGLE, true);
    return;
  }
  if (!(hit.flags & TVHT_ONITEM)) return;
  // When the parent refuses the new caret, the press neither toggles the item nor prepares a drag.
  if (!Select(hwnd, key, TVC_BYMOUSE)) return;
  s = StateOf(hwnd);
  if (twice) {
    Expand(hwnd, key, TVE_TOGGLE, true);
  } else if (s) {
    // Remembered only after the caret move, so a drag starts from an accepted item. A double click
    // does not set it.
    s->pressed = key;
    s->pressPoint = hit.pt;
  }
}

void DragMove(HWND hwnd, TreeState& s, WPARAM keys, LPARAM lParam) {
  // Covers a button released outside the window, where WM_LBUTTONUP was not received: the first
  // move without the button forgets the press.
  if (!s.pressed || !(keys & MK_LBUTTON)) {
    s.pressed = 0;
    return;
  }
  const int dx = std::abs(GET_X_LPARAM(lParam) - s.pressPoint.x);
  const int dy = std::abs(GET_Y_LPARAM(lParam) - s.pressPoint.y);
  // The drag size is a full width around the press point, so half of it applies to each side: with
  // a value of 4, a move of 2 is still a click and 3 starts the drag.
  if (dx <= GetSystemMetrics(SM_CXDRAG) / 2 && dy <= GetSystemMetrics(SM_CYDRAG) / 2) return;
  // Cleared before the notice, so one press gives at most one TVN_BEGINDRAGW.
  const uintptr_t key = std::exchange(s.pressed, 0);
  if (StyleOf(hwnd) & TVS_DISABLEDRAGDROP) return;
  NMTREEVIEWW drag{};
  Describe(s, key, &drag.itemNew);
  // The point of the press, not the present one, so the parent learns where the item was grabbed.
  drag.ptDrag = s.pressPoint;
  Notify(hwnd, &drag.hdr, TVN_BEGINDRAGW);
}

LRESULT KeyDown(HWND hwnd, TreeState& s, WPARAM key) {
  const std::vector<uintptr_t> rows = Rows(s);
  if (rows.empty()) return 0;
  // -1 without a caret, or when its row is hidden. Up and Down then go to the first row, and Page
  // Down counts from row 0.
  const int at = RowOf(rows, s.caret);
  const int last = static_cast<int>(rows.size()) - 1;
  // One row less than a full page, so a row stays in view for orientation: with 8 whole rows, Page
  // Down from row 3 goes to row 10 or to the last row, if that comes sooner.
  const int page = std::max(WholeRows(hwnd, s) - 1, 1);
  int to = -1;
  switch (key) {
    case VK_UP:
      to = at < 0 ? 0 : std::max(0, at - 1);
      break;
    case VK_DOWN:
      to = at < 0 ? 0 : std::min(last, at + 1);
      break;
    case VK_PRIOR:
      to = std::max(0, at - page);
      break;
    case VK_NEXT:
      to = std::min(last, std::max(at, 0) + page);
      break;
    case VK_HOME:
      to = 0;
      break;
    case VK_END:
      to = last;
      break;
    case VK_ADD:
    case VK_SUBTRACT:
      if (s.caret) Expand(hwnd, s.caret, key == VK_ADD ? TVE_EXPAND : TVE_COLLAPSE, true);
      return 0;
    case VK_LEFT: {
      if (!s.caret) return 0;
      // Left closes an open item first; pressed again on the closed item it moves to the parent. A
      // top-level item has none and stays.
      if (s.items[s.caret].state & TVIS_EXPANDED) {
        Expand(hwnd, s.caret, TVE_COLLAPSE, true);
        return 0;
      }
      if (const uintptr_t parent = s.items[s.caret].parent) Select(hwnd, parent, TVC_BYKEYBOARD);
      return 0;
    }
    case VK_RIGHT: {
      if (!s.caret) return 0;
      const TreeItem& item = s.items[s.caret];
      // The mirror of Left: the first press opens the item, the next goes to its first child.
      if (!(item.state & TVIS_EXPANDED)) {
        if (HasButton(item)) Expand(hwnd, s.caret, TVE_EXPAND, true);
      } else if (!item.children.empty()) {
        Select(hwnd, item.children.front(), TVC_BYKEYBOARD);
      }
      return 0;
    }
    default:
      return 0;
  }
  if (to >= 0) Select(hwnd, rows[to], TVC_BYKEYBOARD);
  return 0;
}

// Works out a new first row and leaves all limits to ScrollTo; values below 0 or past the end are
// fine here.
LRESULT OnVScroll(HWND hwnd, TreeState& s, WPARAM wParam) {
  const int page = std::max(WholeRows(hwnd, s), 1);
  int top = s.top;
  switch (LOWORD(wParam)) {
    case SB_LINEUP:
      --top;
      break;
    case SB_LINEDOWN:
      ++top;
      break;
    case SB_PAGEUP:
      top -= page;
      break;
    case SB_PAGEDOWN:
      top += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      top = static_cast<short>(HIWORD(wParam));
      break;
    case SB_TOP:
      top = 0;
      break;
    case SB_BOTTOM:
      // The row count lies past the end on purpose: with 20 rows and a page of 6, ScrollTo turns
      // 20 into 14.
      top = static_cast<int>(Rows(s).size());
      break;
    default:
      return 0;
  }
  ScrollTo(hwnd, s, top);
  return 0;
}

// A notice can let the parent destroy the control and with it s, so cases that call into notices
// return at once and do not use s afterwards.
LRESULT TreeMessage(HWND hwnd, TreeState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TVM_INSERTITEMW:
      return InsertItem(hwnd, s, reinterpret_cast<const TVINSERTSTRUCTW*>(lParam));
    case TVM_DELETEITEM:
      return DeleteItem(hwnd, s, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_EXPAND:
      return Expand(hwnd, Key(reinterpret_cast<HTREEITEM>(lParam)), static_cast<UINT>(wParam),
                    false)
                 ? TRUE
                 : FALSE;
    case TVM_GETITEMRECT:
      return ItemRect(hwnd, s, wParam, reinterpret_cast<RECT*>(lParam));
    case TVM_GETCOUNT:
      // Counts the items of all levels, including those in collapsed branches.
      return static_cast<LRESULT>(s.items.size());
    case TVM_GETINDENT:
      return kIndent;
    case TVM_GETIMAGELIST:
      return wParam == TVSIL_NORMAL ? reinterpret_cast<LRESULT>(s.images) : 0;
    case TVM_SETIMAGELIST: {
      if (wParam != TVSIL_NORMAL) return 0;
      // The previous list is handed back to the caller, who remains responsible for it. Row height
      // depends on the images, so the scroll range is worked out again.
      HIMAGELIST old = std::exchange(s.images, reinterpret_cast<HIMAGELIST>(lParam));
      ScrollTo(hwnd, s, s.top);
      return reinterpret_cast<LRESULT>(old);
    }
    case TVM_SELECTITEM:
      return SelectItem(hwnd, s, wParam, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETNEXTITEM:
      return NextItem(s, wParam, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETITEMW:
      return GetItem(hwnd, s, reinterpret_cast<TVITEMW*>(lParam));
    case TVM_SETITEMW: {
      const auto* given = reinterpret_cast<const TVITEMW*>(lParam);
      TreeItem* item = given ? Find(s, given->hItem) : nullptr;
      if (!item) return FALSE;
      Store(hwnd, *item, *given);
      // New text can come from the mask together with a new expanded bit, which changes the number
      // of rows; the clamp and the scroll bar follow here.
      ScrollTo(hwnd, s, s.top);
      return TRUE;
    }
    case TVM_EDITLABELW:
      return EditLabel(hwnd, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETEDITCONTROL:
      return reinterpret_cast<LRESULT>(s.edit);
    case TVM_ENDEDITLABELNOW:
      // A nonzero wParam cancels; zero offers the typed text to the parent.
      return EndEdit(hwnd, wParam != 0) ? TRUE : FALSE;
    case TVM_GETVISIBLECOUNT:
      return WholeRows(hwnd, s);
    case TVM_HITTEST:
      return HitTest(hwnd, s, reinterpret_cast<TVHITTESTINFO*>(lParam));
    case TVM_ENSUREVISIBLE:
      if (!Find(s, reinterpret_cast<HTREEITEM>(lParam))) return FALSE;
      EnsureVisible(hwnd, s, Key(reinterpret_cast<HTREEITEM>(lParam)));
      return TRUE;
    case TVM_GETITEMHEIGHT:
      return RowHeight(hwnd, s);
    case WM_PAINT:
      Paint(hwnd);
      return 0;
    case WM_ERASEBKGND:
      // Paint fills the background itself, so erasing beforehand would only add flicker.
      return 1;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      ScrollTo(hwnd, s, s.top);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    case WM_SIZE:
      // A taller window fits more rows, which can lower the largest allowed top and make the
      // scroll bar unnecessary.
      ScrollTo(hwnd, s, s.top);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // The caret's colours and focus rectangle depend on the focus.
      InvalidateRect(hwnd, nullptr, TRUE);
      return DefWindowProcW(hwnd, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      LeftPress(hwnd, lParam, message == WM_LBUTTONDBLCLK);
      return 0;
    case WM_MOUSEMOVE:
      DragMove(hwnd, s, wParam, lParam);
      return 0;
    case WM_LBUTTONUP:
      s.pressed = 0;
      return 0;
    case WM_KEYDOWN:
      return KeyDown(hwnd, s, wParam);
    case WM_GETDLGCODE:
      // Keeps a dialog from using the arrow keys to move between its controls.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_VSCROLL:
      return OnVScroll(hwnd, s, wParam);
    case WM_MOUSEWHEEL:
      // Three rows for each message; only the sign of the wheel's delta is used, not its size.
      for (int i = 0; i < 3; ++i)
        OnVScroll(hwnd, s, GET_WHEEL_DELTA_WPARAM(wParam) < 0 ? SB_LINEDOWN : SB_LINEUP);
      return 0;
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace tree_view

// Owns the TreeState for the window's lifetime. Messages that arrive before WM_NCCREATE or after
// WM_NCDESTROY find no state and get the default handling.
LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace tree_view;
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new TreeState));
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  TreeState* state = StateOf(hwnd);
  if (message == WM_NCDESTROY) {
    // The slot is emptied before the state is deleted, so a later StateOf gives null instead of a
    // dangling pointer.
    SetWindowLongPtrW(hwnd, 0, 0);
    delete state;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  return TreeMessage(hwnd, *state, message, wParam, lParam);
}

}  // namespace win::detail
