// The view's display modes: the layout display, the reference-figure
// editing view, the slide show on the whole screen, and pages dragged
// between the layout display's thumbnails.
#include <algorithm>
#include <array>
#include <vector>

#include "ContainerFixture.h"
#include "shell/DravEvents.h"
#include "interaction/DropTargetHelper.h"
#include "view/EditPane.h"
#include "view/LayoutDisplay.h"
#include "view/PaneSplitter.h"
#include "view/SlideShowPlayer.h"
#include "edit/UndoManager.h"
#include "shell/ViewDropTarget.h"
#include "bwoleutl/OleUtlSinks.h"
#include "com/SimpleUnknown.h"
#include "shared/ByteOrder.h"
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
    if (id == kEventXbwChangePage && params->cArgs == 1) pages.push_back(params->rgvarg[0].iVal);
    if (id != kEventXbwInquire || params->cArgs < 3) return S_OK;
    // Arguments arrive last first: message, buttons, result.
    inquiries.push_back({params->rgvarg[2].lVal, params->rgvarg[1].lVal, *params->rgvarg[0].plVal});
    *params->rgvarg[0].plVal = answer;
    return S_OK;
  }
  LONG answer = 0;
  std::vector<Inquiry> inquiries;
  // The pages of xbwChangePage.
  std::vector<short> pages;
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
  // Connects sink to the document's events until the test ends.
  void Connect(InquirySink* sink) {
    (*doc)->ExternalQueryInterface(&IID_IOleObject, reinterpret_cast<void**>(&object_));
    ASSERT_EQ(OleUtlConnectSink(object_, IID_DDravDocEvents, sink, &cookie_), S_OK);
  }
  void TearDown() override {
    if (object_) {
      OleUtlDisconnectSink(object_, IID_DDravDocEvents, cookie_);
      object_->Release();
    }
    HostedDocumentTest::TearDown();
  }
  int UndoGroups() {
    CUndoList* list = (*doc)->GetUndoManager()->GetMainList();
    return list ? list->GetGroupCount() : 0;
  }

 private:
  IOleObject* object_ = nullptr;
  DWORD cookie_ = 0;
};

TEST_F(DisplayModesTest, LayoutModeSwitchesTheDisplayStateAndTheOperationCode) {
  view->SetLayoutSubMode(0);  // the current value
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayPanes);
  EXPECT_EQ(view->GetLayoutDisplay(), nullptr);

  view->SetLayoutSubMode(1);
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayLayout);
  EXPECT_TRUE(view->IsCommandProhibited(0x202003C));
  ASSERT_NE(view->GetLayoutDisplay(), nullptr);
  EXPECT_EQ(view->GetLayoutDisplay()->GetKind(), CLayoutDisplay::kNormalPages);
  // The same mode again changes nothing: an operation code the host
  // allowed meanwhile stays allowed.
  view->AllowOperation(0x202003C);
  view->SetLayoutSubMode(1);
  EXPECT_FALSE(view->IsCommandProhibited(0x202003C));

  view->ProhibitOperation(0x202003C);
  view->SetLayoutSubMode(0);
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayPanes);
  EXPECT_FALSE(view->IsCommandProhibited(0x202003C));
  EXPECT_EQ(view->GetLayout(), CDravView::kLayoutNormal);
}

TEST_F(DisplayModesTest, ReferenceViewStartsOnlyFromThePanesAndHasItsOwnUndoList) {
  EXPECT_EQ(view->GetReferenceFigure(), -1);
  view->SetLayoutSubMode(1);
  EXPECT_EQ(view->SwitchReferenceView(true, 5), 0);
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayLayout);
  EXPECT_EQ(view->GetReferenceFigure(), -1);
  view->SetLayoutSubMode(0);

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

// Destroying the figure-stepping panes empties the special page they showed;
// without stepping panes the special page is left alone.
TEST_F(DisplayModesTest, DestroyingTheSteppingPanesEmptiesTheSpecialPage) {
  const int special = (*doc)->GetSpecialPageIndex();
  std::vector<uint8_t> line = ContainerLine(0, 7, 100, 7);
  ASSERT_EQ((*doc)->AppendFigure(special, line.data()), 1);
  view->DestroySteppingPanes();
  EXPECT_EQ((*doc)->GetFigureCount(special), 1);

  ASSERT_EQ(view->SwitchReferenceView(true, 5), 1);
  ASSERT_EQ(view->SwitchReferenceView(false, 0), 1);
  view->DestroySteppingPanes();
  EXPECT_EQ((*doc)->GetFigureCount(special), 0);
  // The stepping display starts again with a new pane.
  ASSERT_EQ(view->SwitchReferenceView(true, 5), 1);
  EXPECT_EQ(view->GetActivePane()->GetType(), CEditPane::kKindFigureStepping);
  ASSERT_EQ(view->SwitchReferenceView(false, 0), 1);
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
  view->SetLayoutSubMode(1);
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
  auto* sink = new InquirySink;
  Connect(sink);
  MarkPage(1);
  MarkPage(2);
  view->SetLayoutSubMode(1);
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
  sink->Release();
}

TEST_F(DisplayModesTest, CtrlCopyWithoutAnAnsweringHostKeepsTheInitialAnswerAndCopiesNothing) {
  MarkPage(1);
  MarkPage(2);
  MarkPage(99);
  view->SetLayoutSubMode(1);
  EXPECT_EQ(DragPage(1, 2, true), 0);
  EXPECT_EQ((std::vector<int>{MarkOf(1), MarkOf(2), MarkOf(3)}), (std::vector<int>{1, 2, 0}));
}

TEST_F(DisplayModesTest, ThePageDragShowsTheDragCursorAndGivesTheOldOneBack) {
  MarkPage(1);
  view->SetLayoutSubMode(1);
  HCURSOR before = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_NE(before, TheDravApp().GetCursorAt(CDravView::kPageDragCursor));
  SetCursor(before);
  SendMessageW(view->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, CentreOf(ThumbnailOf(1)));
  ASSERT_TRUE(view->IsPageDragging());
  EXPECT_TRUE(view->IsDragging());
  EXPECT_EQ(GetCursor(), TheDravApp().GetCursorAt(CDravView::kPageDragCursor));
  SendMessageW(view->m_hWnd, WM_RBUTTONDOWN, MK_RBUTTON, CentreOf(ThumbnailOf(1)));
  EXPECT_FALSE(view->IsDragging());
  EXPECT_EQ(GetCursor(), before);
}

TEST_F(DisplayModesTest, TheLayoutSettingsReadAndWriteTheDisplay) {
  EXPECT_EQ(view->GetXItem(), -1);  // no layout display yet
  EXPECT_EQ(view->GetViewLastPage(), -1);
  EXPECT_EQ(view->GetLayoutActivePage(), -1);
  view->SetXItem(3);  // ignored while the display is off
  EXPECT_EQ(view->GetLayoutDisplay(), nullptr);

  view->SetLayoutSubMode(1);
  EXPECT_EQ(view->GetXItem(), 2);
  view->SetXItem(3);
  EXPECT_EQ(view->GetXItem(), 3);
  EXPECT_EQ(view->GetLayoutDisplay()->GetColumns(), 3);
  // The range of layout mode 1 ends at slot 107, relative to the
  // background pages.
  EXPECT_EQ(view->GetViewLastPage(), CLayoutDisplay::kLastShownPage - (*doc)->GetBackPageCount());
  view->SetViewLastPage(4);
  EXPECT_EQ(view->GetViewLastPage(), 4);
  EXPECT_EQ(view->GetLayoutDisplay()->GetLastPage(), Slot(4));

  EXPECT_TRUE(view->GetDisplayPaperBorder());
  view->SetDisplayPaperBorder(false);
  EXPECT_FALSE(view->GetDisplayPaperBorder());
  CLayoutDisplay* display = view->GetLayoutDisplay();
  for (int i = 0; i < display->GetPaneCount(); ++i)
    EXPECT_EQ(display->GetPane(i)->GetDisplayFlag(), 0);

  view->SetLayoutSubMode(2);
  EXPECT_EQ(view->GetViewLastPage(), -1);
  // Mode 2 starts its range over; only layout mode 1 takes a last page.
  view->SetViewLastPage(7);
  EXPECT_EQ(display->GetLastPage(), CLayoutDisplay::kLastShownPage);
}

TEST_F(DisplayModesTest, SettingTheActivePageShowsItAndReportsIt) {
  auto* sink = new InquirySink;
  Connect(sink);
  view->SetLayoutSubMode(1);
  EXPECT_EQ(view->GetLayoutActivePage(), 1);
  sink->pages.clear();
  view->SetLayoutActivePage(2);
  EXPECT_EQ(view->GetLayoutActivePage(), 2);
  EXPECT_EQ(view->GetLayoutDisplay()->GetCurrentNormalPage(), Slot(2));
  EXPECT_EQ(sink->pages, std::vector<short>{2});
  ASSERT_NE(view->GetActivePane(), nullptr);
  EXPECT_EQ(view->GetActivePane()->GetCurrentPage(), Slot(2));

  // The background pages count below the first ordinary page.
  view->SetLayoutSubMode(2);
  sink->pages.clear();
  view->SetLayoutActivePage(1 - (*doc)->GetBackPageCount());
  EXPECT_EQ(view->GetLayoutDisplay()->GetCurrentBackPage(), 1);
  EXPECT_EQ(view->GetLayoutActivePage(), 1 - (*doc)->GetBackPageCount());
  EXPECT_EQ(sink->pages, std::vector<short>{static_cast<short>(1 - (*doc)->GetBackPageCount())});

  // In mode 3 slots below 9 are background pages, the others normal pages.
  view->SetLayoutSubMode(3);
  const int normalSlot = std::max(CDravView::kPlanesFirstNormalSlot, Slot(3));
  view->SetLayoutActivePage(normalSlot - (*doc)->GetBackPageCount());
  EXPECT_EQ(view->GetLayoutDisplay()->GetCurrentNormalPage(), normalSlot);
  view->SetLayoutActivePage(CDravView::kPlanesFirstNormalSlot - 1 - (*doc)->GetBackPageCount());
  EXPECT_EQ(view->GetLayoutDisplay()->GetCurrentBackPage(), CDravView::kPlanesFirstNormalSlot - 1);
  EXPECT_EQ(view->GetLayoutDisplay()->GetCurrentNormalPage(), normalSlot);
  sink->Release();
}

TEST_F(DisplayModesTest, APaneShowingOrJumpingToAPageReportsItFromTheFirstOrdinaryPage) {
  ASSERT_GT((*doc)->GetBackPageCount(), 0);
  auto* sink = new InquirySink;
  Connect(sink);
  CEditPane* pane = view->GetActivePane();
  ASSERT_NE(pane, nullptr);
  const RECT v = pane->GetVisibleRect();
  sink->pages.clear();
  ASSERT_EQ(pane->ShowPoint(Slot(3), v.left, v.top, 0, pane->GetZoom()), 1);
  EXPECT_EQ(sink->pages, std::vector<short>{3});

  // A jump to a saved view of the page already shown reports it as well.
  std::array<uint8_t, 96> saved{};
  shared::PutI32LE(saved.data() + 0, v.left);
  shared::PutI32LE(saved.data() + 4, v.top);
  shared::PutI32LE(saved.data() + 8, v.right);
  shared::PutI32LE(saved.data() + 12, v.bottom);
  shared::PutI16LE(saved.data() + 32, static_cast<int16_t>(pane->GetZoom()));
  shared::PutI16LE(saved.data() + 34, static_cast<int16_t>(Slot(3)));
  shared::PutI16LE(saved.data() + 46, 1);
  shared::PutU16LE(saved.data() + 52, u'v');
  ASSERT_EQ((*doc)->AddViewObject(saved.data()), 1);
  sink->pages.clear();
  ASSERT_EQ(pane->ViewJump(u"v", -1, 0, 0, 0), 1);
  EXPECT_EQ(sink->pages, std::vector<short>{3});
  sink->Release();
}

TEST_F(DisplayModesTest, TheDisplayFollowsAThumbnailOfAnotherPage) {
  auto* sink = new InquirySink;
  Connect(sink);
  view->SetLayoutSubMode(1);
  sink->pages.clear();
  CEditPane* second = ThumbnailOf(2);
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(view->SelectOverviewPane(second));
  EXPECT_EQ(view->GetLayoutActivePage(), 2);
  EXPECT_EQ(view->GetActivePane(), second);
  EXPECT_EQ(sink->pages, std::vector<short>{2});
  // The display's own page again: nothing to follow.
  EXPECT_FALSE(view->SelectOverviewPane(second));
  EXPECT_EQ(sink->pages.size(), 1u);
  // A hidden thumbnail is not followed.
  CEditPane* first = ThumbnailOf(1);
  first->ShowWindow(SW_HIDE);
  EXPECT_FALSE(view->SelectOverviewPane(first));
  EXPECT_EQ(view->GetLayoutActivePage(), 2);
  sink->Release();
}

// The first thumbnail shown of a page other than slot.
CEditPane* ShownThumbnailNotOf(CLayoutDisplay* display, int slot) {
  for (int i = 0; i < display->GetPaneCount(); ++i) {
    CEditPane* thumbnail = display->GetPane(i);
    if (IsWindowVisible(thumbnail->m_hWnd) && thumbnail->GetCurrentPage() != slot) return thumbnail;
  }
  return nullptr;
}

// Reference-figure editing started before the layout display: following a
// thumbnail ends it as switching the view off does, and the layout display
// stays with the pane of before the editing as its companion.
TEST_F(DisplayModesTest, FollowingAThumbnailEndsReferenceEditingLeftFromBeforeTheDisplay) {
  auto* sink = new InquirySink;
  Connect(sink);
  CEditPane* before = view->GetActivePane();
  ASSERT_EQ(view->SwitchReferenceView(true, 2), 1);
  CEditPane* special = view->GetActivePane();
  ASSERT_EQ(special->GetType(), CEditPane::kKindFigureStepping);
  view->SetLayoutSubMode(1);
  ASSERT_EQ(view->GetDisplayState(), CDravView::kDisplayLayout);
  ASSERT_TRUE(view->IsReferenceView());

  CEditPane* thumbnail =
      ShownThumbnailNotOf(view->GetLayoutDisplay(), view->GetLayoutActivePage() + Slot(0));
  ASSERT_NE(thumbnail, nullptr);
  const int page = thumbnail->GetCurrentPage() - Slot(0);
  sink->pages.clear();
  EXPECT_TRUE(view->SelectOverviewPane(thumbnail));

  EXPECT_FALSE(view->IsReferenceView());
  EXPECT_EQ(view->GetReferenceFigure(), -1);
  EXPECT_EQ((*doc)->GetReferenceEditMode(), 0);
  EXPECT_EQ((*doc)->GetSpecialPageView(), nullptr);
  EXPECT_FALSE(view->IsCommandProhibited(0x202003B));
  EXPECT_FALSE(IsWindowVisible(special->m_hWnd));
  CUndoManager* undo = (*doc)->GetUndoManager();
  EXPECT_EQ(undo->GetActiveList(), undo->GetMainList());
  // The display keeps the page chosen.
  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayLayout);
  EXPECT_EQ(view->GetLayout(), CDravView::kLayoutDisplay);
  EXPECT_EQ(view->GetLayoutActivePage(), page);
  EXPECT_EQ(view->GetActivePane(), thumbnail);
  EXPECT_EQ(thumbnail->GetCurrentPage(), Slot(page));
  EXPECT_EQ(sink->pages, std::vector<short>{static_cast<short>(page)});

  // Back in the panes, the pane of before the editing shows that page.
  view->SetLayoutSubMode(0);
  EXPECT_EQ(view->GetActivePane(), before);
  EXPECT_EQ(before->GetCurrentPage(), Slot(page));
  EXPECT_TRUE(IsWindowVisible(before->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(special->m_hWnd));
  sink->Release();
}

// Switching the reference-figure view off under the layout display hides
// the special pane, keeps the display and chooses the page of the pane of
// before the editing.
TEST_F(DisplayModesTest, EndingReferenceEditingUnderTheLayoutDisplayKeepsTheDisplay) {
  CEditPane* before = view->GetActivePane();
  const int startSlot = before->GetCurrentPage();
  ASSERT_EQ(view->SwitchReferenceView(true, 0), 1);
  CEditPane* special = view->GetActivePane();
  view->SetLayoutSubMode(1);
  CLayoutDisplay* display = view->GetLayoutDisplay();
  ASSERT_EQ(view->SwitchReferenceView(false, 0), 1);

  EXPECT_EQ(view->GetDisplayState(), CDravView::kDisplayLayout);
  EXPECT_EQ(view->GetLayout(), CDravView::kLayoutDisplay);
  EXPECT_FALSE(IsWindowVisible(special->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(before->m_hWnd));
  EXPECT_EQ(display->GetCurrentNormalPage(), startSlot);
  EXPECT_EQ(view->GetLayoutActivePage(), startSlot - Slot(0));
  ASSERT_NE(view->GetActivePane(), nullptr);
  EXPECT_EQ(view->GetActivePane()->GetCurrentPage(), startSlot);
  EXPECT_TRUE(IsWindowVisible(view->GetActivePane()->m_hWnd));

  view->SetLayoutSubMode(0);
  EXPECT_EQ(view->GetActivePane(), before);
  EXPECT_EQ(before->GetCurrentPage(), startSlot);
}

TEST_F(DisplayModesTest, VerticalScrollingGoesToTheLayoutDisplay) {
  view->SetLayoutSubMode(1);
  CLayoutDisplay* display = view->GetLayoutDisplay();
  const int first = display->GetFirst(CLayoutDisplay::kNormalPages);
  SendMessageW(view->m_hWnd, WM_VSCROLL, SB_LINEDOWN,
               reinterpret_cast<LPARAM>(display->GetScrollControl()));
  EXPECT_EQ(display->GetFirst(CLayoutDisplay::kNormalPages), first + display->GetColumns());
  view->SetLayoutSubMode(0);
  // Back in the panes the display is left alone.
  SendMessageW(view->m_hWnd, WM_VSCROLL, SB_LINEUP,
               reinterpret_cast<LPARAM>(display->GetScrollControl()));
  EXPECT_EQ(display->GetFirst(CLayoutDisplay::kNormalPages), first + display->GetColumns());
}

TEST_F(DisplayModesTest, AutoScrollTimerScrollsWhileTheCursorStaysOutsideTheActivePane) {
  // Four times the size leaves the page room to scroll.
  pane->ZoomAtPoint(4000, POINT{10, 10});
  RECT rect{};
  GetWindowRect(pane->m_hWnd, &rect);
  const auto tick = [&](POINT cursor) {
    SetCursorPos(cursor.x, cursor.y);
    SetTimer(view->m_hWnd, CDravView::kAutoScrollTimer, CDravView::kAutoScrollPeriod, nullptr);
    const RECT before = pane->GetVisibleRect();
    SendMessageW(view->m_hWnd, WM_TIMER, CDravView::kAutoScrollTimer, 0);
    const RECT after = pane->GetVisibleRect();
    return after.top != before.top;
  };
  // Below the pane: one more step down, and the timer runs on.
  EXPECT_TRUE(tick(POINT{(rect.left + rect.right) / 2, rect.bottom + 5}));
  EXPECT_TRUE(pane->IsAutoScrolling());
  EXPECT_TRUE(KillTimer(view->m_hWnd, CDravView::kAutoScrollTimer));
  // Back inside: no step, the timer is killed and the pane stops.
  EXPECT_FALSE(tick(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2}));
  EXPECT_FALSE(pane->IsAutoScrolling());
  EXPECT_FALSE(KillTimer(view->m_hWnd, CDravView::kAutoScrollTimer));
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

// Moving from one pane to the next, the pane left is told and the new one
// judges the data afresh before its drag over: the effect over it is the
// pane's own, also after the drag passed outside every pane.
TEST_F(ViewDropTest, ADragMovingToAnotherPaneEntersItBeforeItsDragOver) {
  CPaneSplitter* splitter = view->SplitPaneAt(pane, 0, 50);
  ASSERT_NE(splitter, nullptr);
  CEditPane* second = splitter->GetSecondPane();
  ASSERT_NE(second, nullptr);
  ASSERT_NE(second, pane);
  RECT rect{};
  GetWindowRect(second->m_hWnd, &rect);
  const POINTL secondCentre{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  RECT first{};
  GetWindowRect(pane->m_hWnd, &first);
  const POINTL firstCentre{(first.left + first.right) / 2, (first.top + first.bottom) / 2};
  ASSERT_FALSE(PtInRect(&first, POINT{secondCentre.x, secondCentre.y}));
  CDropTargetHelper* helper = (*doc)->GetDropHandler();
  ASSERT_NE(helper, nullptr);

  ASSERT_EQ(Enter(MK_LBUTTON, firstCentre), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(view->GetDropTarget()->GetEnteredPane(), pane);
  EXPECT_EQ(Over(MK_LBUTTON, secondCentre), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(view->GetDropTarget()->GetEnteredPane(), second);
  EXPECT_TRUE(helper->IsDragging());

  // Outside the view's panes nothing takes the drag; the pane left is told.
  RECT whole{};
  GetWindowRect(view->m_hWnd, &whole);
  EXPECT_EQ(Over(MK_LBUTTON, POINTL{whole.right + 50, whole.bottom + 50}),
            static_cast<DWORD>(DROPEFFECT_NONE));
  EXPECT_EQ(view->GetDropTarget()->GetEnteredPane(), nullptr);
  EXPECT_FALSE(helper->IsDragging());
  // Back over a pane the drag is entered again.
  EXPECT_EQ(Over(MK_LBUTTON, firstCentre), static_cast<DWORD>(DROPEFFECT_MOVE));
  EXPECT_EQ(view->GetDropTarget()->GetEnteredPane(), pane);
  EXPECT_TRUE(helper->IsDragging());
  target->DragLeave();
  EXPECT_FALSE(helper->IsDragging());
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
