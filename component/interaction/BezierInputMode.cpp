/*
 * Builds a new Bezier curve from presses and drags, one anchor at a time. BeginCurve and
 * PlaceAnchor put the new anchor in pending_, DragHandle shapes its handles, and Settle moves it
 * to anchors_ when the button goes up; the mode then waits in kMoving for the next press. Preview
 * rewrites the curve record from those anchors at every step, and FinishCurve writes the final
 * record and hands it over. Keys follow the same path by calling the mouse handlers, so the order
 * of press, drag and release holds for them too. Handles are offsets from their anchor.
 */
#include "interaction/BezierInputMode.h"

#include <cmath>

#include "figures/FigureRecord.h"
#include "geometry/LineGeometry.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/services/UserFeedback.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Window.h"

namespace {

constexpr int kCurveKind = static_cast<int>(shared::FigureKind::Bezier);
constexpr int kCurveDrawMode = 1;
// Guidance and operation guidance of the steps.
constexpr LONG kPlacingGuidance = 18;
constexpr LONG kDraggingGuidance = 19;
constexpr LONG kFirstHandleOperation = 21;
constexpr LONG kNextAnchorOperation = 44;
// After an anchor with an in-handle and no out-handle: Alt may continue
// its tangent.
constexpr LONG kTangentHintOperation = 54;
constexpr LONG kPairOperation = 51;
constexpr LONG kTangentOperation = 53;
// The high nibble of the tangent anchor's type.
constexpr uint8_t kTangentTypeNibble = 0x60;

bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }
bool IsZero(FDMPOINT offset) { return offset.x == 0 && offset.y == 0; }
FDMPOINT Minus(FDMPOINT a, FDMPOINT b) { return FDMPOINT{a.x - b.x, a.y - b.y}; }
FDMPOINT Negated(FDMPOINT a) { return FDMPOINT{-a.x, -a.y}; }
FDMPOINT Plus(FDMPOINT a, FDMPOINT b) { return FDMPOINT{a.x + b.x, a.y + b.y}; }
// Widened to double before multiplying, since products of document coordinates can pass 32 bits.
double Dot(FDMPOINT a, FDMPOINT b) {
  return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y;
}

// The point on the ray from origin through the direction's end nearest to
// p; origin itself when p lies behind it.
FDMPOINT OnRay(FDMPOINT origin, FDMPOINT direction, FDMPOINT p) {
  FDMPOINT foot = origin;
  // From origin (0,0) with direction (10,0), the point (4,3) gives (4,0). For (-4,3) the foot is
  // (-4,0), the dot product is negative and the origin is returned. A zero direction also gives
  // the origin.
  if (IsZero(direction) || !ProjectPointOnLine(origin, Plus(origin, direction), p, &foot) ||
      Dot(Minus(foot, origin), direction) < 0) {
    return origin;
  }
  return foot;
}

}  // namespace

CBezierInputMode::CBezierInputMode(CDravDoc* document) : CFigureInputMode(document, 0) {}

CBezierInputMode::~CBezierInputMode() = default;

BOOL CBezierInputMode::BeginMode() {
  curve_ = std::make_unique<CBezierFigure>();
  Bind(curve_.get());
  ShowIdleGuidance();
  return CFigureInputMode::BeginMode();
}

void CBezierInputMode::ShowIdleGuidance() {
  ShowGuidancePair(kIdleGuidance, kIdleOperationGuidance);
}

void CBezierInputMode::ShowGuidancePair(int guidance, int operation) {
  GetDocument()->FireGuidance(guidance);
  GetDocument()->FireOperationGuidance(operation);
}

bool CBezierInputMode::GetSnapReference(POINT* reference) {
  if (IsIdle()) return false;
  // While the first anchor's handle is dragged it is the only anchor.
  const FDMPOINT last = anchors_.empty() ? pending_.point : anchors_.back().point;
  *reference = POINT{last.x, last.y};
  return true;
}

int CBezierInputMode::OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  // Alt is handled by this mode; other keys go to the base class. OnEnterKey relies on mouseMoved_
  // to tell whether the cursor has left the last anchor, so a redraw caused by a key must not set
  // it.
  if (key != VK_MENU) {
    // The base redraws through OnMouseMove; a key is no mouse movement.
    const bool moved = mouseMoved_;
    const int result = CFigureInputMode::OnKeyDown(key, repeat, flags, page, x, y);
    mouseMoved_ = moved;
    return result;
  }
  // Repeats of a held Alt are dropped, so one press causes one redraw.
  if ((flags & kRepeatedKeyFlag) || altHeld_) return 0;
  altHeld_ = true;
  // Goes to Track and not to OnMouseMove, so the preview changes at once without counting as a
  // mouse movement.
  return Track(keys_, FDMPOINT{x, y});
}

int CBezierInputMode::OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  if (key != VK_MENU) {
    const bool moved = mouseMoved_;
    const int result = CFigureInputMode::OnKeyUp(key, repeat, flags, page, x, y);
    mouseMoved_ = moved;
    return result;
  }
  altHeld_ = false;
  // Forgotten here so that the next Alt press measures the in-handle afresh.
  keptLength_ = -1;
  return Track(keys_, FDMPOINT{x, y});
}

int CBezierInputMode::WantsAltKey() {
  // Alt has a meaning in these states: it continues the tangent while the next anchor is sought,
  // and keeps the in-handle's length during a drag.
  return state_ == kMoving || state_ == kDraggingHandle || state_ == kDraggingPair ? 1 : 0;
}

void CBezierInputMode::MoveCursorTo(FDMPOINT point) const {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane) return;
  // SetCursorPos takes screen pixels, so the document point goes through client coordinates first.
  POINT pixel{pane->DocToClientX(point.x), pane->DocToClientY(point.y)};
  ClientToScreen(pane->m_hWnd, &pixel);
  SetCursorPos(pixel.x, pixel.y);
}

int CBezierInputMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  if (IsIdle()) return 0;
  mouseMoved_ = true;
  return Track(keys, FDMPOINT{x, y});
}

int CBezierInputMode::Track(UINT keys, FDMPOINT p) {
  if (IsIdle()) return 0;
  // Closing needs at least two anchors already placed; with one, Ctrl does not offer it.
  const bool closes = (keys & kCtrlKey) && anchors_.size() > 1;
  if (CEditPane* pane = GetDocument()->GetActiveViewPane())
    pane->SetCursorShape(state_ == kMoving && closes ? kCloseCursor : kDrawingCursor);
  if (state_ == kMoving) {
    bool tangent = false;
    bool closing = false;
    // The preview throws both answers away. Only PlaceAnchor stores closing_, so moving with Ctrl
    // held does not commit the curve to closing.
    Preview(PlacementPoint(keys, p, &tangent, &closing));
    return 1;
  }
  DragHandle(keys, p);
  return 1;
}

int CBezierInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (IsIdle()) {
    // The first anchor's handle reaches the cursor at once, also when Ctrl
    // started the curve at the last input point.
    const int result = BeginCurve(keys, page, FDMPOINT{x, y});
    if (result) Track(keys, FDMPOINT{x, y});
    return result;
  }
  // A press while a handle is being dragged is ignored.
  if (state_ != kMoving) return 0;
  // This press may finish the curve, so the mode can be idle afterwards even though the call
  // succeeded.
  const int result = PlaceAnchor(keys, page, FDMPOINT{x, y});
  // The press put the cursor on the placed anchor: the handles start there.
  if (result && !IsIdle()) Track(keys, pending_.point);
  return result;
}

int CBezierInputMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  if (state_ != kDraggingHandle && state_ != kDraggingPair) return 0;
  // Only a movement with Ctrl breaks the pair, not the release.
  DragHandle(keys, FDMPOINT{x, y}, false);
  // Settle leaves the mode waiting for the next anchor, and the Track after it draws the segment
  // towards the cursor. If the curve was closed and finished, Track finds the mode idle and does
  // nothing.
  const int result = Settle(keys, page);
  Track(keys, FDMPOINT{x, y});
  return result;
}

int CBezierInputMode::OnRButtonDown(UINT keys, int, int32_t x, int32_t y) {
  FDMPOINT cursor{x, y};
  // StepBack may move the cursor and reports where it went; the preview must continue from there
  // and not from the place of the click.
  const int result = StepBack(&cursor);
  Track(keys, cursor);
  return result;
}

int CBezierInputMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  const int result = OnRButtonDown(modifiers, page, x, y);
  // StepBack asks for the shortcut menu of a right click to be swallowed. A key brings up no such
  // menu, so the request is taken back before it can affect a later click.
  GetDocument()->EventState().swallowShortcutMenu = 0;
  return result;
}

int CBezierInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (IsIdle()) return BeginCurve(modifiers, page, FDMPOINT{x, y});
  if (state_ == kMoving) {
    // Without a mouse movement since the last anchor the cursor still
    // stands on it: the curve ends there.
    if (mouseMoved_) {
      // A press and release at one place add the anchor under the cursor, and the curve is then
      // finished below. The press may already have finished it, hence the idle test at the end.
      OnLButtonDown(modifiers, page, x, y);
      OnLButtonUp(modifiers, page, x, y);
    }
  } else {
    // Ctrl would break the handle pair in the movement that follows, so it is masked out.
    const UINT keys = modifiers & ~kCtrlKey;
    OnMouseMove(keys, page, x, y);
    OnLButtonUp(keys, page, x, y);
  }
  return IsIdle() ? 1 : FinishCurve(page);
}

// Space stands for the mouse button: the first stroke presses and the next one releases.
int CBezierInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (IsIdle() || state_ == kMoving) return OnLButtonDown(modifiers, page, x, y);
  OnMouseMove(modifiers, page, x, y);
  return OnLButtonUp(modifiers, page, x, y);
}

int CBezierInputMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (IsIdle()) {
    NotifyHostUnlessInternal(kCancelNotice);
    return 0;
  }
  // Anchors and Alt state are dropped here so that nothing of this gesture reaches the next curve.
  // Settle also comes this way when memory runs out.
  anchors_.clear();
  altHeld_ = false;
  keptLength_ = -1;
  CancelGesture();
  return 1;
}

int CBezierInputMode::BeginCurve(UINT keys, int page, FDMPOINT point) {
  GetSelectionManager()->HideSelectionOverlay();
  bool continued = false;
  const FDMPOINT start = StartPoint(keys, point, &continued);
  SetLastInputPoint(start);
  anchors_.clear();
  pending_ = CurveAnchor{start, {}, {}, kSmoothAnchor};
  lastPress_ = start;
  closing_ = broken_ = mirrored_ = freshlyPlaced_ = mouseMoved_ = false;
  // A gesture ended by Esc may have left a sliding or single handle: the
  // first anchor's handles are a mirrored pair.
  handleMode_ = kMirroredHandles;
  keptLength_ = -1;
  curve_->InitRecord(kCurveKind);
  DestroyOverlays();
  page_ = static_cast<int16_t>(page);
  Overlay(kStartMarker) = MarkPoint(page, start);
  Overlay(kCurveOverlay) = ShowFigure(page, curve_.get(), kCurveDrawMode);
  // Set before the overlays and the preview, since both show pending_ only when the state is not
  // kMoving.
  state_ = kDraggingHandle;
  ShowAnchorOverlays();
  StartFeedback(kFirstHandleOperation, true, kDraggingGuidance);
  Preview(start);
  return 1;
}

// Needs at least one settled anchor. Alt's tangent is tried first, then closing with Ctrl, and the
// ordinary constraint applies when neither holds.
FDMPOINT CBezierInputMode::PlacementPoint(UINT keys, FDMPOINT point, bool* tangent,
                                          bool* closing) const {
  *tangent = *closing = false;
  const CurveAnchor& last = anchors_.back();
  if (altHeld_ && anchors_.size() > 1 && !IsZero(last.in) && IsZero(last.out)) {
    // The curve goes on along the tangent it arrived with.
    *tangent = true;
    // With the last anchor at (10,10) and its in-handle (-5,0), the ray runs to the right: a
    // cursor at (20,13) places the anchor at (20,10).
    return OnRay(last.point, Negated(last.in), point);
  }
  if ((keys & kCtrlKey) && anchors_.size() > 1) {
    *closing = true;
    return anchors_.front().point;
  }
  ConstrainPoint(keys, last.point, &point);
  return point;
}

int CBezierInputMode::PlaceAnchor(UINT keys, int page, FDMPOINT point) {
  const bool fresh = freshlyPlaced_;
  // Cleared by whatever press comes next, so only the press directly after a settled anchor can
  // count as the second one.
  freshlyPlaced_ = false;
  const FDMPOINT last = anchors_.back().point;
  // A second press on the last anchor finishes.
  if (fresh && Same(point, lastPress_) && anchors_.size() > 1) return FinishCurve(page);
  bool tangent = false;
  // Writes closing_ straight away, so the refusal below has to clear it again.
  const FDMPOINT p = PlacementPoint(keys, point, &tangent, &closing_);
  if (Same(p, last) && anchors_.size() > 1) return FinishCurve(page);
  // Refuses an anchor beyond the limit, and one on top of the sole anchor, which would give a
  // curve without extent.
  if (static_cast<int>(anchors_.size()) >= kMaxAnchors || Same(p, last)) {
    closing_ = false;
    BeepForKind(kBeepDefault);
    return 0;
  }
  pending_ = CurveAnchor{p, {}, {}, tangent ? kTangentAnchor : kSmoothAnchor};
  lastPress_ = point;
  broken_ = mirrored_ = false;
  handleMode_ = kMirroredHandles;
  keptLength_ = -1;
  // With the cursor on the anchor the drag starts from zero handles; otherwise the distance by
  // which the point was constrained would at once become a handle.
  MoveCursorTo(p);
  ShowGuidancePair(kDraggingGuidance, tangent ? kTangentOperation : kPairOperation);
  state_ = tangent ? kDraggingHandle : kDraggingPair;
  freshlyPlaced_ = true;
  ShowAnchorOverlays();
  Preview(p);
  return 1;
}

void CBezierInputMode::DragHandle(UINT keys, FDMPOINT cursor, bool moving) {
  if (moving && state_ == kDraggingPair && (keys & kCtrlKey) && !closing_) {
    // The pair breaks: the in-handle stays where it was and the out-handle
    // is dragged on its own.
    broken_ = true;
    handleMode_ = kOneHandle;
    state_ = kDraggingHandle;
    ShowGuidancePair(kDraggingGuidance, kPairOperation);
  }
  // Must run before the out-handle is taken: it can move the cursor point and also settles
  // handleMode_, which the branches below read.
  ConstrainHandleEnd(keys, &cursor);
  pending_.out = Minus(cursor, pending_.point);
  if (state_ == kDraggingPair) {
    if (handleMode_ == kMirroredHandles) pending_.in = OppositeHandle();
  } else if (anchors_.empty()) {
    // The first anchor's in-handle is the negative of its out-handle.
    pending_.in = Negated(pending_.out);
  } else if (handleMode_ == kMirroredHandles) {
    // Remembers that the in-handle was mirrored without Alt at some time in this drag; SettledType
    // then no longer makes it a tangent anchor.
    mirrored_ = mirrored_ || !altHeld_;
    pending_.in = OppositeHandle();
  }
  FollowHandles();
  Preview(cursor);
}

CModeOverlay* CBezierInputMode::ShowHandles(const CurveAnchor& anchor) {
  // Handles are stored as offsets but drawn at document points. One of zero length is hidden, as
  // it would lie on the anchor.
  return GetOverlayManager()->CreateHandleOverlay(
      page_, anchor.point, Plus(anchor.point, anchor.in), Plus(anchor.point, anchor.out),
      IsZero(anchor.in) ? 0 : 1, IsZero(anchor.out) ? 0 : 1, 1);
}

void CBezierInputMode::ShowAnchorOverlays() {
  CModeOverlayManager* overlays = GetOverlayManager();
  // The set of anchors shown changes with the state, so these overlays are removed and built anew;
  // during a drag FollowHandles moves the existing ones instead.
  for (size_t slot :
       {kLastMarker, kPreviousMarker, kCurrentHandles, kPreviousHandles, kFirstHandles}) {
    if (Overlay(slot)) overlays->DestroyOverlay(&Overlay(slot));
  }
  const size_t n = anchors_.size();
  const bool moving = state_ == kMoving;
  // While moving, the last settled anchor is the current one; during a drag it is the pending
  // anchor, and the last settled one becomes the previous.
  const CurveAnchor* current = moving ? (n > 0 ? &anchors_[n - 1] : nullptr) : &pending_;
  const CurveAnchor* previous =
      moving ? (n > 1 ? &anchors_[n - 2] : nullptr) : (n > 0 ? &anchors_[n - 1] : nullptr);
  if (current) {
    Overlay(kLastMarker) = overlays->CreateAnchorOverlay(page_, current->point, 1, 1);
    Overlay(kCurrentHandles) = ShowHandles(*current);
  }
  if (previous) {
    Overlay(kPreviousMarker) = overlays->CreateAnchorOverlay(page_, previous->point, 1, 1);
    Overlay(kPreviousHandles) = ShowHandles(*previous);
  }
  if (closing_ && n > 0) Overlay(kFirstHandles) = ShowHandles(anchors_.front());
}

void CBezierInputMode::FollowHandles() {
  CModeOverlay* handles = Overlay(kCurrentHandles);
  if (!handles) return;
  CModeOverlayManager* overlays = GetOverlayManager();
  overlays->SetHandleOverlayPoints(handles, Plus(pending_.point, pending_.in),
                                   Plus(pending_.point, pending_.out));
  overlays->SetHandleOverlayVisibility(handles, IsZero(pending_.in) ? 0 : 1,
                                       IsZero(pending_.out) ? 0 : 1);
  overlays->SetHandleOverlayLocked(handles, handleMode_ == kOneHandle ? 1 : 0);
  overlays->RedrawOverlay(handles);
}

void CBezierInputMode::ConstrainHandleEnd(UINT keys, FDMPOINT* end) {
  // The first anchor's handles stay a mirrored pair.
  const bool firstAnchor = state_ == kDraggingHandle && anchors_.empty();
  if ((state_ == kDraggingHandle && !firstAnchor) || closing_) {
    // Ctrl frees the out-handle. When Ctrl is let go, the handle slides along the ray it had at
    // that moment, which works because pending_.out still holds the value from before this
    // movement. Alt turns a sliding handle back into a pair.
    if (keys & kCtrlKey) {
      if (handleMode_ != kOneHandle) broken_ = true;
      handleMode_ = kOneHandle;
    } else if (handleMode_ != kMirroredHandles) {
      if (handleMode_ == kOneHandle) slideThrough_ = Plus(pending_.point, pending_.out);
      handleMode_ = kSlidingHandle;
    }
    if (altHeld_ && handleMode_ != kOneHandle) handleMode_ = kMirroredHandles;
  }
  // Shift overrides the sliding ray: the handle end snaps around the anchor in whatever direction
  // is nearest.
  if (keys & kShiftKey) {
    SnapPointTo45Degrees(end, pending_.point);
    return;
  }
  if (handleMode_ == kSlidingHandle) {
    *end = OnRay(pending_.point, Minus(slideThrough_, pending_.point), *end);
  } else {
    ConstrainPoint(keys, pending_.point, end);
  }
}

FDMPOINT CBezierInputMode::OppositeHandle() {
  // Without Alt the in-handle is the exact mirror, length included.
  if (!altHeld_) return Negated(pending_.out);
  // Measured once and kept for as long as Alt is held. Measuring again at each movement would
  // shrink the handle little by little, since the coordinates below are cut to whole numbers.
  if (keptLength_ < 0) keptLength_ = std::hypot(pending_.in.x, pending_.in.y);
  // A zero out-handle gives no direction to turn to, so the in-handle stays.
  if (IsZero(pending_.out)) return pending_.in;
  // The angle of the reversed out-handle: for out (6,8) and a kept length of 5, the in-handle
  // points along (-6,-8) and ends near (-3,-4).
  const double angle = std::atan2(-static_cast<double>(pending_.out.y), -pending_.out.x);
  return FDMPOINT{static_cast<int32_t>(keptLength_ * std::cos(angle)),
                  static_cast<int32_t>(keptLength_ * std::sin(angle))};
}

uint8_t CBezierInputMode::SettledType(const CurveAnchor& anchor) const {
  uint8_t type = broken_ ? kBrokenAnchor : kSmoothAnchor;
  // A closing anchor goes on with the first anchor's out-handle, into which Settle has already
  // copied a newly dragged one.
  const bool hasOut = closing_ ? !IsZero(anchors_.front().out) : !IsZero(anchor.out);
  // With a handle on one side only there is nothing to be smooth with. The tangent test comes
  // later because it has to override this for an anchor without an in-handle.
  if (IsZero(anchor.in) || !hasOut) type = kBrokenAnchor;
  // The segment into the anchor is straight and it has an out-handle.
  const bool straightIn = !anchors_.empty() && IsZero(anchors_.back().out) && IsZero(anchor.in);
  if (straightIn && hasOut &&
      ((state_ == kDraggingHandle && !broken_ && !mirrored_) ||
       (state_ == kDraggingPair && closing_))) {
    type = kTangentAnchor;
  }
  return type;
}

int CBezierInputMode::Settle(UINT, int page) {
  CurveAnchor anchor = pending_;
  if (anchors_.empty()) anchor.in = Negated(anchor.out);
  // The closing anchor lies on the first: a drag there gives the first
  // anchor a new out-handle, a click keeps the one it has.
  if (closing_ && !IsZero(anchor.out)) anchors_.front().out = anchor.out;
  // Must come before the state changes, before the closing anchor loses its out-handle and before
  // the anchor is appended, because the type depends on the state and on anchors_.back() being the
  // previous anchor.
  anchor.type = SettledType(anchor);
  if (state_ == kDraggingPair && !closing_ && !anchors_.empty() &&
      (anchors_.back().type & 0xF0) == kTangentTypeNibble && !IsZero(anchor.in)) {
    // A tangent anchor followed by a curved segment (the new anchor has an
    // in-handle) is a broken anchor unless its own segment in is still
    // straight and it still has a handle out.
    CurveAnchor& previous = anchors_.back();
    const size_t n = anchors_.size();
    // The segment into the previous anchor is straight when neither of its ends has a handle on
    // that side.
    const bool straightIn = n > 1 && IsZero(anchors_[n - 2].out) && IsZero(previous.in);
    if (!straightIn || IsZero(previous.out)) previous.type = kBrokenAnchor;
  }
  // The last anchor of a closed curve has no segment of its own to leave by; the first anchor
  // carries the out-handle.
  if (closing_) anchor.out = FDMPOINT{};
  try {
    anchors_.push_back(anchor);
  } catch (...) {
    // Out of memory: the gesture ends without a curve and the failure
    // goes on to the caller.
    anchors_ = {};
    OnEscapeKey(0, page, 0, 0);
    throw;
  }
  broken_ = mirrored_ = false;
  handleMode_ = kMirroredHandles;
  // A press at the same place now counts as the second one and finishes the curve.
  freshlyPlaced_ = true;
  mouseMoved_ = false;
  state_ = kMoving;
  ShowMovingGuidance();
  if (closing_) return FinishCurve(page);
  ShowAnchorOverlays();
  Preview(anchor.point);
  return 1;
}

void CBezierInputMode::ShowMovingGuidance() {
  // Needs a settled anchor, so callers must not come here with an empty list.
  const CurveAnchor& last = anchors_.back();
  LONG operation = kNextAnchorOperation;
  if (anchors_.size() == 1) {
    operation = kFirstHandleOperation;
  } else if (!IsZero(last.in) && IsZero(last.out)) {
    operation = kTangentHintOperation;
  }
  ShowGuidancePair(kPlacingGuidance, operation);
}

void CBezierInputMode::PutCursor(FDMPOINT point, FDMPOINT* cursor) const {
  MoveCursorTo(point);
  *cursor = point;
}

int CBezierInputMode::StepBack(FDMPOINT* cursor) {
  if (IsIdle()) {
    if (!IsHostNotifyMode()) return 0;
    GetDocument()->EventState().swallowShortcutMenu = 1;
    GetDocument()->PostHostNotify(kCancelNotice);
    return 1;
  }
  GetDocument()->EventState().swallowShortcutMenu = 1;
  // Between drags the last anchor is taken away. During the first anchor's drag there is none to
  // take, and the whole gesture is cancelled.
  if (state_ == kMoving || (state_ == kDraggingHandle && anchors_.empty())) {
    if (state_ == kMoving) {
      // The removed anchor becomes the pending one, so that its place is still known for the
      // cursor.
      pending_ = anchors_.back();
      anchors_.pop_back();
    }
    if (anchors_.empty()) {
      CancelGesture();
      return 1;
    }
    // The removed anchor is placed again by a press where the cursor is
    // put.
    PutCursor(pending_.point, cursor);
    ShowMovingGuidance();
    ShowAnchorOverlays();
    Preview(pending_.point);
    return 1;
  }
  if (state_ == kDraggingHandle && broken_) {
    // The in-handle has not moved since the pair broke, so its mirror is the out-handle from that
    // moment, and the cursor is put back on its end.
    pending_.out = Negated(pending_.in);
    broken_ = false;
    handleMode_ = kMirroredHandles;
    PutCursor(Plus(pending_.point, pending_.out), cursor);
    FollowHandles();
    Preview(pending_.point);
    return 1;
  }
  // The press of the pending anchor is undone.
  closing_ = broken_ = false;
  handleMode_ = kMirroredHandles;
  state_ = kMoving;
  PutCursor(pending_.point, cursor);
  ShowMovingGuidance();
  ShowAnchorOverlays();
  Preview(pending_.point);
  return 1;
}

void CBezierInputMode::Preview(FDMPOINT cursor) {
  // Room for the one more anchor shown, in one allocation.
  std::vector<CurveAnchor> shown;
  shown.reserve(anchors_.size() + 1);
  shown = anchors_;
  if (state_ == kMoving) {
    // With the cursor on the last anchor no extra one is shown, which would add a segment of no
    // length. The cursor argument matters in this state only; during a drag the pending anchor is
    // shown as it is.
    if (!shown.empty() && !Same(cursor, shown.back().point))
      shown.push_back(CurveAnchor{cursor, {}, {}, kSmoothAnchor});
  } else {
    shown.push_back(pending_);
  }
  curverecord::WriteAnchors(shown, curve_->GetRecord());
  Refresh(Overlay(kCurveOverlay));
  ShowCoordinates(curve_->GetRecord(), 0, keys_);
}

int CBezierInputMode::FinishCurve(int page) {
  if (IsIdle()) return 0;
  altHeld_ = false;
  keptLength_ = -1;
  Refresh(Overlay(kCurveOverlay));
  EndFeedback();
  uint8_t* record = curve_->GetRecord();
  // Starts the record afresh, so the preview's extra anchor towards the cursor does not end up in
  // the curve.
  curve_->InitRecord(kCurveKind);
  // A single anchor makes no curve.
  if (anchors_.size() < 2) {
    anchors_.clear();
    closing_ = false;
    return HandOver(page, nullptr, 0);
  }
  // The anchors go in first: the closed mark and the point types are then added to a record that
  // already holds them.
  curverecord::WriteAnchors(anchors_, record);
  if (closing_) curverecord::MarkClosed(record);
  curverecord::AppendPointTypes(anchors_, record, curverecord::ClosedEnds::kEndBits);
  ApplyInputBorder(curve_.get());
  ClearDrawingFlags(record);
  // Has to be read before the list is cleared.
  SetLastInputPoint(anchors_.back().point);
  anchors_.clear();
  closing_ = false;
  if (IsFillOn()) {
    // With filling on, the figure made from the curve is handed over in place of the curve. It is
    // owned here and lives until HandOver returns.
    std::unique_ptr<CFigureObject> fill = MakeFill(record);
    return HandOver(page, fill.get(), 0);
  }
  return HandOver(page, curve_.get(), 0);
}
