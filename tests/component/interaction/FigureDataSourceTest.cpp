// The data source figures leave a document in: what it renders with and
// without a render callback, who releases its storage, and its copy that
// outlives it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "interaction/FigureDataSource.h"
#include "SelectionFixture.h"
#include "com/Storage.h"
#include "zidu/OleDataObject.h"

namespace {

// The name under which the document's native format is registered.
constexpr char16_t kNativeFormatName[] = u"Dravik９ドキュメント";
// Serves the storages and the streams created in them. Compound file streams have to be opened for
// exclusive sharing.
constexpr DWORD kStorageMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

// With no name given, the system makes a temporary file, which is deleted when the last reference
// goes. The caller gets the one reference, or null after a recorded failure.
IStorage* NewStorage() {
  IStorage* storage = nullptr;
  EXPECT_EQ(StgCreateDocfile(nullptr, kStorageMode | STGM_DELETEONRELEASE, 0, &storage), S_OK);
  return storage;
}

// Adds no reference: the caller's own moves into the medium. With a null release object,
// ReleaseStgMedium releases the storage itself.
STGMEDIUM MediumOf(IStorage* storage) {
  STGMEDIUM medium{TYMED_ISTORAGE, {}, nullptr};
  medium.pstg = storage;
  return medium;
}

// The stream is released before returning, so that it can be opened again later under exclusive
// sharing.
void WriteStream(IStorage* storage, const char16_t* name, const std::string& bytes) {
  IStream* stream = nullptr;
  ASSERT_EQ(storage->CreateStream(name, kStorageMode, 0, 0, &stream), S_OK);
  ULONG written = 0;
  ASSERT_EQ(stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written), S_OK);
  stream->Release();
}

// A stream that can't be opened answers "(none)", which keeps it distinct from an empty one.
std::string ReadStream(IStorage* storage, const char16_t* name) {
  IStream* stream = nullptr;
  if (FAILED(storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream))) {
    return "(none)";
  }
  std::string bytes;
  char buffer[64];
  ULONG read = 0;
  // The end may come as a success code with nothing read, so the count has to be tested as well.
  // Appending by count keeps zero bytes.
  while (SUCCEEDED(stream->Read(buffer, sizeof buffer, &read)) && read > 0) {
    bytes.append(buffer, read);
  }
  stream->Release();
  return bytes;
}

// The references a COM object holds after the caller's own is given back.
ULONG OthersHolding(IUnknown* object) {
  // Release returns the count that is left. With the caller and one other holder it goes from 2 to
  // 3 and back to 2, and the answer is 1. The caller must hold a reference itself.
  object->AddRef();
  return object->Release() - 1;
}

// The tests create a source with new, which starts with one reference, and end it with
// InternalRelease. Storages made by NewStorage are handed over to the source, so a test that wants
// to look at one afterwards takes a reference of its own first.
class FigureDataSourceTest : public seltest::SelectionViewTest {
 protected:
  // Registering a name again gives the same number, so repeated calls agree.
  CLIPFORMAT Format(const char16_t* name) const {
    return static_cast<CLIPFORMAT>(RegisterClipboardFormatW(name));
  }
};

TEST_F(FigureDataSourceTest, WithoutRenderCallbackEveryUncachedFormatAnswersZero) {
  auto* source = new CFigureDataSource;
  const CLIPFORMAT cached = Format(u"BwFigureSourceCached");
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
  std::memcpy(GlobalLock(block), "held", 4);
  GlobalUnlock(block);
  // The source owns the block from here on, so the test doesn't free it.
  source->CacheGlobalData(cached, block);
  const CLIPFORMAT native = Format(kNativeFormatName);
  const struct {
    CLIPFORMAT format;
    DWORD tymed;
  } uncached[] = {{CF_TEXT, TYMED_HGLOBAL},
                  {CF_DIB, TYMED_HGLOBAL},
                  {CF_METAFILEPICT, TYMED_MFPICT},
                  {native, TYMED_ISTORAGE}};
  for (const auto& u : uncached) {
    SCOPED_TRACE(u.format);
    // The format is promised but no callback is there to deliver it. Rendering must answer FALSE
    // and leave the medium empty.
    source->DelayRenderData(u.format);
    FORMATETC request{u.format, nullptr, DVASPECT_CONTENT, -1, u.tymed};
    STGMEDIUM medium{};
    EXPECT_FALSE(source->RenderData(&request, &medium));
    EXPECT_EQ(medium.tymed, 0u);
  }
  // Through a receiver as well: the delayed format gives nothing.
  COleDataObject receiver;
  // FALSE means the receiver doesn't give back a reference it was never handed. It is released
  // before the source, whose last reference goes at the end.
  receiver.Attach(static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject)), FALSE);
  EXPECT_EQ(receiver.GetGlobalData(CF_TEXT), nullptr);
  HGLOBAL held = receiver.GetGlobalData(cached);
  ASSERT_NE(held, nullptr);
  // The block has no terminating zero, so the length of 4 is given.
  EXPECT_EQ(std::string(static_cast<const char*>(GlobalLock(held)), 4), "held");
  GlobalUnlock(held);
  GlobalFree(held);
  receiver.Release();
  source->InternalRelease();
}

// The render callback's view of a request: the storage it was given.
IStorage* renderedFrom = nullptr;

BOOL RenderText(LPSTGMEDIUM cached, LPFORMATETC request, LPSTGMEDIUM out) {
  if (request->cfFormat != CF_TEXT) return FALSE;
  // Notes the storage in a variable outside the function, because a plain function pointer can't
  // carry state of its own.
  renderedFrom = cached->pstg;
  *out = STGMEDIUM{TYMED_HGLOBAL, {}, nullptr};
  out->hGlobal = GlobalAlloc(GMEM_MOVEABLE, 1);
  return TRUE;
}

TEST_F(FigureDataSourceTest, TheRenderCallbackRendersFromTheHeldStorage) {
  auto* source = new CFigureDataSource;
  IStorage* storage = NewStorage();
  source->SetStorageMedium(MediumOf(storage));
  source->SetRenderCallback(&RenderText);
  renderedFrom = nullptr;
  FORMATETC text{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  ASSERT_TRUE(source->RenderData(&text, &medium));
  EXPECT_EQ(renderedFrom, storage);
  // The rendered block belongs to the caller, who frees it here.
  ReleaseStgMedium(&medium);
  FORMATETC dib{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  // The callback declines anything but CF_TEXT, and that refusal has to come through. A null
  // request or a null medium is refused too.
  EXPECT_FALSE(source->RenderData(&dib, &medium));
  EXPECT_FALSE(source->RenderData(nullptr, &medium));
  EXPECT_FALSE(source->RenderData(&text, nullptr));
  source->InternalRelease();
}

TEST_F(FigureDataSourceTest, AStorageHandedOverIsReleasedWhenReplacedAndAtTheEnd) {
  auto* source = new CFigureDataSource;
  EXPECT_EQ(source->GetStorageMedium().tymed, static_cast<DWORD>(TYMED_ISTORAGE));
  EXPECT_EQ(source->GetStorageMedium().pstg, nullptr);
  // A new source names the storage type but holds no storage, so there is nothing for it to own
  // yet.
  EXPECT_FALSE(source->OwnsStorageMedium());
  IStorage* first = NewStorage();
  IStorage* second = NewStorage();
  source->SetStorageMedium(MediumOf(first));
  EXPECT_TRUE(source->OwnsStorageMedium());
  // Watch the first storage: hold a reference of our own.
  first->AddRef();
  EXPECT_EQ(OthersHolding(first), 1u);
  // Replacing the storage must release the first one. The source's reference was the one other
  // holder, so the count of others falls from 1 to 0.
  source->SetStorageMedium(MediumOf(second));
  EXPECT_EQ(OthersHolding(first), 0u);
  EXPECT_EQ(first->Release(), 0u);
  EXPECT_EQ(source->GetStorageMedium().pstg, second);
  // Our own reference keeps the second storage alive past the source. The final Release can return
  // 0 only if the source gave its reference back.
  second->AddRef();
  source->InternalRelease();
  EXPECT_EQ(second->Release(), 0u);
}

TEST_F(FigureDataSourceTest, DestroyCallbackRunsWhenTheSourceGoes) {
  static int destroyed = 0;
  destroyed = 0;
  auto* source = new CFigureDataSource;
  // The counter is static so that the lambda needs no capture and can serve as a plain function
  // pointer. It is reset above in case the test is repeated in one run.
  source->SetDestroyCallback([] { ++destroyed; });
  source->InternalRelease();
  EXPECT_EQ(destroyed, 1);
}

TEST_F(FigureDataSourceTest, CopyToNullAnswersZero) {
  auto* source = new CFigureDataSource;
  source->SetStorageMedium(MediumOf(NewStorage()));
  EXPECT_EQ(source->CopyTo(doc, nullptr), 0);
  source->InternalRelease();
}

TEST_F(FigureDataSourceTest, TheCopyOutlivesTheSourceUnderTheNativeFormat) {
  auto* source = new CFigureDataSource;
  IStorage* storage = NewStorage();
  // The length is passed because the bytes contain a zero, where a plain C string would end.
  WriteStream(storage, u"Figures", std::string("\x01\x02\x00\x03figures", 11));
  WriteStream(storage, u"Page", "page record");
  source->SetStorageMedium(MediumOf(storage));
  source->SetPixelSize(SIZE{120, 80});
  source->SetStoredExtent(FDMRECT{-16384, -16384, -15384, -15884});
  source->SetSourceExtent(FDMRECT{-14000, -14000, -13000, -13500});
  source->m_sourcePage = 3;
  auto* target = new CFigureDataSource;
  ASSERT_EQ(source->CopyTo(doc, target), 1);
  // What the source's storage gets afterwards stays out of the copy.
  WriteStream(storage, u"Later", "later");
  // The source goes together with its storage, so whatever is read below has to come from the
  // target's own copy.
  source->InternalRelease();

  // SIZE has no comparison of its own, so its two members are compared as a pair.
  EXPECT_EQ(std::make_pair(target->GetPixelSize().cx, target->GetPixelSize().cy),
            std::make_pair(LONG{120}, LONG{80}));
  EXPECT_EQ(target->GetStoredExtent().left, -16384);
  EXPECT_EQ(target->GetStoredExtent().bottom, -15884);
  EXPECT_EQ(target->GetSourceExtent().right, -13000);
  EXPECT_EQ(target->GetSourceExtent().top, -14000);
  EXPECT_EQ(target->m_sourcePage, 3);

  COleDataObject receiver;
  receiver.Attach(static_cast<IDataObject*>(target->GetInterface(&IID_IDataObject)), FALSE);
  const CLIPFORMAT native = Format(kNativeFormatName);
  FORMATETC request{native, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  STGMEDIUM medium{};
  ASSERT_TRUE(receiver.GetData(native, &medium, &request));
  EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ISTORAGE));
  ASSERT_NE(medium.pstg, nullptr);
  EXPECT_EQ(ReadStream(medium.pstg, u"Figures"), std::string("\x01\x02\x00\x03figures", 11));
  EXPECT_EQ(ReadStream(medium.pstg, u"Page"), "page record");
  // The stream was added to the source's storage after CopyTo. Finding it here would mean that the
  // two share one storage.
  EXPECT_EQ(ReadStream(medium.pstg, u"Later"), "(none)");
  // Gives back the received storage before the receiver and the target are released.
  ReleaseStgMedium(&medium);
  receiver.Release();
  target->InternalRelease();
}

}  // namespace
