/*
 * Carries a division or a path copy from the picks to one command. A divide on an open path runs
 * inside BeginMode, while a closed path, or a path copy's figure, keeps the mode waiting for
 * clicks. Presses, double clicks, Enter and Space all go to Click, which stores what was picked;
 * Run builds the command from those picks and the edit setup, executes it and calls Finish. Finish
 * sets kFinished, which the handlers test so that nothing runs again before the view leaves the
 * mode. End takes back what Activate set, and the destructor releases the auto-backup hold.
 */
#include "interaction/DivideAndPathCopyMode.h"

#include <memory>
#include <vector>

#include "bwfdm/FdmStore.h"
#include "edit/DivideFigureCommand.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "figures/FillFigure.h"
#include "files/AutoBackup.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/ModeOverlays.h"
#include "interaction/Selection.h"
#include "interaction/SelectionManager.h"
#include "interaction/items/SelectionItem.h"
#include "objectmodel/EditSetup.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"

using shared::FigureKind;

namespace {

constexpr WPARAM kBackToSelect = 32781;
constexpr LPARAM kNotifyDone = 0;
constexpr LPARAM kNotifyFailed = 1;
constexpr shared::DocumentErrorCode kNothingSelected = 0x2020B21;
constexpr shared::DocumentErrorCode kMoreThanOne = 0x2020B35;
constexpr shared::DocumentErrorCode kNoPath = 0x2020BC2;
// Picks: one figure under the point; every figure under it.
constexpr uint32_t kPointPickCode = 9;
constexpr uint32_t kPathPickCode = 1;
// The closure bits of a polyline's style word and the values that close it.
constexpr uint16_t kClosureBits = 0x0C00;
constexpr uint16_t kClosedLoop = 1;
constexpr uint16_t kClosedFilled = 2;
// The placement onto the segment hit.
constexpr int kOnHitSegment = 1;

using Record = std::vector<uint8_t>;

// Walks down the first children to the innermost item, whose hit value describes the segment hit.
// An item without children is returned itself, and null gives null.
CSelectionItem* HitPath(CSelectionItem* item) {
  while (item && item->FirstChild()) item = item->FirstChild();
  return item;
}

// Compares exact coordinates, with no tolerance: end points one unit apart leave a path open.
bool SamePoint(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

// The record a fill is used by: its one outline. False for a fill of
// another outline count.
bool TakeOutline(CDravDoc* document, Record* record) {
  // The record is turned into an object so that the cast can tell a fill from other kinds; a fill
  // with two or more outlines is refused, since it gives no single path.
  std::unique_ptr<CFigureObject> object = CreateFigureObjectFromRecord(document, record->data());
  auto* fill = dynamic_cast<CFillFigure*>(object.get());
  if (!fill || fill->GetOutlineCount() != 1) return false;
  // The outline goes into its own buffer, so the caller's record stays as it was when the copy
  // fails.
  Record outline(CDravDoc::kFigureRecordBytes);
  if (!fill->CopyOutline(0, outline.data())) return false;
  *record = std::move(outline);
  return true;
}

// Whether a path record (not a fill) is closed.
bool IsClosedPath(CDravDoc* document, const Record& record) {
  // A closed style is not enough for polylines and Bezier curves: their first and last points must
  // also coincide. The lambda runs only once the style test has passed, and a failed end lookup
  // counts as open.
  const uint8_t* r = record.data();
  const uint16_t style = shared::ReadU16LE(r + figures::kStyleAt);
  FigureRecordTool tool(document->GetStore());
  FDMPOINT first{};
  FDMPOINT last{};
  const auto ends = [&] {
    return tool.GetArrowEnd(r, 0, &first) && tool.GetArrowEnd(r, 1, &last) &&
           SamePoint(first, last);
  };
  switch (figures::RecordKindOf(r)) {
    case FigureKind::Circle:
      // Only an arc running from 0 to the full arc is closed; a part of a circle is used as an
      // open path.
      return shared::ReadU16LE(r + figures::kArcStartAt) == 0 &&
             shared::ReadU16LE(r + figures::kArcEndAt) == figures::kFullArc;
    case FigureKind::Polyline: {
      // The closure is a two-bit number from bits 10 and 11 of the style word. Values 1 and 2
      // close the line, 0 and 3 leave it open.
      const uint16_t closure = (style & kClosureBits) >> figures::kClosureShift;
      return (closure == kClosedLoop || closure == kClosedFilled) && ends();
    }
    case FigureKind::Bezier:
      return (style & figures::kBezierClosed) && ends();
    // Other kinds count as open, including a fill's outline of a kind not listed above.
    default:
      return false;
  }
}

}  // namespace

// A divide has its figure from the selection, so the one click it can need is on the path. A path
// copy must first learn which figure to copy.
CDivideAndPathCopyMode::CDivideAndPathCopyMode(CDravDoc* document, int16_t type)
    : CMouseMode(document),
      type_(type),
      state_(type == kDivideType ? kWaitingForPath : kWaitingForFigure) {}

// The auto-backup hold is released here and not in End, so it lasts as long as the mode object.
// Both calls do nothing when there is nothing to release or destroy.
CDivideAndPathCopyMode::~CDivideAndPathCopyMode() {
  HoldBusy(false);
  DestroyMarkers();
}

// The comparison keeps prohibit and release paired: the destructor's call releases nothing if
// BeginMode threw before taking the hold.
void CDivideAndPathCopyMode::HoldBusy(bool hold) {
  if (hold == busy_) return;
  busy_ = hold;
  if (hold) {
    ProhibitAutoBackup();
  } else {
    ReleaseAutoBackup();
  }
}

void CDivideAndPathCopyMode::DestroyMarkers() {
  CModeOverlayManager* overlays = GetOverlayManager();
  if (!overlays) return;
  if (startMarker_) overlays->DestroyOverlay(&startMarker_);
  if (copyMarker_) overlays->DestroyOverlay(&copyMarker_);
}

BOOL CDivideAndPathCopyMode::BeginMode() {
  try {
    // CheckSelection answers true for a closed path, which leaves the mode waiting for the click.
    // A path copy is not checked here: a wrong selection raises its error only after the figure to
    // copy has been clicked.
    if (type_ == kDivideType && !CheckSelection()) Run(0);
  } catch (...) {
    // Covers errors from the selection check and from the command alike: the view is sent back and
    // the host told before the error travels on.
    Finish();
    NotifyHostUnlessInternal(kNotifyFailed);
    throw;
  }
  // Reached also after an immediate Run. The mode then starts already finished and stays so until
  // the posted command takes the view back.
  HoldBusy(true);
  return 1;
}

// The update code, the window lock, the accelerators and the pane hold each have their counterpart
// in End, so a setting added here needs one there too.
void CDivideAndPathCopyMode::Activate() {
  CDravDoc* document = GetDocument();
  ShowGuidance();
  document->PostUpdateCode(kRunningCode);
  document->FireCurrentWindowLock(true, true);
  document->LoadViewAccelerators(kTrackingAccelerators);
  // The picks belong to the pane the mode started in.
  HoldActivePaneOf(document, true);
  // Not built yet: waits for the pane's button strip, which the mode sets
  // here while it runs.
}

void CDivideAndPathCopyMode::ShowGuidance() {
  GetDocument()->FireOperationGuidance(kNoGuidance);
  GetDocument()->FireGuidance(type_ == kDivideType ? kDivideGuidance : kPathCopyGuidance);
}

bool CDivideAndPathCopyMode::CheckSelection() {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  const CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
  const int count = current ? current->GetCount() : 0;
  if (count == 0) ThrowDocumentError(kNothingSelected);
  if (count > 1) ThrowDocumentError(kMoreThanOne);
  // The selected figure is asked for as number 1, not 0.
  const int figure = current->GetNthFigureNumber(1);
  Record record(CDravDoc::kFigureRecordBytes);
  if (document->ReadFigure(current->GetPage(), figure, record.data(),
                           static_cast<int>(record.size()), FDM_PART_WHOLE) <= 0) {
    ThrowDocumentError(kNoPath);
  }
  switch (figures::RecordKindOf(record.data())) {
    // These kinds are open even when their ends meet, so IsClosedPath is not asked.
    case FigureKind::Line:
    case FigureKind::FreeCurve:
      return false;
    case FigureKind::Circle:
    case FigureKind::Polyline:
    case FigureKind::Bezier:
      break;
    case FigureKind::Fill:
      // A fill is judged by its outline, which replaces the record here; the number kept below is
      // still that of the fill itself.
      if (!TakeOutline(document, &record)) ThrowDocumentError(kNoPath);
      break;
    default:
      ThrowDocumentError(kNoPath);
  }
  if (!IsClosedPath(document, record)) return false;
  // The number serves the picks and the read in Click. Run does not pass it on, and an open path
  // leaves it unchanged.
  pathFigure_ = static_cast<int16_t>(figure);
  return true;
}

// Picks with an empty rectangle at the point and accepts exactly one figure. While the mode waits
// for the figure to copy, that figure stays in the working slot, where Click reads it.
bool CDivideAndPathCopyMode::PointPick(int page, int32_t x, int32_t y) {
  CSelectionManager* selection = GetSelectionManager();
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane) return false;
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  if (!selection->SelectAt(pane, static_cast<int16_t>(page), FDMRECT{x, y, x, y}, FDMPOINT{x, y},
                           kPointPickCode, 1, 0)) {
    return false;
  }
  const CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
  if (!working || working->GetCount() != 1) return false;
  if (state_ != kWaitingForPath) return true;
  // Waiting for the click on the path, only the path counts; the path
  // copy keeps the figure to copy out of the working slot.
  const bool onPath = working->GetNthFigureNumber(1) == pathFigure_;
  if (type_ == kPathCopyType) selection->ClearSlot(CSelectionManager::kWorkingSlot);
  return onPath;
}

// Unlike PointPick, this collects all figures under the point and looks for the path's number
// among them, so a figure lying over the path does not spoil the click. The hit value is written
// only on success.
bool CDivideAndPathCopyMode::PathPick(int page, int32_t x, int32_t y, int32_t* hitValue) {
  CSelectionManager* selection = GetSelectionManager();
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane || pathFigure_ < 0) return false;
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  if (!selection->SelectAt(pane, static_cast<int16_t>(page), FDMRECT{x, y, x, y}, FDMPOINT{x, y},
                           kPathPickCode, 1, 0)) {
    return false;
  }
  const CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
  CSelectionItem* item = working ? working->FindItem(pathFigure_) : nullptr;
  if (!item) return false;
  *hitValue = HitPath(item)->GetHitValue();
  return true;
}

// Moves only change the cursor. The pick behind it refills the working slot, so nothing may be
// kept there between events.
int CDivideAndPathCopyMode::OnMouseMove(UINT, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CEditPane* pane = document->GetActiveViewPane();
  CDravView* view = document->GetActiveView();
  if (!pane || !view || state_ == kFinished) return 0;
  const bool over = PointPick(page, x, y);
  if (state_ == kWaitingForFigure) {
    pane->SetCursorShape(over ? kCopyFigureCursor : kCopyCursor);
  } else {
    pane->SetCursorShape(over ? kPathFigureCursor : kPathCursor);
  }
  return 0;
}

// Handles both clicks, chosen by the state. A miss beeps and returns 0 with the state unchanged,
// so the user can simply click again.
int CDivideAndPathCopyMode::Click(int page, int32_t x, int32_t y) {
  if (state_ == kFinished) return 0;
  CDravDoc* document = GetDocument();
  try {
    if (state_ == kWaitingForPath) {
      int32_t hitValue = 0;
      if (!PathPick(page, x, y, &hitValue)) {
        MessageBeep(0);
        return 0;
      }
      Record record(CDravDoc::kFigureRecordBytes);
      if (document->ReadFigure(page, pathFigure_, record.data(), static_cast<int>(record.size()),
                               FDM_PART_WHOLE) <= 0) {
        ThrowDocumentError(kNoPath);
      }
      // The same reduction to the outline as in CheckSelection, so that the placement is computed
      // on the path itself.
      if (figures::RecordKindOf(record.data()) == FigureKind::Fill &&
          !TakeOutline(document, &record)) {
        ThrowDocumentError(kNoPath);
      }
      FigureRecordTool tool(document->GetStore());
      FigureRecordTool::ArrowPlacement placement;
      // The point goes in as the click and comes back as the place on the path, which is then kept
      // as the start.
      placement.point = FDMPOINT{x, y};
      int endFlag = 0;
      if (!tool.GetArrowPlacement(&placement, record.data(), hitValue, &endFlag, kOnHitSegment)) {
        ThrowDocumentError(kNoPath);
      }
      start_ = placement.point;
      CModeOverlayManager* overlays = GetOverlayManager();
      if (startMarker_) overlays->DestroyOverlay(&startMarker_);
      startMarker_ = overlays->CreatePointOverlay(static_cast<int16_t>(page), start_, 1,
                                                  CPointMarkerOverlay::kCrossStyle);
      return Run(1);
    }
    // The figure to copy.
    if (!PointPick(page, x, y)) {
      MessageBeep(0);
      return 0;
    }
    const CSelection* working =
        GetSelectionManager()->GetSelection(CSelectionManager::kWorkingSlot);
    // The number must be read before the slot is cleared two lines below.
    copiedFigure_ = static_cast<int16_t>(working->GetNthFigureNumber(1));
    firstClick_ = FDMPOINT{x, y};
    GetSelectionManager()->ClearSlot(CSelectionManager::kWorkingSlot);
    // From here on a click means the path, and StepBack can return to choosing the figure.
    state_ = kWaitingForPath;
    CModeOverlayManager* overlays = GetOverlayManager();
    if (copyMarker_) overlays->DestroyOverlay(&copyMarker_);
    copyMarker_ = overlays->CreatePointOverlay(static_cast<int16_t>(page), firstClick_, 1,
                                               CPointMarkerOverlay::kCrossStyle);
    // An open path needs no second click and is copied along at once; a closed one asks for the
    // start point.
    if (!CheckSelection()) return Run(0);
    document->FireGuidance(kClosedPathGuidance);
    return 1;
  } catch (...) {
    // If the error came after Finish had run, the view command and the failure notice are not sent
    // a second time.
    if (state_ != kFinished) {
      Finish();
      NotifyHostUnlessInternal(kNotifyFailed);
    }
    throw;
  }
}

// A flag of 1 passes the clicked start point, 0 passes null for a path used from its own start.
// The settings are read now, so changes made while the mode was waiting still count.
int CDivideAndPathCopyMode::Run(int32_t startFlag) {
  CDravDoc* document = GetDocument();
  const CEditSetup& s = *document->GetEditSetup();
  const FDMPOINT* start = startFlag ? &start_ : nullptr;
  std::unique_ptr<CEditCommand> command;
  if (type_ == kPathCopyType) {
    command = std::make_unique<CDivisionCopiesCommand>(document, s.m_pathCopyCount, copiedFigure_,
                                                       s.m_pathCopySide, s.m_pathCopyPickup,
                                                       &firstClick_, startFlag, start, 1);
  } else if (s.m_divideMode == kDivideParts) {
    command = std::make_unique<CDivideFigureCommand>(document, s.m_divideCount, startFlag, start);
  } else if (s.m_divideMode == kDivideMarks) {
    command = std::make_unique<CDivisionMarksCommand>(document, s.m_divideCount, s.m_divideSideMark,
                                                      s.m_divideMarkKind, s.m_divideMarkSize,
                                                      s.m_divideMarkColor, startFlag, start);
  }
  // A divide mode that is neither parts nor marks builds no command; the result stays 0 and the
  // host is told of a failure.
  int result = 0;
  if (command) result = GetSelectionManager()->ExecuteCommand(*command, nullptr);
  // Records that a command was executed, whatever its result; End fires the repeat by it. An
  // exception from the command leaves it at 0.
  committed_ = command ? 1 : 0;
  Finish();
  NotifyHostUnlessInternal(result ? kNotifyDone : kNotifyFailed);
  return result;
}

// The mode stays current until the view handles the command, which is why the state must already
// be kFinished.
void CDivideAndPathCopyMode::Finish() {
  DestroyMarkers();
  state_ = kFinished;
  GetDocument()->PostViewCommand(static_cast<uint16_t>(kBackToSelect));
}

// Only a path copy waiting for its path has a step to go back to; in the other unfinished states
// the mode ends as failed.
int CDivideAndPathCopyMode::StepBack() {
  if (state_ == kWaitingForPath && type_ == kPathCopyType) {
    if (copyMarker_) GetOverlayManager()->DestroyOverlay(&copyMarker_);
    copiedFigure_ = -1;
    state_ = kWaitingForFigure;
    GetDocument()->FireGuidance(kPathCopyGuidance);
  } else if (state_ != kFinished) {
    Finish();
    NotifyHostUnlessInternal(kNotifyFailed);
  }
  return 1;
}

int CDivideAndPathCopyMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) {
  return Click(page, x, y);
}

// Windows sends a double-click message in place of the second press, so two quick clicks would
// lose the second one without this.
int CDivideAndPathCopyMode::OnLButtonDblClk(UINT, int page, int32_t x, int32_t y) {
  return Click(page, x, y);
}

int CDivideAndPathCopyMode::OnEnterKey(UINT, int page, int32_t x, int32_t y) {
  return Click(page, x, y);
}

int CDivideAndPathCopyMode::OnSpaceKey(UINT, int page, int32_t x, int32_t y) {
  return Click(page, x, y);
}

int CDivideAndPathCopyMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return StepBack();
}

int CDivideAndPathCopyMode::OnBackspaceKey(UINT, int, int32_t, int32_t) { return StepBack(); }

// Ends the mode from either waiting state, where Backspace would return a path copy to the choice
// of its figure.
int CDivideAndPathCopyMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (state_ != kFinished) {
    Finish();
    NotifyHostUnlessInternal(kNotifyFailed);
  }
  return 1;
}

// Markers are not handled here, since Finish and the destructor destroy them.
void CDivideAndPathCopyMode::End() {
  CDravDoc* document = GetDocument();
  if (committed_) document->FireRepeat();
  document->CancelUpdateCode(kRunningCode);
  document->FireCurrentWindowLock(false, true);
  document->LoadViewAccelerators(kIdleAccelerators);
  HoldActivePaneOf(document, false);
  document->FireGuidance(kNoGuidance);
  document->FireOperationGuidance(kNoGuidance);
}
