// What the pane tests read of a pane run for real: the pane of a window,
// its caption and the numbers of its numeric fields.
#pragma once

#include <string>

#include "../../../core/controls/BWEditValue10.h"
#include "../../../core/controls/BuiltInCtrl.h"
#include "../framework/BxDialog.h"

namespace panetest {

inline CBxDialog& Pane(HWND w) { return *CBxDialog::FromDialogWindow(w); }

// kValueEditUpper, kValueEditLower or kValueEditValue of a numeric field.
inline LONG FieldNumber(HWND w, int id, DISPID which) {
  LONG value = 0;
  if (IBxCtrl* field = FindNativeControl(GetDlgItem(w, id))) field->GetProperty(which, VT_I4, &value);
  return value;
}

inline std::u16string CaptionOf(HWND w) {
  wchar_t text[64]{};
  GetWindowTextW(w, reinterpret_cast<LPWSTR>(text), 64);
  return reinterpret_cast<const char16_t*>(text);
}

}  // namespace panetest
