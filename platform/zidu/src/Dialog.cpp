#include "zidu/Dialog.h"

#include <utility>

IMPLEMENT_DYNAMIC(CDialog, CWnd)

namespace {

BwDialogResponder& Responder() {
  static BwDialogResponder responder;
  return responder;
}

}  // namespace

INT_PTR CDialog::DoModal() {
  // Call a copy: a responder may install another one while it runs, which
  // must not destroy the one running.
  const BwDialogResponder responder = Responder();
  return responder ? responder(*this) : IDCANCEL;
}

void BwSetDialogResponder(BwDialogResponder responder) { Responder() = std::move(responder); }

bool BwHasDialogResponder() { return static_cast<bool>(Responder()); }
