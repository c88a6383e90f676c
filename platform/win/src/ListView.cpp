// The standard list-view control: items with a text, a data word and the
// focused and selected states, columns with a width and an order, and the
// extended styles that common controls from version 4.70 on keep.
#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "StandardControls.h"
#include "win/ListControls.h"
#include "win/Paint.h"

namespace win::detail {

namespace list_view {

std::atomic<bool>& ExtendedStylesSupported() {
  static std::atomic<bool> supported{true};
  return supported;
}

struct ViewItem {
  std::u16string text;
  LPARAM data = 0;
  UINT state = 0;  // LVIS_FOCUSED, LVIS_SELECTED
};

struct ViewColumn {
  std::u16string text;
  int width = 0;
};

struct ViewState {
  std::vector<ViewItem> items;
  std::vector<ViewColumn> columns;
  std::vector<int> order;  // column indexes from left to right
  DWORD extendedStyle = 0;
  HFONT font = nullptr;
};

ViewState* StateOf(HWND hwnd) { return reinterpret_cast<ViewState*>(GetWindowLongPtrW(hwnd, 0)); }

bool ValidItem(const ViewState& s, WPARAM item) { return item < s.items.size(); }

constexpr UINT kKeptStates = LVIS_FOCUSED | LVIS_SELECTED;

void SetState(ViewState& s, size_t index, UINT state, UINT mask) {
  mask &= kKeptStates;
  if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
    for (ViewItem& other : s.items) other.state &= ~LVIS_FOCUSED;
  }
  ViewItem& item = s.items[index];
  item.state = (item.state & ~mask) | (state & mask);
}

LRESULT SetItemState(HWND hwnd, ViewState& s, WPARAM index, const LVITEMW* item) {
  if (!item) return FALSE;
  if (static_cast<int>(index) == -1) {
    // Every item at once can take the focus from all but give it to none.
    UINT mask = item->stateMask;
    if (item->state & LVIS_FOCUSED) mask &= ~LVIS_FOCUSED;
    for (size_t i = 0; i < s.items.size(); ++i) SetState(s, i, item->state, mask);
  } else {
    if (!ValidItem(s, index)) return FALSE;
    SetState(s, index, item->state, item->stateMask);
  }
  InvalidateRect(hwnd, nullptr, TRUE);
  return TRUE;
}

LRESULT NextItem(const ViewState& s, WPARAM start, LPARAM flags) {
  const UINT wanted = static_cast<UINT>(flags) & kKeptStates;
  const long first = static_cast<int>(start) < 0 ? 0 : static_cast<long>(start) + 1;
  for (size_t i = static_cast<size_t>(first); i < s.items.size(); ++i) {
    if ((s.items[i].state & wanted) == wanted) return static_cast<LRESULT>(i);
  }
  return -1;
}

LRESULT InsertColumn(HWND hwnd, ViewState& s, WPARAM index, const LVCOLUMNW* column) {
  if (!column) return -1;
  const size_t at = std::min<size_t>(index, s.columns.size());
  ViewColumn added;
  if ((column->mask & LVCF_WIDTH) && column->cx > 0) added.width = column->cx;
  if ((column->mask & LVCF_TEXT) && column->pszText) added.text = column->pszText;
  s.columns.insert(s.columns.begin() + static_cast<ptrdiff_t>(at), std::move(added));
  for (int& position : s.order) {
    if (position >= static_cast<int>(at)) ++position;
  }
  s.order.push_back(static_cast<int>(at));
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(at);
}

LRESULT ColumnOrder(ViewState& s, WPARAM count, LPARAM lParam, bool set) {
  auto* order = reinterpret_cast<int*>(lParam);
  if (!ExtendedStylesSupported() || !order || count != s.columns.size()) return FALSE;
  if (!set) {
    std::copy(s.order.begin(), s.order.end(), order);
    return TRUE;
  }
  std::vector<int> wanted(order, order + count);
  std::vector<int> sorted = wanted;
  std::sort(sorted.begin(), sorted.end());
  for (size_t i = 0; i < sorted.size(); ++i) {
    if (sorted[i] != static_cast<int>(i)) return FALSE;
  }
  s.order = std::move(wanted);
  return TRUE;
}

LRESULT InsertItem(HWND hwnd, ViewState& s, const LVITEMW* item) {
  if (!item || item->iItem < 0) return -1;
  const size_t at = std::min<size_t>(item->iItem, s.items.size());
  ViewItem added;
  if ((item->mask & LVIF_TEXT) && item->pszText) added.text = item->pszText;
  if (item->mask & LVIF_PARAM) added.data = item->lParam;
  if (item->mask & LVIF_STATE) added.state = item->state & item->stateMask & kKeptStates;
  s.items.insert(s.items.begin() + at, std::move(added));
  InvalidateRect(hwnd, nullptr, TRUE);
  return static_cast<LRESULT>(at);
}

LRESULT CopyItemText(const ViewState& s, WPARAM index, LVITEMW* item) {
  if (!item || !item->pszText || item->cchTextMax <= 0) return 0;
  if (!ValidItem(s, index) || item->iSubItem != 0) {
    item->pszText[0] = 0;
    return 0;
  }
  const std::u16string& text = s.items[index].text;
  const size_t n = std::min<size_t>(text.size(), item->cchTextMax - 1);
  text.copy(item->pszText, n);
  item->pszText[n] = 0;
  return static_cast<LRESULT>(n);
}

LRESULT ViewMessage(HWND hwnd, ViewState& s, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case LVM_GETITEMCOUNT:
      return static_cast<LRESULT>(s.items.size());
    case LVM_INSERTITEMW:
      return InsertItem(hwnd, s, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_DELETEITEM:
      if (!ValidItem(s, wParam)) return FALSE;
      s.items.erase(s.items.begin() + static_cast<ptrdiff_t>(wParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_DELETEALLITEMS:
      s.items.clear();
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_SETITEMSTATE:
      return SetItemState(hwnd, s, wParam, reinterpret_cast<const LVITEMW*>(lParam));
    case LVM_GETITEMSTATE:
      return ValidItem(s, wParam) ? s.items[wParam].state & static_cast<UINT>(lParam) : 0;
    case LVM_GETNEXTITEM:
      return NextItem(s, wParam, lParam);
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(s.items.begin(), s.items.end(),
                           [](const ViewItem& item) { return item.state & LVIS_SELECTED; });
    case LVM_INSERTCOLUMNW:
      return InsertColumn(hwnd, s, wParam, reinterpret_cast<const LVCOLUMNW*>(lParam));
    case LVM_GETCOLUMNWIDTH:
      return wParam < s.columns.size() ? s.columns[wParam].width : 0;
    case LVM_SETCOLUMNWIDTH:
      if (wParam >= s.columns.size()) return FALSE;
      s.columns[wParam].width = std::max(0, static_cast<int>(lParam));
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    case LVM_GETCOLUMNORDERARRAY:
      return ColumnOrder(s, wParam, lParam, false);
    case LVM_SETCOLUMNORDERARRAY:
      return ColumnOrder(s, wParam, lParam, true);
    case LVM_GETITEMTEXTW:
      return CopyItemText(s, wParam, reinterpret_cast<LVITEMW*>(lParam));
    case LVM_SETITEMTEXTW: {
      const auto* item = reinterpret_cast<const LVITEMW*>(lParam);
      if (!item || !ValidItem(s, wParam) || item->iSubItem != 0) return FALSE;
      s.items[wParam].text = item->pszText ? item->pszText : u"";
      InvalidateRect(hwnd, nullptr, TRUE);
      return TRUE;
    }
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      // An older control does not know the message.
      if (!ExtendedStylesSupported()) return 0;
      const DWORD before = s.extendedStyle;
      const DWORD mask = wParam ? static_cast<DWORD>(wParam) : 0xFFFFFFFFu;
      s.extendedStyle = (before & ~mask) | (static_cast<DWORD>(lParam) & mask);
      if (s.extendedStyle != before) InvalidateRect(hwnd, nullptr, TRUE);
      return before;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return ExtendedStylesSupported() ? s.extendedStyle : 0;
    case WM_SETFONT:
      s.font = reinterpret_cast<HFONT>(wParam);
      if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, TRUE);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(s.font);
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

}  // namespace list_view

LRESULT ListViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  using namespace list_view;
  if (message == WM_NCCREATE) {
    SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(new ViewState));
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  ViewState* state = StateOf(hwnd);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, 0, 0);
    delete state;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  if (!state) return DefWindowProcW(hwnd, message, wParam, lParam);
  return ViewMessage(hwnd, *state, message, wParam, lParam);
}

}  // namespace win::detail

void BwSetListViewExtendedStyles(BOOL supported) {
  win::detail::list_view::ExtendedStylesSupported() = supported != FALSE;
}
