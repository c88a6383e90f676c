#include "bwoleutl/OleUtlServerItem.h"

#include "bwoleutl/OleUtlDoc.h"

IMPLEMENT_DYNAMIC(COleUtlServerItem, CCmdTarget)

namespace {

constexpr LONG kWholeObject = -1;

}  // namespace

COleUtlServerItem::COleUtlServerItem(COleUtlDoc* document) : m_pDocument(document) {
  if (m_pDocument) m_pDocument->m_serverItems.AddTail(this);
}

COleUtlServerItem::~COleUtlServerItem() {
  if (!m_pDocument) return;
  if (POSITION p = m_pDocument->m_serverItems.Find(this)) m_pDocument->m_serverItems.RemoveAt(p);
  if (m_pDocument->m_pEmbeddedItem == this) m_pDocument->m_pEmbeddedItem = nullptr;
}

HRESULT COleUtlServerItem::QueryGetData(const FORMATETC*) { return DV_E_FORMATETC; }
HRESULT COleUtlServerItem::RenderData(const FORMATETC* format, STGMEDIUM* medium) {
  if (!format || !medium || !m_pDocument || format->lindex != kWholeObject ||
      !(format->tymed & TYMED_HGLOBAL) ||
      (format->cfFormat != m_pDocument->m_cfObjectDescriptor &&
       format->cfFormat != m_pDocument->m_cfLinkSourceDescriptor)) {
    return DV_E_FORMATETC;
  }
  CString title;
  GetItemTitle(title);
  HGLOBAL descriptor = m_pDocument->MakeItemDescriptor(title);
  if (!descriptor) return E_OUTOFMEMORY;
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = descriptor;
  medium->pUnkForRelease = nullptr;
  return S_OK;
}

void COleUtlServerItem::GetItemTitle(CString& title) {
  if (m_pDocument) {
    m_pDocument->GetTitleForContainer(title);
  } else {
    title.Empty();
  }
}
HRESULT COleUtlServerItem::SetExtent(DWORD, SIZE*) { return E_NOTIMPL; }
HRESULT COleUtlServerItem::GetExtent(DWORD, SIZE*) { return E_NOTIMPL; }
HRESULT COleUtlServerItem::DoVerb(LONG) { return OLEOBJ_S_INVALIDVERB; }

BOOL OleUtlMustReleaseItem(const COleUtlServerItem* item) { return item && item->IsConnected(); }

void OleUtlReleaseItem(COleUtlServerItem* item) {
  if (item) item->SetConnected(FALSE);
}
