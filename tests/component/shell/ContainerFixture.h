// The document as its container sees it: a container that hosts it as the
// application's document (custom ambient 8), the document's storage
// interface and storages in memory and on disk.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "PassThroughStorage.h"
#include "ViewFixture.h"
#include "com/DataObject.h"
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

// The source of copy that follows an object descriptor in its block.
inline std::u16string ObjectDescriptorSource(HGLOBAL block) {
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
  if (!bytes) return {};
  OBJECTDESCRIPTOR descriptor{};
  std::memcpy(&descriptor, bytes, sizeof descriptor);
  std::u16string text;
  if (descriptor.dwSrcOfCopy) {
    for (const uint8_t* at = bytes + descriptor.dwSrcOfCopy; at[0] || at[1]; at += 2) {
      text.push_back(static_cast<char16_t>(at[0] | at[1] << 8));
    }
  }
  GlobalUnlock(block);
  return text;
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
