#include "BuiltInControls.h"

#include "win/Paint.h"

namespace {
constexpr UINT kSelectionChange = 1;  // CBN_SELCHANGE
constexpr UINT kEditChange = 5;       // CBN_EDITCHANGE

void NotifyOwner(CWnd& control, UINT code) {
  HWND hwnd = control.GetSafeHwnd();
  if (!hwnd) return;
  SendMessageW(::GetParent(hwnd), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
               reinterpret_cast<LPARAM>(hwnd));
}
}  // namespace

int BWDropDownList10::InsertText(LPCWSTR text, int position) {
  auto& items = list_.items;
  int index = position >= 1 && position <= Count() ? position - 1 : Count();
  items.insert(items.begin() + index, CString(text ? text : u""));
  if (list_.current >= index) ++list_.current;
  if (Count() == 1 && list_.current < 0) list_.current = 0;
  if (GetSafeHwnd()) Invalidate(TRUE);
  return index + 1;
}

void BWDropDownList10::SetCurrentPosition(int position) {
  const int index = position >= 1 && position <= Count() ? position - 1 : -1;
  if (position != 0 && index < 0) return;
  if (index == list_.current) return;
  list_.current = index;
  if (GetSafeHwnd()) Invalidate(TRUE);
  NotifyOwner(*this, kSelectionChange);
}

void BWDropDownList10::DeleteItem(int position) {
  if (position < 1 || position > Count()) return;
  const int index = position - 1;
  list_.items.erase(list_.items.begin() + index);
  if (list_.current == index) {
    list_.current = -1;
  } else if (list_.current > index) {
    --list_.current;
  }
  if (GetSafeHwnd()) Invalidate(TRUE);
}

void BWDropDownList10::Reset() {
  if (!list_.items.empty()) {
    list_.items.clear();
    list_.current = -1;
  }
  if (GetSafeHwnd()) Invalidate(TRUE);
}

int BWDropDownList10::CurrentPosition() const {
  if (list_.items.empty()) return -1;
  return list_.current + 1;
}

void BWCombo10::SetText(LPCWSTR text) {
  text_ = CString(text ? text : u"");
  if (GetSafeHwnd()) Invalidate(TRUE);
  NotifyOwner(*this, kEditChange);
}
