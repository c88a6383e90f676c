// The Bezier curve mode: clicked anchors make straight segments, dragged
// anchors smooth ones, Ctrl breaks a handle pair and closes the curve, the
// right button steps back, a double click does nothing.
#include <gtest/gtest.h>

#include "DrawingModeFixture.h"
#include "OverlayFixture.h"
#include "interaction/BezierInputMode.h"
#include "shared/FigureKind.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Window.h"

namespace {

using drawtest::At;
using drawtest::Bytes;
using drawtest::kCtrl;
using drawtest::kNoKeys;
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

// A closed curve's end bytes are the type of the junction where it closes,
// which the closing anchor settles, whatever the first anchor's own type
// (2 here, its pair dragged): broken by Ctrl during the closing drag,
// without an in-handle after a closing click that ends a curved segment,
// a tangent anchor after a closing click that ends a straight one.
TEST_F(BezierInputModeTest, AClosedCurvesEndBytesAreTheClosingJunctionsType) {
  struct Case {
    const char* name;
    bool lastDragged;
    bool closingDrag;
    uint8_t junction;
  };
  const Case cases[] = {
      {"Ctrl breaks the pair at the junction", true, true, CBezierInputMode::kBrokenAnchor},
      {"a closing click after a curved segment", true, false, CBezierInputMode::kBrokenAnchor},
      {"a closing click after a straight segment", false, false, CBezierInputMode::kTangentAnchor},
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
    EXPECT_EQ(r[TypeAt(4, 0)], c.junction) << "the first end";
    EXPECT_EQ(r[TypeAt(4, 3)], c.junction) << "the closing end";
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

}  // namespace
