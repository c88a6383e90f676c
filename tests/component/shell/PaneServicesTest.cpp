// The document's pane services over a sited, activated document: which
// panes a redraw, invalidation, update or direct figure drawing reaches, the
// draft mode, finding views and panes, capture and the view's accelerator
// tables; and the document-state hooks that go through views and panes
// (reference-edit marks, the text caret, the view's timer and focus); the
// open text frame's marks and caret in the view's panes.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FakeScriptObject.h"
#include "PaneProbe.h"
#include "ViewFixture.h"
#include "bwfdm/FdmStore.h"
#include "bwgci/GciText.h"
#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"
#include "figures/FigureObject.h"
#include "interaction/MouseModeFactory.h"
#include "shared/ByNameCalls.h"
#include "shared/ByteOrder.h"
#include "shell/DravCustomIF.h"
#include "text/EditMarkFont.h"
#include "text/TextFrameEditor.h"
#include "view/LayoutDisplay.h"
#include "view/PaneRuler.h"

namespace {

constexpr UINT kPointInputTable = 202;
constexpr UINT kModeTable = 203;

// A mode that counts the view's timer ticks and focus losses it is given.
class CountingMode final : public CStandInMouseMode {
 public:
  explicit CountingMode(CDravDoc* document, int state = kStateIdle)
      : CStandInMouseMode(document, MouseModeSpec{}), state_(state) {}
  void OnTimer(int id) override { timers.push_back(id); }
  void OnFocusLost() override { ++focusLosses; }
  int GetState() override { return state_; }

  std::vector<int> timers;
  int focusLosses = 0;

 private:
  int state_;
};

class PaneServicesTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    doc_ = std::make_unique<ViewTestDocument>(*container);
    view = doc_->Activate();
    ASSERT_NE(view, nullptr);
    first = view->GetFocusPane();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->m_hWnd, nullptr);
    doc()->SetActiveView(view);
  }
  void TearDown() override {
    TheDravApp().SetAutoRedraw(1);
    TheDravApp().MutableSettings().pageRegistration = 0;
    doc_.reset();
    ViewTest::TearDown();
  }

  CDravDoc* doc() const { return doc_->get(); }
  CEditPane* Split() {
    CPaneSplitter* splitter = view->SplitPane(first);
    return splitter ? splitter->GetSecondPane() : nullptr;
  }
  // Empties the update regions of both panes.
  static void Validate(std::initializer_list<CEditPane*> panes) {
    for (CEditPane* pane : panes) ValidateRect(pane->m_hWnd, nullptr);
  }
  static bool HasUpdate(const CEditPane* pane) {
    RECT r{};
    return GetUpdateRect(pane->m_hWnd, &r, FALSE) != FALSE;
  }
  // A rectangle in the middle of what the pane shows.
  static FDMRECT MiddleOf(const CEditPane* pane, int32_t width) {
    const RECT v = pane->GetVisibleRect();
    const int32_t x = (v.left + v.right) / 2, y = (v.top + v.bottom) / 2;
    return FDMRECT{x, y, x + width, y + width};
  }

  std::unique_ptr<ViewTestDocument> doc_;
  CDravView* view = nullptr;
  CEditPane* first = nullptr;
};

TEST_F(PaneServicesTest, InvalidatingOneDocumentUnitCoversAtLeastThreePixels) {
  const FDMRECT unit = MiddleOf(first, 1);
  Validate({first});
  doc()->InvalidateAllPanes(unit);
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(first->m_hWnd, &update, FALSE));
  EXPECT_GE(update.right - update.left, 3);
  EXPECT_GE(update.bottom - update.top, 3);
  // Widened by 1 at the left and top and 2 at the right and bottom.
  EXPECT_EQ(update.left, first->DocToClientX(unit.left) - 1);
  EXPECT_EQ(update.top, first->DocToClientY(unit.top) - 1);
  EXPECT_EQ(update.right, first->DocToClientX(unit.right) + 2);
  EXPECT_EQ(update.bottom, first->DocToClientY(unit.bottom) + 2);

  Validate({first});
  TheDravApp().SetAutoRedraw(0);  // drawing switched off program-wide
  doc()->InvalidateAllPanes(unit);
  doc()->InvalidatePanesOfPage(first->GetCurrentPage(), unit);
  EXPECT_FALSE(HasUpdate(first));
}

// A figure's rectangle may lie anywhere in the 32-bit plane (its points come
// from the file): a rectangle over the whole plane invalidates the whole pane.
TEST_F(PaneServicesTest, ARectangleOverTheWholePlaneInvalidatesTheWholePane) {
  Validate({first});
  doc()->InvalidateAllPanes(FDMRECT{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX});
  RECT update{};
  ASSERT_TRUE(GetUpdateRect(first->m_hWnd, &update, FALSE));
  RECT client{};
  GetClientRect(first->m_hWnd, &client);
  EXPECT_EQ(update.left, client.left);
  EXPECT_EQ(update.top, client.top);
  EXPECT_EQ(update.right, client.right);
  EXPECT_EQ(update.bottom, client.bottom);
}

TEST_F(PaneServicesTest, APageInvalidationReachesThePanesThatShowOrTrackThePage) {
  CEditPane* second = Split();
  ASSERT_NE(second, nullptr);
  const int page = doc()->GetFirstPageIndex() + 2;
  const int otherPage = page + 1;
  ASSERT_EQ(first->SetCurrentPage(static_cast<int16_t>(page)), 1);
  ASSERT_EQ(second->SetCurrentPage(static_cast<int16_t>(otherPage)), 1);
  const FDMRECT rect = MiddleOf(first, 40);

  Validate({first, second});
  doc()->InvalidatePanesOfPage(page, rect);
  EXPECT_TRUE(HasUpdate(first));
  EXPECT_FALSE(HasUpdate(second));

  // A pane in background editing that tracks the page is reached too; mode
  // 1 without the flag is not background editing.
  second->SetTrackedPage(static_cast<int16_t>(page));
  second->SetBackEditState(1, 0);
  Validate({first, second});
  doc()->InvalidatePanesOfPage(page, rect);
  EXPECT_FALSE(HasUpdate(second));
  second->SetBackEditState(1, 1);
  doc()->InvalidatePanesOfPage(page, rect);
  EXPECT_TRUE(HasUpdate(second));

  // A background page reaches every pane.
  second->SetBackEditState(0, 0);
  Validate({first, second});
  doc()->InvalidatePanesOfPage(doc()->GetLastBackPageIndex(), rect);
  EXPECT_TRUE(HasUpdate(first));
  EXPECT_TRUE(HasUpdate(second));
}

TEST_F(PaneServicesTest, PageRectUpdatesReachOnlyThePaneThatTracksThePage) {
  CEditPane* second = Split();
  const int back = doc()->GetFirstBackPageIndex() + 1;
  second->SetTrackedPage(static_cast<int16_t>(back));
  const FDMRECT rect = MiddleOf(first, 40);
  Validate({first, second});
  // A background page reaches both panes; only the tracking one takes it.
  doc()->UpdatePaneRectsOfPage(back, rect);
  EXPECT_FALSE(HasUpdate(first));
  EXPECT_TRUE(HasUpdate(second));
}

TEST_F(PaneServicesTest, RedrawsReachEveryPaneOrThePanesOfThePage) {
  CEditPane* second = Split();
  const int page = doc()->GetFirstPageIndex();
  first->SetCurrentPage(static_cast<int16_t>(page));
  second->SetCurrentPage(static_cast<int16_t>(page + 5));
  Validate({first, second});
  doc()->RedrawPanesOfPage(page + 5);
  EXPECT_FALSE(HasUpdate(first));
  EXPECT_TRUE(HasUpdate(second));
  Validate({first, second});
  doc()->RedrawAllPanes();
  EXPECT_TRUE(HasUpdate(first));
  EXPECT_TRUE(HasUpdate(second));
  doc()->UpdateAllPanes();  // paints now
  EXPECT_FALSE(HasUpdate(first));
  EXPECT_FALSE(HasUpdate(second));
}

TEST_F(PaneServicesTest, DraftModeOfTwoIsRefusedAndLeavesThePanes) {
  CEditPane* second = Split();
  EXPECT_EQ(doc()->ApplyDraftMode(2), 0);
  EXPECT_EQ(doc()->SetDraftMode(2), 0);
  EXPECT_EQ(doc()->GetDraftMode(), 0);
  for (CEditPane* pane : {first, second}) {
    EXPECT_EQ(pane->GetDraftMode(), 0);
    EXPECT_EQ(pane->GetStoreDrawingMode(), 0);
  }
  Validate({first, second});
  EXPECT_EQ(doc()->ApplyDraftMode(1), 1);
  EXPECT_EQ(doc()->GetDraftMode(), 1);
  for (CEditPane* pane : {first, second}) {
    EXPECT_EQ(pane->GetDraftMode(), 1);
    EXPECT_EQ(pane->GetStoreDrawingMode(), 1);
    EXPECT_TRUE(HasUpdate(pane));
  }
  EXPECT_EQ(doc()->ApplyDraftMode(0), 1);
  EXPECT_EQ(first->GetStoreDrawingMode(), 0);
}

TEST_F(PaneServicesTest, AFigureOnBackgroundPageOneIsDrawnWhereTheBackgroundMaskShowsIt) {
  const int back = doc()->GetFirstBackPageIndex();
  ASSERT_EQ(back, 1);
  const std::vector<uint8_t> line = panetest::VisibleLineRecord(first);
  ASSERT_EQ(doc()->AppendFigure(back, std::vector<uint8_t>(line).data()), 1);
  std::unique_ptr<CFigureObject> figure =
      doc()->LoadFigureObject(&doc()->GetPageSet(), back, 0, FDM_PART_WHOLE);
  ASSERT_TRUE(figure);
  EXPECT_EQ(doc()->ClassifyPage(back), 1);

  struct Case {
    uint16_t backPages;  // the pane's shown background pages
    uint16_t backEditMode;
    int16_t currentPage;
    bool drawn;
  };
  const int16_t normal = static_cast<int16_t>(doc()->GetFirstPageIndex());
  const Case cases[] = {
      {0x0001, 0, normal, true},   // bit 0 of the mask
      {0x00FE, 0, normal, false},  // mask without bit 0, another page
      {0x0001, 1, normal, false},  // the pane edits background pages
      {0x00FE, 0, 1, true},        // the pane shows page 1 itself
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << c.backPages << " " << c.backEditMode << " " << c.currentPage);
    first->SetCurrentPage(c.currentPage);
    first->ApplyPagePlaneSettings(first->GetInputPlaneMask(), first->GetViewPlaneMask(), 0x3FFF,
                                  c.backPages);
    first->SetBackEditState(c.backEditMode, 0);
    panetest::ClearPane(first);
    doc()->DrawFigureInPanes(back, figure.get());
    EXPECT_EQ(panetest::CountPanePixels(first, panetest::kProbeColour, line) > 0, c.drawn);
  }
}

TEST_F(PaneServicesTest, APaneInBackgroundEditingDrawsTheFiguresOfItsTrackedPage) {
  const int page = doc()->GetFirstPageIndex() + 3;
  const std::vector<uint8_t> line = panetest::VisibleLineRecord(first);
  ASSERT_EQ(doc()->AppendFigure(page, std::vector<uint8_t>(line).data()), 1);
  auto figure = doc()->LoadFigureObject(&doc()->GetPageSet(), page, 0, FDM_PART_WHOLE);
  ASSERT_TRUE(figure);
  EXPECT_EQ(doc()->ClassifyPage(page), 0);
  first->SetCurrentPage(1);
  first->SetTrackedPage(static_cast<int16_t>(page));
  first->SetBackEditState(1, 1);
  panetest::ClearPane(first);
  doc()->DrawFigureInPanes(page, figure.get());
  EXPECT_GT(panetest::CountPanePixels(first, panetest::kProbeColour, line), 0);
  first->SetBackEditState(1, 0);
  panetest::ClearPane(first);
  doc()->DrawFigureInPanes(page, figure.get());
  doc()->DrawFigureInPanes(page, nullptr);
  EXPECT_EQ(panetest::CountPanePixels(first, panetest::kProbeColour, line), 0);
}

TEST_F(PaneServicesTest, ReleasingTheCaptureWithoutAnActiveViewReturnsZeroAndKeepsIt) {
  ViewTestDocument other(*container);  // sited, never activated: no view
  first->SetCapture();
  ASSERT_EQ(GetCapture(), first->m_hWnd);
  EXPECT_EQ(other->ReleaseMouseCapture(), 0);
  EXPECT_EQ(GetCapture(), first->m_hWnd);
  EXPECT_EQ(other->GetMouseCapture(), nullptr);
  EXPECT_EQ(other->SetMouseCapture(1), 0);
  EXPECT_EQ(doc()->GetMouseCapture(), first->m_hWnd);
  EXPECT_EQ(doc()->ReleaseMouseCapture(), 1);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PaneServicesTest, CaptureGoesToTheFocusPaneWithFlagOneElseToTheActivePane) {
  CEditPane* second = Split();
  ASSERT_EQ(view->SetFocusPane(first), 1);
  view->SetActivePane(second);
  EXPECT_EQ(doc()->SetMouseCapture(1), 1);
  EXPECT_EQ(GetCapture(), first->m_hWnd);
  EXPECT_EQ(doc()->SetMouseCapture(0), 1);
  EXPECT_EQ(GetCapture(), second->m_hWnd);
  doc()->ReleaseMouseCapture();
}

TEST_F(PaneServicesTest, TheActiveViewLoadsAndKeepsItsAcceleratorTable) {
  HACCEL table = doc()->LoadViewAccelerators(kPointInputTable);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(view->GetAccelerators(), table);
  EXPECT_EQ(view->GetAcceleratorId(), kPointInputTable);
  ACCEL entries[4]{};
  ASSERT_EQ(CopyAcceleratorTableW(table, entries, 4), 4);
  EXPECT_EQ(entries[0].key, 0x08);
  EXPECT_EQ(entries[0].cmd, 58114);

  HACCEL modes = doc()->LoadViewAccelerators(kModeTable);
  ASSERT_NE(modes, nullptr);
  EXPECT_EQ(CopyAcceleratorTableW(modes, nullptr, 0), 2);
  // A table the component does not hold keeps the one the view has.
  EXPECT_EQ(doc()->LoadViewAccelerators(999), nullptr);
  EXPECT_EQ(view->GetAcceleratorId(), kModeTable);

  ViewTestDocument other(*container);
  EXPECT_EQ(other->LoadViewAccelerators(kModeTable), nullptr);
}

TEST_F(PaneServicesTest, ViewsAndPagesAreFoundThroughThePrintingThenTheActiveView) {
  ViewTestDocument other(*container);
  EXPECT_EQ(other->GetAnyView(), nullptr);
  EXPECT_EQ(other->GetCurrentPageNumber(), other->GetFirstPageIndex());
  EXPECT_EQ(other->GetEditedPageOfActivePane(), -1);
  EXPECT_EQ(other->GetActiveViewState(), 0);
  EXPECT_EQ(other->GetPaneAtIndex(0), nullptr);
  EXPECT_EQ(other->GetPaneAtPoint(POINT{0, 0}), nullptr);
  POINT none{5, 5};
  other->GetMouseDocPoint(&none);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);

  EXPECT_EQ(doc()->GetAnyView(), view);
  // A printing view counts only while it is one of the document's views.
  CDravView* foreign = other.Activate();
  ASSERT_NE(foreign, nullptr);
  doc()->SetPrintingView(foreign);
  EXPECT_EQ(doc()->GetAnyView(), view);
  doc()->SetPrintingView(nullptr);
  doc()->SetActiveView(nullptr);
  EXPECT_EQ(doc()->GetAnyView(), view);  // the first attached view
  EXPECT_EQ(doc()->GetActiveViewPane(), nullptr);
  doc()->SetActiveView(view);

  first->SetCurrentPage(static_cast<int16_t>(doc()->GetFirstPageIndex() + 4));
  EXPECT_EQ(doc()->GetCurrentPageNumber(), doc()->GetFirstPageIndex() + 4);
  EXPECT_EQ(doc()->GetActiveViewPane(), first);
  EXPECT_EQ(doc()->GetPaneAtIndex(0), first);
  RECT paneRect{};
  first->GetWindowRect(&paneRect);
  EXPECT_EQ(doc()->GetPaneAtPoint(POINT{paneRect.left + 3, paneRect.top + 3}), first);
  EXPECT_EQ(doc()->GetPaneAtPoint(POINT{paneRect.right + 50, paneRect.bottom + 50}), nullptr);
  view->SetEmbeddedControlsWord(7);
  EXPECT_EQ(doc()->GetActiveViewState(), 7);
}

TEST_F(PaneServicesTest, TheEditedPageOfAThumbnailPaneComesFromTheLayoutDisplay) {
  const int page = doc()->GetFirstPageIndex() + 1;
  first->SetCurrentPage(static_cast<int16_t>(page));
  EXPECT_EQ(doc()->GetEditedPageOfActivePane(), page);
  first->SetType(1);
  EXPECT_EQ(doc()->GetEditedPageOfActivePane(), -1);  // no layout display
  CLayoutDisplay* display = view->CreateLayoutDisplay();
  display->SetCurrentNormalPage(12);
  display->SetCurrentBackPage(3);
  EXPECT_EQ(doc()->GetEditedPageOfActivePane(), 12);
  first->SetType(2);
  EXPECT_EQ(doc()->GetEditedPageOfActivePane(), 3);
  first->SetType(CEditPane::kKindEdit);
}

TEST_F(PaneServicesTest, RelayoutFinishesPendingStepsAndTabsRefreshOnlyInLayoutOne) {
  view->AddPendingLayoutSteps(250);
  const int before = view->GetRearrangeCount();
  doc()->RelayoutAllViews();
  EXPECT_EQ(view->GetPendingLayoutSteps(), 0);
  EXPECT_EQ(view->GetRearrangeCount(), before + 1);

  // The thumbnails take their pages again only while the view shows them.
  CLayoutDisplay* display = view->CreateLayoutDisplay();
  display->SetKind(CLayoutDisplay::kNormalPages);
  CEditPane* thumbnail = display->GetPane(0);
  ASSERT_NE(thumbnail, nullptr);
  const int16_t firstPage = thumbnail->GetCurrentPage();
  thumbnail->SetCurrentPage(firstPage + 3);
  view->SetLayout(CDravView::kLayoutNormal);
  doc()->RefreshPageTabs();
  EXPECT_EQ(thumbnail->GetCurrentPage(), firstPage + 3);
  view->SetLayout(CDravView::kLayoutDisplay);
  doc()->RefreshPageTabs();
  EXPECT_EQ(thumbnail->GetCurrentPage(), firstPage);
  display->SetKind(CLayoutDisplay::kNone);
  view->SetLayout(CDravView::kLayoutSlideShow);
  view->AddPendingLayoutSteps(3);
  doc()->RelayoutAllViews();
  EXPECT_EQ(view->GetPendingLayoutSteps(), 0);
  EXPECT_EQ(view->GetRearrangeCount(), before + 1);  // not in the slide show
  view->SetLayout(CDravView::kLayoutNormal);
}

TEST_F(PaneServicesTest, ResetsAfterALoadPlaceThePanesAgainWithTheResetKind) {
  // A reset takes the defaults' rulers, which a new pane does not, and lays
  // the pane out beside them: the place to come back to is a reset's.
  doc()->ResetAllPanes();
  const RECT placed = first->GetVisibleRect();
  panetest::ZoomIn(first);
  first->KeyScroll(15, 0);
  ASSERT_NE(first->GetVisibleRect().left, placed.left);
  const int recalcs = view->GetScrollRecalcCount();
  doc()->RefreshPanesAfterLoad(3);
  EXPECT_EQ(first->GetLastResetKind(), 3);
  EXPECT_EQ(first->GetVisibleRect().left, placed.left);
  EXPECT_EQ(view->GetScrollRecalcCount(), recalcs + 1);
  panetest::ZoomIn(first);
  first->KeyScroll(13, 0);
  doc()->ResetAllPanes();
  EXPECT_EQ(first->GetLastResetKind(), 0);
  EXPECT_EQ(first->GetVisibleRect().top, placed.top);
}

TEST_F(PaneServicesTest, PanePlanesFollowTheirPageOnlyWithPerPagePlaneSettings) {
  const int page = doc()->GetFirstPageIndex() + 2;
  first->SetCurrentPage(static_cast<int16_t>(page));
  auto settingsOfPage = [&] {
    return doc()->GetPagePlaneSettings()[static_cast<size_t>(page - 1)];
  };
  ASSERT_NE(settingsOfPage().inputPlanes, 0x0008);
  first->SetInputPlaneMask(0x0008);
  Validate({first});
  doc()->RefreshPanePlanes();
  EXPECT_EQ(first->GetInputPlaneMask(), 0x0008);
  EXPECT_TRUE(HasUpdate(first));

  TheDravApp().MutableSettings().pageRegistration = 1;
  doc()->InitNewDocumentState(true);
  ASSERT_TRUE(doc()->HasPerPagePlaneSettings());
  doc()->RefreshPanePlanes();
  EXPECT_EQ(first->GetInputPlaneMask(), settingsOfPage().inputPlanes);
  EXPECT_EQ(first->GetViewBackPages(), settingsOfPage().backPages);
}

TEST_F(PaneServicesTest, ReferenceEditMarksLiveOnTheActivePaneOfTheEditingView) {
  const int special = doc()->GetSpecialPageIndex();
  ASSERT_EQ(doc()->AppendFigure(special, panetest::VisibleLineRecord(first).data()), 1);
  EXPECT_FALSE(doc()->IsReferenceEditChanged());  // no view edits reference figures
  view->SetReferenceEditFlag(1);
  doc()->MarkReferenceEditChanged();
  EXPECT_FALSE(doc()->IsReferenceEditChanged());  // not in reference-edit mode
  doc()->SetReferenceEditMode(1);
  ASSERT_EQ(doc()->AppendFigure(special, panetest::VisibleLineRecord(first).data()), 1);
  EXPECT_TRUE(doc()->IsReferenceEditChanged());
  EXPECT_TRUE(first->IsReferenceEditChanged());
  view->SetReferenceEditFlag(0);
  EXPECT_FALSE(doc()->IsReferenceEditChanged());
}

// A batch of writes to the special page that fails part way has still
// changed the figures written before the failure: the page's change mark
// is set all the same, with and without figure-edit marking.
TEST_F(PaneServicesTest, ABatchWriteThatFailsAfterEarlierWritesMarksTheReferenceChange) {
  const int special = doc()->GetSpecialPageIndex();
  ASSERT_EQ(doc()->AppendFigure(special, panetest::VisibleLineRecord(first).data()), 1);
  view->SetReferenceEditFlag(1);
  doc()->SetReferenceEditMode(1);
  for (int execution : {0, 1}) {
    SCOPED_TRACE(execution);
    doc()->SetFigureEditExecution(execution);
    first->SetReferenceEditChanged(false);
    std::vector<uint8_t> written = panetest::VisibleLineRecord(first);
    std::vector<uint8_t> beyond = panetest::VisibleLineRecord(first);
    const CDravDoc::FigureWrite writes[] = {{0, written.data()}, {5, beyond.data()}};
    EXPECT_EQ(doc()->ReplaceFiguresIn(&doc()->GetPageSet(), special, writes), 0);
    EXPECT_TRUE(doc()->IsReferenceEditChanged());
  }
  doc()->SetFigureEditExecution(0);
  view->SetReferenceEditFlag(0);
}

TEST_F(PaneServicesTest, TheTextCaretGoesToTheActivePaneOnlyWithAFrameOpenInMode50) {
  doc()->SetTextEditor(std::make_unique<CTextFrameEditor>(doc()));
  CTextFrameEditor* editor = doc()->GetTextEditor();
  ASSERT_TRUE(editor->BeginEditing());
  doc()->ShowTextCaret(true);
  EXPECT_EQ(editor->GetCaretWindow(), nullptr);  // not mode 50
  doc()->SetInputMode(50);
  ASSERT_EQ(doc()->GetInputModeType(), 50);
  doc()->ShowTextCaret(true);
  EXPECT_EQ(editor->GetCaretWindow(), first->m_hWnd);
  EXPECT_EQ(BwGetCaretWindow(), first->m_hWnd);
  EXPECT_TRUE(BwIsCaretShown());
  doc()->ShowTextCaret(false);
  EXPECT_EQ(editor->GetCaretWindow(), nullptr);
  EXPECT_EQ(BwGetCaretWindow(), nullptr);
  // The core's dialogs bracket themselves through the access object: code 32
  // takes the caret away, 33 gives it back.
  struct ReleaseAccess {
    void operator()(CCmdTarget* target) const { target->InternalRelease(); }
  };
  std::unique_ptr<CDravCustomIF, ReleaseAccess> access(new CDravCustomIF);
  TheDravApp().SetActiveDocument(doc());
  EXPECT_EQ(access->SetByCode(33, nullptr), S_OK);
  EXPECT_EQ(editor->GetCaretWindow(), first->m_hWnd);
  EXPECT_EQ(access->SetByCode(32, nullptr), S_OK);
  EXPECT_EQ(editor->GetCaretWindow(), nullptr);
  TheDravApp().SetActiveDocument(nullptr);
  EXPECT_FALSE(editor->IsEditing());  // committed as the document was left
  ASSERT_TRUE(editor->BeginEditing());
  doc()->ShowTextCaret(true);
  doc()->EndTextEditing(true);
  EXPECT_EQ(editor->GetCaretWindow(), nullptr);  // the caret ends with the editing
  EXPECT_EQ(BwGetCaretWindow(), nullptr);
  doc()->ShowTextCaret(true);
  EXPECT_EQ(editor->GetCaretWindow(), nullptr);  // no frame open
}

TEST_F(PaneServicesTest, TheViewPassesTimerOneAndFocusLossToTheCurrentMode) {
  ASSERT_EQ(doc()->SwitchInputMode(1, [&](int) { return std::make_unique<CountingMode>(doc()); }),
            1);
  auto* mode = dynamic_cast<CountingMode*>(doc()->GetCurrentMode());
  ASSERT_NE(mode, nullptr);
  for (WPARAM id : {1, 2, 3, 4, 5}) SendMessageW(view->m_hWnd, WM_TIMER, id, 0);
  EXPECT_EQ(mode->timers, std::vector<int>{1});  // 5 reaches the document, which ignores it
  SendMessageW(view->m_hWnd, WM_KILLFOCUS, 0, 0);
  EXPECT_EQ(mode->focusLosses, 1);
}

TEST_F(PaneServicesTest, TheMousePointIsTheCursorsWhileTheModeTracks) {
  POINT origin{0, 0};
  ClientToScreen(first->m_hWnd, &origin);
  POINT viewOrigin{0, 0};
  ClientToScreen(view->m_hWnd, &viewOrigin);
  // The view saw the mouse at pane pixel (10, 20); the cursor is at (30, 40).
  view->SetLastMousePoint(POINT{origin.x - viewOrigin.x + 10, origin.y - viewOrigin.y + 20});
  SetCursorPos(origin.x + 30, origin.y + 40);
  POINT at{};
  doc()->GetMouseDocPoint(&at);
  EXPECT_EQ(at.x, first->ClientToDocX(10));
  EXPECT_EQ(at.y, first->ClientToDocY(20));
  for (int state : {CMouseMode::kStateTracking, CMouseMode::kStateDragging}) {
    ASSERT_EQ(doc()->SwitchInputMode(
                  1 + state, [&](int) { return std::make_unique<CountingMode>(doc(), state); }),
              1);
    doc()->GetMouseDocPoint(&at);
    const bool tracking = state == CMouseMode::kStateTracking;
    EXPECT_EQ(at.x, first->ClientToDocX(tracking ? 30 : 10)) << state;
    EXPECT_EQ(at.y, first->ClientToDocY(tracking ? 40 : 20)) << state;
  }
}

TEST_F(PaneServicesTest, DisplayFullScreenIsAskedOfTheCoreScriptObject) {
  testsupport::HostCallsObject host;
  EXPECT_FALSE(doc()->IsDisplayFullScreen());  // no script object
  host.members[u"DisplayFullScreen"] = 12;
  host.answer = -1;
  TheDravApp().SetHostScriptObject(&host);
  EXPECT_TRUE(doc()->IsDisplayFullScreen());
  host.answer = 0;
  EXPECT_FALSE(doc()->IsDisplayFullScreen());
  TheDravApp().SetHostScriptObject(nullptr);
}

// The document's "DisplayRuler" by name: a put lays the rulers out in every
// pane of the view and shows the page from its top-left corner; the get
// answers the active pane's switch; a locked display takes no put.
TEST_F(PaneServicesTest, DisplayRulerShowsTheRulersOfEveryPaneUnlessTheDisplayIsLocked) {
  CEditPane* second = Split();
  ASSERT_NE(second, nullptr);
  IScriptObject* script = &doc()->m_xScript;
  auto rulerShown = [&]() {
    shared::OwnedScriptValue answer;
    EXPECT_TRUE(shared::GetPropertyByName(script, u"DisplayRuler", &answer));
    return answer.payload.i32 != 0;
  };
  auto screenRect = [](const CWnd* window) {
    RECT r{};
    GetWindowRect(window->m_hWnd, &r);
    return r;
  };
  auto put = [&](bool on) {
    const shared::ScriptArg value = shared::ScriptArg::InitBool(on);
    const shared::ScriptArg* args[] = {&value};
    ASSERT_TRUE(shared::PutPropertyByName(script, u"DisplayRuler", 1, args));
  };
  EXPECT_FALSE(rulerShown());

  TheDravApp().MutableSettings().displayLock = 1;
  put(true);
  TheDravApp().MutableSettings().displayLock = 0;
  EXPECT_FALSE(rulerShown());
  EXPECT_EQ(first->GetDisplayScale(), 0);

  const RECT before = screenRect(first);
  Validate({first, second});
  put(true);
  EXPECT_TRUE(rulerShown());
  for (CEditPane* pane : {first, second}) {
    SCOPED_TRACE(pane == first ? "first" : "second");
    EXPECT_EQ(pane->GetDisplayScale(), 1);
    ASSERT_NE(pane->GetHorizontalRuler(), nullptr);
    // The drawing area gives way to the rulers above and left of it.
    const RECT drawing = screenRect(pane);
    EXPECT_EQ(screenRect(pane->GetHorizontalRuler()).bottom, drawing.top);
    EXPECT_EQ(screenRect(pane->GetVerticalRuler()).right, drawing.left);
    EXPECT_TRUE(HasUpdate(pane));
  }
  const RECT withRulers = screenRect(first);
  EXPECT_GT(withRulers.top, before.top);
  EXPECT_GT(withRulers.left, before.left);

  put(false);
  EXPECT_FALSE(rulerShown());
  EXPECT_LT(screenRect(first).top, withRulers.top);
  EXPECT_LT(screenRect(first).left, withRulers.left);
}

}  // namespace

namespace {

// A horizontal frame of "ab" laid out in editor, in the Latin font.
void LayTwoCharacters(CTextFrameEditor* editor) {
  uint8_t* r = editor->WorkRecord();
  shared::PutU16LE(r + 2, 0x6016);
  shared::PutI32LE(r + 16, 1000);
  shared::PutI32LE(r + 20, 10000);
  shared::PutU16LE(r + 36, 1);
  shared::PutU16LE(r + 52, 100);
  shared::PutU16LE(r + 54, 1);
  std::array<uint8_t, kTexFontDescriptionBytes> face{};
  ASSERT_EQ(TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(u"DejaVu Serif,標準"), face.data()), 1);
  int id = -1;
  ASSERT_EQ(editor->AddFont(face.data(), &id), 1);
  uint8_t attrs[2 * 20] = {};
  shared::PutU16LE(attrs + 6, 100);
  shared::PutU16LE(attrs + 20 + 6, 100);
  uint8_t fonts[2 * 4] = {};
  shared::PutI16LE(fonts, static_cast<int16_t>(id));
  shared::PutI16LE(fonts + 4, static_cast<int16_t>(id));
  editor->SetCurrentAttributes(attrs, fonts);
  editor->ResetText();
  ASSERT_EQ(editor->InsertRange(1, 2, u"ab", attrs, fonts), 2);
  editor->Reflow(1, 0, editor->CharCount() + 1, 0);
}

// The recorded text calls that drew the edit-mark font's paragraph-end
// mark, and those that drew the line's characters.
size_t MarkCalls() {
  return std::count_if(BwGciTextCalls().begin(), BwGciTextCalls().end(),
                       [](const BwGciTextCall& call) {
                         return std::u16string(call.output.font.lfFaceName) == editmark::kFontFace;
                       });
}
size_t CharacterCalls() { return BwGciTextCalls().size() - MarkCalls(); }

}  // namespace

TEST_F(PaneServicesTest, AnOpenFramesLineIsDrawnInEveryPaneOfItsPageWhileUpdatingIsOn) {
  CEditPane* second = Split();
  ASSERT_NE(second, nullptr);
  doc()->SetTextEditor(std::make_unique<CTextFrameEditor>(doc()));
  CTextFrameEditor* editor = doc()->GetTextEditor();
  ASSERT_TRUE(editor->BeginEditing());
  LayTwoCharacters(editor);
  // The frame where both panes show it: a line is drawn only where a pane
  // shows its box.
  const RECT shown = first->GetVisibleRect();
  second->ShowPoint(second->GetCurrentPage(), shown.left, shown.top, 0, first->GetZoom());
  uint8_t* r = editor->WorkRecord();
  shared::PutI32LE(r + 8, shown.left + 50);
  shared::PutI32LE(r + 12, shown.top + 50);
  shared::PutI32LE(r + 16, shown.left + 1050);
  shared::PutI32LE(r + 20, shown.top + 10050);
  editor->Reflow(1, 0, editor->CharCount() + 1, 0);
  doc()->SetInputMode(50);
  doc()->ShowTextCaret(true);
  ASSERT_EQ(editor->GetCaretWindow(), first->m_hWnd);
  BwGciRecordTextCalls(true);
  editor->DrawLineInAllPanes(1, 0);
  EXPECT_EQ(CharacterCalls(), 2u);  // one batch in each pane
  EXPECT_EQ(MarkCalls(), 1u);       // the paragraph end's mark in the active pane
  int32_t& updating = TheDravApp().MutableSettings().updating;
  updating = 0;
  BwGciRecordTextCalls(true);
  editor->DrawLineInAllPanes(1, 0);
  EXPECT_TRUE(BwGciTextCalls().empty());
  updating = 1;
  BwGciRecordTextCalls(false);
  doc()->ShowTextCaret(false);
}

namespace {

// The pixels of pane's window in the client rectangle that shows box.
std::vector<COLORREF> PanePixels(CEditPane* pane, const FDMRECT& box) {
  const POINT a = pane->TextPaneDocToClient(box.left, box.top);
  const POINT b = pane->TextPaneDocToClient(box.right, box.bottom);
  std::vector<COLORREF> pixels;
  HDC dc = GetDC(pane->m_hWnd);
  for (LONG y = std::min(a.y, b.y); y < std::max(a.y, b.y); ++y) {
    for (LONG x = std::min(a.x, b.x); x < std::max(a.x, b.x); ++x)
      pixels.push_back(GetPixel(dc, x, y));
  }
  ReleaseDC(pane->m_hWnd, dc);
  return pixels;
}

// The pane at four times 1:1 showing its page's top-left corner, painted.
void ZoomIn(CEditPane* pane) {
  pane->SetDisplayDeskTop(0);
  pane->SetZoomSpecial(CEditPane::kSpecialZoomNone);
  pane->SetZoom(4000);
  pane->ApplyViewTransform();
  const FDMRECT area = pane->GetPageArea();
  pane->ShowPoint(pane->GetCurrentPage(), area.left, area.top, 0, 4000);
  InvalidateRect(pane->m_hWnd, nullptr, FALSE);
  UpdateWindow(pane->m_hWnd);
}

// The frame moved to box and laid out again.
void MoveFrame(CTextFrameEditor* editor, const FDMRECT& box) {
  uint8_t* r = editor->WorkRecord();
  shared::PutI32LE(r + 8, box.left);
  shared::PutI32LE(r + 12, box.top);
  shared::PutI32LE(r + 16, box.right);
  shared::PutI32LE(r + 20, box.bottom);
  editor->Reflow(1, 0, editor->CharCount() + 1, 0);
}

}  // namespace

TEST_F(PaneServicesTest, AParagraphEndsMarkIsDrawnInTheActiveViewsPaneOnly) {
  CEditPane* second = Split();
  ASSERT_NE(second, nullptr);
  doc()->SetTextEditor(std::make_unique<CTextFrameEditor>(doc()));
  CTextFrameEditor* editor = doc()->GetTextEditor();
  ASSERT_TRUE(editor->BeginEditing());
  LayTwoCharacters(editor);
  // "ab" ending a paragraph.
  uint8_t attrs[20] = {};
  uint8_t fonts[4] = {};
  editor->ReadRange(1, 1, nullptr, attrs, fonts);
  ASSERT_EQ(editor->InsertRange(3, 1, u"\r", attrs, fonts), 1);
  // The panes side by side, showing the same place at the same zoom.
  MoveWindow(first->m_hWnd, 0, 0, 160, 240, TRUE);
  MoveWindow(second->m_hWnd, 160, 0, 160, 240, TRUE);
  ZoomIn(first);
  ZoomIn(second);
  const RECT shown = first->GetVisibleRect();
  second->ShowPoint(second->GetCurrentPage(), shown.left, shown.top, 0, 4000);
  InvalidateRect(second->m_hWnd, nullptr, FALSE);
  UpdateWindow(second->m_hWnd);
  MoveFrame(editor, FDMRECT{shown.left + 50, shown.top + 50, shown.left + 1050, shown.top + 1050});
  doc()->SetInputMode(50);
  doc()->ShowTextCaret(true);
  ASSERT_EQ(doc()->ActiveTextPane(), first);
  // The cells of 'a' and of the paragraph end after 'b'.
  editor->SetCaret(1, 1);
  const CTextFrameEditor::TextCaret a = editor->CaretRecord();
  editor->SetCaret(1, 3);
  const CTextFrameEditor::TextCaret end = editor->CaretRecord();
  editor->HideCaret();
  const FDMRECT letter{a.left, a.top, a.left + 50, a.bottom};
  const FDMRECT mark{end.left, end.top, end.left + 100, end.bottom};
  const std::vector<COLORREF> markBefore[2] = {PanePixels(first, mark), PanePixels(second, mark)};
  const std::vector<COLORREF> letterBefore = PanePixels(second, letter);
  editor->DrawLineInAllPanes(1, 0);
  EXPECT_NE(PanePixels(second, letter), letterBefore) << "the second pane shows the line";
  EXPECT_NE(PanePixels(first, mark), markBefore[0]);
  EXPECT_EQ(PanePixels(second, mark), markBefore[1]);
  doc()->ShowTextCaret(false);
}

TEST_F(PaneServicesTest, EditMarksAreDrawnInTheActiveViewsPaneWhileEditDisplayIsOn) {
  doc()->SetTextEditor(std::make_unique<CTextFrameEditor>(doc()));
  CTextFrameEditor* editor = doc()->GetTextEditor();
  ASSERT_TRUE(editor->BeginEditing());
  LayTwoCharacters(editor);
  ZoomIn(first);
  const FDMRECT area = first->GetPageArea();
  const FDMRECT middle{area.left + 400, area.top + 400, area.left + 1400, area.top + 1400};
  MoveFrame(editor, middle);
  // The band of the character ruler above the frame, and the frame's top.
  const int32_t pixel = first->ClientToDocLengthY(1);
  const FDMRECT band{middle.left, middle.top - 8 * pixel, middle.right, middle.top};
  const std::vector<COLORREF> before = PanePixels(first, band);
  const FDMRECT inside{middle.left, middle.top, middle.right, middle.top + 50};
  const std::vector<COLORREF> frameBefore = PanePixels(first, inside);
  int32_t& shown = TheDravApp().MutableSettings().editDisplay;
  shown = 0;
  editor->ShowEditMarks();
  EXPECT_EQ(PanePixels(first, band), before);
  shown = 1;
  editor->ShowEditMarks();
  EXPECT_NE(PanePixels(first, band), before);
  EXPECT_EQ(PanePixels(first, inside), frameBefore) << "the ticks stop at the frame";
  editor->HideEditMarks();
  EXPECT_EQ(PanePixels(first, band), before);
}

TEST_F(PaneServicesTest, ThePaneScrollsTheCaretIntoView) {
  doc()->SetTextEditor(std::make_unique<CTextFrameEditor>(doc()));
  CTextFrameEditor* editor = doc()->GetTextEditor();
  ASSERT_TRUE(editor->BeginEditing());
  LayTwoCharacters(editor);
  ZoomIn(first);
  const RECT shown = first->GetVisibleRect();
  // A frame just right of what the pane shows.
  MoveFrame(editor,
            FDMRECT{shown.right + 200, shown.top + 200, shown.right + 1200, shown.top + 1200});
  doc()->SetInputMode(50);
  doc()->ShowTextCaret(true);
  editor->SetCaret(1, 1);
  const CTextFrameEditor::TextCaret& caret = editor->CaretRecord();
  const RECT now = first->GetVisibleRect();
  EXPECT_GT(now.left, shown.left);
  EXPECT_GE(caret.left, now.left);
  EXPECT_LE(caret.right + 100, now.right);
  EXPECT_EQ(now.top, shown.top);
  doc()->ShowTextCaret(false);
}
