// CDialog: a dialog of the class library, headless: no dialog window is
// drawn. The value fields of a dialog class stand for its controls. A
// modal run hands the dialog to the process's dialog responder, which
// stands for the user: it reads what the dialog shows, changes the value
// fields as the user's entries would, and answers the button that ends the
// dialog (IDOK, IDCANCEL or the id of another closing button), which
// DoModal answers. Without a responder the dialog ends as the Esc key ends
// it: IDCANCEL, its fields as they were.
#pragma once

#include <functional>

#include "win/MessageBox.h"
#include "win/WinTypes.h"
#include "zidu/Wnd.h"

// The direction and the dialog of one data exchange: saving copies the
// controls' values into the dialog's variables, loading the other way.
class CDataExchange {
 public:
  CDataExchange(CWnd* dialog, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}

  // The window of the dialog's control with that id, made the control the
  // exchange works on (a child window of the dialog, else the window of
  // the outside control of that id in the dialog's control container);
  // throws CNotSupportedException when the dialog has no such control
  // window.
  HWND PrepareCtrl(int id);

  BOOL m_bSaveAndValidate;
  CWnd* m_pDlgWnd;
};

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)

 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr)
      : m_pParentWnd(parent), templateId_(templateId) {}

  // Runs the dialog modally; answers the end code.
  virtual INT_PTR DoModal();

  UINT GetTemplateId() const { return templateId_; }

  // Called when the dialog window is being initialised, before its
  // controls are set up and before OnInitDialog; does nothing here.
  virtual void PreInitDialog() {}

  // The window the dialog belongs to; null for none.
  CWnd* m_pParentWnd;

 protected:
  void SetTemplateId(UINT templateId) { templateId_ = templateId; }

 private:
  UINT templateId_;
};

using BwDialogResponder = std::function<INT_PTR(CDialog& dialog)>;
// Installs the responder (an empty one restores the Esc answer).
void BwSetDialogResponder(BwDialogResponder responder);
// Whether a responder is installed: without one nobody is there to answer
// a dialog that only asks when the user acts.
bool BwHasDialogResponder();
// The responder installed now (empty for none), so that a caller may put a
// narrower one in front of it for a while and hand it the other dialogs.
BwDialogResponder BwCurrentDialogResponder();
