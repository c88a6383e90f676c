#include "zidu/Dialog.h"

#include <utility>

#include "zidu/Exceptions.h"
#include "zidu/OleControlContainer.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

BwDialogResponder& Responder() {
  static BwDialogResponder responder;
  return responder;
}

}  // namespace

HWND CDataExchange::PrepareCtrl(int id) {
  HWND dialog = m_pDlgWnd ? m_pDlgWnd->GetSafeHwnd() : nullptr;
  HWND control = dialog ? GetDlgItem(dialog, id) : nullptr;
  // An outside control of the dialog's container may have moved its
  // window away from the dialog; its site still knows it.
  if (!control && dialog) {
    if (COleControlContainer* container = m_pDlgWnd->GetControlContainer())
      if (COleControlSite* site = container->FindItem(static_cast<UINT>(id)))
        control = site->GetWindow();
    // The site keeps the handle of a window that was destroyed meanwhile.
    if (control && !::IsWindow(control)) control = nullptr;
  }
  if (!control) AfxThrowNotSupportedException();
  return control;
}

INT_PTR CDialog::DoModal() {
  // Call a copy: a responder may install another one while it runs, which
  // must not destroy the one running.
  const BwDialogResponder responder = Responder();
  return responder ? responder(*this) : IDCANCEL;
}

void BwSetDialogResponder(BwDialogResponder responder) { Responder() = std::move(responder); }

bool BwHasDialogResponder() { return static_cast<bool>(Responder()); }

BwDialogResponder BwCurrentDialogResponder() { return Responder(); }
