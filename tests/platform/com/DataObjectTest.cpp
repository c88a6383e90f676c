/*
 * Checks the data transfer helpers: the numbers and layout of the constants and structures, the
 * freeing and copying of storage media, the format enumerator and the matching of formats. The
 * medium tests share one pattern: keep a handle or an additional reference, release the medium,
 * then ask the system about what was kept. Each medium's tymed tells which union member is in use
 * and so how it is freed or copied.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

#include "com/ComApi.h"
#include "com/DataObject.h"
#include "win/Gdi.h"

namespace {

// Returns an unlocked movable block that the caller, or the medium it is put in, must free. The
// handle is not a pointer, hence the lock around the copy.
HGLOBAL BlockOf(const void* data, size_t size) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, size);
  std::memcpy(GlobalLock(h), data, size);
  GlobalUnlock(h);
  return h;
}

// Counts the releases made through a medium's release object.
struct ReleaseCounter final : IUnknown {
  int releases = 0;
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  // Counts the call and reports a reference left; the object is on the test's stack and must not
  // be deleted.
  ULONG Release() override { return ++releases, 1; }
};

TEST(DataObjectConstants, StandardFormatsAndMediumTypesHaveTheirNumbers) {
  // Compared with literal numbers because programs exchange these values, so they have to agree
  // with Windows and not just with each other.
  const std::pair<UINT, UINT> formats[] = {
      {CF_TEXT, 1},    {CF_BITMAP, 2},       {CF_METAFILEPICT, 3}, {CF_DIB, 8},
      {CF_PALETTE, 9}, {CF_UNICODETEXT, 13}, {CF_ENHMETAFILE, 14},
  };
  for (auto [format, number] : formats) EXPECT_EQ(format, number);
  const std::pair<DWORD, DWORD> media[] = {
      {TYMED_HGLOBAL, 1}, {TYMED_ISTREAM, 4}, {TYMED_ISTORAGE, 8},
      {TYMED_GDI, 16},    {TYMED_MFPICT, 32}, {TYMED_ENHMF, 64},
  };
  for (auto [tymed, number] : media) EXPECT_EQ(tymed, number);
}

TEST(DataObjectConstants, ObjectDescriptorFieldsLieAtTheirOffsets) {
  const std::pair<size_t, size_t> fields[] = {
      {offsetof(OBJECTDESCRIPTOR, cbSize), 0},
      {offsetof(OBJECTDESCRIPTOR, clsid), 4},
      {offsetof(OBJECTDESCRIPTOR, dwDrawAspect), 20},
      {offsetof(OBJECTDESCRIPTOR, sizel), 24},
      {offsetof(OBJECTDESCRIPTOR, pointl), 32},
      {offsetof(OBJECTDESCRIPTOR, dwStatus), 40},
      {offsetof(OBJECTDESCRIPTOR, dwFullUserTypeName), 44},
      {offsetof(OBJECTDESCRIPTOR, dwSrcOfCopy), 48},
  };
  for (auto [offset, expected] : fields) EXPECT_EQ(offset, expected);
  // The fields fill the structure without padding: the last one starts at 48 and has 4 bytes. The
  // block is exchanged as raw memory, so a shifted field would be misread by the other side.
  EXPECT_EQ(sizeof(OBJECTDESCRIPTOR), 52u);
}

TEST(ReleaseStgMedium, FreesGlobalMemoryBitmapsAndMetafilesOnce) {
  const BYTE bytes[] = {1, 2, 3};
  // The null third member means that no release object exists, so ReleaseStgMedium itself frees
  // what the medium refers to.
  STGMEDIUM global{TYMED_HGLOBAL, {}, nullptr};
  global.hGlobal = BlockOf(bytes, 3);
  // Handles are noted before the release, which clears them in the medium.
  HGLOBAL block = global.hGlobal;
  STGMEDIUM bitmap{TYMED_GDI, {}, nullptr};
  bitmap.hBitmap = CreateBitmap(2, 2, 1, 32, nullptr);
  HBITMAP bitmapHandle = bitmap.hBitmap;
  STGMEDIUM enhanced{TYMED_ENHMF, {}, nullptr};
  enhanced.hEnhMetaFile = SetEnhMetaFileBits(3, bytes);
  HENHMETAFILE emf = enhanced.hEnhMetaFile;
  HMETAFILE wmf = SetMetaFileBitsEx(3, bytes);
  // This medium nests two objects: a global block with a record in it, and the metafile that the
  // record names. Freeing the block alone would leak the metafile, so both are checked below.
  METAFILEPICT pictureRecord{MM_ANISOTROPIC, 2540, 1270, wmf};
  STGMEDIUM picture{TYMED_MFPICT, {}, nullptr};
  picture.hMetaFilePict = BlockOf(&pictureRecord, sizeof pictureRecord);
  HGLOBAL pictureBlock = picture.hMetaFilePict;

  for (STGMEDIUM* medium : {&global, &bitmap, &enhanced, &picture}) {
    ReleaseStgMedium(medium);
    EXPECT_EQ(medium->tymed, TYMED_NULL);
    // The handles share a union, so this one read covers whichever member was set.
    EXPECT_EQ(medium->hGlobal, nullptr);
    ReleaseStgMedium(medium);  // a second release finds nothing to free
  }
  // Size queries that answer 0 show that the handles no longer refer to anything.
  EXPECT_EQ(GlobalSize(block), 0u);
  BITMAP bm;
  EXPECT_EQ(GetObjectW(bitmapHandle, sizeof bm, &bm), 0);
  EXPECT_EQ(GetEnhMetaFileBits(emf, 0, nullptr), 0u);
  EXPECT_EQ(GetMetaFileBitsEx(wmf, 0, nullptr), 0u);
  EXPECT_EQ(GlobalSize(pictureBlock), 0u);
}

TEST(ReleaseStgMedium, ReleasesStreamsAndStoragesOnce) {
  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  ILockBytes* bytes = nullptr;
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                         0, &storage),
            S_OK);
  // The storage keeps the reference it needs to the byte array, so the test can drop its own at
  // once.
  bytes->Release();
  // The test keeps a reference of its own to see what the medium gives back.
  stream->AddRef();
  storage->AddRef();
  STGMEDIUM streamMedium{TYMED_ISTREAM, {}, nullptr};
  streamMedium.pstm = stream;
  STGMEDIUM storageMedium{TYMED_ISTORAGE, {}, nullptr};
  storageMedium.pstg = storage;
  for (STGMEDIUM* medium : {&streamMedium, &storageMedium}) {
    ReleaseStgMedium(medium);
    ReleaseStgMedium(medium);
    EXPECT_EQ(medium->tymed, TYMED_NULL);
  }
  // There were two references, one for the medium and one for the test. A count of 0 here means
  // that two calls of ReleaseStgMedium gave back exactly one.
  EXPECT_EQ(stream->Release(), 0u);
  EXPECT_EQ(storage->Release(), 0u);
}

TEST(ReleaseStgMedium, ReleaseObjectOwnsTheData) {
  ReleaseCounter owner;
  STGMEDIUM medium{TYMED_HGLOBAL, {}, &owner};
  // Four bytes, as the terminating zero is included.
  medium.hGlobal = BlockOf("abc", 4);
  HGLOBAL block = medium.hGlobal;
  ReleaseStgMedium(&medium);
  ReleaseStgMedium(&medium);
  // With a release object set, the call goes to that object and the block is left alone. The
  // second call finds the medium already cleared, so the count stays at 1.
  EXPECT_EQ(owner.releases, 1);
  EXPECT_EQ(GlobalSize(block), 4u);  // still the owner's
  // Nobody else frees the block here, since the counting owner does nothing with it.
  GlobalFree(block);
}

TEST(CopyStgMedium, CopiesMemoryAndMetafilesAndSharesStorages) {
  STGMEDIUM global{TYMED_HGLOBAL, {}, nullptr};
  global.hGlobal = BlockOf("abc", 4);
  STGMEDIUM copy{};
  ASSERT_EQ(com::CopyStgMedium(global, CF_TEXT, &copy), S_OK);
  EXPECT_NE(copy.hGlobal, global.hGlobal);
  // The source is freed before the copy is read, so a copy that merely shared the block would
  // fail.
  ReleaseStgMedium(&global);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(copy.hGlobal)), "abc");
  GlobalUnlock(copy.hGlobal);
  ReleaseStgMedium(&copy);

  const BYTE bytes[] = {7, 8};
  METAFILEPICT record{MM_ANISOTROPIC, 10, 20, SetMetaFileBitsEx(2, bytes)};
  STGMEDIUM picture{TYMED_MFPICT, {}, nullptr};
  picture.hMetaFilePict = BlockOf(&record, sizeof record);
  ASSERT_EQ(com::CopyStgMedium(picture, CF_METAFILEPICT, &copy), S_OK);
  ReleaseStgMedium(&picture);
  const auto* copied = static_cast<const METAFILEPICT*>(GlobalLock(copy.hMetaFilePict));
  EXPECT_EQ(copied->yExt, 20);
  // The size of two bytes is read after the source is gone, which shows that the metafile inside
  // the record was copied and not just its handle.
  EXPECT_EQ(GetMetaFileBitsEx(copied->hMF, 0, nullptr), 2u);
  GlobalUnlock(copy.hMetaFilePict);
  ReleaseStgMedium(&copy);

  IStream* stream = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
  // Leaves the position at 3, behind the data; a copy that kept this position would read nothing.
  stream->Write("xyz", 3, nullptr);
  STGMEDIUM streamMedium{TYMED_ISTREAM, {}, nullptr};
  streamMedium.pstm = stream;
  ASSERT_EQ(com::CopyStgMedium(streamMedium, 0xC100, &copy), S_OK);
  // One byte more than is read, zeroed, so the text is terminated for the string comparison.
  char read[4] = {};
  ULONG got = 0;
  copy.pstm->Read(read, 3, &got);  // the copy reads from the start
  EXPECT_EQ(got, 3u);
  EXPECT_STREQ(read, "xyz");
  ReleaseStgMedium(&copy);
  ReleaseStgMedium(&streamMedium);
}

TEST(FormatEnumerator, HandsOutTheFormatsInOrder) {
  const FORMATETC formats[] = {
      {CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
      {CF_BITMAP, nullptr, DVASPECT_CONTENT, -1, TYMED_GDI},
      {CF_ENHMETAFILE, nullptr, DVASPECT_CONTENT, -1, TYMED_ENHMF},
  };
  IEnumFORMATETC* e = nullptr;
  ASSERT_EQ(CreateFormatEnumerator(3, formats, &e), S_OK);
  FORMATETC got[3];
  ULONG fetched = 0;
  EXPECT_EQ(e->Next(2, got, &fetched), S_OK);
  EXPECT_EQ(fetched, 2u);
  EXPECT_EQ(got[1].cfFormat, CF_BITMAP);
  // Taken after two of three formats, so the clone has just the enhanced metafile left, whatever
  // is done with the original.
  IEnumFORMATETC* clone = nullptr;
  ASSERT_EQ(e->Clone(&clone), S_OK);
  // One format is left of the three asked for: S_FALSE, with a count of 1.
  EXPECT_EQ(e->Next(3, got, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 1u);
  EXPECT_EQ(got[0].tymed, TYMED_ENHMF);
  EXPECT_EQ(clone->Next(1, got, nullptr), S_OK);  // the clone kept its place
  EXPECT_EQ(got[0].cfFormat, CF_ENHMETAFILE);
  EXPECT_EQ(e->Reset(), S_OK);
  // Skipping past the end also reports S_FALSE, and the Reset after it brings the position back to
  // a known place.
  EXPECT_EQ(e->Skip(4), S_FALSE);
  e->Reset();
  EXPECT_EQ(e->Skip(1), S_OK);
  EXPECT_EQ(e->Next(1, got, nullptr), S_OK);
  EXPECT_EQ(got[0].cfFormat, CF_BITMAP);
  clone->Release();
  EXPECT_EQ(e->Release(), 0u);
}

TEST(FormatServes, ByFormatAspectIndexAndMediumSet) {
  // The medium types are bits in a set, and one common bit is enough: a request for 1 | 4 = 5
  // meets the offer 1 in bit 1. An offer with index -1 also serves a request for index 0. Each of
  // the three refused requests differs from the offer in one field only: medium, aspect or format.
  const FORMATETC offer{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  struct Case {
    FORMATETC request;
    bool serves;
  } cases[] = {
      {{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL | TYMED_ISTREAM}, true},
      {{CF_DIB, nullptr, DVASPECT_CONTENT, 0, TYMED_HGLOBAL}, true},
      {{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM}, false},
      {{CF_DIB, nullptr, DVASPECT_ICON, -1, TYMED_HGLOBAL}, false},
      {{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(com::FormatServes(offer, c.request), c.serves);
}

}  // namespace
