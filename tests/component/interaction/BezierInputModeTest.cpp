// The Bezier curve mode: clicked anchors make straight segments, dragged
// anchors smooth ones, Ctrl breaks a handle pair and closes the curve, the
// right button steps back, a double click does nothing.
#include <gtest/gtest.h>

#include "DrawingModeFixture.h"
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

}  // namespace
