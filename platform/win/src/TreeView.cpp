// The standard tree-view control: a forest of items kept in memory, with
// the caret and drop-highlight items.
#include "win/TreeView.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "StandardControls.h"
#include "win/Paint.h"

namespace win::detail {

namespace tree_view {

struct TreeItem {
  std::u16string text;
  LPARAM data = 0;
  uintptr_t parent = 0;  // 0: a top-level item
  std::vector<uintptr_t> children;
};

struct TreeState {
  std::map<uintptr_t, TreeItem> items;  // by handle value
  std::vector<uintptr_t> roots;
  uintptr_t nextHandle = 1;
  uintptr_t caret = 0;
  uintptr_t dropHighlight = 0;
};

TreeState* StateOf(HWND hwnd) { return reinterpret_cast<TreeState*>(GetWindowLongPtrW(hwnd, 0)); }

uintptr_t Key(HTREEITEM item) { return reinterpret_cast<uintptr_t>(item); }
HTREEITEM Handle(uintptr_t key) { return reinterpret_cast<HTREEITEM>(key); }

TreeItem* Find(TreeState& s, HTREEITEM item) {
  auto it = s.items.find(Key(item));
  return it == s.items.end() ? nullptr : &it->second;
}

std::vector<uintptr_t>& SiblingsOf(TreeState& s, uintptr_t parent) {
  return parent ? s.items[parent].children : s.roots;
}

LRESULT InsertItem(HWND hwnd, TreeState& s, const TVINSERTSTRUCTW* insert) {
  if (!insert) return 0;
  uintptr_t parent = 0;
  if (insert->hParent && insert->hParent != TVI_ROOT) {
    if (!Find(s, insert->hParent)) return 0;
    parent = Key(insert->hParent);
  }
  std::vector<uintptr_t>& siblings = SiblingsOf(s, parent);
  auto at = siblings.end();
  if (insert->hInsertAfter == TVI_FIRST) {
    at = siblings.begin();
  } else if (insert->hInsertAfter != TVI_LAST && insert->hInsertAfter) {
    auto after = std::find(siblings.begin(), siblings.end(), Key(insert->hInsertAfter));
    if (after != siblings.end()) at = after + 1;
  }
  const uintptr_t key = s.nextHandle++;
  siblings.insert(at, key);
  TreeItem& item = s.items[key];
  item.parent = parent;
  if ((insert->item.mask & TVIF_TEXT) && insert->item.pszText) item.text = insert->item.pszText;
  if (insert->item.mask & TVIF_PARAM) item.data = insert->item.lParam;
  InvalidateRect(hwnd, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(Handle(key));
}

void Erase(TreeState& s, uintptr_t key) {
  const std::vector<uintptr_t> children = s.items[key].children;
  for (uintptr_t child : children) Erase(s, child);
  if (s.caret == key) s.caret = 0;
  if (s.dropHighlight == key) s.dropHighlight = 0;
  s.items.erase(key);
}

LRESULT DeleteItem(HWND hwnd, TreeState& s, HTREEITEM item) {
  if (item == TVI_ROOT) {
    s.items.clear();
    s.roots.clear();
    s.caret = s.dropHighlight = 0;
  } else {
    TreeItem* found = Find(s, item);
    if (!found) return FALSE;
    std::vector<uintptr_t>& siblings = SiblingsOf(s, found->parent);
    std::erase(siblings, Key(item));
    Erase(s, Key(item));
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT SelectItem(HWND hwnd, TreeState& s, WPARAM code, HTREEITEM item) {
  if (item && !Find(s, item)) return FALSE;
  if (code == TVGN_CARET) {
    s.caret = Key(item);
  } else if (code == TVGN_DROPHILITE) {
    s.dropHighlight = Key(item);
  } else {
    return FALSE;
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT NextItem(TreeState& s, WPARAM code, HTREEITEM from) {
  switch (code) {
    case TVGN_ROOT:
      return reinterpret_cast<LRESULT>(s.roots.empty() ? nullptr : Handle(s.roots.front()));
    case TVGN_CARET:
      return reinterpret_cast<LRESULT>(Handle(s.caret));
    case TVGN_DROPHILITE:
      return reinterpret_cast<LRESULT>(Handle(s.dropHighlight));
    default:
      break;
  }
  TreeItem* item = Find(s, from);
  if (!item) return 0;
  if (code == TVGN_PARENT) return reinterpret_cast<LRESULT>(Handle(item->parent));
  if (code == TVGN_CHILD) {
    return reinterpret_cast<LRESULT>(item->children.empty() ? nullptr
                                                            : Handle(item->children.front()));
  }
  if (code == TVGN_NEXT) {
    const std::vector<uintptr_t>& siblings = SiblingsOf(s, item->parent);
    auto it = std::find(siblings.begin(), siblings.end(), Key(from));
    return reinterpret_cast<LRESULT>(it + 1 == siblings.end() ? nullptr : Handle(*(it + 1)));
  }
  return 0;
}

LRESULT GetItem(TreeState& s, TVITEMW* out) {
  if (!out) return FALSE;
  TreeItem* item = Find(s, out->hItem);
  if (!item) return FALSE;
  if (out->mask & TVIF_PARAM) out->lParam = item->data;
  if (out->mask & TVIF_STATE) {
    UINT state = 0;
    if (s.caret == Key(out->hItem)) state |= TVIS_SELECTED;
    if (s.dropHighlight == Key(out->hItem)) state |= TVIS_DROPHILITED;
    out->state = state & out->stateMask;
  }
  if ((out->mask & TVIF_TEXT) && out->pszText && out->cchTextMax > 0) {
    const size_t n = std::min<size_t>(item->text.size(), out->cchTextMax - 1);
    item->text.copy(out->pszText, n);
    out->pszText[n] = 0;
  }
  return TRUE;
}

LRESULT TreeMessage(HWND hwnd, TreeState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case TVM_INSERTITEMW:
      return InsertItem(hwnd, s, reinterpret_cast<const TVINSERTSTRUCTW*>(lParam));
    case TVM_DELETEITEM:
      return DeleteItem(hwnd, s, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETCOUNT:
      return static_cast<LRESULT>(s.items.size());
    case TVM_SELECTITEM:
      return SelectItem(hwnd, s, wParam, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETNEXTITEM:
      return NextItem(s, wParam, reinterpret_cast<HTREEITEM>(lParam));
    case TVM_GETITEMW:
      return GetItem(s, reinterpret_cast<TVITEMW*>(lParam));
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace tree_view

LRESULT TreeViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace tree_view;
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new TreeState));
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  TreeState* state = StateOf(hwnd);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, 0, 0);
    delete state;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  return TreeMessage(hwnd, *state, message, wParam, lParam);
}

}  // namespace win::detail
