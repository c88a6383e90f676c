// The view control's pane bookkeeping: focus and active pane, automatic
// scrolling near a pane's edge, the joints and the layout operation codes,
// splitters, and the document's container notifications that reach panes.
#include <memory>

#include "PaneProbe.h"
#include "ViewFixture.h"

namespace {

// The order matters: the two-pane test below pairs these codes by index with its table of expected
// states. With no joint on, the first three are the ones allowed and the last three the ones
// prohibited.
constexpr uint32_t kJointCodes[] = {0x2020034, 0x2020035, 0x2020036,
                                    0x2020037, 0x2020038, 0x2020039};

class ViewPanesTest : public ActiveViewTest {
 protected:
  void SetUp() override {
    ActiveViewTest::SetUp();
    // Kept apart from the view's focus, so a test can still name the starting pane after the focus
    // has moved to another one.
    first = focusPane;
  }

  CEditPane* first = nullptr;
};

TEST_F(ViewPanesTest, ChangeActiveWindowMovesTheFocusByPaneNumber) {
  CPaneSplitter* splitter = view->SplitPane(first);
  ASSERT_NE(splitter, nullptr);
  CEditPane* second = splitter->GetSecondPane();
  ASSERT_EQ(view->GetPaneCount(), 2);
  // Pane numbers count from 1, unlike the indexes of GetPaneAtIndex. With two panes only 1 and 2
  // are valid, so 3 and 0 both answer 0 and leave the focus where it was.
  EXPECT_EQ(view->ChangeActiveWindow(3), 0);  // count + 1
  EXPECT_EQ(view->ChangeActiveWindow(0), 0);
  EXPECT_EQ(view->GetFocusPane(), first);
  EXPECT_EQ(view->ChangeActiveWindow(2), 1);
  EXPECT_EQ(view->GetFocusPane(), second);
  EXPECT_TRUE(second->HasFocusFlag());
  EXPECT_FALSE(first->HasFocusFlag());
  // Two panes in layout 0: the frame was painted around the new focus pane.
  EXPECT_EQ(view->GetPaneFrameOwner(), second);
  EXPECT_NE(view->GetPaneFrameRegion(), nullptr);
  view->LockFocus();
  // Number 1 is valid here, so the 0 comes from the lock alone. SetFocusPane reports the same lock
  // as -1.
  EXPECT_EQ(view->ChangeActiveWindow(1), 0);
  EXPECT_EQ(view->GetFocusPane(), second);
}

TEST_F(ViewPanesTest, SetFocusPaneAnswersOneForTheFocusPaneAndMinusOneWhileLocked) {
  CEditPane* second = view->SplitPane(first)->GetSecondPane();
  // The three answers are 1 when the pane already has the focus, 0 when the focus moved and -1
  // when it is locked. A caller must not read 0 as a failure.
  EXPECT_EQ(view->SetFocusPane(first), 1);
  EXPECT_EQ(view->GetPaneFrameOwner(), nullptr);  // no frame repainted
  view->LockFocus();
  EXPECT_TRUE(view->IsFocusLocked());
  EXPECT_EQ(view->SetFocusPane(second), -1);
  EXPECT_EQ(view->GetFocusPane(), first);
  EXPECT_FALSE(second->HasFocusFlag());
  view->UnlockFocus();
  EXPECT_EQ(view->SetFocusPane(second), 0);
  EXPECT_EQ(view->GetFocusPane(), second);
}

TEST_F(ViewPanesTest, AutoScrollCodesFromThePointAndTheKind) {
  RECT r{};
  first->GetWindowRect(&r);
  // With more than 40 pixels of width the middle point of the last case lies more than 20 pixels
  // from the left and right edges, well away from the 5 pixels used for the points near an edge.
  ASSERT_GT(r.right - r.left, 40);
  const POINT nearTopRight{r.right - 5, r.top + 5};
  const POINT aboveLeft{r.left - 5, r.top - 5};
  // Zoomed in and scrolled away from the page's corner, the pane can take a
  // big step every way.
  panetest::ZoomIn(first);
  first->KeyScroll(19, 0);
  first->KeyScroll(19, 0);
  // Both values are read after zooming, because the document length of a pixel depends on the
  // zoom. The step of code 16 serves as the measure for code 18 too: a dx of 1 and a dy of -1
  // expect left to grow and top to shrink by one step, give or take one pixel.
  const int32_t step = first->GetScrollStep(16);
  const int32_t pixel = first->ClientToDocLengthX(1);
  struct Case {
    POINT point;
    int kind;
    int result;
    int dx, dy;  // steps of the visible rectangle
  };
  // The first four rows keep the point and change only the kind: just kind 2 scrolls from inside
  // the pane near its edge. The fifth row shows that kind 0 does scroll once the point is outside.
  const Case cases[] = {
      {nearTopRight, 2, 1, 1, -1},  // code 18: up and right
      {nearTopRight, 0, 0, 0, 0},   // inside the pane: no scrolling
      {nearTopRight, 1, 0, 0, 0},
      {nearTopRight, 4, 0, 0, 0},
      {aboveLeft, 0, 1, -1, -1},  // code 16: up and left
      {{(r.left + r.right) / 2, (r.top + r.bottom) / 2}, 2, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " kind " << c.kind);
    // Taken anew for each case, since the scrolls of earlier cases add up and only the difference
    // counts.
    const RECT before = first->GetVisibleRect();
    EXPECT_EQ(view->StartAutoScroll(c.point, c.kind), c.result);
    const RECT after = first->GetVisibleRect();
    // A scroll moves by whole pixels: within a pixel of the step.
    EXPECT_NEAR(after.left - before.left, c.dx * step, pixel);
    EXPECT_NEAR(after.top - before.top, c.dy * step, pixel);
    EXPECT_EQ(first->IsAutoScrolling(), c.result == 1);
    // Cleared so that the next case sees only what its own call sets: the second case expects
    // false right after the first one turned the flag on.
    first->SetAutoScrolling(false);
  }
}

TEST_F(ViewPanesTest, LayoutUpdatesProhibitEveryJointCodeOnOnePane) {
  // All codes are allowed and JointV is switched on beforehand, so the results below can only come
  // from PostLayoutUpdates, which finds a single pane and nothing to join.
  for (uint32_t code : kJointCodes) view->AllowOperation(code);
  view->SetJointV(true);
  view->PostLayoutUpdates();
  EXPECT_FALSE(view->GetJointV());
  for (uint32_t code : kJointCodes)
    EXPECT_TRUE(view->IsCommandProhibited(code)) << std::hex << code;
}

TEST_F(ViewPanesTest, LayoutUpdatesOnTwoPanesAllowTheJoiningCodes) {
  view->SplitPane(first);
  view->PostLayoutUpdates();
  const bool prohibited[] = {false, false, false, true, true, true};
  for (size_t i = 0; i < std::size(kJointCodes); ++i) {
    EXPECT_EQ(view->IsCommandProhibited(kJointCodes[i]), prohibited[i])
        << std::hex << kJointCodes[i];
  }
}

TEST_F(ViewPanesTest, JointVWhileJointHIsSetProhibitsBothOnAndAllowsBothOff) {
  CEditPane* second = view->SplitPane(first)->GetSecondPane();
  // Set while no joint is on yet, so the second pane's zoom of 1500 below has to come from
  // switching the joints on.
  first->SetZoom(1500);
  view->SetJointH(true);
  view->SetJointV(true);
  EXPECT_TRUE(view->GetJointV());
  EXPECT_TRUE(view->GetJointH());
  // Codes 34 and 37 are opposites that follow JointV. Code 36 is prohibited only while both joints
  // are on, and 39 is allowed while at least one is, which is why both of them are allowed once
  // JointV alone goes off.
  EXPECT_TRUE(view->IsCommandProhibited(0x2020034));
  EXPECT_FALSE(view->IsCommandProhibited(0x2020037));
  EXPECT_TRUE(view->IsCommandProhibited(0x2020036));
  EXPECT_FALSE(view->IsCommandProhibited(0x2020039));
  // The other pane follows the focus pane.
  EXPECT_EQ(second->GetZoom(), 1500);
  view->SetJointV(false);
  EXPECT_FALSE(view->IsCommandProhibited(0x2020034));
  EXPECT_TRUE(view->IsCommandProhibited(0x2020037));
  EXPECT_FALSE(view->IsCommandProhibited(0x2020039));  // JointH is still on
  EXPECT_FALSE(view->IsCommandProhibited(0x2020036));
}

TEST_F(ViewPanesTest, PanesAndSplittersByIndex) {
  CPaneSplitter* splitter = view->SplitPane(first);
  CEditPane* second = splitter->GetSecondPane();
  EXPECT_EQ(view->GetPaneAtIndex(0), first);
  EXPECT_EQ(view->GetPaneAtIndex(1), second);
  // Index 2 is one past the end. 0x8000 is 32768 as an int but would turn into -32768 if cut to 16
  // bits, so it checks that such an index also gives null.
  EXPECT_EQ(view->GetPaneAtIndex(2), nullptr);
  EXPECT_EQ(view->GetPaneAtIndex(0x8000), nullptr);
  EXPECT_EQ(view->GetPaneIndex(second), 1);
  EXPECT_EQ(view->GetPaneIndex(nullptr), -1);
  EXPECT_EQ(view->GetPaneWindowIndex(second), 1);
  EXPECT_EQ(view->GetSplitterAtIndex(0), splitter);
  EXPECT_EQ(view->GetSplitterAtIndex(0x8000), nullptr);
  EXPECT_EQ(view->GetSplitterIndex(splitter), 0);
  EXPECT_EQ(view->FindSplitterOfPane(second), splitter);
  EXPECT_EQ(view->SetSplitterRect(nullptr, RECT{}), 0);
  EXPECT_EQ(view->SetSplitterRect(splitter, RECT{1, 2, 3, 4}), 1);
  EXPECT_EQ(splitter->GetRect().bottom, 4);
  // A split between 10 and 90 percent stays where both panes keep room.
  view->SetSplitterRect(splitter, RECT{0, 0, 1000, 600});
  // The earlier rectangle was only 2 by 2 pixels, too small for two panes. The one of 1000 by 600
  // has to be in place before a share is set, or the split could not stay at 30.
  splitter->SetSplitPercent(30);
  EXPECT_EQ(splitter->GetSplitPercent(), 30);
  EXPECT_EQ(view->GetPaneCount(), 2);
  // The default pane is the one that stays, and the splitter goes together with the other pane.
  // That leaves one pane, so index 3 below is out of range and answers 0.
  view->UnsplitAll();
  EXPECT_EQ(view->GetPaneCount(), 1);
  EXPECT_EQ(view->GetSplitterAtIndex(0), nullptr);
  EXPECT_EQ(view->GetDefaultPane(), first);
  EXPECT_EQ(view->RemovePaneAtIndex(3), 0);
}

TEST_F(ViewPanesTest, ARemovedPaneLeavesEverySplitterThatHeldIt) {
  CEditPane* second = view->SplitPane(first)->GetSecondPane();
  // Splitting the second pane again puts it into two splitters at once, the outer one with the
  // first pane and the nested one with the third. Removing it must therefore clean up both.
  CPaneSplitter* nested = view->SplitPane(second);
  ASSERT_NE(nested, nullptr);
  CEditPane* third = nested->GetSecondPane();
  ASSERT_EQ(view->GetPaneCount(), 3);
  ASSERT_EQ(view->RemovePane(second), 1);
  EXPECT_EQ(view->GetPaneCount(), 2);
  // The loop ends at the null that GetSplitterAtIndex gives past the last splitter. The check
  // after it is stricter: no splitter may be left at all, even though two panes remain.
  for (int i = 0;; ++i) {
    CPaneSplitter* splitter = view->GetSplitterAtIndex(i);
    if (!splitter) break;
    EXPECT_NE(splitter->GetFirstPane(), second);
    EXPECT_NE(splitter->GetSecondPane(), second);
  }
  EXPECT_EQ(view->GetSplitterAtIndex(0), nullptr);
  EXPECT_EQ(view->GetPaneAtIndex(1), third);
}

// Shares near the ends stay; 100 leaves the first pane alone and 0 the
// second.
TEST_F(ViewPanesTest, APercentOf100KeepsTheFirstPaneAnd0TheSecond) {
  for (int percent : {100, 0}) {
    SCOPED_TRACE(percent);
    // Asked for again in each round: the round with 100 ends with one pane and no splitter, and
    // the round with 0 splits what is left.
    CEditPane* kept = view->GetDefaultPane();
    CPaneSplitter* splitter = view->SplitPane(kept);
    ASSERT_NE(splitter, nullptr);
    CEditPane* second = splitter->GetSecondPane();
    view->SetSplitterRect(splitter, RECT{0, 0, 1000, 600});
    for (int share : {CPaneSplitter::kMinPercent, CPaneSplitter::kMaxPercent, 9, 91}) {
      ASSERT_EQ(splitter->SetSplitPercent(share), 1);
      ASSERT_EQ(splitter->GetSplitPercent(), share);
    }
    ASSERT_EQ(view->GetPaneCount(), 2);
    // From here on the splitter no longer belongs to the view, so its share is not read back. The
    // panes are only compared as pointers, and the one that went is never used.
    splitter->SetSplitPercent(percent);
    EXPECT_EQ(view->GetPaneCount(), 1);
    EXPECT_EQ(view->GetPaneAtIndex(0), percent == 100 ? kept : second);
    EXPECT_EQ(view->GetSplitterAtIndex(0), nullptr);
    EXPECT_NE(view->GetLayoutObject(), nullptr);
  }
}

TEST_F(ViewPanesTest, OwnPanesEnablingSplitterRemovalAndScrollingEveryPane) {
  CPaneSplitter* splitter = view->SplitPane(first);
  CEditPane* second = splitter->GetSecondPane();
  EXPECT_TRUE(view->IsOwnPane(first->m_hWnd));
  EXPECT_TRUE(view->IsOwnPane(second->m_hWnd));
  // The view's own window is not one of its panes, and a null handle matches none.
  EXPECT_FALSE(view->IsOwnPane(view->m_hWnd));
  EXPECT_FALSE(view->IsOwnPane(nullptr));

  view->EnablePanes(FALSE);
  EXPECT_FALSE(IsWindowEnabled(first->m_hWnd));
  EXPECT_FALSE(IsWindowEnabled(second->m_hWnd));
  EXPECT_FALSE(splitter->IsEnabled());
  view->EnablePanes(TRUE);
  EXPECT_TRUE(IsWindowEnabled(first->m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(second->m_hWnd));
  EXPECT_TRUE(splitter->IsEnabled());

  // Code 15 scrolls one step to the right: every pane moves by its own step.
  for (CEditPane* pane : {first, second}) {
    // Both panes need room on their right, or the scroll could not move them. The tops are
    // compared too, to show that code 15 leaves the vertical position alone.
    panetest::FirstPaint(pane);
    panetest::ZoomIn(pane);
  }
  const RECT firstBefore = first->GetVisibleRect();
  const RECT secondBefore = second->GetVisibleRect();
  view->ScrollAllPanes(15, 0);
  EXPECT_GT(first->GetVisibleRect().left, firstBefore.left);
  EXPECT_GT(second->GetVisibleRect().left, secondBefore.left);
  EXPECT_EQ(first->GetVisibleRect().top, firstBefore.top);
  EXPECT_EQ(second->GetVisibleRect().top, secondBefore.top);

  // Removing the splitter by index keeps both panes.
  EXPECT_EQ(view->RemoveSplitterAtIndex(1), 0);
  // Index 0 works once. The same call at the end answers 0 because the list is empty by then,
  // while both panes stay, unlike after UnsplitAll.
  EXPECT_EQ(view->RemoveSplitterAtIndex(0), 1);
  EXPECT_EQ(view->GetSplitterAtIndex(0), nullptr);
  EXPECT_EQ(view->GetPaneCount(), 2);
  EXPECT_EQ(view->RemoveSplitterAtIndex(0), 0);
}

TEST_F(ViewPanesTest, NewPanesTakeTheirPlaceInTheirLayoutAndTheSwitchesOfTheirKind) {
  struct Case {
    int kind;
    int16_t index;  // in the kind's layout; -1 for the panes outside one
    // A negative deskTop skips the desk top, margin and display scale checks for that row.
    int32_t deskTop, margin;
    uint8_t specialZoom;
  };
  // The view starts with one edit pane (index 0 of layout 0); the special
  // zoom 0xFF marks the kinds whose zoom is not set by kind.
  const Case cases[] = {
      {CEditPane::kKindEdit, 1, -1, -1, 0xFF},
      {1, 0, 1, 1, 4},
      {2, 1, 1, 1, 4},
      {CEditPane::kKindSlideShow, -1, 0, 0, 0xFF},
      {CEditPane::kKindHidden, -1, 0, 0, 0xFF},
      {CEditPane::kKindFigureStepping, -1, -1, -1, 1},
  };
  // The panes of earlier rows stay, so the order of the rows matters. Kinds 1 and 2 share a layout
  // and get 0 and 1 in turn, and the new edit pane gets 1 behind the one the view started with.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CEditPane* pane = view->CreatePane(c.kind);
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetType(), c.kind);
    EXPECT_EQ(pane->GetStripIndex(), c.index);
    if (c.deskTop >= 0) {
      EXPECT_EQ(pane->GetDisplayDeskTop(), c.deskTop);
      EXPECT_EQ(pane->GetDisplayMargin(), c.margin);
      EXPECT_EQ(pane->GetDisplayScale(), 0);
    }
    if (c.specialZoom != 0xFF) {
      EXPECT_EQ(pane->GetZoomSpecial(), c.specialZoom);
    }
  }
}

TEST_F(ViewPanesTest, FindPaneAtScreenPointGivesThePanesClientPoint) {
  RECT r{};
  first->GetWindowRect(&r);
  // The point is both input and output: on a hit it is rewritten from screen to client
  // coordinates, here to (7, 9). The two offsets differ so that swapped axes would show.
  POINT point{r.left + 7, r.top + 9};
  EXPECT_EQ(view->FindPaneAtScreenPoint(&point), first);
  EXPECT_EQ(point.x, 7);
  EXPECT_EQ(point.y, 9);
  // On a miss the result is null and the point keeps its screen coordinates.
  POINT outside{r.right + 50, r.bottom + 50};
  EXPECT_EQ(view->FindPaneAtScreenPoint(&outside), nullptr);
  EXPECT_EQ(outside.x, r.right + 50);
  EXPECT_EQ(view->FindPaneAtScreenXY(r.left + 1, r.top + 1), first);
}

TEST_F(ViewPanesTest, ActivePaneCurrentPageAndCopiedState) {
  CEditPane* second = view->SplitPane(first)->GetSecondPane();
  view->SetActivePane(second);
  EXPECT_EQ(view->GetActivePane(), second);
  EXPECT_EQ((*doc_)->GetActiveView(), view);
  ASSERT_EQ(first->SetCurrentPage(20), 1);
  first->SetDisplayGrid(1);
  panetest::ZoomIn(first);
  // The target comes first and the source second. A null for either one answers 0.
  EXPECT_EQ(view->CopyPaneState(second, nullptr), 0);
  EXPECT_EQ(view->CopyPaneState(nullptr, first), 0);
  EXPECT_EQ(view->CopyPaneState(second, first), 1);
  EXPECT_EQ(second->GetCurrentPage(), 20);
  EXPECT_EQ(second->GetDisplayGrid(), 1);
  EXPECT_EQ(second->GetZoom(), 2000);
  // The top-left corner is copied; the size is the target's own.
  EXPECT_EQ(second->GetVisibleRect().left, first->GetVisibleRect().left);
  EXPECT_EQ(second->GetVisibleRect().top, first->GetVisibleRect().top);
  EXPECT_EQ(view->GetCurrentPage(), 20);
  // Page 0 and the slot count itself are both refused, so the highest page that can be set is the
  // slot count less 1.
  EXPECT_EQ(first->SetCurrentPage(0), 0);
  EXPECT_EQ(first->SetCurrentPage(static_cast<int16_t>((*doc_)->GetPageSlotCount())), 0);
}

TEST_F(ViewPanesTest, ContainerNotificationsRefreshColoursAndRedrawPanes) {
  // Pending paints are worked off first. Only with an empty update region does a later non-empty
  // one prove that a notification asked for the redraw: code 11 does not, code 20 does.
  UpdateWindow(container->Window());
  PumpMessages();
  RECT pending{};
  ASSERT_FALSE(GetUpdateRect(first->m_hWnd, &pending, FALSE));
  IBwContainerNotify* notify = nullptr;
  ASSERT_EQ(
      (*doc_)->ExternalQueryInterface(&IID_IBwContainerNotify, reinterpret_cast<void**>(&notify)),
      S_OK);
  EXPECT_EQ(notify->OnContainerNotify(11), S_OK);
  EXPECT_FALSE(GetUpdateRect(first->m_hWnd, &pending, FALSE));
  EXPECT_EQ(notify->OnContainerNotify(20), S_OK);
  EXPECT_TRUE(GetUpdateRect(first->m_hWnd, &pending, FALSE));
  LONG answer = 0;
  EXPECT_EQ(notify->QueryContainerState(1, 2, &answer), S_FALSE);
  // Gives back the reference that the interface query handed out.
  notify->Release();
}

TEST_F(ViewPanesTest, TheFocusPaneRepaintsAtOnceOnlyWithEmbeddedControlSetting1) {
  RECT pending{};
  first->Invalidate(TRUE);
  // One Invalidate serves all three settings. Settings 0 and 2 must leave the region pending and
  // so have to run before 1, which paints and empties it.
  for (int32_t setting : {0, 2}) {
    SCOPED_TRACE(setting);
    view->SetEmbeddedControlsWord(setting);
    view->RedrawFocusPaneNow();
    EXPECT_TRUE(GetUpdateRect(first->m_hWnd, &pending, FALSE));
  }
  view->SetEmbeddedControlsWord(1);
  view->RedrawFocusPaneNow();
  EXPECT_FALSE(GetUpdateRect(first->m_hWnd, &pending, FALSE));
}

TEST_F(ViewPanesTest, TheMousePaneIsToldWhenTheMouseEntersAndLeaves) {
  CEditPane* second = view->SplitPane(first)->GetSecondPane();
  CDravDoc* doc = doc_->get();
  doc->SetMousePane(first);
  EXPECT_TRUE(first->IsMouseInside());
  EXPECT_EQ(TheDravApp().GetMousePane(), first);
  doc->SetMousePane(second);
  EXPECT_FALSE(first->IsMouseInside());
  EXPECT_TRUE(second->IsMouseInside());
  // The document does not take up a pane it does not own: the previous pane is told that the mouse
  // left, and the application's mouse pane becomes null.
  CEditPane stranger;  // of no view of the document
  doc->SetMousePane(&stranger);
  EXPECT_FALSE(second->IsMouseInside());
  EXPECT_FALSE(stranger.IsMouseInside());
  EXPECT_EQ(TheDravApp().GetMousePane(), nullptr);
  // The view's cursor message records the pane under the cursor.
  RECT r{};
  first->GetWindowRect(&r);
  // WM_SETCURSOR carries no position, so the real cursor has to be over the pane before the
  // message is sent.
  SetCursorPos(r.left + 3, r.top + 3);
  view->SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(view->m_hWnd), 0);
  EXPECT_NE(TheDravApp().GetMousePane(), nullptr);
  // A pane that goes is no longer the pane under the mouse.
  view->UnsplitAll();
  view->RemovePane(first);
  EXPECT_EQ(TheDravApp().GetMousePane(), nullptr);
}

TEST_F(ViewPanesTest, TheViewWindowsClientSizeBecomesTheNaturalExtent) {
  // 320 x 240 pixels at 96 pixels per inch, in 1/100 mm.
  EXPECT_EQ((*doc_)->GetExtents().natural.cx, 8467);
  // An inch is 2540 hundredths of a millimetre. The height is exactly 240 * 2540 / 96 = 6350,
  // while the width of 320 * 2540 / 96 = 8466.67 is rounded to 8467, where cutting it off would
  // give 8466.
  EXPECT_EQ((*doc_)->GetExtents().natural.cy, 6350);
}

}  // namespace
