/*
 * Runs the source side of an OLE drag: it picks the mouse button that drives the drag, can wait
 * for the pointer to leave a start rectangle, and then answers the drag loop. OnBeginDrag must run
 * before the loop, because it stores the drop and cancel buttons that QueryContinueDrag tests. The
 * nested XDropSource methods only forward COM calls to the owning object.
 */
#include "zidu/OleDropSource.h"

#include "win/Input.h"

IMPLEMENT_DYNAMIC(COleDropSource, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDropSource, CCmdTarget)
INTERFACE_PART(COleDropSource, IID_IDropSource, DropSource)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleDropSource, DropSource)

namespace {

// Waits until a mouse move leaves the rectangle (TRUE), or the drop button
// is released or Escape pressed (FALSE). Other messages are dispatched.
BOOL WaitToLeave(const RECT& startRect, DWORD dropButton) {
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0)) {
    bool released = (dropButton == MK_LBUTTON && msg.message == WM_LBUTTONUP) ||
                    (dropButton == MK_RBUTTON && msg.message == WM_RBUTTONUP);
    bool escape = msg.message == WM_KEYDOWN && msg.wParam == VK_ESCAPE;
    if (released || escape) return FALSE;
    if (msg.message == WM_MOUSEMOVE) {
      // msg.pt is in screen coordinates, so the start rectangle must be given in them too.
      if (!PtInRect(&startRect, msg.pt)) return TRUE;
      continue;
    }
    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) continue;
    DispatchMessageW(&msg);
  }
  // WM_QUIT ended the loop and is already out of the queue; posting it again lets the outer
  // message loop end as well.
  PostQuitMessage(static_cast<int>(msg.wParam));
  return FALSE;
}

}  // namespace

BOOL COleDropSource::OnBeginDrag(LPCRECT startRect) {
  // GetKeyState is negative while a button is down. The right button counts only when the left is
  // up, so both held means a left drag.
  bool right = GetKeyState(VK_LBUTTON) >= 0 && GetKeyState(VK_RBUTTON) < 0;
  m_dwButtonDrop = right ? MK_RBUTTON : MK_LBUTTON;
  m_dwButtonCancel = right ? MK_LBUTTON : MK_RBUTTON;
  return startRect ? WaitToLeave(*startRect, m_dwButtonDrop) : TRUE;
}

HRESULT COleDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  // Cancel is tested first: in a left drag, pressing the right button gives a key state with both
  // bits set, and that cancels although the drop button is still held.
  if (escapePressed || (keyState & m_dwButtonCancel)) return DRAGDROP_S_CANCEL;
  return (keyState & m_dwButtonDrop) ? S_OK : DRAGDROP_S_DROP;
}

HRESULT COleDropSource::GiveFeedback(DROPEFFECT) { return DRAGDROP_S_USEDEFAULTCURSORS; }

HRESULT COleDropSource::XDropSource::QueryContinueDrag(BOOL escapePressed, DWORD keyState) {
  METHOD_PROLOGUE(COleDropSource, DropSource)
  return pThis->QueryContinueDrag(escapePressed, keyState);
}

HRESULT COleDropSource::XDropSource::GiveFeedback(DWORD effect) {
  METHOD_PROLOGUE(COleDropSource, DropSource)
  return pThis->GiveFeedback(effect);
}
