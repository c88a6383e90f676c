// CSplitterBar: the bar between the two children of a divided splitter
// node, a child of the view placed by the node. Dragging it moves the
// split (a release within 18 pixels of either end of the node removes it;
// one within a third of the frame width of the press is a click and
// changes nothing); a double click removes the split.
#pragma once

#include <memory>

#include "view/PaneToolTip.h"
#include "view/SplitDragLine.h"
#include "zidu/Wnd.h"

class CDravView;
class CPaneSplitter;

class CSplitterBar : public CWnd {
 public:
  static constexpr COLORREF kDefaultFace = 0xC0C0C0;
  static constexpr COLORREF kDefaultShadow = 0x808080;
  static constexpr COLORREF kDefaultHighlight = 0xFFFFFF;
  static constexpr COLORREF kDefaultDarkShadow = 0x000000;

  CSplitterBar(CDravView* view, CPaneSplitter* splitter) : view_(view), splitter_(splitter) {}
  ~CSplitterBar() override;
  // Creates the bar as a visible child of parent at an empty rectangle.
  BOOL CreateBar(HWND parent);
  const CSplitDragLine* GetDragLine() const { return line_.get(); }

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
  POINT ToView(POINT point) const;

  CDravView* view_;
  CPaneSplitter* splitter_;
  std::unique_ptr<CSplitDragLine> line_;
  bool pressed_ = false;
  POINT press_{};
  PaneToolTip tip_;
  COLORREF face_ = kDefaultFace;
  COLORREF shadow_ = kDefaultShadow;
  COLORREF highlight_ = kDefaultHighlight;
  COLORREF darkShadow_ = kDefaultDarkShadow;
};
