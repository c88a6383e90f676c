/*
 * Restores and stores a dialog's rectangle through five int fields, lays a resizable dialog out
 * again, and drives a list view's selection. PlaceSavedWindow and StoreWindowRect must agree on
 * the field order and on the extra 1 in the sizes: a window 400 wide is stored as 401 and restored
 * as 400.
 */
#include "TemplateGroupWindowParts.h"

#include "win/ListControls.h"

namespace core::filefront {

namespace {

constexpr int kHasPosition = 0;
constexpr int kLeft = 1;
constexpr int kTop = 2;
constexpr int kWidth = 3;
constexpr int kHeight = 4;

}  // namespace

void PlaceSavedWindow(CBxDialog& dialog, int32_t* fields) {
  if (fields[kHasPosition]) {
    // The sizes were stored one larger than the rectangle's.
    dialog.MoveWindow(fields[kLeft], fields[kTop], fields[kWidth] - 1, fields[kHeight] - 1);
    return;
  }
  dialog.CenterWindow();
  // Only the flag is set here; the rectangle itself follows when StoreWindowRect fills the same
  // fields.
  fields[kHasPosition] = 1;
}

void StoreWindowRect(CBxDialog& dialog, int32_t* fields) {
  RECT r{};
  dialog.GetWindowRect(&r);
  fields[kLeft] = r.left;
  fields[kTop] = r.top;
  fields[kWidth] = r.right - r.left + 1;
  fields[kHeight] = r.bottom - r.top + 1;
}

LRESULT KeptSizeDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      // Size messages can arrive while the window is still being created, before there are items
      // to lay out.
      if (initialised_) LayOut();
      break;
    case WM_GETMINMAXINFO:
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = leastSize_;
      return 0;
    case WM_DESTROY:
      OnDestroy();
      break;
    default:
      break;
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

void SelectListRow(HWND list, int row) {
  if (!list || row < 0) return;
  LVITEMW none{};
  none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // Index -1 addresses every item, so the zero state clears whatever was selected or focused
  // before.
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
  LVITEMW item{};
  item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  item.state = LVIS_SELECTED | LVIS_FOCUSED;
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

int FirstSelectedRow(HWND list) {
  if (!list) return -1;
  return static_cast<int>(
      SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

}  // namespace core::filefront
