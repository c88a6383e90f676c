/*
 * Saves and loads the OLE items of a container within a document's storage. The save writes a list
 * stream with a count and one record for each kept item, and puts the objects into sub-storages
 * beside it. An item's sub-storage is found again by a name computed from its number, so saving
 * and loading must build that name alike. Control items store themselves and may throw; their
 * exceptions are turned into result codes so that the callers deal with HRESULT alone.
 */
#include "shell/OleItemStorage.h"

#include <string>
#include <vector>

#include "shell/DravDoc.h"
#include "shell/DravItemContainer.h"
#include "shell/DravOleItems.h"
#include "shell/OleItemTransfer.h"
#include "files/StorageErrors.h"
#include "com/OleContainer.h"
#include "zidu/Exceptions.h"

namespace {

// The fields after the item number in an item's sub-storage name.
constexpr uint32_t kSubStorageKindField = 12;
constexpr uint32_t kSubStorageVersionField = 1;
constexpr uint32_t kSubStoragePartField = 0;

// Compound storage wants its inner elements opened for exclusive sharing, so the flag is required,
// not a choice.
constexpr DWORD kOpenMode = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// Owns one interface reference and releases it at the end of the scope. The out functions hand
// over the raw slot without releasing what it holds, so each holder should be filled only once.
template <typename Interface>
class HeldInterface {
 public:
  HeldInterface() = default;
  ~HeldInterface() {
    if (p_) p_->Release();
  }
  HeldInterface(const HeldInterface&) = delete;
  HeldInterface& operator=(const HeldInterface&) = delete;
  Interface* get() const { return p_; }
  Interface* operator->() const { return p_; }
  Interface** out() { return &p_; }
  void** outVoid() { return reinterpret_cast<void**>(&p_); }

 private:
  Interface* p_ = nullptr;
};

bool IsControlWithoutObject(COleUtlItem* item) {
  auto* control = dynamic_cast<CDravOcxItem*>(item);
  return control && !control->GetObject();
}

// Runs a storage step that throws the framework's exceptions, answering
// the failure as a code. A code that does not read as a failure (the
// framework's own numbers) becomes E_UNEXPECTED, so that a failed save or
// load is never taken for success.
template <typename Step>
HRESULT CatchingOleException(Step step) {
  try {
    step();
    return S_OK;
  } catch (CException* e) {
    // The code is taken from the exception before Delete destroys it.
    const SCODE code = COleException::Process(e);
    e->Delete();
    return FAILED(code) ? code : E_UNEXPECTED;
  }
}

}  // namespace

void ReportOleItemError(CDravItemContainer* container, HRESULT failure) {
  if (auto* document = container ? dynamic_cast<CDravDoc*>(container->GetDocument()) : nullptr) {
    document->FireXbwError(failure, MapStorageError(failure));
  }
}

bool KeepsObjectInSubStorage(const COleUtlItem* item) { return OleUtlIsClientItem(item); }

void GetOleItemSubStorageName(const COleUtlItem* item, char16_t* buffer) {
  if (!item || !buffer) return;
  char name[kSubStorageNameCapacity + 1] = {};
  BuildSubStorageName(name, static_cast<uint32_t>(item->GetItemNumber()), kSubStorageKindField,
                      kSubStorageVersionField, kSubStoragePartField);
  // The name is plain ASCII, so widening each character is enough. The loop includes the
  // terminator, so the buffer needs kSubStorageNameCapacity + 1 characters.
  for (int i = 0; i <= kSubStorageNameCapacity; ++i) buffer[i] = static_cast<char16_t>(name[i]);
}

HRESULT SaveOleItemToStorage(COleUtlItem* item, IStorage* target, int onlyChanged) {
  if (!target) return S_OK;
  // Controls come first because they go through their own storage code and never reach the object
  // test below.
  if (auto* control = dynamic_cast<CDravOcxItem*>(item)) {
    return CatchingOleException([&] { control->SaveToStorage(target, onlyChanged); });
  }
  auto* client = dynamic_cast<COleUtlClientItem*>(item);
  if (!client || !client->GetObject()) return E_UNEXPECTED;
  HeldInterface<IPersistStorage> persist;
  HRESULT hr = client->GetObject()->QueryInterface(IID_IPersistStorage, persist.outVoid());
  if (FAILED(hr)) return hr;
  if (onlyChanged && persist->IsDirty() != S_OK) return S_OK;
  char16_t name[kSubStorageNameCapacity + 1] = {};
  GetOleItemSubStorageName(item, name);
  HeldInterface<IStorage> sub;
  // An existing sub-storage is reused, and one is created only when opening fails, so a repeated
  // save writes into the same place.
  if (FAILED(target->OpenStorage(name, nullptr, kOpenMode, nullptr, 0, sub.out()))) {
    hr = target->CreateStorage(name, kOpenMode | STGM_CREATE, 0, 0, sub.out());
    if (FAILED(hr)) return hr;
  }
  hr = OleSave(persist.get(), sub.get(), FALSE);
  // OleSave leaves the object unable to write to its storage until SaveCompleted is called, so
  // this runs even after a failed save. The save's own error is still reported first.
  const HRESULT completed = persist->SaveCompleted(nullptr);
  if (FAILED(hr)) return hr;
  if (FAILED(completed)) return completed;
  hr = sub->Commit(0);
  // Recorded only after the commit, so the container does not list a sub-storage whose content was
  // not committed. The target itself is not committed here.
  if (SUCCEEDED(hr) && item->GetContainer()) item->GetContainer()->RecordSubStorage(name);
  return hr;
}

HRESULT LoadOleItemFromStorage(COleUtlItem* item, IStorage* source) {
  if (auto* control = dynamic_cast<CDravOcxItem*>(item)) {
    return CatchingOleException([&] { control->LoadFromStorage(source, kOleUtlLoadAsLibrary); });
  }
  auto* client = dynamic_cast<COleUtlClientItem*>(item);
  if (!client || !source) return E_INVALIDARG;
  char16_t name[kSubStorageNameCapacity + 1] = {};
  GetOleItemSubStorageName(item, name);
  HeldInterface<IStorage> sub;
  HRESULT hr =
      source->OpenStorage(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0, sub.out());
  if (FAILED(hr)) return hr;
  HeldInterface<IUnknown> object;
  hr = OleLoad(sub.get(), IID_IUnknown, nullptr, object.outVoid());
  if (FAILED(hr)) return hr;
  client->SetObject(object.get());
  HeldInterface<IOleObject> ole;
  // The extent is optional: an object without IOleObject, or one that reports no extent, still
  // counts as loaded.
  if (SUCCEEDED(object->QueryInterface(IID_IOleObject, ole.outVoid()))) {
    SIZE extent{};
    if (SUCCEEDED(ole->GetExtent(kOleUtlAspectContent, &extent))) {
      item->SetServerExtent(extent.cx, extent.cy);
    }
  }
  return S_OK;
}

HRESULT SaveOleItems(CDravItemContainer* container, IStorage* storage) {
  if (!container || !storage) return E_INVALIDARG;
  container->SetSavingWord(1);
  // Collected first because the stream starts with the number of records. The same vector then
  // drives the loop, so count and records agree.
  std::vector<COleUtlItem*> kept;
  for (COleUtlItem* item : container->GetItemList()) {
    if (item && item->IsItemKept()) kept.push_back(item);
  }
  HeldInterface<IStream> list;
  HRESULT hr = storage->CreateStream(kOleItemListStream, kOpenMode | STGM_CREATE, 0, 0, list.out());
  if (SUCCEEDED(hr)) hr = OleUtlWriteU32(list.get(), static_cast<uint32_t>(kept.size()));
  for (COleUtlItem* item : kept) {
    if (FAILED(hr)) break;
    hr = OleUtlWriteU32(list.get(), item->GetClassTypeWord());
    if (SUCCEEDED(hr)) hr = OleUtlWriteU32(list.get(), static_cast<uint32_t>(item->GetOleType()));
    if (SUCCEEDED(hr)) hr = SaveOleItemFrameInfo(item, list.get());
    // On a failure, continue leads to the check at the top of the loop, which ends the save with
    // hr intact.
    if (FAILED(hr) || !KeepsObjectInSubStorage(item)) continue;
    hr = SaveOleItemToStorage(item, storage, 0);
    // A control without its object (its class not registered, or read with
    // a load mode that makes none) has nothing to save: its list entry
    // stays, its error is reported and the items after it are saved.
    if (FAILED(hr) && IsControlWithoutObject(item)) {
      ReportOleItemError(container, hr);
      hr = S_OK;
    }
  }
  // Reached on success and failure alike, so the container does not stay in its saving state after
  // an error.
  container->SetSaveMarks(0);
  container->SetSavingWord(0);
  return hr;
}
