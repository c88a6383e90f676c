// Scrolling a pane by scroll codes: steps, page turning, linked scrolling
// and the scroll-bar notifications through the view.
#include "PaneFixture.h"
#include "bwctrl/CtlScroll.h"
#include "win/ScrollBar.h"

namespace {

using panetest::PaneTest;

class EditPaneScrollingTest : public PaneTest {
 protected:
  // Shows the painted pane at 100 % from its page's top-left corner,
  // without the desk top; the corner is kept.
  void PlaceAtActualSize(CEditPane* p) {
    panetest::FirstPaint(p);
    ASSERT_EQ(panetest::ShowPageCorner(p, CEditPane::kSpecialZoomActualSize), 1);
    origin = POINT{p->GetVisibleRect().left, p->GetVisibleRect().top};
  }
  static void HoldControl(bool down) {
    BwFeedKey(VK_CONTROL, down);
    PumpMessages();
  }
  LRESULT SendScroll(UINT message, int code, int position, HWND bar) {
    return SendMessageW(view->m_hWnd, message, MAKEWPARAM(code, position),
                        reinterpret_cast<LPARAM>(bar));
  }

  POINT origin{};
};

TEST_F(EditPaneScrollingTest, AtAClientWidthOf600TheLineStepIs112Pixels) {
  SizePane(pane, 600, 400);
  EXPECT_EQ(pane->GetLineStepX(6), pane->ClientToDocLengthX(112));
  EXPECT_EQ(pane->GetLineStepY(6), pane->ClientToDocLengthY(80));  // 400 / 6 + 15, by 16
}

TEST_F(EditPaneScrollingTest, EveryStepIsAWholeMultipleOfTheScrollUnitAndNeverBelowIt) {
  const int codes[] = {7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  struct Case {
    int width, height, zoom;
  };
  for (const Case& c :
       {Case{600, 400, 1000}, Case{300, 200, 750}, Case{500, 300, 1230}, Case{20, 20, 1000}}) {
    SizePane(pane, c.width, c.height);
    pane->SetZoom(c.zoom);
    pane->ApplyViewTransform();
    pane->UpdateScrollUnit();
    const int32_t unit = pane->GetScrollUnit();
    for (int code : codes) {
      SCOPED_TRACE(testing::Message() << c.width << " " << c.zoom << " code " << code);
      const int32_t step = pane->GetScrollStep(code);
      EXPECT_GE(step, unit);
      EXPECT_EQ(step % unit, 0);
    }
  }
  // 20 pixels give a line step of 16 pixels, less than the unit.
  EXPECT_LT(pane->GetLineStepX(6), pane->GetScrollUnit());
  EXPECT_EQ(pane->GetScrollStep(10), pane->GetScrollUnit());
  EXPECT_EQ(pane->GetScrollStep(9), 0);
}

// The big steps move the way their code names; a code that is none moves
// nothing.
TEST_F(EditPaneScrollingTest, BigStepsMoveTheWayTheirCodeNames) {
  panetest::ZoomIn(pane);
  for (int code : {13, 13, 15, 15}) pane->KeyScroll(code, 0);  // room every way
  auto sign = [](int32_t v) { return (v > 0) - (v < 0); };
  struct Case {
    int code;
    int dx, dy;
  };
  const Case cases[] = {{12, 0, -1}, {13, 0, 1},  {14, -1, 0}, {15, 1, 0}, {16, -1, -1},
                        {17, -1, 1}, {18, 1, -1}, {19, 1, 1},  {20, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const RECT before = pane->GetVisibleRect();
    pane->KeyScroll(c.code, 0);
    const RECT after = pane->GetVisibleRect();
    EXPECT_EQ(sign(after.left - before.left), c.dx);
    EXPECT_EQ(sign(after.top - before.top), c.dy);
    pane->ShowPoint(pane->GetCurrentPage(), before.left, before.top, 0, pane->GetZoom());
  }
}

TEST_F(EditPaneScrollingTest, PageDownOnTheLastPageDoesNothing) {
  PlaceAtActualSize(pane);
  ASSERT_EQ(pane->SetCurrentPage(doc->GetLastPageIndex()), 1);
  pane->KeyScroll(13, 0);
  const RECT before = pane->GetVisibleRect();
  pane->KeyScroll(5, 0);
  EXPECT_EQ(pane->GetCurrentPage(), doc->GetLastPageIndex());
  EXPECT_EQ(pane->GetVisibleRect().top, before.top);
  // Page Up on the first page changes no page either.
  ASSERT_EQ(pane->SetCurrentPage(FirstPage()), 1);
  pane->KeyScroll(4, 0);
  EXPECT_EQ(pane->GetCurrentPage(), FirstPage());
}

// With the page-turn option 0, Page Down keeps the scroll position and
// Ctrl+Page Down shows the new page's top-left corner; option 2 swaps them.
TEST_F(EditPaneScrollingTest, ThePageTurnOptionDecidesWhatCtrlDoes) {
  SizePane(pane, 300, 200);
  PlaceAtActualSize(pane);
  struct Case {
    int16_t option;
    bool control;
    bool keepsPosition;
  };
  const Case cases[] = {{0, false, true}, {0, true, false}, {2, false, false}, {2, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "option " << c.option << " ctrl " << c.control);
    ASSERT_EQ(pane->SetCurrentPage(FirstPage()), 1);
    pane->KeyScroll(2, 0);
    pane->KeyScroll(13, 0);
    pane->KeyScroll(15, 0);
    const RECT scrolled = pane->GetVisibleRect();
    ASSERT_NE(scrolled.top, origin.y);
    TheDravApp().SetPageTurnOption(c.option);
    HoldControl(c.control);
    pane->KeyScroll(5, 0);
    HoldControl(false);
    EXPECT_EQ(pane->GetCurrentPage(), FirstPage() + 1);
    const RECT shown = pane->GetVisibleRect();
    EXPECT_EQ(shown.left, c.keepsPosition ? scrolled.left : origin.x);
    EXPECT_EQ(shown.top, c.keepsPosition ? scrolled.top : origin.y);
  }
}

// With linked vertical scrolling a vertical thumb drag in one pane moves
// every pane of the layout; horizontal keys still move one pane.
TEST_F(EditPaneScrollingTest, LinkedVerticalScrollingMovesEveryPaneOnlyVertically) {
  CPaneSplitter* splitter = view->SplitPane(pane);
  ASSERT_NE(splitter, nullptr);
  CEditPane* second = splitter->GetSecondPane();
  view->SetJointV(true);
  ASSERT_EQ(view->GetLinkedScrollMode(), 1);
  for (CEditPane* p : {pane, second}) PlaceAtActualSize(p);
  SendScroll(WM_VSCROLL, SB_THUMBTRACK, 150, pane->GetVerticalScrollBar());
  FDMRECT work{};
  doc->GetWorkArea(&work);
  // Scrolls move by whole pixels: within a pixel of the thumb's position.
  EXPECT_NEAR(pane->GetVisibleRect().top, work.top + pane->ClientToDocLengthY(150),
              pane->ClientToDocLengthY(1));
  EXPECT_EQ(second->GetVisibleRect().top, pane->GetVisibleRect().top);
  EXPECT_EQ(view->GetFocusPane(), pane);
  SendScroll(WM_VSCROLL, SB_ENDSCROLL, 0, pane->GetVerticalScrollBar());

  const LONG secondLeft = second->GetVisibleRect().left;
  pane->KeyScroll(11, 0);
  EXPECT_GT(pane->GetVisibleRect().left, secondLeft);
  EXPECT_EQ(second->GetVisibleRect().left, secondLeft);
}

TEST_F(EditPaneScrollingTest, TheThumbPositionIsReadFromTheControl) {
  SizePane(pane, 200, 150);
  PlaceAtActualSize(pane);
  HWND bar = pane->GetVerticalScrollBar();
  ASSERT_NE(bar, nullptr);
  CTLITEMINFO info{sizeof info, CTLIF_RANGE | CTLIF_PAGE | CTLIF_POS, 0, 0, 0, 0, 0};
  ASSERT_TRUE(CtlGetItemInfo(bar, &info));
  FDMRECT work{};
  doc->GetWorkArea(&work);
  // The visible length is the client height, the position the pixels from
  // the work area's top to the visible top.
  EXPECT_EQ(info.nPage, 150u);
  EXPECT_EQ(info.nPos,
            pane->DocToClientY(pane->GetVisibleRect().top) - pane->DocToClientY(work.top));
  const int position = (info.nMin + info.nMax - static_cast<int>(info.nPage)) / 2;
  ASSERT_GT(position, 0);
  info.fMask = CTLIF_POS;
  info.nPos = position;
  CtlSetItemInfo(bar, &info, TRUE);
  SendScroll(WM_VSCROLL, SB_THUMBPOSITION, 7, bar);  // the notice's own position is not used
  EXPECT_NEAR(pane->GetVisibleRect().top, work.top + pane->ClientToDocLengthY(position),
              pane->ClientToDocLengthY(1));
  EXPECT_TRUE(pane->IsUserScrolled());
  EXPECT_EQ(GetCapture(), bar);  // the vertical bar holds the capture until the end
  SendScroll(WM_VSCROLL, SB_ENDSCROLL, 0, bar);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_FALSE(pane->IsScrollTracking());

  // Without live thumb tracking a thumb track does not scroll.
  TheDravApp().MutableSettings().scrollContents = 0;
  const LONG top = pane->GetVisibleRect().top;
  SendScroll(WM_VSCROLL, SB_THUMBTRACK, 10, bar);
  EXPECT_EQ(pane->GetVisibleRect().top, top);
}

// The vertical scroll control's page buttons turn pages like Page Up and
// Page Down.
TEST_F(EditPaneScrollingTest, ThePageButtonsOfTheVerticalBarTurnPages) {
  constexpr int kBar = 16;
  constexpr int kBarLength = 200;
  SizePane(pane, 200, 200);
  HWND bar = pane->GetVerticalScrollBar();
  ASSERT_NE(bar, nullptr);
  MoveWindow(bar, 250, 0, kBar, kBarLength, TRUE);
  PumpMessages();
  RECT r{};
  GetWindowRect(bar, &r);
  const int x = r.left + kBar / 2;
  ASSERT_EQ(pane->SetCurrentPage(FirstPage() + 3), 1);
  BwFeedClick(x, r.bottom - kBar / 2);  // next page
  PumpMessages();
  EXPECT_EQ(pane->GetCurrentPage(), FirstPage() + 4);
  BwFeedClick(x, r.bottom - kBar - kBar / 2);  // previous page
  PumpMessages();
  BwFeedClick(x, r.bottom - kBar - kBar / 2);
  PumpMessages();
  EXPECT_EQ(pane->GetCurrentPage(), FirstPage() + 2);
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(EditPaneScrollingTest, TheViewsScrollLockStopsScrolling) {
  panetest::FirstPaint(pane);
  panetest::ZoomIn(pane);
  const RECT before = pane->GetVisibleRect();
  view->SetScrollLock(1);
  pane->KeyScroll(13, 0);
  pane->KeyScroll(5, 0);
  EXPECT_EQ(pane->GetVisibleRect().top, before.top);
  EXPECT_EQ(pane->GetCurrentPage(), FirstPage());
  view->SetScrollLock(0);
  pane->KeyScroll(13, 0);
  EXPECT_GT(pane->GetVisibleRect().top, before.top);
}

}  // namespace
