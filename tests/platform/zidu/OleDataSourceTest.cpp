/*
 * Fills a COleDataSource with cached media or delayed offers and reads it back, over the clipboard
 * or by direct attachment, to check when data is rendered and who owns each result. A source is
 * made with new and lives by its reference count: one put on the clipboard goes when the clipboard
 * lets it go, while the other tests end with InternalRelease. Blocks given to a source become its
 * property, and blocks received from it are copies that the test frees. The last two tests need no
 * source: they check a data object with nothing attached and the default request for a format.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ProcessStateGuard.h"
#include "com/OleClipboard.h"
#include "win/Windows.h"
#include "zidu/OleDataObject.h"
#include "zidu/OleDataSource.h"

namespace {

// The block holds exactly the bytes of the string and no added terminator. Callers that want one
// pass it in the string, as std::string("old", 4) does: three letters and the null.
HGLOBAL BlockOf(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

// Reads the block's whole size rather than stopping at a null, so comparisons cover the terminator
// too: the block for "new" gives four characters. A handle that cannot be locked gives an empty
// string. The block still belongs to whoever owned it before.
std::string TextOf(HGLOBAL block) {
  const char* bytes = static_cast<const char*>(GlobalLock(block));
  std::string text(bytes ? bytes : "", bytes ? GlobalSize(block) : 0);
  GlobalUnlock(block);
  return text;
}

// Kept outside the object because the test looks at it after the source is gone.
bool sourceDestroyed = false;

// Renders one registered format from bytes and counts its renderings.
class CountingSource : public COleDataSource {
 public:
  ~CountingSource() override { sourceDestroyed = true; }
  CLIPFORMAT format = 0;
  int renders = 0;

  BOOL OnRenderGlobalData(LPFORMATETC formatEtc, HGLOBAL* block) override {
    // FALSE leaves the block unset and the count unchanged, so renders counts only deliveries of
    // the chosen format.
    if (formatEtc->cfFormat != format) return FALSE;
    ++renders;
    *block = BlockOf("figure bytes");
    return TRUE;
  }
};

class OleDataSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An earlier test's source may have set the flag when it ended.
    sourceDestroyed = false;
    state_.Reset(BwResetWindows);
    // Drops the clipboard's hold on a source that a test leaves there, as the bitmap test does.
    state_.AtEnd([] { OleSetClipboard(nullptr); });
  }
  void TearDown() override { state_.Release(); }
  testsupport::ProcessStateGuard state_;
  // The number of a registered format is assigned at run time, so the tests take it from here
  // instead of from a constant.
  const CLIPFORMAT figures =
      static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Dravik９ドキュメント"));
};

TEST_F(OleDataSourceTest, DelayedFormatIsRenderedOnceWhenAskedFor) {
  auto* source = new CountingSource;
  source->format = figures;
  // Only the format is promised here. The bytes are made in OnRenderGlobalData when a receiver
  // first asks for them.
  source->DelayRenderData(figures);
  ASSERT_EQ(source->SetClipboard(), S_OK);
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), source);
  EXPECT_EQ(source->renders, 0);

  COleDataObject receiver;
  ASSERT_TRUE(receiver.AttachClipboard());
  EXPECT_TRUE(receiver.IsDataAvailable(figures));
  // Asking whether a format is available looks at the offer alone and must not cause a rendering.
  EXPECT_EQ(source->renders, 0);
  HGLOBAL first = receiver.GetGlobalData(figures);
  EXPECT_EQ(TextOf(first), "figure bytes");
  GlobalFree(first);
  HGLOBAL second = receiver.GetGlobalData(figures);  // from the cache
  EXPECT_EQ(TextOf(second), "figure bytes");
  GlobalFree(second);
  // The third read goes through the plain clipboard calls and must be served from the same
  // rendering. This handle belongs to the clipboard, so it is not freed here.
  ASSERT_TRUE(OpenClipboard(nullptr));
  EXPECT_EQ(TextOf(GetClipboardData(figures)), "figure bytes");
  CloseClipboard();
  EXPECT_EQ(source->renders, 1);

  // The receiver lets go first, so that no hold of its own can keep the source alive past the
  // flush.
  receiver.Release();
  COleDataSource::FlushClipboard();  // the clipboard lets the source go
  EXPECT_TRUE(sourceDestroyed);
  EXPECT_EQ(COleDataSource::GetClipboardOwner(), nullptr);
}

TEST_F(OleDataSourceTest, CachedDataIsHandedOutAsCopiesAndReplacedByFormat) {
  auto* source = new COleDataSource;
  source->CacheGlobalData(CF_TEXT, BlockOf(std::string("old", 4)));
  source->CacheGlobalData(CF_TEXT, BlockOf(std::string("new", 4)));  // replaces
  source->DelayRenderData(CF_BITMAP);
  IDataObject* data = static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject));

  COleDataObject receiver;
  // FALSE tells the receiver not to release the interface when it is done. The reference from new
  // therefore stays with the test until InternalRelease.
  receiver.Attach(data, FALSE);
  receiver.BeginEnumFormats();
  FORMATETC format;
  // CF_TEXT was cached twice but is listed once, since the second block took the place of the
  // first. The bitmap follows it, and then the list ends.
  ASSERT_TRUE(receiver.GetNextFormat(&format));
  EXPECT_EQ(format.cfFormat, CF_TEXT);
  EXPECT_EQ(format.tymed, TYMED_HGLOBAL);
  ASSERT_TRUE(receiver.GetNextFormat(&format));
  EXPECT_EQ(format.cfFormat, CF_BITMAP);
  // DelayRenderData named no medium, yet the offer carries the one that belongs to bitmaps.
  EXPECT_EQ(format.tymed, TYMED_GDI);
  EXPECT_FALSE(receiver.GetNextFormat(&format));

  HGLOBAL a = receiver.GetGlobalData(CF_TEXT);
  HGLOBAL b = receiver.GetGlobalData(CF_TEXT);
  EXPECT_NE(a, b);
  EXPECT_EQ(TextOf(a), std::string("new", 4));
  GlobalFree(a);
  GlobalFree(b);
  // The delayed bitmap has no renderer: offered, but not to be had.
  EXPECT_TRUE(receiver.IsDataAvailable(CF_BITMAP));
  STGMEDIUM medium{};
  EXPECT_FALSE(receiver.GetData(CF_BITMAP, &medium));
  // The format matches but the medium does not, and a request needs both.
  FORMATETC asStream{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
  EXPECT_FALSE(receiver.IsDataAvailable(CF_TEXT, &asStream));
  EXPECT_FALSE(receiver.IsDataAvailable(CF_UNICODETEXT));

  // The receiver is still attached and sees the change at once, so its answers follow the source's
  // present content.
  source->Empty();
  EXPECT_FALSE(receiver.IsDataAvailable(CF_TEXT));
  receiver.Release();
  source->InternalRelease();
}

TEST_F(OleDataSourceTest, CachedStorageIsSharedAndReleasedWithTheSource) {
  ILockBytes* bytes = nullptr;
  // With a null handle the lock bytes allocate their own memory, and TRUE makes them free it at
  // their last release.
  ASSERT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
  IStorage* storage = nullptr;
  ASSERT_EQ(StgCreateDocfileOnILockBytes(bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                         0, &storage),
            S_OK);
  // The storage holds its own reference to the lock bytes, so this one is no longer needed.
  bytes->Release();
  storage->AddRef();  // the test's own reference
  STGMEDIUM medium{TYMED_ISTORAGE, {}, nullptr};
  medium.pstg = storage;
  auto* source = new COleDataSource;
  // The source takes over the reference in the medium, so the medium is not released here.
  source->CacheData(figures, &medium);

  COleDataObject receiver;
  receiver.Attach(static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject)), FALSE);
  STGMEDIUM got{};
  FORMATETC request{figures, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
  ASSERT_TRUE(receiver.GetData(figures, &got, &request));
  // A storage is handed out as the same object with one more reference, unlike a global block,
  // which is copied. The count runs 1 at creation, 2 after AddRef, 3 in got, 2 after
  // ReleaseStgMedium, 1 once the source is gone and 0 at the end.
  EXPECT_EQ(got.pstg, storage);
  ReleaseStgMedium(&got);
  receiver.Release();
  source->InternalRelease();
  EXPECT_EQ(storage->Release(), 0u);  // the source released its one reference
}

TEST_F(OleDataSourceTest, CachedDataIsCopiedOutWithoutRenderingDelayedOffers) {
  auto* owned = new CountingSource;
  CountingSource& source = *owned;
  source.format = figures;
  source.CacheGlobalData(CF_TEXT, BlockOf(std::string("text", 5)));
  source.DelayRenderData(figures);

  FORMATETC text = zidu::DefaultFormatEtc(CF_TEXT);
  STGMEDIUM copy{};
  ASSERT_TRUE(source.GetCachedData(&text, &copy));
  EXPECT_EQ(copy.tymed, TYMED_HGLOBAL);
  EXPECT_EQ(TextOf(copy.hGlobal), std::string("text", 5));
  STGMEDIUM second{};
  ASSERT_TRUE(source.GetCachedData(&text, &second));
  EXPECT_NE(second.hGlobal, copy.hGlobal);  // each caller owns its copy
  ReleaseStgMedium(&copy);
  ReleaseStgMedium(&second);

  // A delayed offer, an unoffered format and a medium the offer does not
  // have are all refused, the medium left as it was and nothing rendered.
  FORMATETC delayed = zidu::DefaultFormatEtc(figures);
  FORMATETC missing = zidu::DefaultFormatEtc(CF_UNICODETEXT);
  FORMATETC asStream{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
  for (FORMATETC* request : {&delayed, &missing, &asStream}) {
    STGMEDIUM untouched{TYMED_NULL, {}, nullptr};
    EXPECT_FALSE(source.GetCachedData(request, &untouched));
    EXPECT_EQ(untouched.tymed, static_cast<DWORD>(TYMED_NULL));
  }
  EXPECT_EQ(source.renders, 0);
  // A null request is refused like the others. The medium passed along was already released above.
  EXPECT_FALSE(source.GetCachedData(nullptr, &copy));
  owned->InternalRelease();
}

// The source holds only a bitmap and Unicode text. The DIB and the ANSI text read below have to be
// derived from those two.
TEST_F(OleDataSourceTest, ClipboardBitmapIsAlsoADibAndUnicodeTextAlsoAnsiText) {
  auto* source = new COleDataSource;
  STGMEDIUM bitmap{TYMED_GDI, {}, nullptr};
  // Width and height differ, so a DIB with the two swapped would fail the checks below.
  bitmap.hBitmap = CreateBitmap(3, 2, 1, 32, nullptr);
  source->CacheData(CF_BITMAP, &bitmap);
  const std::u16string text = u"図形";
  // The size is in bytes and includes the terminator: two characters give (2 + 1) * 2 = 6.
  source->CacheGlobalData(
      CF_UNICODETEXT,
      BlockOf(std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * 2)));
  ASSERT_EQ(source->SetClipboard(), S_OK);

  COleDataObject receiver;
  ASSERT_TRUE(receiver.AttachClipboard());
  EXPECT_TRUE(receiver.IsDataAvailable(CF_DIB));
  HGLOBAL dib = receiver.GetGlobalData(CF_DIB);
  ASSERT_NE(dib, nullptr);
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
  EXPECT_EQ(header->biWidth, 3);
  EXPECT_EQ(header->biHeight, 2);
  GlobalUnlock(dib);
  GlobalFree(dib);
  HGLOBAL ansi = receiver.GetGlobalData(CF_TEXT);
  // Each of the two characters becomes two bytes, and the terminator makes 2 * 2 + 1 = 5. The
  // explicit length keeps that last null in the comparison.
  EXPECT_EQ(TextOf(ansi), std::string("\x90\x7D\x8C\x60", 5));
  GlobalFree(ansi);
}

TEST(OleDataObjectTest, WithoutDataObjectEverythingFails) {
  COleDataObject empty;
  EXPECT_FALSE(empty.IsDataAvailable(CF_TEXT));
  STGMEDIUM medium{};
  EXPECT_FALSE(empty.GetData(CF_TEXT, &medium));
  EXPECT_EQ(empty.GetGlobalData(CF_TEXT), nullptr);
  // Starting an enumeration with nothing attached has to be harmless, and the next call simply
  // reports the end.
  empty.BeginEnumFormats();
  FORMATETC format;
  EXPECT_FALSE(empty.GetNextFormat(&format));
  EXPECT_EQ(empty.GetIDataObject(FALSE), nullptr);
}

// Bitmaps, palettes and the two metafile kinds have media of their own, while the other formats
// here travel in global memory. The last case stands for registered formats, whose numbers start
// at 0xC000.
TEST(OleDataObjectTest, DefaultRequestsUseTheFormatsOwnMedium) {
  const std::pair<CLIPFORMAT, DWORD> cases[] = {
      {CF_TEXT, TYMED_HGLOBAL}, {CF_BITMAP, TYMED_GDI},          {CF_PALETTE, TYMED_GDI},
      {CF_DIB, TYMED_HGLOBAL},  {CF_METAFILEPICT, TYMED_MFPICT}, {CF_ENHMETAFILE, TYMED_ENHMF},
      {0xC123, TYMED_HGLOBAL},
  };
  for (auto [format, tymed] : cases) {
    FORMATETC f = zidu::DefaultFormatEtc(format);
    EXPECT_EQ(f.tymed, tymed) << format;
    EXPECT_EQ(f.dwAspect, DVASPECT_CONTENT);
    // An index of -1 asks for the whole of the data.
    EXPECT_EQ(f.lindex, -1);
  }
}

}  // namespace
