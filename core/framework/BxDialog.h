// The framework's dialog: a dialog of the class library made from a dialog
// template, run modally (DoModal) or created modeless (CreateFromTemplate)
// and ended by EndDialog.
//
// Not built yet: waits for the dialogs' templates and their controls, so a
// dialog window is an empty popup of the standard dialog size. A modal run
// ends with what OnInitDialog passed to EndDialog; when OnInitDialog did not
// end it, the class library's modal run stands for the user (its dialog
// responder; IDCANCEL without one).
#pragma once

#include "win/MessageBox.h"
#include "zidu/Dialog.h"

class CBxDialog : public CDialog {
  DECLARE_DYNAMIC(CBxDialog)

 public:
  static constexpr int kDefaultWidth = 320;
  static constexpr int kDefaultHeight = 240;

  explicit CBxDialog(UINT templateId = 0, CWnd* parent = nullptr) : CDialog(templateId, parent) {}

  UINT TemplateId() const { return GetTemplateId(); }

  // Creates the window (hidden, owned by the application's active window),
  // runs OnInitDialog, lets the user answer when it did not end the run,
  // and destroys the window again; answers the result of the run.
  INT_PTR DoModal() override;
  // Creates the dialog window modeless, hidden, from the template of that
  // id with the given parent; TRUE when the window exists.
  BOOL CreateFromTemplate(UINT templateId, HWND parent);
  // The same from the kept template id, with the kept parent window.
  BOOL CreateModelessDialog();
  // Ends a modal run with result.
  void EndDialog(INT_PTR result);

 protected:
  // Called once the window exists.
  virtual BOOL OnInitDialog() { return TRUE; }

 private:
  BOOL CreateDialogWindow(HWND parent);

  bool ended_ = false;
  INT_PTR result_ = IDCANCEL;
};
