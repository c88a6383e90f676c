// The container's creations of items from files and data objects: the
// item comes from the container's factory; an embedded or linked item
// made from data makes its object through its own CreateFromData, a
// static picture takes the bytes of a presentation format.
#include <algorithm>
#include <vector>

#include "OleUtlItemObject.h"
#include "bwoleutl/OleUtlIcon.h"
#include "bwoleutl/OleUtlItemContainer.h"
#include "com/ComApi.h"
#include "com/DataObject.h"
#include "com/OleContainer.h"
#include "com/OleLink.h"
#include "win/GlobalMemory.h"

namespace {

constexpr DWORD kStorageMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kFileReadMode = STGM_READ | STGM_SHARE_DENY_WRITE;

// A new item of the container made by the factory, holding the object the
// storage holds (loaded from it), its class's ProgID text and the extent
// the object reports; it becomes the most recent item. The storage is the
// caller's.
template <typename Factory>
HRESULT ItemFromStorage(COleUtlItemContainer* container, IStorage* storage, Factory factory,
                        COleUtlClientItem** made) {
  IUnknown* object = nullptr;
  HRESULT hr = OleLoad(storage, IID_IUnknown, nullptr, reinterpret_cast<void**>(&object));
  if (FAILED(hr)) return hr;
  CLSID clsid{};
  ReadClassStg(storage, &clsid);
  auto* item = dynamic_cast<COleUtlClientItem*>(factory());
  if (!item) {
    object->Release();
    return E_OUTOFMEMORY;
  }
  OleUtlTakeItemObject(item, object, clsid);
  object->Release();
  container->SetMostRecentItem(item);
  if (made) *made = item;
  return S_OK;
}

// The compound file's root storage copied onto global memory.
HRESULT CopyFileStorage(LPCOLESTR fileName, IStorage** copy) {
  *copy = nullptr;
  CLSID clsid{};
  HRESULT hr = GetClassFile(fileName, &clsid);
  if (FAILED(hr)) return hr;
  IStorage* root = nullptr;
  hr = StgOpenStorage(fileName, nullptr, kFileReadMode, nullptr, 0, &root);
  if (FAILED(hr)) return hr;
  hr = OleUtlCopyToMemoryStorage(root, copy);
  root->Release();
  return hr;
}

void ApplyIcon(COleUtlItem* item, HGLOBAL iconPicture) {
  if (iconPicture) OleUtlSetIconicPresentation(item, iconPicture);
}

// A new linked item of the container holding the link object (the caller's
// reference is taken over), the ProgID text of its source's class and the
// extent the source reports; it becomes the most recent item.
HRESULT LinkItemFor(COleUtlItemContainer* container, IUnknown* object, HGLOBAL iconPicture) {
  CLSID clsid{};
  IPersist* persist = nullptr;
  if (SUCCEEDED(object->QueryInterface(IID_IPersist, reinterpret_cast<void**>(&persist)))) {
    persist->GetClassID(&clsid);
    persist->Release();
  }
  auto* item = dynamic_cast<COleUtlClientItem*>(container->NewLinkItem());
  if (item) OleUtlTakeItemObject(item, object, clsid);
  object->Release();
  if (!item) return E_OUTOFMEMORY;
  container->SetMostRecentItem(item);
  ApplyIcon(item, iconPicture);
  return S_OK;
}

}  // namespace

HRESULT OleUtlCopyToMemoryStorage(IStorage* source, IStorage** copy) {
  if (!copy) return E_POINTER;
  *copy = nullptr;
  if (!source) return E_INVALIDARG;
  ILockBytes* bytes = nullptr;
  HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
  if (SUCCEEDED(hr)) {
    hr = StgCreateDocfileOnILockBytes(bytes, kStorageMode, 0, copy);
    bytes->Release();
  }
  if (SUCCEEDED(hr)) hr = source->CopyTo(0, nullptr, nullptr, *copy);
  if (FAILED(hr) && *copy) {
    (*copy)->Release();
    *copy = nullptr;
  }
  return hr;
}

namespace {

// A new item of the factory whose object is made from the data (the
// item's CreateFromData, the format record asked for, shown as the icon
// picture when one is given); it becomes the most recent item, or is
// deleted again when its object cannot be made.
template <typename Factory>
HRESULT ItemFromData(COleUtlItemContainer* container, IDataObject* data, const FORMATETC* format,
                     HGLOBAL iconPicture, Factory factory) {
  if (!container) return E_INVALIDARG;
  COleUtlItem* made = factory();
  auto* item = dynamic_cast<COleUtlClientItem*>(made);
  if (!item) {
    container->DeleteItem(made);
    return E_OUTOFMEMORY;
  }
  ApplyIcon(item, iconPicture);
  const HRESULT hr =
      item->CreateFromData(data, format, iconPicture ? 1 : 0, kOleUtlCreateFromDataKind);
  if (FAILED(hr)) {
    container->DeleteItem(item);
    return hr;
  }
  container->SetMostRecentItem(item);
  return S_OK;
}

}  // namespace

HRESULT OleUtlCreateFromData(COleUtlItemContainer* container, IDataObject* data,
                             const FORMATETC* format, HGLOBAL iconPicture) {
  return ItemFromData(container, data, format, iconPicture,
                      [container] { return container->NewEmbedItem(); });
}

HRESULT OleUtlCreateLinkFromData(COleUtlItemContainer* container, IDataObject* data,
                                 const FORMATETC* format, HGLOBAL iconPicture) {
  return ItemFromData(container, data, format, iconPicture,
                      [container] { return container->NewLinkItem(); });
}

HRESULT OleUtlCreateFromFile(COleUtlItemContainer* container, LPCOLESTR fileName,
                             HGLOBAL iconPicture) {
  if (!container || !fileName) return E_INVALIDARG;
  IStorage* storage = nullptr;
  HRESULT hr = CopyFileStorage(fileName, &storage);
  if (FAILED(hr)) return hr;
  COleUtlClientItem* item = nullptr;
  hr = ItemFromStorage(
      container, storage, [container] { return container->NewEmbedItem(); }, &item);
  storage->Release();
  if (SUCCEEDED(hr)) ApplyIcon(item, iconPicture);
  return hr;
}

HRESULT OleUtlCreateLinkFromFile(COleUtlItemContainer* container, LPCOLESTR fileName,
                                 HGLOBAL iconPicture) {
  if (!container || !fileName) return E_INVALIDARG;
  IUnknown* object = nullptr;
  const HRESULT hr = OleCreateLinkToFile(fileName, IID_IUnknown, OLERENDER_DRAW, nullptr, nullptr,
                                         nullptr, reinterpret_cast<void**>(&object));
  if (FAILED(hr)) return hr;
  return LinkItemFor(container, object, iconPicture);
}

HRESULT OleUtlCreateStaticFromData(COleUtlItemContainer* container, IDataObject* data,
                                   const FORMATETC* format) {
  if (!container || !data || !format) return E_INVALIDARG;
  FORMATETC etc = *format;
  etc.tymed |= TYMED_HGLOBAL;
  STGMEDIUM medium{};
  HRESULT hr = data->GetData(&etc, &medium);
  if (FAILED(hr)) return hr;
  std::vector<uint8_t> bytes;
  if (medium.tymed == TYMED_HGLOBAL && medium.hGlobal) {
    const size_t size = GlobalSize(medium.hGlobal);
    if (const void* block = GlobalLock(medium.hGlobal)) {
      bytes.assign(static_cast<const uint8_t*>(block), static_cast<const uint8_t*>(block) + size);
      GlobalUnlock(medium.hGlobal);
    }
  }
  ReleaseStgMedium(&medium);
  COleUtlItem* item = container->NewStaticItem();
  if (!item) return E_OUTOFMEMORY;
  item->SetNativePresentation(std::move(bytes));
  container->SetMostRecentItem(item);
  return S_OK;
}

CLIPFORMAT OleUtlGetPreferredFormat(IDataObject* data) {
  // The presentation formats a static picture can be made of.
  constexpr CLIPFORMAT kPictureFormats[] = {2, 3, 8, 14};
  IEnumFORMATETC* formats = nullptr;
  if (!data || FAILED(data->EnumFormatEtc(DATADIR_GET, &formats)) || !formats) return 0;
  CLIPFORMAT preferred = 0;
  FORMATETC next{};
  ULONG fetched = 0;
  while (!preferred && formats->Next(1, &next, &fetched) == S_OK && fetched == 1) {
    if (std::ranges::find(kPictureFormats, next.cfFormat) != std::end(kPictureFormats)) {
      preferred = next.cfFormat;
    }
    if (next.ptd) CoTaskMemFree(next.ptd);
    next = FORMATETC{};
  }
  formats->Release();
  return preferred;
}
