// The slide show: where it starts, page changes with and without an
// effect, the slide picture's rectangle, and the page bitmap cache under
// memory pressure.
#include <gtest/gtest.h>

#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "interaction/ModeOverlayManager.h"
#include "PaneProbe.h"
#include "objectmodel/SlideSetup.h"
#include "view/SlideShowPlayer.h"
#include "ViewFixture.h"
#include "win/GlobalMemory.h"
#include "win/Monitor.h"
#include "win/Paint.h"

namespace slide_show_player_test {

// The show runs on a small second monitor beside the primary one, which
// the host's window is moved onto.
constexpr RECT kSecondMonitor{2000, 0, 2640, 480};

// Adds to the active-view fixture a host window on the second monitor and shortcuts to the
// document, its slide setup and the player. The pointers are borrowed: nothing here deletes them.
class SlideShowPlayerTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    // The monitor is set up before the window moves, so that the move ends on a monitor that
    // exists.
    BwSetSecondaryMonitors(&kSecondMonitor, 1);
    top = GetAncestor(view->m_hWnd, GA_ROOT);
    ASSERT_NE(top, nullptr);
    // The window covers 2100..2500 by 50..350, wholly inside the second monitor's 2000..2640 by
    // 0..480.
    ASSERT_TRUE(MoveWindow(top, 2100, 50, 400, 300, TRUE));
    doc = doc_->get();
    slides = doc->GetSlideSetup();
    player = view->CreateSlideShowPlayer();
    first = doc->GetFirstPageIndex();
  }
  void TearDown() override {
    // Two tests set an amount of available memory, which must not stay in force for the tests
    // after them.
    BwSetAvailablePhysicalMemory(0);
    ActiveViewTest::TearDown();
    // The second monitor goes last, after the base fixture has taken down what stood on it.
    BwSetSecondaryMonitors(nullptr, 0);
  }

  HWND top = nullptr;
  CDravDoc* doc = nullptr;
  CSlideSetup* slides = nullptr;
  CSlideShowPlayer* player = nullptr;
  int first = 0;
};

TEST_F(SlideShowPlayerTest, AStartOutsideTheNormalPagesStartsAtTheFirst) {
  for (int start : {0, 1, doc->GetLastPageIndex() + 1}) {
    SCOPED_TRACE(start);
    player->Start(start);
    ASSERT_NE(player->GetSlidePane(), nullptr);
    EXPECT_EQ(player->GetSlidePane()->GetCurrentPage(), first);
    // Start itself puts the first page's bitmap in the cache; no GoToPage is needed for it.
    EXPECT_NE(player->FindPageBitmap(first), nullptr);
    EXPECT_EQ(view->GetActivePane(), player->GetSlidePane());
    player->Stop();
    // Stop empties the cache, so the next start value begins without bitmaps of the turn before.
    EXPECT_EQ(player->GetCacheCount(), 0u);
  }
}

// The answer 1 means the page was changed. The other answers are page indexes: the last page for
// the current page or one past the end, the first page for one before the start.
TEST_F(SlideShowPlayerTest, GoingToTheCurrentPageAnswersTheLastPageAndRunsNoEffect) {
  // With an effect set, a transition count of 0 below shows that the three refused calls ran none,
  // not that there was none to run.
  ASSERT_TRUE(slides->GetEffect().SetCode(0x0101));
  slides->GetEffect().SetFramesCount(2);
  player->Start(first);
  EXPECT_EQ(player->GoToPage(first), doc->GetLastPageIndex());
  EXPECT_EQ(player->GoToPage(doc->GetLastPageIndex() + 1), doc->GetLastPageIndex());
  EXPECT_EQ(player->GoToPage(first - 1), first);
  EXPECT_EQ(player->GetTransitionCount(), 0);
  EXPECT_EQ(player->GetSlidePane()->GetCurrentPage(), first);

  EXPECT_EQ(player->GoToPage(first + 1), 1);
  EXPECT_EQ(player->GetTransitionCount(), 1);
  EXPECT_EQ(player->GetSlidePane()->GetCurrentPage(), first + 1);
  // The next page is rendered ahead.
  EXPECT_NE(player->FindPageBitmap(first + 2), nullptr);
  player->Stop();
}

TEST_F(SlideShowPlayerTest, WithoutAnEffectAPageChangeOnlyInvalidatesThePane) {
  // Entry 1 is the one named "none"; the name is checked next so that the test does not rest on
  // the index alone.
  ASSERT_TRUE(slides->GetEffect().SetIndex(1));
  ASSERT_EQ(std::u16string(slides->GetEffect().GetName(1)), u"なし");
  player->Start(first);
  CEditPane* pane = player->GetSlidePane();
  // Start leaves the pane with an area to repaint. Emptying it first means that an update area
  // found later comes from GoToPage.
  ValidateRect(pane->m_hWnd, nullptr);
  RECT update{};
  ASSERT_FALSE(GetUpdateRect(pane->m_hWnd, &update, FALSE));
  EXPECT_EQ(player->GoToPage(first + 1), 1);
  EXPECT_EQ(player->GetTransitionCount(), 0);
  // The area is still waiting to be painted: the page change marks the pane and leaves the drawing
  // to a later paint.
  EXPECT_TRUE(GetUpdateRect(pane->m_hWnd, &update, FALSE));
  player->Stop();
}

// Type 2 takes the client's full width, type 1 the paper's width centred. For type 1 with paper
// 101 x 51 in 300 x 200, left is (300 - 101) / 2 = 99 and right 99 + 101 = 200; top is (200 - 51)
// / 2 = 74 and bottom 125.
TEST_F(SlideShowPlayerTest, ThePictureRectangleByDisplayType) {
  struct Case {
    int type;
    SIZE paper;
    SIZE client;
    RECT expected;
  };
  const Case cases[] = {
      {2, {400, 900}, {300, 200}, {0, 0, 300, 200}},     // taller: from the top
      {2, {400, 100}, {300, 200}, {0, 50, 300, 150}},    // shorter: centred
      {1, {400, 100}, {300, 200}, {-50, 50, 350, 150}},  // wider: negative left
      {1, {101, 51}, {300, 200}, {99, 74, 200, 125}},    // halves truncated
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const RECT r = CEditPane::SlidePictureRect(c.type, c.paper, c.client);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.right, c.expected.right);
    EXPECT_EQ(r.bottom, c.expected.bottom);
  }
  // A pane at actual size shows less than its paper both ways.
  ASSERT_EQ(panetest::ShowPageCorner(activePane, CEditPane::kSpecialZoomActualSize), 1);
  RECT client{};
  GetClientRect(activePane->m_hWnd, &client);
  // The pane's own method takes the client size from its window. With the paper larger both ways,
  // type 2 gives exactly the client area.
  const RECT widthType = activePane->GetSlidePictureRect(2);
  EXPECT_EQ(widthType.left, 0);
  EXPECT_EQ(widthType.top, 0);
  EXPECT_EQ(widthType.right, client.right);
  EXPECT_EQ(widthType.bottom, client.bottom);
  // Type 1 keeps the paper's width, so the same wide page begins to the left of the client area.
  EXPECT_LT(activePane->GetSlidePictureRect(1).left, 0);
}

TEST_F(SlideShowPlayerTest, TheCacheLosesItsOldestBitmapOnlyUnderMemoryPressure) {
  player->Start(first);
  // The loop counts cached bitmaps and not page changes, because pages rendered ahead are in the
  // cache too.
  for (int page = first + 1; player->GetCacheCount() < 6; ++page) {
    ASSERT_EQ(player->GoToPage(page), 1);
  }
  // The cached pages are listed oldest first, so the front one is the next to be removed.
  const int16_t oldest = player->GetCachedPages().front();
  ASSERT_EQ(player->GoToPage(player->GetSlidePane()->GetCurrentPage() + 1), 1);
  EXPECT_EQ(player->GetCacheCount(), 7u);  // plenty of memory: nothing removed
  EXPECT_EQ(player->GetCachedPages().front(), oldest);

  // The amount is set to the limit itself, which already counts as too little memory. One more
  // page change then gives 7 + 1 - 1 = 7 bitmaps.
  BwSetAvailablePhysicalMemory(CSlideShowPlayer::kTrimMemory);
  ASSERT_EQ(player->GoToPage(player->GetSlidePane()->GetCurrentPage() + 1), 1);
  EXPECT_EQ(player->GetCacheCount(), 7u);  // one render: one removed
  EXPECT_EQ(player->FindPageBitmap(oldest), nullptr);
  player->Stop();
}

TEST_F(SlideShowPlayerTest, TrimmingKeepsThePageBeingLeft) {
  player->Start(first);
  // RenderPage fills the cache without going to the pages, so the first page stays at the front as
  // the oldest.
  for (int page : {first + 10, first + 11, first + 12, first + 13}) {
    ASSERT_EQ(player->RenderPage(page), 1);
  }
  ASSERT_EQ(player->GetCachedPages().front(), first);
  // Back on the first page, which is now the oldest entry.
  player->GetSlidePane()->SetCurrentPage(first);
  // At the memory limit the oldest bitmap would go, but that is the page the show is leaving. It
  // is passed over, and the newer first + 10 is removed.
  BwSetAvailablePhysicalMemory(CSlideShowPlayer::kTrimMemory);
  ASSERT_EQ(player->GoToPage(first + 20), 1);
  EXPECT_NE(player->FindPageBitmap(first), nullptr);
  EXPECT_EQ(player->FindPageBitmap(first + 10), nullptr);
  EXPECT_NE(player->FindPageBitmap(first + 20), nullptr);
  player->Stop();
}

TEST_F(SlideShowPlayerTest, TheShowFillsTheMonitorOfTheTopWindowAndGivesItBack) {
  RECT before{};
  GetWindowRect(top, &before);
  player->Start(first);
  RECT shown{};
  GetWindowRect(top, &shown);
  EXPECT_EQ(shown.left, kSecondMonitor.left);
  EXPECT_EQ(shown.top, kSecondMonitor.top);
  EXPECT_EQ(shown.right, kSecondMonitor.right);
  EXPECT_EQ(shown.bottom, kSecondMonitor.bottom);
  RECT pane{};
  GetWindowRect(player->GetSlidePane()->m_hWnd, &pane);
  EXPECT_EQ(pane.left, kSecondMonitor.left);
  EXPECT_EQ(pane.right, kSecondMonitor.right);
  player->Stop();
  RECT after{};
  GetWindowRect(top, &after);
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.bottom, before.bottom);
  // Stop hides the slide pane but does not destroy it, so its window can still be asked about
  // here.
  EXPECT_FALSE(IsWindowVisible(player->GetSlidePane()->m_hWnd));
}

TEST_F(SlideShowPlayerTest, TheViewSwitchesToTheSlideShowOnceAndBack) {
  // Page 0 is not a normal page; the show opens on the first page, as it does for Start.
  EXPECT_EQ(view->SetDisplayMode(1, 0), 0);
  EXPECT_EQ(view->GetDisplayMode(), 1);
  EXPECT_EQ(view->GetLayout(), CDravView::kLayoutSlideShow);
  CEditPane* pane = player->GetSlidePane();
  ASSERT_NE(pane, nullptr);
  EXPECT_EQ(pane->GetCurrentPage(), first);
  // The mode already set: nothing happens.
  view->SetDisplayMode(1, first + 3);
  // Had the second call started the show again, the pane would now be on first + 3.
  EXPECT_EQ(pane->GetCurrentPage(), first);
  view->SetDisplayMode(0, 0);
  EXPECT_EQ(view->GetDisplayMode(), 0);
  EXPECT_EQ(view->GetLayout(), CDravView::kLayoutNormal);
  EXPECT_EQ(player->GetCacheCount(), 0u);
  // Leaving the show makes the pane that was active before it the active one again.
  EXPECT_EQ(view->GetActivePane(), activePane);
}

TEST_F(SlideShowPlayerTest, ThePanesTakeTheBaseColourOfTheBackground) {
  struct Case {
    int32_t backgroundKind;
    bool baseWhite;
    COLORREF base;
  } const cases[] = {
      {CSlideBackground::kNone, false, RGB(255, 255, 255)},
      {CSlideBackground::kColour, false, RGB(0, 0, 0)},
      {CSlideBackground::kColour, true, RGB(255, 255, 255)},
  };
  for (const Case& c : cases) {
    // Kind times ten plus the flag gives the two colour cases different labels in a failure
    // message.
    SCOPED_TRACE(c.backgroundKind * 10 + c.baseWhite);
    ASSERT_TRUE(slides->GetBackground().SetKind(c.backgroundKind));
    slides->SetBaseColorWhite(c.baseWhite);
    view->SetDisplayMode(1, first);
    ASSERT_NE(player->GetSlidePane(), nullptr);
    EXPECT_EQ(player->GetSlidePane()->GetBackgroundColor(), c.base);
    view->SetDisplayMode(0, 0);
  }
}

TEST_F(SlideShowPlayerTest, TheFeedbackGoesToThePaneTheShowStartedFrom) {
  CModeOverlayManager* overlays = doc->GetOverlayManager();
  ASSERT_NE(overlays, nullptr);
  const int16_t shownPage = static_cast<int16_t>(activePane->GetCurrentPage());
  // The overlay starts one page past the shown one, so finding it on the shown page later proves
  // that starting the show moved it.
  CModeOverlay* overlay =
      overlays->CreatePointOverlay(static_cast<int16_t>(shownPage + 1), FDMPOINT{100, 100}, 1, 0);
  ASSERT_NE(overlay, nullptr);
  view->SetDisplayMode(1, first);
  EXPECT_EQ(overlay->GetPage(), shownPage);
  EXPECT_FALSE(overlay->IsDrawn());
  view->SetDisplayMode(0, 0);
}

TEST_F(SlideShowPlayerTest, TheSlidePanesMouseDrawsMarkerStrokesOnlyInMarkerInput) {
  CSlideMarker& marker = slides->GetMarker();
  marker.SetColour(RGB(255, 0, 0));
  view->SetDisplayMode(1, first);
  CEditPane* pane = player->GetSlidePane();
  ASSERT_NE(pane, nullptr);
  // The waiting paint is done first, so that it cannot later cover the stroke whose pixel is read
  // below.
  UpdateWindow(pane->m_hWnd);

  ASSERT_TRUE(slides->SetInputMode(2));
  SendMessageW(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30));
  EXPECT_FALSE(marker.IsDrawing());
  // The button is released before the input mode changes, so the next press starts from a clean
  // state.
  SendMessageW(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(20, 30));

  ASSERT_TRUE(slides->SetInputMode(1));
  SendMessageW(pane->m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(20, 30));
  EXPECT_TRUE(marker.IsDrawing());
  SendMessageW(pane->m_hWnd, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 30));
  SendMessageW(pane->m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(80, 30));
  EXPECT_FALSE(marker.IsDrawing());
  HDC dc = GetDC(pane->m_hWnd);
  // The stroke runs level from (20, 30) to (80, 30). The point (50, 30) is its middle, where no
  // mouse message was sent, so red there means that a line was drawn.
  EXPECT_EQ(GetPixel(dc, 50, 30), RGB(255, 0, 0));
  ReleaseDC(pane->m_hWnd, dc);
  view->SetDisplayMode(0, 0);
}

}  // namespace slide_show_player_test
