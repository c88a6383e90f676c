/*
 * Shows the start choices as buttons and the two options as check boxes. Opening the dialog sets
 * the check boxes from values; after that a click writes its answer straight into values, and a
 * choice button also ends the dialog. RunStartDialog copies values in before the run and out after
 * it, so the controls need no reading at the end.
 */
#include "StartDialog.h"

#include "../framework/BxDlgItem.h"
#include "LastRunDocuments.h"
#include "win/Dialog.h"

namespace core {

namespace {

constexpr DWORD kStartDialogHelpId = 20276;

struct ChoiceButton {
  UINT id;
  int16_t choice;
};
constexpr ChoiceButton kChoiceButtons[] = {
    {CStartDialog::kTemplateButton, kStartFromTemplate},
    {CStartDialog::kNewDocumentButton, kStartNewDocument},
    {CStartDialog::kContinueButton, kStartContinueLastRun},
    {CStartDialog::kOpenFileButton, kStartOpenFile},
    {CStartDialog::kCloseButton, kStartClose},
};

}  // namespace

BOOL CStartDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  if (LastRunListIsEmpty())
    if (CBxDlgItem* next = FindItem(kContinueButton)) next->EnableWindow(FALSE);
  values.doNotShowAgain = FALSE;
  if (CBxDlgItem* check = FindItem(kDoNotShowCheck))
    check->SendMessage(BM_SETCHECK, BST_UNCHECKED, 0);
  if (CBxDlgItem* check = FindItem(kSimpleMenusCheck))
    check->SendMessage(BM_SETCHECK, values.simpleMenus ? BST_CHECKED : BST_UNCHECKED, 0);
  SetItemHelpId(kDialogSelf, kStartDialogHelpId);
  return TRUE;
}

LRESULT CStartDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    const UINT id = LOWORD(wParam);
    for (const ChoiceButton& button : kChoiceButtons) {
      if (button.id != id) continue;
      values.choice = button.choice;
      // The close button ends with IDOK too, so RunStartAction still applies both toggles and only
      // CarryOutChoice has nothing to do.
      EndDialog(IDOK);
      return 0;
    }
    if (id == kDoNotShowCheck || id == kSimpleMenusCheck) {
      CBxDlgItem* check = FindItem(id);
      const BOOL on = check && check->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
      (id == kDoNotShowCheck ? values.doNotShowAgain : values.simpleMenus) = on;
      return 0;
    }
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

}  // namespace core
