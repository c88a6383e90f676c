// What the OLE dialogs' tests do as a user would: clicks fed at a point of
// the screen or in the middle of a dialog item, the messages they cause
// handled; and what they read of an item.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../framework/BxDialog.h"
#include "../framework/BxDlgItem.h"
#include "win/Input.h"
#include "win/Windows.h"

namespace dialoginput {

inline void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
}

// A click at a point of the screen; the mouse then goes far away, so that
// the next click is no double click.
inline void ClickScreen(POINT at) {
  BwFeedClick(at.x, at.y);
  Pump();
  BwFeedMouseMove(-100, -100);
  Pump();
}

// A click in the middle of a rectangle of a window's client area.
inline void ClickClient(HWND window, const RECT& r) {
  POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(window, &at);
  ClickScreen(at);
}

// A click in the middle of the dialog's item.
inline void ClickItem(CBxDialog& dialog, UINT id) {
  CBxDlgItem* item = dialog.FindItem(id);
  ASSERT_NE(item, nullptr) << id;
  RECT r{};
  item->GetWindowRect(&r);
  ClickScreen(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

inline bool ItemChecked(CBxDialog& dialog, UINT id) {
  CBxDlgItem* item = dialog.FindItem(id);
  return item && item->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

inline bool ItemEnabled(CBxDialog& dialog, UINT id) {
  CBxDlgItem* item = dialog.FindItem(id);
  return item && (item->Style() & WS_DISABLED) == 0;
}

inline std::u16string ItemText(CBxDialog& dialog, UINT id) {
  CBxDlgItem* item = dialog.FindItem(id);
  return item ? item->GetWindowText() : u"(none)";
}

}  // namespace dialoginput
