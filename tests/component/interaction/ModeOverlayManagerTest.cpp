// The show and hide protocol of the overlays, seen on the pixels of a pane.
#include <gtest/gtest.h>

#include "shell/DravView.h"
#include "FailingAllocations.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/ModeOverlays.h"
#include "OverlayFixture.h"

namespace overlaytest {
namespace {

using ModeOverlayManagerTest = OverlayTest;

TEST_F(ModeOverlayManagerTest, ShowingAShownOverlayOrHidingAHiddenOneDrawsNothing) {
  const PanePicture page = Picture();
  CModeOverlay* marker = overlays->CreatePointOverlay(this->page, DocAt(60, 50), 1, 1);
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(marker->IsShown());
  const PanePicture shown = Picture();
  ASSERT_GT(shown.CountDifferences(page), 0);

  overlays->Show(marker);
  EXPECT_EQ(Picture(), shown);
  overlays->Hide(marker);
  EXPECT_EQ(Picture(), page);
  overlays->Hide(marker);
  EXPECT_EQ(Picture(), page);
  EXPECT_FALSE(marker->IsShown());
}

TEST_F(ModeOverlayManagerTest, RedrawAfterASetterMovesThePictureAndAHideRestoresThePage) {
  const PanePicture page = Picture();
  CModeOverlay* marker = overlays->CreatePointOverlay(this->page, DocAt(60, 50), 1, 1);
  const PanePicture first = Picture();

  // A setter draws nothing.
  overlays->SetPoint(marker, DocAt(150, 90));
  EXPECT_EQ(Picture(), first);

  overlays->RedrawOverlay(marker);
  const PanePicture moved = Picture();
  EXPECT_NE(moved, first);
  // What is on screen is the marker at the new point alone.
  CModeOverlay* fresh = overlays->CreatePointOverlay(this->page, DocAt(150, 90), 0, 1);
  overlays->Hide(marker);
  EXPECT_EQ(Picture(), page);
  overlays->Show(fresh);
  EXPECT_EQ(Picture(), moved);
  overlays->Hide(fresh);
  EXPECT_EQ(Picture(), page);
}

TEST_F(ModeOverlayManagerTest, APaintAfterHideAllInPanePutsThePicturesBack) {
  const PanePicture page = Picture();
  CModeOverlay* plus = overlays->CreatePointOverlay(this->page, DocAt(60, 50), 1, 1);
  CModeOverlay* cross = overlays->CreatePointOverlay(this->page, DocAt(120, 80), 1, 0);
  CModeOverlay* hidden = overlays->CreatePointOverlay(this->page, DocAt(180, 80), 0, 0);
  ASSERT_NE(hidden, nullptr);
  const PanePicture shown = Picture();

  overlays->HideAllInPane(pane, 1);
  EXPECT_EQ(Picture(), page);
  Repaint();
  EXPECT_EQ(Picture(), shown) << "the two shown markers are back, the hidden one is not";

  // They are shown again: a hide takes each off.
  overlays->Hide(plus);
  overlays->Hide(cross);
  EXPECT_EQ(Picture(), page);
  // A paint does not bring back what was hidden.
  Repaint();
  EXPECT_EQ(Picture(), page);
}

TEST_F(ModeOverlayManagerTest, AnOverlayDrawsOnlyInPanesShowingItsPage) {
  ASSERT_EQ(pane->SetCurrentPage(3), 1);
  Repaint();
  const PanePicture page = Picture();
  CModeOverlay* other = overlays->CreatePointOverlay(2, DocAt(60, 50), 1, 1);
  EXPECT_TRUE(other->IsShown());
  EXPECT_EQ(Picture(), page);
  CModeOverlay* same = overlays->CreatePointOverlay(3, DocAt(60, 50), 1, 1);
  EXPECT_NE(Picture(), page);
  overlays->Hide(same);
  overlays->Hide(other);
  EXPECT_EQ(Picture(), page);
}

TEST_F(ModeOverlayManagerTest, WithEraseOnHideOffAHideLeavesThePicture) {
  CModeOverlay* marker = overlays->CreatePointOverlay(this->page, DocAt(60, 50), 1, 1);
  const PanePicture shown = Picture();
  overlays->HideOverlay(marker, 0);
  overlays->Hide(marker);
  EXPECT_FALSE(marker->IsShown());
  EXPECT_EQ(Picture(), shown);
  // Mode 1 stops the drawing of a show; the overlay still counts as shown.
  Repaint();
  const PanePicture page = Picture();
  overlays->HideOverlay(marker, 1);
  overlays->Show(marker);
  EXPECT_TRUE(marker->IsShown());
  EXPECT_EQ(Picture(), page);
  // Drawing on again, the paint that lets it reappear puts it on.
  overlays->ShowOverlay(marker, 2);
  overlays->PaintOverlays(pane, 1);
  EXPECT_EQ(Picture(), shown);
  overlays->Hide(marker);
  EXPECT_EQ(Picture(), page);
}

TEST_F(ModeOverlayManagerTest, OnlyTheKindsOfHandleOverlaysAreMadeByKind) {
  const size_t before = overlays->GetCount();
  for (int kind : {4, 5, 7, -1}) {
    EXPECT_EQ(overlays->CreateOverlay(kind, page, 1, 0), nullptr) << kind;
  }
  EXPECT_EQ(overlays->GetCount(), before);
  for (int kind : {0, 1, 2, 3, 6}) {
    CModeOverlay* made = overlays->CreateOverlay(kind, page, 0, 0);
    ASSERT_NE(made, nullptr) << kind;
    EXPECT_EQ(made->IsBoundToSelection(), 1);
    overlays->DestroyOverlay(&made);
    EXPECT_EQ(made, nullptr);
  }
  EXPECT_EQ(overlays->GetCount(), before);
}

TEST_F(ModeOverlayManagerTest, DestroyingRemovesTheOverlayAlsoWhenHidingThrows) {
  // A trace of 600 points draws through a record of 4818 bytes, which
  // cannot be had while allocations of 4000 bytes fail.
  CModeOverlay* trace = overlays->CreateTraceOverlay(page, DocAt(10, 10), 0);
  for (int i = 1; i < 600; ++i) overlays->SetOverlayOption(trace, DocAt(10 + i % 200, 10 + i / 10));
  overlays->RedrawOverlay(trace);
  ASSERT_TRUE(trace->IsShown());
  const size_t before = overlays->GetCount();
  {
    FailingAllocations failing(4000);
    EXPECT_THROW(overlays->DestroyOverlay(&trace), std::bad_alloc);
  }
  EXPECT_EQ(trace, nullptr);
  EXPECT_EQ(overlays->GetCount(), before - 1);
}

// Overlays handed to a pane draw in the pane's view, also while the
// document has no active view; an overlay not handed over (here a hidden
// one, with only the shown ones handed) draws in the active view alone.
TEST_F(ModeOverlayManagerTest, OverlaysHandedToAPaneDrawInThatPanesView) {
  const PanePicture page = Picture();
  CModeOverlay* handed = overlays->CreatePointOverlay(this->page, DocAt(60, 50), 1, 1);
  CModeOverlay* kept = overlays->CreatePointOverlay(this->page, DocAt(150, 90), 0, 1);
  const PanePicture shown = Picture();
  ASSERT_NE(shown, page);
  overlays->AttachToPane(pane, 0);
  EXPECT_FALSE(handed->IsDrawn());
  EXPECT_EQ(handed->GetView(), view);

  doc->SetActiveView(nullptr);
  EXPECT_EQ(kept->GetView(), nullptr);
  overlays->Show(kept);
  EXPECT_EQ(Picture(), shown);
  // The handed overlay forgot its drawing: its hide draws the last
  // picture again, which takes it off.
  overlays->Hide(handed);
  EXPECT_EQ(Picture(), page);
  doc->SetActiveView(view);
}

// An overlay attached to a view that goes draws in the active view again;
// a view made later (possibly at the same address) is not taken for it.
TEST_F(ModeOverlayManagerTest, AnOverlaysViewThatGoesLeavesItToTheActiveView) {
  CModeOverlay* marker = overlays->CreatePointOverlay(this->page, DocAt(60, 50), 0, 1);
  auto* other = static_cast<CDravView*>(RUNTIME_CLASS(CDravView)->CreateObject());
  ASSERT_NE(other, nullptr);
  marker->AttachToView(other);
  EXPECT_EQ(marker->GetView(), other);
  other->InternalRelease();
  EXPECT_EQ(marker->GetView(), view);
  auto* later = static_cast<CDravView*>(RUNTIME_CLASS(CDravView)->CreateObject());
  EXPECT_EQ(marker->GetView(), view);
  later->InternalRelease();
}

TEST_F(ModeOverlayManagerTest, NothingDrawsWhileTheViewTakesNoFeedback) {
  const PanePicture page = Picture();
  view->SetFeedbackSwitch(false);
  CModeOverlay* marker = overlays->CreatePointOverlay(this->page, DocAt(60, 50), 1, 1);
  // Creation only marks it shown, so that the next paint draws it.
  EXPECT_TRUE(marker->IsShown());
  EXPECT_EQ(Picture(), page);
  overlays->PaintOverlays(pane, 1);
  EXPECT_EQ(Picture(), page);
  view->SetFeedbackSwitch(true);
  overlays->PaintOverlays(pane, 1);
  const PanePicture shown = Picture();
  EXPECT_NE(shown, page);
  overlays->Hide(marker);
  EXPECT_EQ(Picture(), page);
}

// Show and hide reach every pane of the view, or in layout sub-mode 3 the
// focus pane alone.
TEST_F(ModeOverlayManagerTest, InLayoutSubMode3OnlyTheFocusPaneShowsTheOverlay) {
  CPaneSplitter* splitter = view->SplitPane(pane);
  ASSERT_NE(splitter, nullptr);
  CEditPane* second = splitter->GetSecondPane();
  // Side by side, each showing the paper from its top-left corner.
  ::MoveWindow(pane->m_hWnd, 0, 0, 160, 240, TRUE);
  ::MoveWindow(second->m_hWnd, 160, 0, 160, 240, TRUE);
  for (CEditPane* each : {pane, second}) {
    ASSERT_EQ(panetest::ShowPageCorner(each, CEditPane::kSpecialZoomActualSize), 1);
    ASSERT_EQ(each->GetCurrentPage(), page);
  }
  UpdateWindow(view->m_hWnd);
  UpdateWindow(pane->m_hWnd);
  UpdateWindow(second->m_hWnd);
  const PanePicture firstPage = TakePicture(pane);
  const PanePicture secondPage = TakePicture(second);
  CModeOverlay* marker = overlays->CreatePointOverlay(page, DocAt(30, 30), 1, 1);
  EXPECT_NE(TakePicture(pane), firstPage);
  EXPECT_NE(TakePicture(second), secondPage);
  overlays->Hide(marker);

  // The planes display (sub-mode 3) shows one thumbnail per plane of the
  // page; the overlay goes into the focus thumbnail only.
  view->SetLayoutSubMode(3);
  ASSERT_GE(view->GetPaneCount(), 2);
  CEditPane* focus = view->GetPaneAtIndex(0);
  CEditPane* other = view->GetPaneAtIndex(1);
  view->SetFocusPane(focus);
  ASSERT_EQ(view->GetFocusPane(), focus);
  for (CEditPane* each : {focus, other}) {
    ASSERT_EQ(each->GetCurrentPage(), page);
    UpdateWindow(each->m_hWnd);
  }
  const PanePicture otherPage = TakePicture(other);
  const PanePicture focusPage = TakePicture(focus);
  overlays->Show(marker);
  EXPECT_NE(TakePicture(focus), focusPage);
  EXPECT_EQ(TakePicture(other), otherPage);
  overlays->Hide(marker);
  EXPECT_EQ(TakePicture(focus), focusPage);
  view->SetLayoutSubMode(0);
}

}  // namespace
}  // namespace overlaytest
