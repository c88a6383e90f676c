// The align mode (type 48) installed by the document's input-mode switch
// and fed presses, moves and releases: the selection it needs, the
// references it takes at once (the selection's extent, the page) and the
// ones the user gives (a rectangle, Shift squaring it, a line, a point),
// and the band's record.
#include <gtest/gtest.h>

#include <vector>

#include "ClickModeFixture.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "files/AutoBackup.h"
#include "interaction/AlignMode.h"
#include "shared/ByteOrder.h"
#include "view/EditPane.h"

namespace {

using clickmode::kBackToSelect;
using clickmode::kLeft;
using clickmode::kShift;
using seltest::Bytes;

constexpr int kAlignType = CAlignMode::kType;
constexpr int16_t kAlign = 1;
constexpr int16_t kLeave = 0;
constexpr int16_t kNear = 1;
constexpr int16_t kCentre = 2;
constexpr int16_t kFar = 3;
// The tests' origin, on the page (whose corner is at -16384).
constexpr int32_t kO = -14000;

class AlignModeTest : public clickmode::ClickModeTest {
 protected:
  void Adjust(int16_t mode, int16_t region, int16_t hmode, int16_t hpos, int16_t vmode,
              int16_t vpos) {
    setup->m_adjustMode = mode;
    setup->m_adjustRegion = region;
    setup->m_adjustHMode = hmode;
    setup->m_adjustHPos = hpos;
    setup->m_adjustVMode = vmode;
    setup->m_adjustVPos = vpos;
  }
  // Two selected lines: (0, 0)-(400, 0) and (1000, 600)-(1200, 800) from
  // the origin.
  void TwoSelectedLines() {
    SelectCurrent({Append(figtest::Line(kO, kO, kO + 400, kO)),
                   Append(figtest::Line(kO + 1000, kO + 600, kO + 1200, kO + 800))});
  }
  // The figure's extent from its line ends.
  FDMRECT Extent(int figure) {
    EXPECT_LT(figure, doc->GetFigureCount(page));
    if (figure >= doc->GetFigureCount(page)) return FDMRECT{};
    const Bytes line = PageRecords(page)[static_cast<size_t>(figure)];
    const FDMPOINT a = figures::ReadRecordPoint(line.data() + figures::kLineFirstAt);
    const FDMPOINT b = figures::ReadRecordPoint(line.data() + figures::kLineSecondAt);
    return FDMRECT{std::min(a.x, b.x) - kO, std::min(a.y, b.y) - kO, std::max(a.x, b.x) - kO,
                   std::max(a.y, b.y) - kO};
  }
  void ExpectRanOnce() {
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
    EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{0});
  }
};

TEST_F(AlignModeTest, TheSelectionItNeedsIsCheckedAtTheStart) {
  struct Case {
    const char* name;
    int16_t adjustMode;
    int figures;
    int selected;
    uint32_t code;
  };
  // A refused start (the grid not shown) raises the mode switch's own error.
  const Case cases[] = {
      {"mode 1, one figure", 1, 1, 1, 0x2020CA8}, {"mode 2, one figure", 2, 1, 1, 0x2020CA8},
      {"mode 4, one figure", 4, 1, 1, 0x2020CA8}, {"501 figures", 1, 501, 501, 0x2020E93},
      {"mode 3, none", 3, 1, 0, 0x2020B21},       {"mode 3 without the grid", 3, 1, 1, 0x2020BC2},
  };
  activePane->SetDisplayGrid(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    Adjust(c.adjustMode, CAlignMode::kRectangle, kAlign, kNear, kAlign, kNear);
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    for (int n = 0; n < c.figures; ++n) {
      Append(figtest::Line(10 * n, 0, 10 * n + 5, 100));
      if (n < c.selected) ASSERT_EQ(selection->AddToWorkingSelection(page, n), 1);
    }
    selection->CommitWorkingSelection(0, 0);
    const std::vector<Bytes> before = PageRecords(page);
    EXPECT_EQ(seltest::RaisedCode([&] { doc->SetInputMode(kAlignType); }), c.code);
    EXPECT_EQ(doc->GetInputModeType(), 1);
    EXPECT_EQ(PageRecords(page), before);
  }
}

TEST_F(AlignModeTest, ThePageAndTheSelectionsExtentAreTakenAtTheStart) {
  FDMRECT pageRect{};
  doc->GetPageRect(&pageRect, 0);
  struct Case {
    int16_t adjustMode;
    int32_t left;  // the left edges after it
  };
  const Case cases[] = {{CAlignMode::kByPage, pageRect.left - kO}, {CAlignMode::kBySelection, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.adjustMode);
    ClearPage();
    TwoSelectedLines();
    Adjust(c.adjustMode, CAlignMode::kRectangle, kAlign, kNear, kLeave, kNear);
    SetHostNotifyMode(true);
    TakeHostNotices();
    ASSERT_NE(Start<CAlignMode>(kAlignType), nullptr);
    EXPECT_EQ(Extent(0).left, c.left);
    EXPECT_EQ(Extent(1).left, c.left);
    EXPECT_EQ(Extent(1).top, 600) << "vertically left alone";
    ExpectRanOnce();
    doc->SetInputMode(1);
  }
}

// With the grid shown, AdjustMode 3 takes each figure's left edge to the
// nearest grid line as the mode begins; one figure is enough.
TEST_F(AlignModeTest, TheGridAlignsTheLeftEdgesAtTheStart) {
  const int figure = Append(figtest::Line(kO + 130, kO, kO + 530, kO + 70));
  SelectCurrent({figure});
  Adjust(CAlignMode::kByGrid, CAlignMode::kRectangle, kAlign, kNear, kLeave, kNear);
  // Grid lines every 200 units from the origin: 130 lies nearest to 200.
  const POINT origin = activePane->GetGridOrigin();
  const SIZE interval = activePane->GetGridInterval();
  const int16_t divideX = activePane->GetSnapDivideX();
  const int16_t divideY = activePane->GetSnapDivideY();
  activePane->SetGridOrigin(POINT{kO, kO});
  activePane->SetGridInterval(SIZE{200, 200});
  activePane->SetSnapDivide(1, 1);
  activePane->SetDisplayGrid(1);
  SetHostNotifyMode(true);
  EXPECT_NE(Start<CAlignMode>(kAlignType), nullptr);
  activePane->SetDisplayGrid(0);
  activePane->SetGridOrigin(origin);
  activePane->SetGridInterval(interval);
  activePane->SetSnapDivide(divideX, divideY);
  EXPECT_EQ(Extent(figure).left, 200);
  EXPECT_EQ(Extent(figure).right - Extent(figure).left, 400);
  EXPECT_EQ(Extent(figure).top, 0);
  ExpectRanOnce();
}

TEST_F(AlignModeTest, ASingleClickAlignsAgainstThatPoint) {
  TwoSelectedLines();
  Adjust(CAlignMode::kByUser, CAlignMode::kPoint, kAlign, kCentre, kAlign, kCentre);
  SetHostNotifyMode(true);
  ASSERT_FALSE(view->IsFocusLocked());
  auto* mode = Start<CAlignMode>(kAlignType);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), 25);
  EXPECT_TRUE(TakeViewCommands().empty());
  // The point is given in the pane the mode started in.
  EXPECT_TRUE(view->IsFocusLocked());
  EXPECT_EQ(mode->OnLButtonDown(kLeft, page, kO + 3000, kO + 2000), 1);
  ASSERT_EQ(doc->GetFigureCount(page), 2);
  for (int figure : {0, 1}) {
    const FDMRECT e = Extent(figure);
    EXPECT_EQ((e.left + e.right) / 2, 3000);
    EXPECT_EQ((e.top + e.bottom) / 2, 2000);
  }
  ExpectRanOnce();
  doc->SetInputMode(1);
  EXPECT_FALSE(view->IsFocusLocked());
}

TEST_F(AlignModeTest, ShiftMakesTheDraggedRectangleASquare) {
  struct Case {
    UINT keys;
    int32_t bottom;
  };
  const Case cases[] = {{0, 500}, {kShift, 2000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ClearPage();
    TwoSelectedLines();
    Adjust(CAlignMode::kByUser, CAlignMode::kRectangle, kAlign, kFar, kAlign, kFar);
    SetHostNotifyMode(true);
    TakeHostNotices();
    auto* mode = Start<CAlignMode>(kAlignType);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), 6);
    EXPECT_EQ(LastArg(clickmode::kOperationGuidanceEvent), 22);
    ASSERT_EQ(mode->OnLButtonDown(kLeft, page, kO, kO), 1);
    EXPECT_EQ(mode->GetModeState(), CAlignMode::kBanding);
    mode->OnMouseMove(kLeft | c.keys, page, kO + 2000, kO + 500);
    mode->OnLButtonUp(c.keys, page, kO + 2000, kO + 500);
    EXPECT_EQ(mode->GetReference().right - kO, 2000);
    EXPECT_EQ(mode->GetReference().bottom - kO, c.bottom);
    EXPECT_EQ(Extent(0).right, 2000);
    EXPECT_EQ(Extent(1).bottom, c.bottom);
    ExpectRanOnce();
    doc->SetInputMode(1);
  }
}

// A line dragged with Shift snaps to 45-degree steps: a nearly level drag
// gives a level line, on which both figures' top edges land.
TEST_F(AlignModeTest, ShiftTurnsTheDraggedLineToA45DegreeStep) {
  struct Case {
    UINT keys;
    bool level;
  };
  const Case cases[] = {{0, false}, {kShift, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    ClearPage();
    TwoSelectedLines();
    Adjust(CAlignMode::kByUser, CAlignMode::kLine, kLeave, kNear, kAlign, kNear);
    auto* mode = Start<CAlignMode>(kAlignType);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(LastArg(clickmode::kGuidanceEvent), 24);
    EXPECT_EQ(LastArg(clickmode::kOperationGuidanceEvent), 21);
    ASSERT_EQ(mode->OnLButtonDown(kLeft, page, kO, kO), 1);
    mode->OnMouseMove(kLeft | c.keys, page, kO + 2000, kO + 150);
    EXPECT_EQ(mode->OnLButtonUp(c.keys, page, kO + 2000, kO + 150), 1);
    EXPECT_EQ(mode->GetReference().top == mode->GetReference().bottom, c.level);
    EXPECT_EQ(Extent(0).top == 0 && Extent(1).top == 0, c.level);
    doc->SetInputMode(1);
  }
}

// The band is a closed polyline of five points: its record's length word
// covers the 18 bytes before the points and the five points, no more.
TEST_F(AlignModeTest, TheRectangleBandIsAFivePointPolylineOf58Bytes) {
  TwoSelectedLines();
  Adjust(CAlignMode::kByUser, CAlignMode::kRectangle, kAlign, kNear, kAlign, kNear);
  auto* mode = Start<CAlignMode>(kAlignType);
  ASSERT_NE(mode, nullptr);
  ASSERT_NE(mode->GetBand(), nullptr);
  ASSERT_EQ(mode->OnLButtonDown(kLeft, page, 100, 100), 1);
  mode->OnMouseMove(kLeft, page, 900, 700);
  const uint8_t* band = mode->GetBand()->GetRecord();
  EXPECT_EQ(shared::ReadU16LE(band + figures::kLengthAt), 58);
  EXPECT_EQ(figures::RecordKindOf(band), shared::FigureKind::Polyline);
  EXPECT_EQ(shared::ReadU16LE(band + figures::kCountAt), 5);
  const uint16_t kindWord = shared::ReadU16LE(band + figures::kKindWordAt);
  EXPECT_NE(kindWord & 0x0200, 0) << "bit 9 set";
  EXPECT_EQ(kindWord & 0x0100, 0) << "bit 8 clear";
  EXPECT_EQ(shared::ReadU16LE(band + figures::kStyleAt), 0x0400) << "closed";
  const FDMPOINT far = figures::ReadRecordPoint(band + figures::kListPointsAt + 2 * 8);
  EXPECT_EQ(far.x, 900);
  EXPECT_EQ(far.y, 700);
}

TEST_F(AlignModeTest, ABandWithoutExtentIsIgnoredAtItsReleaseAndTheNextReleaseTakesIt) {
  struct Case {
    int16_t region;
    FDMPOINT end;
  };
  // The rectangle's far corner at (1500, 900); the line from (0, 0) down
  // to (0, 1500), on which the left edges land.
  const Case cases[] = {{CAlignMode::kRectangle, {1500, 900}}, {CAlignMode::kLine, {0, 1500}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    ClearPage();
    TwoSelectedLines();
    Adjust(CAlignMode::kByUser, c.region, kAlign, kNear, kLeave, kNear);
    auto* mode = Start<CAlignMode>(kAlignType);
    ASSERT_NE(mode, nullptr);
    const std::vector<Bytes> before = PageRecords(page);
    ASSERT_EQ(mode->OnLButtonDown(kLeft, page, kO, kO), 1);
    EXPECT_EQ(mode->OnLButtonUp(0, page, kO, kO), 0);
    EXPECT_EQ(mode->GetModeState(), CAlignMode::kBanding);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_TRUE(TakeViewCommands().empty());
    // A drag of width without height is ignored too for the rectangle.
    if (c.region == CAlignMode::kRectangle) {
      mode->OnMouseMove(kLeft, page, kO + 1500, kO);
      EXPECT_EQ(mode->OnLButtonUp(0, page, kO + 1500, kO), 0);
      EXPECT_EQ(PageRecords(page), before);
    }
    mode->OnMouseMove(kLeft, page, kO + c.end.x, kO + c.end.y);
    EXPECT_EQ(mode->OnLButtonUp(0, page, kO + c.end.x, kO + c.end.y), 1);
    EXPECT_EQ(mode->GetModeState(), CAlignMode::kTaken);
    EXPECT_EQ(Extent(0).left, 0);
    EXPECT_EQ(Extent(1).left, 0);
    EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
    doc->SetInputMode(1);
  }
}

// Once the reference is taken, a further press (before the host has left
// the mode) aligns again against the same reference.
TEST_F(AlignModeTest, APressAfterTheReferenceAlignsAgainAgainstIt) {
  TwoSelectedLines();
  Adjust(CAlignMode::kByUser, CAlignMode::kPoint, kAlign, kCentre, kAlign, kCentre);
  SetHostNotifyMode(true);
  auto* mode = Start<CAlignMode>(kAlignType);
  ASSERT_NE(mode, nullptr);
  ASSERT_EQ(mode->OnLButtonDown(kLeft, page, kO + 3000, kO + 2000), 1);
  ExpectRanOnce();
  EXPECT_EQ(mode->GetModeState(), CAlignMode::kTaken);
  // The first line put elsewhere is taken back to the first point, not to
  // the second press.
  Bytes moved = figtest::Line(kO, kO, kO + 400, kO);
  ASSERT_EQ(doc->ReplaceFigure(page, 0, moved.data()), 1);
  EXPECT_EQ(mode->OnLButtonDown(kLeft, page, kO + 100, kO + 100), 1);
  const FDMRECT e = Extent(0);
  EXPECT_EQ((e.left + e.right) / 2, 3000);
  EXPECT_EQ((e.top + e.bottom) / 2, 2000);
  EXPECT_EQ(mode->GetReference().left - kO, 3000);
  ExpectRanOnce();
}

// Space presses while idle and releases while the band follows the
// pointer; the gesture state tells which.
TEST_F(AlignModeTest, SpacePressesAndReleasesAndTheGestureStateFollows) {
  TwoSelectedLines();
  Adjust(CAlignMode::kByUser, CAlignMode::kRectangle, kAlign, kNear, kAlign, kNear);
  SetHostNotifyMode(true);
  auto* mode = Start<CAlignMode>(kAlignType);
  ASSERT_NE(mode, nullptr);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateDraggingOther);
  EXPECT_EQ(mode->OnSpaceKey(0, page, kO + 500, kO + 500), 1);
  EXPECT_EQ(mode->GetModeState(), CAlignMode::kBanding);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  // A press while the band follows does nothing.
  EXPECT_EQ(mode->OnLButtonDown(kLeft, page, kO + 900, kO + 900), 0);
  EXPECT_EQ(mode->GetModeState(), CAlignMode::kBanding);
  mode->OnMouseMove(0, page, kO + 1500, kO + 1500);
  EXPECT_EQ(activePane->GetCursorShape(), CAlignMode::kCursor);
  EXPECT_EQ(mode->OnSpaceKey(0, page, kO + 1500, kO + 1500), 1);
  EXPECT_EQ(mode->GetModeState(), CAlignMode::kTaken);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  EXPECT_EQ(mode->GetReference().left - kO, 500);
  EXPECT_EQ(mode->GetReference().bottom - kO, 1500);
  EXPECT_EQ(Extent(0).left, 500);
  EXPECT_EQ(Extent(1).top, 500);
  ExpectRanOnce();
}

// The end of a mode left while the band follows the pointer: the band and
// the capture go, the window and the pane are let go, the guidance is
// cleared and Repeat fired.
TEST_F(AlignModeTest, TheEndDropsTheBandAndLetsTheWindowGo) {
  TwoSelectedLines();
  Adjust(CAlignMode::kByUser, CAlignMode::kRectangle, kAlign, kNear, kAlign, kNear);
  // The select mode's overlays, which it shows again after the end.
  const size_t selectOverlays = doc->GetOverlayManager()->GetCount();
  sink->Clear();
  auto* mode = Start<CAlignMode>(kAlignType);
  ASSERT_NE(mode, nullptr);
  const size_t overlays = doc->GetOverlayManager()->GetCount();
  EXPECT_EQ(Args(kEventXbwCurrentWindowLock), std::vector<LONG>{1});
  EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kTrackingAccelerators);
  ASSERT_EQ(mode->OnLButtonDown(kLeft, page, kO, kO), 1);
  EXPECT_EQ(doc->GetOverlayManager()->GetCount(), overlays + 1);
  EXPECT_NE(doc->GetMouseCapture(), nullptr);
  sink->Clear();
  doc->SetInputMode(1);
  EXPECT_EQ(doc->GetOverlayManager()->GetCount(), selectOverlays);
  EXPECT_EQ(doc->GetMouseCapture(), nullptr);
  EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kIdleAccelerators);
  EXPECT_FALSE(view->IsFocusLocked());
  EXPECT_EQ(Args(kEventXbwCurrentWindowLock), std::vector<LONG>{0});
  // Cleared before the select mode shows its own.
  ASSERT_FALSE(Args(clickmode::kGuidanceEvent).empty());
  EXPECT_EQ(Args(clickmode::kGuidanceEvent).front(), 0);
  ASSERT_FALSE(Args(clickmode::kOperationGuidanceEvent).empty());
  EXPECT_EQ(Args(clickmode::kOperationGuidanceEvent).front(), 0);
  EXPECT_EQ(sink->CountOf(kEventXbwRepeat), 1u);
  EXPECT_TRUE(TakeViewCommands().empty());
}

// Backspace drops a band and otherwise leaves; Esc leaves in every state.
TEST_F(AlignModeTest, BackspaceStepsBackAndEscLeaves) {
  struct Case {
    const char* name;
    bool banding;
    int (CMouseMode::*handler)(UINT, int, int32_t, int32_t);
    bool leaves;
  };
  const Case cases[] = {
      {"Backspace while idle", false, &CMouseMode::OnBackspaceKey, true},
      {"Backspace while banding", true, &CMouseMode::OnBackspaceKey, false},
      {"Esc while banding", true, &CMouseMode::OnEscapeKey, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearPage();
    TwoSelectedLines();
    Adjust(CAlignMode::kByUser, CAlignMode::kRectangle, kAlign, kNear, kAlign, kNear);
    SetHostNotifyMode(true);
    TakeHostNotices();
    const LONG busy = GetAutoBackupBusyCount();
    auto* mode = Start<CAlignMode>(kAlignType);
    ASSERT_NE(mode, nullptr);
    const size_t overlays = doc->GetOverlayManager()->GetCount();
    if (c.banding) ASSERT_EQ(mode->OnLButtonDown(kLeft, page, kO, kO), 1);
    EXPECT_EQ((mode->*c.handler)(0, page, 0, 0), 1);
    EXPECT_EQ(mode->GetModeState(), CAlignMode::kIdle);
    EXPECT_EQ(doc->GetOverlayManager()->GetCount(), overlays);
    EXPECT_EQ(doc->GetMouseCapture(), nullptr);
    EXPECT_EQ(GetAutoBackupBusyCount(), busy);
    EXPECT_EQ(TakeViewCommands(),
              c.leaves ? std::vector<WPARAM>{kBackToSelect} : std::vector<WPARAM>{});
    EXPECT_EQ(TakeHostNotices(), c.leaves ? std::vector<LPARAM>{1} : std::vector<LPARAM>{});
    doc->SetInputMode(1);
  }
}

TEST_F(AlignModeTest, EscAndTheRightButtonGiveUpAndTellTheHost) {
  TwoSelectedLines();
  Adjust(CAlignMode::kByUser, CAlignMode::kRectangle, kAlign, kNear, kAlign, kNear);
  SetHostNotifyMode(true);
  auto* mode = Start<CAlignMode>(kAlignType);
  ASSERT_NE(mode, nullptr);
  const size_t overlays = doc->GetOverlayManager()->GetCount();
  ASSERT_EQ(mode->OnLButtonDown(kLeft, page, kO, kO), 1);
  EXPECT_EQ(doc->GetOverlayManager()->GetCount(), overlays + 1);
  // The right button drops the band only.
  EXPECT_EQ(mode->OnRButtonDown(0, page, 0, 0), 1);
  EXPECT_EQ(mode->GetModeState(), CAlignMode::kIdle);
  EXPECT_EQ(doc->GetOverlayManager()->GetCount(), overlays);
  EXPECT_TRUE(TakeViewCommands().empty());
  EXPECT_EQ(mode->OnEscapeKey(0, page, 0, 0), 1);
  EXPECT_EQ(TakeViewCommands(), std::vector<WPARAM>{kBackToSelect});
  EXPECT_EQ(TakeHostNotices(), std::vector<LPARAM>{1});
}

}  // namespace
