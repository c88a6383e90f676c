// CSplitterBox: the small box at the end of one of a pane's scroll bars
// where the user starts splitting the pane. The window style bit 0x1 marks
// the box at the end of the horizontal scroll bar, whose drag splits the
// pane side by side; the other box splits it one above the other. A drag
// released far enough into the pane splits it there; a double click splits
// it in half.
#pragma once

#include <memory>

#include "view/PaneToolTip.h"
#include "view/SplitDragLine.h"
#include "zidu/Wnd.h"

class CDravView;
class CEditPane;

class CSplitterBox : public CWnd {
 public:
  static constexpr DWORD kBesideHorizontalBar = 0x0001;
  // The colours until the first paint reads the application's.
  static constexpr COLORREF kDefaultFace = 0xC0C0C0;
  static constexpr COLORREF kDefaultShadow = 0x808080;
  static constexpr COLORREF kDefaultHighlight = 0xFFFFFF;
  static constexpr COLORREF kDefaultLine = 0x000000;

  CSplitterBox(CDravView* view, CEditPane* pane) : view_(view), pane_(pane) {}
  ~CSplitterBox() override;
  // Creates the box as a child of parent; style may carry
  // kBesideHorizontalBar and WS_VISIBLE.
  BOOL CreateBox(HWND parent, UINT id, DWORD style);
  bool IsBesideHorizontalBar() const { return (GetStyle() & kBesideHorizontalBar) != 0; }
  const PaneToolTip& GetToolTip() const { return tip_; }
  const CSplitDragLine* GetDragLine() const { return drag_.get(); }

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  void OnPaint();
  void OnLButtonDown(UINT flags, CPoint point);
  void OnMouseMove(UINT flags, CPoint point);
  void OnLButtonUp(UINT flags, CPoint point);
  void OnLButtonDblClk(UINT flags, CPoint point);
  void OnRButtonDown(UINT flags, CPoint point);
  BOOL OnSetCursor(CWnd* window, UINT hitTest, UINT message);
  DECLARE_MESSAGE_MAP()

 private:
  bool IsOwnPane() const;
  POINT ToView(POINT point) const;
  // Splits the pane through the splitter that holds it (or a new one).
  void SplitAt(int percent);
  int Orientation() const { return IsBesideHorizontalBar() ? 0 : 1; }

  std::unique_ptr<CSplitDragLine> drag_;
  bool moved_ = false;
  CDravView* view_;
  CEditPane* pane_;
  PaneToolTip tip_;
  COLORREF face_ = kDefaultFace;
  COLORREF shadow_ = kDefaultShadow;
  COLORREF highlight_ = kDefaultHighlight;
  COLORREF line_ = kDefaultLine;
};
