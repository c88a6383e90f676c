/*
 * Links a window to a document's view list and unlinks it on destruction, so the list keeps no
 * pointer to a dead view.
 */
#include "bwoleutl/OleUtlView.h"

#include "bwoleutl/OleUtlDoc.h"

IMPLEMENT_DYNAMIC(COleUtlView, CWnd)

COleUtlView::~COleUtlView() {
  if (!m_pDocument) return;
  if (POSITION p = m_pDocument->m_viewList.Find(this)) m_pDocument->m_viewList.RemoveAt(p);
}

BOOL COleUtlView::AttachToDocument(COleUtlDoc* document) {
  // Attaching again to the same document succeeds without a second list entry; moving to another
  // is refused.
  if (m_pDocument) return m_pDocument == document ? TRUE : FALSE;
  if (!document) return FALSE;
  document->m_viewList.AddTail(this);
  m_pDocument = document;
  return TRUE;
}

BOOL COleUtlView::CreateViewWindow(HWND parent, const RECT& rect) {
  return CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, rect.left, rect.top,
                  rect.right - rect.left, rect.bottom - rect.top, parent, 0);
}
