/*
 * Creates, loads and saves embedded objects through IPersistStorage. OleCreate and OleLoad share
 * one path, which makes the object from its class, has it take the storage and then gives it the
 * site. OleLoad turns aside for storages that hold a link. OleSave writes the class into the
 * storage, where OleLoad later finds which object to make.
 */
#include "com/OleContainer.h"

#include "OleLinkStorage.h"
#include "com/ComApi.h"
#include "storage/ComPtr.h"

namespace {

using com::storage::ComPtr;

// Makes an object of the class and has it take the storage through the
// step (InitNew or Load), then hands it the site and answers the interface.
template <typename Step>
HRESULT MakeObjectOnStorage(REFCLSID clsid, REFIID iid, IOleClientSite* site, void** object,
                            Step step) {
  ComPtr<IUnknown> unknown;
  HRESULT hr = CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                reinterpret_cast<void**>(unknown.Receive()));
  if (FAILED(hr)) return hr;
  ComPtr<IPersistStorage> persist;
  hr = unknown->QueryInterface(IID_IPersistStorage, reinterpret_cast<void**>(persist.Receive()));
  if (FAILED(hr)) return hr;
  hr = step(persist.get());
  if (FAILED(hr)) return hr;
  if (site) {
    ComPtr<IOleObject> ole;
    // An object without IOleObject is still accepted; it just gets no site.
    if (SUCCEEDED(
            unknown->QueryInterface(IID_IOleObject, reinterpret_cast<void**>(ole.Receive())))) {
      hr = ole->SetClientSite(site);
      if (FAILED(hr)) return hr;
    }
  }
  // The caller's reference is taken here; the local ones end on return, so an object lacking the
  // interface is released.
  return unknown->QueryInterface(iid, object);
}

}  // namespace

HRESULT OleCreate(REFCLSID clsid, REFIID iid, DWORD, FORMATETC*, IOleClientSite* site,
                  IStorage* storage, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!storage) return E_INVALIDARG;
  return MakeObjectOnStorage(clsid, iid, site, object,
                             [storage](IPersistStorage* p) { return p->InitNew(storage); });
}

HRESULT OleLoad(IStorage* storage, REFIID iid, IOleClientSite* site, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (!storage) return E_INVALIDARG;
  CLSID clsid{};
  HRESULT hr = ReadClassStg(storage, &clsid);
  if (FAILED(hr)) return hr;
  // ReadClassStg can succeed with a null class when none was written, so success alone is not
  // enough.
  if (clsid == GUID_NULL) return REGDB_E_CLASSNOTREG;
  // Must come before the general path: a link's storage carries the class of the object it shows,
  // which would otherwise be loaded as a plain embedded object.
  if (IsLinkStorage(storage)) return LoadLinkFromStorage(storage, iid, site, object);
  return MakeObjectOnStorage(clsid, iid, site, object,
                             [storage](IPersistStorage* p) { return p->Load(storage); });
}

HRESULT OleSave(IPersistStorage* persist, IStorage* storage, BOOL sameAsLoad) {
  if (!persist || !storage) return E_INVALIDARG;
  CLSID clsid{};
  HRESULT hr = persist->GetClassID(&clsid);
  if (FAILED(hr)) return hr;
  hr = WriteClassStg(storage, clsid);
  if (FAILED(hr)) return hr;
  return persist->Save(storage, sameAsLoad);
}

HRESULT OleRun(IUnknown* object) { return object ? S_OK : E_INVALIDARG; }

HRESULT OleSetContainedObject(IUnknown* object, BOOL) { return object ? S_OK : E_INVALIDARG; }

HRESULT GetClassFile(LPCOLESTR fileName, CLSID* clsid) {
  if (!fileName || !clsid) return E_INVALIDARG;
  *clsid = GUID_NULL;
  // Three outcomes: a failure means the file can't be opened, S_FALSE that it is no compound file,
  // and S_OK lets the class be read.
  const HRESULT kind = StgIsStorageFile(fileName);
  if (FAILED(kind)) return MK_E_CANTOPENFILE;
  if (kind != S_OK) return MK_E_INVALIDEXTENSION;
  ComPtr<IStorage> root;
  const HRESULT hr = StgOpenStorage(fileName, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr,
                                    0, root.Receive());
  if (FAILED(hr)) return MK_E_CANTOPENFILE;
  if (FAILED(ReadClassStg(root.get(), clsid)) || *clsid == GUID_NULL) return MK_E_INVALIDEXTENSION;
  return S_OK;
}
