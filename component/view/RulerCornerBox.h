// CRulerCornerBox: the square where a pane's two rulers meet, from which the
// user drags the document origin of both axes at once (the rulers track and
// drop it) and asks for the ruler shortcut menu.
#pragma once

#include "view/PaneToolTip.h"
#include "zidu/Wnd.h"

class CEditPane;

class CRulerCornerBox : public CWnd {
 public:
  explicit CRulerCornerBox(CEditPane* pane) : pane_(pane) {}
  BOOL CreateBox(HWND parent, UINT id, DWORD style);
  const PaneToolTip& GetToolTip() const { return tip_; }
  bool IsDragging() const { return dragging_; }
  // The component cursor resource the box last chose (0: the no-drop
  // cursor; -1: none yet).
  int GetCursorResource() const { return cursorResource_; }
  // Ends a drag: both rulers erase their tracking, the capture goes.
  void CancelDrag();

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  void OnRButtonUp(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  // Whether the mouse handlers act: always without a pane, else only for
  // one of its view's panes.
  bool AcceptsMouse() const;
  // The point (box client) in the pane's client coordinates, and whether
  // it lies in the pane's client rectangle.
  bool InPane(POINT point) const;
  // Runs action on each ruler with the point in that ruler's coordinates.
  template <typename Action>
  void ForEachRuler(POINT point, Action action);
  void EraseTracking();
  void EndDrag();

  CEditPane* pane_;
  PaneToolTip tip_;
  bool dragging_ = false;
  int cursorResource_ = -1;
};
