// What the file front end's small panes do with their items: texts,
// checks, enabling and hiding through the dialog's own items, and the
// numbers of the numeric fields (their upper limit, lower limit and value).
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "../controls/BWEditValue10.h"
#include "../controls/BuiltInCtrl.h"
#include "../framework/BxDialog.h"
#include "../framework/BxDlgItem.h"
#include "win/Text.h"

namespace core::paneitems {

inline std::u16string ItemText(CBxDialog& dialog, int id) {
  CBxDlgItem* item = dialog.FindItem(id);
  return item ? item->GetWindowText() : std::u16string();
}

inline void SetItemText(CBxDialog& dialog, int id, const std::u16string& text) {
  if (CBxDlgItem* item = dialog.FindItem(id)) {
    item->SetWindowText(reinterpret_cast<LPCWSTR>(text.c_str()));
  }
}

inline void EnableItem(CBxDialog& dialog, int id, bool enable) {
  if (CBxDlgItem* item = dialog.FindItem(id)) item->EnableWindow(enable ? TRUE : FALSE);
}

inline void HideItem(CBxDialog& dialog, int id) {
  if (CBxDlgItem* item = dialog.FindItem(id)) item->ShowWindow(SW_HIDE);
}

inline LRESULT SendToItem(CBxDialog& dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  CBxDlgItem* item = dialog.FindItem(id);
  return item ? item->SendMessage(message, wParam, lParam) : 0;
}

inline bool Checked(CBxDialog& dialog, int id) {
  return SendToItem(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

inline void Check(CBxDialog& dialog, int id, bool on) {
  SendToItem(dialog, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}

inline void FocusItem(CBxDialog& dialog, int id) {
  if (CBxDlgItem* item = dialog.FindItem(id)) item->SetFocus();
}

// A number of a numeric field (kValueEditUpper, kValueEditLower or
// kValueEditValue); 0 when the item is no numeric field.
inline LONG FieldNumber(CBxDialog& dialog, int id, DISPID which) {
  LONG value = 0;
  if (IBxCtrl* field = FindNativeControl(::GetDlgItem(dialog.m_hWnd, id))) {
    field->GetProperty(which, VT_I4, &value);
  }
  return value;
}

inline void SetFieldNumber(CBxDialog& dialog, int id, DISPID which, LONG value) {
  if (IBxCtrl* field = FindNativeControl(::GetDlgItem(dialog.m_hWnd, id))) {
    field->SetProperty(which, VT_I4, value);
  }
}

// The texts of a list item (the drop list takes the combo messages, with
// texts of the system code page).
inline void AddListTexts(CBxDialog& dialog, int id, const std::vector<std::u16string>& texts) {
  for (const std::u16string& text : texts) {
    const std::string shown = win::WideToAnsiLenient(text);
    SendToItem(dialog, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
  }
}

inline std::u16string ListItemText(CBxDialog& dialog, int id, int index) {
  const auto length = static_cast<int>(SendToItem(dialog, id, CB_GETLBTEXTLEN, index, 0));
  std::string text(static_cast<size_t>(std::max(length, 0)) + 1, '\0');
  SendToItem(dialog, id, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(std::char_traits<char>::length(text.c_str()));
  return win::AnsiToWideLenient(text);
}

}  // namespace core::paneitems
