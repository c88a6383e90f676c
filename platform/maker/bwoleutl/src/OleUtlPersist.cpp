// The embedded object's storage (IPersistStorage) of COleUtlDoc.
//
// State rules:
// - InitNew and Load: only without a storage (else CO_E_ALREADYINITIALIZED);
//   a null storage is E_INVALIDARG. The derived hook runs with the storage
//   already kept; when it fails the storage is let go again and the state
//   stays none. The modified state is the document's to set there.
// - Save: only in the normal state (else E_UNEXPECTED, also while hands-off);
//   a null storage is E_INVALIDARG. The storage class (GetClassID(CLSID*)) is
//   written into the storage (WriteClassStg) before the document's native data; a failure of
//   either answers its code and leaves the state normal. Success: no-scribble.
// - SaveCompleted: only in no-scribble or hands-off (else E_UNEXPECTED); a
//   hands-off object needs a new storage (null: E_INVALIDARG). A new storage
//   replaces the held one. The object is then normal, and no longer
//   modified when it followed a save and now holds the storage saved into
//   (a new storage, or the held one after a save with sameAsLoad).
// - HandsOffStorage: from normal or no-scribble (else E_UNEXPECTED); the
//   held storage is released.
// - IsDirty answers the modified state in every state.
#include "bwoleutl/OleUtlDoc.h"

namespace {

// Runs a document hook, turning a class-library exception into its code.
template <typename Hook>
HRESULT RunStorageHook(Hook hook) {
  try {
    return hook();
  } catch (CException* e) {
    return OleUtlExceptionToExcepInfo(e, nullptr);
  }
}

// Points the document's save target at a storage for the duration of Save.
class SaveTargetScope {
 public:
  SaveTargetScope(IStorage*& target, IStorage* storage) : target_(target) { target_ = storage; }
  ~SaveTargetScope() { target_ = nullptr; }
  SaveTargetScope(const SaveTargetScope&) = delete;
  SaveTargetScope& operator=(const SaveTargetScope&) = delete;

 private:
  IStorage*& target_;
};

}  // namespace

void COleUtlDoc::KeepStorage(IStorage* storage) {
  if (storage) storage->AddRef();
  if (m_pStorage) m_pStorage->Release();
  m_pStorage = storage;
}

HRESULT COleUtlDoc::InitNewStorage(IStorage* storage) {
  KeepStorage(storage);
  return S_OK;
}

HRESULT COleUtlDoc::LoadStorage(IStorage* storage) {
  KeepStorage(storage);
  return S_OK;
}

HRESULT COleUtlDoc::TakeFirstStorage(IStorage* storage, HRESULT (COleUtlDoc::*hook)(IStorage*)) {
  if (!storage) return E_INVALIDARG;
  if (m_nStorageState != kStorageNone) return CO_E_ALREADYINITIALIZED;
  HRESULT hr = RunStorageHook([&] { return (this->*hook)(storage); });
  if (FAILED(hr)) {
    KeepStorage(nullptr);
    return hr;
  }
  KeepStorage(storage);
  m_nStorageState = kStorageNormal;
  return S_OK;
}

IMPLEMENT_INTERFACE_PART_UNKNOWN(COleUtlDoc, PersistStorage)

int COleUtlDoc::GetClassID(CLSID* clsid) {
  if (!clsid) return 0;
  *clsid = GetClassID();
  return 1;
}

HRESULT COleUtlDoc::XPersistStorage::GetClassID(CLSID* clsid) {
  METHOD_PROLOGUE(COleUtlDoc, PersistStorage)
  if (!clsid) return E_POINTER;
  pThis->GetClassID(clsid);
  return S_OK;
}

HRESULT COleUtlDoc::XPersistStorage::IsDirty() {
  METHOD_PROLOGUE(COleUtlDoc, PersistStorage)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  return pThis->GetModifiedFlag() ? S_OK : S_FALSE;
}

HRESULT COleUtlDoc::XPersistStorage::InitNew(IStorage* storage) {
  METHOD_PROLOGUE(COleUtlDoc, PersistStorage)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  return pThis->TakeFirstStorage(storage, &COleUtlDoc::InitNewStorage);
}

HRESULT COleUtlDoc::XPersistStorage::Load(IStorage* storage) {
  METHOD_PROLOGUE(COleUtlDoc, PersistStorage)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  return pThis->TakeFirstStorage(storage, &COleUtlDoc::LoadStorage);
}

HRESULT COleUtlDoc::XPersistStorage::Save(IStorage* storage, BOOL sameAsLoad) {
  METHOD_PROLOGUE(COleUtlDoc, PersistStorage)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  if (!storage) return E_INVALIDARG;
  if (pThis->m_nStorageState != kStorageNormal) return E_UNEXPECTED;
  CLSID storageClass{};
  pThis->GetClassID(&storageClass);
  HRESULT hr = WriteClassStg(storage, storageClass);
  if (FAILED(hr)) return hr;
  {
    SaveTargetScope target(pThis->m_pSaveStorage, storage);
    hr = RunStorageHook([&] { return pThis->SaveToContainerStorage(); });
  }
  if (FAILED(hr)) return hr;
  pThis->m_bSavedSameAsLoad = sameAsLoad != FALSE;
  pThis->m_nStorageState = kStorageNoScribble;
  return S_OK;
}

HRESULT COleUtlDoc::XPersistStorage::SaveCompleted(IStorage* newStorage) {
  METHOD_PROLOGUE(COleUtlDoc, PersistStorage)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  const StorageState state = pThis->m_nStorageState;
  const bool handsOff = state == kStorageHandsOffFromNormal || state == kStorageHandsOffAfterSave;
  if (state != kStorageNoScribble && !handsOff) return E_UNEXPECTED;
  if (handsOff && !newStorage) return E_INVALIDARG;
  if (newStorage) pThis->KeepStorage(newStorage);
  const bool afterSave = state == kStorageNoScribble || state == kStorageHandsOffAfterSave;
  if (afterSave && (newStorage || pThis->m_bSavedSameAsLoad)) pThis->SetModifiedFlag(false);
  pThis->m_nStorageState = kStorageNormal;
  return S_OK;
}

HRESULT COleUtlDoc::XPersistStorage::HandsOffStorage() {
  METHOD_PROLOGUE(COleUtlDoc, PersistStorage)
  AFX_MANAGE_STATE(pThis->m_pModuleState);
  switch (pThis->m_nStorageState) {
    case kStorageNormal:
      pThis->m_nStorageState = kStorageHandsOffFromNormal;
      break;
    case kStorageNoScribble:
      pThis->m_nStorageState = kStorageHandsOffAfterSave;
      break;
    default:
      return E_UNEXPECTED;
  }
  pThis->KeepStorage(nullptr);
  return S_OK;
}
