/*
 * Mirrors the selection about an axis taken from the pointer, with a guide line drawn along that
 * axis. Prepare works out two axis points, gives them to a mirror command and builds the guide
 * from them. From then on the command holds the axis, and each update redraws the guide from the
 * command's points.
 */
#include "interaction/MirrorTracker.h"

#include <vector>

#include "edit/MirrorCommand.h"
#include "shell/DravDoc.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/OverlayDrawing.h"
#include "geometry/RectGeometry.h"
#include "interaction/SelectionManager.h"

// The overlay was made from guide_'s figure, so it goes first; guide_ itself is freed after this
// body ends.
CMirrorTracker::~CMirrorTracker() { RemoveOverlay(&guideOverlay_); }

bool CMirrorTracker::Prepare(UINT keys, int page, FDMPOINT point) {
  CSelectionManager* selection = GetSelectionManager();
  const FDMRECT data = selection->GetSelectionDataRegion(CSelectionManager::kCurrentSlot);
  FDMPOINT reference = ReferencePoint();
  FDMPOINT second = point;
  // With the pointer at x 500 and a data region from top 100 to bottom 900, the vertical axis runs
  // from (500, 100) to (500, 900). The default case keeps the fixed point and the pointer.
  switch (axisKind_) {
    case CMirrorCommand::kVerticalAxis:
      reference = FDMPOINT{point.x, data.top};
      second = FDMPOINT{point.x, data.bottom};
      break;
    case CMirrorCommand::kHorizontalAxis:
      reference = FDMPOINT{data.left, point.y};
      second = FDMPOINT{data.right, point.y};
      break;
    default:
      break;
  }
  auto command = std::make_unique<CMirrorCommand>(GetDocument(), axisKind_, reference, second,
                                                  options_.remain, 0);
  if (!PrepareCommand(std::move(command), keys, page)) return false;
  GetCommand()->SetReferencePoint(reference);
  GetCommand()->SetStartPoint(second);
  WarpCursor(point, kMoveCursor);
  const std::vector<uint8_t> line = overlay::MakeWorkLine(reference, second);
  guide_ = CreateFigureObjectFromRecord(GetDocument(), line.data());
  if (!guide_) return false;
  guideOverlay_ =
      GetOverlayManager()->CreateFigureOverlay(static_cast<int16_t>(page), guide_.get(), 1);
  return guideOverlay_ != nullptr;
}

void CMirrorTracker::RefreshGuide() {
  if (!guide_ || !guideOverlay_) return;
  const std::vector<uint8_t> line =
      overlay::MakeWorkLine(GetCommand()->GetReferencePoint(), GetCommand()->GetStartPoint());
  guide_->SetRecord(line.data());
  GetOverlayManager()->RefreshOverlay(guideOverlay_);
}

void CMirrorTracker::Update(UINT keys, int page, FDMPOINT point) {
  // The base update runs first, because the guide is then read back from the command.
  CTransformTracker::Update(keys, page, point);
  RefreshGuide();
}

int CMirrorTracker::Apply(UINT keys, int page, FDMPOINT point, TransformRunContext& context) {
  const int applied = CTransformTracker::Apply(keys, page, point, context);
  if (applied == 1) {
    CSelectionManager* selection = GetSelectionManager();
    const FDMRECT r = selection->GetSelectionRegion(CSelectionManager::kWorkingSlot);
    selection->SetSavedCentre(FDMPOINT{MiddleOf(r.left, r.right), MiddleOf(r.top, r.bottom)});
  }
  return applied;
}

void CMirrorTracker::EraseExtra() { RemoveOverlay(&guideOverlay_); }
