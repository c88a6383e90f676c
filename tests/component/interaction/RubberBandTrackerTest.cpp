// The rubber band: what a press, a drag and a release select, and how the
// band ends for the other button, Esc and selection method 9; the tracker
// base's accelerators and automatic-backup section.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "files/AutoBackup.h"
#include "view/EditPane.h"
#include "OverlayFixture.h"
#include "interaction/RubberBandTracker.h"
#include "TrackerFixture.h"
#include "win/Input.h"

namespace {

using seltest::SelectionSettings;
using trackertest::kLeft;
using trackertest::kShortcutMenuEvent;

// Three short lines: two near the page's upper left, one far away.
constexpr FDMPOINT kNearA{-16000, -16000};
constexpr FDMPOINT kNearB{-15000, -15400};
constexpr FDMPOINT kFar{-12000, -12000};

// SetUp puts the same three lines on the page before each test and keeps the index Append returns
// for each, so expectations can compare Current() with a, b and far directly.
class RubberBandTest : public trackertest::TrackerTest {
 protected:
  void SetUp() override {
    TrackerTest::SetUp();
    // Each line is horizontal and 100 units long, so a test that presses at the start plus 50 in
    // x, with y unchanged, lands on its middle: for b that is (-14950, -15400).
    a = Append(figtest::Line(kNearA.x, kNearA.y, kNearA.x + 100, kNearA.y));
    b = Append(figtest::Line(kNearB.x, kNearB.y, kNearB.x + 100, kNearB.y));
    far = Append(figtest::Line(kFar.x, kFar.y, kFar.x + 100, kFar.y));
  }
  // Start has already run when the band is returned, so a test can send the press at once. The
  // caller owns the tracker, and the moment it is destroyed matters to the backup test.
  std::unique_ptr<CRubberBandTracker> MakeBand(int clickOnly = 0) {
    auto band = std::make_unique<CRubberBandTracker>(doc, owner.get(), clickOnly);
    band->Start();
    return band;
  }
  // Applies a fresh SelectionSettings in which just oneObject is set by hand, so the other
  // settings go out with that type's defaults.
  void SetOneObject(int32_t on) {
    SelectionSettings s;
    s.oneObject = on;
    seltest::ApplySelectionSettings(s);
  }

  int a = 0;
  int b = 0;
  int far = 0;
};

TEST_F(RubberBandTest, ClickWithoutMovementKeepsTheFigurePickedAtThePress) {
  // With this setting off, a release at the press point commits the pick made beforehand; the next
  // test turns it on and gets an empty result from the same gesture.
  SetOneObject(0);
  // Selecting far first makes the final {b} prove that the click replaces the old selection and
  // does not add to it.
  SelectCurrent({far});
  // The owner picked b under the press into the working selection.
  ASSERT_EQ(PickAt(kNearB.x + 50, kNearB.y, selection_code::kPick), 1);
  auto band = MakeBand();
  ASSERT_EQ(band->OnLButtonDown(kLeft, page, kNearB.x + 50, kNearB.y), 1);
  EXPECT_EQ(band->GetTrackState(), CRubberBandTracker::kDragging);
  EXPECT_EQ(band->OnLButtonUp(0, page, kNearB.x + 50, kNearB.y), 1);
  EXPECT_EQ(Current(), std::vector<int>{b});
  EXPECT_EQ(band->GetTrackState(), CRubberBandTracker::kFinished);
  // The single entry shows that the owner was detached from once. Its value is 0 for a band, where
  // a click-only tracker reports 1.
  EXPECT_EQ(owner->detaches, std::vector<int>{0});
}

TEST_F(RubberBandTest, WithOneObjectOnAReleaseAtThePressSelectsTheEmptyBand) {
  SetOneObject(1);
  // The pick and the press match the test before, yet the release selects by the rectangle, which
  // has no extent here, and b is dropped.
  ASSERT_EQ(PickAt(kNearB.x + 50, kNearB.y, selection_code::kPick), 1);
  auto band = MakeBand();
  band->OnLButtonDown(kLeft, page, kNearB.x + 50, kNearB.y);
  band->OnLButtonUp(0, page, kNearB.x + 50, kNearB.y);
  EXPECT_TRUE(Current().empty());
}

TEST_F(RubberBandTest, AddModifierReleaseAtThePressBeepsOnceAndChangesNothing) {
  SetOneObject(1);
  SelectCurrent({far});
  auto band = MakeBand();
  const unsigned beeps = BwMessageBeepCount();
  // The press lies 10 units left of and above the start of a, at (-16010, -16010), and the release
  // repeats it, so the band has no extent.
  band->OnLButtonDown(kLeft | AddKey(), page, kNearA.x - 10, kNearA.y - 10);
  EXPECT_EQ(band->GetFlags() & CRubberBandTracker::kAddModifierHeld,
            CRubberBandTracker::kAddModifierHeld);
  // The add modifier turns the empty band into a refusal: the release returns 0 where a plain one
  // returns 1, and far stays selected, yet the tracker still finishes and detaches.
  EXPECT_EQ(band->OnLButtonUp(AddKey(), page, kNearA.x - 10, kNearA.y - 10), 0);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(Current(), std::vector<int>{far});
  EXPECT_EQ(band->GetTrackState(), CRubberBandTracker::kFinished);
  EXPECT_EQ(owner->detaches, std::vector<int>{0});
}

TEST_F(RubberBandTest, EveryDragDirectionSelectsTheSameRectangle) {
  // The corners are (-16050, -16050) and (-14850, -15350). Line a spans x -16000 to -15900 and b
  // spans -15000 to -14900, so both lie wholly inside, while far at (-12000, -12000) lies outside.
  const FDMPOINT topLeft{kNearA.x - 50, kNearA.y - 50};
  const FDMPOINT bottomRight{kNearB.x + 150, kNearB.y + 50};
  const struct {
    FDMPOINT from;
    FDMPOINT to;
  } drags[] = {
      {topLeft, bottomRight},
      {bottomRight, topLeft},
      {{bottomRight.x, topLeft.y}, {topLeft.x, bottomRight.y}},
      {{topLeft.x, bottomRight.y}, {bottomRight.x, topLeft.y}},
  };
  for (const auto& drag : drags) {
    SCOPED_TRACE(testing::Message() << drag.from.x << "," << drag.from.y);
    // Without this, the selection left by the previous direction could satisfy the check even if
    // this drag selected nothing.
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
    auto band = MakeBand();
    band->OnLButtonDown(kLeft, page, drag.from.x, drag.from.y);
    band->OnMouseMove(kLeft, page, (drag.from.x + drag.to.x) / 2, drag.to.y);
    band->OnLButtonUp(0, page, drag.to.x, drag.to.y);
    // The selection's order may differ with the drag, so the indices are sorted before they are
    // compared with the ascending list.
    std::vector<int> current = Current();
    std::sort(current.begin(), current.end());
    EXPECT_EQ(current, (std::vector<int>{a, b}));
  }
}

TEST_F(RubberBandTest, AddModifierExtendsOnItsPageAndReplacesASelectionOfAnotherPage) {
  const auto other = static_cast<int16_t>(page + 1);
  // The other page needs a figure of its own, at index 0, so that the second case can start from a
  // selection there.
  ASSERT_EQ(
      doc->AppendFigure(other, figtest::Line(kNearA.x, kNearA.y, kNearA.x + 100, kNearA.y).data()),
      1);
  // A selection on the band's own page keeps far and gains b; one on the other page is dropped,
  // leaving b alone, since the result has to belong to the page of the band.
  const struct {
    int16_t selectedPage;
    std::vector<int> expected;
  } cases[] = {{page, {b, far}}, {other, {b}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.selectedPage);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    ASSERT_EQ(selection->AddToWorkingSelection(c.selectedPage, c.selectedPage == page ? far : 0),
              1);
    selection->CommitWorkingSelection(1, 0);
    auto band = MakeBand();
    // The band runs from (-15020, -15420) to (-14880, -15380), which encloses b and neither of the
    // other two lines.
    band->OnLButtonDown(kLeft | AddKey(), page, kNearB.x - 20, kNearB.y - 20);
    band->OnLButtonUp(AddKey(), page, kNearB.x + 120, kNearB.y + 20);
    std::vector<int> current = Current();
    std::sort(current.begin(), current.end());
    EXPECT_EQ(current, c.expected);
    EXPECT_EQ(selection->GetSelectionPage(CSelectionManager::kCurrentSlot), page);
  }
}

TEST_F(RubberBandTest, UnderMethodNineAPressOnEmptySpaceEmptiesTheSelectionWithoutABand) {
  SelectionSettings s;
  s.method = CRubberBandTracker::kSingleClickMethod;
  seltest::ApplySelectionSettings(s);
  SelectCurrent({a, far});
  // Comparing with the count taken before the band exists shows that the press leaves no overlay
  // behind.
  const size_t overlays = doc->GetOverlayManager()->GetCount();
  auto band = MakeBand();
  // None of the three lines passes through (-14000, -14000). The press alone finishes the tracker,
  // so no release follows.
  EXPECT_EQ(band->OnLButtonDown(kLeft, page, -14000, -14000), 1);
  EXPECT_TRUE(Current().empty());
  EXPECT_EQ(band->GetTrackState(), CRubberBandTracker::kFinished);
  EXPECT_EQ(doc->GetOverlayManager()->GetCount(), overlays);
  EXPECT_EQ(AcceleratorTable(), CModeTracker::kOrdinaryAccelerators);
  EXPECT_EQ(owner->detaches, std::vector<int>{0});
}

TEST_F(RubberBandTest, TheOtherButtonCancelsAndTheRightOneSwallowsItsMenu) {
  SelectCurrent({far});
  const struct {
    bool leftStart;
    bool swallows;
  } cases[] = {{true, true}, {false, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.leftStart);
    // The document keeps this flag between iterations, so the swallowing caused by the first case
    // must be reset or it could hide the menu in the second.
    doc->EventState().swallowShortcutMenu = 0;
    auto band = MakeBand();
    if (c.leftStart) {
      band->OnLButtonDown(kLeft, page, kNearA.x - 50, kNearA.y - 50);
      // The band now encloses a and b, so finding only far selected afterwards shows that
      // cancelling discards what the band covers.
      band->OnMouseMove(kLeft, page, kNearB.x + 150, kNearB.y + 50);
      EXPECT_EQ(band->OnRButtonDown(kLeft | 2, page, kNearB.x + 150, kNearB.y + 50), 1);
    } else {
      band->OnRButtonDown(2, page, kNearA.x - 50, kNearA.y - 50);
      band->OnMouseMove(2, page, kNearB.x + 150, kNearB.y + 50);
      EXPECT_EQ(band->OnLButtonDown(kLeft | 2, page, kNearB.x + 150, kNearB.y + 50), 1);
    }
    EXPECT_EQ(band->GetTrackState(), CRubberBandTracker::kFinished);
    EXPECT_EQ(Current(), std::vector<int>{far});
    // Events from the gesture are cleared so that the count below covers just the menu fired by
    // the next call.
    sink->Clear();
    doc->FireShortcutMenuRequired(304, 10, 10, 0);
    // A right press that cancels a left drag uses up the following menu, giving 0 events; a left
    // press that cancels a right drag lets it through, giving 1.
    EXPECT_EQ(sink->CountOf(kShortcutMenuEvent), c.swallows ? 0u : 1u);
  }
}

TEST_F(RubberBandTest, EscapeCancelsOnlyWhileDragging) {
  auto band = MakeBand();
  // Before a press there is nothing to cancel: Esc returns 0 and the tracker goes on waiting.
  // During the drag below it returns 1 and finishes.
  EXPECT_EQ(band->OnEscapeKey(0, page, 0, 0), 0);
  EXPECT_EQ(band->GetTrackState(), CRubberBandTracker::kWaiting);
  band->OnLButtonDown(kLeft, page, kNearA.x - 50, kNearA.y - 50);
  EXPECT_EQ(band->GetState(), CMouseMode::kStateTracking);
  EXPECT_EQ(band->OnEscapeKey(0, page, 0, 0), 1);
  EXPECT_EQ(band->GetTrackState(), CRubberBandTracker::kFinished);
  EXPECT_TRUE(Current().empty());
}

TEST_F(RubberBandTest, AcceleratorsAreTheGestureTableWhileDraggingAndOrdinaryAfter) {
  auto band = MakeBand();
  band->OnLButtonDown(kLeft, page, kNearA.x - 50, kNearA.y - 50);
  EXPECT_EQ(AcceleratorTable(), CModeTracker::kGestureAccelerators);
  EXPECT_TRUE(band->IsTracking());
  band->OnLButtonUp(0, page, kNearB.x + 150, kNearB.y + 50);
  EXPECT_EQ(AcceleratorTable(), CModeTracker::kOrdinaryAccelerators);
}

TEST_F(RubberBandTest, AutomaticBackupWaitsWhileATrackerLives) {
  // The test checks differences from this value, so it does not depend on the count being zero at
  // the start.
  const LONG before = GetAutoBackupBusyCount();
  {
    auto band = MakeBand();
    EXPECT_EQ(GetAutoBackupBusyCount(), before + 1);
    band->OnLButtonDown(kLeft, page, kNearA.x - 50, kNearA.y - 50);
    band->OnLButtonUp(0, page, kNearB.x + 150, kNearB.y + 50);
    // Finished but not yet deleted: still in its section.
    EXPECT_EQ(GetAutoBackupBusyCount(), before + 1);
  }
  // Leaving the block destroys the band, and it is this, not the release of the button, that
  // brings the count back.
  EXPECT_EQ(GetAutoBackupBusyCount(), before);
}

TEST_F(RubberBandTest, StartFiresTheBandsGuidanceAndTheTextVariantsOwn) {
  sink->Clear();
  // The returned pointer is not kept, so this band is destroyed at the end of the statement; its
  // guidance pair {3, 0} has already been fired by Start.
  MakeBand();
  CTextRubberBandTracker text(doc, owner.get(), 0);
  text.Start();
  EXPECT_EQ(GuidancePairs(), (std::vector<std::pair<LONG, LONG>>{{3, 0}, {3, 33}}));
}

TEST_F(RubberBandTest, ClickOnlyTrackerCommitsThePickAndReportsALeftClick) {
  ASSERT_EQ(PickAt(kNearA.x + 50, kNearA.y, selection_code::kPick), 1);
  auto band = MakeBand(1);
  // In this variant the press does all the work: it commits the pick, finishes and detaches with
  // 1, without ever entering the tracking state.
  EXPECT_EQ(band->OnLButtonDown(kLeft, page, kNearA.x + 50, kNearA.y), 1);
  EXPECT_EQ(Current(), std::vector<int>{a});
  EXPECT_EQ(band->GetTrackState(), CRubberBandTracker::kFinished);
  EXPECT_FALSE(band->IsTracking());
  EXPECT_EQ(owner->detaches, std::vector<int>{1});
  // With the add modifier the click extends the current selection.
  auto more = MakeBand(1);
  // No PickAt precedes this press, and b is still expected to join a.
  more->OnLButtonDown(kLeft | AddKey(), page, kNearB.x + 50, kNearB.y);
  std::vector<int> current = Current();
  std::sort(current.begin(), current.end());
  EXPECT_EQ(current, (std::vector<int>{a, b}));
}

TEST_F(RubberBandTest, EveryWayOutWithoutASelectionLeavesThePaneAsItWas) {
  ASSERT_EQ(panetest::ShowPageCorner(activePane, CEditPane::kSpecialZoomActualSize), 1);
  UpdateWindow(view->m_hWnd);
  // UpdateWindow paints only when an update region exists, so the whole pane is invalidated first
  // to have it fully drawn before pictures are compared.
  InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
  UpdateWindow(activePane->m_hWnd);
  // Turns client pixels of the pane into document coordinates, so the figure and the gestures stay
  // in view whatever the page's position.
  auto at = [&](int x, int y) {
    return FDMPOINT{activePane->ClientToDocX(x), activePane->ClientToDocY(y)};
  };
  // A square in the middle of the pane, selected with its handles shown.
  const FDMPOINT topLeft = at(120, 80);
  const FDMPOINT bottomRight = at(200, 160);
  // The fifth point repeats the first and closes the square.
  const int shown = Append(seltest::Polyline({{topLeft.x, topLeft.y},
                                              {bottomRight.x, topLeft.y},
                                              {bottomRight.x, bottomRight.y},
                                              {topLeft.x, bottomRight.y},
                                              {topLeft.x, topLeft.y}},
                                             1));
  SetOneObject(1);
  // Press and drag stay within pixels 40 to 60, clear of the square that starts at (120, 80), so
  // the band never reaches the selected figure.
  const FDMPOINT press = at(40, 40);
  const FDMPOINT drag = at(60, 60);
  const struct {
    const char* name;
    UINT keys;
    std::function<void(CRubberBandTracker&)> end;
  } ways[] = {
      {"release at the press with the add modifier", AddKey(),
       [&](CRubberBandTracker& band) { band.OnLButtonUp(AddKey(), page, press.x, press.y); }},
      {"add modifier, Esc", AddKey(),
       [&](CRubberBandTracker& band) {
         band.OnMouseMove(kLeft, page, drag.x, drag.y);
         band.OnEscapeKey(0, page, 0, 0);
       }},
      {"Esc", 0,
       [&](CRubberBandTracker& band) {
         band.OnMouseMove(kLeft, page, drag.x, drag.y);
         band.OnEscapeKey(0, page, 0, 0);
       }},
      {"right button", 0,
       [&](CRubberBandTracker& band) {
         band.OnMouseMove(kLeft, page, drag.x, drag.y);
         band.OnRButtonDown(2, page, drag.x, drag.y);
       }},
      {"end of the mode", 0,
       [&](CRubberBandTracker& band) {
         band.OnMouseMove(kLeft, page, drag.x, drag.y);
         band.End();
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    SelectCurrent({shown});
    selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1);
    selection->UpdateSelectionDisplay();
    const overlaytest::PanePicture before = overlaytest::TakePicture(activePane);
    auto band = MakeBand();
    ASSERT_EQ(band->OnLButtonDown(kLeft | way.keys, page, press.x, press.y), 1);
    way.end(*band);
    EXPECT_EQ(band->GetTrackState(), CRubberBandTracker::kFinished);
    EXPECT_EQ(Current(), std::vector<int>{shown});
    EXPECT_EQ(overlaytest::TakePicture(activePane), before);
    EXPECT_EQ(AcceleratorTable(), CModeTracker::kOrdinaryAccelerators);
  }
}

}  // namespace
