// The add vertex mode (type 47) installed by the document's input-mode
// switch and fed presses, releases and the clock: which selections it
// takes, the vertex a quick click inserts as one undo group, the vertex
// tracker that a held button hands the drag to, and how it ends.
#include <gtest/gtest.h>

#include <vector>

#include "ClickModeFixture.h"
#include "bwfdm/FdmError.h"
#include "bwfdm/FdmStore.h"
#include "edit/UndoList.h"
#include "edit/UndoRecord.h"
#include "figures/FigureRecord.h"
#include "files/AutoBackup.h"
#include "interaction/AddVertexMode.h"
#include "interaction/VertexTracker.h"
#include "view/EditPane.h"
#include "win/Timer.h"

namespace {

using clickmode::kLeft;
using clickmode::kPreviousMode;
using clickmode::kRenewMode;
using seltest::Bytes;

constexpr int kAddVertexType = CAddVertexMode::kType;
// Both axes of the figures are counted from here: P adds it and Vertices takes it off again, so
// P(2000, 0) is the document point (-12000, -14000) and is read back as (2000, 0).
constexpr int32_t kO = -14000;

// Each test starts on a manual clock, so the hold timer gets on only when the test advances the
// clock itself. Expected vertices are written relative to kO.
class AddVertexModeTest : public clickmode::ClickModeTest {
 protected:
  void SetUp() override {
    ClickModeTest::SetUp();
    BwUseManualClock(true);
  }
  void TearDown() override {
    // A test stopped early by a failed ASSERT may still have a store failure planned; it is
    // dropped first so that neither the base teardown nor a later test meets it.
    BwFdmProbe().Reset();
    BwUseManualClock(false);
    ClickModeTest::TearDown();
  }
  static FDMPOINT P(int32_t x, int32_t y) { return FDMPOINT{kO + x, kO + y}; }
  // An open polyline turning at (2000, 0) down to (2000, 2000), selected.
  int SelectedPolyline() {
    const int figure = Append(seltest::Polyline({P(0, 0), P(2000, 0), P(2000, 2000)}));
    SelectCurrent({figure});
    return figure;
  }
  // Reads the figure afresh from the page's records, so it shows what the store holds now and not
  // what the mode believes. The index is not checked: the figure must still be on the page at that
  // place.
  std::vector<std::pair<int32_t, int32_t>> Vertices(int figure) {
    std::vector<std::pair<int32_t, int32_t>> points;
    for (FDMPOINT p : figtest::PointsOf(PageRecords(page)[static_cast<size_t>(figure)].data())) {
      points.emplace_back(p.x - kO, p.y - kO);
    }
    return points;
  }
  CAddVertexMode* StartMode() { return Start<CAddVertexMode>(kAddVertexType); }
  void RestCursorAt(FDMPOINT point) {
    // SetCursorPos takes screen coordinates, so the document point goes through the pane's client
    // coordinates first.
    POINT p{activePane->DocToClientX(point.x), activePane->DocToClientY(point.y)};
    ClientToScreen(activePane->m_hWnd, &p);
    SetCursorPos(p.x, p.y);
  }
};

TEST_F(AddVertexModeTest, WithoutAPointEditableFigureTheModeRaisesAfterAskingToLeave) {
  struct Case {
    const char* name;
    bool selectFrame;
  };
  const Case cases[] = {{"nothing selected", false}, {"a text frame", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    // The frame is on the page in both cases and only the second selects it. The first case
    // therefore shows that a figure merely lying on the page does not count.
    const int frame = Append(seltest::TextFrame(kO, kO, kO + 1000, kO + 500));
    if (c.selectFrame) SelectCurrent({frame});
    SetHostNotifyMode(true);
    // Empties the queue, so that the notice checked below can only come from this round's attempt.
    TakeHostNotices();
    EXPECT_EQ(seltest::RaisedCode([&] { doc->SetInputMode(kAddVertexType); }), 0x2020BC2u);
    // The refused start leaves two traces besides the error: the command to go back to the
    // previous mode, and a single notice of 1. The document stays in mode type 1 throughout.
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kPreviousMode});
    EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
    EXPECT_EQ(doc->GetInputModeType(), 1);
  }
}

TEST_F(AddVertexModeTest, AQuickClickInsertsTheVertexInOneGroupAndEndsWithoutATracker) {
  const int figure = SelectedPolyline();
  // Whole records are kept, not just the points, so the comparison after the undo covers every
  // byte of the page.
  const std::vector<Bytes> before = PageRecords(page);
  const CUndoRecord* headBefore = Manager()->GetMainList()->GetUndoHead();
  SetHostNotifyMode(true);
  // Cleared before the start, so the window lock events counted below begin with this mode's own.
  sink->Clear();
  CAddVertexMode* mode = StartMode();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), CAddVertexMode::kGuidance);
  EXPECT_EQ(selection->GetFeedbackState(), CSelectionManager::kPointEditingState);
  EXPECT_EQ(Args(kEventXbwCurrentWindowLock), std::vector<LONG>{1});
  EXPECT_EQ(activePane->GetCursorShape(), CAddVertexMode::kCursor);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateDraggingOther);
  // Beside the second segment: the vertex goes onto it.
  const FDMPOINT click = P(2010, 1000);
  // The press is 10 units to the right of the segment x = 2000, and the stored vertex is (2000,
  // 1000): the click point is moved onto the segment. It becomes the third point, between the ends
  // of the segment it splits.
  EXPECT_EQ(mode->OnLButtonDown(kLeft, page, click.x, click.y), 1);
  EXPECT_EQ(mode->GetModeState(), CAddVertexMode::kInserted);
  EXPECT_TRUE(mode->IsHoldTimerRunning());
  EXPECT_EQ(Vertices(figure), (std::vector<std::pair<int32_t, int32_t>>{
                                  {0, 0}, {2000, 0}, {2000, 1000}, {2000, 2000}}));
  const CUndoRecord* head = Manager()->GetMainList()->GetUndoHead();
  ASSERT_NE(head, headBefore);
  EXPECT_EQ(const_cast<CUndoRecord*>(head)->GetCategory(), CAddVertexMode::kUndoCategory);
  // The insertion alone does not end the mode. While the button is down it must stay, because the
  // hold timer may still turn the press into a drag.
  EXPECT_TRUE(TakeViewCommands().empty());
  // A release before the timer ends the mode; the timer never fires.
  mode->OnLButtonUp(0, page, click.x, click.y);
  EXPECT_FALSE(mode->IsHoldTimerRunning());
  // The full hold time passes after the release; a timer left running would make a tracker here.
  BwAdvanceClock(CAddVertexMode::kHoldMilliseconds);
  EXPECT_EQ(mode->GetTracker(), nullptr);
  // After a vertex went in, the mode asks to be renewed, not to go back to the previous one, and
  // the host gets 0. A refused or abandoned mode sends 1.
  EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kRenewMode});
  EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{0});
  doc->SetInputMode(1);
  // The lock taken at the start is let go only when the mode is left, which gives the sequence 1,
  // 0.
  EXPECT_EQ(Args(kEventXbwCurrentWindowLock), (std::vector<LONG>{1, 0}));
  // A single undo step has to bring back the old bytes; if taking out the old record and putting
  // in the new one were separate steps, the page would differ here.
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
}

TEST_F(AddVertexModeTest, HoldingTheButtonHandsTheDragToTheVertexTrackerWhoseReleaseEnds) {
  const int figure = SelectedPolyline();
  CAddVertexMode* mode = StartMode();
  ASSERT_NE(mode, nullptr);
  const FDMPOINT click = P(1000, 0);
  RestCursorAt(click);
  ASSERT_EQ(mode->OnLButtonDown(kLeft, page, click.x, click.y), 1);
  // One millisecond short of the hold time there is no tracker yet; the next one creates it, which
  // pins the limit exactly.
  BwAdvanceClock(CAddVertexMode::kHoldMilliseconds - 1);
  EXPECT_EQ(mode->GetTracker(), nullptr);
  BwAdvanceClock(1);
  // Fatal on null, because the tracker is used on the next line.
  ASSERT_NE(mode->GetTracker(), nullptr);
  EXPECT_EQ(mode->GetTracker()->GetTrackState(), CVertexTracker::kDragging);
  // The new vertex follows the pointer and stays where it is let go.
  const FDMPOINT to = P(1000, 700);
  mode->OnMouseMove(kLeft, page, to.x, to.y);
  EXPECT_TRUE(TakeViewCommands().empty());
  mode->OnLButtonUp(0, page, to.x, to.y);
  EXPECT_EQ(mode->GetTracker(), nullptr);
  // The press had put the vertex at (1000, 0) on the first segment. The drag changes only its
  // position, so it stays second in the list and no further point is added.
  EXPECT_EQ(Vertices(figure), (std::vector<std::pair<int32_t, int32_t>>{
                                  {0, 0}, {1000, 700}, {2000, 0}, {2000, 2000}}));
  // Exactly one command: the tracker's end and the mode's own end must not each send one.
  EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kRenewMode});
}

// A polyline at its 250 points takes no further vertex: its own error is
// raised, nothing changes and the mode has ended.
TEST_F(AddVertexModeTest, APolylineAtItsPointLimitRaisesItsErrorAndTheModeEnds) {
  std::vector<FDMPOINT> points;
  // The points lie 20 units apart on a level line: 0, 20, 40 and so on up to 20 * 249 = 4980.
  for (int i = 0; i < figures::kMaxPolylinePoints; ++i) points.push_back(P(20 * i, 0));
  SelectCurrent({Append(seltest::Polyline(points))});
  const std::vector<Bytes> before = PageRecords(page);
  const CUndoRecord* headBefore = Manager()->GetMainList()->GetUndoHead();
  SetHostNotifyMode(true);
  CAddVertexMode* mode = StartMode();
  ASSERT_NE(mode, nullptr);
  // x = 30 lies midway between the points at 20 and 40, and 5 units off the line, so the click
  // does hit a segment and the point limit alone stands in the way. The code differs from the
  // general 0x2020BC2 of the other refusals.
  EXPECT_EQ(seltest::RaisedCode([&] { mode->OnLButtonDown(kLeft, page, kO + 30, kO + 5); }),
            static_cast<uint32_t>(figures::kPolylineFullError));
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->GetMainList()->GetUndoHead(), headBefore);
  EXPECT_FALSE(mode->IsHoldTimerRunning());
  EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kRenewMode});
  EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
}

// A click that the figure takes no vertex at (the last anchor of a Bezier
// curve, which ends no segment it could split) is refused plainly: the
// mode asks to renew itself, then raises.
TEST_F(AddVertexModeTest, APlainRefusalEndsTheModeAndRaises) {
  SelectCurrent({Append(clickmode::StraightBezier({P(0, 0), P(2000, 0), P(2000, 2000)}))});
  const std::vector<Bytes> before = PageRecords(page);
  const CUndoRecord* headBefore = Manager()->GetMainList()->GetUndoHead();
  SetHostNotifyMode(true);
  CAddVertexMode* mode = StartMode();
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(seltest::RaisedCode([&] { mode->OnLButtonDown(kLeft, page, kO + 2000, kO + 2000); }),
            0x2020BC2u);
  EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kRenewMode});
  EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
  EXPECT_FALSE(mode->IsHoldTimerRunning());
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->GetMainList()->GetUndoHead(), headBefore);
}

// A store that fails to take the figure out or to put the new record in
// leaves the figure as it was and no undo step; the mode ends as refused.
TEST_F(AddVertexModeTest, AStoreFailureRollsTheInsertionBack) {
  // Both store calls behind an insertion are made to fail in turn, since each leaves a different
  // amount to be put back.
  for (const char* entry : {"FdmDeleteFigure", "FdmInsertFigure"}) {
    SCOPED_TRACE(entry);
    ClearPage();
    SelectedPolyline();
    const std::vector<Bytes> before = PageRecords(page);
    const CUndoRecord* headBefore = Manager()->GetMainList()->GetUndoHead();
    // The count must be the same after the raise; an error path that kept its hold on the
    // automatic backup would show as one more.
    const LONG busy = GetAutoBackupBusyCount();
    SetHostNotifyMode(true);
    TakeHostNotices();
    CAddVertexMode* mode = StartMode();
    ASSERT_NE(mode, nullptr);
    // Planned only after the page is built and the mode started, so that the failure strikes the
    // press and not the preparation.
    BwFdmProbe().PlanFailure(entry, FDM_ERROR_BLOCK_MEMORY);
    EXPECT_EQ(seltest::RaisedCode([&] { mode->OnLButtonDown(kLeft, page, kO + 1000, kO); }),
              0x2020BC2u);
    BwFdmProbe().Reset();
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Manager()->GetMainList()->GetUndoHead(), headBefore);
    EXPECT_EQ(GetAutoBackupBusyCount(), busy);
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kRenewMode});
    EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
    doc->SetInputMode(1);
  }
}

TEST_F(AddVertexModeTest, AClickBesideTheSelectedFiguresBeepsAndKeepsWaiting) {
  const int other = Append(figtest::Line(kO, kO + 3000, kO + 2000, kO + 3000));
  SelectedPolyline();
  const std::vector<Bytes> before = PageRecords(page);
  CAddVertexMode* mode = StartMode();
  ASSERT_NE(mode, nullptr);
  mode->OnMouseMove(0, page, kO + 1000, kO + 3000);
  EXPECT_EQ(activePane->GetCursorShape(), CAddVertexMode::kCursor);
  mode->OnMouseMove(0, page, kO + 1000, kO);
  EXPECT_EQ(activePane->GetCursorShape(), CAddVertexMode::kFigureCursor);
  const unsigned beeps = BwMessageBeepCount();
  // The first point lies on the unselected line, the second on no figure at all. Both are treated
  // alike: one beep each, a result of 0 and no change, so only selected figures count as targets.
  for (FDMPOINT at : {P(1000, 3000), P(5000, 5000)}) {
    EXPECT_EQ(mode->OnLButtonDown(kLeft, page, at.x, at.y), 0);
    mode->OnLButtonUp(0, page, at.x, at.y);
  }
  EXPECT_EQ(BwMessageBeepCount(), beeps + 2);
  EXPECT_EQ(mode->GetModeState(), CAddVertexMode::kWaiting);
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_TRUE(TakeViewCommands().empty());
  EXPECT_GE(other, 0);
}

TEST_F(AddVertexModeTest, GivingUpBeforeTheClickReturnsToThePreviousModeAndTellsTheHost) {
  struct Case {
    const char* name;
    int (CMouseMode::*handler)(UINT, int, int32_t, int32_t);
  };
  const Case cases[] = {{"Esc", &CMouseMode::OnEscapeKey},
                        {"Backspace", &CMouseMode::OnBackspaceKey},
                        {"right button", &CMouseMode::OnRButtonDown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    SelectedPolyline();
    SetHostNotifyMode(true);
    TakeHostNotices();
    CAddVertexMode* mode = StartMode();
    ASSERT_NE(mode, nullptr);
    // All three handlers share one signature, so the table can hold them as member pointers. Each
    // must return 1 and, with no vertex inserted yet, ask for the previous mode where a finished
    // click asks for a renewal.
    EXPECT_EQ((mode->*c.handler)(0, page, kO, kO), 1);
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kPreviousMode});
    EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
    doc->SetInputMode(1);
  }
}

}  // namespace
