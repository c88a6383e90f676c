// The transform drag trackers on a document in a view: what each drag does
// to the figures and to the saved centre, how the modifier keys change a
// drag while it runs, how a drag ends without a change, and the undo of a
// move.
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "edit/DragTransformCommand.h"
#include "interaction/DropTargetHelper.h"
#include "view/EditPane.h"
#include "interaction/FigureDataSource.h"
#include "interaction/MirrorTracker.h"
#include "interaction/MoveTracker.h"
#include "OverlayFixture.h"
#include "interaction/ResizeTracker.h"
#include "interaction/RotateTracker.h"
#include "interaction/ShearTracker.h"
#include "TrackerFixture.h"
#include "bwpre/Errors.h"
#include "com/DragDrop.h"
#include "win/Input.h"

namespace {

using figtest::I32;
using seltest::Bytes;
using trackertest::kCtrl;
using trackertest::kLeft;
using trackertest::kShift;
using trackertest::kShortcutMenuEvent;
using trackertest::XY;

// A closed square polyline of side 1000 at the page's upper left; its
// Region is kBox.
constexpr FDMRECT kBox{-14000, -14000, -13000, -13000};
// The middle of kBox: (-14000 - 13000) / 2 = -13500 on both axes. Selecting the square leaves the
// saved centre here, so the tests measure a shift of that centre from this point.
constexpr FDMPOINT kCentre{-13500, -13500};
// Where a line record holds its two points.
constexpr int kLineFirstAt = 16;
// A stored point takes 8 bytes, so the second one starts at 16 + 8 = 24. PointOf does not fit a
// line record, as it counts from kListPointsAt.
constexpr int kLineSecondAt = 24;

// Builds the outline clockwise on the page from the upper left corner and repeats that corner to
// close it, which makes five points. The tests rely on this order: vertex 0 is (left, top) and
// vertex 2 is the opposite corner (right, bottom).
Bytes Square(const FDMRECT& r) {
  return seltest::Polyline(
      {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}, {r.left, r.top}},
      1);
}

// Reads vertex i of a record that keeps a list of points, 8 bytes apiece. Nothing checks i against
// the number of points, so the caller must stay within the list; for Square that is 0 to 4.
FDMPOINT PointOf(const Bytes& record, int i) {
  return figures::ReadRecordPoint(record.data() + figures::kListPointsAt + 8 * i);
}

// Starts a test with two figures on the page, a selected square and an unselected line. The line
// shows whether a drag touches more than the selection. A test drives a tracker by direct calls to
// its handlers and then compares the page's records, the selection and what the owner was told.
class TransformTrackerTest : public trackertest::TrackerTest {
 protected:
  void SetUp() override {
    TrackerTest::SetUp();
    // The value Append gives is used as the figure's index in PageRecords and in the selection
    // lists, so it holds as long as nothing before the figure is removed.
    square = Append(Square(kBox));
    other = Append(figtest::Line(-10000, -10000, -9000, -10000));
    SelectCurrent({square});
  }
  // The press handler's part: the press point is the selection's reference
  // point.
  void PressAt(FDMPOINT point) {
    // Tests that call the tracker directly bypass the handler that would set this point, so the
    // move tests set it themselves before the tracker is made.
    selection->SetSlotPickPoint(CSelectionManager::kCurrentSlot, point);
  }
  // Reads the page anew and returns a copy, so a record fetched before a drag does not follow the
  // change; call it again after the release. n must be the index of an existing figure.
  Bytes Record(int n) const { return PageRecords(page)[static_cast<size_t>(n)]; }
  template <typename Tracker>
  void Drag(Tracker& tracker, FDMPOINT from, FDMPOINT to, UINT releaseKeys = 0) {
    // One whole drag in the order a tracker needs: start, press, a single move straight to the
    // target, release at the same point. releaseKeys reach the release alone, so a modifier given
    // there was not seen by the press or the move. A failed ASSERT leaves this helper but not the
    // test that called it.
    tracker.Start();
    ASSERT_EQ(tracker.OnLButtonDown(kLeft, page, from.x, from.y), 1);
    tracker.OnMouseMove(kLeft, page, to.x, to.y);
    tracker.OnLButtonUp(releaseKeys, page, to.x, to.y);
  }

  // Indexes of the two figures on the page, set anew by SetUp.
  int square = 0;
  int other = 0;
};

// Compares whole records, not just points, so undo and redo must give back the same bytes. The
// saved centre is read before the drag because the move carries it along by the same offset.
TEST_F(TransformTrackerTest, MoveGoesByThePointersOffsetAndUndoRedoReplayIt) {
  const std::vector<Bytes> before = PageRecords(page);
  const FDMPOINT centre = selection->GetSavedCentre();
  const FDMPOINT press{kBox.left, kBox.top};
  PressAt(press);
  CMoveTracker move(doc, owner.get());
  Drag(move, press, FDMPOINT{press.x + 300, press.y + 200});
  EXPECT_EQ(XY(selection->GetSavedCentre()), XY(FDMPOINT{centre.x + 300, centre.y + 200}));
  EXPECT_EQ(move.GetTrackState(), CTransformTracker::kFinished);
  // The tracker leaves its owner exactly once, and the owner is handed 0.
  EXPECT_EQ(owner->detaches, std::vector<int>{0});
  const std::vector<Bytes> moved = PageRecords(page);
  ASSERT_EQ(moved.size(), before.size());
  // Vertex 2 began at (-13000, -13000), so the offset of (300, 200) takes it to (-12700, -12800).
  EXPECT_EQ(XY(PointOf(moved[square], 2)), XY((FDMPOINT{kBox.right + 300, kBox.bottom + 200})));
  EXPECT_EQ(moved[other], before[other]);
  EXPECT_EQ(Current(), std::vector<int>{square});

  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(PageRecords(page), moved);
}

// Ctrl comes with the button's release and with nothing earlier, so the choice between moving and
// copying is made from the release keys, not from those at the press.
TEST_F(TransformTrackerTest, CtrlAtTheReleaseCopiesAndKeepsTheOriginals) {
  const std::vector<Bytes> before = PageRecords(page);
  const FDMPOINT press{kBox.left, kBox.top};
  PressAt(press);
  CMoveTracker move(doc, owner.get());
  Drag(move, press, FDMPOINT{press.x + 2000, press.y}, kCtrl);
  const std::vector<Bytes> after = PageRecords(page);
  // The copy is added behind the existing figures, so the indexes of the originals stay valid and
  // the copy is the last record. Its first vertex is at -14000 + 2000 = -12000 across.
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after[square], before[square]);
  EXPECT_EQ(XY(PointOf(after.back(), 0)), XY((FDMPOINT{kBox.left + 2000, kBox.top})));
  // The copy is the new selection; undo deletes exactly it.
  EXPECT_EQ(Current(), std::vector<int>{static_cast<int>(after.size()) - 1});
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  // Undo restores the selection too: the copy that was selected is gone, and the original square
  // is selected again.
  EXPECT_EQ(Current(), std::vector<int>{square});
}

// The modifier keys arrive as key events with the pointer at rest, and the command's offset must
// follow at once, without waiting for the next mouse move. The offset is read from the running
// command, so nothing has been applied to the page yet.
TEST_F(TransformTrackerTest, ShiftReevaluatesThePreviewWithoutAMove) {
  const FDMPOINT press{kBox.left, kBox.top};
  PressAt(press);
  CMoveTracker move(doc, owner.get());
  move.Start();
  move.OnLButtonDown(kLeft, page, press.x, press.y);
  // 700 across and 100 down: Shift takes the drag onto the horizontal.
  const FDMPOINT at{press.x + 700, press.y + 100};
  move.OnMouseMove(kLeft, page, at.x, at.y);
  // The cast is unchecked and relies on a move tracker running a CDragTransformCommand, the type
  // that has GetOffset. The pointer is used while the drag is still running.
  auto* command = static_cast<CDragTransformCommand*>(move.GetCommand());
  EXPECT_EQ(XY(command->GetOffset()), XY((FDMPOINT{700, 100})));
  move.OnKeyDown(VK_SHIFT, 1, 0, page, at.x, at.y);
  // Of the two distances 700 is the larger, so the horizontal part stays and the vertical one
  // becomes 0. Letting Shift go brings the 100 back, which shows that the pointer's real position
  // was not lost.
  EXPECT_EQ(XY(command->GetOffset()), XY((FDMPOINT{700, 0})));
  move.OnKeyUp(VK_SHIFT, 1, 0, page, at.x, at.y);
  EXPECT_EQ(XY(command->GetOffset()), XY((FDMPOINT{700, 100})));
  // Ctrl going down re-tracks the point too (a move keeps its offset).
  move.OnKeyDown(VK_CONTROL, 1, 0, page, at.x + 10, at.y);
  // The key event carries a point 10 further right than the last move, and 700 + 10 = 710 proves
  // that the tracker took the position from the event.
  EXPECT_EQ(XY(command->GetOffset()), XY((FDMPOINT{710, 100})));
  EXPECT_EQ(move.CursorForKeys(kCtrl), CTransformTracker::kCopyCursor);
  EXPECT_EQ(move.CursorForKeys(0), CTransformTracker::kMoveCursor);
  move.OnEscapeKey(0, page, 0, 0);
}

// The release far above the page ends the drag in the ordinary way, yet it must leave no undo step
// behind; otherwise the user's next undo would seem to do nothing. CanUndo is therefore compared
// with its value before the drag.
TEST_F(TransformTrackerTest, ADropOutsideTheWorkAreaDoesNothing) {
  const std::vector<Bytes> before = PageRecords(page);
  const int undoable = Manager()->CanUndo();
  const FDMPOINT press{kBox.left, kBox.top};
  PressAt(press);
  CMoveTracker move(doc, owner.get());
  // Above the page (the work area has no space around it).
  Drag(move, press, FDMPOINT{press.x, -20000});
  EXPECT_EQ(PageRecords(page), before);
  EXPECT_EQ(Manager()->CanUndo(), undoable);
  EXPECT_EQ(move.GetTrackState(), CTransformTracker::kFinished);
  EXPECT_EQ(Current(), std::vector<int>{square});
}

// Records the drag that reaches it and what the dragged data source says.
class RecordingTarget final : public IDropTarget {
 public:
  // Offers no further interface, and clears the out pointer as COM requires when a query fails.
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are fixed because the target is a local of the test: a release must never delete
  // it, and its lifetime ends with the test's scope.
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
  // The source is asked here, while the drag is running, because GetActiveDrag gives null once the
  // drag is over. The values are copied into members so that the test can check them afterwards.
  HRESULT DragEnter(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    ++enters;
    if (CFigureDataSource* source = CFigureDataSource::GetActiveDrag()) {
      sourcePage = source->m_sourcePage;
      sourceExtent = source->GetSourceExtent();
      storedExtent = source->GetStoredExtent();
    }
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  // The effect must be offered again on each pass. With DROPEFFECT_NONE at the release, OLE would
  // call DragLeave and not Drop.
  HRESULT DragOver(DWORD, POINTL, DWORD* effect) override {
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }
  HRESULT DragLeave() override { return S_OK; }
  HRESULT Drop(IDataObject*, DWORD, POINTL, DWORD* effect) override {
    ++drops;
    *effect = DROPEFFECT_COPY;
    return S_OK;
  }

  int enters = 0;
  int drops = 0;
  // Stays -1 if no active source was found on entry, so a drag that did not come from the figures
  // fails the page check.
  int16_t sourcePage = -1;
  FDMRECT sourceExtent{};
  FDMRECT storedExtent{};
};

// The drop window needs no behaviour of its own; it is there to own a place on the screen where a
// target can be registered.
LRESULT PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// Leaving the view turns the move into an OLE drag, which runs its own message loop inside
// OnMouseMove. The test cannot act during that call, so the input that ends the drag has to be
// queued before it.
TEST_F(TransformTrackerTest, APointOutsideTheViewDragsTheSelectionOutOnceAndCancelsTheMove) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = PlainWindowProc;
  wc.lpszClassName = u"BwTrackerDropWindow";
  RegisterClassExW(&wc);
  // The window covers 900 to 1000 across and 100 to 200 down on the screen, so the fed points
  // (950, 150) and (960, 150) both fall on it.
  HWND outside = CreateWindowExW(0, u"BwTrackerDropWindow", u"", WS_POPUP | WS_VISIBLE, 900, 100,
                                 100, 100, nullptr, nullptr, nullptr, nullptr);
  RecordingTarget target;
  ASSERT_EQ(RegisterDragDrop(outside, &target), S_OK);
  const std::vector<Bytes> before = PageRecords(page);
  const FDMPOINT press{kBox.left, kBox.top};
  PressAt(press);
  CMoveTracker move(doc, owner.get());
  move.Start();
  move.OnLButtonDown(kLeft, page, press.x, press.y);
  // The drag's button is down over the other window and goes up there.
  BwFeedMouseMove(950, 150);
  // The press is fed and its messages are drained first, so the button already counts as down when
  // the drag begins. The later move and release are left unread for the drag's own loop; draining
  // them here as well would leave that loop with no release to end it.
  BwFeedMouseButton(VK_LBUTTON, true);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  BwFeedMouseMove(960, 150);
  BwFeedMouseButton(VK_LBUTTON, false);
  // A document coordinate that lies at client x 10000 of the pane, far to the right, which is what
  // makes the tracker treat the pointer as outside the view.
  const int32_t far = focusPane->ClientToDocX(10000);
  EXPECT_EQ(move.OnMouseMove(kLeft, page, far, press.y), 1);
  EXPECT_EQ(target.enters, 1);
  EXPECT_EQ(target.drops, 1);
  EXPECT_EQ(target.sourcePage, page);
  EXPECT_EQ(target.sourceExtent.left, kBox.left);
  EXPECT_EQ(target.sourceExtent.right, kBox.right);
  EXPECT_EQ(target.storedExtent.left, -16384);
  // The stored extent starts at another place than the source extent but keeps its width, here
  // -13000 + 14000 = 1000.
  EXPECT_EQ(target.storedExtent.right - target.storedExtent.left, kBox.right - kBox.left);
  EXPECT_EQ(CFigureDataSource::GetActiveDrag(), nullptr);
  EXPECT_FALSE(doc->GetDropHandler()->IsSelfDrag());
  // The owner hears 1 and then 0, in that order and once each, in the course of the drag.
  EXPECT_EQ(owner->notices, (std::vector<int>{1, 0}));
  EXPECT_EQ(move.GetTrackState(), CTransformTracker::kFinished);
  EXPECT_EQ(owner->detaches, std::vector<int>{0});
  // A copy drop keeps the figures; the move itself did nothing.
  EXPECT_EQ(PageRecords(page), before);
  // The tracker has finished, so a further move outside is not handled and starts no second drag;
  // the target's count stays at 1.
  EXPECT_EQ(move.OnMouseMove(kLeft, page, far, press.y), 0);
  EXPECT_EQ(target.enters, 1);
  // OLE holds the registered target until it is revoked, so this must come before the local target
  // goes out of scope.
  RevokeDragDrop(outside);
}

// The flag for proportional scaling matters to the corner handles alone: 0 to 3 get constraint 1
// with it and 4 without. Handles 4 and 5 keep constraint 2 and handles 6 and 7 keep 3, whichever
// way the flag is set.
TEST_F(TransformTrackerTest, ResizeHandlesFixTheOppositePointUnderTheirConstraint) {
  const int32_t midX = (kBox.left + kBox.right) / 2;
  const int32_t midY = (kBox.top + kBox.bottom) / 2;
  const struct {
    int handle;
    int32_t proportional;
    FDMPOINT moving;
    FDMPOINT fixed;
    int constraint;
    LONG operationGuidance;
  } cases[] = {
      {0, 1, {kBox.right, kBox.bottom}, {kBox.left, kBox.top}, 1, 27},
      {0, 0, {kBox.right, kBox.bottom}, {kBox.left, kBox.top}, 4, 27},
      {1, 0, {kBox.left, kBox.top}, {kBox.right, kBox.bottom}, 4, 27},
      {2, 1, {kBox.right, kBox.top}, {kBox.left, kBox.bottom}, 1, 27},
      {3, 0, {kBox.left, kBox.bottom}, {kBox.right, kBox.top}, 4, 27},
      {4, 1, {kBox.right, midY}, {kBox.left, midY}, 2, 28},
      {5, 0, {kBox.left, midY}, {kBox.right, midY}, 2, 28},
      {6, 1, {midX, kBox.bottom}, {midX, kBox.top}, 3, 28},
      {7, 0, {midX, kBox.top}, {midX, kBox.bottom}, 3, 28},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    doc->SetProportionalFlag(c.proportional);
    // Cleared before the tracker is made, so the first guidance pair read below belongs to this
    // tracker and not to the case before it.
    sink->Clear();
    CResizeTracker resize(doc, owner.get(), c.handle);
    resize.Start();
    EXPECT_EQ(resize.GetState(), 4);
    resize.OnLButtonDown(kLeft, page, c.moving.x, c.moving.y);
    EXPECT_EQ(resize.GetConstraint(), c.constraint);
    EXPECT_EQ(XY(resize.GetCommand()->GetStartPoint()), XY(c.moving));
    EXPECT_EQ(XY(resize.GetCommand()->GetReferencePoint()), XY(c.fixed));
    // Indexed by the constraint: 1 gives state 5, 2 gives 6, 3 gives 7 and 4 gives 8. No case has
    // constraint 0, so the first entry is there to keep the indexes in step.
    const int states[] = {8, 5, 6, 7, 8};
    EXPECT_EQ(resize.GetState(), states[c.constraint]);
    EXPECT_EQ(GuidancePairs().front(), (std::pair<LONG, LONG>{3, c.operationGuidance}));
    // Escape ends the drag without a change, so the next handle finds the square where kBox says
    // it is.
    resize.OnEscapeKey(0, page, 0, 0);
  }
}

// The pointer makes the same drag in both cases, and the flag alone decides the result. The width
// goes from 1000 to 2000 and the height from 1000 to 1500; with the flag set, the larger ratio of
// 2 is used for both axes, so the bottom ends 1000 lower although the pointer went down 500.
TEST_F(TransformTrackerTest, ResizeScalesAboutTheFixedCornerAndRecordsTheNewCentre) {
  const struct {
    int32_t proportional;
    FDMPOINT corner;  // where (R, B) ends
  } cases[] = {
      // Free: each axis by its own ratio (2 and 1.5).
      {0, {kBox.right + 1000, kBox.bottom + 500}},
      // Proportional: the axis the pointer went relatively further on (x).
      {1, {kBox.right + 1000, kBox.bottom + 1000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.proportional);
    SelectCurrent({square});
    const std::vector<Bytes> before = PageRecords(page);
    doc->SetProportionalFlag(c.proportional);
    CResizeTracker resize(doc, owner.get(), 0);
    Drag(resize, FDMPOINT{kBox.right, kBox.bottom}, FDMPOINT{kBox.right + 1000, kBox.bottom + 500});
    const Bytes scaled = Record(square);
    EXPECT_EQ(XY(PointOf(scaled, 0)), XY((FDMPOINT{kBox.left, kBox.top})));
    EXPECT_EQ(XY(PointOf(scaled, 2)), XY(c.corner));
    const FDMPOINT centre = selection->GetSavedCentre();
    // The saved centre must be the middle of the scaled square. In the free case that is (-14000 -
    // 12000) / 2 = -13000 across and (-14000 - 12500) / 2 = -13250 down.
    EXPECT_EQ(centre.x, (kBox.left + c.corner.x) / 2);
    EXPECT_EQ(centre.y, (kBox.top + c.corner.y) / 2);
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

// Alt may go down and up while the drag runs, and the fixed point must change with it both ways.
// The command has to be given the same point as the tracker, or the preview and the result would
// scale about different places.
TEST_F(TransformTrackerTest, AltMakesTheCentreTheFixedPointUntilReleased) {
  CResizeTracker resize(doc, owner.get(), 0);
  EXPECT_EQ(resize.WantsAltKey(), 1);
  resize.Start();
  resize.OnLButtonDown(kLeft, page, kBox.right, kBox.bottom);
  resize.OnMouseMove(kLeft, page, kBox.right + 400, kBox.bottom + 400);
  resize.OnKeyDown(VK_MENU, 1, 0, page, 0, 0);
  EXPECT_EQ(XY(resize.GetFixedPoint()), XY(kCentre));
  EXPECT_EQ(XY(resize.GetCommand()->GetReferencePoint()), XY(kCentre));
  resize.OnKeyUp(VK_MENU, 1, 0, page, 0, 0);
  EXPECT_EQ(XY(resize.GetFixedPoint()), XY((FDMPOINT{kBox.left, kBox.top})));
  // Released with Alt down: the square grows about its centre.
  resize.OnKeyDown(VK_MENU, 1, 0, page, 0, 0);
  // Mouse messages carry no flag for Alt, so the tracker must remember it from the key event. The
  // corner goes from 500 to 900 off the centre, a ratio of 1.8, and the opposite corner goes 900
  // off on its own side, 400 further out than before.
  resize.OnLButtonUp(0, page, kBox.right + 400, kBox.bottom + 400);
  const Bytes scaled = Record(square);
  EXPECT_EQ(XY(PointOf(scaled, 0)), XY((FDMPOINT{kBox.left - 400, kBox.top - 400})));
  EXPECT_EQ(XY(PointOf(scaled, 2)), XY((FDMPOINT{kBox.right + 400, kBox.bottom + 400})));
}

TEST_F(TransformTrackerTest, ResizeCursorIsThirteenWithCtrlElseFourteen) {
  // Ctrl is part of the keys at the press here, and the cursor is read from the pane straight
  // after it, before any move.
  for (UINT keys : {kCtrl, 0u}) {
    CResizeTracker resize(doc, owner.get(), 0);
    resize.Start();
    resize.OnLButtonDown(kLeft | keys, page, kBox.right, kBox.bottom);
    EXPECT_EQ(activePane->GetCursorShape(), keys ? 13 : 14);
    resize.OnEscapeKey(0, page, 0, 0);
  }
  // The cursor over a handle depends on the handle's number alone, so no tracker or running drag
  // is needed to ask for it.
  EXPECT_EQ(CResizeTracker::HandleCursor(0), 8);
  EXPECT_EQ(CResizeTracker::HandleCursor(3), 7);
  EXPECT_EQ(CResizeTracker::HandleCursor(5), 10);
  EXPECT_EQ(CResizeTracker::HandleCursor(6), 9);
}

TEST_F(TransformTrackerTest, RotationTurnsAboutTheSavedCentreAndWithAltAboutTheOppositeCorner) {
  const struct {
    bool alt;
    FDMPOINT centre;
  } cases[] = {{false, kCentre}, {true, {kBox.left, kBox.top}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.alt);
    // Selecting again sets the centre afresh. The first case leaves it where the turn was made,
    // and the second one must start from the same place.
    SelectCurrent({square});  // the saved centre is the Region's centre
    EXPECT_EQ(XY(selection->GetSavedCentre()), XY(kCentre));
    const std::vector<Bytes> before = PageRecords(page);
    CRotateTracker rotate(doc, owner.get(), 0);
    rotate.Start();
    rotate.OnLButtonDown(kLeft, page, kBox.right, kBox.bottom);
    if (c.alt) rotate.OnKeyDown(VK_MENU, 1, 0, page, 0, 0);
    EXPECT_EQ(XY(rotate.GetCommand()->GetReferencePoint()), XY(c.centre));
    // A quarter turn: (R, B) goes to where the centre's offset turns by 90
    // degrees clockwise on the page.
    const FDMPOINT d{kBox.right - c.centre.x, kBox.bottom - c.centre.y};
    // About kCentre the offset is (500, 500), so the corner goes to (-14000, -13000), the square's
    // lower left. About the upper left corner the offset is (1000, 1000) and the target is
    // (-15000, -13000).
    const FDMPOINT to{c.centre.x - d.y, c.centre.y + d.x};
    rotate.OnMouseMove(kLeft, page, to.x, to.y);
    ASSERT_NE(rotate.GetGuide(), nullptr);
    rotate.OnLButtonUp(0, page, to.x, to.y);
    EXPECT_EQ(XY(PointOf(Record(square), 2)), XY(to));
    // The saved centre ends at the point the turn was made about. With Alt that is the corner, not
    // the middle of the turned square.
    EXPECT_EQ(XY(selection->GetSavedCentre()), XY(c.centre));
    Manager()->Undo(0);
    EXPECT_EQ(PageRecords(page), before);
  }
}

// The edge opposite the handle stays fixed and the dragged edge goes the whole way, so points
// between them go in proportion to their distance from the fixed edge. With handle 2 the right
// edge goes down 400, and the centre, halfway across, goes down 200.
TEST_F(TransformTrackerTest, ShearHandlesPassTheirConstraintAndCarryTheSavedCentre) {
  const int32_t midX = (kBox.left + kBox.right) / 2;
  const int32_t midY = (kBox.top + kBox.bottom) / 2;
  const struct {
    int handle;
    FDMPOINT moving;
    int constraint;
    FDMPOINT to;
    FDMPOINT centre;  // the saved centre afterwards
  } cases[] = {
      // Handle 0 pulled 200 right: the centre, halfway down, goes 100.
      {0, {midX, kBox.bottom}, 1, {midX + 200, kBox.bottom}, {kCentre.x + 100, kCentre.y}},
      {1, {midX, kBox.top}, 1, {midX + 200, kBox.top}, {kCentre.x + 100, kCentre.y}},
      {2, {kBox.right, midY}, 2, {kBox.right, midY + 400}, {kCentre.x, kCentre.y + 200}},
      {3, {kBox.left, midY}, 2, {kBox.left, midY + 400}, {kCentre.x, kCentre.y + 200}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    SelectCurrent({square});
    CShearTracker shear(doc, owner.get(), c.handle);
    shear.Start();
    shear.OnLButtonDown(kLeft, page, c.moving.x, c.moving.y);
    EXPECT_EQ(shear.GetConstraint(), c.constraint);
    EXPECT_EQ(shear.GetState(), 10);
    shear.OnMouseMove(kLeft, page, c.to.x, c.to.y);
    shear.OnLButtonUp(0, page, c.to.x, c.to.y);
    EXPECT_EQ(XY(selection->GetSavedCentre()), XY(c.centre));
    // Puts the square back upright; the handle positions in the next case are taken from kBox.
    Manager()->Undo(0);
  }
}

// A shear divides the pointer's way by the distance from the fixed line to the handle. That
// distance is 0 here, so there is no usable ratio, and the drag of 500 along the line must leave
// both the record and the saved centre as they were.
TEST_F(TransformTrackerTest, ShearOfASelectionWithoutHeightOrWidthKeepsTheSavedCentre) {
  const int flat = Append(figtest::Line(-12000, -12000, -11000, -12000));
  const int upright = Append(figtest::Line(-12000, -12000, -12000, -11000));
  const struct {
    int figure;
    int handle;
    FDMPOINT from;
    FDMPOINT to;
  } cases[] = {
      // Without height the horizontal handles sit on the fixed line.
      {flat, 0, {-11500, -12000}, {-11000, -12000}},
      {flat, 1, {-11500, -12000}, {-11000, -12000}},
      // Without width the vertical ones do.
      {upright, 2, {-12000, -11500}, {-12000, -11000}},
      {upright, 3, {-12000, -11500}, {-12000, -11000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    SelectCurrent({c.figure});
    const FDMPOINT centre = selection->GetSavedCentre();
    const std::vector<Bytes> before = PageRecords(page);
    CShearTracker shear(doc, owner.get(), c.handle);
    Drag(shear, c.from, c.to);
    EXPECT_EQ(XY(selection->GetSavedCentre()), XY(centre));
    EXPECT_EQ(PageRecords(page), before);
  }
}

// The line has no extent on one axis, so no ratio can be formed there and the other axis must
// supply it. The flat line goes from 1000 to 2000 long, a ratio of 2, and the 100 the pointer
// strays downwards has no effect on the end point.
TEST_F(TransformTrackerTest, AProportionalCornerResizeOfALineWithoutHeightOrWidthScalesItsLength) {
  const int flat = Append(figtest::Line(-12000, -12000, -11000, -12000));
  const int upright = Append(figtest::Line(-12000, -12000, -12000, -11000));
  const struct {
    int figure;
    FDMPOINT from;
    FDMPOINT to;
    FDMPOINT end;  // where the moving end lands
  } cases[] = {
      // Doubled along the only axis it has, whatever the pointer does across.
      {flat, {-11000, -12000}, {-10000, -11900}, {-10000, -12000}},
      {upright, {-12000, -11000}, {-11900, -10000}, {-12000, -10000}},
  };
  doc->SetProportionalFlag(1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.figure);
    SelectCurrent({c.figure});
    CResizeTracker resize(doc, owner.get(), 0);
    Drag(resize, c.from, c.to);
    const Bytes scaled = Record(c.figure);
    // The end opposite the handle is the fixed point and must not move for either line.
    EXPECT_EQ(XY(figures::ReadRecordPoint(scaled.data() + kLineFirstAt)),
              XY((FDMPOINT{-12000, -12000})));
    EXPECT_EQ(XY(figures::ReadRecordPoint(scaled.data() + kLineSecondAt)), XY(c.end));
  }
}

TEST_F(TransformTrackerTest, ADragToTheFarthestCoordinatesChangesNothingThatUndoCannotGiveBack) {
  // With these limits even a plain difference leaves the 32-bit range: 2147483647 + 14000 is
  // 2147497647. They show how the trackers cope with offsets, ratios and products far beyond the
  // page.
  constexpr int32_t kFar = std::numeric_limits<int32_t>::max();
  constexpr int32_t kNear = std::numeric_limits<int32_t>::min();
  const int32_t midX = (kBox.left + kBox.right) / 2;
  const int32_t midY = (kBox.top + kBox.bottom) / 2;
  const std::vector<Bytes> before = PageRecords(page);
  const struct {
    const char* name;
    // A function and not a tracker, because a tracker serves one drag and the loop below needs a
    // fresh one for each of the three targets.
    std::function<std::unique_ptr<CTransformTracker>()> make;
    FDMPOINT from;
  } trackers[] = {
      {"resize",
       [&] { return std::make_unique<CResizeTracker>(doc, owner.get(), 0); },
       {kBox.right, kBox.bottom}},
      {"edge",
       [&] { return std::make_unique<CResizeTracker>(doc, owner.get(), 4); },
       {kBox.right, midY}},
      {"rotate",
       [&] { return std::make_unique<CRotateTracker>(doc, owner.get(), 0); },
       {kBox.right, kBox.bottom}},
      {"shear",
       [&] { return std::make_unique<CShearTracker>(doc, owner.get(), 0); },
       {midX, kBox.bottom}},
      {"vertical shear",
       [&] { return std::make_unique<CShearTracker>(doc, owner.get(), 2); },
       {kBox.right, midY}},
  };
  for (const auto& t : trackers) {
    for (const FDMPOINT to :
         {FDMPOINT{kFar, kFar}, FDMPOINT{kNear, kNear}, FDMPOINT{kFar, kNear}}) {
      SCOPED_TRACE(testing::Message() << t.name << " to " << to.x << ", " << to.y);
      SelectCurrent({square});
      const FDMPOINT centre = selection->GetSavedCentre();
      const size_t detaches = owner->detaches.size();
      // Made outside the try block, so that its state can still be examined after an exception has
      // left the drag.
      std::unique_ptr<CTransformTracker> tracker = t.make();
      // A result the figure store cannot hold may be refused by an
      // exception; the drag then ends as a cancel does.
      try {
        Drag(*tracker, t.from, to);
      } catch (const CSprException&) {
        // A refused result must leave the selection alone, just as a cancelled drag does.
        EXPECT_EQ(Current(), std::vector<int>{square});
      }
      // Whether the drag was applied, ignored or refused, the tracker must have ended, left its
      // owner once and given back the ordinary accelerators. One left half open would keep taking
      // input.
      EXPECT_EQ(tracker->GetTrackState(), CTransformTracker::kFinished);
      EXPECT_EQ(owner->detaches.size(), detaches + 1);
      EXPECT_EQ(AcceleratorTable(), CModeTracker::kOrdinaryAccelerators);
      // Both outcomes are allowed. If the records changed, a single undo must restore them; if
      // they did not, the saved centre must not have moved either.
      if (PageRecords(page) != before) {
        Manager()->Undo(0);
      } else {
        EXPECT_EQ(XY(selection->GetSavedCentre()), XY(centre));
      }
      EXPECT_EQ(PageRecords(page), before);
    }
  }
}

TEST_F(TransformTrackerTest, EscapeOrTheRightButtonCancelsWithTheHandlesBack) {
  // The zoom and position are settled and painted first, because the pixel conversions and the
  // pictures compared below depend on them.
  ASSERT_EQ(panetest::ShowPageCorner(activePane, CEditPane::kSpecialZoomActualSize), 1);
  UpdateWindow(view->m_hWnd);
  InvalidateRect(activePane->m_hWnd, nullptr, TRUE);
  UpdateWindow(activePane->m_hWnd);
  // A square in the middle of the pane, so that the preview and the handles
  // show.
  auto at = [&](int x, int y) {
    // Turns pane pixels into document units with the pane's present zoom and position.
    return FDMPOINT{activePane->ClientToDocX(x), activePane->ClientToDocY(y)};
  };
  const FDMPOINT topLeft = at(120, 80);
  const FDMPOINT bottomRight = at(200, 160);
  const int shownSquare =
      Append(Square(FDMRECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}));
  SelectCurrent({shownSquare});
  selection->ShowFeedback(CSelectionManager::kHandleFeedback, 1);
  selection->UpdateSelectionDisplay();
  // The picture with the handles showing and no drag running. A cancel must bring the pane back to
  // exactly this.
  const overlaytest::PanePicture shown = overlaytest::TakePicture(activePane);
  const std::vector<Bytes> before = PageRecords(page);
  const FDMPOINT to = at(150, 110);
  for (bool right : {false, true}) {
    SCOPED_TRACE(right);
    // Cleared for each round, so that the count of menu events at the end reflects this round's
    // cancel alone.
    doc->EventState().swallowShortcutMenu = 0;
    PressAt(topLeft);
    CMoveTracker move(doc, owner.get());
    move.Start();
    ASSERT_EQ(move.OnLButtonDown(kLeft, page, topLeft.x, topLeft.y), 1);
    move.OnMouseMove(kLeft, page, to.x, to.y);
    ASSERT_EQ(move.GetTrackState(), CTransformTracker::kDragging);
    // Proves that the preview really is drawn; without this, the comparison after the cancel could
    // pass with nothing ever having changed on the screen.
    EXPECT_NE(overlaytest::TakePicture(activePane), shown);
    if (right) {
      EXPECT_EQ(move.OnRButtonDown(2, page, to.x, to.y), 1);
    } else {
      EXPECT_EQ(move.OnEscapeKey(0, page, 0, 0), 1);
    }
    EXPECT_EQ(move.GetTrackState(), CTransformTracker::kFinished);
    EXPECT_EQ(overlaytest::TakePicture(activePane), shown);
    EXPECT_EQ(PageRecords(page), before);
    EXPECT_EQ(Current(), std::vector<int>{shownSquare});
    sink->Clear();
    // The right button that cancelled the drag must not also open the shortcut menu, so the
    // request that follows is swallowed. After Escape no button was used, and the request must get
    // through to the host.
    doc->FireShortcutMenuRequired(304, 10, 10, 0);
    EXPECT_EQ(sink->CountOf(kShortcutMenuEvent), right ? 0u : 1u);
  }
}

TEST_F(TransformTrackerTest, MirrorFlipsAboutTheVerticalAxisThroughThePointer) {
  const std::vector<Bytes> before = PageRecords(page);
  ReferenceTransformOptions options;
  // The point (0, 0) given here does not set the axis: the results below follow from where the
  // pointer is released.
  CMirrorTracker mirror(doc, owner.get(), 1, FDMPOINT{0, 0}, options);
  mirror.Start();
  mirror.OnLButtonDown(kLeft, page, kBox.right, kBox.top);
  EXPECT_EQ(mirror.GetState(), 11);
  // The guide exists from the press on, before any move.
  ASSERT_NE(mirror.GetGuide(), nullptr);
  mirror.OnMouseMove(kLeft, page, kBox.right + 100, kBox.top);
  mirror.OnLButtonUp(0, page, kBox.right + 100, kBox.top);
  // Mirrored about x = R + 100: the left edge, 1100 before the axis, lands
  // 1100 beyond it.
  const Bytes mirrored = Record(square);
  EXPECT_EQ(XY(PointOf(mirrored, 0)), XY((FDMPOINT{kBox.right + 1200, kBox.top})));
  // The saved centre is mirrored along with the figure: it lies 600 before the axis at -12900, so
  // it lands 600 beyond it at -12300, which is 700 right of the old right edge.
  EXPECT_EQ(XY(selection->GetSavedCentre()), XY((FDMPOINT{kBox.right + 700, kCentre.y})));
  Manager()->Undo(0);
  EXPECT_EQ(PageRecords(page), before);
  Manager()->Redo();
  EXPECT_EQ(Record(square), mirrored);
}

TEST_F(TransformTrackerTest, ReferenceTrackersWorkAboutTheModesCentre) {
  ReferenceTransformOptions options;
  // Cleared once for both trackers, as the last check reads their guidance as one list in the
  // order they were started.
  sink->Clear();
  CReferenceRotateTracker rotate(doc, owner.get(), FDMPOINT{kBox.left, kBox.top}, options);
  // A quarter turn about the upper left corner: (R, B), 1000 right of and
  // below it, goes to 1000 left of and below it.
  const FDMPOINT turned{kBox.left - 1000, kBox.top + 1000};
  Drag(rotate, FDMPOINT{kBox.right, kBox.bottom}, turned);
  EXPECT_EQ(XY(PointOf(Record(square), 2)), XY(turned));
  // Takes the turn back, so the scale starts from the square at kBox.
  Manager()->Undo(0);
  // Keep the figures: the scale about the centre makes a copy.
  options.remain = 1;
  const size_t count = PageRecords(page).size();
  CReferenceScaleTracker scale(doc, owner.get(), FDMPOINT{kBox.left, kBox.top}, options);
  Drag(scale, FDMPOINT{kBox.right, kBox.bottom}, FDMPOINT{kBox.right + 1000, kBox.bottom + 1000});
  const std::vector<Bytes> after = PageRecords(page);
  // The copy is the last record, and with a ratio of 2 about the upper left corner its far corner
  // is 1000 further out on both axes.
  ASSERT_EQ(after.size(), count + 1);
  EXPECT_EQ(XY(PointOf(after.back(), 2)), XY((FDMPOINT{kBox.right + 1000, kBox.bottom + 1000})));
  EXPECT_EQ(GuidancePairs(), (std::vector<std::pair<LONG, LONG>>{{3, 21}, {3, 26}}));
}

// A started tracker reports the armed state until the press, its own dragging state during the
// drag, and the armed state again after Escape.
TEST_F(TransformTrackerTest, EachTrackerStartsWithItsGuidanceAndReportsItsStates) {
  const ReferenceTransformOptions options;
  const FDMPOINT corner{kBox.left, kBox.top};
  const FDMPOINT press{kBox.right, kBox.bottom};
  const struct {
    const char* name;
    // Construction is put off to the loop, so the tracker is made after the selection and press
    // point are set and the sink is cleared.
    std::function<std::unique_ptr<CTransformTracker>()> make;
    LONG operationGuidance;
    int dragging;  // the state while dragging (4 while armed)
  } cases[] = {
      {"move", [&] { return std::make_unique<CMoveTracker>(doc, owner.get()); }, 23, 2},
      {"reference move",
       [&] { return std::make_unique<CReferenceMoveTracker>(doc, owner.get(), corner, options); },
       21, 2},
      {"text frame move", [&] { return std::make_unique<CTextFrameMoveTracker>(doc, owner.get()); },
       21, 2},
      {"rotate", [&] { return std::make_unique<CRotateTracker>(doc, owner.get(), 0); }, 29, 9},
      {"reference rotate",
       [&] { return std::make_unique<CReferenceRotateTracker>(doc, owner.get(), corner, options); },
       21, 9},
      {"shear", [&] { return std::make_unique<CShearTracker>(doc, owner.get(), 0); }, 28, 10},
      {"reference shear",
       [&] { return std::make_unique<CReferenceShearTracker>(doc, owner.get(), corner, options); },
       62, 10},
      {"mirror",
       [&] { return std::make_unique<CMirrorTracker>(doc, owner.get(), 1, corner, options); }, 21,
       11},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SelectCurrent({square});
    PressAt(press);
    sink->Clear();
    std::unique_ptr<CTransformTracker> tracker = c.make();
    tracker->Start();
    // The whole list is compared, so a tracker that sent its guidance twice, or sent another pair
    // with it, would fail.
    EXPECT_EQ(GuidancePairs(), (std::vector<std::pair<LONG, LONG>>{{3, c.operationGuidance}}));
    EXPECT_EQ(tracker->GetState(), CMouseMode::kStateDraggingOther);
    ASSERT_EQ(tracker->OnLButtonDown(kLeft, page, press.x, press.y), 1);
    EXPECT_EQ(tracker->GetState(), c.dragging);
    EXPECT_EQ(tracker->OnEscapeKey(0, page, 0, 0), 1);
    EXPECT_EQ(tracker->GetState(), CMouseMode::kStateDraggingOther);
  }
}

}  // namespace
