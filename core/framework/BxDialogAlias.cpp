// The data exchange that binds a framework wrapper to a dialog control.
#include "../controls/BuiltInCtrl.h"
#include "AliasWnd.h"
#include "BxDialog.h"
#include "zidu/Exceptions.h"

void CBxDialog::DDX_AliasWnd(CDataExchange* dx, int id, CBxAliasWnd& wnd) {
  if (wnd.GetSafeHwnd()) return;
  HWND control = dx->PrepareCtrl(id);
  const bool builtIn = FindNativeControl(control) != nullptr;
  if (!wnd.BindControlWindow(control)) AfxThrowNotSupportedException();
  if (builtIn) {
    if (CBxDlgItemWindow* item = CBxDlgItemWindow::FromHandle(control)) item->SetAlias(&wnd);
    return;
  }
  // An outside control whose window the dialog's container made is wired
  // to its site by the subclassing; one that moved its window away from
  // the dialog is found in the dialog's container by its control id.
  if (::GetParent(control) != m_hWnd) wnd.AttachControlSite(this);
}
