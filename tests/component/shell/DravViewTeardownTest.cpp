// Taking panes out of the view control's lists: which list a destroy
// reaches, the pointers that let a destroyed pane go, the normal count and
// its layout updates, and the slide-show panes kept without windows.
#include "view/PaneCrosshair.h"
#include "ViewFixture.h"

namespace view_teardown_test {

// Each test that uses these codes first allows all six by hand, so finding them prohibited later
// shows that a destroy posted the layout updates.
constexpr uint32_t kJointCodes[] = {0x2020034, 0x2020035, 0x2020036,
                                    0x2020037, 0x2020038, 0x2020039};

class ViewTeardownTest : public ActiveViewTest {
 protected:
  // Splits the fixture's focus pane on every call, not the newest pane, so two calls take the
  // normal count from 1 to 3. The result is null when no splitter comes back, so callers assert on
  // it before use.
  CEditPane* SplitOff() {
    CPaneSplitter* splitter = view->SplitPane(focusPane);
    return splitter ? splitter->GetSecondPane() : nullptr;
  }
  // The position walk follows the current layout, so this switches to normal and puts the caller's
  // layout back afterwards. The pane is only compared by address and never dereferenced, which
  // lets callers pass one that has already been destroyed.
  bool InNormalList(const CEditPane* pane) {
    const int16_t layout = view->GetLayout();
    view->SetLayout(CDravView::kLayoutNormal);
    bool found = false;
    for (POSITION p = view->GetFirstPanePosition(); p;) found |= view->GetNextPane(p) == pane;
    view->SetLayout(layout);
    return found;
  }
  // One allowed code is enough for false, so a true result means the whole set was prohibited.
  bool JointsAllProhibited() const {
    for (uint32_t code : kJointCodes) {
      if (!view->IsCommandProhibited(code)) return false;
    }
    return true;
  }
};

TEST_F(ViewTeardownTest, DestroyPaneReachesOnlyTheCurrentLayoutsList) {
  CEditPane* second = SplitOff();
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(view->GetPaneCountOfLayout0(), 2);
  // With the slide-show layout current, DestroyPane looks in that list, does not find the normal
  // pane, and leaves the normal count at 2.
  view->SetLayout(CDravView::kLayoutSlideShow);
  view->DestroyPane(second);
  EXPECT_TRUE(InNormalList(second));
  EXPECT_EQ(view->GetPaneCountOfLayout0(), 2);

  // The layout is still slide show here, yet the count drops from 2 to 1: this call works on the
  // normal list whatever the layout.
  view->DestroyNormalPane(second);
  EXPECT_FALSE(InNormalList(second));
  EXPECT_EQ(view->GetPaneCountOfLayout0(), 1);
  view->SetLayout(CDravView::kLayoutNormal);
  EXPECT_EQ(view->GetPaneCount(), 1);
}

TEST_F(ViewTeardownTest, ADestroyedPaneIsNoLongerActiveMousePaneOrCrosshairOwner) {
  CEditPane* second = SplitOff();
  ASSERT_NE(second, nullptr);
  // All three pointers must name the pane before the destroy, or the checks after it would prove
  // nothing.
  view->SetActivePane(second);
  view->GetDocument()->SetMousePane(second);
  TheCrosshair().owner = second;
  ASSERT_EQ(view->GetActivePane(), second);
  ASSERT_EQ(view->GetApp()->GetMousePane(), second);
  view->DestroyPane(second);
  // No active pane is held: the view answers its focus pane.
  EXPECT_EQ(view->GetActivePane(), focusPane);
  EXPECT_EQ(view->GetApp()->GetMousePane(), nullptr);
  EXPECT_EQ(TheCrosshair().owner, nullptr);
}

TEST_F(ViewTeardownTest, RemovingTheSecondLastNormalPanePostsTheLayoutUpdates) {
  CEditPane* second = SplitOff();
  CEditPane* third = SplitOff();
  ASSERT_NE(third, nullptr);
  for (uint32_t code : kJointCodes) view->AllowOperation(code);
  view->DestroyNormalPane(third);
  EXPECT_FALSE(view->IsCommandProhibited(kJointCodes[0]));  // two panes: no updates
  view->DestroyNormalPane(second);
  EXPECT_TRUE(JointsAllProhibited());

  // A slide-show pane posts them too once the normal count is 1 or less.
  CEditPane* slide = view->CreatePane(CEditPane::kKindSlideShow);
  ASSERT_NE(slide, nullptr);
  // The previous destroy left the codes prohibited, so they are allowed again to make the next
  // result come from the slide-show pane alone.
  for (uint32_t code : kJointCodes) view->AllowOperation(code);
  view->SetLayout(CDravView::kLayoutSlideShow);
  view->DestroyPane(slide);
  EXPECT_EQ(view->GetPaneCount(), 0);
  EXPECT_TRUE(JointsAllProhibited());
  view->SetLayout(CDravView::kLayoutNormal);
}

TEST_F(ViewTeardownTest, DetachedSlidePanesKeepTheirObjectsWithoutWindowOrView) {
  view->DeleteDetachedPanes();  // an empty list: nothing happens
  EXPECT_EQ(view->GetDetachedPaneCount(), 0);
  CEditPane* slide = view->CreatePane(CEditPane::kKindSlideShow);
  ASSERT_NE(slide, nullptr);
  ASSERT_NE(slide->m_hWnd, nullptr);
  // Detaching nulls m_hWnd, so the handle is saved first for the IsWindow check.
  HWND window = slide->m_hWnd;
  view->DetachSlidePanes();
  EXPECT_EQ(view->GetDetachedPaneCount(), 1);
  EXPECT_EQ(slide->m_hWnd, nullptr);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(slide->GetBoundView(), nullptr);
  view->SetLayout(CDravView::kLayoutSlideShow);
  EXPECT_EQ(view->GetPaneCount(), 0);
  view->SetLayout(CDravView::kLayoutNormal);
  // The pane object goes here, so slide must not be read after this call.
  view->DeleteDetachedPanes();
  EXPECT_EQ(view->GetDetachedPaneCount(), 0);
  // The view's shutdown deletes what is still detached.
  ASSERT_NE(view->CreatePane(CEditPane::kKindSlideShow), nullptr);
  view->DetachSlidePanes();
}

TEST_F(ViewTeardownTest, DestroyingAPaneTakesItsChildWindowsFirst) {
  CEditPane* second = SplitOff();
  ASSERT_NE(second, nullptr);
  HWND bar = second->GetVerticalScrollBar();
  ASSERT_TRUE(IsWindow(bar));
  ASSERT_NE(second->GetVerticalRuler(), nullptr);
  EXPECT_EQ(second->DestroyScrollBars(), 1);
  EXPECT_FALSE(IsWindow(bar));
  EXPECT_EQ(second->GetVerticalScrollBar(), nullptr);
  EXPECT_EQ(second->GetStatusBox(), nullptr);
  // A repeated call with the bars already gone still returns 1.
  EXPECT_EQ(second->DestroyScrollBars(), 1);
  EXPECT_EQ(second->DestroyRulers(), 1);
  EXPECT_EQ(second->GetVerticalRuler(), nullptr);
  EXPECT_EQ(second->GetRulerCorner(), nullptr);
  view->DestroyNormalPane(second);
  EXPECT_EQ(view->GetPaneCountOfLayout0(), 1);
}

}  // namespace view_teardown_test
