// CRulerCornerBox: the square where a pane's two rulers meet, from which the
// user drags the document origin. Here come its creation, tool tip and
// painting; its mouse handling is the ruler tracking's.
#pragma once

#include "PaneToolTip.h"
#include "zidu/Wnd.h"

class CEditPane;

class CRulerCornerBox : public CWnd {
 public:
  explicit CRulerCornerBox(CEditPane* pane) : pane_(pane) {}
  BOOL CreateBox(HWND parent, UINT id, DWORD style);
  const PaneToolTip& GetToolTip() const { return tip_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CEditPane* pane_;
  PaneToolTip tip_;
};
