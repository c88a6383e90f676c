#include "bwoleutl/OleUtlServerItem.h"

#include "bwoleutl/OleUtlDoc.h"

IMPLEMENT_DYNAMIC(COleUtlServerItem, CCmdTarget)

COleUtlServerItem::COleUtlServerItem(COleUtlDoc* document) : m_pDocument(document) {
  if (m_pDocument) m_pDocument->m_serverItems.AddTail(this);
}

COleUtlServerItem::~COleUtlServerItem() {
  if (!m_pDocument) return;
  if (POSITION p = m_pDocument->m_serverItems.Find(this)) m_pDocument->m_serverItems.RemoveAt(p);
  if (m_pDocument->m_pEmbeddedItem == this) m_pDocument->m_pEmbeddedItem = nullptr;
}

HRESULT COleUtlServerItem::QueryGetData(const FORMATETC*) { return DV_E_FORMATETC; }
HRESULT COleUtlServerItem::RenderData(const FORMATETC*, STGMEDIUM*) { return DV_E_FORMATETC; }
HRESULT COleUtlServerItem::SetExtent(DWORD, SIZE*) { return E_NOTIMPL; }
HRESULT COleUtlServerItem::GetExtent(DWORD, SIZE*) { return E_NOTIMPL; }
HRESULT COleUtlServerItem::DoVerb(LONG) { return OLEOBJ_S_INVALIDVERB; }

BOOL OleUtlMustReleaseItem(const COleUtlServerItem* item) { return item && item->IsConnected(); }

void OleUtlReleaseItem(COleUtlServerItem* item) {
  if (item) item->SetConnected(FALSE);
}
