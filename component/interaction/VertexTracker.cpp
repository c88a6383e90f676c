/*
 * Drags one vertex of the current selection with a live preview. Begin picks at the selection's
 * reference point to learn the directions of the adjoining segments, then copies the current
 * selection into the working slot as the command's target and replays the press as a first Move.
 * Move and Release both send the pointer through Snapped, so preview and result follow the same
 * Shift rule. Release runs the command and commits the working selection if something changed;
 * Cancel drops the command and the preview.
 */
#include "interaction/VertexTracker.h"

#include <cmath>
#include <numbers>
#include <optional>

#include "shell/services/AngleSnap.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionSlot.h"
#include "bwfdm/FdmStore.h"

namespace {

constexpr double kVertexPi = std::numbers::pi;
// A pointer within this angle of a segment's line lands on it.
constexpr double kSegmentSnapTolerance = kVertexPi / 8;
constexpr double kNoDirection = -1.0;
constexpr uint32_t kVertexTogglePointPick = 201;
constexpr int kVertexPreviewRules = 0;

// The projection of point onto the line through v with direction d, when
// the point's direction from v lies near d or d + pi.
std::optional<FDMPOINT> ProjectNearDirection(FDMPOINT v, double d, FDMPOINT point) {
  // atan2 answers from -pi to pi, while the directions tested below can reach 2 pi, hence the
  // second try with a + 2 pi. With d = 0 and a = -3.1, the opposite direction pi is matched by
  // -3.1 + 2 pi, about 3.18.
  const double a =
      std::atan2(static_cast<double>(point.y - v.y), static_cast<double>(point.x - v.x));
  auto near = [a](double direction) {
    for (double angle : {a, a + 2 * kVertexPi}) {
      if (angle >= direction - kSegmentSnapTolerance &&
          angle <= direction + kSegmentSnapTolerance) {
        return true;
      }
    }
    return false;
  };
  if (!near(d) && !near(d + kVertexPi)) return std::nullopt;
  const double s = std::sin(d);
  const double c = std::cos(d);
  FDMPOINT projected = point;
  // Dividing by the larger of sine and cosine keeps the divisor away from zero. The pointer keeps
  // its coordinate along the line's main axis and the other one is computed: with v (0, 0) and d =
  // 0, (100, 20) becomes (100, 0).
  if (s * s > c * c) {
    projected.x = static_cast<int32_t>(std::lround(v.x + c * (point.y - v.y) / s));
  } else {
    projected.y = static_cast<int32_t>(std::lround(v.y + s * (point.x - v.x) / c));
  }
  return projected;
}

double DistanceSquared(FDMPOINT a, FDMPOINT b) {
  // Converted to double before subtracting, so distant points cannot overflow 32 bits.
  const double dx = static_cast<double>(a.x) - b.x;
  const double dy = static_cast<double>(a.y) - b.y;
  return dx * dx + dy * dy;
}

}  // namespace

bool SnapToSegmentDirections(FDMPOINT v, double d1, double d2, FDMPOINT* point) {
  std::optional<FDMPOINT> first;
  std::optional<FDMPOINT> second;
  // Both candidates are computed from the untouched pointer. With v (0, 0), directions 0 and pi/6
  // and the pointer at (100, 40), they are (100, 0) and (100, 58); the second is nearer and wins.
  if (d1 >= 0) first = ProjectNearDirection(v, d1, *point);
  if (d2 >= 0) second = ProjectNearDirection(v, d2, *point);
  if (first && second) {
    // Equal distances take the second direction's point.
    *point = DistanceSquared(*first, *point) < DistanceSquared(*second, *point) ? *first : *second;
    return true;
  }
  if (first || second) {
    *point = first ? *first : *second;
    return true;
  }
  return false;
}

CVertexTracker::CVertexTracker(CDravDoc* document, CMouseMode* owner)
    : CPointTracker(document, owner) {}

// The preview has to go here, because a virtual call from the base destructor would no longer
// reach this class's RemoveOverlays.
CVertexTracker::~CVertexTracker() { RemoveOverlays(); }

void CVertexTracker::RemoveOverlays() {
  if (preview_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&preview_);
  preview_ = nullptr;
}

FDMPOINT CVertexTracker::Snapped(UINT keys, int32_t x, int32_t y) const {
  FDMPOINT point{x, y};
  if (!(keys & kShiftKey)) return point;
  // The segment snap is centred on the vertex and the fallback on the anchor, the point the
  // movement is measured from.
  if (!SnapToSegmentDirections(vertex_, directions_[0], directions_[1], &point)) {
    SnapPointToAngle(anchor_, &point, kSnapDegrees, 0);
  }
  return point;
}

int CVertexTracker::Begin(UINT keys, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CEditPane* pane = document->GetActiveViewPane();
  if (!pane) return Cancel(true);
  try {
    anchor_ = selection->GetSlotPickPoint(CSelectionManager::kCurrentSlot);
    page_ = static_cast<int16_t>(page);
    const UINT toggleKey = static_cast<UINT>(document->GetApp()->Settings().otherModifierKey);
    const uint32_t code =
        (keys & toggleKey) ? kVertexTogglePointPick : selection_code::kPointModePick;
    // The working slot serves as scratch space for this pick, so the current selection stays as it
    // is; CopySlot below overwrites the result.
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    if (selection->SelectAt(pane, page_, FDMRECT{anchor_.x, anchor_.y, anchor_.x, anchor_.y},
                            anchor_, code, 1, 0)) {
      CSelection* picked = selection->GetSelection(CSelectionManager::kWorkingSlot);
      CSelectionItem* item = picked ? picked->GetItemAt(0) : nullptr;
      std::unique_ptr<CFigureObject> figure =
          item ? document->LoadFigureObject(&picked->GetPageSet(), picked->GetPage(),
                                            item->GetNumber(), FDM_PART_RECORD)
               : nullptr;
      // Without a figure the directions keep their initial -1, and Shift uses the angle steps
      // alone.
      if (figure) {
        vertex_ = anchor_;
        figure->GetVertexDirections(item, &vertex_, &directions_[0], &directions_[1]);
        // Directions are lines: one above pi stands for the opposite one.
        for (double& d : directions_) {
          // For example 3 pi/2 becomes pi/2. The marker -1 is not above pi and passes unchanged.
          if (d > kVertexPi) d -= kVertexPi;
        }
      }
    }
    if (!selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot)) {
      return Cancel(true);
    }
    command_ = std::make_unique<CMovePointsCommand>(document, anchor_);
    command_->SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot));
    preview_ = GetOverlayManager()->CreateCommandOverlay(command_.get(), page_, nullptr, keys,
                                                         kVertexPreviewRules);
    EnterDragging();
    selection->HideSelectionOverlay();
  } catch (...) {
    Cancel(true);
    throw;
  }
  // Outside the try block because Move cancels the drag itself when it throws; inside, Cancel
  // would run twice.
  Move(keys, page, x, y);
  return 1;
}

void CVertexTracker::Move(UINT keys, int page, int32_t x, int32_t y) {
  try {
    const FDMPOINT point = Snapped(keys, x, y);
    // When the command reports no change, the preview is neither updated nor redrawn.
    if (command_->TrackPoint(keys, point.x, point.y, 0) && preview_ &&
        GetOverlayManager()->UpdateOverlayPreview(preview_)) {
      GetOverlayManager()->RefreshOverlay(preview_);
    }
  } catch (...) {
    Cancel(true);
    throw;
  }
}

int CVertexTracker::Release(UINT keys, int page, int32_t x, int32_t y) {
  CSelectionManager* selection = GetSelectionManager();
  int done = 0;
  try {
    RemoveOverlays();
    ReleaseHeldCapture();
    SetTracking(false);
    const FDMPOINT point = Snapped(keys, x, y);
    // Tracks the release point itself, which may differ from the last move.
    command_->TrackPoint(keys, point.x, point.y, 0);
    done = command_->Run(nullptr, 1);
    // A run that answers 0 commits nothing and is reported to the host as a failure, though the
    // release still counts as handled.
    if (done) selection->CommitWorkingSelection(0, 1);
  } catch (...) {
    command_.reset();
    FinishDrag(true, kHostFailure);
    throw;
  }
  command_.reset();
  FinishDrag(true, done ? kHostSuccess : kHostFailure);
  return 1;
}

int CVertexTracker::Cancel(bool notify) {
  command_.reset();
  RemoveOverlays();
  FinishDrag(true, notify ? kHostFailure : kNoHostNotice);
  return 1;
}

void CVertexTracker::OnTimer(int id) {
  constexpr int kVertexDragTimer = 1;
  int page = 0;
  FDMPOINT cursor{};
  // The cursor position is asked for only on the drag's own timer; if it cannot be had, the drag
  // stays where it was.
  if (id != kVertexDragTimer || !CursorDocumentPoint(&page, &cursor)) return;
  OnMouseMove(0, page, cursor.x, cursor.y);
}
