// CSplitterBox: the small box at the end of one of a pane's scroll bars
// where the user starts splitting the pane. The window style bit 0x1 marks
// the box at the end of the horizontal scroll bar. Here come its creation,
// tool tip and painting; dragging it is the splitter's.
#pragma once

#include "PaneToolTip.h"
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
  // Creates the box as a child of parent; style may carry
  // kBesideHorizontalBar and WS_VISIBLE.
  BOOL CreateBox(HWND parent, UINT id, DWORD style);
  bool IsBesideHorizontalBar() const { return (GetStyle() & kBesideHorizontalBar) != 0; }
  const PaneToolTip& GetToolTip() const { return tip_; }

 protected:
  int OnCreate(CREATESTRUCTW* cs);
  void OnPaint();
  DECLARE_MESSAGE_MAP()

 private:
  CDravView* view_;
  CEditPane* pane_;
  PaneToolTip tip_;
  COLORREF face_ = kDefaultFace;
  COLORREF shadow_ = kDefaultShadow;
  COLORREF highlight_ = kDefaultHighlight;
  COLORREF line_ = kDefaultLine;
};
