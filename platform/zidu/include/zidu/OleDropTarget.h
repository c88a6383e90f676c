// COleDropTarget: a window's drop target. Register makes it the window's
// IDropTarget (RegisterDragDrop) until Revoke or its destruction; each call
// of a drag comes to the virtual handlers below with the data wrapped in a
// COleDataObject and the point in the window's client coordinates.
//
// The handlers' defaults refuse everything (DROPEFFECT_NONE, FALSE), as a
// window that does not handle drops. A drop asks OnDropEx first (default -1:
// not handled), then OnDrop with the effect the last OnDragEnter or
// OnDragOver answered; OnDrop's TRUE gives that effect, FALSE none. Every
// answer is cut to the effects the drag allows. An exception thrown by a
// handler ends that call with E_UNEXPECTED and the effect DROPEFFECT_NONE.
#pragma once

#include "com/DragDrop.h"
#include "zidu/CmdTarget.h"
#include "zidu/OleDataObject.h"
#include "zidu/Wnd.h"

class COleDropTarget : public CCmdTarget {
  DECLARE_DYNAMIC(COleDropTarget)

 public:
  COleDropTarget() = default;
  ~COleDropTarget() override;

  // FALSE when the window does not exist or already has a drop target.
  BOOL Register(CWnd* window) { return window ? Register(window->GetSafeHwnd()) : FALSE; }
  BOOL Register(HWND window);
  virtual void Revoke();
  HWND GetWindow() const { return m_hWnd; }

  virtual DROPEFFECT OnDragEnter(HWND window, COleDataObject* data, DWORD keyState, POINT point);
  virtual DROPEFFECT OnDragOver(HWND window, COleDataObject* data, DWORD keyState, POINT point);
  virtual void OnDragLeave(HWND window);
  virtual BOOL OnDrop(HWND window, COleDataObject* data, DROPEFFECT effect, POINT point);
  virtual DROPEFFECT OnDropEx(HWND window, COleDataObject* data, DROPEFFECT defaultEffect,
                              DROPEFFECT allowed, POINT point);

  BEGIN_INTERFACE_PART(DropTarget, IDropTarget)
  HRESULT DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
  HRESULT DragLeave() override;
  HRESULT Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
  END_INTERFACE_PART(DropTarget)
  DECLARE_INTERFACE_MAP()

 private:
  POINT ClientPoint(POINTL screen) const;
  void EndDrag();

  HWND m_hWnd = nullptr;
  // The data of the drag in progress (a reference of its own).
  COleDataObject m_dataObject;
  DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};
