// The accessible object of the controls that are one element alone: the
// picture buttons, the picture option button, the pop-up menu button and
// the bitmap labels. Only the control itself is a valid child; its role,
// state and default action are the control's own answers, the rest the
// shared object's.
#pragma once

#include "../framework/BxAccessible.h"

class IBxButtonAnswers {
 public:
  virtual LONG AccRole() const = 0;
  virtual LONG AccState() const = 0;
  // The string resource naming the default action; 0 when the control
  // has none now (the answer is then S_FALSE without a string).
  virtual UINT AccDefaultActionText() const { return 0; }
  // S_FALSE when the control does nothing now.
  virtual HRESULT AccDoDefaultAction() { return S_FALSE; }

 protected:
  ~IBxButtonAnswers() = default;
};

class CBxButtonAccessible : public CBxAccessible {
 public:
  explicit CBxButtonAccessible(IBxButtonAnswers& answers) : answers_(answers) {}
  HRESULT get_accRole(VARIANT child, VARIANT* role) override;
  HRESULT get_accState(VARIANT child, VARIANT* state) override;
  HRESULT get_accDefaultAction(VARIANT child, BSTR* action) override;
  HRESULT accDoDefaultAction(VARIANT child) override;

 private:
  IBxButtonAnswers& answers_;
};

// The state bits the buttons share: focused while the window has the
// focus; unavailable while disabled, else focusable while a window of the
// program is active; invisible while hidden.
LONG BxButtonWindowState(HWND window);
