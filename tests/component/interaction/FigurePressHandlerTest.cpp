// The figure press handler inside the select-and-edit mode: what the
// operation mask lets a press start, the hold that starts a move, the click
// that toggles the edit mode, the point-editing release on empty space and
// the host's modal flag.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../objectmodel/SetupObjectCalls.h"
#include "interaction/BezierControlTracker.h"
#include "interaction/FigurePressHandler.h"
#include "interaction/HandleOverlays.h"
#include "ModeFixture.h"
#include "interaction/MoveTracker.h"
#include "interaction/SelectEditMode.h"
#include "interaction/SelectionModeState.h"
#include "UndoFixture.h"
#include "interaction/VertexTracker.h"
#include "win/Timer.h"

namespace {

using seltest::Bytes;

// Feeds made-up mouse calls to a CSelectEditMode and judges the outcome by the page's record
// bytes, the tracker a handler holds, and the messages posted to the view. A test appends figures,
// sets the operation mask and input mode (through Start, an EC number or directly), selects, and
// refreshes the selection display before it reads handles or presses. A press that needs a hold is
// followed by Hold, which moves the test clock and pumps messages; control and arc-end rings are
// dragged without one. The mask, the host flag and the macro mode live outside the fixtures, so
// teardown puts them back.
constexpr UINT kPressLeft = MK_LBUTTON;
constexpr UINT kPressRight = MK_RBUTTON;
constexpr uint16_t kNoOperations = 0;
constexpr uint16_t kMoveOperation = 8;
// Exactly the time a press must last: the mask-eight test finds no tracker after 199 and a move
// tracker after one more.
constexpr UINT kPressHold = 200;
constexpr WPARAM kToggleEditMode = 32782;

// A std::pair gives the gtest comparisons both an equality test and a readable failure message
// with the two coordinates.
std::pair<int32_t, int32_t> XYOf(FDMPOINT p) { return {p.x, p.y}; }

class FigurePressHandlerTest : public undotest::UndoViewTest {
 protected:
  // The mask is saved before a test can change it. The line runs from (-1000, -500) to (1000, 500)
  // and so passes through (0, 0), the point where tests press to hit it; (-9000, -9000) is well
  // clear of it.
  void SetUp() override {
    UndoViewTest::SetUp();
    savedMask_ = GetSelectionModeState();
    line = Append(figtest::Line(-1000, -500, 1000, 500));
  }
  void TearDown() override {
    // The mask and the host flag are set through free functions and would outlast this fixture, so
    // they are put back here whether or not the test changed them.
    SetSelectionModeState(savedMask_);
    SetHostNotifyMode(false);
    UndoViewTest::TearDown();
  }
  // Sets the mask first, then enters the mode, selects the line and has the handles laid out. The
  // final drain discards commands posted on the way, so a later TakeView sees just what the test's
  // own input caused.
  CSelectEditMode* Start(int type, uint16_t mask) {
    SetSelectionModeState(mask);
    EXPECT_EQ(doc->SetInputMode(type), 1);
    SelectCurrent({line});
    selection->UpdateSelectionDisplay();
    DrainView();
    return dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode());
  }
  // A point inside the handle of the index: a quarter of the handle off
  // its centre, away from the figure (corner handles leave out their
  // quarter toward the figure).
  FDMPOINT HandlePoint(int list, int index) {
    const CHandleList* handles = activePane->GetHandleLists()->GetHandleList(list);
    if (!handles) return {};
    const int32_t dx = handles->GetHandleWidth() / 4;
    const int32_t dy = handles->GetHandleHeight() / 4;
    CHandleList::Position at = handles->GetFirstPosition();
    // GetNext returns the item at the position and moves the position on, so the continue below
    // still makes progress.
    while (at != handles->End()) {
      const HandleItem* item = handles->GetNext(at);
      if (item->index != index) continue;
      if (item->type != HandleItem::kCornerHandle) return FDMPOINT{item->x, item->y};
      // Signs that push the point outward, looked up by the low two bits of the index. With a
      // handle 8 wide and high, dx and dy are 2: corner 0 gives (x + 2, y + 2), corner 1 (x - 2, y
      // - 2), corner 2 (x + 2, y - 2) and corner 3 (x - 2, y + 2).
      static constexpr int kOutX[] = {1, -1, 1, -1};
      static constexpr int kOutY[] = {1, -1, -1, 1};
      return FDMPOINT{item->x + kOutX[index & 3] * dx, item->y + kOutY[index & 3] * dy};
    }
    ADD_FAILURE() << "no handle " << index << " in list " << list;
    return {};
  }
  void Drag(CSelectEditMode* mode, FDMPOINT from, FDMPOINT to) {
    // No hold comes between press and move, so this suits presses that start their drag at once,
    // as on a handle. The release passes 0 because the left button is no longer down by then.
    mode->OnLButtonDown(kPressLeft, page, from.x, from.y);
    mode->OnMouseMove(kPressLeft, page, to.x, to.y);
    mode->OnLButtonUp(0, page, to.x, to.y);
  }
  // The pointer rests on the document point in the active pane.
  void RestCursorAt(FDMPOINT point) {
    // SetCursorPos takes screen coordinates, hence the way from document to client to screen. The
    // tests that expect a hold to start a tracker call this before the press, since Hold itself
    // carries no position.
    POINT p{activePane->DocToClientX(point.x), activePane->DocToClientY(point.y)};
    ClientToScreen(activePane->m_hWnd, &p);
    SetCursorPos(p.x, p.y);
  }
  void Hold() {
    // Both steps are needed: the clock makes the hold time pass, and the pump lets the resulting
    // messages reach the handler.
    BwAdvanceClock(kPressHold);
    PumpMessages();
  }
  // The wParams of the messages of the kind posted to the view, taken off
  // its queue.
  std::vector<WPARAM> TakeView(UINT message, std::vector<LPARAM>* lParams = nullptr) {
    std::vector<WPARAM> taken;
    MSG msg{};
    // The same message as lower and upper bound leaves other kinds on the queue. What is taken is
    // removed but not dispatched, so a command found here never takes effect, and a second call
    // starts from an empty queue. Sent messages do not show up, only posted ones.
    while (PeekMessageW(&msg, view->m_hWnd, message, message, PM_REMOVE)) {
      taken.push_back(msg.wParam);
      if (lParams) lParams->push_back(msg.lParam);
    }
    return taken;
  }
  void DrainView() {
    PumpMessages();
    TakeView(WM_COMMAND);
  }
  CFigurePressHandler* FigureHandler(CSelectEditMode* mode) {
    // Relies on the order of the mode's handler list: 5 is the figure press handler, and 6 is the
    // one that takes the rubber band in the modal flag test. If the order changes, the cast gives
    // null.
    return dynamic_cast<CFigurePressHandler*>(mode->GetHandlers()[5].get());
  }
  // The program-wide edit setup's MacroMode, put by name.
  void PutMacroMode(int32_t macroMode) {
    shared::OwnedScriptValue setup;
    // A failed ASSERT leaves only this helper; the calling test runs on with the failure recorded.
    ASSERT_EQ(membercalls::Call(doc, u"EditSetup", kSprInvokeGet, {}, &setup), 0);
    // GetObject hands out a reference of its own: one call, one release.
    IScriptObject* object = setup.GetObject();
    ASSERT_NE(object, nullptr);
    shared::OwnedScriptValue ignored;
    // EXPECT rather than ASSERT, so that the Release below is reached even when the put fails.
    EXPECT_EQ(setupcalls::CallObject(object, u"MacroMode", kSprInvokePut,
                                     {membercalls::L(macroMode)}, &ignored),
              0);
    object->Release();
  }
  // EC(number) as a macro calls it.
  void EC(int16_t number) {
    shared::OwnedScriptValue ignored;
    // As a failure here does not stop the caller, the tests check right after EC that the input
    // mode type is 3.
    ASSERT_EQ(membercalls::Call(doc, u"EC", kSprInvokeMethod, {membercalls::S(number)}, &ignored),
              0);
  }

  // Index of the figure in the page's records, which Start selects. A test may point it at a
  // figure of its own before calling Start.
  int line = 0;

 private:
  uint16_t savedMask_ = 0;
};

// Each step is compared with the bytes left by the step before it, not with the first state, so a
// handle that did nothing cannot hide behind an earlier change.
TEST_F(FigurePressHandlerTest, WithMaskZeroTheFigureStaysWhileTheHandlesStillWork) {
  const Bytes original = PageRecords(page)[static_cast<size_t>(line)];
  CSelectEditMode* mode = Start(1, kNoOperations);
  // A hold and a drag on the selected line move nothing.
  mode->OnLButtonDown(kPressLeft, page, 0, 0);
  // Covers both ways a move can begin: first the full hold time, then, with the button still down,
  // a pointer far outside the hold area.
  Hold();
  EXPECT_EQ(FigureHandler(mode)->GetTracker(), nullptr);
  mode->OnMouseMove(kPressLeft, page, 3000, 2000);
  mode->OnLButtonUp(0, page, 3000, 2000);
  EXPECT_EQ(PageRecords(page)[static_cast<size_t>(line)], original);

  // A resize handle resizes.
  const FDMPOINT corner = HandlePoint(CHandleOverlay::kResizeList, 0);
  Drag(mode, corner, FDMPOINT{corner.x + 1000, corner.y + 1000});
  const Bytes resized = PageRecords(page)[static_cast<size_t>(line)];
  EXPECT_NE(resized, original);

  // Type 2: rotation and shear handles change the figure, the centre mark
  // moves the saved centre.
  mode = Start(2, kNoOperations);
  const FDMPOINT rotation = HandlePoint(CHandleOverlay::kRotationList, 0);
  Drag(mode, rotation, FDMPOINT{rotation.x - 600, rotation.y + 1500});
  const Bytes rotated = PageRecords(page)[static_cast<size_t>(line)];
  EXPECT_NE(rotated, resized);
  // The rotation changed the figure, so the handles must be laid out again before HandlePoint
  // reads their places.
  selection->UpdateSelectionDisplay();
  const FDMPOINT shear = HandlePoint(CHandleOverlay::kShearList, 2);
  Drag(mode, shear, FDMPOINT{shear.x, shear.y + 800});
  EXPECT_NE(PageRecords(page)[static_cast<size_t>(line)], rotated);
  selection->UpdateSelectionDisplay();
  const FDMPOINT centre = HandlePoint(CHandleOverlay::kCentreList, 0);
  Drag(mode, centre, FDMPOINT{centre.x + 700, centre.y - 300});
  EXPECT_EQ(selection->GetSavedCentre().x, centre.x + 700);
  EXPECT_EQ(selection->GetSavedCentre().y, centre.y - 300);
}

TEST_F(FigurePressHandlerTest, WithMaskEightAHoldOrLeavingTheHoldAreaStartsTheMove) {
  // A line the pane shows, pressed at its middle.
  auto doc_at = [&](int x, int y) {
    return FDMPOINT{activePane->ClientToDocX(x), activePane->ClientToDocY(y)};
  };
  const FDMPOINT from = doc_at(20, 40);
  const FDMPOINT to = doc_at(100, 40);
  const FDMPOINT middle = doc_at(60, 40);
  // Replaces the fixture's line as the one Start selects. It is built from client pixels because
  // the real cursor has to rest on it inside the pane.
  line = Append(figtest::Line(from.x, from.y, to.x, to.y));
  CSelectEditMode* mode = Start(1, kMoveOperation);
  CFigurePressHandler* handler = FigureHandler(mode);
  RestCursorAt(middle);
  mode->OnLButtonDown(kPressLeft, page, middle.x, middle.y);
  EXPECT_EQ(handler->GetTracker(), nullptr);
  EXPECT_EQ(mode->GetCapturedHandler(), handler);
  // Stops one short of the hold time, 199 of 200, to pin the limit from below; the single unit
  // that follows completes it.
  BwAdvanceClock(kPressHold - 1);
  PumpMessages();
  EXPECT_EQ(handler->GetTracker(), nullptr);
  BwAdvanceClock(1);
  PumpMessages();
  // The held move drags at once.
  EXPECT_NE(dynamic_cast<CMoveTracker*>(handler->GetTracker()), nullptr);
  EXPECT_TRUE(handler->GetTracker() && handler->GetTracker()->IsTracking());
  // Released where it was pressed, the move has no offset, so the line is still at its first place
  // for the second half and the sums at the end can start from it.
  mode->OnLButtonUp(0, page, middle.x, middle.y);
  EXPECT_EQ(handler->GetTracker(), nullptr);

  // Leaving the hold area starts it at once, without the clock.
  const FDMPOINT near = doc_at(61, 40);
  const FDMPOINT away = doc_at(90, 60);
  // The clock is not advanced from here on, so only distance can start the move. One pixel to the
  // right stays within the hold area; 30 right and 20 down leaves it.
  mode->OnLButtonDown(kPressLeft, page, middle.x, middle.y);
  mode->OnMouseMove(kPressLeft, page, near.x, near.y);
  EXPECT_EQ(handler->GetTracker(), nullptr);
  mode->OnMouseMove(kPressLeft, page, away.x, away.y);
  EXPECT_NE(dynamic_cast<CMoveTracker*>(handler->GetTracker()), nullptr);
  mode->OnLButtonUp(0, page, away.x, away.y);
  const Bytes moved = PageRecords(page)[static_cast<size_t>(line)];
  // Byte 16 of a line record holds its first end point. It must have shifted by exactly the
  // pointer's way from press to release, here 30 pixels right and 20 down in document units.
  EXPECT_EQ(figures::ReadRecordPoint(moved.data() + 16).x, from.x + away.x - middle.x);
  EXPECT_EQ(figures::ReadRecordPoint(moved.data() + 16).y, from.y + away.y - middle.y);
}

TEST_F(FigurePressHandlerTest, AClickOnTheOnlySelectedFigureTogglesTheEditModeARightClickDoesNot) {
  CSelectEditMode* mode = Start(1, kMoveOperation);
  // The right click comes first, while the queue is known to be empty; after the left click a
  // stray command could not be told apart.
  mode->OnRButtonDown(kPressRight, page, 0, 0);
  mode->OnRButtonUp(0, page, 0, 0);
  EXPECT_TRUE(TakeView(WM_COMMAND).empty());
  mode->OnLButtonDown(kPressLeft, page, 0, 0);
  mode->OnLButtonUp(0, page, 0, 0);
  EXPECT_EQ(TakeView(WM_COMMAND), std::vector<WPARAM>{kToggleEditMode});
  EXPECT_EQ(Current(), std::vector<int>{line});
}

TEST_F(FigurePressHandlerTest, InPointEditingAReleaseOnEmptySpaceEmptiesTheSelection) {
  // 31 sets the five lowest mask bits, the move bit 8 among them, so the result does not come from
  // a forbidden operation.
  CSelectEditMode* mode = Start(3, 31);
  ASSERT_EQ(Current(), std::vector<int>{line});
  mode->OnLButtonDown(kPressLeft, page, -9000, -9000);
  // The press alone must leave the selection as it is; the release is what empties it.
  EXPECT_EQ(Current(), std::vector<int>{line});
  mode->OnLButtonUp(0, page, -9000, -9000);
  EXPECT_TRUE(Current().empty());
}

TEST_F(FigurePressHandlerTest, UnderTheHostsModalFlagARightPressOnEmptySpaceFailsWithoutAMenu) {
  CSelectEditMode* mode = Start(1, 31);
  SetHostNotifyMode(true);
  mode->OnRButtonDown(kPressRight, page, -9000, -9000);
  std::vector<LPARAM> values;
  EXPECT_EQ(TakeView(kHostNotifyMessage, &values).size(), 1u);
  EXPECT_EQ(values, std::vector<LPARAM>{1});
  mode->OnRButtonUp(0, page, -9000, -9000);
  // Forgets what the press and release recorded, so the events checked below stem from the context
  // menu message alone. SendMessageW returns after the view has handled it, so the record is
  // complete by then.
  sink->Clear();
  POINT screen{10, 10};
  ClientToScreen(activePane->m_hWnd, &screen);
  SendMessageW(view->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(activePane->m_hWnd),
               MAKELPARAM(screen.x, screen.y));
  for (const RouteEvent& event : sink->events) EXPECT_NE(event.id, 33) << "a shortcut menu";
  // Without the flag the same press starts a rubber band.
  SetHostNotifyMode(false);
  // The counter-check: the same input without the flag yields a tracker and exactly one event 33,
  // which shows that the absence above is not due to a wrong id or position.
  mode->OnRButtonDown(kPressRight, page, -9000, -9000);
  EXPECT_NE(mode->GetHandlers()[6]->GetTracker(), nullptr);
  mode->OnRButtonUp(0, page, -9000, -9000);
  sink->Clear();
  SendMessageW(view->m_hWnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(activePane->m_hWnd),
               MAKELPARAM(screen.x, screen.y));
  int menus = 0;
  for (const RouteEvent& event : sink->events) menus += event.id == 33 ? 1 : 0;
  EXPECT_EQ(menus, 1);
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the arc and control ring tests a suite name of their own.
class ArcEndDragTest : public FigurePressHandlerTest {};

// A held press on the end of a selected line and a drag move that vertex
// only after the numbers that allow vertex moves: 6011 in macro mode 1 or
// 2; 6012 (Bezier control points) and 6013 (arc ends) do not.
struct VertexDragCase {
  int16_t number;
  int32_t macroMode;
  bool moves;
};

class VertexDragTest : public FigurePressHandlerTest,
                       public ::testing::WithParamInterface<VertexDragCase> {
 protected:
  void TearDown() override {
    // Goes before the base teardown because PutMacroMode makes its call through doc. The setup is
    // program-wide, so a mode left at 1 or 2 would carry over to later tests.
    PutMacroMode(0);
    FigurePressHandlerTest::TearDown();
  }
};

TEST_P(VertexDragTest, AVertexDragMovesTheVertexOnlyAfterTheNumbersThatAllowIt) {
  const VertexDragCase& c = GetParam();
  const int32_t y = activePane->ClientToDocY(100);
  // The length of 30 client pixels in document units. Taking a difference cancels the pane's
  // scroll offset.
  const int32_t step = activePane->ClientToDocX(30) - activePane->ClientToDocX(0);
  const FDMPOINT start{activePane->ClientToDocX(60), y};
  const FDMPOINT end{activePane->ClientToDocX(180), y};
  const int figure = Append(figtest::Line(start.x, start.y, end.x, end.y));
  PutMacroMode(c.macroMode);
  EC(c.number);
  ASSERT_EQ(doc->GetInputModeType(), 3);
  UpdateWindow(view->m_hWnd);
  InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
  UpdateWindow(activePane->m_hWnd);
  SelectCurrent({figure});
  selection->UpdateSelectionDisplay();
  auto* mode = dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode());
  ASSERT_NE(mode, nullptr);
  RestCursorAt(end);
  mode->OnLButtonDown(kPressLeft, page, end.x, end.y);
  Hold();
  EXPECT_EQ(dynamic_cast<CVertexTracker*>(FigureHandler(mode)->GetTracker()) != nullptr, c.moves);
  const FDMPOINT to{end.x + step, end.y + step};
  mode->OnMouseMove(kPressLeft, page, to.x, to.y);
  mode->OnLButtonUp(0, page, to.x, to.y);
  const Bytes line = PageRecords(page)[static_cast<size_t>(figure)];
  // Byte 24 holds the second end point and byte 16 the first. The dragged end is at the target or
  // untouched, as the case says, while the other end stays put in all cases.
  EXPECT_EQ(XYOf(figures::ReadRecordPoint(line.data() + 24)), XYOf(c.moves ? to : end));
  EXPECT_EQ(XYOf(figures::ReadRecordPoint(line.data() + 16)), XYOf(start));
}

INSTANTIATE_TEST_SUITE_P(Numbers, VertexDragTest,
                         ::testing::Values(VertexDragCase{6011, 1, true},
                                           VertexDragCase{6011, 2, true},
                                           VertexDragCase{6012, 0, false},
                                           VertexDragCase{6013, 0, false}));

TEST_F(ArcEndDragTest, AnArcEndDraggedOntoTheOtherEndClosesTheEllipseAndUndoGivesTheArcBack) {
  constexpr uint16_t kQuarter = 5760;
  constexpr int kRing = 6;
  // An arc the pane shows, centred at client (120, 100).
  const FDMPOINT centre{activePane->ClientToDocX(120), activePane->ClientToDocY(100)};
  const int16_t rx = static_cast<int16_t>(activePane->ClientToDocX(180) - centre.x);
  const int16_t ry = static_cast<int16_t>(activePane->ClientToDocY(140) - centre.y);
  Bytes arc = figtest::Ellipse(centre.x, centre.y, rx, ry);
  shared::PutU16LE(arc.data() + figures::kArcStartAt, 0);
  shared::PutU16LE(arc.data() + figures::kArcEndAt, kQuarter);
  const int figure = Append(arc);
  // Read back from the page rather than taken from arc, since the undo is measured against the
  // stored bytes.
  const Bytes original = PageRecords(page)[static_cast<size_t>(figure)];
  EC(6013);
  ASSERT_EQ(doc->GetInputModeType(), 3);
  // The selection's handles go only into a pane that has been painted.
  UpdateWindow(view->m_hWnd);
  InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
  UpdateWindow(activePane->m_hWnd);
  SelectCurrent({figure});
  selection->UpdateSelectionDisplay();
  auto* mode = dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode());
  // The ring handle of the arc's end.
  const CHandleList* handles =
      activePane->GetHandleLists()->GetHandleList(HandleListTable::kSelectionHandles);
  ASSERT_NE(handles, nullptr);
  const HandleItem* end = nullptr;
  for (auto at = handles->GetFirstPosition(); at != handles->End();) {
    const HandleItem* item = handles->GetNext(at);
    if (item->type == kRing && item->index == 1) end = item;
  }
  ASSERT_NE(end, nullptr);
  const FDMPOINT ring{end->x, end->y};
  mode->OnMouseMove(0, page, ring.x, ring.y);
  EXPECT_EQ(activePane->GetCursorShape(), CFigurePressHandler::kControlCursor);
  mode->OnLButtonDown(kPressLeft, page, ring.x, ring.y);
  // Onto the start at angle 0: the right end of the ellipse.
  mode->OnMouseMove(kPressLeft, page, centre.x + rx, centre.y);
  mode->OnLButtonUp(0, page, centre.x + rx, centre.y);
  const Bytes closed = PageRecords(page)[static_cast<size_t>(figure)];
  EXPECT_EQ(shared::ReadU16LE(closed.data() + figures::kArcStartAt), 0);
  // With 5760 for a quarter, a full turn is 4 * 5760 = 23040. An end dropped on the start must
  // become that and not 0, which would equal the start.
  EXPECT_EQ(shared::ReadU16LE(closed.data() + figures::kArcEndAt), 23040);
  // A single undo restores the record byte for byte, so the whole drag counts as one step.
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page)[static_cast<size_t>(figure)], original);
}

TEST_F(ArcEndDragTest, AnArcEndDragChangesOnlyTheArcItBelongsTo) {
  constexpr uint16_t kQuarter = 5760;
  constexpr int kRing = 6;
  // Two selected arcs; the end of the first is dragged.
  const FDMPOINT centre{activePane->ClientToDocX(120), activePane->ClientToDocY(100)};
  const int16_t rx = static_cast<int16_t>(activePane->ClientToDocX(180) - centre.x);
  Bytes arc = figtest::Ellipse(centre.x, centre.y, rx, rx);
  shared::PutU16LE(arc.data() + figures::kArcEndAt, kQuarter);
  const int first = Append(arc);
  Bytes other = figtest::Ellipse(centre.x, activePane->ClientToDocY(260), rx, rx);
  shared::PutU16LE(other.data() + figures::kArcEndAt, kQuarter);
  const int second = Append(other);
  const Bytes secondBefore = PageRecords(page)[static_cast<size_t>(second)];
  EC(6013);
  ASSERT_EQ(doc->GetInputModeType(), 3);
  UpdateWindow(view->m_hWnd);
  InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
  UpdateWindow(activePane->m_hWnd);
  SelectCurrent({first, second});
  selection->UpdateSelectionDisplay();
  auto* mode = dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode());
  const CHandleList* handles =
      activePane->GetHandleLists()->GetHandleList(HandleListTable::kSelectionHandles);
  ASSERT_NE(handles, nullptr);
  const HandleItem* end = nullptr;
  for (auto at = handles->GetFirstPosition(); at != handles->End();) {
    const HandleItem* item = handles->GetNext(at);
    // Both arcs have a ring of this type and index; the first path entry, the figure's index,
    // tells them apart.
    if (item->type == kRing && item->index == 1 && item->path[0] == first) end = item;
  }
  ASSERT_NE(end, nullptr);
  const FDMPOINT ring{end->x, end->y};
  mode->OnLButtonDown(kPressLeft, page, ring.x, ring.y);
  // A half turn: the end goes to the left of the centre.
  mode->OnMouseMove(kPressLeft, page, centre.x - rx, centre.y);
  mode->OnLButtonUp(0, page, centre.x - rx, centre.y);
  EXPECT_EQ(
      shared::ReadU16LE(PageRecords(page)[static_cast<size_t>(first)].data() + figures::kArcEndAt),
      2 * kQuarter);
  EXPECT_EQ(PageRecords(page)[static_cast<size_t>(second)], secondBefore);
}

TEST_F(ArcEndDragTest, APressOnAControlRingStartsTheBezierControlDrag) {
  constexpr int kControlRing = 5;
  constexpr uint32_t kPointPick = 137;
  // A curve of three anchors across the pane; anchor 1 leaves with
  // control 2, 40 pixels below it, and enters with control 1 above it.
  const int32_t y = activePane->ClientToDocY(100);
  const FDMPOINT anchors[] = {{activePane->ClientToDocX(60), y},
                              {activePane->ClientToDocX(120), y},
                              {activePane->ClientToDocX(180), y}};
  const int32_t down = activePane->ClientToDocY(140) - y;
  Bytes curve = seltest::BezierOf(3);
  // A point takes 8 bytes. The three anchors come first and the controls follow, so control i lies
  // at 8 * (3 + i): control 1 at 32 and control 2 at 40. Controls are stored as offsets from their
  // anchor.
  for (int i = 0; i < 3; ++i) {
    figures::PutRecordPoint(curve.data() + figures::kListPointsAt + 8 * i, anchors[i]);
  }
  const auto control = [](Bytes& r, int i) {
    return r.data() + figures::kListPointsAt + 8 * (3 + i);
  };
  figures::PutRecordPoint(control(curve, 1), FDMPOINT{0, -down});
  figures::PutRecordPoint(control(curve, 2), FDMPOINT{0, down});
  const int figure = Append(curve);
  EC(6012);
  ASSERT_EQ(doc->GetInputModeType(), 3);
  UpdateWindow(view->m_hWnd);
  InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
  UpdateWindow(activePane->m_hWnd);
  // Anchor 1 selected as a point: its control rings are shown.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  ASSERT_EQ(PickAt(anchors[1].x, anchors[1].y, kPointPick, 1), 1);
  selection->CommitWorkingSelection(0, 0);
  selection->UpdateSelectionDisplay();
  auto* mode = dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode());
  const CHandleList* handles =
      activePane->GetHandleLists()->GetHandleList(HandleListTable::kSelectionHandles);
  ASSERT_NE(handles, nullptr);
  const HandleItem* ring = nullptr;
  for (auto at = handles->GetFirstPosition(); at != handles->End();) {
    const HandleItem* item = handles->GetNext(at);
    // Handle indices count anchors and controls in one row, so control 2 of a three-anchor curve
    // is 3 + 2 = 5.
    if (item->type == kControlRing && item->index == 3 + 2) ring = item;
  }
  ASSERT_NE(ring, nullptr);
  const FDMPOINT from{ring->x, ring->y};
  mode->OnLButtonDown(kPressLeft, page, from.x, from.y);
  EXPECT_NE(dynamic_cast<CBezierControlTracker*>(FigureHandler(mode)->GetTracker()), nullptr);
  // A quarter turn to the right: the entering control turns to point left,
  // keeping its length.
  mode->OnMouseMove(kPressLeft, page, anchors[1].x + down, anchors[1].y);
  mode->OnLButtonUp(0, page, anchors[1].x + down, anchors[1].y);
  Bytes changed = PageRecords(page)[static_cast<size_t>(figure)];
  // The outgoing arm turns from (0, down) to (down, 0), and the opposite one from (0, -down) to
  // (-down, 0).
  EXPECT_EQ(figures::ReadRecordPoint(control(changed, 2)).x, down);
  EXPECT_EQ(figures::ReadRecordPoint(control(changed, 2)).y, 0);
  EXPECT_EQ(figures::ReadRecordPoint(control(changed, 1)).x, -down);
  EXPECT_EQ(figures::ReadRecordPoint(control(changed, 1)).y, 0);
}

// A held press on anchor 1 of a selected three-anchor curve in point
// editing, the add key as given; the pointer then moves by (step, -step).
// Answers the control that followed the pointer, or -1 when the anchor
// moved instead.
class BareAnchorTest : public FigurePressHandlerTest {
 protected:
  int HoldAndDrag(bool addKey, FDMPOINT outgoing, FDMPOINT incoming = {}) {
    constexpr uint16_t kPointEdits = 1 | 2;
    step = activePane->ClientToDocX(40) - activePane->ClientToDocX(0);
    const int32_t y = activePane->ClientToDocY(100);
    const FDMPOINT anchors[] = {{activePane->ClientToDocX(60), y},
                                {activePane->ClientToDocX(120), y},
                                {activePane->ClientToDocX(180), y}};
    Bytes curve = seltest::BezierOf(3);
    for (int i = 0; i < 3; ++i) {
      figures::PutRecordPoint(curve.data() + figures::kListPointsAt + 8 * i, anchors[i]);
    }
    figures::PutRecordPoint(ControlAt(curve, 1), incoming);
    figures::PutRecordPoint(ControlAt(curve, 2), outgoing);
    const int figure = Append(curve);
    SetSelectionModeState(kPointEdits);
    EXPECT_EQ(doc->SetInputMode(3), 1);
    // A control at offset (0, 0) has no arm drawn. Then the figure is selected whole; otherwise
    // the anchor is picked as a point.
    if (incoming.x == 0 && incoming.y == 0) {
      SelectCurrent({figure});
    } else {
      // Both arms drawn: the anchor is selected as a point, so that its
      // move has a point to move.
      constexpr uint32_t kPointPick = 137;
      UpdateWindow(view->m_hWnd);
      InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
      UpdateWindow(activePane->m_hWnd);
      selection->ClearSlot(CSelectionManager::kWorkingSlot);
      EXPECT_EQ(PickAt(anchors[1].x, anchors[1].y, kPointPick, 1), 1);
      selection->CommitWorkingSelection(0, 0);
    }
    selection->UpdateSelectionDisplay();
    auto* mode = dynamic_cast<CSelectEditMode*>(doc->GetCurrentMode());
    const FDMPOINT from = anchors[1];
    RestCursorAt(from);
    // Read from the settings, so the test follows whichever key is configured. Only the press
    // carries it; the move and release do not.
    const UINT add = static_cast<UINT>(TheDravApp().Settings().continueSelectionKey);
    mode->OnLButtonDown(kPressLeft | (addKey ? add : 0), page, from.x, from.y);
    Hold();
    CModeTracker* tracker = FigureHandler(mode)->GetTracker();
    const bool pulling = dynamic_cast<CBezierControlTracker*>(tracker) != nullptr;
    EXPECT_TRUE(pulling || dynamic_cast<CVertexTracker*>(tracker) != nullptr);
    const FDMPOINT to{from.x + step, from.y - step};
    mode->OnMouseMove(kPressLeft, page, to.x, to.y);
    mode->OnLButtonUp(0, page, to.x, to.y);
    Bytes changed = PageRecords(page)[static_cast<size_t>(figure)];
    const FDMPOINT at = figures::ReadRecordPoint(changed.data() + figures::kListPointsAt + 8);
    if (!pulling) {
      EXPECT_EQ(XYOf(at), XYOf(to));
      return -1;
    }
    EXPECT_EQ(XYOf(at), XYOf(from));
    // Three anchors make two segments with two controls each, hence four. Since controls are
    // offsets from the anchor, the one pulled out equals the pointer's way (step, -step) directly.
    for (int i = 0; i < 4; ++i) {
      if (XYOf(figures::ReadRecordPoint(ControlAt(changed, i))) == XYOf({step, -step})) return i;
    }
    ADD_FAILURE() << "no control followed the pointer";
    return -2;
  }
  static uint8_t* ControlAt(Bytes& r, int i) {
    return r.data() + figures::kListPointsAt + 8 * (3 + i);
  }

  int32_t step = 0;
};

TEST_F(BareAnchorTest, TheAddKeyHeldOnABareAnchorPullsOutItsOutgoingControl) {
  EXPECT_EQ(HoldAndDrag(true, FDMPOINT{0, 0}), 2);
}

TEST_F(BareAnchorTest, WithTheOutgoingArmDrawnTheIncomingOneIsPulledOut) {
  // As long as the step but pointing straight down, so the arm already drawn cannot be mistaken
  // for the one that followed the pointer.
  const int32_t drawn = activePane->ClientToDocX(40) - activePane->ClientToDocX(0);
  EXPECT_EQ(HoldAndDrag(true, FDMPOINT{0, drawn}), 1);
}

TEST_F(BareAnchorTest, WithBothArmsDrawnTheHeldAnchorMoves) {
  const int32_t drawn = activePane->ClientToDocX(40) - activePane->ClientToDocX(0);
  EXPECT_EQ(HoldAndDrag(true, FDMPOINT{0, drawn}, FDMPOINT{0, -drawn}), -1);
}

}  // namespace
