#include "interaction/ShearTracker.h"

#include <algorithm>
#include <iterator>

#include "shell/DravDoc.h"
#include "edit/SkewCommand.h"
#include "geometry/GeometryTypes.h"
#include "interaction/SelectionManager.h"

namespace {

constexpr int kLastHorizontalHandle = 1;
constexpr int kPercentNone = 0;

// The Region's handle a shear handle is: 0 to 3 the middles of the bottom,
// top, right and left edges (any other number counts as 3).
int RegionHandleOf(int handle) {
  constexpr int kRegionHandles[] = {6, 7, 4, 5};
  return kRegionHandles[std::clamp(handle, 0, static_cast<int>(std::size(kRegionHandles)) - 1)];
}

// The point carried along by the shear the command made: a horizontal
// shear (constraint 1) moves x by the pointer's horizontal displacement
// times the point's distance below the fixed point over the handle's, a
// vertical one (2) likewise across, a shear of both (3) does both. Along an
// axis where the handle lies on the fixed line the point stays.
int32_t ShearedAlong(int32_t along, int32_t pointer, int32_t handle, int32_t across,
                     int32_t handleAcross, int32_t fixedAcross) {
  const int64_t span = int64_t{handleAcross} - fixedAcross;
  if (span == 0) return along;
  // In floating point: the product of two spans of the whole coordinate
  // range does not fit 64 bits, and the result is held to the range.
  const double moved = static_cast<double>(int64_t{pointer} - handle) *
                       static_cast<double>(int64_t{across} - fixedAcross) /
                       static_cast<double>(span);
  return geometry::SaturatedInt32(along + moved);
}

FDMPOINT Sheared(FDMPOINT point, FDMPOINT handle, FDMPOINT fixed, FDMPOINT pointer,
                 int constraint) {
  FDMPOINT sheared = point;
  if (constraint == CSkewCommand::kFirstOnly || constraint == CSkewCommand::kBoth) {
    sheared.x = ShearedAlong(point.x, pointer.x, handle.x, point.y, handle.y, fixed.y);
  }
  if (constraint == CSkewCommand::kSecondOnly || constraint == CSkewCommand::kBoth) {
    sheared.y = ShearedAlong(point.y, pointer.y, handle.y, point.x, handle.x, fixed.x);
  }
  return sheared;
}

}  // namespace

CShearTracker::CShearTracker(CDravDoc* document, CMouseMode* owner, int handle)
    : CTransformTracker(document, owner, FDMPOINT{kNoReference, kNoReference}), handle_(handle) {}

CShearTracker::CShearTracker(CDravDoc* document, CMouseMode* owner, FDMPOINT centre)
    : CTransformTracker(document, owner, centre), handle_(0) {}

int CShearTracker::HandleCursor(int handle) {
  static constexpr int kCursors[kHandleCount] = {10, 10, 9, 9};
  return handle >= 0 && handle < kHandleCount ? kCursors[handle] : 0;
}

std::unique_ptr<CFigureTransformCommand> CShearTracker::MakeCommand() {
  return std::make_unique<CSkewCommand>(GetDocument());
}

void CShearTracker::SetUpPoints(FDMPOINT, FDMPOINT* moving) {
  const HandlePoints points = RegionHandlePoints(RegionHandleOf(handle_), SelectionRegion());
  *moving = points.moving;
  handleFixed_ = fixed_ = points.fixed;
  SetConstraint(handle_ <= kLastHorizontalHandle ? CSkewCommand::kFirstOnly
                                                 : CSkewCommand::kSecondOnly);
}

bool CShearTracker::Prepare(UINT keys, int page, FDMPOINT point) {
  if (!PrepareCommand(MakeCommand(), keys, page)) return false;
  FDMPOINT moving{};
  SetUpPoints(point, &moving);
  GetCommand()->SetStartPoint(moving);
  GetCommand()->SetReferencePoint(fixed_);
  WarpCursor(moving, kMoveCursor);
  page_ = page;
  ShowMarker(page, fixed_);
  return true;
}

int CShearTracker::Apply(UINT keys, int page, FDMPOINT point, TransformRunContext& context) {
  const int applied = CTransformTracker::Apply(keys, page, point, context);
  if (applied == 1) {
    CSelectionManager* selection = GetSelectionManager();
    const CFigureTransformCommand* command = GetCommand();
    selection->SetSavedCentre(Sheared(selection->GetSavedCentre(), command->GetStartPoint(),
                                      command->GetReferencePoint(), point, GetConstraint()));
  }
  return applied;
}

void CShearTracker::OnAlt(bool down) {
  if (!IsDragging()) return;
  fixed_ = down ? GetSelectionManager()->GetSavedCentre() : handleFixed_;
  GetCommand()->SetReferencePoint(fixed_);
  ShowMarker(page_, fixed_);
  const FDMPOINT last = GetLastPoint();
  OnMouseMove(0, page_, last.x, last.y);
}

void CReferenceShearTracker::SetUpPoints(FDMPOINT press, FDMPOINT* moving) {
  *moving = press;
  handleFixed_ = fixed_ = ReferencePoint();
  SetConstraint(CSkewCommand::kBoth);
}

std::unique_ptr<CFigureTransformCommand> CReferenceShearTracker::MakeCommand() {
  return std::make_unique<CSkewCommand>(GetDocument(), CSkewCommand::kBoth, kPercentNone,
                                        kPercentNone, ReferencePoint(), options_.remain,
                                        options_.optionA, options_.optionB, 0);
}
