#include "BxDialog.h"

#include "win/Input.h"

IMPLEMENT_DYNAMIC(CBxDialog, CWnd)

BOOL CBxDialog::CreateDialogWindow(HWND parent) {
  return CreateEx(0, nullptr, nullptr, WS_POPUP, 0, 0, kDefaultWidth, kDefaultHeight, parent, 0);
}

INT_PTR CBxDialog::DoModal() {
  ended_ = false;
  result_ = IDCANCEL;
  if (!CreateDialogWindow(::GetActiveWindow())) return IDCANCEL;
  OnInitDialog();
  DestroyWindow();
  return result_;
}

BOOL CBxDialog::CreateFromTemplate(UINT templateId, HWND parent) {
  templateId_ = templateId;
  if (!CreateDialogWindow(parent)) return FALSE;
  OnInitDialog();
  return TRUE;
}

void CBxDialog::EndDialog(INT_PTR result) {
  if (ended_) return;
  ended_ = true;
  result_ = result;
}
