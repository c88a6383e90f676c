#include "PopupMenuButton.h"

#include "ControlNumbers.h"
#include "win/Paint.h"
#include "win/WinEvents.h"

LRESULT BWPopupMenuButton10::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) return OnCommand(wParam, lParam);
  return CBxBuiltInCtrl::WindowProc(message, wParam, lParam);
}

LRESULT BWPopupMenuButton10::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == 0 && LOWORD(lParam) == 0) {
    PopupMenuButtonNotify record{};
    record.fields[0] = LOWORD(wParam);
    SendNotify(kPopupNotifyCommand, record);
    if (pressed_) {
      pressed_ = false;
      if (HWND hwnd = GetSafeHwnd()) {
        Invalidate(TRUE);
        BxRaiseControlEvent(EVENT_OBJECT_STATECHANGE, hwnd, CHILDID_SELF);
      }
    }
  }
  return CBxBuiltInCtrl::WindowProc(WM_COMMAND, wParam, lParam);
}

LRESULT BWPopupMenuButton10::NotifyValue(uint32_t value) {
  PopupMenuButtonNotify record{};
  record.fields[4] = value;
  return SendNotify(kPopupNotifyValue, record);
}

LRESULT BWPopupMenuButton10::SendNotify(UINT code, PopupMenuButtonNotify& record) {
  HWND hwnd = GetSafeHwnd();
  if (!hwnd) return 0;
  HWND parent = ::GetParent(hwnd);
  if (!parent) return 0;
  const int id = GetDlgCtrlID(hwnd);
  record.header.hwndFrom = hwnd;
  record.header.idFrom = static_cast<UINT_PTR>(id);
  record.header.code = code;
  record.menu = menu_;
  return ::SendMessageW(parent, WM_NOTIFY, static_cast<WPARAM>(id),
                        reinterpret_cast<LPARAM>(&record));
}

BWPopupMenuButton10::~BWPopupMenuButton10() { ClearMenus(); }

void BWPopupMenuButton10::ClearMenus() {
  // A loaded menu bar holds the popup menu: destroying it destroys both.
  if (owns_) ::DestroyMenu(loaded_ ? loaded_ : menu_);
  loaded_ = nullptr;
  menu_ = nullptr;
  owns_ = false;
}

HMENU BWPopupMenuButton10::TakePopupMenu(HMENU menu, bool owned) {
  if (!menu || !::IsMenu(menu) || menu == menu_) return nullptr;
  HMENU previous = owns_ ? nullptr : menu_;
  ClearMenus();
  menu_ = menu;
  owns_ = owned;
  return previous;
}

BOOL BWPopupMenuButton10::UseLoadedMenu(HMENU loaded) {
  if (!loaded) {
    ClearMenus();
    return TRUE;
  }
  HMENU first = ::GetSubMenu(loaded, 0);
  if (!first) return FALSE;
  ClearMenus();
  loaded_ = loaded;
  menu_ = first;
  owns_ = true;
  return TRUE;
}

void BWPopupMenuButton10::SetPressed(bool pressed) {
  if (pressed_ == pressed) return;
  pressed_ = pressed;
  if (HWND hwnd = GetSafeHwnd()) {
    Invalidate(TRUE);
    BxRaiseControlEvent(EVENT_OBJECT_STATECHANGE, hwnd, CHILDID_SELF);
  }
}
