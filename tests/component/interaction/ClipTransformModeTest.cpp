// The clipping-transformation mode driven through the pane's window and the
// view's routes: the rectangle, the cut, the drag of the inside parts and
// the edit that follows.
#include <gtest/gtest.h>

#include "interaction/ClipTransformMode.h"
#include "figures/CompositeFigure.h"
#include "shell/DravView.h"
#include "ModeFixture.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "ProcessStateGuard.h"

namespace {

using modetest::ModeTest;

// Drives CClippingTransformMode with window messages, so the pane's coordinate conversion and the
// view's key and menu routes are tested along with it. A first drag sets the rectangle and cuts
// the selected figures, and a second drag from inside it moves the cut parts and carries out the
// edit. SetUp fixes the pane's size and derives base and unit, from which At builds document
// points that stay inside the window. Messages are sent and not posted, so the mode's state can be
// checked right after each one. Expected distances go through Routed, since client pixels round
// document points.
class ClipTransformModeTest : public ModeTest {
 protected:
  void SetUp() override {
    ModeTest::SetUp();
    pane = activePane;
    // A unit is 10 client pixels, so the farthest point used, At(13, 8), lies about 150 by 100
    // pixels from the corner that base is measured from and fits the 300 by 240 window.
    MoveWindow(pane->m_hWnd, 0, 0, 300, 240, TRUE);
    const RECT v = pane->GetVisibleRect();
    const FDMRECT area = pane->GetPageArea();
    // A document point some way into the part of the page the pane shows.
    base = FDMPOINT{std::max(v.left, area.left) + pane->ClientToDocLengthX(20),
                    std::max(v.top, area.top) + pane->ClientToDocLengthY(20)};
    // Taken from the x axis and used for both, so equal unit counts give equal document lengths.
    unit = pane->ClientToDocLengthX(10);
  }
  CClippingTransformMode* Start() {
    auto* mode = dynamic_cast<CClippingTransformMode*>(Switch(CClippingTransformMode::kType));
    EXPECT_NE(mode, nullptr);
    return mode;
  }
  // The pane's client point of a document point.
  POINT Client(FDMPOINT p) const { return POINT{pane->DocToClientX(p.x), pane->DocToClientY(p.y)}; }
  FDMPOINT At(int32_t ux, int32_t uy) const {
    return FDMPOINT{base.x + ux * unit, base.y + uy * unit};
  }
  void Send(UINT message, WPARAM keys, FDMPOINT p) {
    const POINT c = Client(p);
    SendMessageW(pane->m_hWnd, message, keys, MAKELPARAM(c.x, c.y));
  }
  void Drag(FDMPOINT from, FDMPOINT to, WPARAM keys = 0) {
    Send(WM_LBUTTONDOWN, MK_LBUTTON | keys, from);
    Send(WM_MOUSEMOVE, MK_LBUTTON | keys, to);
    // The release carries the modifier keys without MK_LBUTTON, as Windows reports the buttons
    // still down after the change.
    Send(WM_LBUTTONUP, keys, to);
  }
  // The document point the pane makes of the client point of p.
  FDMPOINT Routed(FDMPOINT p) const {
    // Rounding to a pixel and back may shift a point, so a displacement has to be taken between
    // two routed points and not between the At values.
    const POINT c = Client(p);
    return FDMPOINT{pane->ClientToDocX(c.x), pane->ClientToDocY(c.y)};
  }
  // The bounds of the page's figures.
  RECT Extent() const {
    RECT bounds{};
    EXPECT_EQ(doc->GetFiguresExtent(page, 0xFFFF, &bounds, 0, false), 1);
    return bounds;
  }
  std::vector<uint8_t> Figure(int index) const {
    // The buffer starts zeroed and has a fixed size, so two reads of an unchanged figure compare
    // equal as whole vectors.
    std::vector<uint8_t> record(64);
    EXPECT_GT(doc->ReadFigure(page, index, record.data(), 64, FDM_PART_WHOLE), 0);
    return record;
  }
  // The last guidance and operation guidance fired (-1: none).
  LONG Guidance() const { return Last(kEventGuidance); }
  LONG OperationGuidance() const { return Last(kEventOperationGuidance); }
  LONG Last(DISPID id) const {
    const std::vector<LONG> values = Args(id);
    return values.empty() ? -1 : values.back();
  }

  CEditPane* pane = nullptr;
  FDMPOINT base{};
  int32_t unit = 0;
};

TEST_F(ClipTransformModeTest, TheStatesRunFromRectangleToEditWithTheGuidanceOfEach) {
  // A line wholly inside the rectangle from (1, 1) to (8, 8) units.
  Append(figtest::Line(At(3, 3).x, At(3, 3).y, At(5, 3).x, At(5, 3).y));
  const RECT before = Extent();
  CClippingTransformMode* mode = Start();
  EXPECT_EQ(mode->GetModeState(), CClippingTransformMode::kWaiting);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);

  sink->Clear();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(1, 1));
  EXPECT_EQ(mode->GetModeState(), CClippingTransformMode::kDraggingRectangle);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  EXPECT_EQ(Guidance(), 6);
  EXPECT_EQ(OperationGuidance(), 22);
  EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kTrackingAccelerators);

  Send(WM_MOUSEMOVE, MK_LBUTTON, At(8, 8));
  Send(WM_LBUTTONUP, 0, At(8, 8));
  EXPECT_EQ(mode->GetModeState(), CClippingTransformMode::kRectangleSet);
  // The base state is idle again although the mode is midway: it tells only whether a drag is
  // running, while GetModeState tells which step has been reached.
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  EXPECT_EQ(Guidance(), 3);
  EXPECT_EQ(OperationGuidance(), 0);
  ASSERT_NE(mode->GetInsideParts(), nullptr);
  EXPECT_EQ(mode->GetInsideParts()->ChildCount(), 1);

  // (4, 3) lies on the line and inside the set rectangle, so this press starts the inside drag and
  // not a new rectangle.
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(4, 3));
  EXPECT_EQ(mode->GetModeState(), CClippingTransformMode::kDraggingInside);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateTracking);
  EXPECT_EQ(Guidance(), 3);
  EXPECT_EQ(OperationGuidance(), 41);

  Send(WM_MOUSEMOVE, MK_LBUTTON, At(4, 6));
  Send(WM_LBUTTONUP, 0, At(4, 6));
  EXPECT_EQ(mode->GetModeState(), CClippingTransformMode::kWaiting);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  EXPECT_EQ(Guidance(), 6);
  EXPECT_EQ(OperationGuidance(), 0);
  EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kIdleAccelerators);

  // The line moved by the drag's displacement.
  const int32_t dy = Routed(At(4, 6)).y - Routed(At(4, 3)).y;
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  const RECT after = Extent();
  // The drag ran from (4, 3) to (4, 6), so x must not change.
  EXPECT_EQ(after.left, before.left);
  EXPECT_EQ(after.right, before.right);
  EXPECT_EQ(after.top, before.top + dy);
  EXPECT_EQ(after.bottom, before.bottom + dy);
}

TEST_F(ClipTransformModeTest, ShiftSquaresTheRectangleOnItsLargerDragDistance) {
  // The line lies inside both the plain rectangle and the squared one, so the cut finds a part
  // either way and the mode reaches kRectangleSet.
  Append(figtest::Line(At(2, 2).x, At(2, 2).y, At(3, 3).x, At(3, 3).y));
  CClippingTransformMode* mode = Start();
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(1, 1));
  // No move comes before the release, so the corner and the Shift state must come from the release
  // itself.
  Send(WM_LBUTTONUP, MK_SHIFT, At(7, 3));
  const FDMPOINT origin = Routed(At(1, 1));
  const FDMPOINT corner = Routed(At(7, 3));
  // The drag covers 6 units across and 2 down; the larger, x, becomes the side on both axes.
  const int32_t side = corner.x - origin.x;
  ASSERT_EQ(mode->GetModeState(), CClippingTransformMode::kRectangleSet);
  const FDMRECT r = mode->GetRectangle();
  EXPECT_EQ(r.left, origin.x);
  EXPECT_EQ(r.top, origin.y);
  EXPECT_EQ(r.right, origin.x + side);
  EXPECT_EQ(r.bottom, origin.y + side);
}

TEST_F(ClipTransformModeTest, ShiftSnapsTheInsideDragToMultiplesOf45Degrees) {
  Append(figtest::Line(At(3, 3).x, At(3, 3).y, At(5, 3).x, At(5, 3).y));
  const RECT before = Extent();
  Start();
  Drag(At(1, 1), At(8, 8));
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(4, 3));
  // Nearly across: the drag snaps to 0 degrees and the line moves along x.
  Send(WM_MOUSEMOVE, MK_LBUTTON | MK_SHIFT, At(10, 4));
  // 6 units across and 1 down is about 9 degrees, nearest to 0, so y is dropped and x keeps its
  // full distance. Shift is held at the release too, which carries out the edit.
  Send(WM_LBUTTONUP, MK_SHIFT, At(10, 4));
  const int32_t dx = Routed(At(10, 4)).x - Routed(At(4, 3)).x;
  // Without a real displacement the comparisons below would pass even if nothing had moved.
  ASSERT_NE(dx, 0);
  const RECT after = Extent();
  EXPECT_EQ(after.left, before.left + dx);
  EXPECT_EQ(after.right, before.right + dx);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(ClipTransformModeTest, EscapeDuringTheInsideDragLeavesTheFiguresUnchanged) {
  Append(figtest::Line(At(3, 4).x, At(3, 4).y, At(6, 4).x, At(6, 4).y));
  const std::vector<uint8_t> before = Figure(0);
  CClippingTransformMode* mode = Start();
  Drag(At(2, 2), At(8, 8));
  ASSERT_EQ(mode->GetModeState(), CClippingTransformMode::kRectangleSet);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(4, 4));
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(4, 7));
  ASSERT_EQ(mode->GetModeState(), CClippingTransformMode::kDraggingInside);
  // The key goes to the view's window, while the mouse messages go to the pane's.
  SendMessageW(view->m_hWnd, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(mode->GetModeState(), CClippingTransformMode::kWaiting);
  // The button is still down when Escape cancels, so its release arrives in the waiting state and
  // must not carry out the edit.
  Send(WM_LBUTTONUP, 0, At(4, 7));
  ASSERT_EQ(doc->GetFigureCount(page), 1);
  EXPECT_EQ(Figure(0), before);
}

TEST_F(ClipTransformModeTest, ARectangleWithNothingInsideReturnsToWaitingAndTheMenuWorksAgain) {
  Append(figtest::Line(At(10, 10).x, At(10, 10).y, At(12, 12).x, At(12, 12).y));
  CClippingTransformMode* mode = Start();
  sink->Clear();
  // Before the rectangle is drawn the mode holds the menu back, so the host hears no request.
  SendMessageW(view->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->m_hWnd), 0);
  EXPECT_TRUE(Args(kEventShortcutMenuRequired).empty());
  // The line starts at (10, 10), outside this rectangle, so the cut finds nothing.
  Drag(At(1, 1), At(4, 4));
  EXPECT_EQ(mode->GetModeState(), CClippingTransformMode::kWaiting);
  EXPECT_EQ(mode->GetState(), CMouseMode::kStateIdle);
  SendMessageW(view->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(view->m_hWnd), 0);
  EXPECT_EQ(Args(kEventShortcutMenuRequired),
            std::vector<LONG>{CClippingTransformMode::kContextMenuKind});
}

}  // namespace

namespace {

TEST_F(ClipTransformModeTest, AnInsideDragWithoutFiguresLeftEndsWithoutHoldingTheCapture) {
  Append(figtest::Line(At(3, 3).x, At(3, 3).y, At(5, 3).x, At(5, 3).y));
  const RECT before = Extent();
  CClippingTransformMode* mode = Start();
  Drag(At(1, 1), At(8, 8));
  ASSERT_EQ(mode->GetModeState(), CClippingTransformMode::kRectangleSet);
  // The cut is already made, so the mode still holds its inside parts and the next press starts a
  // drag, but the figures the edit would work on are no longer in the slot.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  Send(WM_LBUTTONDOWN, MK_LBUTTON, At(4, 3));
  ASSERT_EQ(mode->GetModeState(), CClippingTransformMode::kDraggingInside);
  EXPECT_EQ(GetCapture(), pane->m_hWnd);
  Send(WM_MOUSEMOVE, MK_LBUTTON, At(4, 6));
  Send(WM_LBUTTONUP, 0, At(4, 6));
  EXPECT_EQ(mode->GetModeState(), CClippingTransformMode::kWaiting);
  // The capture taken at the press must be given up even though there is nothing to edit;
  // otherwise the pane would go on receiving the mouse.
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kIdleAccelerators);
  const RECT after = Extent();
  // A completed edit would have moved the line down by 3 units.
  EXPECT_EQ(after.top, before.top);
}

}  // namespace

namespace {

// More figures inside the rectangle than one composite can hold make the
// cut raise; the mode must not stay armed with the previous cut's parts.
TEST_F(ClipTransformModeTest, ACutThatRaisesLeavesTheModeWaitingWithNoPartsArmed) {
  Append(figtest::Line(At(3, 3).x, At(3, 3).y, At(5, 3).x, At(5, 3).y));
  CClippingTransformMode* mode = Start();
  Drag(At(1, 1), At(8, 8));
  ASSERT_EQ(mode->GetModeState(), CClippingTransformMode::kRectangleSet);
  // Each line takes more than 20 bytes of the composite.
  const int lines = static_cast<int>(shared::kMaxCompositeBytes / 20);
  // Were the limit 1000 bytes, 50 lines of 21 bytes would take 1050, so the composite overflows.
  // The lines lie at x 10 to 11, outside the first rectangle and inside the second.
  for (int i = 0; i < lines; ++i) {
    Append(figtest::Line(At(10, 3).x, At(10, 3).y, At(11, 3).x, At(11, 3).y));
  }
  sink->Clear();
  // The press at (9, 1) is outside the rectangle already set, so it begins a new one and the
  // release makes the cut that raises.
  Drag(At(9, 1), At(13, 8));
  const std::vector<DISPID> fired = sink->Ids();
  // The failure reaches the host as an error event instead of leaving the message handler as an
  // exception.
  EXPECT_NE(std::find(fired.begin(), fired.end(), kEventXbwError), fired.end());
  EXPECT_EQ(mode->GetModeState(), CClippingTransformMode::kWaiting);
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(view->GetAcceleratorId(), CMouseMode::kIdleAccelerators);
}

}  // namespace

namespace {

// The edit keeps the selected figures and adds the moved parts as new
// figures when the edit setup's TearRemain is set; the reference
// transform's Remain has no say.
TEST_F(ClipTransformModeTest, TearRemainDecidesWhetherTheFiguresStay) {
  CEditSetup* setup = doc->GetEditSetup();
  ASSERT_NE(setup, nullptr);
  // The edit setup is the program's: the test gives back what it found.
  testsupport::ProcessStateGuard guard;
  // Both fields must be handed to the guard before the loop writes to them, or it would keep the
  // test's values.
  guard.Keep(setup->m_tearRemain).Keep(setup->m_transRemain);
  struct Case {
    int32_t tearRemain;
    int32_t transRemain;
    int figures;
  };
  // The two flags are opposite in each case, so a mode that followed m_transRemain would give the
  // wrong count both times.
  for (const Case& c : {Case{1, 0, 2}, Case{0, 1, 1}}) {
    SCOPED_TRACE(c.tearRemain);
    while (doc->GetFigureCount(page) > 0) doc->DeleteFigure(page, 0);
    Append(figtest::Line(At(3, 3).x, At(3, 3).y, At(5, 3).x, At(5, 3).y));
    const std::vector<uint8_t> line = Figure(0);
    setup->m_tearRemain = c.tearRemain;
    setup->m_transRemain = c.transRemain;
    Start();
    Drag(At(1, 1), At(8, 8));
    Drag(At(4, 3), At(4, 6));
    ASSERT_EQ(doc->GetFigureCount(page), c.figures);
    // With TearRemain the untouched line stays at index 0 and the moved one is added after it;
    // without it the only figure is the moved line, whose record differs.
    EXPECT_EQ(Figure(0) == line, c.tearRemain != 0) << "the line stays only with TearRemain";
  }
}

}  // namespace
