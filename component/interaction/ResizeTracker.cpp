/*
 * Scales the selection by dragging one of its handles, or by dragging from any point about a set
 * reference point. Prepare makes the command, asks SetUpPoints for the moving point, the fixed
 * point and the constraint, and passes the points to the command. The reference variant supplies
 * its own SetUpPoints and MakeCommand. handleFixed_ keeps the original fixed point so that OnAlt
 * can swap fixed_ for the centre and back.
 */
#include "interaction/ResizeTracker.h"

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "geometry/RectGeometry.h"
#include "edit/ScaleCommand.h"

namespace {

constexpr int kLastCornerHandle = 3;
constexpr int kLastHorizontalEdge = 5;
constexpr LONG kResizeGuidance = 3;
constexpr LONG kCornerOperationGuidance = 27;
constexpr LONG kEdgeOperationGuidance = 28;
// The selection states of a resize drag by its constraint.
constexpr int kDraggingState[] = {8, 5, 6, 7};
constexpr int kFreeCornerState = 8;
constexpr int kArmedState = 4;
constexpr int kPercentUnchanged = 100;

}  // namespace

CResizeTracker::CResizeTracker(CDravDoc* document, CMouseMode* owner, int handle)
    : CTransformTracker(document, owner, FDMPOINT{kNoReference, kNoReference}), handle_(handle) {}

// Handle 0 counts as a corner, so this form gets the corner guidance.
CResizeTracker::CResizeTracker(CDravDoc* document, CMouseMode* owner, FDMPOINT centre)
    : CTransformTracker(document, owner, centre), handle_(0) {}

int CResizeTracker::HandleCursor(int handle) {
  static constexpr int kCursors[kHandleCount] = {8, 8, 7, 7, 10, 10, 9, 9};
  return handle >= 0 && handle < kHandleCount ? kCursors[handle] : 0;
}

// Constraints 1 to 3 map to states 5 to 7, and any other constraint gives 8; before the drag
// starts the state is 4.
int CResizeTracker::GetState() {
  if (!IsDragging()) return kArmedState;
  const int constraint = GetConstraint();
  return constraint >= 1 && constraint <= 3 ? kDraggingState[constraint] : kFreeCornerState;
}

CTransformTracker::Guidance CResizeTracker::GetStartGuidance() const {
  return {kResizeGuidance,
          handle_ <= kLastCornerHandle ? kCornerOperationGuidance : kEdgeOperationGuidance};
}

int16_t CResizeTracker::CornerConstraint() const {
  return GetDocument()->GetProportionalFlag() == 1 ? CScaleCommand::kProportionalCorner
                                                   : CScaleCommand::kFreeCorner;
}

std::unique_ptr<CFigureTransformCommand> CResizeTracker::MakeCommand() {
  return std::make_unique<CScaleCommand>(GetDocument(),
                                         GetDocument()->GetApp()->Settings().scaleOptionWord);
}

void CResizeTracker::SetUpPoints(FDMPOINT press, FDMPOINT* moving, FDMPOINT* warp) {
  const HandlePoints points = RegionHandlePoints(handle_, SelectionRegion());
  *moving = points.moving;
  handleFixed_ = fixed_ = points.fixed;
  *warp = points.moving;
  if (handle_ <= kLastCornerHandle) {
    SetConstraint(CornerConstraint());
  } else if (handle_ <= kLastHorizontalEdge) {
    SetConstraint(CScaleCommand::kHorizontalEdge);
    // An edge handle scales along one axis only, so the cursor jumps to the edge in x and keeps
    // the pressed y. The vertical edges below do the reverse.
    warp->y = press.y;
  } else {
    SetConstraint(CScaleCommand::kVerticalEdge);
    warp->x = press.x;
  }
}

bool CResizeTracker::Prepare(UINT keys, int page, FDMPOINT point) {
  // The command has to exist before the points are set on it, so a failure here leaves before
  // anything else is touched.
  if (!PrepareCommand(MakeCommand(), keys, page)) return false;
  FDMPOINT moving{};
  FDMPOINT warp{};
  SetUpPoints(point, &moving, &warp);
  GetCommand()->SetStartPoint(moving);
  GetCommand()->SetReferencePoint(fixed_);
  WarpCursor(warp, kMoveCursor);
  page_ = page;
  ShowMarker(page, fixed_);
  return true;
}

// While Alt is down the selection's middle is the fixed point; releasing it brings back the one
// from SetUpPoints. Replaying the last point updates the drag at once, without waiting for the
// mouse to move.
void CResizeTracker::OnAlt(bool down) {
  if (!IsDragging()) return;
  if (down) {
    const FDMRECT r = SelectionRegion();
    fixed_ = FDMPOINT{MiddleOf(r.left, r.right), MiddleOf(r.top, r.bottom)};
  } else {
    fixed_ = handleFixed_;
  }
  GetCommand()->SetReferencePoint(fixed_);
  ShowMarker(page_, fixed_);
  const FDMPOINT last = GetLastPoint();
  OnMouseMove(0, page_, last.x, last.y);
}

// The press is both moving point and cursor target, so the cursor stays where it was pressed.
// Setting handleFixed_ as well lets an Alt release return to the reference point.
void CReferenceScaleTracker::SetUpPoints(FDMPOINT press, FDMPOINT* moving, FDMPOINT* warp) {
  *moving = *warp = press;
  handleFixed_ = fixed_ = ReferencePoint();
  SetConstraint(CornerConstraint());
}

std::unique_ptr<CFigureTransformCommand> CReferenceScaleTracker::MakeCommand() {
  return std::make_unique<CScaleCommand>(
      GetDocument(), GetDocument()->GetApp()->Settings().scaleOptionWord,
      CScaleCommand::kBothSeparately, kPercentUnchanged, kPercentUnchanged, ReferencePoint(),
      options_.remain, options_.optionA, options_.optionB, 0);
}
