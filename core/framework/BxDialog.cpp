#include "BxDialog.h"

#include "win/Input.h"

IMPLEMENT_DYNAMIC(CBxDialog, CDialog)

BOOL CBxDialog::CreateDialogWindow(HWND parent) {
  return CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, kDefaultWidth, kDefaultHeight, parent, 0);
}

INT_PTR CBxDialog::DoModal() {
  ended_ = false;
  result_ = IDCANCEL;
  if (!CreateDialogWindow(::GetActiveWindow())) return IDCANCEL;
  try {
    OnInitDialog();
    if (!ended_) result_ = CDialog::DoModal();
  } catch (...) {
    // The window goes with the run, also when the run raises.
    DestroyWindow();
    throw;
  }
  DestroyWindow();
  return result_;
}

BOOL CBxDialog::CreateFromTemplate(UINT templateId, HWND parent) {
  SetTemplateId(templateId);
  if (!CreateDialogWindow(parent)) return FALSE;
  OnInitDialog();
  return TRUE;
}

BOOL CBxDialog::CreateModelessDialog() {
  return CreateFromTemplate(GetTemplateId(), m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr);
}

void CBxDialog::EndDialog(INT_PTR result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
}
