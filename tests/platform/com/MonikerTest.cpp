// File, item and composite monikers: the bytes an item moniker is saved
// as, composites through a stream and back, texts outside the ANSI code
// page, and damaged streams.
#include <gtest/gtest.h>

#include <cstring>

#include "StorageTestSupport.h"
#include "com/ComApi.h"
#include "com/Moniker.h"
#include "win/ByteOrder.h"

using namespace storagetest;

namespace {

// The stream keeps its block; this returns a copy. GlobalSize gives the length, so the block must
// be exactly as large as what was written.
Bytes StreamBytes(IStream* stream) {
  HGLOBAL block = nullptr;
  EXPECT_EQ(GetHGlobalFromStream(stream, &block), S_OK);
  Bytes bytes(GlobalSize(block));
  std::memcpy(bytes.data(), GlobalLock(block), bytes.size());
  GlobalUnlock(block);
  return bytes;
}

std::u16string DisplayName(IMoniker* moniker) {
  LPOLESTR name = nullptr;
  // The name comes in task memory that the caller frees, so it is copied to a string first.
  EXPECT_EQ(moniker->GetDisplayName(nullptr, nullptr, &name), S_OK);
  std::u16string text = name ? name : u"";
  CoTaskMemFree(name);
  return text;
}

// Saves the moniker into a new stream and loads it back; the loaded
// moniker with a reference for the caller.
IMoniker* RoundTrip(IMoniker* moniker, Bytes* saved = nullptr) {
  Ref<IStream> stream;
  EXPECT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, stream.Out()), S_OK);
  // Writes the class id ahead of the moniker's own data, so that loading can tell which class to
  // create.
  EXPECT_EQ(OleSaveToStream(moniker, stream.get()), S_OK);
  if (saved) *saved = StreamBytes(stream.get());
  // Saving leaves the position at the end, where a load would find nothing.
  EXPECT_EQ(stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr), S_OK);
  IMoniker* loaded = nullptr;
  EXPECT_EQ(OleLoadFromStream(stream.get(), IID_IMoniker, reinterpret_cast<void**>(&loaded)), S_OK);
  return loaded;
}

TEST(MonikerTest, AnItemMonikerIsSavedAsItsClassAndTwoCountedAnsiTexts) {
  Ref<IMoniker> item;
  ASSERT_EQ(CreateItemMoniker(u"!", u"P001", item.Out()), S_OK);
  Bytes saved;
  // Ref takes over the reference RoundTrip returns, so there is no extra Release.
  Ref<IMoniker> loaded(RoundTrip(item.get(), &saved));
  // The counts include the terminating zero: 2 for "!" and 5 for "P001". That makes 16 + 4 + 2 + 4
  // + 5 = 31 bytes, with the second count at offset 22.
  const Bytes expected = {0x04, 0x03, 0, 0, 0,   0,   0,    0,   0xC0,
                          0,    0,    0, 0, 0,   0,   0x46,           // class
                          2,    0,    0, 0, '!', 0,                   // "!"
                          5,    0,    0, 0, 'P', '0', '0',  '1', 0};  // "P001"
  EXPECT_EQ(saved, expected);
  ASSERT_NE(loaded.get(), nullptr);
  EXPECT_EQ(DisplayName(loaded.get()), u"!P001");
  EXPECT_EQ(item->IsEqual(loaded.get()), S_OK);
}

TEST(MonikerTest, ACompositeOfAFileAndAnItemComesBackWholeAndFlat) {
  Ref<IMoniker> file, item, inner, composite;
  ASSERT_EQ(CreateFileMoniker(u"Z:\\home\\ann\\plan.bdd", file.Out()), S_OK);
  ASSERT_EQ(CreateItemMoniker(u"!", u"B002!00000 00000 003E8 001F4", item.Out()), S_OK);
  ASSERT_EQ(CreateGenericComposite(file.get(), item.get(), inner.Out()), S_OK);
  // Joins a composite with another item. The result must be one list of three parts and not a
  // composite nested in a composite, or comparing it with the loaded one could fail.
  ASSERT_EQ(CreateGenericComposite(inner.get(), item.get(), composite.Out()), S_OK);
  Ref<IMoniker> loaded(RoundTrip(composite.get()));
  ASSERT_NE(loaded.get(), nullptr);
  CLSID clsid{};
  loaded->GetClassID(&clsid);
  EXPECT_EQ(clsid, CLSID_CompositeMoniker);
  EXPECT_EQ(DisplayName(loaded.get()),
            u"Z:\\home\\ann\\plan.bdd!B002!00000 00000 003E8 001F4!B002!00000 00000 003E8 001F4");
  EXPECT_EQ(composite->IsEqual(loaded.get()), S_OK);
  // The inner composite has two of the three parts, so a common beginning is not equality.
  EXPECT_EQ(inner->IsEqual(loaded.get()), S_FALSE);
  ULARGE_INTEGER size{};
  ASSERT_EQ(composite->GetSizeMax(&size), S_OK);
  Bytes saved;
  Ref<IMoniker> again(RoundTrip(composite.get(), &saved));
  // GetSizeMax counts the moniker's own data, while the saved bytes also hold the 16-byte class id
  // written before it.
  EXPECT_EQ(size.QuadPart + sizeof(CLSID), saved.size()) << "the size is what a save writes";

  Ref<IMoniker> alone;
  ASSERT_EQ(CreateGenericComposite(nullptr, file.get(), alone.Out()), S_OK);
  // The same pointer comes back with a reference of its own, not a composite of one part.
  EXPECT_EQ(alone.get(), file.get()) << "with one side null, the other";
}

TEST(MonikerTest, TextsOutsideTheAnsiCodePageKeepTheirUtf16Units) {
  for (const char16_t* path : {u"Z:\\caf\u00e9.bdd", u"Z:\\図面.bdd"}) {
    // Labels failures with the first three characters, which are plain ASCII and survive the
    // narrowing to char.
    SCOPED_TRACE(std::string(path, path + 3));
    Ref<IMoniker> file, item;
    ASSERT_EQ(CreateFileMoniker(path, file.Out()), S_OK);
    ASSERT_EQ(CreateItemMoniker(u"!", path, item.Out()), S_OK);
    Ref<IMoniker> loadedFile(RoundTrip(file.get()));
    Ref<IMoniker> loadedItem(RoundTrip(item.get()));
    EXPECT_EQ(DisplayName(loadedFile.get()), path);
    // An item's display name is its delimiter followed by its text.
    EXPECT_EQ(DisplayName(loadedItem.get()), std::u16string(u"!") + path);
  }
}

TEST(MonikerTest, DamagedStreamsFailWithoutAMoniker) {
  Ref<IMoniker> item;
  ASSERT_EQ(CreateItemMoniker(u"!", u"P001", item.Out()), S_OK);
  Bytes saved;
  Ref<IMoniker> loaded(RoundTrip(item.get(), &saved));
  struct Case {
    const char* what;
    size_t keep;
    uint32_t itemLength;
  };
  // The whole stream has 31 bytes. Keeping 10 ends within the 16-byte class id, and keeping 29
  // ends within the item's text. The last case keeps everything but claims a length far beyond the
  // data, which must be refused and not trusted for reading.
  const Case cases[] = {{"cut inside the class", 10, 5},
                        {"cut inside the item", saved.size() - 2, 5},
                        {"an item longer than any", saved.size(), 0x7FFFFFFF}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes(saved.begin(), saved.begin() + static_cast<ptrdiff_t>(c.keep));
    // The item's length occupies bytes 22 to 25, so it is patched just when at least 26 bytes
    // remain. Writing 5 restores the value already there, so the second case differs by its cut
    // alone.
    if (c.keep >= 26) win::PutU32LE(bytes.data() + 22, c.itemLength);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    Ref<IStream> stream;
    ASSERT_EQ(CreateStreamOnHGlobal(block, TRUE, stream.Out()), S_OK);
    // Starts as a non-null marker, so the null found later proves that the failed load cleared the
    // caller's pointer.
    IMoniker* damaged = reinterpret_cast<IMoniker*>(1);
    EXPECT_TRUE(
        FAILED(OleLoadFromStream(stream.get(), IID_IMoniker, reinterpret_cast<void**>(&damaged))));
    EXPECT_EQ(damaged, nullptr);
  }
}

}  // namespace
