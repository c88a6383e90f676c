// Dialog navigation: the order in which the Tab key walks a dialog's
// controls.
#include <algorithm>
#include <vector>

#include "win/Window.h"

namespace {

DWORD StyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_STYLE)); }
DWORD ExStyleOf(HWND hwnd) { return static_cast<DWORD>(GetWindowLongW(hwnd, GWL_EXSTYLE)); }

bool Reachable(HWND hwnd) { return (StyleOf(hwnd) & WS_VISIBLE) && !(StyleOf(hwnd) & WS_DISABLED); }

// The tab items under parent in child order; a control parent's own items
// take its place.
void CollectTabItems(HWND parent, std::vector<HWND>& items) {
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    if (!Reachable(child)) continue;
    if (ExStyleOf(child) & WS_EX_CONTROLPARENT) {
      CollectTabItems(child, items);
    } else if (StyleOf(child) & WS_TABSTOP) {
      items.push_back(child);
    }
  }
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) return nullptr;
  std::vector<HWND> items;
  CollectTabItems(dialog, items);
  if (items.empty()) return nullptr;
  const auto at = control ? std::find(items.begin(), items.end(), control) : items.end();
  if (at == items.end()) return previous ? items.back() : items.front();
  const size_t index = static_cast<size_t>(at - items.begin());
  const size_t count = items.size();
  return items[previous ? (index + count - 1) % count : (index + 1) % count];
}
