// COleDropSource: the drop source of a drag started by
// COleDataSource::DoDragDrop. The button held when the drag starts (left,
// else right) drops when it is released; Escape, or pressing the other of
// the two buttons, cancels.
#pragma once

#include "com/DragDrop.h"
#include "win/Input.h"
#include "zidu/CmdTarget.h"

class COleDropSource : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropSource)

 public:
  COleDropSource() = default;

  // Called before the drag. With a start rectangle (screen coordinates) the
  // drag starts only once the mouse leaves it: FALSE when the button is
  // released or Escape pressed first. Takes the button that drops.
  virtual BOOL OnBeginDrag(LPCRECT startRect);
  virtual HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState);
  // DRAGDROP_S_USEDEFAULTCURSORS.
  virtual HRESULT GiveFeedback(DROPEFFECT effect);

  BEGIN_INTERFACE_PART(DropSource, IDropSource)
  HRESULT QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
  HRESULT GiveFeedback(DWORD effect) override;
  END_INTERFACE_PART(DropSource)
  DECLARE_INTERFACE_MAP()

 protected:
  DWORD m_dwButtonDrop = MK_LBUTTON;
  DWORD m_dwButtonCancel = MK_RBUTTON;
};
