// The pane's feedback around the pointer: the effects of drops, the input
// method's state across the view's focus, and the hover palette.
#include <gtest/gtest.h>

#include "OleItemFixture.h"
#include "PaneFixture.h"
#include "RecordBuilders.h"
#include "com/DragDrop.h"
#include "com/Moniker.h"
#include "com/Storage.h"
#include "edit/UndoManager.h"
#include "geometry/RectGeometry.h"
#include "interaction/DropTargetHelper.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "shell/OleItems.h"
#include "text/TextFrameEditor.h"
#include "win/Input.h"
#include "win/Timer.h"
#include "zemalib/Zema.h"
#include "zidu/OleDataSource.h"

namespace {

using panetest::PaneTest;

// A drop's element of one page slot: the slot count 1, no figure in slot 0,
// then the records of slot 1, each as {u32 length, mark and three zero
// bytes, the record, zeros to a multiple of 4}.
std::vector<uint8_t> DropElement(const std::vector<std::vector<uint8_t>>& records) {
  std::vector<uint8_t> out(12, 0);
  shared::PutU32LE(out.data(), 1);
  shared::PutU32LE(out.data() + 8, static_cast<uint32_t>(records.size()));
  for (const std::vector<uint8_t>& r : records) {
    const size_t head = out.size();
    out.resize(head + 8, 0);
    shared::PutU32LE(out.data() + head, static_cast<uint32_t>(r.size()));
    out.insert(out.end(), r.begin(), r.end());
    out.resize((out.size() + 3) / 4 * 4, 0);
  }
  return out;
}

class EditPaneFeedbackTest : public PaneTest {
 protected:
  void SetUp() override {
    PaneTest::SetUp();
    state_.Reset(BwResetInput);
    state_.AtEnd([this] { view->SetPageDisplayView(0); });
    state_.AtEnd([this] {
      for (COleDataSource* source : sources_) source->InternalRelease();
    });
    SizePane(pane, 300, 240);
    panetest::FirstPaint(pane);
    ASSERT_EQ(panetest::ShowPageCorner(pane, CEditPane::kSpecialZoomActualSize), 1);
    ASSERT_TRUE(TheDravApp().RegisterClipboardFormats());
  }

  // A data object offering each format, in a small memory block or a
  // storage.
  IDataObject* Offering(std::initializer_list<std::pair<UINT, DWORD>> formats) {
    auto* source = new COleDataSource;
    sources_.push_back(source);
    for (const auto& [format, medium] : formats) {
      FORMATETC etc{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, medium};
      STGMEDIUM m{};
      m.tymed = medium;
      if (medium == TYMED_ISTORAGE) {
        ILockBytes* bytes = nullptr;
        EXPECT_EQ(CreateILockBytesOnHGlobal(nullptr, TRUE, &bytes), S_OK);
        EXPECT_EQ(StgCreateDocfileOnILockBytes(
                      bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &m.pstg),
                  S_OK);
        bytes->Release();
      } else {
        m.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 4);
      }
      source->CacheData(static_cast<CLIPFORMAT>(format), &m, &etc);
    }
    return static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject));
  }
  // A data object offering the component's older document: a transfer
  // block of the element's bytes.
  IDataObject* OfferingFigures(const std::vector<uint8_t>& element) {
    auto* source = new COleDataSource;
    sources_.push_back(source);
    const auto format = static_cast<CLIPFORMAT>(Own(DravClipboardFormat::NativeDocument));
    FORMATETC etc{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    m.tymed = TYMED_HGLOBAL;
    m.hGlobal = GlobalAlloc(GMEM_MOVEABLE, element.size() + 4);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(m.hGlobal));
    shared::PutU32LE(bytes, static_cast<uint32_t>(element.size()));
    std::copy(element.begin(), element.end(), bytes + 4);
    GlobalUnlock(m.hGlobal);
    source->CacheData(format, &m, &etc);
    return static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject));
  }
  // A data object offering text alone, as UTF-16 with its terminating
  // zero.
  IDataObject* OfferingText(std::u16string_view text) {
    auto* source = new COleDataSource;
    sources_.push_back(source);
    FORMATETC etc{CF_UNICODETEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM m{};
    m.tymed = TYMED_HGLOBAL;
    m.hGlobal = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * 2);
    auto* bytes = static_cast<uint8_t*>(GlobalLock(m.hGlobal));
    for (size_t i = 0; i <= text.size(); ++i) {
      shared::PutU16LE(bytes + 2 * i, i < text.size() ? text[i] : 0);
    }
    GlobalUnlock(m.hGlobal);
    source->CacheData(CF_UNICODETEXT, &m, &etc);
    return static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject));
  }
  UINT Own(DravClipboardFormat f) const { return TheDravApp().GetClipboardFormat(f); }
  POINT ScreenOnPage() const {
    const RECT page = pane->GetPageClientRect();
    POINT at{std::max<LONG>(page.left, 0) + 20, std::max<LONG>(page.top, 0) + 20};
    ClientToScreen(pane->m_hWnd, &at);
    return at;
  }
  POINT ScreenOnDesk() const {
    // The page is shown from its corner: the desk lies beyond its right
    // edge, so the test zooms out until it shows.
    const RECT page = pane->GetPageClientRect();
    POINT at{page.right + 15, 20};
    ClientToScreen(pane->m_hWnd, &at);
    return at;
  }

  std::vector<COleDataSource*> sources_;
};

// Ctrl and Shift ask for a link, which is never made over the component's
// own figure data: there they make a copy.
TEST_F(EditPaneFeedbackTest, DropEffectsFollowTheKeysAndTheLinkFlag) {
  IDataObject* image = Offering({{CF_DIB, TYMED_HGLOBAL}});
  IDataObject* ownFigures = OfferingFigures(DropElement({figtest::Line(0, 0, 400, 0)}));
  IDataObject* oleObject =
      Offering({{doc->m_cfEmbedSource, TYMED_ISTORAGE}, {doc->m_cfLinkSource, TYMED_HGLOBAL}});
  IDataObject* nothing = Offering({{RegisterClipboardFormatW(u"Nobody's format"), TYMED_HGLOBAL}});
  const DWORD ctrlShift = MK_CONTROL | MK_SHIFT;
  const struct {
    IDataObject* data;
    DWORD keys;
    DWORD effect;
  } cases[] = {
      {nothing, 0, DROPEFFECT_NONE},
      {nothing, ctrlShift, DROPEFFECT_NONE},
      {image, 0, DROPEFFECT_MOVE},
      {image, MK_CONTROL, DROPEFFECT_COPY},
      {image, ctrlShift, DROPEFFECT_LINK},
      {ownFigures, ctrlShift, DROPEFFECT_COPY},
      {ownFigures, MK_CONTROL, DROPEFFECT_COPY},
      {ownFigures, MK_SHIFT, DROPEFFECT_MOVE},
      {oleObject, ctrlShift, DROPEFFECT_LINK},
  };
  const POINT at = ScreenOnPage();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "keys " << c.keys << " effect " << c.effect);
    EXPECT_EQ(pane->DragEnter(c.data, c.keys, at), c.effect);
    EXPECT_EQ(pane->DragOver(c.keys, at), c.effect);
    pane->DragLeave();
  }
  EXPECT_FALSE(doc->GetDropHandler()->AllowsLink(ownFigures));
  EXPECT_TRUE(doc->GetDropHandler()->AllowsLink(oleObject));
}

// Own figures dropped with Ctrl and Shift are copied, not linked.
TEST_F(EditPaneFeedbackTest, OwnFiguresDroppedWithCtrlAndShiftAreCopied) {
  IDataObject* ownFigures = OfferingFigures(DropElement({figtest::Line(0, 0, 400, 0)}));
  const DWORD ctrlShift = MK_CONTROL | MK_SHIFT;
  const int page = pane->GetCurrentPage();
  const int before = doc->GetFigureCount(page);
  const POINT at = ScreenOnPage();
  ASSERT_EQ(pane->DragEnter(ownFigures, ctrlShift, at), static_cast<DWORD>(DROPEFFECT_COPY));
  ASSERT_EQ(pane->DragOver(ctrlShift, at), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(pane->Drop(ownFigures, ctrlShift, at), static_cast<DWORD>(DROPEFFECT_COPY));
  EXPECT_EQ(doc->GetFigureCount(page), before + 1);
}

TEST_F(EditPaneFeedbackTest, DataOutsideTheVisibleRectangleIsNotAccepted) {
  IDataObject* image = Offering({{CF_DIB, TYMED_HGLOBAL}});
  ASSERT_EQ(pane->DragEnter(image, 0, ScreenOnPage()), DROPEFFECT_MOVE);
  RECT window{};
  GetWindowRect(pane->m_hWnd, &window);
  EXPECT_EQ(pane->DragOver(0, POINT{window.right + 200, window.bottom + 200}), DROPEFFECT_NONE);
  pane->DragLeave();
  EXPECT_EQ(pane->DragOver(0, ScreenOnPage()), DROPEFFECT_NONE);
}

// Figures dragged in from another document arrive centred where the drop
// put the centre of their common bounding box, selected, in one undo group.
TEST_F(EditPaneFeedbackTest, DroppedFiguresArriveCentredOnTheDropPointInOneUndoGroup) {
  std::vector<std::vector<uint8_t>> lines = {figtest::Line(-1000, -1000, 600, -1000),
                                             figtest::Line(-1000, 200, 600, 600)};
  IDataObject* figures = OfferingFigures(DropElement(lines));
  RECT first{};
  RECT second{};
  ASSERT_TRUE(doc->GetRecordBounds(lines[0].data(), &first, 0));
  ASSERT_TRUE(doc->GetRecordBounds(lines[1].data(), &second, 0));
  const POINT centre{
      MiddleOf(std::min(first.left, second.left), std::max(first.right, second.right)),
      MiddleOf(std::min(first.top, second.top), std::max(first.bottom, second.bottom))};
  const int page = pane->GetCurrentPage();
  const int before = doc->GetFigureCount(page);
  const POINT at = ScreenOnPage();
  CDropTargetHelper* helper = doc->GetDropHandler();
  ASSERT_EQ(pane->DragEnter(figures, 0, at), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(helper->GetFiguresCentre().x, centre.x);
  EXPECT_EQ(helper->GetFiguresCentre().y, centre.y);
  ASSERT_EQ(pane->DragOver(0, at), static_cast<DWORD>(DROPEFFECT_MOVE));
  ASSERT_EQ(pane->Drop(figures, 0, at), static_cast<DWORD>(DROPEFFECT_MOVE));
  const POINT dropped = helper->GetPoint();
  ASSERT_EQ(doc->GetFigureCount(page), before + 2);
  RECT all{};
  for (int i = 0; i < 2; ++i) {
    std::vector<uint8_t> record(512);
    ASSERT_GT(doc->ReadFigure(page, before + i, record.data(), 512, FDM_PART_WHOLE), 0);
    RECT box{};
    ASSERT_TRUE(doc->GetRecordBounds(record.data(), &box, 0));
    all = i == 0 ? box
                 : RECT{std::min(all.left, box.left), std::min(all.top, box.top),
                        std::max(all.right, box.right), std::max(all.bottom, box.bottom)};
  }
  EXPECT_EQ(MiddleOf(all.left, all.right), dropped.x);
  EXPECT_EQ(MiddleOf(all.top, all.bottom), dropped.y);
  EXPECT_EQ(doc->GetSelectionManager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 2);
  doc->GetUndoManager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), before);
}

// Text dropped on the page goes into a new text frame whose corner is the
// drop point, selected, in one undo group.
TEST_F(EditPaneFeedbackTest, DroppedTextMakesANewFrameAtTheDropPoint) {
  IDataObject* text = OfferingText(u"ドロップ");
  const int page = pane->GetCurrentPage();
  const int before = doc->GetFigureCount(page);
  const int groups = doc->GetUndoManager()->GetHistoryCount();
  const POINT at = ScreenOnPage();
  ASSERT_NE(pane->DragEnter(text, 0, at), static_cast<DWORD>(DROPEFFECT_NONE));
  ASSERT_NE(pane->DragOver(0, at), static_cast<DWORD>(DROPEFFECT_NONE));
  ASSERT_NE(pane->Drop(text, 0, at), static_cast<DWORD>(DROPEFFECT_NONE));
  const POINT dropped = doc->GetDropHandler()->GetPoint();
  ASSERT_EQ(doc->GetFigureCount(page), before + 1);
  std::vector<uint8_t> frame(shared::kMaxCompositeBytes);
  ASSERT_GT(
      doc->ReadFigure(page, before, frame.data(), static_cast<int>(frame.size()), FDM_PART_WHOLE),
      0);
  EXPECT_EQ(shared::ReadU16LE(frame.data() + 2) & 0x1F, 22) << "a text frame";
  EXPECT_EQ(shared::ReadI32LE(frame.data() + 8), dropped.x);
  EXPECT_EQ(shared::ReadI32LE(frame.data() + 12), dropped.y);
  CTextFrameEditor reader(doc);
  ASSERT_TRUE(reader.OpenFrameAt(page, before, 3));
  std::u16string units(static_cast<size_t>(std::max(0, reader.CharCount() - 1)), u'\0');
  reader.ReadChars(1, static_cast<int>(units.size()), units.data());
  reader.EndEditing(3);
  EXPECT_EQ(units, u"ドロップ");
  EXPECT_EQ(doc->GetSelectionManager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 1);
  EXPECT_EQ(doc->GetUndoManager()->GetHistoryCount(), groups + 1);
  doc->GetUndoManager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), before);
}

// A drop onto a document window the user has not clicked into: the
// document has no active view, and the figures land on the pane dropped on.
TEST_F(EditPaneFeedbackTest, FiguresDroppedOnADocumentWithoutAnActiveViewArriveOnThatPane) {
  IDataObject* figures = OfferingFigures(
      DropElement({figtest::Line(-1000, -1000, 600, -1000), figtest::Line(0, 0, 400, 0)}));
  state_.AtEnd([this] { doc->SetActiveView(view); });
  doc->SetActiveView(nullptr);
  const int page = pane->GetCurrentPage();
  const int before = doc->GetFigureCount(page);
  const POINT at = ScreenOnPage();
  ASSERT_EQ(pane->DragEnter(figures, 0, at), static_cast<DWORD>(DROPEFFECT_MOVE));
  ASSERT_EQ(pane->DragOver(0, at), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(pane->Drop(figures, 0, at), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(doc->GetFigureCount(page), before + 2);
  EXPECT_EQ(doc->GetSelectionManager()->GetSelectionCount(CSelectionManager::kCurrentSlot), 2);
  doc->GetUndoManager()->Undo(0);
  EXPECT_EQ(doc->GetFigureCount(page), before);
}

// Native figures from another program whose records do not fit their bytes
// or the kind limits are refused whole: no effect, nothing dropped.
TEST_F(EditPaneFeedbackTest, AMalformedFigureDropIsRefusedWhole) {
  std::vector<uint8_t> longer = figtest::Line(0, 0, 400, 0);
  shared::PutU16LE(longer.data() + 4, 40);  // says 40 bytes, holds 32
  std::vector<uint8_t> tooLong(6600, 0);
  const std::vector<uint8_t> line = figtest::Line(0, 0, 400, 0);
  std::copy(line.begin(), line.end(), tooLong.begin());
  shared::PutU16LE(tooLong.data() + 4, 6600);
  const struct {
    const char* what;
    std::vector<uint8_t> element;
  } cases[] = {
      {"a record longer than its bytes", DropElement({line, longer})},
      {"a line past its kind's limit", DropElement({line, tooLong})},
      {"an entry past the data",
       [&] {
         std::vector<uint8_t> e = DropElement({line});
         shared::PutU32LE(e.data() + 12, 5000);
         return e;
       }()},
  };
  const int page = pane->GetCurrentPage();
  const int before = doc->GetFigureCount(page);
  const POINT at = ScreenOnPage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IDataObject* data = OfferingFigures(c.element);
    EXPECT_EQ(pane->DragEnter(data, 0, at), static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(pane->DragOver(0, at), static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(pane->Drop(data, 0, at), static_cast<DWORD>(DROPEFFECT_NONE));
    EXPECT_EQ(doc->GetFigureCount(page), before);
  }
}

TEST_F(EditPaneFeedbackTest, WhileTheModeRefusesDropsNothingIsAccepted) {
  IDataObject* image = Offering({{CF_DIB, TYMED_HGLOBAL}});
  IDataObject* figures = OfferingFigures(DropElement({figtest::Line(0, 0, 400, 0)}));
  panetest::RecordingMode* mode = InstallMode(1);
  ASSERT_NE(mode, nullptr);
  for (int accepts : {1, 0}) {
    mode->acceptsDrop = accepts;
    for (IDataObject* data : {image, figures}) {
      EXPECT_EQ(pane->DragEnter(data, 0, ScreenOnPage()),
                static_cast<DWORD>(accepts ? DROPEFFECT_MOVE : DROPEFFECT_NONE));
      pane->DragLeave();
    }
  }
}

TEST_F(EditPaneFeedbackTest, ADropOutsideThePaneOnlyBeeps) {
  IDataObject* figures = OfferingFigures(DropElement({figtest::Line(0, 0, 400, 0)}));
  const int page = pane->GetCurrentPage();
  const int before = doc->GetFigureCount(page);
  ASSERT_EQ(pane->DragEnter(figures, 0, ScreenOnPage()), static_cast<DWORD>(DROPEFFECT_MOVE));
  RECT window{};
  GetWindowRect(pane->m_hWnd, &window);
  const unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(pane->Drop(figures, 0, POINT{window.right + 200, window.bottom + 200}),
            static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(doc->GetFigureCount(page), before);
}

// Ctrl and Shift over an object that can be linked drop a link to its
// source; Ctrl alone embeds it.
TEST_F(EditPaneFeedbackTest, ACtrlShiftDropOfALinkableObjectInsertsALink) {
  DWORD cookie = 0;
  ASSERT_EQ(S_OK, RegisterStandInEmbedServer(&cookie));
  state_.AtEnd([cookie] { CoRevokeClassObject(cookie); });
  const std::u16string file = ole_item_test::WriteObjectFile("drop-link-source.stg", "dropped");
  auto* source = new COleDataSource;
  sources_.push_back(source);
  {
    const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Embed Source"));
    FORMATETC etc{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTORAGE};
    STGMEDIUM m{};
    m.tymed = TYMED_ISTORAGE;
    ASSERT_EQ(S_OK, StgOpenStorage(file.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE,
                                   nullptr, 0, &m.pstg));
    source->CacheData(format, &m, &etc);
  }
  {
    const auto format = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Link Source"));
    FORMATETC etc{format, nullptr, DVASPECT_CONTENT, -1, TYMED_ISTREAM};
    STGMEDIUM m{};
    m.tymed = TYMED_ISTREAM;
    ASSERT_EQ(S_OK, CreateStreamOnHGlobal(nullptr, TRUE, &m.pstm));
    IMoniker* moniker = nullptr;
    ASSERT_EQ(S_OK, CreateFileMoniker(file.c_str(), &moniker));
    ASSERT_EQ(S_OK, OleSaveToStream(moniker, m.pstm));
    moniker->Release();
    source->CacheData(format, &m, &etc);
  }
  auto* data = static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject));
  CDravItemContainer* items = doc->GetItemContainer();
  const struct {
    DWORD keys;
    DWORD effect;
    int32_t kind;
  } cases[] = {
      {MK_CONTROL | MK_SHIFT, DROPEFFECT_LINK, OleItemKindLink},
      {MK_CONTROL, DROPEFFECT_COPY, OleItemKindEmbed},
  };
  const POINT at = ScreenOnPage();
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "keys " << c.keys);
    const size_t before = items->GetItemCount();
    ASSERT_EQ(pane->DragEnter(data, c.keys, at), c.effect);
    ASSERT_EQ(pane->DragOver(c.keys, at), c.effect);
    EXPECT_EQ(pane->Drop(data, c.keys, at), c.effect);
    ASSERT_EQ(items->GetItemCount(), before + 1);
    EXPECT_EQ(GetOleItemKind(items->GetItemList().back()), c.kind);
  }
}

// What the pane shows at a document point, as its window holds it.
COLORREF PixelAt(CEditPane* pane, POINT doc) {
  HDC dc = GetDC(pane->m_hWnd);
  const COLORREF colour = GetPixel(dc, pane->DocToClientX(doc.x), pane->DocToClientY(doc.y));
  ReleaseDC(pane->m_hWnd, dc);
  return colour;
}

// The component's own figures show themselves at the cursor, centred on
// their common bounding box, follow it and go when the drag leaves.
TEST_F(EditPaneFeedbackTest, OwnFiguresShowThemselvesAtTheCursorCentredOnTheirBox) {
  // A horizontal line and a short one below it: their box's centre lies on
  // neither, the long line passes 100 units above it.
  IDataObject* figures = OfferingFigures(DropElement(
      {figtest::Line(-1000, -1100, 600, -1100), figtest::Line(-300, -900, -100, -900)}));
  // Well inside the page, clear of its margin lines.
  const POINT corner = ScreenOnPage();
  const POINT first{corner.x + 60, corner.y + 70};
  const POINT second{first.x + 80, first.y + 60};
  auto docOf = [&](POINT screen) {
    POINT p = screen;
    ScreenToClient(pane->m_hWnd, &p);
    return POINT{pane->ClientToDocX(p.x), pane->ClientToDocY(p.y)};
  };
  // On the long line, 100 units above the centre and 300 to its right.
  auto onLine = [&](POINT centre) { return POINT{centre.x + 300, centre.y - 100}; };
  const POINT atFirst = onLine(docOf(first));
  const POINT atSecond = onLine(docOf(second));
  const COLORREF page = PixelAt(pane, atFirst);
  ASSERT_EQ(PixelAt(pane, atSecond), page);
  const size_t overlays = doc->GetOverlayManager()->GetCount();

  ASSERT_EQ(pane->DragEnter(figures, 0, first), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(PixelAt(pane, atFirst), page);  // nothing shown before the drag moves
  ASSERT_EQ(pane->DragOver(0, first), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_NE(PixelAt(pane, atFirst), page);
  EXPECT_EQ(PixelAt(pane, docOf(first)), page);  // the centre lies on no figure
  ASSERT_EQ(pane->DragOver(0, second), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(PixelAt(pane, atFirst), page);
  EXPECT_NE(PixelAt(pane, atSecond), page);
  pane->DragLeave();
  EXPECT_EQ(PixelAt(pane, atSecond), page);
  EXPECT_EQ(doc->GetOverlayManager()->GetCount(), overlays);
}

// An object shows a rectangle of its size held at its grab point: the
// object descriptor's, else the picture's own size and its centre; sizes
// and points in 0.01 mm become document units at 0.4, rounded, and a grab
// point below 1 becomes half the size.
TEST_F(EditPaneFeedbackTest, AnObjectShowsARectangleOfItsSizeHeldAtItsGrabPoint) {
  const auto descriptorFormat =
      static_cast<CLIPFORMAT>(RegisterClipboardFormatW(u"Object Descriptor"));
  auto offering = [&](bool descriptor, SIZE size, POINT grab, SIZE pixels) {
    auto* source = new COleDataSource;
    sources_.push_back(source);
    FORMATETC dibEtc{CF_DIB, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM dib{};
    dib.tymed = TYMED_HGLOBAL;
    dib.hGlobal = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(BITMAPINFOHEADER));
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib.hGlobal));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = pixels.cx;
    header->biHeight = pixels.cy;
    GlobalUnlock(dib.hGlobal);
    source->CacheData(CF_DIB, &dib, &dibEtc);
    if (descriptor) {
      FORMATETC etc{descriptorFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
      STGMEDIUM m{};
      m.tymed = TYMED_HGLOBAL;
      m.hGlobal = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(OBJECTDESCRIPTOR));
      auto* d = static_cast<OBJECTDESCRIPTOR*>(GlobalLock(m.hGlobal));
      d->cbSize = sizeof(OBJECTDESCRIPTOR);
      d->sizel = SIZEL{size.cx, size.cy};
      d->pointl = POINTL{grab.x, grab.y};
      GlobalUnlock(m.hGlobal);
      source->CacheData(descriptorFormat, &m, &etc);
    }
    return static_cast<IDataObject*>(source->GetInterface(&IID_IDataObject));
  };
  // 96 x 48 pixels of the screen are 2540 x 1270 in 0.01 mm.
  const struct {
    const char* what;
    bool descriptor;
    SIZE size;
    POINT grab;
    SIZE wantSize;
    POINT wantGrab;
  } cases[] = {
      {"the descriptor's size and point", true, {2000, 1000}, {500, 250}, {800, 400}, {200, 100}},
      {"rounded; a grab point below 1 is the middle",
       true,
       {2001, 1004},
       {0, 250},
       {800, 402},
       {400, 201}},
      {"no descriptor: the picture's size and centre", false, {}, {}, {1016, 508}, {508, 254}},
      {"a size below 1: the picture's, the point kept",
       true,
       {0, 700},
       {100, 100},
       {1016, 508},
       {40, 40}},
  };
  CDropTargetHelper* helper = doc->GetDropHandler();
  const POINT at = ScreenOnPage();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    IDataObject* data = offering(c.descriptor, c.size, c.grab, SIZE{96, 48});
    ASSERT_EQ(pane->DragEnter(data, 0, at), static_cast<DWORD>(DROPEFFECT_MOVE));
    EXPECT_EQ(helper->GetObjectSize().cx, c.wantSize.cx);
    EXPECT_EQ(helper->GetObjectSize().cy, c.wantSize.cy);
    EXPECT_EQ(helper->GetHotSpot().x, c.wantGrab.x);
    EXPECT_EQ(helper->GetHotSpot().y, c.wantGrab.y);
    pane->DragLeave();
  }

  // The rectangle of the first case on the pane: its top edge and its left
  // edge pass through the corner at the cursor less the grab point.
  IDataObject* data = offering(true, SIZE{2000, 1000}, POINT{500, 250}, SIZE{96, 48});
  POINT client = at;
  ScreenToClient(pane->m_hWnd, &client);
  const POINT cursor{pane->ClientToDocX(client.x), pane->ClientToDocY(client.y)};
  const POINT topEdge{cursor.x - 200 + 400, cursor.y - 100};
  const POINT leftEdge{cursor.x - 200, cursor.y - 100 + 200};
  const POINT inside{cursor.x + 100, cursor.y + 100};
  const COLORREF page = PixelAt(pane, inside);
  ASSERT_EQ(PixelAt(pane, topEdge), page);
  ASSERT_EQ(pane->DragEnter(data, 0, at), static_cast<DWORD>(DROPEFFECT_MOVE));
  ASSERT_EQ(pane->DragOver(0, at), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_NE(PixelAt(pane, topEdge), page);
  EXPECT_NE(PixelAt(pane, leftEdge), page);
  EXPECT_EQ(PixelAt(pane, inside), page);
  pane->DragLeave();
  EXPECT_EQ(PixelAt(pane, topEdge), page);
  EXPECT_EQ(PixelAt(pane, leftEdge), page);
}

TEST_F(EditPaneFeedbackTest, TheInputMethodStateSavedAtTheLossOfFocusIsRestoredOnce) {
  BwZemaReset();
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BwImeFocusWindow";
  RegisterClassExW(&wc);
  HWND other = CreateWindowExW(0, u"BwImeFocusWindow", u"", 0, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, nullptr);
  ASSERT_NE(other, nullptr);
  SetFocus(view->m_hWnd);
  HZEMACTX context = ZemaGetContext(pane->m_hWnd);
  ZemaSetOpenStatus(context, TRUE);
  ZemaSetConversionMode(context, 9);
  ZemaSetStatusPosition(context, 77);
  ZemaReleaseContext(pane->m_hWnd, context);

  SetFocus(other);
  EXPECT_TRUE(pane->HasSavedImeState());
  // Meanwhile the input method is switched off and changed.
  context = ZemaGetContext(pane->m_hWnd);
  ZemaSetOpenStatus(context, FALSE);
  ZemaSetConversionMode(context, 1);
  ZemaSetStatusPosition(context, 2);

  SetFocus(view->m_hWnd);
  EXPECT_FALSE(pane->HasSavedImeState());
  LONG conversion = 0, position = 0;
  EXPECT_TRUE(ZemaGetOpenStatus(context));
  ZemaGetConversionMode(context, &conversion);
  ZemaGetStatusPosition(context, &position);
  EXPECT_EQ(conversion, 9);
  EXPECT_EQ(position, 77);

  // A second gain of focus without a loss restores nothing.
  ZemaSetOpenStatus(context, FALSE);
  SendMessageW(view->m_hWnd, WM_SETFOCUS, 0, 0);
  EXPECT_FALSE(ZemaGetOpenStatus(context));
  ZemaReleaseContext(pane->m_hWnd, context);
  EXPECT_EQ(BwZemaOutstandingContexts(), 0);
  DestroyWindow(other);
  UnregisterClassW(u"BwImeFocusWindow", nullptr);
}

class HoverPaletteTest : public EditPaneFeedbackTest {
 protected:
  void SetUp() override {
    EditPaneFeedbackTest::SetUp();
    TheDravApp().MutableSettings().popupCommand = 1;
    // Half size shows the desk right of the page.
    pane->ZoomAtPoint(250, POINT{150, 120});
    panetest::FirstPaint(pane);
    SetFocus(view->m_hWnd);
  }
  // The view's hover timer fires with the cursor at a screen point.
  bool HoverAt(POINT screen) {
    pane->HidePopupPalette();
    SetCursorPos(screen.x, screen.y);
    PumpMessages();
    doc->SetMousePane(pane);
    SendMessageW(view->m_hWnd, WM_TIMER, CEditPane::kHoverTimer, 0);
    return pane->IsPopupPaletteShown();
  }
};

TEST_F(HoverPaletteTest, TheHoverPaletteOpensOnlyOverEmptyDesk) {
  const POINT desk = ScreenOnDesk();
  ASSERT_EQ(WindowFromPoint(desk), pane->m_hWnd);
  EXPECT_TRUE(HoverAt(desk));
  EXPECT_EQ(pane->GetPopupPaletteKind(), CEditPane::kHoverPaletteKind);
  EXPECT_FALSE(HoverAt(ScreenOnPage()));
  view->SetPageDisplayView(1);
  EXPECT_FALSE(HoverAt(desk));
  view->SetPageDisplayView(0);
  EXPECT_TRUE(HoverAt(desk));

  // With a selection (of a figure elsewhere on the page).
  const int page = pane->GetCurrentPage();
  ASSERT_EQ(doc->AppendFigure(page, figtest::Line(-15000, -15000, -14000, -14000).data()), 1);
  CSelectionManager* selection = doc->GetSelectionManager();
  ASSERT_EQ(
      selection->SelectAt(pane, static_cast<int16_t>(page), FDMRECT{-15100, -15100, -13900, -13900},
                          FDMPOINT{-14500, -14500}, 4, 0, 0),
      1);
  selection->MakeSlotCurrent(CSelectionManager::kWorkingSlot, 1, 1);
  ASSERT_GT(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 0);
  EXPECT_FALSE(HoverAt(desk));
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  ASSERT_EQ(selection->GetSelectionCount(CSelectionManager::kCurrentSlot), 0);
  EXPECT_TRUE(HoverAt(desk));

  // Over a figure on the desk.
  POINT at = desk;
  ScreenToClient(pane->m_hWnd, &at);
  pane->ClientToDocPoint(&at);
  ASSERT_EQ(doc->AppendFigure(page, figtest::Line(at.x - 400, at.y, at.x + 400, at.y).data()), 1);
  EXPECT_FALSE(HoverAt(desk));
}

}  // namespace
