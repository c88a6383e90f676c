#include "interaction/ArcEndTracker.h"

#include <vector>

#include "shell/services/AngleSnap.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "interaction/ModeOverlayManager.h"
#include "edit/RecordEditCommand.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

constexpr LONG kArcGuidance = 3;
constexpr LONG kArcOperationGuidance = 21;
constexpr UINT kArcShiftKey = 4;
constexpr int kArcSnapDegrees = 45;
constexpr int kArcCaptureFocusPane = 1;
constexpr int32_t kArcFullTurn = 23040;
// An arc's centre, and the kind of an arc record.
constexpr int kArcCentreAt = 16;

bool IsArcRecord(const uint8_t* record) {
  return figures::RecordKindOf(record) == shared::FigureKind::Circle;
}

// Writes the two angles into the arc records the target names.
class ArcAnglesCommand final : public CRecordEditCommand {
 public:
  ArcAnglesCommand(CDravDoc* document, uint16_t start, uint16_t end)
      : CRecordEditCommand(document), start_(start), end_(end) {}
  int EditRecord(uint8_t* record, const PointRangeList&) override {
    if (!IsArcRecord(record)) return kStop;
    shared::PutU16LE(record + figures::kArcStartAt, start_);
    shared::PutU16LE(record + figures::kArcEndAt, end_);
    return kEdited;
  }
  int AcceptFigure(CFigureObject*) override { return 1; }
  void RejectEdit() override {}

 private:
  uint16_t start_;
  uint16_t end_;
};

}  // namespace

CArcEndTracker::CArcEndTracker(CDravDoc* document, CMouseMode* owner, const HandleItem& handle)
    : CPointTracker(document, owner), handle_(handle), dragged_(handle.index == 0 ? 0 : 1) {}

CArcEndTracker::~CArcEndTracker() { RemoveOverlay(); }

void CArcEndTracker::Start() { FireGuidancePair(kArcGuidance, kArcOperationGuidance); }

void CArcEndTracker::RemoveOverlay() {
  if (overlay_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&overlay_);
  overlay_ = nullptr;
}

int CArcEndTracker::Begin(UINT keys, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CEditPane* pane = document->GetActiveViewPane();
  const CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
  if (!pane || !current) return Cancel(true);
  std::unique_ptr<CFigureObject> figure = document->LoadFigureObject(
      &current->GetPageSet(), current->GetPage(), handle_.path[0], FDM_PART_RECORD);
  if (!figure) return Cancel(true);
  // The arc is the figure, or the child the handle's path names.
  std::vector<uint8_t> child;
  const uint8_t* arc = figure->GetRecord();
  if (!IsArcRecord(arc) && handle_.path[1] >= 0 &&
      CopyContainerChild(document->GetStore(), arc, handle_.path[1], &child)) {
    arc = child.data();
  }
  if (!IsArcRecord(arc)) return Cancel(true);
  work_ = CreateFigureObjectFromRecord(document, arc);
  if (!work_) return Cancel(true);
  uint8_t* record = work_->GetRecord();
  // The work figure is drawn on no plane and without the display flags.
  shared::PutU16LE(record, 0);
  angles_[0] = shared::ReadU16LE(record + figures::kArcStartAt);
  angles_[1] = shared::ReadU16LE(record + figures::kArcEndAt);
  fixed_ = angles_[1 - dragged_];
  FDMPOINT fixedPoint{};
  FdmArcPointAt(document->GetStore(), &fixedPoint, record, fixed_);
  fixedArea_ = FDMRECT{fixedPoint.x, fixedPoint.y, fixedPoint.x, fixedPoint.y};
  selection->MakePickRect(pane, 0, &fixedArea_);
  page_ = static_cast<int16_t>(page);
  overlay_ = GetOverlayManager()->CreateFigureOverlay(page_, work_.get(), 1);
  pane->SetCursorShape(kDragCursor);
  document->SetMouseCapture(kArcCaptureFocusPane);
  SetTracking(true);
  EnterDragging();
  Move(keys, x, y);
  return 1;
}

void CArcEndTracker::Move(UINT keys, int32_t x, int32_t y) {
  uint8_t* record = work_->GetRecord();
  const FDMPOINT centre = figures::ReadRecordPoint(record + kArcCentreAt);
  FDMPOINT point{x, y};
  if (keys & kArcShiftKey) SnapPointToAngle(centre, &point, kArcSnapDegrees, 0);
  if (point.x >= fixedArea_.left && point.x <= fixedArea_.right && point.y >= fixedArea_.top &&
      point.y <= fixedArea_.bottom) {
    angles_[0] = 0;
    angles_[1] = kFullEllipseEnd;
  } else {
    int32_t a = FdmVectorAngle(&centre, &point) - shared::ReadU16LE(record + figures::kSlantAt);
    if (a < 0) a += kArcFullTurn;
    angles_[dragged_] = static_cast<uint16_t>(a % kArcFullTurn);
    angles_[1 - dragged_] = fixed_;
    // An arc runs from its start to an end at most one turn further.
    if (angles_[1] < angles_[0]) angles_[1] = static_cast<uint16_t>(angles_[1] + kArcFullTurn);
  }
  shared::PutU16LE(record + figures::kArcStartAt, angles_[0]);
  shared::PutU16LE(record + figures::kArcEndAt, angles_[1]);
  if (overlay_) GetOverlayManager()->RefreshOverlay(overlay_);
}

int CArcEndTracker::Release(UINT keys, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  int done = 0;
  try {
    ReleaseHeldCapture();
    SetTracking(false);
    Move(keys, x, y);
    RemoveOverlay();
    if (TakeWorkingSelectionOf(handle_.path[0])) {
      ArcAnglesCommand command(document, angles_[0], angles_[1]);
      command.SetTarget(selection->GetSelection(CSelectionManager::kWorkingSlot));
      done = command.Run(nullptr, 1);
    }
    if (done) {
      document->SetLastPoint(FDMPOINT{x, y});
      selection->InvalidateRegions(CSelectionManager::kCurrentSlot);
    }
  } catch (...) {
    RemoveOverlay();
    FinishDrag(true, kHostFailure);
    throw;
  }
  FinishDrag(true, done ? kHostSuccess : kHostFailure);
  return 1;
}

int CArcEndTracker::Cancel(bool notify) {
  RemoveOverlay();
  FinishDrag(false, notify ? kHostFailure : kNoHostNotice);
  return 1;
}

int CArcEndTracker::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  if (IsReady()) return Begin(keys, page, x, y);
  if (!IsDragging()) return 0;
  Move(keys, x, y);
  return 1;
}

int CArcEndTracker::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return IsReady() ? Begin(keys, page, x, y) : 0;
}

int CArcEndTracker::OnLButtonUp(UINT keys, int, int32_t x, int32_t y) {
  return IsDragging() ? Release(keys, x, y) : 0;
}

int CArcEndTracker::OnRButtonDown(UINT, int, int32_t, int32_t) {
  if (!IsDragging()) return 0;
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return Cancel(true);
}

int CArcEndTracker::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  if (IsReady()) return Begin(keys, page, x, y);
  return IsDragging() ? Release(keys, x, y) : 0;
}

int CArcEndTracker::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEnterKey(keys, page, x, y);
}

int CArcEndTracker::OnEscapeKey(UINT, int, int32_t, int32_t) {
  return IsDragging() ? Cancel(true) : 0;
}

int CArcEndTracker::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEscapeKey(keys, page, x, y);
}

int CArcEndTracker::OnKeyDown(UINT key, UINT, UINT, int page, int32_t x, int32_t y) {
  if (!IsDragging()) return 1;
  if (key == VK_SHIFT) OnMouseMove(kArcShiftKey, page, x, y);
  if (key == VK_CONTROL) OnMouseMove(8, page, x, y);
  return 1;
}

int CArcEndTracker::OnKeyUp(UINT key, UINT, UINT, int page, int32_t x, int32_t y) {
  if (IsDragging() && (key == VK_SHIFT || key == VK_CONTROL)) OnMouseMove(0, page, x, y);
  return 1;
}

void CArcEndTracker::End() {
  if (IsDragging()) Cancel(false);
}
