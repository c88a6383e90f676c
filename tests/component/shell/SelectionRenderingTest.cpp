// The selected figures rendered for other programs: the native figure
// block, the pictures the server item draws from them and the formats that
// are not rendered.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <functional>
#include <utility>
#include <vector>

#include "ContainerFixture.h"
#include "files/DocFileTool.h"
#include "edit/DragSourceCommand.h"
#include "shell/DravServerItem.h"
#include "figures/FigureRecordTool.h"
#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "shell/SelectionRendering.h"
#include "TestSupport.h"
#include "text/StoreTextFrameEditor.h"
#include "ConverterFixture.h"
#include "bwtex/TexAttributes.h"
#include "bwfdm/FdmStore.h"
#include "com/DragDrop.h"
#include "win/Gdi.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "zidu/OleDataSource.h"

namespace {

// Renders the selected figures into the formats other programs take, and checks that the results
// hold the selection and that the document stays as it was. SetUp draws three lines and writes two
// of them as a native document into the transfer storage, which plays the selection for the Render
// functions. The drag tests take the selection from the view instead and pass it through
// CDragSourceCommand to a drop target, which reads the offered formats while the drop runs.
// TextFrameRenderingTest replaces the lines with a text frame to cover the text formats.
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
    // Made with the document's own page counts, so one slot number fits both page sets in the copy
    // below.
    ASSERT_EQ(d->CreatePageSet(&selection, d->GetPageCount(), d->GetBackPageCount()), 1);
    const shared::PageSetRecord& own = d->GetPageSet();
    // Leaving out index 1 tells the selection from the page: what is rendered from the transfer
    // source must hold 2 figures, while the page keeps 3.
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
    // The storage holds the written figures by now, so the working page set is no longer needed.
    d->FreePageSet(&selection);
  }
  void TearDown() override {
    ReleaseStgMedium(&transfer);
    HostedDocumentTest::TearDown();
    // The shared attribute objects the rendering made go with the
    // component, so later tests start from fresh ones.
    CDravControlApp& app = TheDravApp();
    // Done after the document's own teardown, and started again with the module handle the
    // application still keeps.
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
    // The page count itself is included: for a count of 1, slots 0 and 1 are added up.
    for (int slot = 0; slot <= slots; ++slot)
      total += FdmGetFigureCount(d->GetStore(), &store, slot);
    return total;
  }
  static FORMATETC Request(CLIPFORMAT format, DWORD tymed) {
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, tymed};
  }
  static CLIPFORMAT NativeFormat() {
    return static_cast<CLIPFORMAT>(
        TheDravApp().GetClipboardFormat(DravClipboardFormat::NativeDocument));
  }
  // The figures of a native figure block; -1 when it does not read back.
  int FiguresInBlock(HGLOBAL block) {
    CDravDoc* d = doc->get();
    shared::PageSetRecord readBack{};
    // The figures are read into a temporary page set in the document's store, which is freed again
    // before returning. A failure gives -1 so that it cannot be mistaken for an empty block, which
    // would give 0.
    if (d->CreatePageSet(&readBack, d->GetPageCount(), d->GetBackPageCount()) != 1) return -1;
    const int read =
        FigureRecordTool(d->GetStore()).ReadFiguresFromGlobal(block, ToStorePageSet(readBack));
    const int count = read == 1 ? FiguresIn(readBack) : -1;
    d->FreePageSet(&readBack);
    return count;
  }

  // TYMED_NULL gives ReleaseStgMedium nothing to free when SetUp stops before the storage is made.
  STGMEDIUM transfer{TYMED_NULL, {}, nullptr};
};

TEST_F(SelectionRenderingTest, NativeBlockReadsBackAsTheSelectedFiguresAndBitmapIsTheDibAgain) {
  auto* source = new COleDataSource;
  // The rectangle spans the two selected lines, from y 100 to y 300.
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
  // biHeight is negative for a top-down picture, whereas the bitmap's height is positive.
  EXPECT_EQ(shape.bmHeight, std::abs(header->biHeight));
  // Every pixel of the bitmap is the DIB's (24 bits, bottom-up).
  ASSERT_EQ(header->biBitCount, 24);
  // A 24-bit picture without a colour table has its pixels right after the header.
  const auto* bits = reinterpret_cast<const BYTE*>(header) + header->biSize;
  // Rows are padded to whole 32-bit units: a width of 5 gives 120 bits, (120 + 31) / 32 = 4 units
  // and so 16 bytes for 15 bytes of pixels.
  const int stride = ((shape.bmWidth * 24 + 31) / 32) * 4;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, bitmapMedium.hBitmap);
  int differing = 0;
  for (int y = 0; y < shape.bmHeight; ++y) {
    // With a positive height the last row is stored first, so y = 0 on the bitmap is stored row
    // bmHeight - 1.
    const BYTE* row = bits + (header->biHeight > 0 ? shape.bmHeight - 1 - y : y) * stride;
    for (int x = 0; x < shape.bmWidth; ++x) {
      const BYTE* p = row + 3 * x;
      // The stored bytes run blue, green, red, while RGB takes red first. Differences are counted,
      // so a wrong picture gives one failure and not one for each pixel.
      if (GetPixel(dc, x, y) != RGB(p[2], p[1], p[0])) ++differing;
    }
  }
  EXPECT_EQ(differing, 0);
  // The bitmap must leave the device context before the context is deleted and before
  // ReleaseStgMedium deletes the bitmap, since a selected bitmap cannot be deleted.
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
    // The transfer source holds only lines, and both text formats must be turned down without
    // filling in the medium, which leaves the caller nothing to release.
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
  // Kept as a copy, so that a page set left exchanged in the document would differ from it.
  const shared::PageSetRecord before = d->GetPageSet();
  FORMATETC dib = Request(CF_DIB, TYMED_HGLOBAL);
  STGMEDIUM medium{TYMED_NULL, {}, nullptr};
  ASSERT_EQ(RenderServerItemData(&transfer, &dib, &medium), 1);
  EXPECT_TRUE(CDravDoc::IsSamePageSet(d->GetPageSet(), before));
  EXPECT_EQ(item->GetRenderingWord(), 0);
  // The page's own three lines must be back; 2 would mean that the document still shows the
  // selection's page set.
  EXPECT_EQ(d->GetFigureCount(d->GetFirstPageIndex()), 3);
  ReleaseStgMedium(&medium);

  // A format the item refuses (it draws no metafile pictures) fails, and still the page
  // set is the document's.
  FORMATETC refused = Request(CF_METAFILEPICT, TYMED_MFPICT);
  EXPECT_EQ(RenderServerItemData(&transfer, &refused, &medium), 0);
  EXPECT_TRUE(CDravDoc::IsSamePageSet(d->GetPageSet(), before));
  // The item's rendering word must return to 0 on the failing path as well as after a success.
  EXPECT_EQ(item->GetRenderingWord(), 0);
  // A transfer source that is no native document renders nothing.
  STGMEDIUM empty{TYMED_ISTORAGE, {}, nullptr};
  empty.pstg = NewMemoryStorage();
  EXPECT_EQ(RenderServerItemData(&empty, &dib, &medium), 0);
  EXPECT_TRUE(CDravDoc::IsSamePageSet(d->GetPageSet(), before));
  ReleaseStgMedium(&empty);
}

// A container connected to the server item would take the borrowed page set
// as the item's contents: the item is released before it renders, and only
// for a presentation format.
TEST_F(SelectionRenderingTest, AConnectedServerItemIsReleasedBeforeItRendersAPresentation) {
  auto* item = dynamic_cast<CDravServerItem*>((*doc)->GetEmbeddedItem());
  ASSERT_NE(item, nullptr);
  item->SetConnected(TRUE);
  STGMEDIUM medium{TYMED_NULL, {}, nullptr};
  FORMATETC text = Request(CF_TEXT, TYMED_HGLOBAL);
  // The refused format is tried first, while the item is still connected; after the picture below
  // the connection is gone and this could no longer be checked.
  EXPECT_EQ(RenderServerItemData(&transfer, &text, &medium), 0);
  EXPECT_TRUE(item->IsConnected()) << "a refused format releases nothing";
  FORMATETC dib = Request(CF_DIB, TYMED_HGLOBAL);
  ASSERT_EQ(RenderServerItemData(&transfer, &dib, &medium), 1);
  EXPECT_FALSE(item->IsConnected());
  ReleaseStgMedium(&medium);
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
  // The stored class is compared with what the document reports, so the test does not depend on a
  // particular class id.
  EXPECT_EQ(stored, storageClass);
  CDravDoc* d = doc->get();
  shared::PageSetRecord readBack{};
  ASSERT_EQ(d->CreatePageSet(&readBack, d->GetPageCount(), d->GetBackPageCount()), 1);
  // The version tag must be the one SetUp wrote the transfer source with.
  ASSERT_EQ(d->GetFileTool()->ReadNativeDocument(medium.pstg, CDocFileTool::kVersionTag,
                                                 CDocFileTool::kReadParts, readBack),
            1);
  EXPECT_EQ(FiguresIn(readBack), 2);
  d->FreePageSet(&readBack);
  ReleaseStgMedium(&medium);
}

TEST_F(SelectionRenderingTest, TheRenderCallbackRendersEachFormatByItsKind) {
  // The case table below reads the native format's id, so the formats are registered first.
  ASSERT_TRUE(TheDravApp().RegisterClipboardFormats());
  const struct {
    CLIPFORMAT format;
    DWORD tymed;
    BOOL rendered;
  } cases[] = {
      {NativeFormat(), TYMED_HGLOBAL, TRUE},
      {CF_DIB, TYMED_HGLOBAL, TRUE},
      {(*doc)->m_cfEmbedSource, TYMED_ISTORAGE, TRUE},
      // Text goes to the text-frame editor, which converts nothing yet.
      {CF_TEXT, TYMED_HGLOBAL, FALSE},
      {CF_UNICODETEXT, TYMED_HGLOBAL, FALSE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    FORMATETC request = Request(c.format, c.tymed);
    STGMEDIUM medium{TYMED_NULL, {}, nullptr};
    // The callback gets the same transfer source for each case and picks the renderer by the
    // requested format alone.
    EXPECT_EQ(RenderDataCallback(&transfer, &request, &medium), c.rendered);
    if (c.rendered) EXPECT_EQ(medium.tymed, c.tymed);
    if (c.format == NativeFormat() && c.rendered) EXPECT_EQ(FiguresInBlock(medium.hGlobal), 2);
    // Does nothing for the refused formats, whose medium is still TYMED_NULL.
    ReleaseStgMedium(&medium);
  }
}

// A program's drop target that reads what the dropped data offers.
class ReadingDropTarget final : public IDropTarget {
 public:
  explicit ReadingDropTarget(std::function<void(IDataObject*)> read) : read_(std::move(read)) {}
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed because the object is a local variable of the test and must not be
  // deleted by a Release. It therefore has to outlive its registration as a drop target.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject* data, DWORD, POINTL, DWORD* effect) override {
    ++drops;
    // The data is read during the drop itself, as no reference to the object is kept for later.
    read_(data);
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  int drops = 0;

 private:
  std::function<void(IDataObject*)> read_;
};

LRESULT DropWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Drags the document's selection out of its view onto a window of another
// program whose drop target is target; the drop effect.
int DragSelectionToOtherProgram(CDravDoc* d, ReadingDropTarget* target) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DropWindowProc;
  wc.lpszClassName = u"BwRenderingDropWindow";
  // The result is not checked: the class stays registered within the process, so on a later call
  // this fails and the window is created from the earlier registration.
  RegisterClassExW(&wc);
  HWND other = CreateWindowExW(0, u"BwRenderingDropWindow", u"", WS_POPUP | WS_VISIBLE, 900, 100,
                               100, 100, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(RegisterDragDrop(other, target), S_OK);
  // The button goes down and up again over the other program's window.
  BwFeedMouseMove(950, 150);
  BwFeedMouseButton(VK_LBUTTON, true);
  // Dispatched at once, so that the button counts as pressed when the drag starts.
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  // This move and the button's release are left in the queue for the drag's own loop, which ends
  // with a drop when it meets the release. Dispatching them here would leave the button up before
  // the drag begins.
  BwFeedMouseMove(960, 150);
  BwFeedMouseButton(VK_LBUTTON, false);
  CDragSourceCommand command(d);
  int effect = 0;
  d->GetSelectionManager()->DragSelection(command, &effect);
  // The registration ends before the window is destroyed and before the caller's target goes out
  // of scope.
  RevokeDragDrop(other);
  DestroyWindow(other);
  return effect;
}

TEST_F(SelectionRenderingTest, DraggedFiguresReachAnotherProgramInTheRenderedFormats) {
  ASSERT_TRUE(TheDravApp().RegisterClipboardFormats());
  CDravDoc* d = doc->get();
  CSelectionManager* selection = d->GetSelectionManager();
  ASSERT_NE(selection, nullptr);
  // All three lines are selected in the view, so the dropped block must hold 3 figures, unlike the
  // 2 of the transfer source.
  ASSERT_GT(selection->SelectAllOnPage(static_cast<int16_t>(d->GetFirstPageIndex()), 0xFFFF, 0), 0);

  // Each starting value is one the checks below reject, so a target that was never asked, or a
  // request that failed, shows up. For the text this is S_OK, because there a refusal is expected.
  int nativeFigures = -1;
  DWORD storageMedium = TYMED_NULL;
  DWORD bitmapMedium = TYMED_NULL;
  HRESULT text = S_OK;
  ReadingDropTarget target([&](IDataObject* data) {
    FORMATETC native = Request(NativeFormat(), TYMED_HGLOBAL);
    STGMEDIUM medium{};
    if (data->GetData(&native, &medium) == S_OK) {
      nativeFigures = FiguresInBlock(medium.hGlobal);
      ReleaseStgMedium(&medium);
    }
    FORMATETC storageRequest = Request(d->m_cfEmbedSource, TYMED_ISTORAGE);
    if (data->GetData(&storageRequest, &medium) == S_OK) {
      storageMedium = medium.tymed;
      ReleaseStgMedium(&medium);
    }
    FORMATETC bitmap = Request(CF_BITMAP, TYMED_GDI);
    if (data->GetData(&bitmap, &medium) == S_OK) {
      bitmapMedium = medium.tymed;
      ReleaseStgMedium(&medium);
    }
    FORMATETC plain = Request(CF_TEXT, TYMED_HGLOBAL);
    text = data->GetData(&plain, &medium);
  });
  const int effect = DragSelectionToOtherProgram(d, &target);

  EXPECT_EQ(target.drops, 1);
  EXPECT_EQ(effect, DROPEFFECT_COPY);
  EXPECT_EQ(nativeFigures, 3);
  EXPECT_EQ(storageMedium, static_cast<DWORD>(TYMED_ISTORAGE));
  EXPECT_EQ(bitmapMedium, static_cast<DWORD>(TYMED_GDI));
  EXPECT_NE(text, S_OK);
  // A copy keeps the figures.
  EXPECT_EQ(d->GetFigureCount(d->GetFirstPageIndex()), 3);
}

TEST(SelectionRenderingWithoutDocument, NothingIsRendered) {
  // No fixture is used, so the test first makes sure that no earlier one left a document active.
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


// A text frame of Japanese and Latin text in two sizes, the Japanese bold
// and red, the Latin blue, over two paragraphs, in place of the fixture's
// lines: selected in the view and dragged to another program, its text
// reaches it in the three text formats.
class TextFrameRenderingTest : public SelectionRenderingTest {
 protected:
  // With 1016 units to the inch of 72 points, 12 points are 1016 * 12 / 72 = 169.3, cut to 169,
  // and 24 points are 338.7, cut to 338.
  static constexpr int kSmall = 169;  // 12 pt
  static constexpr int kLarge = 338;  // 24 pt

  void SetUp() override {
    // The transfer source made there still holds two lines; the drag does not need it, since it
    // works from the view's selection.
    SelectionRenderingTest::SetUp();
    CDravDoc* d = doc->get();
    const int page = d->GetFirstPageIndex();
    const shared::PageSetRecord own = d->GetPageSet();
    // Deleted from the highest index down, so that the remaining figures keep their indexes.
    for (int n = 2; n >= 0; --n) ASSERT_TRUE(d->DeleteFigureFrom(&own, page, n));
    CStoreTextFrameEditor maker(d, d->GetStore(), &own);
    maker.SetPageSlot(page);
    uint8_t* r = maker.WorkRecord();
    r[0] = 1;                         // plane 1
    shared::PutU16LE(r + 2, 0x6016);  // kind 22
    // Writes the frame's rectangle as 0, 0, 8000, 8000 from offset 8 on.
    for (int i = 0; i < 4; ++i) shared::PutI32LE(r + 8 + 4 * i, (i < 2 ? 0 : 8000));
    shared::PutU16LE(r + 52, kSmall);
    shared::PutU16LE(r + 54, 1);
    shared::PutU16LE(r + 36, 1);  // horizontal writing
    int japanese = -1;
    int latin = -1;
    // The fonts are added first because the record and the characters name them by the index
    // handed back here. The description is a temporary that lasts until the end of the statement,
    // long enough for the call.
    ASSERT_EQ(maker.AddFont(Face(u"ＭＳ 明朝,標準").data(), &japanese), 1);
    ASSERT_EQ(maker.AddFont(Face(u"DejaVu Serif,標準").data(), &latin), 1);
    shared::PutI16LE(r + 40, static_cast<int16_t>(japanese));
    shared::PutI16LE(r + 44, static_cast<int16_t>(latin));
    uint8_t end[20] = {};
    shared::PutU16LE(end + 6, kSmall);
    uint8_t font[4] = {};
    maker.SetCurrentAttributes(end, font);
    maker.ResetText();
    struct Piece {
      std::u16string text;
      int size;
      bool bold;
      uint32_t colour;
      int font;
    };
    // The colours have red in the lowest byte, so 0x0000FF is red and 0xFF0000 blue. The lone \r
    // ends the first paragraph.
    const Piece pieces[] = {{u"漢字", kSmall, true, 0x0000FF, japanese},
                            {u"ab", kLarge, false, 0xFF0000, latin},
                            {u"\r", kSmall, false, 0, japanese},
                            {u"cd", kSmall, false, 0, latin}};
    std::u16string units;
    std::vector<uint8_t> attrs, fonts;
    // Builds three parallel arrays with one entry per character: a UTF-16 unit, 20 bytes of
    // attributes and 4 bytes of font. The seven characters here give 140 and 28 bytes, and the
    // arrays must stay in step for InsertRange.
    for (const Piece& piece : pieces) {
      for (char16_t c : piece.text) {
        uint8_t a[20] = {};
        shared::PutU16LE(a + 4, piece.bold ? 0x8000 : 0);
        shared::PutU16LE(a + 6, static_cast<uint16_t>(piece.size));
        shared::PutU32LE(a + 12, piece.colour);
        uint8_t f[4] = {};
        shared::PutI16LE(f, static_cast<int16_t>(piece.font));
        units += c;
        attrs.insert(attrs.end(), a, a + 20);
        fonts.insert(fonts.end(), f, f + 4);
      }
    }
    // Positions count from 1, so this inserts at the start of the emptied text; the answer is the
    // number of units taken.
    ASSERT_EQ(maker.InsertRange(1, static_cast<int>(units.size()), units.data(), attrs.data(),
                                fonts.data()),
              static_cast<int>(units.size()));
    ASSERT_EQ(maker.StoreFrameText(0), 0);
    ASSERT_EQ(d->GetFigureCount(page), 1);
  }
  static std::array<uint8_t, kTexFontDescriptionBytes> Face(const char16_t* text) {
    std::array<uint8_t, kTexFontDescriptionBytes> d{};
    EXPECT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(text), d.data()), 1);
    return d;
  }
};

// The characters another RTF reader finds in rtf: unrtf's HTML form (its
// plain-text form writes no characters outside ASCII), tags and line ends
// left out, numeric references decoded.
std::u16string UnrtfCharacters(const std::string& rtf) {
  const std::filesystem::path file = std::filesystem::path(testsupport::TempRoot()) / "frame.rtf";
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // the other program opens it.
  std::ofstream(file, std::ios::binary) << rtf;
  const testsupport::ProgramResult run = testsupport::RunProgram({"unrtf", "--html", file.string()});
  std::filesystem::remove(file);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const size_t body = run.output.find("<body>");
  const size_t bodyEnd = run.output.find("</body>");
  if (body == std::string::npos || bodyEnd == std::string::npos) return u"";
  std::u16string text;
  // Starts 6 characters on, just past "<body>" itself.
  for (size_t i = body + 6; i < bodyEnd;) {
    if (run.output[i] == '<') {
      i = run.output.find('>', i) + 1;
    } else if (run.output.compare(i, 2, "&#") == 0) {
      const size_t semicolon = run.output.find(';', i);
      // For "&#28450;" the five digits between "&#" and the semicolon give 28450, which is U+6F22,
      // the first character of the frame.
      text += static_cast<char16_t>(std::stoi(run.output.substr(i + 2, semicolon - i - 2)));
      i = semicolon + 1;
    } else {
      if (run.output[i] != '\n') text += static_cast<char16_t>(run.output[i]);
      ++i;
    }
  }
  return text;
}

TEST_F(TextFrameRenderingTest, ADraggedTextFrameReachesAnotherProgramAsItsText) {
  ASSERT_TRUE(TheDravApp().RegisterClipboardFormats());
  CDravDoc* d = doc->get();
  ASSERT_EQ(d->GetSelectionManager()->SelectAllOnPage(
                static_cast<int16_t>(d->GetFirstPageIndex()), 0xFFFF, 0),
            1);
  const auto richText =
      static_cast<CLIPFORMAT>(TheDravApp().GetClipboardFormat(DravClipboardFormat::RichText));
  std::string rtf, unicode, multibyte;
  ReadingDropTarget target([&](IDataObject* data) {
    for (auto [format, out] : {std::pair{richText, &rtf}, std::pair{CLIPFORMAT{CF_UNICODETEXT}, &unicode},
                               std::pair{CLIPFORMAT{CF_TEXT}, &multibyte}}) {
      FORMATETC request = Request(format, TYMED_HGLOBAL);
      STGMEDIUM medium{};
      // A refused format leaves its string empty, and the checks after the drop then fail on it.
      if (data->GetData(&request, &medium) != S_OK) continue;
      *out = BlockBytes(medium.hGlobal);
      ReleaseStgMedium(&medium);
    }
  });
  EXPECT_EQ(DragSelectionToOtherProgram(d, &target), DROPEFFECT_COPY);
  ASSERT_EQ(target.drops, 1);

  // The frame's single \r must arrive as \r\n. That makes 8 units, or 16 bytes, followed by a
  // two-byte terminator.
  const std::u16string wide = u"漢字ab\r\ncd";
  EXPECT_EQ(unicode, std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2) +
                         std::string(2, '\0'));
  // The two Japanese characters take two Shift-JIS bytes each, so 4 + 2 + 2 + 2 and the terminator
  // make 11; the explicit length keeps that final zero. The literal is split after \x9a because
  // "ab" would otherwise be read as more hex digits.
  EXPECT_EQ(multibyte, std::string("\x8a\xbf\x8e\x9a" "ab\r\ncd\0", 11));
  ASSERT_FALSE(rtf.empty());
  ASSERT_EQ(rtf.back(), '\0');
  // The block ends with a zero that is not part of the RTF, so it is taken off before either
  // reader gets the text.
  rtf.pop_back();
  // The paragraph break is missing here because it comes out as a tag or line end, which
  // UnrtfCharacters drops.
  EXPECT_EQ(UnrtfCharacters(rtf), u"漢字abcd");

  // Read back by the component's own reader: the characters, sizes, bold,
  // colours and the paragraphs' format runs.
  const std::array<uint8_t, 72> frame{};
  ConvertedText back;
  EXPECT_EQ(ReadRtfInto(rtf, frame.data(), &back), 1);
  const std::u16string text = back.Text();
  // Each paragraph opens with this run of six units. The first text therefore stands at 6 to 9,
  // its \r at 10, the second run at 11 to 16 and "cd" at 17 and 18, which are the positions
  // checked below.
  const std::u16string run{30, 6, 0x0302, 0, 6, 30};
  EXPECT_EQ(text, run + u"漢字ab\r" + run + u"cd");
  struct Expected {
    uint32_t at;
    unsigned size;
    unsigned weight;
    uint32_t colour;
  };
  // Bold reads back as weight 4 and plain text as 0. The runs and the paragraph end are not
  // checked for attributes.
  for (const Expected& e : {Expected{6, kSmall, 4, 0x0000FF}, Expected{7, kSmall, 4, 0x0000FF},
                            Expected{8, kLarge, 0, 0xFF0000}, Expected{9, kLarge, 0, 0xFF0000},
                            Expected{17, kSmall, 0, 0}, Expected{18, kSmall, 0, 0}}) {
    const textconv::CharAttr attr = back.Attr(e.at);
    EXPECT_EQ(attr.Size(), e.size) << e.at;
    EXPECT_EQ(attr.Weight(), e.weight) << e.at;
    EXPECT_EQ(attr.TextColour(), e.colour) << e.at;
  }
}

}  // namespace
