// CViewDropTarget: the view's OLE drop target. It judges a drag as it
// enters (nothing is accepted while an OLE frame of the document is
// UI-active or operation 0x2020084 is prohibited; the data is accepted
// when the component can paste one of its formats or a text format) and
// hands the drag to the pane under the cursor: a new pane gets a drag enter
// before its drag over, the drop goes to that pane, and the pane entered is
// told when the drag leaves. In the layout display only visible thumbnails
// take part. A drag over the position of the last report answers the effect
// found there without asking the pane again.
#pragma once

#include "zidu/OleDropTarget.h"

class CDravView;
class CEditPane;

class CViewDropTarget : public COleDropTarget {
 public:
  static constexpr uint32_t kDropOperationCode = 0x2020084;

  explicit CViewDropTarget(CDravView* view) : view_(view) {}

  DROPEFFECT OnDragEnter(HWND window, COleDataObject* data, DWORD keyState, POINT point) override;
  DROPEFFECT OnDragOver(HWND window, COleDataObject* data, DWORD keyState, POINT point) override;
  void OnDragLeave(HWND window) override;
  BOOL OnDrop(HWND window, COleDataObject* data, DROPEFFECT effect, POINT point) override;

  CEditPane* GetEnteredPane() const { return pane_; }
  bool IsAccepted() const { return accepted_; }

 private:
  // The pane under a point of the view's client area, and the point on
  // the screen.
  CEditPane* PaneAt(POINT client, POINT* screen) const;
  void Reset();

  CDravView* view_;
  CEditPane* pane_ = nullptr;
  bool entered_ = false;
  bool accepted_ = false;
  POINT last_{};
  DWORD keyState_ = 0;
  DROPEFFECT effect_ = DROPEFFECT_NONE;
};
