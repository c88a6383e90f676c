// The free curve mode: handles fitted through clicked anchors, corner
// anchors and their type bytes, closing with Ctrl, the anchor limit and
// removing anchors; and the handle fitting itself.
#include <gtest/gtest.h>

#include "DrawingModeFixture.h"
#include "geometry/SmoothHandles.h"
#include "interaction/FreeCurveInputMode.h"
#include "shared/FigureKind.h"
#include "view/EditPane.h"
#include "win/Input.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kCtrl;
using drawtest::kNoKeys;
using drawtest::kShift;
using drawtest::PointAt;
using drawtest::operator==;

constexpr int kFreeCurveType = 18;

// Offsets in a curve of n anchors: anchor i, and the handle pair of
// segment i (out-handle of anchor i, in-handle of anchor i + 1).
size_t AnchorAt(size_t i) { return 18 + 8 * i; }
size_t OutAt(size_t n, size_t i) { return 18 + 8 * n + 16 * i; }
size_t InAt(size_t n, size_t i) { return 18 + 8 * n + 16 * (i - 1) + 8; }

TEST(ComputeSmoothHandlesTest, TwoAnchorsMakeAStraightSegmentAtTheThirds) {
  SmoothHandleEntry e[2] = {{At(10, 10)}, {At(1010, -490)}};
  ComputeSmoothHandles(e, 1, false);
  EXPECT_TRUE(e[0].out == At(10 + 333, 10 - 166));
  EXPECT_TRUE(e[0].nextIn == At(1010 - 333, -490 + 166));
}

TEST(ComputeSmoothHandlesTest, ThreeAnchorsLayTheMiddleHandlesAlongTheOuterChord) {
  SmoothHandleEntry e[3] = {{At(0, 0), At(7, 7)}, {At(300, 400)}, {At(600, 0)}};
  ComputeSmoothHandles(e, 2, false);
  // Chords 500 (before) and 500 (after); the direction is along x.
  EXPECT_TRUE(e[1].out == At(300 + 166, 400));
  EXPECT_TRUE(e[0].nextIn == At(300 - 166, 400));
  EXPECT_TRUE(e[1].nextIn == At((466 + 600) / 2, 200));
  EXPECT_TRUE(e[0].out == At(7, 7)) << "left alone without the flag";
  ComputeSmoothHandles(e, 2, true);
  EXPECT_TRUE(e[0].out == At(134 / 2, 400 / 2));
  SmoothHandleEntry back[3] = {{At(0, 0)}, {At(300, 400)}, {At(0, 0)}};
  ComputeSmoothHandles(back, 2, false);
  EXPECT_TRUE(back[1].out == At(300, 400));
  EXPECT_TRUE(back[0].nextIn == At(300, 400));
}

class FreeCurveInputModeTest : public drawtest::DrawingModeTest {
 protected:
  CFreeCurveInputMode* Draw(const std::vector<FDMPOINT>& points, UINT lastKeys = kNoKeys) {
    auto* mode = Start<CFreeCurveInputMode>(kFreeCurveType);
    for (size_t i = 0; i < points.size(); ++i)
      Click(mode, points[i], i + 1 == points.size() ? lastKeys : kNoKeys);
    return mode;
  }
  static uint16_t Word6(const Bytes& r) { return shared::ReadU16LE(r.data() + 6); }
};

TEST_F(FreeCurveInputModeTest, TwoAnchorsGiveHandlesAtTheThirdsOfTheChord) {
  auto* mode = Draw({At(0, 0), At(1000, -500)});
  mode->OnEnterKey(kNoKeys, page, 1000, -500);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Bezier);
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 2);
  EXPECT_EQ(r.size(), 24u * 2 + 2);
  EXPECT_TRUE(PointAt(r, OutAt(2, 0)) == At(333, -166));
  EXPECT_TRUE(PointAt(r, InAt(2, 1)) == At(-333, 166));
}

TEST_F(FreeCurveInputModeTest, TheMiddleAnchorOfThreeIsSmoothAlongTheOuterChord) {
  auto* mode = Draw({At(0, 0), At(1000, 1000), At(2000, 0)});
  mode->OnLButtonDblClk(kNoKeys, page, 2000, 0);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
  EXPECT_EQ(r.size(), 24u * 3 + 2) << "no type bytes";
  EXPECT_EQ(Word6(r) & 0x8000, 0);
  EXPECT_TRUE(PointAt(r, AnchorAt(1)) == At(1000, 1000));
  EXPECT_TRUE(PointAt(r, OutAt(3, 1)) == At(1414 / 3, 0));
  EXPECT_TRUE(PointAt(r, InAt(3, 1)) == At(-1414 / 3, 0));
  // The first anchor is an end: its segment is straight at first, then its
  // out-handle goes half-way to the middle anchor's in-handle.
  EXPECT_TRUE(PointAt(r, OutAt(3, 0)) == At((1000 - 471) / 2, 1000 / 2));
}

TEST_F(FreeCurveInputModeTest, AShiftClickStoresACornerAndTheTypeBytes) {
  auto* mode = Start<CFreeCurveInputMode>(kFreeCurveType);
  Click(mode, At(0, 0));
  Click(mode, At(1000, 1000), kShift);
  Click(mode, At(2500, 1000));
  mode->OnEnterKey(kNoKeys, page, 2500, 1000);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
  EXPECT_EQ(Word6(r) & 0x8000, 0x8000);
  ASSERT_EQ(r.size(), 24u * 3 + 2 + 4) << "three type bytes and a pad";
  EXPECT_EQ(r[74 + 1], 48);
  EXPECT_EQ(shared::ReadU16LE(r.data() + 4), r.size());
  // The corner's next segment leaves it straight.
  EXPECT_TRUE(PointAt(r, OutAt(3, 1)) == At(500, 0));
}

TEST_F(FreeCurveInputModeTest, CtrlWithThreeAnchorsClosesOntoTheFirst) {
  auto* mode = Draw({At(0, 0), At(1000, 0), At(1000, 1000)});
  Click(mode, At(300, 700), kCtrl);
  ASSERT_EQ(Count(), 1);
  EXPECT_TRUE(mode->IsIdle());
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 4);
  EXPECT_TRUE(PointAt(r, AnchorAt(3)) == At(0, 0));
  const uint16_t word = Word6(r);
  EXPECT_EQ(word & 0x4000, 0x4000);
  EXPECT_EQ(word & 0x0F00, 0x0500) << "bits 8 and 10 set, 9 and 11 clear";
  // Closed smoothly: the handles at the first anchor are opposite.
  const FDMPOINT out = PointAt(r, OutAt(4, 0));
  const FDMPOINT in = PointAt(r, InAt(4, 3));
  EXPECT_LT(static_cast<int64_t>(out.x) * in.x + static_cast<int64_t>(out.y) * in.y, 0);
}

TEST_F(FreeCurveInputModeTest, CtrlAndShiftCloseKeepingTheFirstAnchorACorner) {
  for (UINT keys : {kCtrl | kShift, kCtrl}) {
    SCOPED_TRACE(keys);
    auto* mode = Draw({At(0, 0), At(1000, 0), At(1000, 1000)});
    Click(mode, At(300, 700), keys);
    const Bytes r = LastRecord();
    ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 4);
    EXPECT_EQ(Word6(r) & 0x4000, 0x4000);
    // A corner keeps the out-handle fitted before the close: half-way to
    // the in-handle of anchor 1, which lies along (1, 1) a third of 1000
    // from it; closing smoothly fits it again.
    const bool corner = keys & kShift;
    EXPECT_EQ(PointAt(r, OutAt(4, 0)) == At((1000 - 235) / 2, -235 / 2), corner);
  }
}

TEST_F(FreeCurveInputModeTest, The250thAnchorBeepsAndTheLengthIs24nPlus2) {
  auto* mode = Start<CFreeCurveInputMode>(kFreeCurveType);
  for (int i = 0; i < 249; ++i) Click(mode, At(i * 100, (i % 2) * 300));
  ASSERT_EQ(mode->GetAnchorCount(), 249);
  const unsigned beeps = BwMessageBeepCount();
  Click(mode, At(90000, 0));
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(mode->GetAnchorCount(), 249);
  mode->OnEnterKey(kNoKeys, page, 248 * 100, 0);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  EXPECT_EQ(shared::ReadU16LE(r.data() + 16), 249);
  EXPECT_EQ(r.size(), 24u * 249 + 2);
}

TEST_F(FreeCurveInputModeTest, TheRightButtonRemovesAnchorsAndTheFirstCancels) {
  auto* mode = Draw({At(0, 0), At(1000, 0), At(1000, 1000)});
  mode->OnRButtonDown(MK_RBUTTON, page, 500, 500);
  EXPECT_EQ(mode->GetAnchorCount(), 2);
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
  mode->OnRButtonDown(MK_RBUTTON, page, 500, 500);
  mode->OnRButtonDown(MK_RBUTTON, page, 500, 500);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(Count(), 0);
}

TEST_F(FreeCurveInputModeTest, TheFillSwitchMakesAFill) {
  doc->GetInterior()->m_interiorType = 1;
  auto* mode = Draw({At(0, 0), At(1000, 0), At(1000, 1000)});
  mode->OnEnterKey(kNoKeys, page, 1000, 1000);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(figures::RecordKindOf(LastRecord().data()), shared::FigureKind::Fill);
}

// From the third anchor on the operation guidance is 50; removing anchors
// down to two shows 59 again. Ctrl held with three or more anchors shows
// the closing cursor, and letting it go the drawing cursor.
TEST_F(FreeCurveInputModeTest, TheGuidanceAndTheClosingCursorFollowTheAnchorCount) {
  auto* mode = Draw({At(0, 0), At(1000, 0)});
  activePane->SetCursorShape(0);
  mode->OnKeyDown(VK_CONTROL, 1, 0, page, 500, 500);
  EXPECT_EQ(activePane->GetCursorShape(), 0) << "two anchors do not close";
  mode->OnKeyUp(VK_CONTROL, 1, 0, page, 500, 500);
  sink->Clear();
  Click(mode, At(1000, 1000));
  EXPECT_EQ(Args(kEventOperationGuidance), std::vector<LONG>{50});
  mode->OnKeyDown(VK_CONTROL, 1, 0, page, 500, 500);
  EXPECT_EQ(activePane->GetCursorShape(), CFreeCurveInputMode::kCloseCursor);
  mode->OnKeyUp(VK_CONTROL, 1, 0, page, 500, 500);
  EXPECT_EQ(activePane->GetCursorShape(), CFreeCurveInputMode::kDrawingCursor);
  sink->Clear();
  mode->OnRButtonDown(MK_RBUTTON, page, 500, 500);
  EXPECT_EQ(Args(kEventOperationGuidance), std::vector<LONG>{59});
  mode->OnEscapeKey(kNoKeys, page, 0, 0);
}

// Enter adds the cursor as the last anchor and finishes; Space adds an
// anchor at the cursor, and on the last click finishes; Backspace removes
// the last anchor and leaves the context menu alone; the snap reference is
// the last anchor; a double click on a single anchor does nothing.
TEST_F(FreeCurveInputModeTest, TheKeysAndTheSnapReference) {
  auto* mode = Start<CFreeCurveInputMode>(kFreeCurveType);
  POINT reference{};
  EXPECT_FALSE(mode->GetSnapReference(&reference));
  EXPECT_EQ(mode->OnSpaceKey(kNoKeys, page, 0, 0), 1);
  EXPECT_EQ(mode->GetAnchorCount(), 1);
  EXPECT_EQ(mode->OnLButtonDblClk(kNoKeys, page, 0, 0), 0);
  EXPECT_FALSE(mode->IsIdle());
  mode->OnSpaceKey(kNoKeys, page, 1000, 0);
  mode->OnSpaceKey(kNoKeys, page, 2000, 500);
  EXPECT_EQ(mode->GetAnchorCount(), 3);
  ASSERT_TRUE(mode->GetSnapReference(&reference));
  EXPECT_EQ(reference.x, 2000);
  EXPECT_EQ(reference.y, 500);
  doc->EventState().swallowShortcutMenu = 0;
  EXPECT_EQ(mode->OnBackspaceKey(kNoKeys, page, 2000, 500), 1);
  EXPECT_EQ(mode->GetAnchorCount(), 2);
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 0);
  mode->OnSpaceKey(kNoKeys, page, 1000, 0);
  EXPECT_TRUE(mode->IsIdle()) << "Space on the last click finishes";
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(shared::ReadU16LE(LastRecord().data() + 16), 2);

  mode->OnEnterKey(kNoKeys, page, 0, 3000);
  Click(mode, At(1000, 3000));
  mode->OnEnterKey(kNoKeys, page, 2000, 3500);
  EXPECT_TRUE(mode->IsIdle());
  ASSERT_EQ(Count(), 2);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
  EXPECT_TRUE(PointAt(r, AnchorAt(2)) == At(2000, 3500));
}

// The right button when idle tells the host and keeps the context menu
// away only while the host waits for a notice.
TEST_F(FreeCurveInputModeTest, TheRightButtonWhenIdleNotifiesInTheHostsNotifyMode) {
  for (bool notifyMode : {true, false}) {
    SCOPED_TRACE(notifyMode);
    SetHostNotifyMode(notifyMode);
    auto* mode = Start<CFreeCurveInputMode>(kFreeCurveType);
    doc->EventState().swallowShortcutMenu = 0;
    TakeNotices();
    EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 0, 0), notifyMode ? 1 : 0);
    EXPECT_EQ(doc->EventState().swallowShortcutMenu, notifyMode ? 1 : 0);
    EXPECT_EQ(TakeNotices(), notifyMode ? std::vector<LPARAM>{1} : std::vector<LPARAM>{});
    EXPECT_TRUE(mode->IsIdle());
  }
  doc->EventState().swallowShortcutMenu = 0;
}

// Esc while drawing cancels the curve with host notice 1 and lets the
// context menu show again (a right button before had kept it away).
TEST_F(FreeCurveInputModeTest, EscCancelsNotifiesAndLetsTheContextMenuShow) {
  auto* mode = Start<CFreeCurveInputMode>(kFreeCurveType);
  Click(mode, At(0, 0));
  Click(mode, At(1000, 0));
  Click(mode, At(2000, 500));
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 2000, 500), 1);
  ASSERT_EQ(doc->EventState().swallowShortcutMenu, 1);
  TakeNotices();
  EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 2000, 500), 1);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 0);
  EXPECT_EQ(Count(), 0);
}

}  // namespace
