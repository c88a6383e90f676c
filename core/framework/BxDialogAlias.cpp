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
  // Not built yet: a subclassed control reparented away from the dialog
  // (an OLE control in a container of its own) is not wired to its control
  // site.
}
