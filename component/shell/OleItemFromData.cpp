#include "shell/OleItemFromData.h"

#include "shell/DravOleItems.h"
#include "shell/OleItemTransfer.h"
#include "shell/OleItems.h"
#include "bwoleutl/OleUtlItemCalls.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "bwoleutl/OleUtlItemFromData.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"

namespace {

constexpr CLIPFORMAT kMetafilePicture = 3;

// The presentation asked of the data when the caller asks for none.
FORMATETC ChooseFormat(IDataObject* data, const FORMATETC* format, int asIcon, DWORD kind) {
  FORMATETC record{};
  if (asIcon) {
    BuildFormatEtc(&record, kMetafilePicture, nullptr, kOleUtlAspectIcon);
  } else if (format) {
    record = *format;
  } else {
    // A drawn or formatted presentation is a metafile picture whatever the
    // data prefers.
    const bool drawn = kind == OLERENDER_DRAW || kind == OLERENDER_FORMAT;
    BuildFormatEtc(&record, drawn ? kMetafilePicture : OleUtlGetPreferredFormat(data), nullptr,
                   kOleUtlAspectContent);
  }
  return record;
}

// The ProgID of the class of the object the data offers, when it names one.
void StoreProgIDOfData(COleUtlClientItem& item, IDataObject* data) {
  CLSID clsid{};
  if (FAILED(OleUtlGetClassIdOfData(data, &clsid)) || clsid == CLSID{}) return;
  LPOLESTR progId = nullptr;
  if (FAILED(ProgIDFromCLSID(clsid, &progId)) || !progId) return;
  SetOleItemProgIDText(&item, progId);
  CoTaskMemFree(progId);
}

// The object made from the data; when the data cannot give it and the
// item cannot be brought up to date either, once more with the object
// drawing itself.
HRESULT MakeObject(COleUtlClientItem& item, IDataObject* data) {
  if (SUCCEEDED(OleUtlCreateItemFrom(&item, data)) ||
      SUCCEEDED(OleUtlContainerItemCall(&item, 1, 0))) {
    return S_OK;
  }
  item.Record().render = OLERENDER_DRAW;
  return SUCCEEDED(OleUtlCreateItemFrom(&item, data)) ? S_OK : E_OUTOFMEMORY;
}

}  // namespace

HRESULT CreateOleItemFromData(COleUtlClientItem& item, IDataObject* data, const FORMATETC* format,
                              int asIcon, DWORD kind) {
  if (!data) return E_INVALIDARG;
  const FORMATETC record = ChooseFormat(data, format, asIcon, kind);
  OleUtlBeginItemUpdate(&item, kind);
  StoreProgIDOfData(item, data);
  item.Record().format = record;
  if (item.GetDrawAspect() != kOleUtlAspectIcon) item.Record().refresh = 1;

  if (asIcon) return OleUtlCreateIconItemFrom(&item, data);
  HRESULT hr = S_OK;
  if (item.GetObject() && record.cfFormat == kMetafilePicture) {
    hr = OleUtlContainerItemCall(&item, 1, 0);
  } else {
    hr = MakeObject(item, data);
  }
  if (FAILED(hr)) return hr;
  OleUtlItemDataChanged(&item);
  return S_OK;
}

HRESULT CDravEmbedItem::CreateFromData(IDataObject* data, const FORMATETC* format, int asIcon,
                                       DWORD kind) {
  return CreateOleItemFromData(*this, data, format, asIcon, kind);
}

HRESULT CDravLinkItem::CreateFromData(IDataObject* data, const FORMATETC* format, int asIcon,
                                      DWORD kind) {
  return CreateOleItemFromData(*this, data, format, asIcon, kind);
}
