/*
 * Lets the user turn one end of an arc with the pointer. Begin copies the arc's record into a work
 * figure and shows that copy in an overlay, Move rewrites the copy's two angles and refreshes the
 * overlay, and Release passes the angles to a record command that edits the stored figure. Move
 * relies on the work figure, the fixed angle and the area around the fixed end, so Begin has to
 * set all three first.
 */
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

// An arc's centre, and the kind of an arc record.
constexpr int kArcCentreAt = 16;

// A full ellipse is the same kind of record with angles from 0 to a full turn, so one test covers
// open and closed arcs.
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

// The overlay has to go in this body: work_, which it was built on, is destroyed right after, and
// a base destructor would no longer reach this override.
CArcEndTracker::~CArcEndTracker() { RemoveOverlays(); }

void CArcEndTracker::RemoveOverlays() {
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
  EnterDragging();
  // Brings the overlay to the pointer at once; work_, fixed_ and fixedArea_ must be set by now.
  Move(keys, page, x, y);
  return 1;
}

void CArcEndTracker::Move(UINT keys, int page, int32_t x, int32_t y) {
  uint8_t* record = work_->GetRecord();
  const FDMPOINT centre = figures::ReadRecordPoint(record + kArcCentreAt);
  FDMPOINT point{x, y};
  if (keys & kShiftKey) SnapPointToAngle(centre, &point, kSnapDegrees, 0);
  // Tested after the Shift snap, so a snapped point can close the arc too; the edges count as
  // inside.
  if (point.x >= fixedArea_.left && point.x <= fixedArea_.right && point.y >= fixedArea_.top &&
      point.y <= fixedArea_.bottom) {
    angles_[0] = 0;
    angles_[1] = figures::kFullArc;
  } else {
    // The record's angles count from its slant. With a turn of 23040, a direction of 1000 and a
    // slant of 3000 give -2000, which becomes 21040.
    int32_t a = FdmVectorAngle(&centre, &point) - shared::ReadU16LE(record + figures::kSlantAt);
    if (a < 0) a += shared::kFullTurn;
    angles_[dragged_] = static_cast<uint16_t>(a % shared::kFullTurn);
    // Put back on every move, because closing the ellipse or adding a turn may have overwritten it
    // in angles_.
    angles_[1 - dragged_] = fixed_;
    // An arc runs from its start to an end at most one turn further.
    if (angles_[1] < angles_[0]) angles_[1] = static_cast<uint16_t>(angles_[1] + shared::kFullTurn);
  }
  // With a turn of 23040, a fixed start of 20000 and an end dragged to 1000 are stored as 20000
  // and 24040, which still fits 16 bits.
  shared::PutU16LE(record + figures::kArcStartAt, angles_[0]);
  shared::PutU16LE(record + figures::kArcEndAt, angles_[1]);
  if (overlay_) GetOverlayManager()->RefreshOverlay(overlay_);
}

// The command lives only for the run inside the callback and takes the angles as the last Move
// left them.
int CArcEndTracker::Release(UINT keys, int page, int32_t x, int32_t y) {
  return ReleaseFigureEdit(keys, page, x, y, handle_.path[0], [this](CSelection* target) {
    ArcAnglesCommand command(GetDocument(), angles_[0], angles_[1]);
    command.SetTarget(target);
    return command.Run(nullptr, 1);
  });
}

int CArcEndTracker::OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  CPointTracker::OnKeyDown(key, repeat, flags, page, x, y);
  if (IsDragging() && key == VK_CONTROL) OnMouseMove(kCtrlKey, page, x, y);
  return 1;
}

int CArcEndTracker::OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  CPointTracker::OnKeyUp(key, repeat, flags, page, x, y);
  // Passes no key flags, so the move is worked out again without Ctrl.
  if (IsDragging() && key == VK_CONTROL) OnMouseMove(0, page, x, y);
  return 1;
}
