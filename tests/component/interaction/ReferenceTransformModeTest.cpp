// The reference-point transform modes (types 5-9) installed by the
// document's input-mode switch with the edit setup's values, fed presses,
// moves, releases, keys and the clock: the centre chosen by a click, the
// drag that follows, the hold that starts the drag from the centre click,
// Ctrl against Remain, the value transforms, and what the end leaves.
#include <gtest/gtest.h>

#include <vector>

#include "ClickModeFixture.h"
#include "edit/RotateCommand.h"
#include "figures/FigureRecord.h"
#include "interaction/MirrorTracker.h"
#include "interaction/MoveTracker.h"
#include "interaction/ReferenceTransformMode.h"
#include "interaction/TransformTracker.h"
#include "view/EditPane.h"
#include "win/Timer.h"

namespace {

using clickmode::kBackToSelect;
using clickmode::kCtrl;
using clickmode::kEditMacroRequest;
using clickmode::kLeft;
using seltest::Bytes;

// Offset of the tests' own origin on the page. P adds it and Ends takes it off, so that cases can
// be written in small numbers: P(500, 0) is (-13500, -14000) on the page.
constexpr int32_t kO = -14000;
constexpr int kMoveType = 5;
constexpr int kScaleType = 6;
constexpr int kRotateType = 7;
constexpr int kShearType = 8;
constexpr int kMirrorType = 9;
// Update codes posted before the rotation; once it has succeeded, Prohibited must answer false for
// both.
constexpr uint32_t kWithdrawn[] = {0x2020047, 0x2020048};

using XYPair = std::pair<int32_t, int32_t>;

class ReferenceTransformModeTest : public clickmode::ClickModeTest {
 protected:
  // The manual clock keeps the hold timer from firing until a test advances it. The setup values
  // are put into a known state because the tests change just the ones they need.
  void SetUp() override {
    ClickModeTest::SetUp();
    BwUseManualClock(true);
    setup->m_centerByMouse = 0;
    setup->m_transByValue = 0;
    setup->m_transRemain = 0;
    setup->m_transContinue = 0;
    setup->m_transCount = 1;
  }
  // Undoes the set-up in reverse: the clock goes back before the base class clears away the rest.
  void TearDown() override {
    BwUseManualClock(false);
    ClickModeTest::TearDown();
  }
  static FDMPOINT P(int32_t x, int32_t y) { return FDMPOINT{kO + x, kO + y}; }
  // A selected line from (1000, 0) to (2000, 0).
  int SelectedLine() {
    const int line = Append(figtest::Line(kO + 1000, kO, kO + 2000, kO));
    SelectCurrent({line});
    return line;
  }
  // Reads the page's records afresh at each call, so a result saved before a transform can be
  // compared with a later one. The index must belong to an existing line record.
  std::vector<XYPair> Ends(int figure) {
    const Bytes line = PageRecords(page)[static_cast<size_t>(figure)];
    const FDMPOINT a = figures::ReadRecordPoint(line.data() + figures::kLineFirstAt);
    const FDMPOINT b = figures::ReadRecordPoint(line.data() + figures::kLineSecondAt);
    return {{a.x - kO, a.y - kO}, {b.x - kO, b.y - kO}};
  }
  CReferenceTransformMode* StartType(int type) { return Start<CReferenceTransformMode>(type); }
  // The left button is in the flags of the press and the move but not of the release, as in real
  // mouse messages; the extra keys go with all three.
  void Drag(CMouseMode* mode, FDMPOINT from, FDMPOINT to, UINT keys = 0) {
    mode->OnLButtonDown(kLeft | keys, page, from.x, from.y);
    mode->OnMouseMove(kLeft | keys, page, to.x, to.y);
    mode->OnLButtonUp(keys, page, to.x, to.y);
  }
  // The hold is ended by a timer, which brings no mouse position with it, so the real cursor is
  // put at the point. SetCursorPos takes screen coordinates, hence the two conversions, from
  // document to client and from client to screen.
  void RestCursorAt(FDMPOINT point) {
    POINT p{activePane->DocToClientX(point.x), activePane->DocToClientY(point.y)};
    ClientToScreen(activePane->m_hWnd, &p);
    SetCursorPos(p.x, p.y);
  }
};

TEST_F(ReferenceTransformModeTest, TheFirstClickOnlyPlacesTheCentreAndEscGoesBackToChoosingIt) {
  // Esc, Backspace and the right button (its menu swallowed) step back
  // alike.
  struct Case {
    int type;
    LONG choosing;
    int (CMouseMode::*stepBack)(UINT, int, int32_t, int32_t);
  };
  // Each case joins a type, its guidance number while the centre is being chosen, and one way of
  // stepping back. The handlers share a signature, so a member pointer lets one loop drive them.
  const Case cases[] = {{kMoveType, 38, &CMouseMode::OnEscapeKey},
                        {kRotateType, 7, &CMouseMode::OnBackspaceKey},
                        {kMirrorType, 7, &CMouseMode::OnRButtonDown}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ClearPage();
    const int line = SelectedLine();
    const std::vector<XYPair> before = Ends(line);
    // With this set the mode opens by asking for the centre: it has no marker yet and the setup's
    // centre is not used.
    setup->m_centerByMouse = 1;
    SetHostNotifyMode(true);
    // Drains earlier notices, so that the single 1 at the end can be put down to this mode.
    TakeHostNotices();
    CReferenceTransformMode* mode = StartType(c.type);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->GetModeState(), CReferenceTransformMode::kChoosingCentre);
    EXPECT_EQ(mode->GetCentreMarker(), nullptr);
    EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), c.choosing);
    const FDMPOINT centre = P(0, 500);
    // The click is consumed and moves the mode on to kCentreKnown, but the line must stay where it
    // was.
    EXPECT_EQ(mode->OnLButtonDown(kLeft, page, centre.x, centre.y), 1);
    mode->OnLButtonUp(0, page, centre.x, centre.y);
    EXPECT_EQ(mode->GetModeState(), CReferenceTransformMode::kCentreKnown);
    EXPECT_EQ(mode->GetCentre().x, centre.x);
    EXPECT_EQ(mode->GetCentre().y, centre.y);
    EXPECT_NE(mode->GetCentreMarker(), nullptr);
    EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), CReferenceTransformMode::kPressGuidance);
    EXPECT_EQ(Ends(line), before);
    // Cleared first, so that the value read after the step back was set by that step; of the three
    // ways, the right button alone sets it.
    doc->EventState().swallowShortcutMenu = 0;
    EXPECT_EQ((mode->*c.stepBack)(0, page, 0, 0), 1);
    EXPECT_EQ(doc->EventState().swallowShortcutMenu,
              c.stepBack == &CMouseMode::OnRButtonDown ? 1 : 0);
    doc->EventState().swallowShortcutMenu = 0;
    EXPECT_EQ(mode->GetModeState(), CReferenceTransformMode::kChoosingCentre);
    EXPECT_EQ(mode->GetCentreMarker(), nullptr);
    EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), c.choosing);
    // The first step back stays inside the mode: no command to return to selection has been sent.
    EXPECT_TRUE(TakeViewCommands().empty());
    // A second step back ends the mode as a failure.
    EXPECT_EQ(mode->OnEscapeKey(0, page, 0, 0), 1);
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
    EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
    EXPECT_TRUE(TakeMessages(kEditMacroRequest).empty());
    // Replaces the ended mode before the next case clears the page and starts its own.
    doc->SetInputMode(1);
  }
}

TEST_F(ReferenceTransformModeTest, ADragRotatesAboutTheCentreAndTheEndLeavesItsNotices) {
  const int line = SelectedLine();
  // The centre comes from the setup, so the mode skips the choosing state and the first press can
  // start the drag.
  setup->m_partsAffineCenter = POINT{kO, kO};
  SetHostNotifyMode(true);
  // Drops earlier events, so that the lock events counted below are those of this mode: 1 at its
  // start and 0 at its end.
  sink->Clear();
  CReferenceTransformMode* mode = StartType(kRotateType);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(Args(kEventXbwCurrentWindowLock), std::vector<LONG>{1});
  EXPECT_EQ(mode->GetModeState(), CReferenceTransformMode::kCentreKnown);
  EXPECT_NE(mode->GetCentreMarker(), nullptr) << "the setup's centre is shown at once";
  EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), CReferenceTransformMode::kPressGuidance);
  // Posted before the drag so that there is something to withdraw when the rotation ends.
  for (uint32_t code : kWithdrawn) doc->PostUpdateCode(code);
  mode->OnLButtonDown(kLeft, page, kO + 1000, kO);
  EXPECT_NE(mode->GetTracker(), nullptr);
  EXPECT_EQ(mode->GetModeState(), CReferenceTransformMode::kTracking);
  // From (1000, 0) to (0, 1000) about (0, 0) is a quarter turn that takes (x, y) to (-y, x). The
  // ends (1000, 0) and (2000, 0) therefore go to (0, 1000) and (0, 2000).
  mode->OnMouseMove(kLeft, page, kO, kO + 1000);
  mode->OnLButtonUp(0, page, kO, kO + 1000);
  // A quarter turn clockwise on the page about (0, 0).
  EXPECT_EQ(Ends(line), (std::vector<XYPair>{{0, 1000}, {0, 2000}}));
  EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
  // A host notice of 0 stands for success; the failing tests expect 1.
  EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{0});
  // A completed transform asks for the edit macro exactly once.
  EXPECT_EQ(TakeMessages(kEditMacroRequest).size(), 1u);
  for (uint32_t code : kWithdrawn) EXPECT_FALSE(Prohibited(code)) << std::hex << code;
  // The accelerator table has to return to the idle one, or the view would keep the keys of the
  // running mode.
  EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kIdleAccelerators);
  EXPECT_EQ(Args(kEventXbwCurrentWindowLock), (std::vector<LONG>{1, 0}));
}

// A drag that ends without a transform ends the mode as a failure: Esc
// during the drag, or a drag with nothing selected.
TEST_F(ReferenceTransformModeTest, ADragWithoutATransformEndsTheModeAsAFailure) {
  struct Case {
    const char* name;
    bool selected;
    bool escape;
  };
  const Case cases[] = {{"Esc during the drag", true, true}, {"nothing selected", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    // The line is put on the page in both cases, selected or not, so that Ends can show that the
    // drag left it alone.
    const int line =
        c.selected ? SelectedLine() : Append(figtest::Line(kO + 1000, kO, kO + 2000, kO));
    const std::vector<XYPair> before = Ends(line);
    setup->m_partsAffineCenter = POINT{kO, kO};
    SetHostNotifyMode(true);
    TakeHostNotices();
    CReferenceTransformMode* mode = StartType(kRotateType);
    ASSERT_NE(mode, nullptr);
    mode->OnLButtonDown(kLeft, page, kO + 1000, kO);
    mode->OnMouseMove(kLeft, page, kO, kO + 1000);
    // A tracker exists even with nothing selected: the missing selection shows only at the
    // release.
    ASSERT_NE(mode->GetTracker(), nullptr);
    if (c.escape) {
      // One Esc ends the whole mode here, because the centre came from the setup and there is no
      // choosing state to return to.
      EXPECT_EQ(mode->OnEscapeKey(0, page, 0, 0), 1);
    } else {
      // The transform of nothing raises "nothing selected"; the mode has
      // ended first.
      EXPECT_EQ(seltest::RaisedCode([&] { mode->OnLButtonUp(0, page, kO, kO + 1000); }),
                0x2020B21u);
    }
    // However the drag ended, the tracker is gone, the line is unmoved and the host gets 1 without
    // a macro request.
    EXPECT_EQ(mode->GetTracker(), nullptr);
    EXPECT_EQ(Ends(line), before);
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
    EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
    EXPECT_TRUE(TakeMessages(kEditMacroRequest).empty());
    doc->SetInputMode(1);
  }
}

TEST_F(ReferenceTransformModeTest, InMoveAndMirrorHoldingTheCentreClickStartsTheDragFromThere) {
  struct Case {
    int type;
    bool holds;
  };
  // Holding counts for the move and the mirror. The rotation takes the same press but starts no
  // timer.
  const Case cases[] = {{kMoveType, true}, {kMirrorType, true}, {kRotateType, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    ClearPage();
    const int line = SelectedLine();
    const std::vector<XYPair> before = Ends(line);
    setup->m_centerByMouse = 1;
    setup->m_transWay = 3;  // the mirror's axis from the centre to the pointer
    CReferenceTransformMode* mode = StartType(c.type);
    ASSERT_NE(mode, nullptr);
    const FDMPOINT centre = P(500, 0);
    // Must come before the press, so that the cursor already rests on the centre when the hold
    // runs out.
    RestCursorAt(centre);
    ASSERT_EQ(mode->OnLButtonDown(kLeft, page, centre.x, centre.y), 1);
    EXPECT_EQ(mode->IsHoldTimerRunning(), c.holds);
    // Advances the manual clock by the full hold time, which fires the timer at once without real
    // waiting.
    BwAdvanceClock(CReferenceTransformMode::kHoldMilliseconds);
    // For the rotation the press has done no more than choose the centre, even after the hold
    // time, so the case stops here.
    if (!c.holds) {
      EXPECT_EQ(mode->GetTracker(), nullptr);
      doc->SetInputMode(1);
      continue;
    }
    // The drag is running although no second press was sent; the same held button goes on to move
    // and release it.
    ASSERT_NE(mode->GetTracker(), nullptr);
    EXPECT_EQ(mode->GetModeState(), CReferenceTransformMode::kTracking);
    // The move goes 300 to the right of the centre, so 1000 and 2000 become 1300 and 2300. The
    // mirror's pointer is straight below the centre, which makes x = 500 the axis: x goes to 1000
    // - x, giving 0 and -1000.
    const FDMPOINT to = c.type == kMoveType ? P(800, 0) : P(500, 300);
    mode->OnMouseMove(kLeft, page, to.x, to.y);
    mode->OnLButtonUp(0, page, to.x, to.y);
    EXPECT_EQ(mode->GetTracker(), nullptr);
    if (c.type == kMoveType) {
      EXPECT_EQ(Ends(line), (std::vector<XYPair>{{1300, 0}, {2300, 0}}));
    } else {
      // Mirrored about the vertical axis through the centre, x = 500.
      EXPECT_EQ(Ends(line), (std::vector<XYPair>{{0, 0}, {-1000, 0}}));
    }
    EXPECT_NE(Ends(line), before);
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
    doc->SetInputMode(1);
  }
}

TEST_F(ReferenceTransformModeTest, CtrlDuringTheDragNeverCopiesRemainDecides) {
  struct Case {
    int32_t remain;
    int figures;
  };
  // Remain 0 leaves the one line, moved; remain 1 leaves the original and a moved copy.
  const Case cases[] = {{0, 1}, {1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remain);
    ClearPage();
    SelectedLine();
    setup->m_transRemain = c.remain;
    // The move is measured from the centre: here the press point.
    setup->m_partsAffineCenter = POINT{kO + 1000, kO};
    CReferenceTransformMode* mode = StartType(kMoveType);
    ASSERT_NE(mode, nullptr);
    // Ctrl is held through the press, the move and the release, and the figure count still follows
    // Remain alone.
    Drag(mode, P(1000, 0), P(1000, 700), kCtrl);
    EXPECT_EQ(doc->GetFigureCount(page), c.figures);
    // The last record is the moved line in both cases: index 0 when it moved itself, index 1 when
    // a copy was added behind the original. Both lie 700 lower.
    EXPECT_EQ(Ends(c.figures - 1), (std::vector<XYPair>{{1000, 700}, {2000, 700}}));
    doc->SetInputMode(1);
  }
}

TEST_F(ReferenceTransformModeTest, ByValueOneClickAppliesTheSetupsValuesAtThePointAndEnds) {
  struct Case {
    const char* name;
    int type;
    FDMPOINT click;
    std::vector<XYPair> ends;
  };
  // The line (1000, 0)-(2000, 0). The shear moves a point along x by 2
  // times its distance below the click and along y by 0.5 times its
  // distance right of it.
  const Case cases[] = {
      {"move onto the move point", kMoveType, P(1000, 0), {{3000, 500}, {4000, 500}}},
      {"scale 200 % and 50 %", kScaleType, P(1000, 0), {{1000, 0}, {3000, 0}}},
      {"rotate by 270 degrees as SetRotate keeps them",
       kRotateType,
       P(1000, 0),
       {{1000, 0}, {1000, 1000}}},
      {"shear by 200 % and 50 %", kShearType, P(1000, -100), {{1200, 0}, {2200, 500}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    const int line = SelectedLine();
    setup->m_transByValue = 1;
    // The shift is this point less the click: (3000, 500) - (1000, 0) = (2000, 500), which takes
    // the line's ends to (3000, 500) and (4000, 500).
    setup->m_move = POINT{kO + 3000, kO + 500};
    // Percentages. Scaling about the click (1000, 0) leaves the first end there and takes the
    // second to 1000 + 1000 * 2 = 3000. The y ratio has no visible effect, as the line lies level
    // with the click.
    setup->m_affineRatioX = 200.0;
    setup->m_affineRatioY = 50.0;
    // Angles are in 1/64 degree and a full turn is 23040, so 270 degrees are kept as 23040 - 17280
    // = 5760. As a page rotation that is a quarter turn clockwise: the second end goes from 1000
    // right of the click to 1000 below it.
    setup->m_transAngle = 23040 - 270 * 64;
    SetHostNotifyMode(true);
    TakeHostNotices();
    CReferenceTransformMode* mode = StartType(c.type);
    ASSERT_NE(mode, nullptr);
    // The press does the whole transform. No move or release is sent, and no tracker is left
    // behind.
    EXPECT_EQ(mode->OnLButtonDown(kLeft, page, c.click.x, c.click.y), 1);
    EXPECT_EQ(mode->GetTracker(), nullptr);
    // In the shear case the line is 100 below the click, so both ends move 200 in x. In y they
    // move 0 and 500, as they are 0 and 1000 right of it.
    EXPECT_EQ(Ends(line), c.ends);
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
    EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{0});
    // Ended: a further click changes nothing.
    mode->OnLButtonDown(kLeft, page, kO, kO);
    EXPECT_EQ(Ends(line), c.ends);
    doc->SetInputMode(1);
  }
}

// The scale and shear drags about the setup's centre (0, 0): the press
// point is the handle, the release point where it goes.
TEST_F(ReferenceTransformModeTest, ScaleAndShearDragAboutTheCentre) {
  struct Case {
    const char* name;
    int type;
    FDMPOINT to;
    std::vector<XYPair> ends;
  };
  // The handle (2000, 1000): to (4000, 2000) doubles both ways; to
  // (2000, 2000) shears y by 1000 / 2000 of the distance right of the
  // centre.
  const Case cases[] = {
      {"scale", kScaleType, P(4000, 2000), {{2000, 0}, {4000, 0}}},
      {"shear", kShearType, P(2000, 2000), {{1000, 500}, {2000, 1000}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    const int line = SelectedLine();
    setup->m_partsAffineCenter = POINT{kO, kO};
    SetHostNotifyMode(true);
    TakeHostNotices();
    CReferenceTransformMode* mode = StartType(c.type);
    ASSERT_NE(mode, nullptr);
    // The scale factors are 4000 / 2000 and 2000 / 1000, so the ends at 1000 and 2000 go to 2000
    // and 4000. In the shear the handle's x does not change, so x is not sheared, and y grows by
    // half of x: 500 and 1000.
    Drag(mode, P(2000, 1000), c.to);
    EXPECT_EQ(mode->GetTracker(), nullptr);
    EXPECT_EQ(Ends(line), c.ends);
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
    EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{0});
    EXPECT_EQ(TakeMessages(kEditMacroRequest).size(), 1u);
    doc->SetInputMode(1);
  }
}

// Keys reach the tracker during the drag: Shift snaps the turn to 45
// degrees at once, a repeated key is not passed on, and Ctrl is passed as
// no key, so that it does not track the pointer again without Shift.
TEST_F(ReferenceTransformModeTest, KeysReachTheTrackerButRepeatsAndCtrlDoNot) {
  SelectedLine();
  setup->m_partsAffineCenter = POINT{kO, kO};
  CReferenceTransformMode* mode = StartType(kRotateType);
  ASSERT_NE(mode, nullptr);
  // About 40 degrees from the press point round the centre.
  const FDMPOINT to = P(1000, 839);
  mode->OnLButtonDown(kLeft, page, kO + 1000, kO);
  mode->OnMouseMove(kLeft, page, to.x, to.y);
  ASSERT_NE(mode->GetTracker(), nullptr);
  // Reads the angle from the tracker's own command, so it shows the turn before anything is
  // applied. Another kind of command gives -1, which fails the check for a positive angle below.
  const auto angle = [&] {
    auto* rotate = dynamic_cast<CRotateCommand*>(mode->GetTracker()->GetCommand());
    return rotate ? rotate->GetAngle() : -1;
  };
  // Angles are in 1/64 degree, so 45 degrees are 2880 and the free turn of about 40 degrees is
  // near 2560.
  constexpr int32_t k45Degrees = 45 * 64;
  const int32_t free = angle();
  ASSERT_GT(free, 0);
  // The free angle must not be a multiple of 45 degrees by itself, or snapping could not be told
  // from not snapping.
  ASSERT_NE(free % k45Degrees, 0);
  // In the flags of a key message this bit says that the key was already down, which marks an
  // automatic repeat.
  constexpr UINT kRepeat = 0x4000;
  struct Step {
    const char* name;
    bool down;
    UINT key;
    UINT flags;
    bool snapped;
  };
  const Step steps[] = {
      {"Shift repeated", true, VK_SHIFT, kRepeat, false},
      {"Shift", true, VK_SHIFT, 0, true},
      {"Ctrl", true, VK_CONTROL, 0, true},
      {"Ctrl up", false, VK_CONTROL, 0, true},
      {"Shift up", false, VK_SHIFT, 0, false},
  };
  // The steps share one drag and their order matters: Ctrl is tried while Shift still holds the
  // snap, and the release of Shift at the end must bring the free angle back. The pointer stays at
  // the same place throughout.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.down) {
      mode->OnKeyDown(step.key, 1, step.flags, page, to.x, to.y);
    } else {
      mode->OnKeyUp(step.key, 1, step.flags, page, to.x, to.y);
    }
    EXPECT_EQ(angle() % k45Degrees == 0, step.snapped) << angle();
    // Zero is also a multiple of 45 degrees, so without this check a turn that was lost would pass
    // as snapped.
    EXPECT_NE(angle(), 0);
  }
}

TEST_F(ReferenceTransformModeTest, AValueTransformThatFailsTellsTheHostOne) {
  Append(figtest::Line(kO + 1000, kO, kO + 2000, kO));
  // Empties the current selection, so that the shear has nothing to work on although a line is on
  // the page.
  selection->ClearSlot(CSelectionManager::kCurrentSlot);
  setup->m_transByValue = 1;
  SetHostNotifyMode(true);
  CReferenceTransformMode* mode = StartType(kShearType);
  ASSERT_NE(mode, nullptr);
  // The failure raises an error code. RaisedCode catches it here and the value is ignored, as the
  // test is about what the mode leaves behind.
  seltest::RaisedCode([&] { mode->OnLButtonDown(kLeft, page, kO, kO); });
  // The mode ends even when the transform fails, with the same return command as after success;
  // the host notice is what differs.
  EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
  EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
}

TEST_F(ReferenceTransformModeTest, TheMirrorIgnoresTransByValue) {
  const int line = SelectedLine();
  const std::vector<XYPair> before = Ends(line);
  setup->m_transByValue = 1;
  setup->m_transWay = 1;
  CReferenceTransformMode* mode = StartType(kMirrorType);
  ASSERT_NE(mode, nullptr);
  // For the other types this press would apply the setup's values and end the mode. Here it has to
  // open a mirror drag instead.
  mode->OnLButtonDown(kLeft, page, kO + 1000, kO);
  EXPECT_NE(dynamic_cast<CMirrorTracker*>(mode->GetTracker()), nullptr);
  EXPECT_EQ(Ends(line), before);
  // No return command yet: the drag is waiting for its move and release.
  EXPECT_TRUE(TakeViewCommands().empty());
}

TEST_F(ReferenceTransformModeTest, AllButTheMoveKeepTheActivePaneWhileTheyRun) {
  SelectedLine();
  // The types run one after another in the same view, so a lock that one of them left behind would
  // make the later checks fail.
  for (const int type : {kMoveType, kScaleType, kRotateType, kShearType, kMirrorType}) {
    SCOPED_TRACE(type);
    ASSERT_NE(StartType(type), nullptr);
    EXPECT_EQ(view->IsFocusLocked(), type != kMoveType);
    // Leaving by a mode switch, without a transform or a cancel, must release the lock as well.
    doc->SetInputMode(1);
    EXPECT_FALSE(view->IsFocusLocked());
  }
}

}  // namespace
