/*
 * Holds the steps the cut modes share, plus the point cut and the crossings cut. A click goes
 * through CheckCutTarget, which picks into the working selection slot, then SnapToFigure, which
 * reads that slot and moves the point onto the figure, then RunCut, which copies the slot to the
 * current selection and executes the command, and last AfterCut. These steps depend on each
 * other's results, so their order must hold. Activate posts an update code and OpenBusy stops
 * automatic backup; Close undoes both once, whether reached from End or the destructor.
 */
#include "interaction/CutModes.h"

#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/CutAtCrossingsCommand.h"
#include "edit/CutAtPointCommand.h"
#include "figures/CompositeFigure.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "files/AutoBackup.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/ModeOverlays.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionRecords.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"

using shared::FigureKind;

namespace {

constexpr LPARAM kCutDoneNotice = 0;
constexpr LPARAM kCutCancelNotice = 1;
constexpr LONG kCutGuidance = 10;
constexpr LONG kRectangleGuidance = 6;
constexpr LONG kRectangleOperationGuidance = 22;
// A dimension is a composite of this sub-kind.
constexpr uint8_t kDimensionSubKind = 10;
// The placement on the hit segment nearest to the point.
constexpr int kNearestOnSegment = 1;

// A circle record counts as closed only when its arc end lies exactly one full turn past its
// start. Any other span is an open arc, which a single click can cut.
bool IsClosedEllipse(const std::vector<uint8_t>& record) {
  return figures::RecordKindOf(record.data()) == FigureKind::Circle &&
         shared::ReadU16LE(record.data() + figures::kArcEndAt) -
                 shared::ReadU16LE(record.data() + figures::kArcStartAt) ==
             shared::kFullTurn;
}

}  // namespace

CCutMode::CCutMode(CDravDoc* document, int16_t type) : CMouseMode(document), type_(type) {}

CCutMode::~CCutMode() {
  // An exception leaving a destructor would end the program, so a failure while closing is
  // dropped.
  try {
    Close();
  } catch (...) {
  }
}

int CCutMode::GetDeleteFlag() const {
  return type_ == kCrossingsDeleteType || type_ == kRectangleDeleteType ? 1 : 0;
}

// Zero means there is no code to post. Activate and Close both ask here, so the code cancelled is
// the one that was posted; type_ must therefore not change in between.
uint32_t CCutMode::UpdateCode() const {
  if (type_ == kCutAtPointType) return kCutAtPointUpdate;
  return GetDeleteFlag() ? kDeletingCutUpdate : 0;
}

BOOL CCutMode::BeginMode() {
  if (!GetDocument()) return 0;
  GetDocument()->EndTextEditing(true);
  return 1;
}

void CCutMode::Activate() {
  CDravDoc* document = GetDocument();
  if (const uint32_t code = UpdateCode()) document->PostUpdateCode(code);
  CSelectionManager* selection = GetSelectionManager();
  selection->SetFeedbackState(0);
  selection->HideSelection();
  if (selection->GetSelectionCount(CSelectionManager::kCurrentSlot) > 0) {
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
  }
  document->LoadViewAccelerators(kTrackingAccelerators);
}

void CCutMode::ShowGuidance() {
  CDravDoc* document = GetDocument();
  const bool rectangle = type_ == kRectangleType || type_ == kRectangleDeleteType;
  document->FireGuidance(rectangle ? kRectangleGuidance : kCutGuidance);
  document->FireOperationGuidance(rectangle ? kRectangleOperationGuidance : kNoGuidance);
}

int CCutMode::OnContextMenu(int, int screenX, int screenY) {
  GetDocument()->FireShortcutMenuRequired(kContextMenuKind, screenX, screenY, 1);
  return 1;
}

void CCutMode::Close() {
  if (closed_) return;
  // Set before the work, so that the destructor after End, or after an End that threw, does not
  // close a second time.
  closed_ = true;
  if (busy_) {
    busy_ = false;
    ReleaseAutoBackup();
  }
  CDravDoc* document = GetDocument();
  if (!document) return;
  if (const uint32_t code = UpdateCode()) document->CancelUpdateCode(code);
  document->FireGuidance(kNoGuidance);
  document->FireOperationGuidance(kNoGuidance);
  document->LoadViewAccelerators(kIdleAccelerators);
}

void CCutMode::End() { Close(); }

void CCutMode::OpenBusy() {
  // The prohibition is taken at the first cut and kept until Close. Without this test, several
  // cuts in one stay would prohibit backup repeatedly against a single release.
  if (busy_) return;
  busy_ = true;
  ProhibitAutoBackup();
}

int32_t CCutMode::TearRemain() const {
  const CEditSetup* setup = GetDocument()->GetEditSetup();
  return setup ? setup->m_tearRemain : 0;
}

void CCutMode::Leave() {
  const CEditSetup* setup = GetDocument()->GetEditSetup();
  // A missing edit setup counts as not continuing, so the mode returns to selecting after one cut.
  if (setup && setup->m_tearContinue) return;
  Reset();
  GetDocument()->PostViewCommand(kReturnToSelectMode);
}

int CCutMode::NotifyHostCancel() {
  NotifyHostUnlessInternal(kCutCancelNotice);
  return 1;
}

// Picks with a rectangle of no size at the point and sorts the result into a Target. The working
// slot is cleared first and keeps the pick afterwards, which SnapToFigure and RunCut rely on; a
// further pick, even from a mouse move, replaces it.
CCutMode::Target CCutMode::PickTarget(int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CEditPane* pane = document->GetActiveViewPane();
  const int slot = CSelectionManager::kWorkingSlot;
  selection->ClearSlot(slot);
  if (!pane || !selection->SelectAt(pane, static_cast<int16_t>(page), FDMRECT{x, y, x, y},
                                    FDMPOINT{x, y}, kPickCode, 1, 0)) {
    return Target::kNothing;
  }
  using namespace selection_counter;
  // The simple kinds are settled from the selection's counters alone; only a composite needs its
  // record read, to tell dimensions and special figures apart.
  if (selection->ContainsKind(slot, kLines) || selection->ContainsKind(slot, kEllipses) ||
      selection->ContainsKind(slot, kPolylines) || selection->ContainsKind(slot, kBeziers)) {
    return Target::kCuttable;
  }
  if (selection->ContainsKind(slot, kComposites)) {
    const CSelection* working = selection->GetSelection(slot);
    std::vector<uint8_t> record(shared::kMaxCompositeBytes);
    if (!working || working->GetCount() < 1 ||
        document->ReadFigure(page, working->GetNthFigureNumber(1), record.data(),
                             static_cast<int>(record.size()), FDM_PART_WHOLE) <= 0) {
      return Target::kNothing;
    }
    // A dimension is refused before the composite is built from its record.
    if (record[figures::kCompositeSubtypeAt] == kDimensionSubKind) return Target::kNothing;
    CCompositeFigure composite;
    composite.SetDocument(document);
    if (!composite.SetRecord(record.data())) return Target::kNothing;
    if (!composite.IsSpecialFigure()) return Target::kCuttable;
    std::vector<uint8_t> first;
    // The first child decides: a special figure that starts with a fill is treated as a fill and
    // raises the error on a click. If that child can't be copied, the figure counts as special.
    const bool ledByFill = CopyContainerChild(document->GetStore(), record.data(), 0, &first) &&
                           figures::RecordKindOf(first.data()) == FigureKind::Fill;
    return ledByFill ? Target::kFill : Target::kSpecial;
  }
  return selection->ContainsKind(slot, kFills) ? Target::kFill : Target::kNothing;
}

// Both refusals leave the caller nothing to do: a fill throws and so doesn't return, while the
// others beep and give false.
bool CCutMode::CheckCutTarget(int page, int32_t x, int32_t y, bool acceptSpecial) {
  const Target target = PickTarget(page, x, y);
  if (target == Target::kCuttable || (target == Target::kSpecial && acceptSpecial)) return true;
  if (target == Target::kFill) {
    ThrowDocumentError(static_cast<shared::DocumentErrorCode>(kFillError));
  }
  MessageBeep(0);
  return false;
}

// Expects the pick of PickTarget in the working slot and the clicked point in snapped->point. On
// success the point lies on the figure and the record is the one it was placed on. On false the
// output may be partly filled, for figure and child are set before the later checks, so it must
// not be used.
bool CCutMode::SnapToFigure(int page, Snapped* snapped) {
  CDravDoc* document = GetDocument();
  const CSelection* working = GetSelectionManager()->GetSelection(CSelectionManager::kWorkingSlot);
  if (!working || working->GetCount() != 1) return false;
  const CSelectionItem* item = working->Items().front().get();
  std::vector<uint8_t> record(shared::kMaxCompositeBytes);
  if (document->ReadFigure(page, item->GetNumber(), record.data(), static_cast<int>(record.size()),
                           FDM_PART_WHOLE) <= 0) {
    return false;
  }
  snapped->figure = item->GetNumber();
  snapped->child = -1;
  int32_t hit = item->GetHitValue();
  // A composite is cut in the child the pick hit: the point goes onto it.
  if (figures::RecordKindOf(record.data()) == FigureKind::Composite) {
    const CSelectionItem* child = item->FirstChild();
    std::vector<uint8_t> part;
    if (!child ||
        !CopyContainerChild(document->GetStore(), record.data(), child->GetNumber(), &part)) {
      return false;
    }
    snapped->child = child->GetNumber();
    hit = child->GetHitValue();
    // From here the record and the hit value both belong to the child, as the hit segment would
    // mean nothing against the whole composite's record.
    record.swap(part);
  }
  FigureRecordTool::ArrowPlacement placement{};
  placement.point = snapped->point;
  int endFlag = 0;
  FigureRecordTool tool(document->GetStore());
  // The placement goes in with the clicked point and comes back with the nearest point on the hit
  // segment.
  if (!tool.GetArrowPlacement(&placement, record.data(), hit, &endFlag, kNearestOnSegment)) {
    return false;
  }
  snapped->point = placement.point;
  snapped->record = std::move(record);
  return true;
}

// Makes the picked figures the current selection and executes the command on them. When the
// command throws, the mode is already reset and asked to leave before the exception passes on, so
// callers must not clean up again; the code after their call, AfterCut included, does not run.
void CCutMode::RunCut(CEditCommand& command, FDMPOINT last) {
  CSelectionManager* selection = GetSelectionManager();
  OpenBusy();
  selection->CopySlot(CSelectionManager::kCurrentSlot, CSelectionManager::kWorkingSlot);
  try {
    selection->ExecuteCommand(command, nullptr);
  } catch (...) {
    selection->HideSelection();
    selection->ClearSlot(CSelectionManager::kCurrentSlot);
    NotifyHostUnlessInternal(kCutCancelNotice);
    Reset();
    Leave();
    throw;
  }
  // Reached only when the command succeeded, so a failed cut leaves the last point as it was.
  GetDocument()->SetLastPoint(last);
}

void CCutMode::AfterCut() {
  CDravDoc* document = GetDocument();
  // Reset comes first so the overlays and state of the finished cut are gone before the display is
  // refreshed and the host is told.
  Reset();
  GetSelectionManager()->UpdateSelectionDisplay();
  document->FireRepeat();
  document->PostHostNotify(kCutDoneNotice);
  Leave();
}

// The cut at a point.

CCutAtPointMode::~CCutAtPointMode() {
  // The base destructor can't reach this class's Reset, so the marker is removed here. The overlay
  // manager may be gone by then, hence the test.
  if (marker_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&marker_);
}

void CCutAtPointMode::Reset() {
  state_ = kReady;
  if (marker_) GetOverlayManager()->DestroyOverlay(&marker_);
  // Forgetting the first figure keeps a later click from being matched against a point that was
  // given up.
  firstPage_ = firstFigure_ = firstChild_ = -1;
}

int CCutAtPointMode::Cancel() {
  Reset();
  return 1;
}

int CCutAtPointMode::OnMouseMove(UINT, int page, int32_t x, int32_t y) {
  const Target target = PickTarget(page, x, y);
  const bool cuttable = target == Target::kCuttable || target == Target::kSpecial;
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) {
    pane->SetCursorShape(cuttable ? kCutCursor : kRefusedCursor);
  }
  return 1;
}

// Cuts an open figure on one click and a closed ellipse on two. For the ellipse, the first click
// in kReady stores page, figure, child and point, shows the marker and returns; the second must
// hit the same figure elsewhere. Both then go through kCutting to RunCut.
int CCutAtPointMode::CutAtClick(int page, int32_t x, int32_t y) {
  if (!CheckCutTarget(page, x, y, true)) return 0;
  Snapped snapped;
  snapped.point = FDMPOINT{x, y};
  if (!SnapToFigure(page, &snapped)) return 0;
  const FDMPOINT point = snapped.point;
  FDMPOINT first = point;
  if (IsClosedEllipse(snapped.record)) {
    // A closed circle or ellipse is cut between two points on it.
    if (state_ == kReady) {
      firstPage_ = static_cast<int16_t>(page);
      firstFigure_ = static_cast<int16_t>(snapped.figure);
      firstChild_ = static_cast<int16_t>(snapped.child);
      firstPoint_ = point;
      state_ = kFirstPlaced;
      marker_ = GetOverlayManager()->CreatePointOverlay(firstPage_, point, 1,
                                                        CPointMarkerOverlay::kCrossStyle);
      return 1;
    }
    const bool sameFigure =
        page == firstPage_ && snapped.figure == firstFigure_ && snapped.child == firstChild_;
    // The points compared are the snapped ones, so two different clicks that land on the same spot
    // of the outline are refused. The refusal keeps the first point and its marker, and the user
    // can click again.
    if (!sameFigure || (point.x == firstPoint_.x && point.y == firstPoint_.y)) {
      MessageBeep(0);
      return 0;
    }
    first = firstPoint_;
    if (marker_) GetOverlayManager()->DestroyOverlay(&marker_);
  } else if (state_ == kFirstPlaced) {
    // With a first point waiting, a click on a figure that isn't a closed ellipse is refused and
    // the waiting point stays.
    MessageBeep(0);
    return 0;
  }
  state_ = kCutting;
  CCutAtPointCommand command(GetDocument());
  // For an open figure both points are equal: a click snapped to (30, 40) passes (30, 40, 30, 40).
  command.SetPoints(first.x, first.y, point.x, point.y);
  RunCut(command, point);
  // If something reset the mode while the command ran, the state is no longer kCutting and the
  // closing steps are skipped.
  if (state_ == kCutting) AfterCut();
  return 1;
}

int CCutAtPointMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) {
  return CutAtClick(page, x, y);
}

int CCutAtPointMode::OnEnterKey(UINT, int page, int32_t x, int32_t y) {
  return CutAtClick(page, x, y);
}

int CCutAtPointMode::OnSpaceKey(UINT, int page, int32_t x, int32_t y) {
  return CutAtClick(page, x, y);
}

int CCutAtPointMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  // Tested before Reset, which would wipe out the kFirstPlaced state.
  if (state_ == kFirstPlaced || IsHostNotifyMode()) {
    GetDocument()->EventState().swallowShortcutMenu = 1;
  }
  Reset();
  return NotifyHostCancel();
}

int CCutAtPointMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  NotifyHostCancel();
  Reset();
  Leave();
  return 1;
}

int CCutAtPointMode::OnBackspaceKey(UINT, int, int32_t, int32_t) {
  Reset();
  return NotifyHostCancel();
}

void CCutAtPointMode::End() {
  // The marker goes while the mode is still open; Close then cancels the update code and the
  // guidance.
  Reset();
  CCutMode::End();
}

// The cut at the crossings.

int CCutAtIntersectionsMode::OnMouseMove(UINT, int page, int32_t x, int32_t y) {
  // Special figures get the refused cursor here, matching the false that CutAtClick passes for
  // acceptSpecial.
  const bool cuttable = PickTarget(page, x, y) == Target::kCuttable;
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) {
    pane->SetCursorShape(cuttable ? kCutCursor : kRefusedCursor);
  }
  return 1;
}

// Needs no state between clicks: each click picks, snaps and cuts by itself. A throw from RunCut
// skips both the notice and AfterCut.
int CCutAtIntersectionsMode::CutAtClick(int page, int32_t x, int32_t y) {
  if (!CheckCutTarget(page, x, y, false)) return 0;
  Snapped snapped;
  snapped.point = FDMPOINT{x, y};
  if (!SnapToFigure(page, &snapped)) return 0;
  CCutAtCrossingsCommand command(GetDocument(), TearRemain(), GetDeleteFlag());
  command.SetPoint(snapped.point.x, snapped.point.y);
  RunCut(command, snapped.point);
  GetDocument()->PostHostNotify(kCutDoneNotice);
  AfterCut();
  return 1;
}

int CCutAtIntersectionsMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) {
  return CutAtClick(page, x, y);
}

int CCutAtIntersectionsMode::OnEnterKey(UINT, int page, int32_t x, int32_t y) {
  return CutAtClick(page, x, y);
}

int CCutAtIntersectionsMode::OnSpaceKey(UINT, int page, int32_t x, int32_t y) {
  return CutAtClick(page, x, y);
}

int CCutAtIntersectionsMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  if (IsHostNotifyMode()) GetDocument()->EventState().swallowShortcutMenu = 1;
  return NotifyHostCancel();
}

int CCutAtIntersectionsMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  NotifyHostCancel();
  // Leave stays in the mode when the edit setup says to continue, so Escape then only tells the
  // host.
  Leave();
  return 1;
}

int CCutAtIntersectionsMode::OnBackspaceKey(UINT, int, int32_t, int32_t) {
  return NotifyHostCancel();
}
