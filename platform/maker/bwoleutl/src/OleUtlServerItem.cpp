/*
 * Ties an OLE server item to its document and presents it to a container through two embedded
 * interface parts, one for IOleObject and one for IDataObject. Calls that run an operation of the
 * item go through ForContainer, which checks the document, holds the item and turns exceptions
 * into status codes; site, sink and status calls use the item's members directly. The document
 * refers back to the item through its item list and its embedded-item pointer, so construction and
 * destruction have to keep both sides in step.
 */
#include "bwoleutl/OleUtlServerItem.h"

#include "bwoleutl/OleUtlDoc.h"

IMPLEMENT_DYNAMIC(COleUtlServerItem, CCmdTarget)

namespace {

constexpr LONG kWholeObject = -1;

}  // namespace

BEGIN_INTERFACE_MAP(COleUtlServerItem, CCmdTarget)
INTERFACE_PART(COleUtlServerItem, IID_IOleObject, OleObject)
INTERFACE_PART(COleUtlServerItem, IID_IDataObject, DataObject)
END_INTERFACE_MAP()

COleUtlServerItem::COleUtlServerItem(COleUtlDoc* document) : m_pDocument(document) {
  // The list entry takes no reference on the item here, so the destructor has to remove it. An
  // item made without a document is in no list.
  if (m_pDocument) m_pDocument->m_serverItems.AddTail(this);
}

COleUtlServerItem::~COleUtlServerItem() {
  // The site reference is the item's own and is given back even when the document is already gone.
  if (m_pClientSite) m_pClientSite->Release();
  if (!m_pDocument) return;
  // Find answers null for an item that is no longer listed, and RemoveAt must not be given a null
  // position.
  if (POSITION p = m_pDocument->m_serverItems.Find(this)) m_pDocument->m_serverItems.RemoveAt(p);
  // Clearing this pointer keeps the document from reaching a destroyed item.
  if (m_pDocument->m_pEmbeddedItem == this) m_pDocument->m_pEmbeddedItem = nullptr;
}

BOOL COleUtlServerItem::IsLinkedItem() const {
  // Every item of a document other than its embedded one counts as linked; without a document the
  // answer is FALSE.
  return m_pDocument && m_pDocument->m_pEmbeddedItem != this;
}

void COleUtlServerItem::NotifyChanged() {
  m_adviseHolder.SendOnDataChange();
  m_adviseHolder.SendOnViewChange(DVASPECT_CONTENT);
}

HRESULT COleUtlServerItem::QueryGetData(const FORMATETC*) { return DV_E_FORMATETC; }
HRESULT COleUtlServerItem::RenderData(const FORMATETC* format, STGMEDIUM* medium) {
  // tymed is a bit mask, so a request for TYMED_HGLOBAL | TYMED_ISTREAM (1 | 4 = 5) passes because
  // the HGLOBAL bit is set. Only the document's two descriptor formats are rendered, and only for
  // the whole object.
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
  // With no release object, ownership of the memory passes to the receiver, whose ReleaseStgMedium
  // frees the handle.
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
// OLEOBJ_S_INVALIDVERB is a success code, so a caller testing with FAILED does not see the verb as
// refused.
HRESULT COleUtlServerItem::DoVerb(LONG) { return OLEOBJ_S_INVALIDVERB; }

namespace {

// Runs an operation of the item for its container: OLE_E_NOTRUNNING once
// the document let the item go; a class-library exception becomes its
// status code. The item is held while the operation runs.
template <typename Operation>
HRESULT ForContainer(COleUtlServerItem* item, Operation operation) {
  if (!item->GetDocument()) return OLE_E_NOTRUNNING;
  // The operation may drop the last outside reference to the item; this one keeps it alive until
  // the operation has returned.
  item->InternalAddRef();
  HRESULT hr = S_OK;
  try {
    hr = operation();
  } catch (CException* e) {
    hr = OleUtlExceptionToExcepInfo(e, nullptr);
  }
  // This may destroy the item, so the result is kept in a local and the item is not touched
  // afterwards.
  item->InternalRelease();
  return hr;
}

}  // namespace

// IOleObject: the container's site is kept for the item; verbs, extents
// and sinks are the item's.
IMPLEMENT_INTERFACE_PART_UNKNOWN(COleUtlServerItem, OleObject)

HRESULT COleUtlServerItem::XOleObject::SetClientSite(IOleClientSite* site) {
  // METHOD_PROLOGUE recovers the outer item as pThis from the address of the embedded part. The
  // new site gains its reference before the old one loses its own, so setting the same site again
  // cannot destroy it in between.
  METHOD_PROLOGUE(COleUtlServerItem, OleObject)
  if (site) site->AddRef();
  if (pThis->m_pClientSite) pThis->m_pClientSite->Release();
  pThis->m_pClientSite = site;
  return S_OK;
}

HRESULT COleUtlServerItem::XOleObject::GetClientSite(IOleClientSite** site) {
  METHOD_PROLOGUE(COleUtlServerItem, OleObject)
  if (!site) return E_POINTER;
  *site = pThis->m_pClientSite;
  // The caller receives a reference of its own and must release it; with no site set the answer is
  // S_OK and a null pointer.
  if (*site) (*site)->AddRef();
  return S_OK;
}

HRESULT COleUtlServerItem::XOleObject::SetHostNames(LPCOLESTR, LPCOLESTR) { return S_OK; }

// The item's container lets it go: its sinks hear that it closed.
HRESULT COleUtlServerItem::XOleObject::Close(DWORD) {
  // Only the sinks are told: the site reference and the document link stay until other code or the
  // destructor ends them, and the save option is ignored.
  METHOD_PROLOGUE(COleUtlServerItem, OleObject)
  pThis->m_adviseHolder.SendOnClose();
  return S_OK;
}

// Only the verb number reaches the item; the message, site, index, window and rectangle are
// dropped.
HRESULT COleUtlServerItem::XOleObject::DoVerb(LONG verb, MSG*, IOleClientSite*, LONG, HWND,
                                              LPCRECT) {
  METHOD_PROLOGUE(COleUtlServerItem, OleObject)
  return ForContainer(pThis, [&] { return pThis->DoVerb(verb); });
}

HRESULT COleUtlServerItem::XOleObject::GetUserClassID(CLSID* clsid) {
  METHOD_PROLOGUE(COleUtlServerItem, OleObject)
  if (!clsid) return E_POINTER;
  // The lambda can use m_pDocument unchecked because ForContainer has already refused an item
  // without a document.
  return ForContainer(pThis, [&] { return pThis->m_pDocument->GetClassID(clsid) ? S_OK : E_FAIL; });
}

HRESULT COleUtlServerItem::XOleObject::SetExtent(DWORD aspect, SIZE* size) {
  METHOD_PROLOGUE(COleUtlServerItem, OleObject)
  if (!size) return E_POINTER;
  return ForContainer(pThis, [&] { return pThis->SetExtent(aspect, size); });
}

HRESULT COleUtlServerItem::XOleObject::GetExtent(DWORD aspect, SIZE* size) {
  METHOD_PROLOGUE(COleUtlServerItem, OleObject)
  if (!size) return E_POINTER;
  return ForContainer(pThis, [&] { return pThis->GetExtent(aspect, size); });
}

HRESULT COleUtlServerItem::XOleObject::GetMiscStatus(DWORD, DWORD* status) {
  // Does not go through ForContainer: an item without a document reports status 0 and S_OK instead
  // of OLE_E_NOTRUNNING.
  METHOD_PROLOGUE(COleUtlServerItem, OleObject)
  if (!status) return E_POINTER;
  *status = pThis->m_pDocument ? pThis->m_pDocument->GetMiscStatus() : 0;
  return S_OK;
}

HRESULT COleUtlServerItem::XOleObject::Advise(IAdviseSink* sink, DWORD* connection) {
  METHOD_PROLOGUE(COleUtlServerItem, OleObject)
  return pThis->m_adviseHolder.Advise(sink, connection);
}

HRESULT COleUtlServerItem::XOleObject::Unadvise(DWORD connection) {
  METHOD_PROLOGUE(COleUtlServerItem, OleObject)
  return pThis->m_adviseHolder.Unadvise(connection);
}

// IDataObject: the item renders what its data operations render.
IMPLEMENT_INTERFACE_PART_UNKNOWN(COleUtlServerItem, DataObject)

HRESULT COleUtlServerItem::XDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  // The medium is cleared before rendering, so after a failure it reads as TYMED_NULL and holds no
  // stale handle for the caller to free.
  METHOD_PROLOGUE(COleUtlServerItem, DataObject)
  if (!format || !medium) return E_POINTER;
  *medium = STGMEDIUM{};
  return ForContainer(pThis, [&] { return pThis->RenderData(format, medium); });
}

HRESULT COleUtlServerItem::XDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT COleUtlServerItem::XDataObject::QueryGetData(FORMATETC* format) {
  METHOD_PROLOGUE(COleUtlServerItem, DataObject)
  return ForContainer(pThis, [&] { return pThis->QueryGetData(format); });
}

HRESULT COleUtlServerItem::XDataObject::GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) {
  return E_NOTIMPL;
}

HRESULT COleUtlServerItem::XDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT COleUtlServerItem::XDataObject::EnumFormatEtc(DWORD, IEnumFORMATETC**) { return E_NOTIMPL; }

// Sinks register through XOleObject::Advise; the data object's own advise calls are all refused.
HRESULT COleUtlServerItem::XDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT COleUtlServerItem::XDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }

HRESULT COleUtlServerItem::XDataObject::EnumDAdvise(IEnumSTATDATA**) {
  return OLE_E_ADVISENOTSUPPORTED;
}

BOOL OleUtlMustReleaseItem(const COleUtlServerItem* item) { return item && item->IsConnected(); }

// Only the connected flag changes here; no reference is released and nothing is deleted.
void OleUtlReleaseItem(COleUtlServerItem* item) {
  if (item) item->SetConnected(FALSE);
}
