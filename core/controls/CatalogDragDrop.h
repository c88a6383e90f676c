// What the catalog browser's list and tree share for drag and drop: the
// drop target registered for one view window, which hands each step of a
// drag to the view as a CATM_DRAG... message (the view's answer is the
// effect), and the start of a drag out of a view.
#pragma once

#include "zidu/OleDataObject.h"
#include "zidu/OleDropTarget.h"

// The record a view's drop message carries in lParam.
struct CatalogDropRecord {
  COleDataObject* data;
  int x;
  int y;
};

class CCatalogDropTarget : public COleDropTarget {
 public:
  DROPEFFECT OnDragEnter(HWND window, COleDataObject* data, DWORD keyState, POINT point) override;
  DROPEFFECT OnDragOver(HWND window, COleDataObject* data, DWORD keyState, POINT point) override;
  void OnDragLeave(HWND window) override;
  BOOL OnDrop(HWND window, COleDataObject* data, DROPEFFECT effect, POINT point) override;
};

// Starts a drag of the browser's test text out of a view (CF_TEXT, copy or
// move); the outcome is not used.
void CatalogStartDrag();
