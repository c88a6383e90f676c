#include "bwoleutl/OleUtlItemFromData.h"

#include "OleUtlItemObject.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "com/ComApi.h"
#include "com/Moniker.h"
#include "com/OleContainer.h"
#include "com/OleLink.h"
#include "win/Clipboard.h"

namespace {

CLIPFORMAT EmbeddableFormat(IDataObject* data) {
  for (const char16_t* name : {u"Embed Source", u"Embedded Object"}) {
    const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
    FORMATETC etc{format, nullptr, kOleUtlAspectContent, -1, TYMED_ISTORAGE};
    if (data->QueryGetData(&etc) == S_OK) return format;
  }
  return 0;
}

// The storage the data object offers in the format, copied onto global
// memory so that the item's object keeps it after the medium is released.
HRESULT CopyOfferedStorage(IDataObject* data, CLIPFORMAT format, IStorage** copy) {
  *copy = nullptr;
  FORMATETC etc{format, nullptr, kOleUtlAspectContent, -1, TYMED_ISTORAGE};
  STGMEDIUM medium{};
  HRESULT hr = data->GetData(&etc, &medium);
  if (FAILED(hr)) return hr;
  if (medium.tymed != TYMED_ISTORAGE || !medium.pstg) {
    ReleaseStgMedium(&medium);
    return DV_E_TYMED;
  }
  hr = OleUtlCopyToMemoryStorage(medium.pstg, copy);
  ReleaseStgMedium(&medium);
  return hr;
}

// The object of the storage the data offers to embed, and its class.
HRESULT EmbeddedObjectOf(IDataObject* data, IUnknown** object, CLSID* clsid) {
  const CLIPFORMAT format = EmbeddableFormat(data);
  if (!format) return DV_E_FORMATETC;
  IStorage* storage = nullptr;
  HRESULT hr = CopyOfferedStorage(data, format, &storage);
  if (FAILED(hr)) return hr;
  hr = OleLoad(storage, IID_IUnknown, nullptr, reinterpret_cast<void**>(object));
  if (SUCCEEDED(hr)) ReadClassStg(storage, clsid);
  storage->Release();
  return hr;
}

// The moniker the data offers as "Link Source".
HRESULT LinkSourceMoniker(IDataObject* data, IMoniker** moniker) {
  const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Link Source"));
  FORMATETC etc{format, nullptr, kOleUtlAspectContent, -1, TYMED_ISTREAM};
  STGMEDIUM medium{};
  HRESULT hr = data->GetData(&etc, &medium);
  if (FAILED(hr)) return hr;
  if (medium.tymed != TYMED_ISTREAM || !medium.pstm) {
    ReleaseStgMedium(&medium);
    return DV_E_TYMED;
  }
  const LARGE_INTEGER start{};
  medium.pstm->Seek(start, STREAM_SEEK_SET, nullptr);
  hr = OleLoadFromStream(medium.pstm, IID_IMoniker, reinterpret_cast<void**>(moniker));
  ReleaseStgMedium(&medium);
  return hr;
}

// A link object to the source the data names, and its source's class.
HRESULT LinkObjectOf(IDataObject* data, IUnknown** object, CLSID* clsid) {
  IMoniker* source = nullptr;
  HRESULT hr = LinkSourceMoniker(data, &source);
  if (FAILED(hr)) return hr;
  hr = OleCreateLink(source, IID_IUnknown, OLERENDER_DRAW, nullptr, nullptr, nullptr,
                     reinterpret_cast<void**>(object));
  source->Release();
  if (FAILED(hr)) return hr;
  IPersist* persist = nullptr;
  if (SUCCEEDED((*object)->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)))) {
    persist->GetClassID(clsid);
    persist->Release();
  }
  return S_OK;
}

// Whether the data offers the presentation the record asks for. The
// data sources of this system deliver presentations in global memory as
// well as in their own medium.
bool OffersPresentation(IDataObject* data, const FORMATETC& format) {
  FORMATETC asked = format;
  asked.tymed |= TYMED_HGLOBAL;
  return data->QueryGetData(&asked) == S_OK;
}

}  // namespace

int OleUtlCanCreateFromData(IDataObject* data) { return data && EmbeddableFormat(data) ? 1 : 0; }

HRESULT OleUtlGetClassIdOfData(IDataObject* data, CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = CLSID{};
  if (!data) return E_INVALIDARG;
  const CLIPFORMAT format = EmbeddableFormat(data);
  if (!format) return DV_E_FORMATETC;
  FORMATETC etc{format, nullptr, kOleUtlAspectContent, -1, TYMED_ISTORAGE};
  STGMEDIUM medium{};
  HRESULT hr = data->GetData(&etc, &medium);
  if (FAILED(hr)) return hr;
  hr =
      medium.tymed == TYMED_ISTORAGE && medium.pstg ? ReadClassStg(medium.pstg, clsid) : DV_E_TYMED;
  ReleaseStgMedium(&medium);
  return hr;
}

void OleUtlBeginItemUpdate(COleUtlClientItem* item, DWORD render) {
  if (!item) return;
  item->Record() = OleUtlItemRecord{};
  item->Record().render = render;
}

HRESULT OleUtlCreateItemFrom(COleUtlClientItem* item, IDataObject* data) {
  if (!item || !data) return E_INVALIDARG;
  const OleUtlItemRecord& record = item->Record();
  if (record.render == OLERENDER_FORMAT && !OffersPresentation(data, record.format)) {
    return DV_E_FORMATETC;
  }
  IUnknown* object = nullptr;
  CLSID clsid{};
  const HRESULT hr = item->GetOleType() == kOleUtlTypeLink
                         ? LinkObjectOf(data, &object, &clsid)
                         : EmbeddedObjectOf(data, &object, &clsid);
  if (FAILED(hr)) return hr;
  OleUtlTakeItemObject(item, object, clsid, record.refresh != 0);
  object->Release();
  return S_OK;
}

HRESULT OleUtlCreateIconItemFrom(COleUtlClientItem* item, IDataObject* data) {
  if (!item || !data) return E_INVALIDARG;
  item->Record().render = OLERENDER_DRAW;
  item->SetDrawAspect(kOleUtlAspectIcon);
  return OleUtlCreateItemFrom(item, data);
}

HRESULT COleUtlClientItem::CreateFromData(IDataObject* data, const FORMATETC* format, int asIcon,
                                          DWORD kind) {
  OleUtlBeginItemUpdate(this, kind);
  if (format) record_.format = *format;
  record_.refresh = asIcon || GetDrawAspect() == kOleUtlAspectIcon ? 0 : 1;
  return asIcon ? OleUtlCreateIconItemFrom(this, data) : OleUtlCreateItemFrom(this, data);
}
