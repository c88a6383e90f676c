// The document as its container sees it: a container that hosts it as the
// application's document (custom ambient 8), the document's storage
// interface, storages in memory and on disk, and a storage that passes every
// call on except those a test turns into failures.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "ViewFixture.h"
#include "com/Persist.h"
#include "com/Storage.h"
#include "shared/ByteOrder.h"

inline constexpr DWORD kContainerStorageMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

inline IStorage* NewMemoryStorage() {
  IStorage* storage = nullptr;
  EXPECT_EQ(StgCreateDocfile(nullptr, kContainerStorageMode | STGM_DELETEONRELEASE, 0, &storage),
            S_OK);
  return storage;
}

inline IPersistStorage* PersistenceOf(CDravDoc* doc) {
  IPersistStorage* persist = nullptr;
  doc->ExternalQueryInterface(&IID_IPersistStorage, reinterpret_cast<void**>(&persist));
  return persist;
}

inline bool StorageHasStream(IStorage* storage, const char16_t* name) {
  IStream* stream = nullptr;
  if (FAILED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
    return false;
  }
  stream->Release();
  return true;
}

inline std::vector<uint8_t> StreamBytes(IStorage* storage, const char16_t* name) {
  IStream* stream = nullptr;
  if (FAILED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
    return {};
  }
  std::vector<uint8_t> bytes;
  uint8_t chunk[256];
  ULONG read = 0;
  while (SUCCEEDED(stream->Read(chunk, sizeof chunk, &read)) && read > 0) {
    bytes.insert(bytes.end(), chunk, chunk + read);
  }
  stream->Release();
  return bytes;
}

inline void PutStream(IStorage* storage, const char16_t* name, const std::vector<uint8_t>& bytes) {
  IStream* stream = nullptr;
  ASSERT_EQ(storage->CreateStream(name, kContainerStorageMode, 0, 0, &stream), S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write(bytes.data(), ULONG(bytes.size()), &written), S_OK);
  stream->Release();
}

// A 32-byte line record of plane A from (x1, y1) to (x2, y2) in colour
// (0x00BBGGRR).
inline std::vector<uint8_t> ContainerLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                          uint32_t colour = 0) {
  std::vector<uint8_t> r(32, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + 2, 0x6001);
  shared::PutU16LE(r.data() + 4, 32);
  shared::PutU32LE(r.data() + 10, colour);
  shared::PutI32LE(r.data() + 16, x1);
  shared::PutI32LE(r.data() + 20, y1);
  shared::PutI32LE(r.data() + 24, x2);
  shared::PutI32LE(r.data() + 28, y2);
  return r;
}

// A storage that passes every call on to inner; a test sets the hooks it
// needs (a hook answering other than S_OK ends the call with that answer).
class PassThroughStorage final : public IStorage {
 public:
  explicit PassThroughStorage(IStorage* inner) : inner_(inner) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown || iid == IID_IStorage) {
      *object = static_cast<IStorage*>(this);
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT CreateStream(LPCOLESTR n, DWORD m, DWORD a, DWORD b, IStream** s) override {
    HRESULT hr = inner_->CreateStream(n, m, a, b, s);
    if (SUCCEEDED(hr) && wrapStream) *s = wrapStream(n, *s);
    return hr;
  }
  HRESULT OpenStream(LPCOLESTR n, void* r, DWORD m, DWORD b, IStream** s) override {
    return inner_->OpenStream(n, r, m, b, s);
  }
  HRESULT CreateStorage(LPCOLESTR n, DWORD m, DWORD a, DWORD b, IStorage** s) override {
    if (createStorage) {
      if (HRESULT hr = createStorage(n); hr != S_OK) return hr;
    }
    return inner_->CreateStorage(n, m, a, b, s);
  }
  HRESULT OpenStorage(LPCOLESTR n, IStorage* p, DWORD m, SNB e, DWORD r, IStorage** s) override {
    return inner_->OpenStorage(n, p, m, e, r, s);
  }
  HRESULT CopyTo(DWORD c, const IID* i, SNB e, IStorage* t) override {
    return inner_->CopyTo(c, i, e, t);
  }
  HRESULT MoveElementTo(LPCOLESTR n, IStorage* t, LPCOLESTR nn, DWORD f) override {
    return inner_->MoveElementTo(n, t, nn, f);
  }
  HRESULT Commit(DWORD f) override { return inner_->Commit(f); }
  HRESULT Revert() override { return inner_->Revert(); }
  HRESULT EnumElements(DWORD a, void* b, DWORD c, IEnumSTATSTG** e) override {
    return inner_->EnumElements(a, b, c, e);
  }
  HRESULT DestroyElement(LPCOLESTR n) override { return inner_->DestroyElement(n); }
  HRESULT RenameElement(LPCOLESTR o, LPCOLESTR n) override { return inner_->RenameElement(o, n); }
  HRESULT SetElementTimes(LPCOLESTR n, const FILETIME* c, const FILETIME* a,
                          const FILETIME* m) override {
    return inner_->SetElementTimes(n, c, a, m);
  }
  HRESULT SetClass(REFCLSID c) override { return inner_->SetClass(c); }
  HRESULT SetStateBits(DWORD b, DWORD m) override { return inner_->SetStateBits(b, m); }
  HRESULT Stat(STATSTG* s, DWORD f) override { return inner_->Stat(s, f); }

  // Answers for CreateStorage by name.
  std::function<HRESULT(const char16_t* name)> createStorage;
  // Replaces a stream just created (the hook owns the one it is given).
  std::function<IStream*(const char16_t* name, IStream* made)> wrapStream;

 private:
  IStorage* inner_;
};

// A stream whose write number shortAt (counted from 1) writes one byte
// less than asked and says so.
class ShortWriteStream final : public IStream {
 public:
  ShortWriteStream(IStream* inner, int shortAt) : inner_(inner), shortAt_(shortAt) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    return inner_->QueryInterface(iid, object);
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    if (--refs_ > 0) return refs_;
    inner_->Release();
    delete this;
    return 0;
  }
  HRESULT Read(void* b, ULONG n, ULONG* r) override { return inner_->Read(b, n, r); }
  HRESULT Write(const void* b, ULONG n, ULONG* w) override {
    if (++writes_ == shortAt_ && n > 0) --n;
    return inner_->Write(b, n, w);
  }
  HRESULT Seek(LARGE_INTEGER m, DWORD o, ULARGE_INTEGER* p) override {
    return inner_->Seek(m, o, p);
  }
  HRESULT SetSize(ULARGE_INTEGER s) override { return inner_->SetSize(s); }
  HRESULT CopyTo(IStream* t, ULARGE_INTEGER b, ULARGE_INTEGER* r, ULARGE_INTEGER* w) override {
    return inner_->CopyTo(t, b, r, w);
  }
  HRESULT Commit(DWORD f) override { return inner_->Commit(f); }
  HRESULT Revert() override { return inner_->Revert(); }
  HRESULT LockRegion(ULARGE_INTEGER o, ULARGE_INTEGER b, DWORD t) override {
    return inner_->LockRegion(o, b, t);
  }
  HRESULT UnlockRegion(ULARGE_INTEGER o, ULARGE_INTEGER b, DWORD t) override {
    return inner_->UnlockRegion(o, b, t);
  }
  HRESULT Stat(STATSTG* s, DWORD f) override { return inner_->Stat(s, f); }
  HRESULT Clone(IStream** c) override { return inner_->Clone(c); }

 private:
  IStream* inner_;
  int shortAt_;
  int writes_ = 0;
  ULONG refs_ = 1;
};

// A document of a container that hosts it as the application's document:
// its storage started new, its view activated.
class HostedDocumentTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    container->SetCustomAmbient(kBwAmbientHostedByApplication, ViewTestLong(1));
    doc = std::make_unique<ViewTestDocument>(*container);
    persist = PersistenceOf(doc->get());
    ASSERT_NE(persist, nullptr);
    storage = NewMemoryStorage();
    ASSERT_EQ(persist->InitNew(storage), S_OK);
    view = doc->Activate();
    ASSERT_NE(view, nullptr);
    // The user clicks into the view: it becomes the document's active view.
    view->SetFocus();
    PumpMessages();
    ASSERT_EQ((*doc)->GetActiveView(), view);
    pane = view->GetFocusPane();
    ASSERT_NE(pane, nullptr);
  }
  void TearDown() override {
    if (persist) persist->Release();
    doc.reset();
    if (storage) storage->Release();
    ViewTest::TearDown();
  }
  // Appends a line to the first normal page.
  void AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t colour = 0) {
    std::vector<uint8_t> line = ContainerLine(x1, y1, x2, y2, colour);
    ASSERT_EQ((*doc)->AppendFigure((*doc)->GetFirstPageIndex(), line.data()), 1);
  }

  std::unique_ptr<ViewTestDocument> doc;
  IPersistStorage* persist = nullptr;
  IStorage* storage = nullptr;
  CDravView* view = nullptr;
  CEditPane* pane = nullptr;
};

// A compound file of the test's own in the temporary folder, removed at
// the end.
class DiskStorageFile {
 public:
  explicit DiskStorageFile(const char* name)
      : path_(std::filesystem::path(testing::TempDir()) / name) {
    std::filesystem::remove(path_);
  }
  ~DiskStorageFile() { std::filesystem::remove(path_); }
  std::u16string Path() const { return path_.u16string(); }

 private:
  std::filesystem::path path_;
};
