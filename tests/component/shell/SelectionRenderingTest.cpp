// The selected figures rendered for other programs: the native figure
// block, the pictures the server item draws from them and the formats that
// are not rendered.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ContainerFixture.h"
#include "DocFileTool.h"
#include "DravServerItem.h"
#include "FigureRecordTool.h"
#include "PlaneMasks.h"
#include "SelectionRendering.h"
#include "bwfdm/FdmStore.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "zidu/OleDataSource.h"

namespace {

class SelectionRenderingTest : public HostedDocumentTest {
 protected:
  void SetUp() override {
    HostedDocumentTest::SetUp();
    ASSERT_EQ(TheDravApp().GetActiveDocument(), doc->get());
    // The container holds the document's server item.
    ASSERT_NE((*doc)->GetEmbeddedItem(), nullptr);
    AddLine(0, 100, 500, 100);
    AddLine(0, 200, 500, 200, 0xFF);
    AddLine(0, 300, 500, 300);
    // The data source writes the selection (the first and last line) as a
    // native document into the transfer source.
    CDravDoc* d = doc->get();
    shared::PageSetRecord selection{};
    ASSERT_EQ(d->CreatePageSet(&selection, d->GetPageCount(), d->GetBackPageCount()), 1);
    const shared::PageSetRecord& own = d->GetPageSet();
    for (int index : {0, 2}) {
      ASSERT_EQ(
          d->CopyFigureTo(&own, d->GetFirstPageIndex(), index, &selection, d->GetFirstPageIndex()),
          1);
    }
    transfer.tymed = TYMED_ISTORAGE;
    transfer.pstg = NewMemoryStorage();
    ASSERT_EQ(d->GetFileTool()->WriteNativeDocument(transfer.pstg, selection,
                                                    CDocFileTool::kVersionTag, 0),
              1);
    d->FreePageSet(&selection);
  }
  void TearDown() override {
    ReleaseStgMedium(&transfer);
    HostedDocumentTest::TearDown();
    // The shared attribute objects the rendering made go with the
    // component, so later tests start from fresh ones.
    CDravControlApp& app = TheDravApp();
    app.ExitInstance();
    ASSERT_TRUE(app.InitComponent(app.m_hInstance));
  }
  // The figures of every slot of a page set.
  int FiguresIn(const shared::PageSetRecord& set) {
    CDravDoc* d = doc->get();
    const FDMPAGESET store = ToStorePageSet(set);
    int slots = 0;
    FdmGetPageCount(d->GetStore(), &store, &slots, nullptr);
    int total = 0;
    for (int slot = 0; slot <= slots; ++slot)
      total += FdmGetFigureCount(d->GetStore(), &store, slot);
    return total;
  }
  static FORMATETC Request(CLIPFORMAT format, DWORD tymed) {
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, tymed};
  }

  STGMEDIUM transfer{TYMED_NULL, {}, nullptr};
};

TEST_F(SelectionRenderingTest, NativeBlockReadsBackAsTheSelectedFiguresAndBitmapIsTheDibAgain) {
  auto* source = new COleDataSource;
  ASSERT_EQ(RenderDocumentFormats(source, &transfer, FDMRECT{0, 100, 500, 300}), 1);

  CDravControlApp& app = TheDravApp();
  const auto native =
      static_cast<CLIPFORMAT>(app.GetClipboardFormat(DravClipboardFormat::NativeDocument));
  FORMATETC request = Request(native, TYMED_HGLOBAL);
  STGMEDIUM medium{};
  ASSERT_TRUE(source->GetCachedData(&request, &medium));
  CDravDoc* d = doc->get();
  shared::PageSetRecord readBack{};
  ASSERT_EQ(d->CreatePageSet(&readBack, d->GetPageCount(), d->GetBackPageCount()), 1);
  ASSERT_EQ(FigureRecordTool(d->GetStore())
                .ReadFiguresFromGlobal(medium.hGlobal, ToStorePageSet(readBack)),
            1);
  ReleaseStgMedium(&medium);
  EXPECT_EQ(FiguresIn(readBack), 2);
  d->FreePageSet(&readBack);

  // The bitmap is the device-independent picture rendered a second time,
  // as a bitmap object of the picture's size and pixels.
  FORMATETC dib = Request(CF_DIB, TYMED_HGLOBAL);
  FORMATETC bitmap = Request(CF_BITMAP, TYMED_GDI);
  STGMEDIUM dibMedium{};
  STGMEDIUM bitmapMedium{};
  ASSERT_TRUE(source->GetCachedData(&dib, &dibMedium));
  ASSERT_TRUE(source->GetCachedData(&bitmap, &bitmapMedium));
  ASSERT_EQ(bitmapMedium.tymed, static_cast<DWORD>(TYMED_GDI));
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dibMedium.hGlobal));
  BITMAP shape{};
  ASSERT_NE(GetObjectW(bitmapMedium.hBitmap, sizeof shape, &shape), 0);
  EXPECT_EQ(shape.bmWidth, header->biWidth);
  EXPECT_EQ(shape.bmHeight, std::abs(header->biHeight));
  // Every pixel of the bitmap is the DIB's (24 bits, bottom-up).
  ASSERT_EQ(header->biBitCount, 24);
  const auto* bits = reinterpret_cast<const BYTE*>(header) + header->biSize;
  const int stride = ((shape.bmWidth * 24 + 31) / 32) * 4;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmapMedium.hBitmap);
  int differing = 0;
  for (int y = 0; y < shape.bmHeight; ++y) {
    const BYTE* row = bits + (header->biHeight > 0 ? shape.bmHeight - 1 - y : y) * stride;
    for (int x = 0; x < shape.bmWidth; ++x) {
      const BYTE* p = row + 3 * x;
      if (GetPixel(dc, x, y) != RGB(p[2], p[1], p[0])) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  SelectObject(dc, old);
  DeleteDC(dc);
  GlobalUnlock(dibMedium.hGlobal);
  ReleaseStgMedium(&dibMedium);
  ReleaseStgMedium(&bitmapMedium);
  source->InternalRelease();
}

TEST_F(SelectionRenderingTest, UnhandledFormatsAnswerZeroAndLeaveTheMediumAlone) {
  for (CLIPFORMAT format : {CLIPFORMAT{CF_TEXT}, CLIPFORMAT{CF_UNICODETEXT}}) {
    SCOPED_TRACE(format);
    FORMATETC request = Request(format, TYMED_HGLOBAL);
    STGMEDIUM medium{TYMED_NULL, {}, nullptr};
    EXPECT_EQ(RenderServerItemData(&transfer, &request, &medium), 0);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
    EXPECT_EQ(medium.hGlobal, nullptr);
    EXPECT_EQ(RenderSelectionText(&transfer, &request, &medium), 0);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_NULL));
  }
}

TEST_F(SelectionRenderingTest, TheDocumentGetsItsOwnPageSetBackAfterTheServerItemRendered) {
  auto* item = dynamic_cast<CDravServerItem*>((*doc)->GetEmbeddedItem());
  ASSERT_NE(item, nullptr);
  CDravDoc* d = doc->get();
  const shared::PageSetRecord before = d->GetPageSet();
  FORMATETC dib = Request(CF_DIB, TYMED_HGLOBAL);
  STGMEDIUM medium{TYMED_NULL, {}, nullptr};
  ASSERT_EQ(RenderServerItemData(&transfer, &dib, &medium), 1);
  EXPECT_TRUE(CDravDoc::IsSamePageSet(d->GetPageSet(), before));
  EXPECT_EQ(item->GetRenderingWord(), 0);
  EXPECT_EQ(d->GetFigureCount(d->GetFirstPageIndex()), 3);
  ReleaseStgMedium(&medium);

  // A format the item refuses (it draws no metafile pictures) fails, and still the page
  // set is the document's.
  FORMATETC refused = Request(CF_METAFILEPICT, TYMED_MFPICT);
  EXPECT_EQ(RenderServerItemData(&transfer, &refused, &medium), 0);
  EXPECT_TRUE(CDravDoc::IsSamePageSet(d->GetPageSet(), before));
  EXPECT_EQ(item->GetRenderingWord(), 0);
  // A transfer source that is no native document renders nothing.
  STGMEDIUM empty{TYMED_ISTORAGE, {}, nullptr};
  empty.pstg = NewMemoryStorage();
  EXPECT_EQ(RenderServerItemData(&empty, &dib, &medium), 0);
  EXPECT_TRUE(CDravDoc::IsSamePageSet(d->GetPageSet(), before));
  ReleaseStgMedium(&empty);
}

TEST_F(SelectionRenderingTest, TheStorageFormatHoldsTheSelectionAndTheDocumentsClass) {
  FORMATETC request = Request((*doc)->m_cfEmbedSource, TYMED_ISTORAGE);
  STGMEDIUM medium{TYMED_NULL, {}, nullptr};
  ASSERT_EQ(RenderServerItemData(&transfer, &request, &medium), 1);
  ASSERT_EQ(medium.tymed, static_cast<DWORD>(TYMED_ISTORAGE));
  CLSID stored{};
  ASSERT_EQ(ReadClassStg(medium.pstg, &stored), S_OK);
  // The class the document's storages carry.
  CLSID storageClass{};
  (*doc)->GetClassID(&storageClass);
  EXPECT_EQ(stored, storageClass);
  CDravDoc* d = doc->get();
  shared::PageSetRecord readBack{};
  ASSERT_EQ(d->CreatePageSet(&readBack, d->GetPageCount(), d->GetBackPageCount()), 1);
  ASSERT_EQ(d->GetFileTool()->ReadNativeDocument(medium.pstg, CDocFileTool::kVersionTag,
                                                 CDocFileTool::kReadParts, readBack),
            1);
  EXPECT_EQ(FiguresIn(readBack), 2);
  d->FreePageSet(&readBack);
  ReleaseStgMedium(&medium);
}

TEST(SelectionRenderingWithoutDocument, NothingIsRendered) {
  ASSERT_EQ(TheDravApp().GetActiveDocument(), nullptr);
  auto* source = new COleDataSource;
  STGMEDIUM transfer{TYMED_NULL, {}, nullptr};
  EXPECT_EQ(RenderDocumentFormats(source, &transfer, FDMRECT{}), 0);
  FORMATETC request{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{TYMED_NULL, {}, nullptr};
  EXPECT_EQ(RenderNativeDocument(&transfer, &request, &medium), 0);
  EXPECT_EQ(RenderServerItemData(&transfer, &request, &medium), 0);
  source->InternalRelease();
}

}  // namespace
