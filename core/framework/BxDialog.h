// CBxDialog: the framework's dialog base, from which every dialog object a
// command handler builds on its stack derives; its destructor ends the
// dialog object.
//
// Least form: the modal run of the class library's dialog (DoModal). The
// creation of a modeless dialog from its template, the destruction of its
// window and the run-time class test follow with the dialog manager's
// palettes.
#pragma once

#include "zidu/Dialog.h"

namespace core {

class CBxDialog : public CDialog {
 public:
  using CDialog::CDialog;
};

}  // namespace core
