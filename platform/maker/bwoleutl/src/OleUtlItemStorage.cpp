#include "bwoleutl/OleUtlItemStorage.h"

#include "OleUtlItemObject.h"
#include "com/ComApi.h"
#include "com/Persist.h"

namespace {

constexpr DWORD kMemoryStorageMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

}  // namespace

HRESULT OleUtlMakeItemStorage(COleUtlClientItem* item) {
  if (!item) return E_INVALIDARG;
  ILockBytes* bytes = nullptr;
  HRESULT hr = CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes);
  if (FAILED(hr)) return hr;
  IStorage* storage = nullptr;
  hr = StgCreateDocfileOnILockBytes(bytes, kMemoryStorageMode, 0, &storage);
  bytes->Release();
  if (FAILED(hr)) return hr;
  item->SetStorage(storage);
  storage->Release();
  return S_OK;
}

int OleUtlCopyToItemStorage(COleUtlClientItem* item, IStorage* source) {
  IStorage* own = item ? item->GetStorage() : nullptr;
  if (!own || !source) return 0;
  if (FAILED(source->CopyTo(0, nullptr, nullptr, own))) return 0;
  return SUCCEEDED(own->Commit(0)) ? 1 : 0;
}

HRESULT OleUtlCreateItemFromStorage(COleUtlClientItem* item, REFCLSID clsid) {
  if (!item) return E_INVALIDARG;
  IStorage* own = item->GetStorage();
  if (!own) return E_UNEXPECTED;
  IPersistStorage* persist = nullptr;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStorage,
                                reinterpret_cast<void**>(&persist));
  if (FAILED(hr) || !persist) return FAILED(hr) ? hr : E_FAIL;
  hr = persist->Load(own);
  if (SUCCEEDED(hr)) OleUtlTakeItemObject(item, persist, clsid);
  persist->Release();
  return hr;
}

int OleUtlItemNeedsSaving(const COleUtlClientItem* item) {
  if (!item) return 0;
  if (item->GetDirtyWord() != 0) return 1;
  IUnknown* object = item->GetObject();
  IPersistStorage* persist = nullptr;
  if (!object ||
      FAILED(object->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(&persist)))) {
    return 0;
  }
  const bool dirty = persist->IsDirty() == S_OK;
  persist->Release();
  return dirty ? 1 : 0;
}
