// A dialog run on the file dialog family's template 31036 until its own
// page of the family exists (the animated GIF export's and the parts
// file's): the window is the template's, the choice the class library's
// dialog responder's.
#pragma once

#include "../framework/BxDialog.h"
#include "../framework/Toolbar.h"
#include "zidu/ModuleState.h"

namespace core {

class CFileDialogTemplateRun : public CBxDialog {
 public:
  explicit CFileDialogTemplateRun(UINT templateId) : CBxDialog(templateId) {}

  INT_PTR DoModal() override {
    // The template's toolbar window needs its class before the window is
    // made, as the family's own dialogs register it.
    RegisterToolbarClass(AfxGetInstanceHandle());
    return CBxDialog::DoModal();
  }
};

}  // namespace core
