// The standard list-view control: items with a text and a data word, and
// the extended styles that common controls from version 4.70 on keep.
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
};

struct ViewState {
  std::vector<ViewItem> items;
  DWORD extendedStyle = 0;
  HFONT font = nullptr;
};

ViewState* StateOf(HWND hwnd) { return reinterpret_cast<ViewState*>(GetWindowLongPtrW(hwnd, 0)); }

bool ValidItem(const ViewState& s, WPARAM item) { return item < s.items.size(); }

LRESULT InsertItem(HWND hwnd, ViewState& s, const LVITEMW* item) {
  if (!item || item->iItem < 0) return -1;
  const size_t at = std::min<size_t>(item->iItem, s.items.size());
  ViewItem added;
  if ((item->mask & LVIF_TEXT) && item->pszText) added.text = item->pszText;
  if (item->mask & LVIF_PARAM) added.data = item->lParam;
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
