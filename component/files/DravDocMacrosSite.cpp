#include "files/DravDocMacrosSite.h"

#include "bwpre/ScriptObject.h"
#include "com/Storage.h"
#include "files/StorageErrors.h"
#include "shell/MacrosSite.h"
#include "zidu/Exceptions.h"

namespace {

constexpr DWORD kOpenForReading = STGM_READ | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kOpenForWriting = STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
constexpr DWORD kCreate = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;
// The largest older macro block kept: its directory counts 16-bit entries
// of 32-bit lengths, but a stream past this size is no macro block.
constexpr ULONG kLargestOlderBlock = 64u << 20;

// An interface released when it goes.
template <class T>
struct Held {
  T* p = nullptr;
  Held() = default;
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  ~Held() {
    if (p) p->Release();
  }
  T** Out() { return &p; }
  void Reset() {
    if (p) p->Release();
    p = nullptr;
  }
};

}  // namespace

CDravDocMacrosSite::CDravDocMacrosSite(CDravDoc* document, bool createSite) : document_(document) {
  if (createSite) CreateSite(nullptr);
}

CDravDocMacrosSite::~CDravDocMacrosSite() { ReleaseSite(); }

void CDravDocMacrosSite::CreateSite(IStorage* source) {
  CMacrosSite* site =
      source ? new CMacrosSite(source, FALSE, kEngineKind) : new CMacrosSite(kEngineKind);
  ReleaseSite();
  site_ = site;
  if (IScriptObject* parent = SprObjectOfName(kParentObjectName)) {
    site_->SetParent(parent);
    parent->Release();
  }
}

void CDravDocMacrosSite::ReleaseSite() {
  if (site_) site_->InternalRelease();
  site_ = nullptr;
}

bool CDravDocMacrosSite::IsDirty() const {
  IPersistStorage* persist = site_ ? site_->GetEnginePersistence() : nullptr;
  return persist && persist->IsDirty() == S_OK;
}

void CDravDocMacrosSite::MarkSavedIfDirty() {
  if (IsDirty()) site_->SetSaved();
}

shared::DocumentErrorCode CDravDocMacrosSite::SaveToStorage(IStorage* root) {
  Held<IStorage> macroStorage;
  HRESULT hr = root->CreateStorage(kMacroStorage, kCreate, 0, 0, macroStorage.Out());
  if (FAILED(hr)) return MapStorageError(hr);
  // The engine's elements of older versions are replaced by "Macros".
  macroStorage.p->DestroyElement(kObsoleteStorage);
  Held<IStorage> engineStorage;
  hr = macroStorage.p->CreateStorage(kEngineStorage, kCreate, 0, 0, engineStorage.Out());
  if (FAILED(hr)) return MapStorageError(hr);
  shared::DocumentErrorCode failure = 0;
  try {
    if (site_) hr = site_->Save(engineStorage.p);
    if (SUCCEEDED(hr)) hr = engineStorage.p->Commit(STGC_DEFAULT);
    if (FAILED(hr)) failure = MapStorageError(hr);
  } catch (COleException* e) {
    failure = MapStorageError(e->m_sc);
    e->Delete();
  } catch (CException* e) {
    failure = kErrSaveFailed;
    e->Delete();
  }
  engineStorage.Reset();
  if (failure) {
    macroStorage.p->DestroyElement(kEngineStorage);
    return failure;
  }
  if (!keptBlock_.empty()) {
    Held<IStorage> blockStorage;
    hr = macroStorage.p->CreateStorage(kOlderBlockStorage, kCreate, 0, 0, blockStorage.Out());
    if (FAILED(hr)) return MapStorageError(hr);
    Held<IStream> stream;
    hr = blockStorage.p->CreateStream(kOlderBlockStream, kCreate, 0, 0, stream.Out());
    if (FAILED(hr)) return MapStorageError(hr);
    ULONG written = 0;
    hr = stream.p->Write(keptBlock_.data(), static_cast<ULONG>(keptBlock_.size()), &written);
    if (FAILED(hr)) return MapStorageError(hr);
    if (written != keptBlock_.size()) return MapStorageError(STG_E_MEDIUMFULL);
  } else {
    macroStorage.p->DestroyElement(kOlderBlockStorage);
  }
  hr = macroStorage.p->Commit(STGC_DEFAULT);
  return FAILED(hr) ? MapStorageError(hr) : 0;
}

bool CDravDocMacrosSite::KeepOlderBlock(IStorage* parent) {
  Held<IStorage> blockStorage;
  if (FAILED(parent->OpenStorage(kOlderBlockStorage, nullptr, kOpenForReading, nullptr, 0,
                                 blockStorage.Out()))) {
    return false;
  }
  Held<IStream> stream;
  if (FAILED(blockStorage.p->OpenStream(kOlderBlockStream, nullptr, kOpenForReading, 0,
                                        stream.Out()))) {
    return false;
  }
  STATSTG stat{};
  if (FAILED(stream.p->Stat(&stat, STATFLAG_NONAME)) || stat.cbSize.QuadPart > kLargestOlderBlock) {
    return false;
  }
  std::vector<uint8_t> block(static_cast<size_t>(stat.cbSize.QuadPart));
  ULONG read = 0;
  if (FAILED(stream.p->Read(block.data(), static_cast<ULONG>(block.size()), &read)) ||
      read != block.size()) {
    return false;
  }
  keptBlock_ = std::move(block);
  return true;
}

shared::DocumentErrorCode CDravDocMacrosSite::LoadFromStorage(IStorage* root) {
  keptBlock_.clear();
  Held<IStorage> macroStorage;
  if (FAILED(root->OpenStorage(kMacroStorage, nullptr, kOpenForReading, nullptr, 0,
                               macroStorage.Out()))) {
    CreateSite(nullptr);
    MarkSavedIfDirty();
    return 0;
  }
  // The saver keeps the block inside "DocumentMacro"; older files keep it
  // under the root.
  if (!KeepOlderBlock(macroStorage.p)) KeepOlderBlock(root);
  Held<IStorage> engineStorage;
  if (SUCCEEDED(macroStorage.p->OpenStorage(kEngineStorage, nullptr, kOpenForReading, nullptr, 0,
                                            engineStorage.Out()))) {
    try {
      CreateSite(engineStorage.p);
    } catch (CException* e) {
      e->Delete();
      keptBlock_.clear();
      MarkSavedIfDirty();
      return kErrCannotRead;
    }
  }
  // Not built yet: waits for the older macro converter (D11SMFC); a kept
  // block without "Macros" is kept for the next save but not converted.
  if (!site_) CreateSite(nullptr);
  MarkSavedIfDirty();
  return 0;
}
