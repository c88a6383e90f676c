/*
 * Runs the drag that rotates the selection about a centre and draws an arc that follows the swept
 * angle. Prepare creates the command, asks the virtual SetUpPoints for the moving point and the
 * centre, hands both to the command and builds the arc's figure and overlay. Update lets the base
 * class advance the command first and then redraws the arc from the command's points and angles,
 * so the arc keeps no geometry of its own. The reference variant supplies its own points and
 * command.
 */
#include "interaction/RotateTracker.h"

#include <algorithm>
#include <vector>

#include "shell/DravDoc.h"
#include "figures/EllipseFigure.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "geometry/FigureRecordBuilders.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/OverlayDrawing.h"
#include "edit/RotateCommand.h"
#include "interaction/SelectionManager.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

namespace {

// An ellipse record's length and its arc angles.
constexpr size_t kArcRecordBytes = 34;
constexpr int kArcStartAt = 28;
constexpr int kArcEndAt = 30;
// The pointer is put onto the handle's corner during the first updates.
constexpr int kWarpedUpdates = 2;

// The rotation handles are the Region's corners, 0 to 3 (any other number
// counts as 3).
constexpr int kLastRotationHandle = 3;

// Clamping turns 5 into 3 and a negative number into 0, so RegionHandlePoints is asked for corners
// 0 to 3.
int CornerHandleOf(int handle) { return std::clamp(handle, 0, kLastRotationHandle); }

// The guide arc about centre through the start point, from start to end.
std::vector<uint8_t> GuideArc(FDMPOINT centre, FDMPOINT start, int32_t startAngle,
                              int32_t endAngle) {
  // The clamp keeps the arc within the ellipse figure's limits even when the start point lies on
  // the centre. With centre (1000, 1000) and radius 500 the Region runs from 500 to 1500 on both
  // axes.
  const int32_t radius = std::clamp(FdmVectorLength(start.x - centre.x, start.y - centre.y),
                                    CEllipseFigure::kMinRadius, CEllipseFigure::kMaxRadius);
  std::vector<uint8_t> record(kArcRecordBytes, 0);
  BuildEllipseRecord(
      FigureRegion{centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius},
      record.data());
  // The record holds 16-bit angles, so just the low 16 bits of each are kept.
  shared::PutU16LE(record.data() + kArcStartAt, static_cast<uint16_t>(startAngle));
  shared::PutU16LE(record.data() + kArcEndAt, static_cast<uint16_t>(endAngle));
  overlay::MarkWorkRecord(record.data());
  return record;
}

}  // namespace

// The base gets no reference point because SetUpPoints looks the centre up when the drag begins.
CRotateTracker::CRotateTracker(CDravDoc* document, CMouseMode* owner, int handle)
    : CTransformTracker(document, owner, FDMPOINT{kNoReference, kNoReference}), handle_(handle) {}

CRotateTracker::CRotateTracker(CDravDoc* document, CMouseMode* owner, FDMPOINT centre)
    : CTransformTracker(document, owner, centre), handle_(0) {}

// The overlay was created on guide_'s figure, so it is removed here, before the members are
// destroyed.
CRotateTracker::~CRotateTracker() { RemoveOverlay(&guideOverlay_); }

std::unique_ptr<CFigureTransformCommand> CRotateTracker::MakeCommand() {
  return std::make_unique<CRotateCommand>(GetDocument());
}

void CRotateTracker::SetUpPoints(FDMPOINT, FDMPOINT* moving, FDMPOINT* centre) {
  *moving = RegionHandlePoints(CornerHandleOf(handle_), SelectionRegion()).moving;
  *centre = GetSelectionManager()->GetSavedCentre();
}

bool CRotateTracker::Prepare(UINT keys, int page, FDMPOINT point) {
  if (!PrepareCommand(MakeCommand(), keys, page)) return false;
  FDMPOINT moving{};
  FDMPOINT centre{};
  SetUpPoints(point, &moving, &centre);
  GetCommand()->SetStartPoint(moving);
  GetCommand()->SetReferencePoint(centre);
  page_ = page;
  updates_ = 0;
  // Both angles start at 0; RefreshGuide opens the arc once the command has angles to show.
  const std::vector<uint8_t> arc = GuideArc(centre, moving, 0, 0);
  guide_ = CreateFigureObjectFromRecord(GetDocument(), arc.data());
  if (!guide_) return false;
  guideOverlay_ =
      GetOverlayManager()->CreateFigureOverlay(static_cast<int16_t>(page), guide_.get(), 0);
  ShowMarker(page, centre);
  return guideOverlay_ != nullptr;
}

void CRotateTracker::RefreshGuide() {
  if (!guide_ || !guideOverlay_) return;
  CFigureTransformCommand* command = GetCommand();
  // The record is rebuilt whole because OnAlt can move the centre, which changes the radius too:
  // start (1000, 0) gives 1000 about (0, 0) but 600 about (400, 0).
  const std::vector<uint8_t> arc = GuideArc(command->GetReferencePoint(), command->GetStartPoint(),
                                            command->GetStartAngle(), command->GetEndAngle());
  guide_->SetRecord(arc.data());
  GetOverlayManager()->RefreshOverlay(guideOverlay_);
}

void CRotateTracker::Update(UINT keys, int page, FDMPOINT point) {
  if (updates_ < kWarpedUpdates) {
    ++updates_;
    WarpCursor(GetCommand()->GetStartPoint(), kMoveCursor);
  }
  CTransformTracker::Update(keys, page, point);
  RefreshGuide();
}

int CRotateTracker::Apply(UINT keys, int page, FDMPOINT point, TransformRunContext& context) {
  const int applied = CTransformTracker::Apply(keys, page, point, context);
  // Any result other than 1 leaves the saved centre as it was.
  if (applied == 1) GetSelectionManager()->SetSavedCentre(GetCommand()->GetReferencePoint());
  return applied;
}

void CRotateTracker::EraseExtra() { RemoveOverlay(&guideOverlay_); }

void CRotateTracker::OnAlt(bool down) {
  if (!IsDragging()) return;
  const HandlePoints corners = RegionHandlePoints(CornerHandleOf(handle_), SelectionRegion());
  const FDMPOINT centre = down ? corners.fixed : GetSelectionManager()->GetSavedCentre();
  GetCommand()->SetReferencePoint(centre);
  ShowMarker(page_, centre);
  // Replaying the last point makes the drag take up the new centre without waiting for the pointer
  // to move.
  const FDMPOINT last = GetLastPoint();
  OnMouseMove(0, page_, last.x, last.y);
}

void CReferenceRotateTracker::SetUpPoints(FDMPOINT press, FDMPOINT* moving, FDMPOINT* centre) {
  *moving = press;
  *centre = ReferencePoint();
}

std::unique_ptr<CFigureTransformCommand> CReferenceRotateTracker::MakeCommand() {
  return std::make_unique<CRotateCommand>(GetDocument(), 0, ReferencePoint(), options_.remain,
                                          options_.optionA, options_.optionB, 0);
}
