// What the external-character dialogs' tests share: the values handed to
// and read from the recording stand-ins of the two outside controls, and
// a dialog run that notes each message box met and answers it with a key.
#pragma once

#include <string>
#include <vector>

#include "../../platform/outside/VariantArgs.h"
#include "DialogKeys.h"
#include "ModalDialogSteps.h"
#include "com/Bstr.h"
#include "outside/RecordingControl.h"

namespace gaijitest {

// The text property id of control as put; empty when none was put.
inline std::u16string PutText(const outside::RecordingControl& control, DISPID id) {
  const VARIANT* v = control.Property(id);
  return v && v->vt == VT_BSTR && v->bstrVal ? std::u16string(v->bstrVal, SysStringLen(v->bstrVal))
                                             : std::u16string();
}
inline LONG PutLong(const outside::RecordingControl& control, DISPID id) {
  const VARIANT* v = control.Property(id);
  return v && v->vt == VT_I4 ? v->lVal : 0x7FFFFFFF;
}
// The calls of a method, oldest first.
inline std::vector<outside::RecordedControlCall> CallsOf(const outside::RecordingControl& control,
                                                          DISPID id) {
  std::vector<outside::RecordedControlCall> calls;
  for (const outside::RecordedControlCall& call : control.Calls()) {
    if (call.id == id) calls.push_back(call);
  }
  return calls;
}

// Steps that each answer the message box then open with the key (noting
// its first line in shown), and do nothing while none is open.
inline std::vector<testsupport::DialogStep> AnswerSteps(const std::vector<BYTE>& keys,
                                                        std::vector<std::u16string>* shown) {
  std::vector<testsupport::DialogStep> steps;
  for (const BYTE key : keys) {
    steps.push_back([key, shown](HWND) {
      const std::u16string message = dialogkeys::MessageShown();
      if (message.empty()) return;
      shown->push_back(message);
      dialogkeys::Key(key);
    });
  }
  return steps;
}

// Puts text into a text field as if it had been typed there.
inline void SetItemText(HWND dialog, UINT id, const std::u16string& text) {
  CBxAliasWnd field;
  ASSERT_TRUE(field.BindControlWindow(GetDlgItem(dialog, static_cast<int>(id))));
  field.SetEditTextDirect(text.c_str());
}

// The text of a text field.
inline std::u16string FieldText(HWND dialog, UINT id) { return dialogkeys::EditText(dialog, id); }
// The text of an item, with or without a window of its own.
inline std::u16string ItemText(HWND dialog, UINT id) {
  CBxDialog* shown = CBxDialog::FromDialogWindow(dialog);
  CBxDlgItem* item = shown ? shown->FindItem(id) : nullptr;
  return item ? item->GetWindowText() : std::u16string();
}
inline bool ItemEnabled(HWND dialog, UINT id) {
  CBxDialog* shown = CBxDialog::FromDialogWindow(dialog);
  CBxDlgItem* item = shown ? shown->FindItem(id) : nullptr;
  return item && (static_cast<DWORD>(item->GetWindowLong(GWL_STYLE)) & WS_DISABLED) == 0;
}

}  // namespace gaijitest
