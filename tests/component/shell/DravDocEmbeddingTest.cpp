// The document as an embedded object: the extents it accepts, its panes'
// zoom when the container resizes it, saving into a compound file on disk
// and loading back, storages of its own class without the window extent,
// storages of another class with and without their native data, the
// server item's formats and picture, and the link items a container binds
// through the link moniker of a region.
#include <cmath>
#include <cstring>

#include "shell/ComponentIds.h"
#include "ContainerFixture.h"
#include "shell/ContainerStreams.h"
#include "DocumentMemberCalls.h"
#include "shell/DravServerItem.h"
#include "figures/FigureRecordTool.h"
#include "OleItemFixture.h"
#include "geometry/PlaneMasks.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "com/ComApi.h"
#include "com/OleContainer.h"
#include "com/OleLink.h"
#include "win/GlobalMemory.h"

namespace {

// A class of another program that keeps a drawing in "BWNative000".
constexpr CLSID kOtherProgram = com::MakeGuid("6A3D0F10-5B2C-4E71-9C84-0D2E6F7A8B90");
// The figure transfer data starts at this offset. NativeData fills a header of this length and
// appends the figures behind it, so a stream of exactly 164 bytes has a complete header and no
// figures.
constexpr size_t kNativeHeaderBytes = 164;

// Adds a second document and foreign storages to the hosted document. The tests follow one order
// at the end: release the second document's persistence interface, reset that document, then
// release the storage, because a loaded document goes back to its storage when LoadFromContainer
// is called again.
class EmbeddingTest : public HostedDocumentTest {
 protected:
  // A second document of the same container, not activated.
  std::unique_ptr<ViewTestDocument> NewDocument() {
    return std::make_unique<ViewTestDocument>(*container);
  }
  static int FiguresOnFirstPage(CDravDoc* d) { return d->GetFigureCount(d->GetFirstPageIndex()); }
  // Sums the counts of the slots from 0 up to and including the computed bound. Compared with
  // FiguresOnFirstPage, it shows whether a load put figures on some other page in that range.
  static int AllFigures(CDravDoc* d) {
    int total = 0;
    for (int slot = 0; slot <= d->GetBackPageCount() + CDravDoc::kNewDocumentPages; ++slot) {
      total += d->GetFigureCount(slot);
    }
    return total;
  }
  // "BWNative000" of another program: the extents in its header and two
  // lines in the figure transfer form after it.
  std::vector<uint8_t> NativeData(SIZE himetric, SIZE internal) {
    // The lines are built in a scratch page set made in the fixture document's store, so the
    // document's own pages get no figures from this helper. The scratch set is freed once its
    // figures are in the global block.
    CDravDoc* d = doc->get();
    shared::PageSetRecord scratch{};
    EXPECT_EQ(d->CreatePageSet(&scratch, 1, 0), 1);
    for (int32_t y : {100, 200}) {
      std::vector<uint8_t> line = ContainerLine(0, y, 500, y);
      EXPECT_EQ(d->AppendFigureTo(&scratch, 1, line.data()), 1);
    }
    // WriteFiguresToGlobal hands back a block that this function has to free. If none comes back,
    // the failed expectation is reported and the result is the 164-byte header alone.
    HGLOBAL block = nullptr;
    EXPECT_EQ(FigureRecordTool(d->GetStore()).WriteFiguresToGlobal(ToStorePageSet(scratch), &block),
              1);
    d->FreePageSet(&scratch);
    // The filler keeps the unset header fields from being zero, so a reader that takes an extent
    // from a wrong offset gets an absurd value and not an innocent 0.
    std::vector<uint8_t> bytes(kNativeHeaderBytes, 0xEE);
    // The himetric size lies at 12 and 16 and the internal size at 28 and 32, each a 32-bit
    // little-endian number. The two sizes are separate fields; the loader does not work one out
    // from the other.
    shared::PutI32LE(bytes.data() + 12, himetric.cx);
    shared::PutI32LE(bytes.data() + 16, himetric.cy);
    shared::PutI32LE(bytes.data() + 28, internal.cx);
    shared::PutI32LE(bytes.data() + 32, internal.cy);
    if (block) {
      const auto* figures = static_cast<const uint8_t*>(GlobalLock(block));
      // The whole block is copied, with the length GlobalSize reports. The copy must come before
      // the unlock, since the pointer counts only while the block is locked.
      bytes.insert(bytes.end(), figures, figures + GlobalSize(block));
      GlobalUnlock(block);
      GlobalFree(block);
    }
    return bytes;
  }
  // The class identifier written here is what makes a document report kStorageForeign after Load.
  // The caller owns the returned reference and releases it after the document that loaded from it.
  static IStorage* ForeignStorage() {
    IStorage* foreign = NewMemoryStorage();
    EXPECT_EQ(WriteClassStg(foreign, kOtherProgram), S_OK);
    EXPECT_EQ(WriteFmtUserTypeStg(foreign, 0, u"Other drawing"), S_OK);
    return foreign;
  }
};

// A request that differs from the display extent by at most five pixels in both directions is
// accepted but not applied; six pixels in one direction are enough to apply it.
TEST_F(EmbeddingTest, AnExtentWithinFivePixelsChangesNothing) {
  const DocumentExtents before = (*doc)->GetExtents();
  // Width and height move in opposite directions, so d = 5 asks for five pixels more width and
  // five less height. Both signs are tried in both directions this way.
  for (LONG d : {-5, 0, 5}) {
    SCOPED_TRACE(d);
    SIZE request = ScreenPixelsToHimetric(SIZE{before.display.cx + d, before.display.cy - d});
    ASSERT_EQ((*doc)->SetExtent(DVASPECT_CONTENT, &request), S_OK);
    // SetExtent writes the size the document kept back into the caller's structure, so after a
    // request that was not applied it holds the old display extent and not the size asked for.
    const SIZE handedBack = ScreenPixelsToHimetric(before.display);
    EXPECT_EQ(request.cx, handedBack.cx);
    EXPECT_EQ(request.cy, handedBack.cy);
    EXPECT_EQ((*doc)->GetExtents().display.cx, before.display.cx);
    EXPECT_EQ((*doc)->GetExtents().internal.cx, before.internal.cx);
  }
  SIZE request = ScreenPixelsToHimetric(SIZE{before.display.cx + 6, before.display.cy});
  // The copy is needed because SetExtent may rewrite its argument, and the internal width below is
  // worked out from the himetric width that was asked for.
  const SIZE asked = request;
  ASSERT_EQ((*doc)->SetExtent(DVASPECT_CONTENT, &request), S_OK);
  EXPECT_EQ((*doc)->GetExtents().display.cx, before.display.cx + 6);
  EXPECT_EQ((*doc)->GetExtents().internal.cx, HimetricToDoc(asked.cx));
  // A size for another aspect than the content is turned down, even a plausible one.
  SIZE other{1000, 1000};
  EXPECT_EQ((*doc)->SetExtent(DVASPECT_THUMBNAIL, &other), E_NOTIMPL);
}

TEST_F(EmbeddingTest, APositionChangeSetsEveryPaneToTheZoomHeldTo100To8000) {
  struct Case {
    int factorTimes20;  // the new size as a multiple of the display extent, x 20
    int16_t zoom;
  };
  // With 1000 as the base, 1/20 of the display size asks for 1000 / 20 = 50, which is raised to
  // 100, and 180 / 20 = 9 times the size asks for 9000, which is lowered to 8000.
  const Case cases[] = {{1, 100}, {180, 8000}};  // would give 50 and 9000
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zoom);
    // Panes at a zoom of the user's, which a resize of the control keeps
    // (a pane that fits the page to its window refits instead).
    for (POSITION p = view->GetFirstPanePosition(); p;) {
      CEditPane* pane = view->GetNextPane(p);
      pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
      pane->SetZoom(1000);
    }
    // Read again for each case, because the case before has changed it. A width of 300 would
    // become 30 at zoom 100, and the next rectangle has to be a multiple of that 30.
    const SIZE display = (*doc)->GetExtents().display;
    // The multiplication comes before the division, since 1 / 20 alone would be 0 in whole
    // numbers. The corner at 10, 10 cancels out when the size is taken.
    const RECT position{10, 10, 10 + display.cx * c.factorTimes20 / 20,
                        10 + display.cy * c.factorTimes20 / 20};
    ASSERT_EQ((*doc)->OnPositionRects(&position, &position), S_OK);
    int panes = 0;
    for (POSITION p = view->GetFirstPanePosition(); p; ++panes) {
      EXPECT_EQ(view->GetNextPane(p)->GetZoom(), c.zoom);
    }
    // Without this, a view with no panes would pass the loop above without one check.
    EXPECT_GT(panes, 0);
    // The display extent follows the zoom after it was held to its limits, not the rectangle the
    // container gave. Adding 0.5 before floor rounds halves up.
    EXPECT_EQ((*doc)->GetExtents().display.cx,
              LONG(std::floor(double(c.zoom) * display.cx / 1000 + 0.5)));
  }
}

TEST_F(EmbeddingTest, TwoFiguresSavedIntoACompoundFileOnDiskLoadIntoANewControl) {
  // A size set on purpose, so that 320 by 180 in the second document can be told from the extent a
  // new document starts with.
  SIZE request = ScreenPixelsToHimetric(SIZE{320, 180});
  ASSERT_EQ((*doc)->SetExtent(DVASPECT_CONTENT, &request), S_OK);
  AddLine(0, 0, 1000, 0);
  AddLine(0, 0, 0, 1000);
  ASSERT_NE((*doc)->GetEmbeddedItem(), nullptr);
  DiskStorageFile file("embedding-round-trip.stg");
  IStorage* disk = nullptr;
  ASSERT_EQ(StgCreateDocfile(file.Path().c_str(), kContainerStorageMode, 0, &disk), S_OK);
  ASSERT_EQ(persist->Save(disk, FALSE), S_OK);
  ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
  // The storage is committed and released before it is opened again: opening for exclusive use
  // would fail while this handle still holds the file, and the second document is to read what
  // reached the disk.
  ASSERT_EQ(disk->Commit(STGC_DEFAULT), S_OK);
  disk->Release();

  ASSERT_EQ(StgOpenStorage(file.Path().c_str(), nullptr, STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                           nullptr, 0, &disk),
            S_OK);
  auto second = NewDocument();
  IPersistStorage* secondPersist = PersistenceOf(second->get());
  ASSERT_EQ(secondPersist->Load(disk), S_OK);
  EXPECT_EQ((*second)->GetStorageKind(), CDravDoc::kStorageOwnClass);
  EXPECT_EQ(FiguresOnFirstPage(second->get()), 2);
  EXPECT_EQ((*second)->GetExtents().display.cx, 320);
  EXPECT_EQ((*second)->GetExtents().display.cy, 180);
  // The document goes before the storage it was loaded from, as it can still ask that storage for
  // its data.
  secondPersist->Release();
  second.reset();
  disk->Release();
}

// The window extent is an optional part of a document's own storage. When its stream is missing,
// Load still succeeds and brings the figures, the display extent falls back to the natural size,
// and LoadFromContainer reports the missing extent with 1.
TEST_F(EmbeddingTest, AnOwnClassStorageWithoutTheWindowExtentLoadsItsFiguresAndAnswersOne) {
  SIZE request = ScreenPixelsToHimetric(SIZE{320, 180});
  ASSERT_EQ((*doc)->SetExtent(DVASPECT_CONTENT, &request), S_OK);
  AddLine(0, 0, 1000, 0);
  AddLine(0, 0, 0, 1000);
  ASSERT_NE((*doc)->GetEmbeddedItem(), nullptr);
  IStorage* saved = NewMemoryStorage();
  ASSERT_EQ(persist->Save(saved, FALSE), S_OK);
  ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
  ASSERT_EQ(saved->DestroyElement(CDravDoc::kWindowExtentStream), S_OK);

  auto second = NewDocument();
  IPersistStorage* secondPersist = PersistenceOf(second->get());
  ASSERT_EQ(secondPersist->Load(saved), S_OK) << "nothing loaded is no failure";
  EXPECT_EQ(FiguresOnFirstPage(second->get()), 2);
  // The fallback is a square given in himetric, so the expected pixels are worked out for the
  // screen in use and not written as fixed numbers.
  const SIZE natural = HimetricToScreenPixels(
      SIZE{DocumentExtents::kNaturalHimetric, DocumentExtents::kNaturalHimetric});
  EXPECT_EQ((*second)->GetExtents().display.cx, natural.cx) << "no stored extent";
  EXPECT_EQ((*second)->GetExtents().display.cy, natural.cy);
  EXPECT_EQ((*second)->LoadFromContainer(), 1) << "the same storage, asked again";
  secondPersist->Release();
  second.reset();
  saved->Release();
}

TEST_F(EmbeddingTest, AStorageOfAnotherClassWithoutUsableNativeDataStaysEmpty) {
  struct Case {
    const char* what;
    size_t bytes;  // 0: no stream
  };
  // The lengths step over each stage of the reading: no stream, 100 of the 164 header bytes, a
  // header with nothing behind it, and a header followed by 64 bytes that are no figures.
  const Case cases[] = {{"no native data", 0},
                        {"cut inside the header", 100},
                        {"the header alone", kNativeHeaderBytes},
                        {"figures that cannot be read", kNativeHeaderBytes + 64}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IStorage* foreign = ForeignStorage();
    // Every byte is 0x11, so an extent read from this header would be a huge number. That makes
    // the comparison of the extents below a real check that none was taken, also where the header
    // is complete.
    if (c.bytes) PutStream(foreign, u"BWNative000", std::vector<uint8_t>(c.bytes, 0x11));
    auto second = NewDocument();
    const DocumentExtents before = (*second)->GetExtents();
    IPersistStorage* secondPersist = PersistenceOf(second->get());
    ASSERT_EQ(secondPersist->Load(foreign), S_OK);
    EXPECT_EQ((*second)->GetStorageKind(), CDravDoc::kStorageForeign);
    EXPECT_EQ((*second)->LoadFromContainer(), 1);
    EXPECT_EQ(AllFigures(second->get()), 0);
    // One code answers all four kinds of unusable stream. A store that refuses a figure gives a
    // different code, as the test of the refused append shows, so callers can tell the two apart.
    EXPECT_EQ((*second)->LoadNativeData(foreign), 0x20209BD);
    // Nothing of the header is taken from a stream that was not loaded.
    const DocumentExtents& after = (*second)->GetExtents();
    EXPECT_EQ(after.display.cx, before.display.cx);
    EXPECT_EQ(after.display.cy, before.display.cy);
    EXPECT_EQ(after.internal.cx, before.internal.cx);
    EXPECT_EQ(after.internal.cy, before.internal.cy);
    secondPersist->Release();
    second.reset();
    foreign->Release();
  }
}

TEST_F(EmbeddingTest, TheNativeDataOfAnotherClassPutsItsFiguresOnPageOne) {
  // 5080 by 2540 himetric is two inches by one. The display extent has to be this size in screen
  // pixels, while the internal size is taken from the header as it stands.
  const SIZE himetric{5080, 2540};
  const SIZE internal{2032, 1016};
  IStorage* foreign = ForeignStorage();
  PutStream(foreign, u"BWNative000", NativeData(himetric, internal));
  auto second = NewDocument();
  IPersistStorage* secondPersist = PersistenceOf(second->get());
  ASSERT_EQ(secondPersist->Load(foreign), S_OK);
  EXPECT_EQ(FiguresOnFirstPage(second->get()), 2);
  // Both counts are 2, so the figures went to the first page and no copy landed on another one.
  EXPECT_EQ(AllFigures(second->get()), 2);
  const DocumentExtents& extents = (*second)->GetExtents();
  EXPECT_EQ(extents.display.cx, HimetricToScreenPixels(himetric).cx);
  EXPECT_EQ(extents.display.cy, HimetricToScreenPixels(himetric).cy);
  EXPECT_EQ(extents.internal.cx, internal.cx);
  EXPECT_EQ(extents.internal.cy, internal.cy);
  EXPECT_FALSE(extents.fixed);
  secondPersist->Release();
  second.reset();
  foreign->Release();
}

TEST_F(EmbeddingTest, AnAppendTheStoreRefusesTakesBackTheFiguresOfThatLoad) {
  IStorage* foreign = ForeignStorage();
  PutStream(foreign, u"BWNative000", NativeData(SIZE{5080, 2540}, SIZE{2032, 1016}));
  auto second = NewDocument();
  IPersistStorage* secondPersist = PersistenceOf(second->get());
  IStorage* empty = ForeignStorage();
  // Loading a foreign storage without native data first leaves the document empty but ready, so
  // that LoadNativeData can then be called directly on the other storage and its answer seen.
  ASSERT_EQ(secondPersist->Load(empty), S_OK);
  ASSERT_EQ(AllFigures(second->get()), 0);
  const DocumentExtents before = (*second)->GetExtents();
  // The two figures are read into a scratch page set first (in one call),
  // then appended to the document one by one: the second append fails.
  BwFdmProbe().PlanFailure("FdmAppendFigure", FDM_ERROR_BLOCK_MEMORY, 1);
  // The first line was already in the document when the second was refused, so the load has to
  // take it out again before it returns this code.
  EXPECT_EQ((*second)->LoadNativeData(foreign), 0x2020BC2);
  BwFdmProbe().Reset();
  EXPECT_EQ(AllFigures(second->get()), 0) << "one load is all or nothing";
  EXPECT_EQ((*second)->GetExtents().display.cx, before.display.cx);
  // The second attempt also shows that nothing was left behind: a line kept from the failed load
  // would make the count below 3 and not 2.
  EXPECT_EQ((*second)->LoadNativeData(foreign), 0) << "the same data loads when the store takes it";
  EXPECT_EQ(FiguresOnFirstPage(second->get()), 2);
  secondPersist->Release();
  second.reset();
  empty->Release();
  foreign->Release();
}

// Tests of the document's embedded item, which the container sees as the object. Its derived
// fixture LinkItemTest adds the name that links need.
class ServerItemTest : public HostedDocumentTest {
 protected:
  // The result is null when the document has no item of this class, so the tests assert it before
  // use. They do not release it, since the call passes on no reference.
  CDravServerItem* Item() { return dynamic_cast<CDravServerItem*>((*doc)->GetEmbeddedItem()); }
};

TEST_F(ServerItemTest, FormatsOfferedAndRefused) {
  CDravServerItem* item = Item();
  ASSERT_NE(item, nullptr);
  struct Case {
    CLIPFORMAT format;
    DWORD tymed;
    HRESULT answer;
  };
  // Format and medium are judged together: format 8 is offered in global memory and refused as a
  // stream. A format outside the offered ones, such as text, gets the same refusal.
  const Case cases[] = {
      {8, TYMED_HGLOBAL, S_OK},  // device-independent bitmap
      {2, TYMED_GDI, S_OK},      // bitmap
      {3, TYMED_MFPICT, S_OK},   // metafile picture
      {(*doc)->m_cfEmbedSource, TYMED_ISTORAGE, S_OK},
      {(*doc)->m_cfLinkSource, TYMED_ISTREAM, DV_E_FORMATETC},  // a stream medium
      {8, TYMED_ISTREAM, DV_E_FORMATETC},
      {1, TYMED_HGLOBAL, DV_E_FORMATETC},  // text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    FORMATETC format{c.format, nullptr, DVASPECT_CONTENT, -1, c.tymed};
    EXPECT_EQ(item->QueryGetData(&format), c.answer);
  }
}

TEST_F(ServerItemTest, ThePictureOfAPageWithARedLineIsRedOnTheLineAndWhiteElsewhere) {
  constexpr int32_t kDown = 1000;
  constexpr int32_t kAcross = 1000;
  // At the base zoom a distance on the page and its distance in the picture are the same number of
  // screen pixels, which the expected row and end of the line below rely on.
  pane->SetZoom(CDravDoc::kZoomBase);
  const RECT shown = pane->GetVisibleRect();
  // The colour is given with red in the low byte, 0x0000FF. The pixel helper puts red in the high
  // byte, so the same red is looked for as 0xFF0000.
  AddLine(shown.left, shown.top + kDown, shown.left + kAcross, shown.top + kDown, 0x0000FF);
  CDravServerItem* item = Item();
  ASSERT_NE(item, nullptr);
  // The returned block belongs to the caller, who unlocks and frees it at the end. It holds the
  // bitmap header and directly after it the pixel rows; at 24 bits a pixel there is no colour
  // table between them.
  HGLOBAL picture = item->RenderPicture();
  ASSERT_NE(picture, nullptr);
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(picture));
  BITMAPINFOHEADER header{};
  std::memcpy(&header, bytes, sizeof header);
  const DocumentExtents& extents = (*doc)->GetExtents();
  EXPECT_EQ(header.biWidth, std::lround(double(extents.display.cx) * pane->GetZoom() / 1000));
  EXPECT_EQ(header.biHeight, std::lround(double(extents.display.cy) * pane->GetZoom() / 1000));
  ASSERT_EQ(header.biBitCount, 24);
  // Each bitmap row is padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes
  // 16. The size check that follows fails if the rows were written without padding.
  const size_t stride = (size_t(header.biWidth) * 3 + 3) / 4 * 4;
  ASSERT_EQ(GlobalSize(picture), sizeof header + stride * size_t(header.biHeight));
  // Rows are kept bottom-up; a pixel is blue, green, red.
  auto pixel = [&](LONG x, LONG y) {
    // The height is positive, so the last row is stored first. For a height of 100, row 0 of the
    // picture is the stored row 99.
    const uint8_t* p = bytes + sizeof header + stride * size_t(header.biHeight - 1 - y) + 3 * x;
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  };
  // The line starts at the left edge of the visible part, so it runs from column 0 to lineEnd at
  // this row. Both values go through himetric, with the rounding that brings.
  const LONG lineRow = HimetricToScreenPixels(SIZE{0, DocToHimetric(kDown)}).cy;
  const LONG lineEnd = HimetricToScreenPixels(SIZE{DocToHimetric(kAcross), 0}).cx;
  // The line has to lie inside the picture with some room around it; otherwise the white area
  // below and to the right of it would not be examined.
  ASSERT_LT(lineRow + 3, header.biHeight);
  ASSERT_LT(lineEnd + 3, header.biWidth);
  int red = 0;
  for (LONG y = 0; y < header.biHeight; ++y) {
    for (LONG x = 0; x < header.biWidth; ++x) {
      const uint32_t colour = pixel(x, y);
      // One pixel of tolerance to each side allows for rounding and the thickness of the line. A
      // pixel in this band may have any colour; outside it, red and everything but pure white are
      // errors.
      const bool onLine = std::abs(y - lineRow) <= 1 && x <= lineEnd + 1;
      if (colour == 0xFF0000) {
        ++red;
        EXPECT_TRUE(onLine) << x << ", " << y;
      } else if (!onLine) {
        ASSERT_EQ(colour, 0xFFFFFFu) << x << ", " << y;
      }
    }
  }
  EXPECT_GE(red, lineEnd - 1) << "the whole line is drawn";
  GlobalUnlock(picture);
  GlobalFree(picture);
}

}  // namespace

namespace {

TEST_F(ServerItemTest, APictureTooLargeToMakeAnswersNull) {
  CDravServerItem* item = Item();
  ASSERT_NE(item, nullptr);
  pane->SetZoom(CDravDoc::kZoomBase);
  // At 96 dots per inch this is about 37.8 million pixels each way, and one row of 24-bit pixels
  // alone would take over 110 million bytes. RenderPicture has to answer null for it.
  SIZE huge{1000000000, 1000000000};
  ASSERT_EQ((*doc)->SetExtent(DVASPECT_CONTENT, &huge), S_OK);
  // Makes sure the document took the huge size, since the null below would otherwise prove nothing
  // about large pictures.
  ASSERT_GT((*doc)->GetExtents().display.cx, 100000);
  EXPECT_EQ(item->RenderPicture(), nullptr);
}

}  // namespace

namespace {

TEST_F(EmbeddingTest, TheWindowExtentIsReadWholeAndItsFourthValueTurnsFullEditingOn) {
  struct Case {
    const char* what;
    size_t bytes;
    int32_t fourth;
    bool read;
    bool fullEditing;
  };
  // The length decides: 36 bytes reach the end of the fixed flag and are enough, with the missing
  // container flag counting as 0. At 35 bytes that flag is cut, and at 20 the rectangle is, so the
  // whole read fails.
  const Case cases[] = {
      {"all 40 bytes", 40, 0, true, false},        {"without the fourth value", 36, 0, true, false},
      {"the flag cut short", 35, 0, false, false}, {"the rectangle cut short", 20, 0, false, false},
      {"a container flag", 40, 7, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes(40, 0);
    // Ten 32-bit values: four extents in bytes 0 to 15, the rectangle in 16 to 31, the fixed flag
    // at 32 and the container flag at 36. The container flag is the fourth thing read, after the
    // extents, the rectangle and the fixed flag.
    const int32_t values[10] = {300, 200, 310, 210, -16384, -15000, -10000, -12000, 1, c.fourth};
    for (int i = 0; i < 10; ++i) shared::PutI32LE(bytes.data() + 4 * i, values[i]);
    // The shortening comes after all ten values are written, so a cut stream differs from the full
    // one in its length alone.
    bytes.resize(c.bytes);
    IStorage* stored = NewMemoryStorage();
    PutStream(stored, CDravDoc::kWindowExtentStream, bytes);
    auto reader = NewDocument();
    LONG extent[4] = {};
    RECT rect{};
    LONG fixed = 0;
    EXPECT_EQ((*reader)->ReadWindowExtent(stored, extent, &rect, &fixed), c.read);
    if (c.read) {
      EXPECT_EQ(extent[0], 300);
      EXPECT_EQ(extent[3], 210);
      EXPECT_EQ(rect.left, -16384);
      EXPECT_EQ(rect.bottom, -12000);
      EXPECT_EQ(fixed, 1);
    }
    // A stored 7 turns the flag on just as 1 does, so it is nonzero that counts. After a failed
    // read the flag stays off.
    EXPECT_EQ((*reader)->GetContainerFlag26(), c.fullEditing);
    reader.reset();
    stored->Release();
  }
}

// A stored rectangle too wide or too high for 32 bits is damage: the load
// answers 1 and keeps the extents the document had.
TEST_F(EmbeddingTest, AStoredRectangleBeyondThe32BitRangeIsNotTaken) {
  AddLine(0, 0, 1000, 0);
  ASSERT_NE((*doc)->GetEmbeddedItem(), nullptr);
  IStorage* saved = NewMemoryStorage();
  ASSERT_EQ(persist->Save(saved, FALSE), S_OK);
  ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
  struct Case {
    const char* what;
    RECT rect;
    bool taken;
  };
  // The first width would be 2147483647 + 2 = 2147483649 and the second height 1 + 2147483648,
  // both beyond a signed 32-bit number. The third width is exactly 2147483647 and still fits.
  const Case cases[] = {
      {"too wide", {-2, 0, INT32_MAX, 100}, false},
      {"too high", {0, INT32_MIN, 100, 1}, false},
      {"the widest that fits", {0, 0, INT32_MAX, 100}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = StreamBytes(saved, CDravDoc::kWindowExtentStream);
    ASSERT_EQ(bytes.size(), 40u);
    // The stored display width becomes 333 as a marker: finding it in the loaded document shows
    // that the extents were taken.
    shared::PutI32LE(bytes.data(), 333);
    shared::PutI32LE(bytes.data() + 16, c.rect.left);
    shared::PutI32LE(bytes.data() + 20, c.rect.top);
    shared::PutI32LE(bytes.data() + 24, c.rect.right);
    shared::PutI32LE(bytes.data() + 28, c.rect.bottom);
    PutStream(saved, CDravDoc::kWindowExtentStream, bytes);
    auto second = NewDocument();
    const DocumentExtents before = (*second)->GetExtents();
    IPersistStorage* secondPersist = PersistenceOf(second->get());
    // Load succeeds in all three cases and the figure arrives. A refused rectangle shows in the
    // answer of LoadFromContainer and in the extents that stay, not in a failed Load.
    ASSERT_EQ(secondPersist->Load(saved), S_OK);
    EXPECT_EQ(FiguresOnFirstPage(second->get()), 1);
    EXPECT_EQ((*second)->LoadFromContainer(), c.taken ? 0 : 1);
    const DocumentExtents& after = (*second)->GetExtents();
    EXPECT_EQ(after.display.cx, c.taken ? 333 : before.display.cx);
    // The subtraction runs only for the case that fits, so the check itself does not overflow on
    // the two damaged rectangles.
    EXPECT_EQ(after.internal.cx, c.taken ? c.rect.right - c.rect.left : before.internal.cx);
    secondPersist->Release();
    second.reset();
  }
  saved->Release();
}

TEST_F(ServerItemTest, VerbsShowAndHideTheEmbeddedItem) {
  CDravServerItem* item = Item();
  ASSERT_NE(item, nullptr);
  // The three verbs have the same effect on the item. It is hidden again after each, so the next
  // one starts from a hidden item.
  for (LONG verb :
       {CDravServerItem::kVerbPrimary, CDravServerItem::kVerbShow, CDravServerItem::kVerbOpen}) {
    SCOPED_TRACE(verb);
    EXPECT_EQ(item->DoVerb(verb), S_OK);
    EXPECT_TRUE(item->IsShown());
    EXPECT_EQ(item->DoVerb(CDravServerItem::kVerbHide), S_OK);
    EXPECT_FALSE(item->IsShown());
  }
  (*doc)->ClearModifiedFlag();
  ASSERT_EQ(item->DoVerb(CDravServerItem::kVerbShow), S_OK);
  // Showing must leave the document unchanged, or the flag found after hiding could come from the
  // wrong verb.
  ASSERT_FALSE((*doc)->IsModified());
  ASSERT_EQ(item->DoVerb(CDravServerItem::kVerbHide), S_OK);
  EXPECT_TRUE((*doc)->IsModified()) << "hiding marks the document changed";
  // OLEOBJ_S_INVALIDVERB is a success code, so a caller that tests with SUCCEEDED takes it for
  // success. The item stays hidden.
  EXPECT_EQ(item->DoVerb(5), OLEOBJ_S_INVALIDVERB) << "other verbs go to the base";
  EXPECT_FALSE(item->IsShown());
}

}  // namespace

namespace {

TEST_F(EmbeddingTest, AStoredContainerFlagKeepsTheStoredExtentsOut) {
  AddLine(0, 0, 1000, 0);
  ASSERT_NE((*doc)->GetEmbeddedItem(), nullptr);
  IStorage* saved = NewMemoryStorage();
  ASSERT_EQ(persist->Save(saved, FALSE), S_OK);
  ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
  const std::vector<uint8_t> written = StreamBytes(saved, CDravDoc::kWindowExtentStream);
  ASSERT_EQ(written.size(), 40u);
  // The fixed flag is stored as 1 both times and just the container flag differs. With it at 0 the
  // document takes 333 by 222 and the fixed flag; with it at 1 it takes neither, although the
  // figures load.
  for (int32_t fourth : {0, 1}) {
    SCOPED_TRACE(fourth);
    std::vector<uint8_t> bytes = written;
    shared::PutI32LE(bytes.data(), 333);
    shared::PutI32LE(bytes.data() + 4, 222);
    shared::PutI32LE(bytes.data() + 32, 1);
    shared::PutI32LE(bytes.data() + 36, fourth);
    PutStream(saved, CDravDoc::kWindowExtentStream, bytes);
    auto second = NewDocument();
    IPersistStorage* secondPersist = PersistenceOf(second->get());
    ASSERT_EQ(secondPersist->Load(saved), S_OK);
    EXPECT_EQ(FiguresOnFirstPage(second->get()), 1);
    EXPECT_EQ((*second)->GetContainerFlag26(), fourth != 0);
    // Each comparison is set equal to the condition, so it demands 333 without the container flag
    // and forbids it with the flag.
    EXPECT_EQ((*second)->GetExtents().display.cx == 333, fourth == 0);
    EXPECT_EQ((*second)->GetExtents().display.cy == 222, fourth == 0);
    EXPECT_EQ((*second)->GetExtents().fixed, fourth == 0);
    secondPersist->Release();
    second.reset();
  }
  saved->Release();
}

}  // namespace

namespace {

TEST_F(EmbeddingTest, TheContainerViewOfAnEmbeddedDocumentIsMarkedForSaving) {
  struct Case {
    LONG embedded;
    LONG fullEditing;
    bool marked;
  };
  // The document is marked in one of the three cases: embedded and without full editing. Full
  // editing turns the marking off, and a document that is not embedded is not marked.
  const Case cases[] = {{1, 0, true}, {1, 1, false}, {0, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.embedded * 10 + c.fullEditing);
    // The ambient values are set before the document is made, so it finds them in its container
    // from the start. A document left over from the case before could still go by the old values.
    container->SetCustomAmbient(kBwAmbientEmbedded, ViewTestLong(c.embedded));
    container->SetCustomAmbient(kBwAmbientFullEditing, ViewTestLong(c.fullEditing));
    auto other = NewDocument();
    (*other)->SetModifiedFlag(false);
    (*other)->UpdateContainerView(0);
    EXPECT_EQ((*other)->GetModifiedFlag(), c.marked);
  }
}

}  // namespace

namespace {

// The site's rectangle as the document's container keeps it.
RECT SiteRect(CDravDoc* d) {
  // A site without this interface leaves the rectangle at zero. The width assertion after the
  // first call in the next test would catch that, so the zeros are not mistaken for a placed
  // control.
  IBwInPlaceSiteRect* rects = nullptr;
  RECT rect{};
  if (SUCCEEDED(d->GetClientSite()->QueryInterface(IID_IBwInPlaceSiteRect,
                                                   reinterpret_cast<void**>(&rects)))) {
    rects->GetControlRect(&rect);
    rects->Release();
  }
  return rect;
}

// In place, an embedded document gives its site a rectangle of its
// displayed size at the same top-left corner; not in place the site keeps
// its rectangle. Either way the change is marked for saving.
TEST_F(EmbeddingTest, AnEmbeddedDocumentInPlaceGivesItsSiteItsDisplayedSize) {
  container->SetCustomAmbient(kBwAmbientEmbedded, ViewTestLong(1));
  for (bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace);
    auto other = NewDocument();
    // Activating is the only difference between the two passes. Without it the site has to keep
    // the rectangle it had, although the document is still marked as changed.
    if (inPlace) ASSERT_NE(other->Activate(), nullptr);
    const RECT before = SiteRect(other->get());
    ASSERT_EQ(before.right - before.left, kViewSiteRect.right - kViewSiteRect.left);
    (*other)->SetModifiedFlag(false);
    (*other)->UpdateContainerView(0);
    const SIZE shown = (*other)->GetExtents().display;
    ASSERT_NE(shown.cx, kViewSiteRect.right - kViewSiteRect.left);  // a change to see
    const RECT after = SiteRect(other->get());
    const RECT expected =
        inPlace ? RECT{before.left, before.top, before.left + shown.cx, before.top + shown.cy}
                : before;
    // Comparing the four edges as vectors reports them together when they differ, where separate
    // checks would give one edge each.
    EXPECT_EQ((std::vector<LONG>{after.left, after.top, after.right, after.bottom}),
              (std::vector<LONG>{expected.left, expected.top, expected.right, expected.bottom}));
    EXPECT_TRUE((*other)->GetModifiedFlag());
  }
}

// Leaving in-place editing gives the site the displayed size at its
// top-left corner, as an update in place does.
TEST_F(EmbeddingTest, LeavingInPlaceEditingGivesTheSiteTheDisplayedSize) {
  container->SetCustomAmbient(kBwAmbientEmbedded, ViewTestLong(1));
  auto other = NewDocument();
  ASSERT_NE(other->Activate(), nullptr);
  // Taken while the document is still in place, because deactivating is what moves the edges. The
  // top-left corner has to survive and the right and bottom edges follow from the displayed size.
  const RECT before = SiteRect(other->get());
  const SIZE shown = (*other)->GetExtents().display;
  ASSERT_NE(shown.cx, before.right - before.left);  // a change to see
  IOleInPlaceObject* inPlace = nullptr;
  ASSERT_EQ(other->get()->ExternalQueryInterface(&IID_IOleInPlaceObject,
                                                 reinterpret_cast<void**>(&inPlace)),
            S_OK);
  // No UpdateContainerView is called here: the deactivation itself has to pass the size to the
  // site.
  EXPECT_EQ(inPlace->InPlaceDeactivate(), S_OK);
  inPlace->Release();
  const RECT after = SiteRect(other->get());
  EXPECT_EQ(
      (std::vector<LONG>{after.left, after.top, after.right, after.bottom}),
      (std::vector<LONG>{before.left, before.top, before.left + shown.cx, before.top + shown.cy}));
}

// A load while the document is shown sets the focus pane to the stored
// rectangle; the full-editing variant's first position change puts back
// what the pane showed before.
TEST_F(EmbeddingTest, ALoadWhileShownPlacesTheFocusPaneAndFullEditingRestoresIt) {
  ASSERT_NE((*doc)->GetEmbeddedItem(), nullptr);
  // Saved into the storage the document already uses, so LoadFromContainer below reads the window
  // extent stream that is put there by hand.
  ASSERT_EQ(persist->Save(storage, TRUE), S_OK);
  ASSERT_EQ(persist->SaveCompleted(nullptr), S_OK);
  constexpr LONG kShownWidth = 400;
  const RECT stored{-16000, -15000, -16000 + 8000, -15000 + 4000};
  std::vector<uint8_t> bytes(40, 0);
  // The display is 400 by 200, the rectangle 8000 by 4000 document units, and both flags are 0.
  // With the container flag set here the load would leave the extents out.
  const int32_t values[10] = {kShownWidth, 200,          kShownWidth,   200, stored.left,
                              stored.top,  stored.right, stored.bottom, 0,   0};
  for (int i = 0; i < 10; ++i) shared::PutI32LE(bytes.data() + 4 * i, values[i]);
  PutStream(storage, CDravDoc::kWindowExtentStream, bytes);
  // Taken before the load, since the load changes the pane's zoom, scroll position, margin area
  // and desk. The last part of the test compares against it.
  const PaneDisplayState before = pane->GetDisplayState();

  ASSERT_EQ((*doc)->LoadFromContainer(), 0);
  const PaneDisplayState placed = pane->GetDisplayState();
  EXPECT_EQ(placed.visible.left, stored.left);
  EXPECT_EQ(placed.visible.top, stored.top);
  const LONG internalPixels = HimetricToScreenPixels(SIZE{DocToHimetric(8000), 0}).cx;
  // The zoom is the one at which the stored 8000 units fill the stored 400 pixels: 1000 times 400
  // divided by the pixels the same 8000 units take at the base zoom.
  EXPECT_EQ(placed.zoom, 1000 * kShownWidth / internalPixels);
  EXPECT_EQ(placed.specialZoom, CEditPane::kSpecialZoomNone);
  EXPECT_EQ(placed.marginArea, 0);
  EXPECT_EQ(placed.deskTop, 0);
  EXPECT_EQ((*doc)->GetExtents().internal.cx, 8000);
  EXPECT_EQ((*doc)->GetExtents().internal.cy, 4000);

  (*doc)->SetContainerFlag26(true);
  const RECT position{0, 0, 300, 200};
  // With the container flag on, the first position change puts the old state back and does not
  // work out a zoom from the 300 by 200 rectangle.
  ASSERT_EQ((*doc)->OnPositionRects(&position, &position), S_OK);
  const PaneDisplayState restored = pane->GetDisplayState();
  EXPECT_EQ(restored.zoom, before.zoom);
  EXPECT_EQ(restored.marginArea, before.marginArea);
  EXPECT_EQ(restored.deskTop, before.deskTop);
  EXPECT_EQ(restored.visible.left, before.visible.left);
}

}  // namespace

namespace {

TEST_F(EmbeddingTest, ALinkItemKeepsItsOwnExtentAndIsShownInANewView) {
  // A link item carries an extent of its own, starting at 200 by 200 pixels, while the embedded
  // item speaks for the document's extent. Setting 120 by 80 on the link must therefore not reach
  // the document.
  auto linked = NewDocument();
  // The document keeps the item in its list and lets it go with itself.
  auto* item = new CDravServerItem(linked->get(), true);
  SIZE extent{};
  ASSERT_EQ(item->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  const SIZE initial = ScreenPixelsToHimetric(SIZE{200, 200});
  EXPECT_EQ(extent.cx, initial.cx);
  EXPECT_EQ(extent.cy, initial.cy);
  SIZE asked = ScreenPixelsToHimetric(SIZE{120, 80});
  ASSERT_EQ(item->SetExtent(DVASPECT_CONTENT, &asked), S_OK);
  ASSERT_EQ(item->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  EXPECT_EQ(extent.cx, asked.cx);
  EXPECT_EQ(extent.cy, asked.cy);
  EXPECT_NE((*linked)->GetExtents().display.cx, 120) << "the document's extent stays";

  // No view exists yet, so the one counted after the verb was made by it.
  ASSERT_EQ((*linked)->GetViewCount(), 0);
  EXPECT_EQ(item->DoVerb(7), S_OK) << "any verb shows a link";
  EXPECT_TRUE(item->IsShown());
  EXPECT_EQ((*linked)->GetViewCount(), 1);
  // Once the item is shown, a verb is passed on to the base, which does not know it. Without this
  // a second call would open another view of the same link.
  EXPECT_EQ(item->DoVerb(CDravServerItem::kVerbShow), OLEOBJ_S_INVALIDVERB)
      << "shown, then left to the base";
  EXPECT_EQ((*linked)->GetViewCount(), 1) << "no second view";
}

}  // namespace

TEST_F(ServerItemTest, HidingTheItemClosesTheObjectsOfTheViewsItems) {
  CDravServerItem* item = Item();
  ASSERT_NE(item, nullptr);
  // The document shown in its own window, not in place: its linked and
  // embedded items are closed with it.
  IOleInPlaceObject* inPlace = nullptr;
  ASSERT_EQ(doc->get()->ExternalQueryInterface(&IID_IOleInPlaceObject,
                                               reinterpret_cast<void**>(&inPlace)),
            S_OK);
  ASSERT_EQ(inPlace->InPlaceDeactivate(), S_OK);
  inPlace->Release();
  // Leaving in-place editing does not remove the view, which the hiding needs in order to find the
  // items to close.
  ASSERT_EQ((*doc)->GetActiveView(), view);
  ole_item_test::CloseLog log;
  // The new embedded item gets an object that writes to the log when it is closed. One object in
  // the container should give exactly one entry after the item is hidden.
  COleUtlItem* held = (*doc)->GetItemContainer()->NewEmbedItem();
  ole_item_test::GiveObject(held, log);
  ASSERT_EQ(item->DoVerb(CDravServerItem::kVerbShow), S_OK);
  ASSERT_TRUE(item->IsShown());
  EXPECT_TRUE(log.updating.empty()) << "showing closes nothing";
  ASSERT_EQ(item->DoVerb(CDravServerItem::kVerbHide), S_OK);
  EXPECT_FALSE(item->IsShown());
  EXPECT_EQ(log.updating.size(), 1u);
}

TEST_F(ServerItemTest, ClosingTheControlLetsItsServerItemsAndActiveViewGo) {
  CDravServerItem* item = Item();
  ASSERT_NE(item, nullptr);
  // The item is marked as connected first, so that a count of 0 after Close shows that even a
  // connected item is let go.
  item->SetConnected(TRUE);
  ASSERT_EQ((*doc)->GetServerItemCount(), 1);
  IOleObject* object = nullptr;
  ASSERT_EQ(doc->get()->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object)),
            S_OK);
  EXPECT_EQ(object->Close(OLECLOSE_NOSAVE), S_OK);
  object->Release();
  EXPECT_EQ((*doc)->GetServerItemCount(), 0);
  EXPECT_EQ((*doc)->GetActiveView(), nullptr);
  EXPECT_EQ((*doc)->GetViewCount(), 0);
  EXPECT_EQ((*doc)->GetClientSite(), nullptr);
}

namespace {

// A container's sink: the changes its linked or embedded object tells it of.
class ChangeSink final : public IAdviseSink {
 public:
  // The sink answers for its two interfaces and clears the pointer for others, as callers of
  // QueryInterface expect.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = iid == IID_IUnknown || iid == IID_IAdviseSink ? this : nullptr;
    return *object ? S_OK : E_NOINTERFACE;
  }
  // The counts are fixed numbers because the sink lives on the test's stack and is not deleted
  // through Release. The connection must therefore be ended with Unadvise before the sink goes out
  // of scope.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  void OnDataChange(FORMATETC*, STGMEDIUM*) override {}
  void OnViewChange(DWORD, LONG) override { ++viewChanges; }
  void OnRename(IMoniker*) override {}
  void OnSave() override {}
  void OnClose() override {}
  int viewChanges = 0;
};

// Serves as a name alone: making a file moniker does not need a file at this path.
constexpr char16_t kDocumentPath[] = u"/drawings/linked-plan.drv";

// The document's container names it, and the container gives the document
// the name it runs under.
void NameDocument(CDravDoc* d, IMoniker* name) {
  // The site must be the test host's ControlSite, as the cast is unchecked. The name is set in two
  // places, at the site and at the document's object. An ASSERT that fails in this helper leaves
  // the helper and not the calling test.
  static_cast<host::ControlSite*>(d->GetClientSite())->SetObjectMoniker(name);
  IOleObject* object = nullptr;
  ASSERT_EQ(d->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object)), S_OK);
  EXPECT_EQ(object->SetMoniker(OLEWHICHMK_OBJFULL, name), S_OK);
  object->Release();
}

// Another container links to the region: the moniker of the document's
// link source for the region, bound.
IOleObject* LinkToRegion(CDravDoc* d, const RECT& region) {
  STGMEDIUM medium{};
  // A document without a name answers something other than 1 here, and the function returns null.
  // The test of region links relies on that before it names the document.
  if (d->GetLinkSourceData(&medium, d->FormatRegionItemName(region).c_str()) != 1) return nullptr;
  LARGE_INTEGER start{};
  // The stream may stand behind the data just written, so it is set back to the start before the
  // moniker is read from it.
  medium.pstm->Seek(start, STREAM_SEEK_SET, nullptr);
  IMoniker* moniker = nullptr;
  OleLoadFromStream(medium.pstm, IID_IMoniker, reinterpret_cast<void**>(&moniker));
  medium.pstm->Release();
  IOleObject* link = nullptr;
  if (moniker) {
    // Creating the link binds the moniker, and that is when the document makes its link item. The
    // moniker is released afterwards, and the caller owns the link returned; it stays null if the
    // binding fails.
    OleCreateLink(moniker, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr, nullptr,
                  reinterpret_cast<void**>(&link));
    moniker->Release();
  }
  return link;
}

// Gives the tests a file moniker to name their documents with. Its own reference is released after
// the base has taken the document down, and the null check covers a SetUp that stopped before the
// moniker was made.
class LinkItemTest : public ServerItemTest {
 protected:
  void SetUp() override {
    ServerItemTest::SetUp();
    ASSERT_EQ(CreateFileMoniker(kDocumentPath, &name), S_OK);
  }
  void TearDown() override {
    ServerItemTest::TearDown();
    if (name) name->Release();
  }
  IMoniker* name = nullptr;
};

TEST_F(LinkItemTest, AContainerBindingTheLinkMonikerOfARegionGetsThatRegionOnly) {
  pane->SetZoom(CDravDoc::kZoomBase);
  const RECT visible = pane->GetVisibleRect();
  // The region is 2000 by 1000 units and starts 1000 units inside the visible part, so it has
  // visible page on its left and above it that must not appear in the linked picture.
  const RECT region{visible.left + 1000, visible.top + 1000, visible.left + 3000,
                    visible.top + 2000};
  constexpr int32_t kDown = 500;
  constexpr uint32_t kRed = 0x0000FF;
  constexpr uint32_t kBlue = 0xFF0000;
  // Red inside the region; blue on the same row right of it and above it.
  AddLine(region.left, region.top + kDown, region.left + 1000, region.top + kDown, kRed);
  // One blue line lies 200 units right of the region on the red line's row, the other 300 units
  // above it. A picture that is too wide or starts too high would show one of them.
  AddLine(region.right + 200, region.top + kDown, region.right + 1200, region.top + kDown, kBlue);
  AddLine(region.left, region.top - 300, region.right, region.top - 300, kBlue);
  const std::string itemName = (*doc)->FormatRegionItemName(region);

  EXPECT_EQ(LinkToRegion(doc->get(), region), nullptr) << "unnamed, the document gives no link";
  NameDocument(doc->get(), name);
  // A name alone does not make the document linked; the state changes when a container binds the
  // moniker, which the next lines check, also through the script property.
  EXPECT_FALSE((*doc)->IsRunLinked());
  IOleObject* link = LinkToRegion(doc->get(), region);
  ASSERT_NE(link, nullptr);
  EXPECT_TRUE((*doc)->IsRunLinked());
  shared::OwnedScriptValue linked;
  ASSERT_EQ(membercalls::Call(doc->get(), u"xbwRunLinked", kSprInvokeGet, {}, &linked), 0);
  EXPECT_TRUE(linked.ToBoolean());

  // The item the document made for the name knows its page and region.
  CDravServerItem* item = nullptr;
  // The list can also hold the embedded item, so the walk picks the one that says it is a link.
  for (POSITION p = (*doc)->GetStartServerItemPosition(); p;) {
    auto* made = dynamic_cast<CDravServerItem*>((*doc)->GetNextServerItem(p));
    if (made && made->IsLinkItem()) item = made;
  }
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(std::u16string(item->GetItemName().str()), WideOfAnsi(itemName.c_str()));
  EXPECT_EQ(item->GetLinkPage(), pane->GetCurrentPage());
  EXPECT_EQ((std::vector<LONG>{item->GetLinkArea().left, item->GetLinkArea().top,
                               item->GetLinkArea().right, item->GetLinkArea().bottom}),
            (std::vector<LONG>{region.left, region.top, region.right, region.bottom}));

  IDataObject* data = nullptr;
  ASSERT_EQ(link->QueryInterface(IID_IDataObject, reinterpret_cast<void**>(&data)), S_OK);
  FORMATETC format{8, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&format, &medium), S_OK);
  data->Release();
  const auto* bytes = static_cast<const uint8_t*>(GlobalLock(medium.hGlobal));
  BITMAPINFOHEADER header{};
  std::memcpy(&header, bytes, sizeof header);
  // The picture has the size of the region, 2000 by 1000 units, and not that of the document. Its
  // origin is the region's corner, so the line is expected kDown below the top row.
  const SIZE regionPixels = DocToScreenPixels(SIZE{2000, 1000});
  EXPECT_EQ(header.biWidth, regionPixels.cx);
  EXPECT_EQ(header.biHeight, regionPixels.cy);
  const size_t stride = (size_t(header.biWidth) * 3 + 3) / 4 * 4;
  const LONG lineRow = DocToScreenPixels(SIZE{0, kDown}).cy;
  const LONG lineEnd = DocToScreenPixels(SIZE{1000, 0}).cx;
  int red = 0;
  for (LONG y = 0; y < header.biHeight; ++y) {
    for (LONG x = 0; x < header.biWidth; ++x) {
      const uint8_t* p = bytes + sizeof header + stride * size_t(header.biHeight - 1 - y) + 3 * x;
      const uint32_t colour = uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
      const bool onLine = std::abs(y - lineRow) <= 1 && x <= lineEnd + 1;
      if (colour == 0xFF0000) {
        ++red;
        EXPECT_TRUE(onLine) << x << ", " << y;
      } else if (!onLine) {
        // A blue pixel would read 0x0000FF here and fail, as any colour but white does outside the
        // band around the red line.
        ASSERT_EQ(colour, 0xFFFFFFu) << "nothing outside the region shows: " << x << ", " << y;
      }
    }
  }
  EXPECT_GE(red, lineEnd - 1);
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);

  SIZE extent{};
  ASSERT_EQ(link->GetExtent(DVASPECT_CONTENT, &extent), S_OK);
  EXPECT_EQ(extent.cx, ScreenPixelsToHimetric(regionPixels).cx) << "the item's extent is the area";
  EXPECT_EQ(extent.cy, ScreenPixelsToHimetric(regionPixels).cy);
  link->Release();
}

TEST_F(LinkItemTest, ANameThatNamesNoRegionOfTheDocumentGivesNoItem) {
  NameDocument(doc->get(), name);
  struct Case {
    const char16_t* item;
  };
  // A valid name is the page kind letter, three page digits, an exclamation mark and four
  // five-digit fields with one blank between them: left, top, right, bottom. The first entry names
  // a region 1 wide and 2 high; each of the others breaks one of these rules.
  const Case cases[] = {
      {u"P001!04000 04000 04001 04002"},   // the one that does name a region
      {u"P000!04000 04000 04001 04002"},   // no page 0
      {u"P999!04000 04000 04001 04002"},   // beyond the pages
      {u"Q001!04000 04000 04001 04002"},   // neither page kind
      {u"P001!04000 04000 0400 04002"},    // a field of four digits
      {u"P001!04000  04000 04001 04002"},  // two blanks
      {u"P001!04000 04000 04001 04002 "},  // something after
      {u"P001!04001 04000 04000 04002"},   // right before left
      {u"P001-04000 04000 04001 04002"},   // another delimiter
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item, c.item + std::char_traits<char16_t>::length(c.item)));
    IMoniker* item = nullptr;
    IMoniker* source = nullptr;
    // The item name is joined behind the document's file moniker, the same shape a link source
    // gives, so that binding first finds the document and then asks it for the item.
    ASSERT_EQ(CreateItemMoniker(u"!", c.item, &item), S_OK);
    ASSERT_EQ(CreateGenericComposite(name, item, &source), S_OK);
    IOleObject* link = nullptr;
    const HRESULT hr = OleCreateLink(source, IID_IOleObject, OLERENDER_DRAW, nullptr, nullptr,
                                     nullptr, reinterpret_cast<void**>(&link));
    // The comparison of addresses is true for the first entry of the table alone, so the valid
    // name has to stay in front when entries are added.
    EXPECT_EQ(hr, &c == cases ? S_OK : MK_E_NOOBJECT);
    if (link) link->Release();
    source->Release();
    item->Release();
  }
}

// A coordinate of -20000 is written FF1E0 and read back as -20000.
TEST_F(LinkItemTest, ARegionItemNameReadsBackTheRegionItWasMadeOf) {
  // The region name carries a page as well, so the pane is put on the first page to make the page
  // read back known.
  ASSERT_EQ(pane->SetCurrentPage((*doc)->GetFirstPageIndex()), 1);
  const RECT regions[] = {{-20000, -16384, 20000, -15884}, {0, 0, 1, 2}};
  for (const RECT& region : regions) {
    const std::string itemName = (*doc)->FormatRegionItemName(region);
    SCOPED_TRACE(itemName);
    int page = 0;
    RECT read{};
    ASSERT_TRUE((*doc)->ParseRegionItemName(itemName, &page, &read));
    EXPECT_EQ(page, (*doc)->GetFirstPageIndex());
    EXPECT_EQ((std::vector<LONG>{read.left, read.top, read.right, read.bottom}),
              (std::vector<LONG>{region.left, region.top, region.right, region.bottom}));
  }
  EXPECT_EQ((*doc)->FormatRegionItemName(regions[0]).substr(5, 5), "FF1E0");
}

// The container view is brought up to date: a document shown in the
// container's document window or through a link tells its items'
// containers of the change; an in-place server and a document that is
// neither only redraw.
TEST_F(LinkItemTest, UpdatingTheContainerViewTellsTheItemsContainersOfTheChange) {
  struct Case {
    const char* what;
    LONG hosted;
    LONG inplaceServer;
    bool linked;
    int told;
  };
  // One notification is expected when the document is hosted or linked. The third case is hosted
  // too, and being an in-place server is enough to silence it.
  const Case cases[] = {
      {"hosted", 1, 0, false, 1},
      {"neither hosted nor linked", 0, 0, false, 0},
      {"an in-place server", 1, 1, false, 0},
      {"linked", 0, 0, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    container->SetCustomAmbient(kBwAmbientHostedByApplication, ViewTestLong(c.hosted));
    container->SetCustomAmbient(kBwAmbientInplaceServer, ViewTestLong(c.inplaceServer));
    ViewTestDocument other(*container);
    IOleObject* object = nullptr;
    if (c.linked) {
      NameDocument(other.get(), name);
      object = LinkToRegion(other.get(), RECT{0, 0, 100, 100});
    } else {
      // Without a link the sink is attached to the embedded item itself; with one it is attached
      // to the link object, so the change has to travel through the link to be counted.
      other->GetEmbeddedItem()->ExternalQueryInterface(&IID_IOleObject,
                                                       reinterpret_cast<void**>(&object));
    }
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(other->IsRunLinked(), c.linked);
    ChangeSink sink;
    DWORD connection = 0;
    ASSERT_EQ(object->Advise(&sink, &connection), S_OK);
    other->UpdateContainerView(0);
    EXPECT_EQ(sink.viewChanges, c.told);
    // The sink is disconnected before the object is released, because its own reference counting
    // does not keep it alive.
    object->Unadvise(connection);
    object->Release();
  }
}

}  // namespace

namespace {

// Loaded through a member, the document shows its container the bounds of
// every figure of the current page, and its extents become theirs.
TEST_F(ServerItemTest, ADocumentLoadedThroughAMemberShowsTheBoundsOfItsFigures) {
  shared::OwnedScriptValue result;
  // The file does not exist and the answer is not looked at: the call is made for the state it
  // leaves, which the next line checks.
  membercalls::Call(doc->get(), u"Load", kSprInvokeMethod,
                    {membercalls::T(u"Z:\\no\\such\\file.bdd")}, &result);
  ASSERT_TRUE((*doc)->IsLoadedThroughMember());
  pane->SetZoom(CDravDoc::kZoomBase);
  const RECT visible = pane->GetVisibleRect();
  // Two lines from one corner, 2000 units across and 1000 down, whose bounds differ from both the
  // visible part and the page.
  const POINT corner{visible.left + 3000, visible.top + 2000};
  AddLine(corner.x, corner.y, corner.x + 2000, corner.y);
  AddLine(corner.x, corner.y, corner.x, corner.y + 1000);
  RECT bounds{};
  ASSERT_TRUE((*doc)->GetFiguresExtent(pane->GetCurrentPage(), 0xFFFF, &bounds, 0, true));
  const SIZE size{bounds.right - bounds.left, bounds.bottom - bounds.top};
  // The bounds need not end exactly at the line ends, so they are held to within 100 units here,
  // and the exact measured size is used from there on.
  ASSERT_NEAR(size.cx, 2000, 100);
  ASSERT_NEAR(size.cy, 1000, 100);

  IDataObject* data = nullptr;
  ASSERT_EQ(Item()->ExternalQueryInterface(&IID_IDataObject, reinterpret_cast<void**>(&data)),
            S_OK);
  FORMATETC format{8, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  ASSERT_EQ(data->GetData(&format, &medium), S_OK);
  data->Release();
  BITMAPINFOHEADER header{};
  // The header is copied while the block is locked, as the medium is released before the sizes are
  // compared.
  std::memcpy(&header, GlobalLock(medium.hGlobal), sizeof header);
  GlobalUnlock(medium.hGlobal);
  ReleaseStgMedium(&medium);
  const SIZE pixels = DocToScreenPixels(size);
  EXPECT_EQ(header.biWidth, pixels.cx);
  EXPECT_EQ(header.biHeight, pixels.cy);
  // Read after GetData, since handing out the picture is what gives the document these extents:
  // the internal size in document units, the display size and the base zoom size both in pixels.
  const DocumentExtents& extents = (*doc)->GetExtents();
  EXPECT_EQ((std::vector<LONG>{extents.internal.cx, extents.internal.cy, extents.display.cx,
                               extents.display.cy, extents.baseZoom.cx, extents.baseZoom.cy}),
            (std::vector<LONG>{size.cx, size.cy, pixels.cx, pixels.cy, pixels.cx, pixels.cy}));
}

}  // namespace
