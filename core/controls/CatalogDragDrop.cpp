/*
 * Passes each step of an OLE drag over a view window to that window as a message, and returns the
 * view's answer to OLE as the drop effect. Enter, over and drop share one helper that packs the
 * data object and the point; leave carries nothing. A separate function drags a fixed text out.
 */
#include "CatalogDragDrop.h"

#include <cstring>

#include "CatalogBrowser.h"
#include "win/Clipboard.h"
#include "win/GlobalMemory.h"
#include "zidu/OleDataSource.h"
#include "zidu/OleDropSource.h"

namespace {

// Hands one step of a drag to the view as its message; the view answers
// the effect.
DROPEFFECT AskView(HWND window, UINT message, COleDataObject* data, DWORD keyState, POINT point) {
  // The record lives on the stack for the length of the SendMessageW call, so a view must not keep
  // the pointer.
  CatalogDropRecord record{data, point.x, point.y};
  return static_cast<DROPEFFECT>(
      ::SendMessageW(window, message, keyState, reinterpret_cast<LPARAM>(&record)));
}

}  // namespace

DROPEFFECT CCatalogDropTarget::OnDragEnter(HWND window, COleDataObject* data, DWORD keyState,
                                           POINT point) {
  return AskView(window, CATM_DRAGENTER, data, keyState, point);
}

DROPEFFECT CCatalogDropTarget::OnDragOver(HWND window, COleDataObject* data, DWORD keyState,
                                          POINT point) {
  return AskView(window, CATM_DRAGOVER, data, keyState, point);
}

void CCatalogDropTarget::OnDragLeave(HWND window) {
  ::SendMessageW(window, CATM_DRAGLEAVE, 0, 0);
  COleDropTarget::OnDragLeave(window);
}

BOOL CCatalogDropTarget::OnDrop(HWND window, COleDataObject* data, DROPEFFECT effect,
                                POINT point) {
  // The key state of the drop is not handed over; the view answers from
  // the data alone.
  (void)effect;
  return AskView(window, CATM_DROP, data, 0, point) != DROPEFFECT_NONE;
}

void CatalogStartDrag() {
  static constexpr char kText[] = "DragDrop Test!";
  // The size counts the closing null that CF_TEXT needs: 14 characters and the null make 15 bytes.
  HGLOBAL block = ::GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_DDESHARE, sizeof kText);
  if (!block) return;
  void* bytes = ::GlobalLock(block);
  if (!bytes) {
    ::GlobalFree(block);
    return;
  }
  std::memcpy(bytes, kText, sizeof kText);
  ::GlobalUnlock(block);
  COleDataSource source;
  COleDropSource dropSource;
  source.CacheGlobalData(CF_TEXT, block);
  source.DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE, nullptr, &dropSource);
}
