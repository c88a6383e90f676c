/*
 * Receives OLE drags for one registered window and turns the COM calls into overridable handlers.
 * DragEnter attaches the data object and stores the first effect, DragOver refreshes that effect,
 * and Drop hands the last one to the drop handlers. DragLeave and Drop both finish in EndDrag,
 * which lets go of the data and clears the effect. The base handlers refuse everything, so a
 * derived class overrides them to accept data.
 */
#include "zidu/OleDropTarget.h"

#include <utility>

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDropTarget, CCmdTarget)
INTERFACE_PART(COleDropTarget, IID_IDropTarget, DropTarget)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleDropTarget, DropTarget)

namespace {

// Runs a handler for a caller across the COM boundary: an exception the
// handler raises ends the drag call with E_UNEXPECTED instead of passing
// through the drag loop.
template <typename Handler>
HRESULT Guarded(Handler handler) {
  try {
    handler();
    return S_OK;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

}  // namespace

COleDropTarget::~COleDropTarget() {
  // Revoking releases the registration's reference, which must not bring
  // the count to 0 while the object is being destroyed.
  InternalAddRef();
  Revoke();
  m_dwRef = 0;
}

BOOL COleDropTarget::Register(HWND window) {
  if (FAILED(RegisterDragDrop(window, &m_xDropTarget))) return FALSE;
  // Set only after registration succeeded, so Revoke acts only on a window that was really
  // registered.
  m_hWnd = window;
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (!m_hWnd) return;
  RevokeDragDrop(m_hWnd);
  // Cleared so that a second call, such as the destructor's after an explicit Revoke, returns at
  // the test above.
  m_hWnd = nullptr;
}

DROPEFFECT COleDropTarget::OnDragEnter(HWND, COleDataObject*, DWORD, POINT) {
  return DROPEFFECT_NONE;
}

DROPEFFECT COleDropTarget::OnDragOver(HWND, COleDataObject*, DWORD, POINT) {
  return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(HWND) {}

BOOL COleDropTarget::OnDrop(HWND, COleDataObject*, DROPEFFECT, POINT) { return FALSE; }

DROPEFFECT COleDropTarget::OnDropEx(HWND, COleDataObject*, DROPEFFECT, DROPEFFECT, POINT) {
  // The value -1 tells Drop that this handler made no decision and OnDrop is to be asked.
  // Returning DROPEFFECT_NONE instead refuses the drop without asking OnDrop.
  return static_cast<DROPEFFECT>(-1);
}

POINT COleDropTarget::ClientPoint(POINTL screen) const {
  POINT point{screen.x, screen.y};
  ScreenToClient(m_hWnd, &point);
  return point;
}

void COleDropTarget::EndDrag() {
  m_dataObject.Release();
  m_lastEffect = DROPEFFECT_NONE;
}

HRESULT COleDropTarget::XDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL point,
                                               DWORD* effect) {
  METHOD_PROLOGUE(COleDropTarget, DropTarget)
  if (!data || !effect) return E_INVALIDARG;
  // This reference goes with m_dataObject, which holds the source's data until EndDrag.
  data->AddRef();
  pThis->m_dataObject.Attach(data, TRUE);
  // Reads the effects the source allows and writes DROPEFFECT_NONE in one step, so the caller sees
  // no effect if the handler throws.
  DROPEFFECT allowed = std::exchange(*effect, DROPEFFECT_NONE);
  return Guarded([&] {
    // The mask keeps a handler from choosing what the source does not offer: copy and move (1 | 2
    // = 3) with only copy (1) allowed gives copy.
    pThis->m_lastEffect = pThis->OnDragEnter(pThis->m_hWnd, &pThis->m_dataObject, keyState,
                                             pThis->ClientPoint(point)) &
                          allowed;
    *effect = pThis->m_lastEffect;
  });
}

HRESULT COleDropTarget::XDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
  METHOD_PROLOGUE(COleDropTarget, DropTarget)
  if (!effect) return E_INVALIDARG;
  DROPEFFECT allowed = std::exchange(*effect, DROPEFFECT_NONE);
  return Guarded([&] {
    pThis->m_lastEffect = pThis->OnDragOver(pThis->m_hWnd, &pThis->m_dataObject, keyState,
                                            pThis->ClientPoint(point)) &
                          allowed;
    *effect = pThis->m_lastEffect;
  });
}

HRESULT COleDropTarget::XDropTarget::DragLeave() {
  METHOD_PROLOGUE(COleDropTarget, DropTarget)
  HRESULT hr = Guarded([&] { pThis->OnDragLeave(pThis->m_hWnd); });
  // Runs even when the handler threw, so the data object is not held past the drag.
  pThis->EndDrag();
  return hr;
}

HRESULT COleDropTarget::XDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  METHOD_PROLOGUE(COleDropTarget, DropTarget)
  if (!data || !effect) return E_INVALIDARG;
  data->AddRef();
  pThis->m_dataObject.Attach(data, TRUE);
  DROPEFFECT allowed = std::exchange(*effect, DROPEFFECT_NONE);
  // The effect last settled by DragEnter or DragOver, which is also what the user was shown.
  DROPEFFECT chosen = pThis->m_lastEffect;
  POINT client = pThis->ClientPoint(point);
  HRESULT hr = Guarded([&] {
    DROPEFFECT dropped =
        pThis->OnDropEx(pThis->m_hWnd, &pThis->m_dataObject, chosen, allowed, client);
    if (dropped == static_cast<DROPEFFECT>(-1)) {
      bool taken = pThis->OnDrop(pThis->m_hWnd, &pThis->m_dataObject, chosen, client);
      // OnDrop reports only whether it took the data, so the effect chosen during the drag stands
      // for the result.
      dropped = taken ? chosen : DROPEFFECT_NONE;
    }
    *effect = dropped & allowed;
  });
  pThis->EndDrag();
  return hr;
}
