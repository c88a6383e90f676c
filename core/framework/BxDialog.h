// The framework's dialog: a window made from a dialog template, run
// modally (DoModal) or created modeless (CreateFromTemplate) and ended by
// EndDialog.
//
// Least form of the framework's dialogs: the templates and their controls
// come with the dialogs themselves, so a dialog window is an empty popup
// of the standard dialog size, and a modal run has no message loop of its
// own: it ends with what OnInitDialog passed to EndDialog, or IDCANCEL
// when OnInitDialog did not end it.
#pragma once

#include "win/MessageBox.h"
#include "zidu/Wnd.h"

class CBxDialog : public CWnd {
  DECLARE_DYNAMIC(CBxDialog)

 public:
  static constexpr int kDefaultWidth = 320;
  static constexpr int kDefaultHeight = 240;

  explicit CBxDialog(UINT templateId = 0) : templateId_(templateId) {}

  UINT TemplateId() const { return templateId_; }

  // Creates the window (hidden, owned by the application's active window),
  // runs OnInitDialog and destroys the window again; answers the result of
  // the run.
  virtual INT_PTR DoModal();
  // Creates the dialog window modeless, hidden, from the template of that
  // id with the given parent; TRUE when the window exists.
  BOOL CreateFromTemplate(UINT templateId, HWND parent);
  // Ends a modal run with result.
  void EndDialog(INT_PTR result);

 protected:
  // Called once the window exists.
  virtual BOOL OnInitDialog() { return TRUE; }

 private:
  BOOL CreateDialogWindow(HWND parent);

  UINT templateId_;
  bool ended_ = false;
  INT_PTR result_ = IDCANCEL;
};
