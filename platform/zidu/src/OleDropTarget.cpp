#include "zidu/OleDropTarget.h"

IMPLEMENT_DYNAMIC(COleDropTarget, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDropTarget, CCmdTarget)
INTERFACE_PART(COleDropTarget, IID_IDropTarget, DropTarget)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleDropTarget, DropTarget)

COleDropTarget::~COleDropTarget() {
  // Revoking releases the registration's reference, which must not bring
  // the count to 0 while the object is being destroyed.
  InternalAddRef();
  Revoke();
  m_dwRef = 0;
}

BOOL COleDropTarget::Register(HWND window) {
  if (FAILED(RegisterDragDrop(window, &m_xDropTarget))) return FALSE;
  m_hWnd = window;
  return TRUE;
}

void COleDropTarget::Revoke() {
  if (!m_hWnd) return;
  RevokeDragDrop(m_hWnd);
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
  data->AddRef();
  pThis->m_dataObject.Attach(data, TRUE);
  DROPEFFECT allowed = *effect;
  pThis->m_lastEffect =
      pThis->OnDragEnter(pThis->m_hWnd, &pThis->m_dataObject, keyState, pThis->ClientPoint(point)) &
      allowed;
  *effect = pThis->m_lastEffect;
  return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragOver(DWORD keyState, POINTL point, DWORD* effect) {
  METHOD_PROLOGUE(COleDropTarget, DropTarget)
  if (!effect) return E_INVALIDARG;
  DROPEFFECT allowed = *effect;
  pThis->m_lastEffect =
      pThis->OnDragOver(pThis->m_hWnd, &pThis->m_dataObject, keyState, pThis->ClientPoint(point)) &
      allowed;
  *effect = pThis->m_lastEffect;
  return S_OK;
}

HRESULT COleDropTarget::XDropTarget::DragLeave() {
  METHOD_PROLOGUE(COleDropTarget, DropTarget)
  pThis->OnDragLeave(pThis->m_hWnd);
  pThis->EndDrag();
  return S_OK;
}

HRESULT COleDropTarget::XDropTarget::Drop(IDataObject* data, DWORD, POINTL point, DWORD* effect) {
  METHOD_PROLOGUE(COleDropTarget, DropTarget)
  if (!data || !effect) return E_INVALIDARG;
  data->AddRef();
  pThis->m_dataObject.Attach(data, TRUE);
  DROPEFFECT allowed = *effect;
  DROPEFFECT chosen = pThis->m_lastEffect;
  POINT client = pThis->ClientPoint(point);
  DROPEFFECT dropped =
      pThis->OnDropEx(pThis->m_hWnd, &pThis->m_dataObject, chosen, allowed, client);
  if (dropped == static_cast<DROPEFFECT>(-1)) {
    dropped = pThis->OnDrop(pThis->m_hWnd, &pThis->m_dataObject, chosen, client) ? chosen
                                                                                 : DROPEFFECT_NONE;
  }
  *effect = dropped & allowed;
  pThis->EndDrag();
  return S_OK;
}
