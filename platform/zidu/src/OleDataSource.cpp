/*
 * Offers data to the clipboard and to drag and drop through IDataObject. An entry in m_offers
 * pairs a format with a medium, either filled when cached or TYMED_NULL when the data is to be
 * rendered on request. Render finds the offer that serves a request, fills a delayed one through
 * OnRenderData, keeps the result and hands out a copy. The source owns the media it holds and
 * releases them in Empty or when an offer is replaced.
 */
#include "zidu/OleDataSource.h"

#include <algorithm>

#include "com/OleClipboard.h"
#include "zidu/OleDataObject.h"
#include "zidu/OleDropSource.h"

IMPLEMENT_DYNAMIC(COleDataSource, CCmdTarget)

BEGIN_INTERFACE_MAP(COleDataSource, CCmdTarget)
INTERFACE_PART(COleDataSource, IID_IDataObject, DataObject)
END_INTERFACE_MAP()

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleDataSource, DataObject)

namespace {

// Not a counted reference: the destructor clears it, and GetClipboardOwner clears it once the
// clipboard holds something else.
COleDataSource* clipboardOwner = nullptr;

// Sharing one medium is enough: TYMED_HGLOBAL (1) against TYMED_HGLOBAL | TYMED_ISTREAM (5) gives
// 1, so with the other fields equal the two are the same offer.
bool SameOffer(const FORMATETC& a, const FORMATETC& b) {
  return a.cfFormat == b.cfFormat && a.dwAspect == b.dwAspect && a.lindex == b.lindex &&
         (a.tymed & b.tymed) != 0;
}

FORMATETC OfferFormat(CLIPFORMAT format, LPFORMATETC formatEtc, DWORD tymed) {
  if (formatEtc) return *formatEtc;
  return {format, nullptr, DVASPECT_CONTENT, -1, tymed};
}

}  // namespace

COleDataSource::COleDataSource() = default;

COleDataSource::~COleDataSource() {
  Empty();
  if (clipboardOwner == this) clipboardOwner = nullptr;
}

// Takes ownership of the medium. A matching offer is replaced in place, so the order of the list
// is kept.
void COleDataSource::AddOffer(const FORMATETC& format, const STGMEDIUM& medium) {
  FORMATETC offered = format;
  // The target device belongs to the caller and may not outlive the call.
  offered.ptd = nullptr;
  auto same = std::find_if(m_offers.begin(), m_offers.end(),
                           [&offered](const Offer& o) { return SameOffer(o.format, offered); });
  if (same != m_offers.end()) {
    ReleaseStgMedium(&same->medium);
    *same = {offered, medium};
    return;
  }
  m_offers.push_back({offered, medium});
}

void COleDataSource::CacheData(CLIPFORMAT format, LPSTGMEDIUM medium, LPFORMATETC formatEtc) {
  if (!medium) return;
  AddOffer(OfferFormat(format, formatEtc, medium->tymed), *medium);
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block, LPFORMATETC formatEtc) {
  // With no release object, ReleaseStgMedium frees the block itself, so the caller must not free
  // it after this.
  STGMEDIUM medium{TYMED_HGLOBAL, {}, nullptr};
  medium.hGlobal = block;
  FORMATETC offered = OfferFormat(format, formatEtc, TYMED_HGLOBAL);
  offered.tymed = TYMED_HGLOBAL;
  AddOffer(offered, medium);
}

void COleDataSource::DelayRenderData(CLIPFORMAT format, LPFORMATETC formatEtc) {
  FORMATETC offered = formatEtc ? *formatEtc : zidu::DefaultFormatEtc(format);
  // TYMED_NULL marks the data as still to be rendered; the format's own tymed tells which media
  // can be asked for.
  AddOffer(offered, STGMEDIUM{TYMED_NULL, {}, nullptr});
}

void COleDataSource::Empty() {
  for (Offer& offer : m_offers) ReleaseStgMedium(&offer.medium);
  m_offers.clear();
}

HRESULT COleDataSource::SetClipboard() {
  HRESULT hr = OleSetClipboard(&m_xDataObject);
  if (FAILED(hr)) return hr;
  // Set before the release below: should that destroy the source, the destructor clears the
  // pointer again.
  clipboardOwner = this;
  // The clipboard holds its own reference now, so the creator's is given up. After a failure the
  // caller still has it.
  InternalRelease();
  return S_OK;
}

COleDataSource* COleDataSource::GetClipboardOwner() {
  if (clipboardOwner && OleIsCurrentClipboard(&clipboardOwner->m_xDataObject) != S_OK)
    clipboardOwner = nullptr;
  return clipboardOwner;
}

void COleDataSource::FlushClipboard() { OleFlushClipboard(); }

DROPEFFECT COleDataSource::DoDragDrop(DWORD effects, LPCRECT startRect,
                                      COleDropSource* dropSource) {
  COleDropSource defaultSource;
  COleDropSource* source = dropSource ? dropSource : &defaultSource;
  if (!source->OnBeginDrag(startRect)) return DROPEFFECT_NONE;
  DWORD effect = DROPEFFECT_NONE;
  HRESULT hr = ::DoDragDrop(&m_xDataObject, &source->m_xDropSource, effects, &effect);
  // A cancelled drag gives DROPEFFECT_NONE, whatever effect was last reported.
  return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

// Serves memory blocks only, through OnRenderGlobalData; a TRUE answer without a block counts as a
// failure.
BOOL COleDataSource::OnRenderData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) {
  if (!(formatEtc->tymed & TYMED_HGLOBAL)) return FALSE;
  HGLOBAL block = nullptr;
  if (!OnRenderGlobalData(formatEtc, &block) || !block) return FALSE;
  *medium = STGMEDIUM{TYMED_HGLOBAL, {}, nullptr};
  medium->hGlobal = block;
  return TRUE;
}

BOOL COleDataSource::OnRenderGlobalData(LPFORMATETC, HGLOBAL*) { return FALSE; }

BOOL COleDataSource::GetCachedData(LPFORMATETC formatEtc, LPSTGMEDIUM medium) {
  if (!formatEtc || !medium) return FALSE;
  const Offer* offer = FindOffer(*formatEtc);
  // A delayed offer is not rendered here; it counts as having no data.
  if (!offer || offer->medium.tymed == TYMED_NULL) return FALSE;
  STGMEDIUM copy{};
  if (FAILED(com::CopyStgMedium(offer->medium, offer->format.cfFormat, &copy))) return FALSE;
  *medium = copy;
  return TRUE;
}

// The pointer goes into m_offers and is good only until the list changes.
COleDataSource::Offer* COleDataSource::FindOffer(const FORMATETC& request) {
  auto it = std::find_if(m_offers.begin(), m_offers.end(), [&request](const Offer& o) {
    return com::FormatServes(o.format, request);
  });
  return it == m_offers.end() ? nullptr : &*it;
}

HRESULT COleDataSource::Render(const FORMATETC& request, LPSTGMEDIUM medium) {
  Offer* offer = FindOffer(request);
  if (!offer) return DV_E_FORMATETC;
  if (offer->medium.tymed == TYMED_NULL) {
    FORMATETC asked = offer->format;
    // Asks only for media both sides accept: an offer of 5 and a request of 1 leave 1,
    // TYMED_HGLOBAL.
    asked.tymed &= request.tymed;
    asked.lindex = request.lindex;
    STGMEDIUM rendered{};
    if (!OnRenderData(&asked, &rendered) || rendered.tymed == TYMED_NULL) return DV_E_FORMATETC;
    // The offer may have been replaced while rendering: look it up again.
    offer = FindOffer(request);
    // If the offer is gone or has been filled meanwhile, the caller gets the rendered medium
    // itself.
    if (!offer || offer->medium.tymed != TYMED_NULL) {
      *medium = rendered;
      return S_OK;
    }
    // Kept, so the next request copies it and does not render again.
    offer->medium = rendered;
  }
  return com::CopyStgMedium(offer->medium, offer->format.cfFormat, medium);
}

HRESULT COleDataSource::XDataObject::GetData(FORMATETC* format, STGMEDIUM* medium) {
  METHOD_PROLOGUE(COleDataSource, DataObject)
  if (!format || !medium) return E_INVALIDARG;
  return pThis->Render(*format, medium);
}

HRESULT COleDataSource::XDataObject::GetDataHere(FORMATETC*, STGMEDIUM*) { return E_NOTIMPL; }

HRESULT COleDataSource::XDataObject::QueryGetData(FORMATETC* format) {
  METHOD_PROLOGUE(COleDataSource, DataObject)
  if (!format) return E_INVALIDARG;
  return pThis->FindOffer(*format) ? S_OK : DV_E_FORMATETC;
}

HRESULT COleDataSource::XDataObject::GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) {
  if (!in || !out) return E_INVALIDARG;
  *out = *in;
  out->ptd = nullptr;
  return DATA_S_SAMEFORMATETC;
}

HRESULT COleDataSource::XDataObject::SetData(FORMATETC*, STGMEDIUM*, BOOL) { return E_NOTIMPL; }

HRESULT COleDataSource::XDataObject::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) {
  METHOD_PROLOGUE(COleDataSource, DataObject)
  if (!formats) return E_INVALIDARG;
  // Only formats to read are listed, since SetData is not implemented.
  if (direction != DATADIR_GET) return E_NOTIMPL;
  std::vector<FORMATETC> list;
  for (const Offer& offer : pThis->m_offers) list.push_back(offer.format);
  return CreateFormatEnumerator(static_cast<UINT>(list.size()), list.data(), formats);
}

HRESULT COleDataSource::XDataObject::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) {
  return OLE_E_ADVISENOTSUPPORTED;
}

HRESULT COleDataSource::XDataObject::DUnadvise(DWORD) { return OLE_E_ADVISENOTSUPPORTED; }

HRESULT COleDataSource::XDataObject::EnumDAdvise(IEnumSTATDATA**) {
  return OLE_E_ADVISENOTSUPPORTED;
}
