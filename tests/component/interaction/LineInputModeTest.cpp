// The figure input protocol and the line mode: gestures fed to the mode
// the document's input-mode switch installs, the records read from the page.
#include <gtest/gtest.h>

#include "DrawingModeFixture.h"
#include "figures/CompositeRecord.h"
#include "interaction/LineInputMode.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/PolylineInputMode.h"
#include "shared/FigureKind.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kCtrl;
using drawtest::kNoKeys;
using drawtest::kShift;
using drawtest::PointAt;
using drawtest::operator==;

// Numbers for the document's SetInputMode. 10, 11 and 23 each start a CLineInputMode; 16 serves
// here only as another mode to switch to.
constexpr int kLineType = 10;
constexpr int kLine45Type = 11;
constexpr int kRoadLineType = 23;
constexpr int kPolylineType = 16;
// Byte offsets of the two end points in a line record. Each point takes 8 bytes, so the second
// ends at 32, the size of a line without a pattern.
constexpr size_t kFirst = 16;
constexpr size_t kSecond = 24;

// The tests call the mode's handlers directly with document coordinates. No pixel conversion comes
// between, so end points can be compared exactly.
class LineInputModeTest : public drawtest::DrawingModeTest {};

TEST_F(LineInputModeTest, CtrlStartsAtTheLastInputPointOrAtThePressWhileNoneIsSet) {
  auto* mode = Start<CLineInputMode>(kLineType);
  // The first half of the test depends on no point being set; the x coordinate alone carries that
  // mark.
  ASSERT_EQ(doc->GetLastInputCompanion().x, CFigureInputMode::kNoInputPoint);
  // None set: Ctrl starts at the press.
  mode->OnLButtonDown(kCtrl, page, -1000, -1000);
  // Ctrl is passed with the press only, so the start point has to be settled there and not at the
  // move or the release.
  mode->OnMouseMove(kNoKeys, page, 1000, -1000);
  mode->OnLButtonUp(kNoKeys, page, 1000, -1000);
  Bytes first = LastRecord();
  ASSERT_EQ(Count(), 1);
  EXPECT_TRUE(PointAt(first, kFirst) == At(-1000, -1000));
  EXPECT_TRUE(PointAt(first, kSecond) == At(1000, -1000));
  // The end of a finished line becomes the last input point, which the second gesture then starts
  // from.
  EXPECT_EQ(doc->GetLastInputCompanion().x, 1000);

  // With a last point: the gesture starts there and the line reaches the
  // press at once, so that a release there adds it without a move.
  mode->OnLButtonDown(kCtrl, page, 1000, 2000);
  mode->OnLButtonUp(kNoKeys, page, 1000, 2000);
  ASSERT_EQ(Count(), 2);
  const Bytes second = LastRecord();
  EXPECT_TRUE(PointAt(second, kFirst) == At(1000, -1000));
  EXPECT_TRUE(PointAt(second, kSecond) == At(1000, 2000));
}

TEST_F(LineInputModeTest, EscMidGestureAddsNothingAndRestoresTheIdleState) {
  const int line = Append(figtest::Line(-3000, 3000, -2000, 3000));
  // The selected line gives the selection an overlay, so the test can see it hidden during the
  // gesture and shown again after Esc.
  SelectCurrent({line});
  selection->UpdateSelectionDisplay();
  auto* mode = Start<CLineInputMode>(kLineType);
  ASSERT_NE(selection->GetSelectionOverlay(), nullptr);
  mode->OnLButtonDown(kNoKeys, page, 0, 0);
  mode->OnMouseMove(kNoKeys, page, 500, 500);
  EXPECT_FALSE(selection->GetSelectionOverlay()->IsShown());
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  EXPECT_TRUE(mode->HoldsBusyToken());
  // Drops what the press and the move reported, so that the checks below see only what Esc causes.
  sink->Clear();
  TakeNotices();

  EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 500, 500), 1);
  // The one record is the line appended at the start; the gesture added none.
  EXPECT_EQ(Count(), 1);
  EXPECT_TRUE(selection->GetSelectionOverlay()->IsShown());
  EXPECT_EQ(Args(kEventGuidance), std::vector<LONG>{8});
  EXPECT_EQ(Args(kEventOperationGuidance), std::vector<LONG>{20});
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  EXPECT_FALSE(mode->HoldsBusyToken());
  // With no gesture left to end, Esc answers 0 and sends no second notice.
  EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 500, 500), 0);
  EXPECT_TRUE(TakeNotices().empty());
  // Cancel, the base's internal call, tells the host nothing.
  mode->OnLButtonDown(kNoKeys, page, 0, 0);
  mode->Cancel();
  EXPECT_TRUE(TakeNotices().empty());
}

TEST_F(LineInputModeTest, WithAStyleThePressPicksTargetsUnlessTabIsHeld) {
  auto* mode = Start<CLineInputMode>(kRoadLineType);
  ASSERT_EQ(mode->GetStyle(), 57);
  // A road with Tab held: nothing is picked, the road is simply added.
  BwFeedKey(VK_TAB, true);
  mode->OnLButtonDown(kNoKeys, page, 0, 0);
  EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kSpecialTargetSlot), 0);
  mode->OnMouseMove(kNoKeys, page, 2000, 0);
  mode->OnLButtonUp(kNoKeys, page, 2000, 0);
  ASSERT_EQ(Count(), 1);
  // Tab is still down from the road above, so the first round releases it and expects one target;
  // the second holds it again and expects none.
  for (bool tab : {false, true}) {
    SCOPED_TRACE(tab ? "Tab held" : "Tab up");
    BwFeedKey(VK_TAB, tab);
    // At the road's end, which the next road joins.
    mode->OnLButtonDown(kNoKeys, page, 2000, 0);
    EXPECT_EQ(selection->GetSelectionCount(CSelectionManager::kSpecialTargetSlot), tab ? 0 : 1);
    // Ends the gesture without adding a road, so the next round presses on an idle mode and the
    // same road end.
    mode->OnEscapeKey(kNoKeys, page, 2000, 0);
  }
}

TEST_F(LineInputModeTest, AModeSwitchMidGestureAddsNothingAndRepeatsOnlyAfterAFigure) {
  auto* mode = Start<CLineInputMode>(kLineType);
  mode->OnLButtonDown(kNoKeys, page, 0, 0);
  mode->OnMouseMove(kNoKeys, page, 700, 0);
  // The switch itself succeeds, but the half-drawn line is dropped. As this mode had added no
  // figure yet, no repeat event is fired either.
  ASSERT_EQ(doc->SetInputMode(kPolylineType), 1);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(Fired(kEventXbwRepeat), 0);

  // The switch replaced the mode object, so the pointer has to be fetched again before it is used.
  mode = Start<CLineInputMode>(kLineType);
  Drag(mode, At(0, 0), At(700, 0));
  ASSERT_EQ(Count(), 1);
  mode->OnLButtonDown(kNoKeys, page, 0, 500);
  mode->OnMouseMove(kNoKeys, page, 700, 500);
  // Only events from the coming switch should count for the repeat check.
  sink->Clear();
  ASSERT_EQ(doc->SetInputMode(kPolylineType), 1);
  // Still only the dragged line: the second gesture is dropped as before, but the finished figure
  // earns one repeat event.
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Fired(kEventXbwRepeat), 1);
}

TEST_F(LineInputModeTest, AClickWithoutMovementWaitsAndTheNextClickAddsTheLine) {
  auto* mode = Start<CLineInputMode>(kLineType);
  doc->GetBorder(0)->m_lineStyle = 2;
  // Press and release at one point do not end the gesture. The mode goes on tracking, and the next
  // click sets the other end.
  Click(mode, At(-500, -500));
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  Click(mode, At(800, 300));
  ASSERT_EQ(Count(), 1);
  Bytes line = LastRecord();
  EXPECT_EQ(line.size(), 32u);
  // The length stored inside the record has to agree with the number of bytes actually kept.
  EXPECT_EQ(shared::ReadU16LE(line.data() + 4), 32);
  EXPECT_TRUE(PointAt(line, kFirst) == At(-500, -500));
  EXPECT_TRUE(PointAt(line, kSecond) == At(800, 300));
  EXPECT_EQ(shared::ReadU16LE(line.data() + 2) & 0x300, 0) << "drawing bits cleared";

  // A user line pattern adds its six bytes; an empty one is dropped.
  CBorder* border = doc->GetBorder(0);
  border->m_lineStyle = CBorder::kUserLineStyle;
  const uint8_t dashes[] = {2, 0, 10, 5, 10, 5};
  std::copy(std::begin(dashes), std::end(dashes), border->m_userLineStyle);
  Click(mode, At(0, 1000));
  Click(mode, At(900, 1000));
  line = LastRecord();
  // 32 bytes plus the 6 of the pattern. Bit 0x80 in the word at offset 6 goes with them: it is set
  // here and clear again below, where the size is back to 32.
  EXPECT_EQ(line.size(), 38u);
  EXPECT_NE(shared::ReadU16LE(line.data() + 6) & 0x80, 0);
  const uint8_t empty[] = {1, 0, 0, 0, 0, 0};
  std::copy(std::begin(empty), std::end(empty), border->m_userLineStyle);
  Click(mode, At(0, 1500));
  Click(mode, At(900, 1500));
  line = LastRecord();
  EXPECT_EQ(line.size(), 32u);
  EXPECT_EQ(shared::ReadU16LE(line.data() + 6) & 0x80, 0);
}

TEST_F(LineInputModeTest, TheCentreSubModeMirrorsTheLineThroughThePress) {
  doc->GetInputSetup()->m_lineMode = CLineInputMode::kCentre;
  auto* mode = Start<CLineInputMode>(kLineType);
  // The drag goes 500 right and 200 down from the press, so the line starts as far on the other
  // side: (100 - 500, 100 - 200) is (-400, -100).
  Drag(mode, At(100, 100), At(600, 300));
  ASSERT_EQ(Count(), 1);
  const Bytes line = LastRecord();
  EXPECT_TRUE(PointAt(line, kFirst) == At(-400, -100));
  EXPECT_TRUE(PointAt(line, kSecond) == At(600, 300));
}

TEST_F(LineInputModeTest, TheDrawingMenuIsAskedForOnlyWhileIdle) {
  auto* mode = Start<CLineInputMode>(kLineType);
  EXPECT_EQ(mode->OnContextMenu(page, 40, 50), 1);
  EXPECT_EQ(Args(kEventShortcutMenuRequired), std::vector<LONG>{307});
  sink->Clear();
  mode->OnLButtonDown(kNoKeys, page, 0, 0);
  // During a gesture the request is turned down with 0 and the host hears nothing.
  EXPECT_EQ(mode->OnContextMenu(page, 40, 50), 0);
  EXPECT_TRUE(Args(kEventShortcutMenuRequired).empty());
  // The right button steps back and keeps the menu away.
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 0, 0), 1);
  EXPECT_TRUE(mode->IsIdle());
  // Windows asks for the context menu when the right button comes up. By then the mode is idle and
  // would grant it, so the flag has to be set at the press.
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
}

TEST_F(LineInputModeTest, Type11DrawsOnlyAtMultiplesOf45Degrees) {
  auto* mode = Start<CLineInputMode>(kLine45Type);
  struct Case {
    FDMPOINT cursor;
    // For a horizontal or vertical result this is the exact end. For a diagonal one, 1 and -1 give
    // only the sign of each coordinate.
    FDMPOINT end;
  };
  // Diagonal ends lie on the diagonal on the cursor's side.
  const Case cases[] = {
      {At(1000, 100), At(1000, 0)},
      {At(100, 1000), At(0, 1000)},
      {At(900, 1000), At(1, 1)},
      {At(-1000, -900), At(-1, -1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.cursor.x << "," << c.cursor.y);
    // Starting at the origin makes the end point equal to the line's offset, so the angle can be
    // read straight from its coordinates.
    Drag(mode, At(0, 0), c.cursor);
    const Bytes line = LastRecord();
    const FDMPOINT end = PointAt(line, kSecond);
    EXPECT_TRUE(PointAt(line, kFirst) == At(0, 0));
    const int32_t dx = end.x;
    const int32_t dy = end.y;
    // One of the offsets is zero, or both are equally long: only then is the angle a multiple of
    // 45 degrees.
    EXPECT_TRUE(dx == 0 || dy == 0 || std::abs(dx) == std::abs(dy)) << dx << "," << dy;
    if (std::abs(c.end.x) == 1) {
      EXPECT_EQ(end.x > 0, c.end.x > 0);
      EXPECT_EQ(end.y > 0, c.end.y > 0);
      // The exact length is left open, but the line may not be shorter than the cursor's smaller
      // coordinate, 900 in both diagonal cases.
      EXPECT_GE(std::abs(end.x), 900);
    } else {
      EXPECT_TRUE(end == c.end) << end.x << "," << end.y;
    }
  }
}

TEST_F(LineInputModeTest, ThroughAPointWithShiftIsSymmetricAboutTheFirstTwoClicks) {
  doc->GetInputSetup()->m_lineMode = CLineInputMode::kThroughPoint;
  auto* mode = Start<CLineInputMode>(kLineType);
  Click(mode, At(0, 0));
  Click(mode, At(1000, 500));
  // Two clicks fix only the direction. The mode now follows the cursor, and the third click sets
  // the length.
  ASSERT_EQ(mode->GetGestureState(), CLineInputMode::kFollowing);
  EXPECT_EQ(Count(), 0);
  Click(mode, At(2000, 3000), kShift);
  ASSERT_EQ(Count(), 1);
  const Bytes line = LastRecord();
  const FDMPOINT a = PointAt(line, kFirst);
  const FDMPOINT b = PointAt(line, kSecond);
  // The direction is 1000 to 500, so at the click's x of 2000 the line is at y 1000. The click's
  // own y of 3000 does not count.
  EXPECT_TRUE(b == At(2000, 1000)) << b.x << "," << b.y;
  // The ends add up to the sum of the first two clicks, so the line's middle is the point halfway
  // between them, (500, 250). The other end is therefore (-1000, -500).
  EXPECT_EQ(a.x + b.x, 1000);
  EXPECT_EQ(a.y + b.y, 500);
}

TEST_F(LineInputModeTest, ArrowheadsMakeTheLineAComposite) {
  doc->GetArrowStyle()->m_arrowSide = 4;
  auto* mode = Start<CLineInputMode>(kLineType);
  Drag(mode, At(0, 0), At(3000, 0));
  ASSERT_EQ(Count(), 1);
  const Bytes composite = LastRecord();
  // The child is read from inside this record, which makes sense only for a composite, so another
  // kind stops the test here.
  ASSERT_EQ(figures::RecordKindOf(composite.data()), shared::FigureKind::Composite);
  const uint8_t* child = CompositeChildAt(composite.data(), 0);
  ASSERT_EQ(figures::RecordKindOf(child), shared::FigureKind::Line);
  // The line inside keeps its full length; adding the heads does not move its end.
  EXPECT_TRUE(figures::ReadRecordPoint(child + kSecond) == At(3000, 0));
  EXPECT_EQ(shared::ReadI16LE(composite.data() + figures::kCompositeCountAt), 3) << "two heads";

  // With this setting the same mode adds a bare line again, without a composite around it.
  doc->GetArrowStyle()->m_arrowSide = 1;
  Drag(mode, At(0, 1000), At(3000, 1000));
  EXPECT_EQ(figures::RecordKindOf(LastRecord().data()), shared::FigureKind::Line);
}

}  // namespace
