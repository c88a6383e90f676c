// The control item in its sub-storage of a document's storage: saving the
// control's data there and making the control again from it.
#include "shell/DravItemContainer.h"
#include "shell/DravOleItems.h"
#include "shell/OleItemFrames.h"
#include "shell/OleItemStorage.h"
#include "bwoleutl/OleUtlItemStorage.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/Persist.h"
#include "zidu/Exceptions.h"

namespace {

// The framework's code for an item that has no object to save.
constexpr SCODE kNoObjectToSave = 29;

// The compound-file storage opens sub-elements only with exclusive sharing, so both modes carry
// STGM_SHARE_EXCLUSIVE.
constexpr DWORD kReadMode = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kWriteMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

template <typename Interface>
struct Held {
  // Starts null, so a failed open or query leaves the destructor nothing to release. Taking the
  // slot's address does not release what it holds, so a holder takes one reference only.
  Interface* p = nullptr;
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (p) p->Release();
  }
  void** OutVoid() { return reinterpret_cast<void**>(&p); }
};

// Picture and chart controls keep their sub-storage out of the
// container's record.
bool IsRecordedControl(int32_t frameKind) {
  return frameKind != kFrameOlePicture && frameKind != kFrameOleChart;
}

}  // namespace

void CDravOcxItem::SaveToStorage(IStorage* target, int onlyChanged) {
  if (!target) return;
  // A nonzero created word, which LoadFromStorage sets, forces the save even with onlyChanged.
  if (onlyChanged && !GetCreatedWord() && !OleUtlItemNeedsSaving(this)) return;
  const int32_t frameKind = GetOleItemFrameKind(this);
  // A picture control is readied for the save first.
  if (frameKind == kFrameOlePicture && !ReadyPictureControl(this)) return;
  if (!GetObject()) AfxThrowOleException(kNoObjectToSave);

  char16_t name[kSubStorageNameCapacity + 1] = {};
  GetOleItemSubStorageName(this, name);
  Held<IStorage> sub;
  HRESULT hr = target->OpenStorage(name, nullptr, kWriteMode, nullptr, 0, &sub.p);
  // An existing sub-storage is opened and kept; it is created only when that open fails.
  if (FAILED(hr)) hr = target->CreateStorage(name, kWriteMode | STGM_CREATE, 0, 0, &sub.p);
  if (FAILED(hr)) AfxThrowOleException(hr);

  Held<IPersistStorage> persist;
  hr = GetObject()->QueryInterface(IID_IPersistStorage, persist.OutVoid());
  if (SUCCEEDED(hr)) {
    hr = persist.p->Save(sub.p, FALSE);
    // OleSave, unlike the direct Save, writes the control's class into the storage first.
    // SaveCompleted follows even a failed save, as it ends the control's no-write state.
    if (FAILED(hr)) hr = OleSave(persist.p, sub.p, FALSE);
    persist.p->SaveCompleted(nullptr);
  }
  if (SUCCEEDED(hr)) hr = sub.p->Commit(0);
  // The name is recorded only after a successful commit, so a failed save adds no record.
  if (SUCCEEDED(hr) && IsRecordedControl(frameKind) && GetContainer()) {
    GetContainer()->RecordSubStorage(name);
  }
  if (FAILED(hr)) AfxThrowOleException(hr);
  // Reached only on success: a throw above leaves the dirty word as it was.
  SetDirtyWord(0);
}

int CDravOcxItem::LoadFromStorage(IStorage* source, int loadMode) {
  if (loadMode == kOleUtlLoadAsLibrary) loadMode = kOleUtlLoadObject;
  SetLoadMode(loadMode);
  if (loadMode == kOleUtlLoadNothing) return kOleUtlLoadNothing;
  if (!GetContainer() || !source) AfxThrowOleException(E_UNEXPECTED);
  if (FAILED(OleUtlMakeItemStorage(this))) AfxThrowOleException(E_OUTOFMEMORY);

  char16_t name[kSubStorageNameCapacity + 1] = {};
  GetOleItemSubStorageName(this, name);
  Held<IStorage> sub;
  const HRESULT hr = source->OpenStorage(name, nullptr, kReadMode, nullptr, 0, &sub.p);
  if (FAILED(hr)) AfxThrowOleException(hr);
  if (IsRecordedControl(GetOleItemFrameKind(this))) GetContainer()->RecordSubStorage(name);

  if (loadMode == kOleUtlLoadObject && OleUtlCopyToItemStorage(this, sub.p)) {
    CLSID clsid{};
    // The storage may hold no class, as a direct Save does not write one; a zero class therefore
    // counts like a failed read and the ProgID text is tried.
    if (FAILED(ReadClassStg(sub.p, &clsid)) || clsid == CLSID{}) {
      CLSIDFromProgID(GetProgIDText().c_str(), &clsid);
    }
    if (SUCCEEDED(OleUtlCreateItemFromStorage(this, clsid))) {
      ConnectSinks();
      SetCreatedWord(1);
    }
  }
  // In modes that make no object, the sub-storage has still been opened and, for recorded kinds,
  // recorded.
  return InitControlObject();
}
