// The Bezier curve mode: clicked anchors make straight segments, dragged
// anchors smooth ones, Ctrl breaks a handle pair and closes the curve, the
// right button steps back, a double click does nothing.
#include <gtest/gtest.h>

#include "CoordinateWindowShown.h"
#include "DrawingModeFixture.h"
#include "FailingAllocations.h"
#include "OverlayFixture.h"
#include "interaction/BezierInputMode.h"
#include "shared/FigureKind.h"
#include "shell/CoordinateWindow.h"
#include "shell/DravControlApp.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Window.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kCtrl;
using drawtest::kNoKeys;
using drawtest::kShift;
using drawtest::PointAt;
using drawtest::operator==;

constexpr int kBezierType = 19;

size_t AnchorAt(size_t i) { return 18 + 8 * i; }
size_t OutAt(size_t n, size_t i) { return 18 + 8 * n + 16 * i; }
size_t InAt(size_t n, size_t i) { return 18 + 8 * n + 16 * (i - 1) + 8; }
FDMPOINT Offset(FDMPOINT p, int32_t dx, int32_t dy) { return At(p.x + dx, p.y + dy); }

class BezierInputModeTest : public drawtest::DrawingModeTest {
 protected:
  // Press at p, drag the handle by (dx, dy), release.
  void PressDrag(CMouseMode* mode, FDMPOINT p, int32_t dx, int32_t dy, UINT keys = kNoKeys) {
    mode->OnMouseMove(keys, page, p.x, p.y);
    mode->OnLButtonDown(keys | MK_LBUTTON, page, p.x, p.y);
    const FDMPOINT q = Offset(p, dx, dy);
    mode->OnMouseMove(keys | MK_LBUTTON, page, q.x, q.y);
    mode->OnLButtonUp(keys, page, q.x, q.y);
  }
  static uint16_t Word6(const Bytes& r) { return shared::ReadU16LE(r.data() + 6); }
  void Alt(CMouseMode* mode, bool down, FDMPOINT cursor) {
    if (down) {
      mode->OnKeyDown(VK_MENU, 1, 0, page, cursor.x, cursor.y);
    } else {
      mode->OnKeyUp(VK_MENU, 1, 0, page, cursor.x, cursor.y);
    }
  }
  // Anchor A clicked at (0, 0); anchor B pressed at (1000, 0), its pair
  // pulled to in (-200, 0), then with Ctrl only its out-handle pulled back
  // onto B: B keeps an in-handle and has no out-handle.
  void DrawCusp(CMouseMode* mode) {
    Click(mode, At(0, 0));
    mode->OnMouseMove(kNoKeys, page, 1000, 0);
    mode->OnLButtonDown(MK_LBUTTON, page, 1000, 0);
    mode->OnMouseMove(MK_LBUTTON, page, 1200, 0);
    mode->OnMouseMove(MK_LBUTTON | kCtrl, page, 1100, 0);
    mode->OnMouseMove(MK_LBUTTON | kCtrl, page, 1000, 0);
    mode->OnLButtonUp(kCtrl, page, 1000, 0);
  }
  static size_t TypeAt(size_t n, size_t i) { return 24 * n + 2 + i; }
  LONG Last(DISPID id) const {
    const std::vector<LONG> values = Args(id);
    return values.empty() ? -1 : values.back();
  }
  // True when the mouse cursor stands on the document point.
  bool CursorAt(FDMPOINT p) const {
    POINT cursor{};
    GetCursorPos(&cursor);
    POINT screen{activePane->DocToClientX(p.x), activePane->DocToClientY(p.y)};
    ClientToScreen(activePane->m_hWnd, &screen);
    return cursor.x == screen.x && cursor.y == screen.y;
  }
};

TEST_F(BezierInputModeTest, ClickedAnchorsAndEnterMakeStraightSegmentsWithTypeBytes) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  const std::vector<FDMPOINT> points = {At(0, 0), At(1000, 0), At(1000, 1000)};
  for (FDMPOINT p : points) Click(mode, p);
  EXPECT_EQ(mode->GetSettledCount(), 3);
  mode->OnEnterKey(kNoKeys, page, 1000, 1000);
  ASSERT_EQ(Count(), 1);
  EXPECT_TRUE(mode->IsIdle());
  const Bytes r = LastRecord();
  EXPECT_EQ(figures::RecordKindOf(r.data()), shared::FigureKind::Bezier);
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
  for (size_t i = 0; i < 3; ++i) EXPECT_TRUE(PointAt(r, AnchorAt(i)) == points[i]);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_TRUE(PointAt(r, OutAt(3, i)) == At(0, 0)) << i;
    EXPECT_TRUE(PointAt(r, InAt(3, i + 1)) == At(0, 0)) << i;
  }
  EXPECT_EQ(Word6(r) & 0x8000, 0x8000);
  ASSERT_EQ(r.size(), 74u + 4);
  EXPECT_EQ(r[74 + 1], 48) << "the middle anchor";
}

TEST_F(BezierInputModeTest, EnterElsewhereAddsTheCursorAsTheLastAnchor) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  Click(mode, At(0, 0));
  Click(mode, At(1000, 0));
  mode->OnMouseMove(kNoKeys, page, 2000, 500);
  mode->OnEnterKey(kNoKeys, page, 2000, 500);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
  EXPECT_TRUE(PointAt(r, AnchorAt(2)) == At(2000, 500));
}

TEST_F(BezierInputModeTest, DraggedAnchorsAreSmoothWithMirroredHandles) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  PressDrag(mode, At(0, 0), 200, 100);
  PressDrag(mode, At(1000, 0), 300, -200);
  PressDrag(mode, At(2000, 0), 100, 300);
  mode->OnLButtonDown(MK_LBUTTON, page, 2000, 0);
  ASSERT_EQ(Count(), 1) << "a second press on the last anchor finishes";
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
  EXPECT_EQ(r.size(), 74u) << "no type bytes";
  EXPECT_EQ(Word6(r) & 0x8000, 0);
  EXPECT_TRUE(PointAt(r, OutAt(3, 0)) == At(200, 100));
  EXPECT_TRUE(PointAt(r, InAt(3, 1)) == At(-300, 200));
  EXPECT_TRUE(PointAt(r, OutAt(3, 1)) == At(300, -200));
  EXPECT_TRUE(PointAt(r, InAt(3, 2)) == At(-100, -300));
}

TEST_F(BezierInputModeTest, CtrlDuringADragKeepsTheInHandle) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  PressDrag(mode, At(0, 0), 0, 0);
  const FDMPOINT b = At(1000, 0);
  mode->OnMouseMove(kNoKeys, page, b.x, b.y);
  mode->OnLButtonDown(MK_LBUTTON, page, b.x, b.y);
  mode->OnMouseMove(MK_LBUTTON, page, b.x + 100, b.y);
  mode->OnMouseMove(MK_LBUTTON | kCtrl, page, b.x + 200, b.y + 50);
  EXPECT_EQ(mode->GetGestureState(), CBezierInputMode::kDraggingHandle);
  mode->OnMouseMove(MK_LBUTTON | kCtrl, page, b.x + 300, b.y - 100);
  mode->OnLButtonUp(kCtrl, page, b.x + 300, b.y - 100);
  PressDrag(mode, At(2000, 0), 0, 0);
  mode->OnEnterKey(kNoKeys, page, 2000, 0);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
  EXPECT_TRUE(PointAt(r, InAt(3, 1)) == At(-100, 0)) << "the in-handle stayed";
  EXPECT_TRUE(PointAt(r, OutAt(3, 1)) == At(300, -100)) << "the out-handle followed";
  EXPECT_EQ(r[74 + 1], 48) << "a broken pair";
}

// After Ctrl is let go the out-handle slides along the line through the
// anchor and its end at that moment; pulled behind the anchor it lies on
// the anchor (and the anchor, without an out-handle, is not smooth).
TEST_F(BezierInputModeTest, AfterCtrlIsLetGoTheOutHandleSlidesAlongItsLine) {
  struct Case {
    FDMPOINT release;
    FDMPOINT out;
  };
  const Case cases[] = {{At(1400, 300), At(440, 220)}, {At(800, 50), At(0, 0)}};
  for (const Case& c : cases) {
    const int before = Count();
    auto* mode = Start<CBezierInputMode>(kBezierType);
    Click(mode, At(0, 0));
    mode->OnMouseMove(kNoKeys, page, 1000, 0);
    mode->OnLButtonDown(MK_LBUTTON, page, 1000, 0);
    mode->OnMouseMove(MK_LBUTTON, page, 1100, 0);
    mode->OnMouseMove(MK_LBUTTON | kCtrl, page, 1200, 100);
    EXPECT_EQ(mode->GetHandleMode(), CBezierInputMode::kOneHandle);
    mode->OnMouseMove(MK_LBUTTON, page, c.release.x, c.release.y);
    EXPECT_EQ(mode->GetHandleMode(), CBezierInputMode::kSlidingHandle);
    mode->OnLButtonUp(kNoKeys, page, c.release.x, c.release.y);
    Click(mode, At(2000, 0));
    mode->OnEnterKey(kNoKeys, page, 2000, 0);
    ASSERT_EQ(Count(), before + 1);
    const Bytes r = LastRecord();
    ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
    EXPECT_TRUE(PointAt(r, InAt(3, 1)) == At(-100, 0)) << "the in-handle stayed";
    EXPECT_TRUE(PointAt(r, OutAt(3, 1)) == c.out) << c.release.x;
    ASSERT_GT(r.size(), TypeAt(3, 1));
    EXPECT_EQ(r[TypeAt(3, 1)], CBezierInputMode::kBrokenAnchor);
  }
}

// Only a movement with Ctrl breaks a pair: a release that carries Ctrl
// settles the pair as it was dragged.
TEST_F(BezierInputModeTest, AReleaseWithCtrlSettlesThePairWhole) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  Click(mode, At(0, 0));
  mode->OnMouseMove(kNoKeys, page, 1000, 0);
  mode->OnLButtonDown(MK_LBUTTON, page, 1000, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 1200, 100);
  mode->OnLButtonUp(kCtrl, page, 1200, 100);
  Click(mode, At(2000, 0));
  mode->OnEnterKey(kNoKeys, page, 2000, 0);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
  EXPECT_TRUE(PointAt(r, InAt(3, 1)) == At(-200, -100));
  EXPECT_TRUE(PointAt(r, OutAt(3, 1)) == At(200, 100));
  // A record without type bytes has only smooth anchors.
  const uint8_t type =
      r.size() > TypeAt(3, 1) ? r[TypeAt(3, 1)] : CBezierInputMode::kSmoothAnchor;
  EXPECT_EQ(type, CBezierInputMode::kSmoothAnchor);
}

// Esc while an out-handle slides along its line ends that gesture only: the
// next curve's first handle follows the drag as a mirrored pair again
// instead of being held to the old line.
TEST_F(BezierInputModeTest, AfterEscTheNextCurvesFirstHandleFollowsTheDrag) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  Click(mode, At(0, 0));
  mode->OnMouseMove(kNoKeys, page, 1000, 0);
  mode->OnLButtonDown(MK_LBUTTON, page, 1000, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 1100, 0);
  mode->OnMouseMove(MK_LBUTTON | kCtrl, page, 1200, 100);
  mode->OnMouseMove(MK_LBUTTON, page, 1300, 100);
  ASSERT_EQ(mode->GetHandleMode(), CBezierInputMode::kSlidingHandle);
  mode->OnEscapeKey(kNoKeys, page, 1300, 100);
  mode->OnLButtonUp(kNoKeys, page, 1300, 100);

  const int before = Count();
  PressDrag(mode, At(5000, 5000), 300, 400);
  EXPECT_EQ(mode->GetHandleMode(), CBezierInputMode::kMirroredHandles);
  Click(mode, At(7000, 5000));
  mode->OnEnterKey(kNoKeys, page, 7000, 5000);
  ASSERT_EQ(Count(), before + 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 2);
  EXPECT_TRUE(PointAt(r, OutAt(2, 0)) == At(300, 400));
}

// With Alt held, a press after an anchor without an out-handle lands on the
// ray of that anchor's tangent; the anchor's own out-handle is then pulled
// alone, and settled it is a tangent anchor (98), which a following curved
// segment leaves as it is.
TEST_F(BezierInputModeTest, AltPlacesATangentAnchorOnThePreviousTangent) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  DrawCusp(mode);
  ASSERT_EQ(mode->GetSettledCount(), 2);
  EXPECT_EQ(mode->WantsAltKey(), 1);
  Alt(mode, true, At(2000, 300));
  sink->Clear();
  mode->OnLButtonDown(MK_LBUTTON, page, 2000, 300);
  EXPECT_EQ(mode->GetGestureState(), CBezierInputMode::kDraggingHandle);
  EXPECT_EQ(Args(kEventOperationGuidance), std::vector<LONG>{53});
  mode->OnMouseMove(MK_LBUTTON, page, 2000, 500);
  mode->OnLButtonUp(kNoKeys, page, 2000, 500);
  Alt(mode, false, At(2000, 500));
  PressDrag(mode, At(3000, 0), 100, 100);
  mode->OnLButtonDown(MK_LBUTTON, page, 3000, 0);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 4);
  EXPECT_TRUE(PointAt(r, AnchorAt(2)) == At(2000, 0)) << "on the tangent of B";
  EXPECT_TRUE(PointAt(r, InAt(4, 2)) == At(0, 0)) << "a straight segment in";
  EXPECT_TRUE(PointAt(r, OutAt(4, 2)) == At(0, 500));
  ASSERT_EQ(r.size(), 24u * 4 + 2 + 4);
  EXPECT_EQ(r[TypeAt(4, 1)], CBezierInputMode::kBrokenAnchor);
  EXPECT_EQ(r[TypeAt(4, 2)], CBezierInputMode::kTangentAnchor);
}

// A press with Alt behind the tangent's anchor lands on that anchor, which
// finishes the curve; without an anchor lacking its out-handle Alt does
// not move the press.
TEST_F(BezierInputModeTest, AltPressesOffTheTangentRay) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  DrawCusp(mode);
  Alt(mode, true, At(500, 300));
  mode->OnLButtonDown(MK_LBUTTON, page, 500, 300);
  ASSERT_EQ(Count(), 1);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(shared::ReadU16LE(LastRecord().data() + 16), 2);
  EXPECT_EQ(mode->WantsAltKey(), 0);

  auto* second = Start<CBezierInputMode>(kBezierType);
  Click(second, At(0, 0));
  PressDrag(second, At(1000, 0), 200, 0);
  Alt(second, true, At(1500, 700));
  second->OnLButtonDown(MK_LBUTTON, page, 1500, 700);
  EXPECT_EQ(second->GetGestureState(), CBezierInputMode::kDraggingPair);
  second->OnLButtonUp(kNoKeys, page, 1500, 700);
  second->OnEnterKey(kNoKeys, page, 1500, 700);
  ASSERT_EQ(Count(), 2);
  EXPECT_TRUE(PointAt(LastRecord(), AnchorAt(2)) == At(1500, 700));
}

// Alt during a pair drag keeps the in-handle's length; it only turns to
// stay opposite the out-handle.
TEST_F(BezierInputModeTest, AltKeepsTheInHandleLength) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  Click(mode, At(0, 0));
  mode->OnMouseMove(kNoKeys, page, 1000, 0);
  mode->OnLButtonDown(MK_LBUTTON, page, 1000, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 1300, 0);
  Alt(mode, true, At(1300, 0));
  mode->OnMouseMove(MK_LBUTTON, page, 1000, 1000);
  mode->OnLButtonUp(kNoKeys, page, 1000, 1000);
  Alt(mode, false, At(1000, 1000));
  Click(mode, At(2000, 0));
  mode->OnEnterKey(kNoKeys, page, 2000, 0);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  EXPECT_TRUE(PointAt(r, OutAt(3, 1)) == At(0, 1000));
  EXPECT_TRUE(PointAt(r, InAt(3, 1)) == At(0, -300)) << "length 300, turned";
}

// Ctrl does not break the first anchor's pair: its out-handle keeps
// following the cursor with the in-handle mirrored.
TEST_F(BezierInputModeTest, CtrlLeavesTheFirstAnchorsPairWhole) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  mode->OnLButtonDown(MK_LBUTTON, page, 0, 0);
  mode->OnMouseMove(MK_LBUTTON | kCtrl, page, 100, 100);
  EXPECT_EQ(mode->GetHandleMode(), CBezierInputMode::kMirroredHandles);
  mode->OnMouseMove(MK_LBUTTON | kCtrl, page, 200, 50);
  mode->OnLButtonUp(kNoKeys, page, 200, 50);
  Click(mode, At(1000, 0));
  mode->OnEnterKey(kNoKeys, page, 1000, 0);
  ASSERT_EQ(Count(), 1);
  EXPECT_TRUE(PointAt(LastRecord(), OutAt(2, 0)) == At(200, 50));
}

// A closed curve's end bytes come from the end bits of its second flag
// word (1 and 1: bits 8 and 10 set) whatever the junction where it closes:
// broken by Ctrl during the closing drag, without an in-handle after a
// closing click that ends a curved segment, or a tangent anchor after a
// closing click that ends a straight one.
TEST_F(BezierInputModeTest, AClosedCurvesEndBytesComeFromItsEndBits) {
  struct Case {
    const char* name;
    bool lastDragged;
    bool closingDrag;
  };
  const Case cases[] = {
      {"Ctrl breaks the pair at the junction", true, true},
      {"a closing click after a curved segment", true, false},
      {"a closing click after a straight segment", false, false},
  };
  auto* mode = Start<CBezierInputMode>(kBezierType);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = Count();
    PressDrag(mode, At(0, 0), 100, 100);
    Click(mode, At(1000, 0));
    if (c.lastDragged) {
      PressDrag(mode, At(1000, 1000), 100, 0);
    } else {
      Click(mode, At(1000, 1000));
    }
    mode->OnMouseMove(kCtrl, page, 500, 500);
    mode->OnLButtonDown(MK_LBUTTON | kCtrl, page, 500, 500);
    if (c.closingDrag) mode->OnMouseMove(MK_LBUTTON | kCtrl, page, 0, -200);
    const FDMPOINT release = c.closingDrag ? At(0, -200) : At(0, 0);
    mode->OnLButtonUp(kCtrl, page, release.x, release.y);
    ASSERT_EQ(Count(), before + 1);
    ASSERT_TRUE(mode->IsIdle());
    const Bytes r = LastRecord();
    ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 4);
    ASSERT_EQ(r.size(), 24u * 4 + 2 + 4);
    EXPECT_EQ(Word6(r) & 0x4000, 0x4000);
    EXPECT_EQ(r[TypeAt(4, 0)], 1) << "the first end: bits 8-9";
    EXPECT_EQ(r[TypeAt(4, 3)], 1) << "the closing end: bits 10-11";
    EXPECT_EQ(r[TypeAt(4, 1)], CBezierInputMode::kBrokenAnchor) << "clicked";
    EXPECT_EQ(r[TypeAt(4, 2)],
              c.lastDragged ? CBezierInputMode::kSmoothAnchor : CBezierInputMode::kBrokenAnchor);
  }
}

TEST_F(BezierInputModeTest, CtrlWithTwoAnchorsLandsOnTheFirstAndTheReleaseCloses) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  PressDrag(mode, At(0, 0), 100, 0);
  PressDrag(mode, At(1000, 0), 0, 100);
  activePane->SetCursorShape(CBezierInputMode::kDrawingCursor);
  mode->OnMouseMove(kCtrl, page, 600, 800);
  EXPECT_EQ(activePane->GetCursorShape(), CBezierInputMode::kCloseCursor);
  mode->OnLButtonDown(MK_LBUTTON | kCtrl, page, 600, 800);
  POINT cursor{};
  GetCursorPos(&cursor);
  POINT first{activePane->DocToClientX(0), activePane->DocToClientY(0)};
  ClientToScreen(activePane->m_hWnd, &first);
  EXPECT_EQ(cursor.x, first.x);
  EXPECT_EQ(cursor.y, first.y);
  mode->OnLButtonUp(kNoKeys, page, -100, 100);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
  EXPECT_TRUE(PointAt(r, AnchorAt(2)) == At(0, 0));
  const uint16_t word = Word6(r);
  EXPECT_EQ(word & 0x4000, 0x4000);
  EXPECT_EQ(word & 0x0F00, 0x0500) << "bits 8 and 10 set, 9 and 11 clear";
}

// A closing drag pulls the first anchor's out-handle; with Ctrl held the
// closing segment's in-handle stays on the anchor.
TEST_F(BezierInputModeTest, AClosingDragGivesTheFirstAnchorItsOutHandle) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  PressDrag(mode, At(0, 0), 100, 0);
  PressDrag(mode, At(1000, 0), 0, 100);
  mode->OnMouseMove(kCtrl, page, 600, 800);
  mode->OnLButtonDown(MK_LBUTTON | kCtrl, page, 600, 800);
  mode->OnMouseMove(MK_LBUTTON | kCtrl, page, 0, -200);
  mode->OnLButtonUp(kCtrl, page, 0, -200);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
  EXPECT_TRUE(PointAt(r, OutAt(3, 0)) == At(0, -200));
  EXPECT_TRUE(PointAt(r, InAt(3, 2)) == At(0, 0));
}

TEST_F(BezierInputModeTest, ADoubleClickDoesNothing) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  Click(mode, At(0, 0));
  Click(mode, At(1000, 0));
  EXPECT_EQ(mode->OnLButtonDblClk(kNoKeys, page, 1000, 0), 0);
  EXPECT_FALSE(mode->IsIdle());
  EXPECT_EQ(Count(), 0);
}

TEST_F(BezierInputModeTest, TheRightButtonStepsBackAndTheLastAnchorCancels) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  Click(mode, At(0, 0));
  Click(mode, At(1000, 0));
  mode->OnRButtonDown(MK_RBUTTON, page, 0, 0);
  EXPECT_EQ(mode->GetSettledCount(), 1);
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
  mode->OnRButtonDown(MK_RBUTTON, page, 0, 0);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(Count(), 0);
}

TEST_F(BezierInputModeTest, TheAnchorLimitBeeps) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  for (int i = 0; i < CBezierInputMode::kMaxAnchors; ++i) Click(mode, At(i * 100, (i % 2) * 300));
  ASSERT_EQ(mode->GetSettledCount(), 249);
  const unsigned beeps = BwMessageBeepCount();
  Click(mode, At(90000, 0));
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(mode->GetSettledCount(), 249);
  mode->OnEscapeKey(kNoKeys, page, 0, 0);
}

// After an anchor is settled the operation guidance names the next step:
// 21 after the first anchor, 54 after one with an in-handle and no
// out-handle (Alt may continue its tangent), else 44; the guidance is 18.
TEST_F(BezierInputModeTest, TheGuidanceAfterAnAnchorNamesTheNextStep) {
  enum class Draw { kFirst, kBothHandles, kInHandleOnly };
  struct Case {
    const char* name;
    Draw draw;
    LONG operation;
  };
  const Case cases[] = {{"the first anchor", Draw::kFirst, 21},
                        {"an anchor with both handles", Draw::kBothHandles, 44},
                        {"an anchor with an in-handle only", Draw::kInHandleOnly, 54}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* mode = Start<CBezierInputMode>(kBezierType);
    switch (c.draw) {
      case Draw::kFirst:
        Click(mode, At(0, 0));
        break;
      case Draw::kBothHandles:
        Click(mode, At(0, 0));
        sink->Clear();
        PressDrag(mode, At(1000, 0), 200, 0);
        break;
      case Draw::kInHandleOnly:
        DrawCusp(mode);
        break;
    }
    EXPECT_EQ(mode->GetGestureState(), CBezierInputMode::kMoving);
    EXPECT_EQ(Last(kEventGuidance), 18);
    EXPECT_EQ(Last(kEventOperationGuidance), c.operation);
    mode->OnEscapeKey(kNoKeys, page, 0, 0);
  }
}

// A step back while moving removes the last anchor, puts the cursor on it
// and shows the guidance for the anchor now last; the cursor shape follows
// the keys at once (Ctrl with two anchors: the closing shape).
TEST_F(BezierInputModeTest, AStepBackWhileMovingShowsTheGuidanceAndTheCursorShape) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  DrawCusp(mode);
  Click(mode, At(2000, 0));
  ASSERT_EQ(mode->GetSettledCount(), 3);
  sink->Clear();
  activePane->SetCursorShape(0);
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON | kCtrl, page, 3000, 500), 1);
  EXPECT_EQ(mode->GetSettledCount(), 2);
  EXPECT_EQ(mode->GetGestureState(), CBezierInputMode::kMoving);
  EXPECT_EQ(Last(kEventGuidance), 18);
  EXPECT_EQ(Last(kEventOperationGuidance), 54) << "B has an in-handle and no out-handle";
  EXPECT_TRUE(CursorAt(At(2000, 0)));
  EXPECT_EQ(activePane->GetCursorShape(), CBezierInputMode::kCloseCursor);
  mode->OnEscapeKey(kNoKeys, page, 0, 0);
}

// Esc when idle answers 0 and still tells the host; the base's own Cancel
// does not.
TEST_F(BezierInputModeTest, EscWhenIdleStillNotifiesTheHost) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  TakeNotices();
  EXPECT_EQ(mode->OnEscapeKey(kNoKeys, page, 0, 0), 0);
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(mode->Cancel(), 0);
  EXPECT_TRUE(TakeNotices().empty());
}

// Enter while moving towards the next anchor first adds an anchor at the
// cursor only when the mouse moved since the last anchor was settled;
// otherwise it finishes on the last anchor (a single anchor makes no
// curve), without a beep.
TEST_F(BezierInputModeTest, EnterAddsTheCursorOnlyAfterTheMouseMoved) {
  struct Case {
    const char* name;
    int clicks;
    bool moved;
    int figures;
    uint16_t anchors;
  };
  const Case cases[] = {{"moved after two anchors", 2, true, 1, 3},
                        {"not moved after two anchors", 2, false, 1, 2},
                        {"not moved after one anchor", 1, false, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* mode = Start<CBezierInputMode>(kBezierType);
    const int before = Count();
    for (int i = 0; i < c.clicks; ++i) Click(mode, At(1000 * i, 0));
    if (c.moved) mode->OnMouseMove(kNoKeys, page, 1000, 400);
    const unsigned beeps = BwMessageBeepCount();
    mode->OnEnterKey(kNoKeys, page, 1000, 400);
    EXPECT_TRUE(mode->IsIdle());
    EXPECT_EQ(BwMessageBeepCount(), beeps);
    ASSERT_EQ(Count(), before + c.figures);
    if (c.figures) {
      EXPECT_EQ(shared::ReadU16LE(LastRecord().data() + 16), c.anchors);
    }
  }
}

// The press that places an anchor puts the cursor on it (here the press
// is constrained with Shift onto the line of the last anchor); the handle
// drag starts from there, so the anchor has no handles until the mouse
// moves.
TEST_F(BezierInputModeTest, APlacedAnchorsHandlesStartWhereTheCursorIsPut) {
  const modetest::CoordinateWindowShown coordinates(TheDravApp());
  CCoordinateWindow* window = coordinates.Get();
  ASSERT_NE(window, nullptr);
  auto* mode = Start<CBezierInputMode>(kBezierType);
  Click(mode, At(0, 0));
  mode->OnMouseMove(kShift, page, 1000, 100);
  mode->OnLButtonDown(MK_LBUTTON | kShift, page, 1000, 100);
  ASSERT_EQ(mode->GetGestureState(), CBezierInputMode::kDraggingPair);
  const Bytes shown = window->GetLastRecord();
  ASSERT_GE(shown.size(), 24u * 2 + 2);
  ASSERT_EQ(shared::ReadU16LE(shown.data() + 16), 2);
  const FDMPOINT anchor = PointAt(shown, AnchorAt(1));
  EXPECT_EQ(anchor.y, 0) << "constrained onto the line of the first anchor";
  EXPECT_TRUE(CursorAt(anchor));
  EXPECT_TRUE(PointAt(shown, InAt(2, 1)) == At(0, 0)) << "no handle before the mouse moves";
  mode->OnEscapeKey(kNoKeys, page, 0, 0);
}

// The right button during the pair drag undoes the press: the mode moves
// on towards the next anchor with the cursor on the pressed anchor, where
// a press places it again; a closing press is undone as well.
TEST_F(BezierInputModeTest, TheRightButtonDuringThePairDragUndoesThePress) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  Click(mode, At(0, 0));
  mode->OnMouseMove(kNoKeys, page, 1000, 0);
  mode->OnLButtonDown(MK_LBUTTON, page, 1000, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 1200, 100);
  ASSERT_EQ(mode->GetGestureState(), CBezierInputMode::kDraggingPair);
  sink->Clear();
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON | MK_LBUTTON, page, 1200, 100), 1);
  EXPECT_EQ(mode->GetGestureState(), CBezierInputMode::kMoving);
  EXPECT_EQ(mode->GetSettledCount(), 1);
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 1);
  EXPECT_TRUE(CursorAt(At(1000, 0)));
  EXPECT_EQ(Last(kEventOperationGuidance), 21);
  EXPECT_EQ(mode->OnLButtonUp(kNoKeys, page, 1200, 100), 0);
  Click(mode, At(1000, 0));
  ASSERT_EQ(mode->GetSettledCount(), 2);

  mode->OnMouseMove(kCtrl, page, 500, 500);
  mode->OnLButtonDown(MK_LBUTTON | kCtrl, page, 500, 500);
  EXPECT_TRUE(CursorAt(At(0, 0))) << "the closing press lands on the first anchor";
  mode->OnRButtonDown(MK_RBUTTON | MK_LBUTTON, page, 500, 500);
  mode->OnLButtonUp(kNoKeys, page, 500, 500);
  Click(mode, At(1000, 1000));
  EXPECT_EQ(mode->GetSettledCount(), 3) << "no longer closing";
  EXPECT_EQ(Count(), 0);
  mode->OnEnterKey(kNoKeys, page, 1000, 1000);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
  EXPECT_EQ(Word6(r) & 0x4000, 0);
  EXPECT_TRUE(PointAt(r, AnchorAt(1)) == At(1000, 0));
  EXPECT_TRUE(PointAt(r, InAt(3, 1)) == At(0, 0));
}

// After Ctrl broke the pair, the right button gives the out-handle back
// as the mirror of the in-handle and puts the cursor on its end; the drag
// goes on and the anchor settles smooth.
TEST_F(BezierInputModeTest, AStepBackAfterABreakMirrorsTheOutHandleAgain) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  Click(mode, At(0, 0));
  mode->OnMouseMove(kNoKeys, page, 1000, 0);
  mode->OnLButtonDown(MK_LBUTTON, page, 1000, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 1200, 0);
  mode->OnMouseMove(MK_LBUTTON | kCtrl, page, 1100, 300);
  ASSERT_EQ(mode->GetGestureState(), CBezierInputMode::kDraggingHandle);
  EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON | MK_LBUTTON, page, 1100, 300), 1);
  EXPECT_EQ(mode->GetGestureState(), CBezierInputMode::kDraggingHandle);
  EXPECT_EQ(mode->GetHandleMode(), CBezierInputMode::kMirroredHandles);
  EXPECT_TRUE(CursorAt(At(1200, 0)));
  mode->OnLButtonUp(kNoKeys, page, 1200, 0);
  Click(mode, At(2000, 0));
  mode->OnEnterKey(kNoKeys, page, 2000, 0);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 3);
  EXPECT_TRUE(PointAt(r, InAt(3, 1)) == At(-200, 0));
  EXPECT_TRUE(PointAt(r, OutAt(3, 1)) == At(200, 0));
  EXPECT_EQ(r.size(), 74u) << "B is smooth: no type bytes";
}

// A press on the only anchor beeps and is refused; the curve goes on.
TEST_F(BezierInputModeTest, APressOnTheOnlyAnchorIsRefused) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  Click(mode, At(500, 500));
  const unsigned beeps = BwMessageBeepCount();
  EXPECT_EQ(mode->OnLButtonDown(MK_LBUTTON, page, 500, 500), 0);
  EXPECT_EQ(BwMessageBeepCount(), beeps + 1);
  EXPECT_EQ(mode->GetGestureState(), CBezierInputMode::kMoving);
  EXPECT_EQ(mode->GetSettledCount(), 1);
  mode->OnLButtonUp(kNoKeys, page, 500, 500);
  Click(mode, At(1500, 500));
  mode->OnEnterKey(kNoKeys, page, 1500, 500);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(shared::ReadU16LE(LastRecord().data() + 16), 2);
}

// Space presses while idle or moving and releases while a handle is
// dragged, so the keyboard alone draws a curve with handles.
TEST_F(BezierInputModeTest, SpacePressesAndReleases) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  mode->OnSpaceKey(kNoKeys, page, 0, 0);
  EXPECT_EQ(mode->GetGestureState(), CBezierInputMode::kDraggingHandle);
  mode->OnSpaceKey(kNoKeys, page, 0, 0);
  EXPECT_EQ(mode->GetGestureState(), CBezierInputMode::kMoving);
  EXPECT_EQ(mode->GetSettledCount(), 1);
  mode->OnSpaceKey(kNoKeys, page, 1000, 0);
  EXPECT_EQ(mode->GetGestureState(), CBezierInputMode::kDraggingPair);
  mode->OnSpaceKey(kNoKeys, page, 1000, 300);
  EXPECT_EQ(mode->GetGestureState(), CBezierInputMode::kMoving);
  EXPECT_EQ(mode->GetSettledCount(), 2);
  mode->OnEnterKey(kNoKeys, page, 1000, 300);
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 2);
  EXPECT_TRUE(PointAt(r, AnchorAt(1)) == At(1000, 0));
  EXPECT_TRUE(PointAt(r, InAt(2, 1)) == At(0, -300)) << "the mirror of the dragged out-handle";
}

// Backspace steps back as the right button does and leaves the context
// menu alone.
TEST_F(BezierInputModeTest, BackspaceStepsBackAndLeavesTheContextMenu) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  Click(mode, At(0, 0));
  Click(mode, At(1000, 0));
  EXPECT_EQ(mode->OnBackspaceKey(kNoKeys, page, 1000, 0), 1);
  EXPECT_EQ(mode->GetSettledCount(), 1);
  EXPECT_EQ(doc->EventState().swallowShortcutMenu, 0);
  EXPECT_TRUE(CursorAt(At(1000, 0)));
  EXPECT_EQ(mode->OnBackspaceKey(kNoKeys, page, 1000, 0), 1);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
}

// The snap reference is the last settled anchor while drawing (the first
// anchor while its handle is dragged), none when idle.
TEST_F(BezierInputModeTest, TheSnapReferenceIsTheLastSettledAnchor) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  POINT reference{};
  EXPECT_FALSE(mode->GetSnapReference(&reference));
  mode->OnLButtonDown(MK_LBUTTON, page, 300, 400);
  mode->OnMouseMove(MK_LBUTTON, page, 500, 400);
  ASSERT_TRUE(mode->GetSnapReference(&reference));
  EXPECT_EQ(reference.x, 300);
  EXPECT_EQ(reference.y, 400);
  mode->OnEscapeKey(kNoKeys, page, 0, 0);
  Click(mode, At(0, 0));
  Click(mode, At(1000, 200));
  ASSERT_TRUE(mode->GetSnapReference(&reference));
  EXPECT_EQ(reference.x, 1000);
  EXPECT_EQ(reference.y, 200);
  mode->OnMouseMove(kNoKeys, page, 2000, 0);
  mode->OnLButtonDown(MK_LBUTTON, page, 2000, 0);
  ASSERT_TRUE(mode->GetSnapReference(&reference));
  EXPECT_EQ(reference.x, 1000) << "the pressed anchor is not settled yet";
  mode->OnEscapeKey(kNoKeys, page, 0, 0);
  EXPECT_FALSE(mode->GetSnapReference(&reference));
}

TEST_F(BezierInputModeTest, TheFillSwitchMakesAFill) {
  doc->GetInterior()->m_interiorType = 1;
  auto* mode = Start<CBezierInputMode>(kBezierType);
  PressDrag(mode, At(0, 0), 100, 0);
  PressDrag(mode, At(1000, 0), 0, 100);
  PressDrag(mode, At(1000, 1000), -100, 0);
  mode->OnEnterKey(kNoKeys, page, 1000, 1000);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(figures::RecordKindOf(LastRecord().data()), shared::FigureKind::Fill);
}

// When the anchors cannot grow as an anchor settles (memory runs out) the
// gesture ends without a curve, the host hears of it and the failure goes
// on to the caller. 128 anchors fill the array; the next one needs room
// for 256, more than the feedback of the small curve asks for.
TEST_F(BezierInputModeTest, AnAnchorThatCannotBeStoredEndsTheGesture) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  for (int i = 0; i < 128; ++i) Click(mode, At(i * 5, (i % 2) * 5));
  ASSERT_EQ(mode->GetSettledCount(), 128);
  mode->OnMouseMove(kNoKeys, page, 700, 0);
  mode->OnLButtonDown(MK_LBUTTON, page, 700, 0);
  TakeNotices();
  {
    FailingAllocations failing(129 * sizeof(CurveAnchor) + 1);
    EXPECT_THROW(mode->OnLButtonUp(kNoKeys, page, 700, 0), std::bad_alloc);
  }
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_FALSE(mode->HoldsBusyToken());
  EXPECT_EQ(TakeNotices(), std::vector<LPARAM>{1});
  EXPECT_EQ(Count(), 0);
  Click(mode, At(0, 0));
  Click(mode, At(1000, 0));
  mode->OnEnterKey(kNoKeys, page, 1000, 0);
  ASSERT_EQ(Count(), 1);
  EXPECT_EQ(shared::ReadU16LE(LastRecord().data() + 16), 2) << "a fresh curve";
}

// The right button when idle tells the host and keeps the context menu
// away only while the host waits for a notice.
TEST_F(BezierInputModeTest, TheRightButtonWhenIdleNotifiesInTheHostsNotifyMode) {
  for (bool notifyMode : {true, false}) {
    SCOPED_TRACE(notifyMode);
    SetHostNotifyMode(notifyMode);
    auto* mode = Start<CBezierInputMode>(kBezierType);
    doc->EventState().swallowShortcutMenu = 0;
    TakeNotices();
    EXPECT_EQ(mode->OnRButtonDown(MK_RBUTTON, page, 0, 0), notifyMode ? 1 : 0);
    EXPECT_EQ(doc->EventState().swallowShortcutMenu, notifyMode ? 1 : 0);
    EXPECT_EQ(TakeNotices(), notifyMode ? std::vector<LPARAM>{1} : std::vector<LPARAM>{});
    EXPECT_TRUE(mode->IsIdle());
  }
  doc->EventState().swallowShortcutMenu = 0;
}

// The overlays of the anchors being placed: a dragged anchor shows the
// lines of its two handles, which stay while the next anchor is sought;
// Esc takes off all the mode drew.
class BezierOverlaysTest : public overlaytest::OverlayTest {
 protected:
  void TearDown() override {
    doc->SetInputMode(1);
    overlaytest::OverlayTest::TearDown();
  }
};

TEST_F(BezierOverlaysTest, TheHandlesOfADraggedAnchorShowAndGoAtEsc) {
  ASSERT_EQ(doc->SetInputMode(kBezierType), 1);
  auto* mode = dynamic_cast<CBezierInputMode*>(doc->GetCurrentMode());
  ASSERT_NE(mode, nullptr);
  Repaint();
  const overlaytest::PanePicture paper = Picture();
  const FDMPOINT anchor = DocAt(100, 100);
  const FDMPOINT out = DocAt(100, 160);
  mode->OnLButtonDown(MK_LBUTTON, page, anchor.x, anchor.y);
  mode->OnMouseMove(MK_LBUTTON, page, out.x, out.y);
  RECT box = Picture().DifferenceBox(paper);
  // The handle ends at 40 and 160 pixels, with their ring cells.
  EXPECT_LE(box.top, 42);
  EXPECT_GE(box.bottom, 158);
  mode->OnLButtonUp(kNoKeys, page, out.x, out.y);
  const FDMPOINT next = DocAt(300, 300);
  mode->OnMouseMove(kNoKeys, page, next.x, next.y);
  box = Picture().DifferenceBox(paper);
  EXPECT_LE(box.top, 42) << "the settled anchor's handles";
  mode->OnEscapeKey(kNoKeys, page, next.x, next.y);
  EXPECT_EQ(Picture(), paper);
}

// Enter while a handle is dragged releases at the cursor, Ctrl left out,
// and finishes: during a pair drag the pressed anchor ends the curve with
// its handles mirrored to the cursor; during the first anchor's drag the
// single anchor makes no curve.
TEST_F(BezierInputModeTest, EnterDuringAHandleDragReleasesWithoutCtrlAndFinishes) {
  auto* mode = Start<CBezierInputMode>(kBezierType);
  Click(mode, At(0, 0));
  mode->OnMouseMove(kNoKeys, page, 1000, 0);
  mode->OnLButtonDown(MK_LBUTTON, page, 1000, 0);
  mode->OnMouseMove(MK_LBUTTON, page, 1300, 100);
  ASSERT_EQ(mode->GetGestureState(), CBezierInputMode::kDraggingPair);
  // With Ctrl passed on, the movement to the cursor would break the pair
  // and leave the in-handle at (-300, -100).
  EXPECT_NE(mode->OnEnterKey(kCtrl, page, 1500, 0), 0);
  EXPECT_TRUE(mode->IsIdle());
  ASSERT_EQ(Count(), 1);
  const Bytes r = LastRecord();
  ASSERT_EQ(shared::ReadU16LE(r.data() + 16), 2);
  EXPECT_TRUE(PointAt(r, AnchorAt(1)) == At(1000, 0));
  EXPECT_TRUE(PointAt(r, InAt(2, 1)) == At(-500, 0));

  mode->OnLButtonDown(MK_LBUTTON, page, 3000, 3000);
  mode->OnMouseMove(MK_LBUTTON, page, 3200, 3000);
  ASSERT_FALSE(mode->IsIdle());
  mode->OnEnterKey(kNoKeys, page, 3200, 3000);
  EXPECT_TRUE(mode->IsIdle());
  EXPECT_EQ(Count(), 1) << "one anchor makes no curve";
  EXPECT_FALSE(mode->HoldsBusyToken());
}

}  // namespace
