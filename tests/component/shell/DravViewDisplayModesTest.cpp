// The view's display modes: the layout display, the reference-figure
// editing view, the slide show on the whole screen, and pages dragged
// between the layout display's thumbnails.
#include <vector>

#include "ContainerFixture.h"
#include "DravEvents.h"
#include "EditPane.h"
#include "LayoutDisplay.h"
#include "SlideShowPlayer.h"
#include "UndoManager.h"
#include "ViewDropTarget.h"
#include "bwoleutl/OleUtlSinks.h"
#include "com/SimpleUnknown.h"
#include "win/GlobalMemory.h"
#include "win/Input.h"
#include "win/SystemInfo.h"
#include "zidu/OleDataSource.h"

namespace {

// The container's answer to the document's inquiries; records each one.
class InquirySink final : public com::SimpleUnknown<IDispatch, IID_IDispatch, IID_DDravDocEvents> {
 public:
  struct Inquiry {
    LONG message;
    LONG buttons;
    LONG initial;
  };
  HRESULT GetTypeInfoCount(UINT* count) override {
    *count = 0;
    return S_OK;
  }
  HRESULT GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  HRESULT GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  HRESULT Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*,
                 UINT*) override {
    if (id != kEventXbwInquire || params->cArgs < 3) return S_OK;
    // Arguments arrive last first: message, buttons, result.
    inquiries.push_back({params->rgvarg[2].lVal, params->rgvarg[1].lVal, *params->rgvarg[0].plVal});
    *params->rgvarg[0].plVal = answer;
    return S_OK;
  }
  LONG answer = 0;
  std::vector<Inquiry> inquiries;
};

class DisplayModesTest : public HostedDocumentTest {
 protected:
  // Page n (1 to 99) holds one line at y = n.
  void MarkPage(int n) {
    std::vector<uint8_t> line = ContainerLine(0, n, 100, n);
    ASSERT_EQ((*doc)->AppendFigure(Slot(n), line.data()), 1);
  }
  int Slot(int n) const { return (*doc)->GetBackPageCount() + n; }
  // The y of the first line on page n; 0 for an empty page.
  int MarkOf(int n) {
    if ((*doc)->GetFigureCount(Slot(n)) == 0) return 0;
    std::vector<uint8_t> record(64, 0);
    EXPECT_GT((*doc)->ReadFigure(Slot(n), 0, record.data(), static_cast<int>(record.size()), 15),
              0);
    return shared::ReadI32LE(record.data() + 20);
  }
  CEditPane* ThumbnailOf(int n) {
    CLayoutDisplay* display = view->GetLayoutDisplay();
    for (int i = 0; display && i < display->GetPaneCount(); ++i) {
      if (display->GetPane(i)->GetCurrentPage() == Slot(n)) return display->GetPane(i);
    }
    return nullptr;
  }
  // The centre of a thumbnail in the view's client coordinates.
  LPARAM CentreOf(CEditPane* pane) {
    RECT rect{};
    GetWindowRect(pane->m_hWnd, &rect);
    POINT centre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    ScreenToClient(view->m_hWnd, &centre);
    return MAKELPARAM(centre.x, centre.y);
  }
  // Drags page from onto page to's thumbnail with the mouse: the press the
  // thumbnail passes on to the view, the release the view's capture gets.
  // 1 when the pages changed.
  int DragPage(int from, int to, bool copy) {
    CEditPane* source = ThumbnailOf(from);
    CEditPane* target = ThumbnailOf(to);
    EXPECT_NE(source, nullptr);
    EXPECT_NE(target, nullptr);
    if (!source || !target) return -1;
    SendMessageW(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(source));
    if (!view->IsPageDragging()) return -1;
    const int groups = UndoGroups();
    SendMessageW(view->m_hWnd, WM_LBUTTONUP, copy ? MK_CONTROL : 0, CentreOf(target));
    return UndoGroups() != groups ? 1 : 0;
  }
  int UndoGroups() {
    CUndoList* list = (*doc)->GetUndoManager()->GetMainList();
    return list ? list->GetGroupCount() : 0;
  }
};

TEST_F(DisplayModesTest, LayoutModeSwitchesTheDisplayStateAndTheOperationCode) {
  view->SetLayoutMode(0);  // the current value
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayPanes);
  EXPECT_EQ(view->GetLayoutDisplay(), nullptr);

  view->SetLayoutMode(1);
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayLayout);
  EXPECT_TRUE(view->IsCommandProhibited(0x202003C));
  ASSERT_NE(view->GetLayoutDisplay(), nullptr);
  EXPECT_EQ(view->GetLayoutDisplay()->GetKind(), CLayoutDisplay::kNormalPages);
  // The same mode again changes nothing: an operation code the host
  // allowed meanwhile stays allowed.
  view->AllowOperation(0x202003C);
  view->SetLayoutMode(1);
  EXPECT_FALSE(view->IsCommandProhibited(0x202003C));

  view->ProhibitOperation(0x202003C);
  view->SetLayoutMode(0);
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayPanes);
  EXPECT_FALSE(view->IsCommandProhibited(0x202003C));
  EXPECT_EQ(view->GetLayout(), CDravView::kLayoutNormal);
}

TEST_F(DisplayModesTest, ReferenceViewStartsOnlyFromThePanesAndHasItsOwnUndoList) {
  EXPECT_EQ(view->GetReferenceFigure(), -1);
  view->SetLayoutMode(1);
  EXPECT_EQ(view->SwitchReferenceView(true, 5), 0);
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayLayout);
  EXPECT_EQ(view->GetReferenceFigure(), -1);
  view->SetLayoutMode(0);

  CEditPane* before = view->GetActivePane();
  ASSERT_EQ(view->SwitchReferenceView(true, 5), 1);
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayReference);
  EXPECT_TRUE(view->IsCommandProhibited(0x202003B));
  EXPECT_EQ(view->GetReferenceFigure(), 5);
  ASSERT_NE(view->GetActivePane(), nullptr);
  EXPECT_EQ(view->GetActivePane()->GetType(), CEditPane::kKindFigureStepping);
  EXPECT_EQ((*doc)->GetReferenceEditMode(), 1);
  CUndoManager* undo = (*doc)->GetUndoManager();
  ASSERT_NE(undo, nullptr);
  EXPECT_EQ(undo->GetActiveList(), undo->GetSecondList());
  EXPECT_EQ(view->SwitchReferenceView(true, 6), 0);  // not twice

  view->ProhibitOperation(0x2020065);
  ASSERT_EQ(view->SwitchReferenceView(false, 0), 1);
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayPanes);
  EXPECT_FALSE(view->IsCommandProhibited(0x202003B));
  EXPECT_FALSE(view->IsCommandProhibited(0x2020065));
  EXPECT_EQ(view->GetReferenceFigure(), -1);
  EXPECT_EQ(view->GetActivePane(), before);
  EXPECT_EQ((*doc)->GetReferenceEditMode(), 0);
  EXPECT_EQ(undo->GetActiveList(), undo->GetMainList());
}

TEST_F(DisplayModesTest, FullScreenSlideShowTakesTheScreenAndOnePixelMore) {
  view->ResizeSlideShowToFullScreen();  // no slide show: the switch stays off
  EXPECT_EQ(view->GetDisplayMode(), 0);
  view->SetDisplayMode(1, Slot(1));
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplaySlideShow);
  CEditPane* slide = view->GetSlideShowPlayer()->GetSlidePane();
  ASSERT_NE(slide, nullptr);
  view->ResizeSlideShowToFullScreen();
  RECT rect{};
  GetWindowRect(slide->m_hWnd, &rect);
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 0);
  EXPECT_EQ(rect.right, GetSystemMetrics(SM_CXSCREEN) + 1);
  EXPECT_EQ(rect.bottom, GetSystemMetrics(SM_CYSCREEN) + 1);
  view->SetDisplayMode(0, 0);
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayPanes);
}

TEST_F(DisplayModesTest, ADraggedPageMovesBehindALaterTargetAndBeforeAnEarlierOne) {
  for (int n = 1; n <= 3; ++n) MarkPage(n);
  view->SetLayoutMode(1);
  // Page 1 onto page 2: it comes from an earlier page, so it goes behind.
  ASSERT_EQ(DragPage(1, 2, false), 1);
  EXPECT_EQ((std::vector<int>{MarkOf(1), MarkOf(2), MarkOf(3)}), (std::vector<int>{2, 1, 3}));
  // Page 2 (now the first page's figures) onto page 1 goes before it.
  ASSERT_EQ(DragPage(2, 1, false), 1);
  EXPECT_EQ((std::vector<int>{MarkOf(1), MarkOf(2), MarkOf(3)}), (std::vector<int>{1, 2, 3}));
  // Dropped on its own position it stays.
  EXPECT_EQ(DragPage(2, 2, false), 0);
  EXPECT_EQ((std::vector<int>{MarkOf(1), MarkOf(2), MarkOf(3)}), (std::vector<int>{1, 2, 3}));
  EXPECT_FALSE(view->IsPageDragging());
  // The right button cancels a drag.
  SendMessageW(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(ThumbnailOf(1)));
  ASSERT_TRUE(view->IsPageDragging());
  SendMessageW(view->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, CentreOf(ThumbnailOf(2)));
  EXPECT_FALSE(view->IsPageDragging());
  EXPECT_EQ((std::vector<int>{MarkOf(1), MarkOf(2), MarkOf(3)}), (std::vector<int>{1, 2, 3}));
}

TEST_F(DisplayModesTest, CtrlCopiesAndAsksFirstWhileThePageNinetyNineHoldsFigures) {
  IOleObject* object = nullptr;
  (*doc)->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object));
  auto* sink = new InquirySink;
  DWORD cookie = 0;
  ASSERT_EQ(OleUtlConnectSink(object, IID_DDravDocEvents, sink, &cookie), S_OK);
  MarkPage(1);
  MarkPage(2);
  view->SetLayoutMode(1);
  ASSERT_EQ(DragPage(1, 2, true), 1);
  EXPECT_TRUE(sink->inquiries.empty());
  EXPECT_EQ((std::vector<int>{MarkOf(1), MarkOf(2), MarkOf(3)}), (std::vector<int>{1, 1, 2}));

  MarkPage(99);
  for (LONG answer : {7L, 5L}) {
    SCOPED_TRACE(answer);
    sink->answer = answer;
    sink->inquiries.clear();
    const int before = MarkOf(2);
    EXPECT_EQ(DragPage(1, 2, true), answer == 5 ? 1 : 0);
    ASSERT_EQ(sink->inquiries.size(), 1u);
    EXPECT_EQ(sink->inquiries[0].message, 0x2021251);
    EXPECT_EQ(sink->inquiries[0].buttons, 1);
    EXPECT_EQ(sink->inquiries[0].initial, 1);
    EXPECT_EQ(MarkOf(2), answer == 5 ? 1 : before);
  }
  OleUtlDisconnectSink(object, IID_DDravDocEvents, cookie);
  object->Release();
  sink->Release();
}

}  // namespace

namespace {

// Drags data offering plain text over the view through its registered
// drop target, as the OLE drag loop does.
class ViewDropTest : public DisplayModesTest {
 protected:
  void SetUp() override {
    DisplayModesTest::SetUp();
    ASSERT_TRUE(TheDravApp().RegisterClipboardFormats());
    source = new COleDataSource;
    FORMATETC etc{CF_TEXT, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium{TYMED_HGLOBAL, {}, nullptr};
    medium.hGlobal = GlobalAlloc(GMEM_MOVEABLE, 4);
    source->CacheData(CF_TEXT, &medium, &etc);
    source->ExternalQueryInterface(&IID_IDataObject, reinterpret_cast<void**>(&data));
    ASSERT_NE(view->GetDropTarget(), nullptr);
    view->GetDropTarget()->ExternalQueryInterface(&IID_IDropTarget,
                                                  reinterpret_cast<void**>(&target));
    ASSERT_NE(target, nullptr);
    RECT rect{};
    GetWindowRect(pane->m_hWnd, &rect);
    centre = POINTL{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  }
  void TearDown() override {
    if (target) target->Release();
    if (data) data->Release();
    source->InternalRelease();
    DisplayModesTest::TearDown();
  }
  DWORD Enter(DWORD keys, POINTL at) {
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragEnter(data, keys, at, &effect), S_OK);
    return effect;
  }
  DWORD Over(DWORD keys, POINTL at) {
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    EXPECT_EQ(target->DragOver(keys, at, &effect), S_OK);
    return effect;
  }

  COleDataSource* source = nullptr;
  IDataObject* data = nullptr;
  IDropTarget* target = nullptr;
  POINTL centre{};
};

TEST_F(ViewDropTest, DragEnterIsRefusedWhileAFrameIsActiveOrTheDropIsProhibited) {
  view->SetFrameUIActive(true);
  EXPECT_EQ(Enter(MK_LBUTTON, centre), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_FALSE(view->GetDropTarget()->IsAccepted());
  target->DragLeave();
  view->SetFrameUIActive(false);

  view->ProhibitOperation(CViewDropTarget::kDropOperationCode);
  EXPECT_EQ(Enter(MK_LBUTTON, centre), static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(view->GetDropTarget()->GetEnteredPane(), nullptr);
  target->DragLeave();
  view->AllowOperation(CViewDropTarget::kDropOperationCode);

  Enter(MK_LBUTTON, centre);
  EXPECT_TRUE(view->GetDropTarget()->IsAccepted());
  EXPECT_EQ(view->GetDropTarget()->GetEnteredPane(), pane);
  target->DragLeave();
  EXPECT_EQ(view->GetDropTarget()->GetEnteredPane(), nullptr);
}

TEST_F(ViewDropTest, TheSameDragPositionAnswersTheCachedEffect) {
  const DWORD entered = Enter(MK_LBUTTON, centre);
  ASSERT_EQ(entered, static_cast<DWORD>(DROPEFFECT_MOVE));
  // Ctrl would make the pane answer a copy; at the same point the effect
  // found there stands.
  EXPECT_EQ(Over(MK_LBUTTON | MK_CONTROL, centre), entered);
  const POINTL moved{centre.x + 3, centre.y + 3};
  EXPECT_EQ(Over(MK_LBUTTON | MK_CONTROL, moved), static_cast<DWORD>(DROPEFFECT_COPY));
  target->DragLeave();
}

}  // namespace
