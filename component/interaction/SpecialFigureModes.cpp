/*
 * Turns presses, moves, releases and keys into special figures added to the document. StartDrag
 * settles the start point and creates the figures, moves refit the shown figure through its
 * overlay, and a finishing release runs FinishRecord and then HandOver. The one-drag mode works on
 * first_ alone, while the two-stage mode keeps first_ as the base that second_ is measured
 * against. state_ decides what an event means, so it is set before a handler calls OnMouseMove
 * itself. Feedback ends before the figures are released, because the overlays are made from raw
 * pointers to them.
 */
#include "interaction/SpecialFigureModes.h"

#include "bwfdm/FdmGeometry.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/SpecialFigureFactory.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/Border.h"
#include "objectmodel/attributes/InputSetup.h"
#include "objectmodel/attributes/Interior.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"

namespace {

constexpr uint16_t kDrawingKindBits = 0x0300;
constexpr uint8_t kSpecialFigureSubKind = figures::kSpecialFigure;
constexpr int kShortcutAlignment = 1;
constexpr int kRefreshSize = 1;
constexpr int kRefreshBounds = 0;

bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// ---- shared

CSpecialFigureModeBase::CSpecialFigureModeBase(CDravDoc* document)
    : CFigureInputMode(document, 0) {}

CSpecialFigureModeBase::~CSpecialFigureModeBase() = default;

int CSpecialFigureModeBase::OnKeyDown(UINT key, UINT, UINT flags, int page, int32_t x, int32_t y) {
  // Key repeats and a Shift already latched are ignored, so one press of Shift refits the figure
  // once, at the resting pointer.
  if (key != VK_SHIFT || (flags & kRepeatedKeyFlag) || (keys_ & kShiftKey)) return 0;
  keys_ |= kShiftKey;
  return OnMouseMove(kShiftKey, page, x, y);
}

int CSpecialFigureModeBase::OnKeyUp(UINT key, UINT, UINT, int page, int32_t x, int32_t y) {
  if (key != VK_SHIFT) return 0;
  // The latch is cleared before the move, since IsShiftHeld combines it with the keys passed and
  // would otherwise still see Shift.
  keys_ &= ~kShiftKey;
  return OnMouseMove(0, page, x, y);
}

int CSpecialFigureModeBase::OnContextMenu(int, int screenX, int screenY) {
  GetDocument()->FireShortcutMenuRequired(kShortcutMenuKind, screenX, screenY, kShortcutAlignment);
  return 0;
}

bool CSpecialFigureModeBase::StartDrag(UINT keys, int page, FDMPOINT press, int figures) {
  CDravDoc* document = GetDocument();
  GetSelectionManager()->HideSelectionOverlay();
  const POINT stored = document->GetSpecialFigureStart();
  // One unset coordinate is enough to count the stored start as missing; a press with Ctrl then
  // starts at the press itself.
  const bool storedSet = stored.x != kNoInputPoint && stored.y != kNoInputPoint;
  start_ = (keys & kCtrlKey) && storedSet ? FDMPOINT{stored.x, stored.y} : press;
  // Stored for plain and Ctrl presses alike. After a press at (100, 50), a Ctrl press at (300, 80)
  // starts at (100, 50) and stores it again, so a row of Ctrl presses shares one start.
  document->SetSpecialFigureStart(POINT{start_.x, start_.y});
  kind_ = document->GetInputSetup()->m_specialFigureKind;
  CSpecialFigureFactory factory(document);
  first_ = factory.CreateSpecialFigure(kind_);
  if (figures > 1) second_ = factory.CreateSpecialFigure(kind_);
  if (!first_ || (figures > 1 && !second_)) {
    // Nothing to draw: the selection shows again as before the press.
    DropFigures();
    GetSelectionManager()->ShowSelectionOverlay();
    return false;
  }
  first_->ResetRecord();
  first_->BeginShape(start_);
  // Only reset here: the second figure gets its own start from BeginSecondStage, once the first
  // stage has ended.
  if (second_) second_->ResetRecord();
  DestroyOverlays();
  Overlay(kStartMarker) = MarkPoint(page, start_);
  Overlay(kFirstOverlay) = ShowFigure(page, first_.get(), 1);
  return true;
}

bool CSpecialFigureModeBase::FinishRecord(CSpecialFigure* figure, int refresh) {
  CDravDoc* document = GetDocument();
  uint8_t* record = figure->GetRecord();
  // Clears bits 8 and 9 and keeps the rest of the word, so 0x0345 becomes 0x0045.
  shared::PutU16LE(record + figures::kKindWordAt,
                   shared::ReadU16LE(record + figures::kKindWordAt) & ~kDrawingKindBits);
  if (!figure->ApplyLineAttributes(*document->GetBorder(0))) return false;
  if (IsFillOn() && !figure->ApplyFillAttributes(*document->GetInterior())) return false;
  // The record is fetched again after calls that work on the figure, so that the writes below go
  // to the record it holds now.
  record = figure->GetRecord();
  if (figures::RecordKindOf(record) == shared::FigureKind::Composite)
    record[figures::kCompositeSubtypeAt] = kSpecialFigureSubKind;
  figure->StoreParameters();
  record = figure->GetRecord();
  // The two-stage mode asks for kRefreshSize and gets both passes, size before bounds; the
  // one-drag mode asks for kRefreshBounds and gets only the second.
  if (refresh == kRefreshSize) FdmRefreshFigure(document->FigureStore(), record, kRefreshSize);
  FdmRefreshFigure(document->FigureStore(), record, kRefreshBounds);
  return true;
}

// A figure that cannot take the current attributes is not added: the drag
// ends as a cancel does.
int CSpecialFigureModeBase::DropUnfinished() {
  DropFigures();
  ShowIdle();
  NotifyHostUnlessInternal(kCancelNotice);
  return 0;
}

void CSpecialFigureModeBase::DropFigures() {
  first_.reset();
  second_.reset();
}

void CSpecialFigureModeBase::CancelDrag() {
  CancelGesture();
  DropFigures();
}

// ---- one drag

CSpecialFigureDragMode::CSpecialFigureDragMode(CDravDoc* document, int32_t constrained)
    : CSpecialFigureModeBase(document), constrained_(constrained) {}

int CSpecialFigureDragMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (!IsIdle()) return 0;
  const FDMPOINT press{x, y};
  if (!StartDrag(keys, page, press, 1)) return 0;
  state_ = kDragging;
  StartFeedback(first_->GetOperationGuidance());
  // With Ctrl the start can lie away from the press, so the figure is stretched to the pointer at
  // once instead of waiting for the first move.
  if (!Same(start_, press)) OnMouseMove(keys, page, x, y);
  return 1;
}

// Changes the pointer in place and returns the origin to fit from. The proportional flag is set on
// both branches, so letting go of Shift during a drag frees the figure again. Angle snapping
// applies only to the free branch. Finish calls this too, so that the final shape follows the same
// rules as the preview.
FDMPOINT CSpecialFigureDragMode::Constrain(UINT keys, FDMPOINT* pointer) {
  if (constrained_ || IsShiftHeld(keys) || first_->IsSquare()) {
    first_->ConstrainProportional(start_, pointer);
    first_->SetProportional(1);
  } else {
    if (GetDocument()->IsAngleSnapOn())
      first_->SnapDrag(start_, pointer, GetDocument()->GetApp()->GetSnapAngleDegree());
    first_->SetProportional(0);
  }
  FDMPOINT origin{};
  first_->GetDragOrigin(&origin, start_, pointer);
  return origin;
}

int CSpecialFigureDragMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  if (state_ != kDragging) return 0;
  FDMPOINT p{x, y};
  const FDMPOINT origin = Constrain(keys, &p);
  first_->FitToRect(origin, p);
  Refresh(Overlay(kFirstOverlay));
  ShowCoordinates(first_->GetRecord(), 0, keys);
  return 1;
}

bool CSpecialFigureDragMode::GetSnapReference(POINT* reference) {
  if (IsIdle()) return false;
  *reference = GetDocument()->GetSpecialFigureStart();
  return true;
}

int CSpecialFigureDragMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return state_ == kDragging ? Finish(keys, page, FDMPOINT{x, y}) : 0;
}

int CSpecialFigureDragMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  // Enter stands in for the mouse: the first one acts as the press, a later one as the release.
  return IsIdle() ? OnLButtonDown(modifiers, page, x, y) : Finish(modifiers, page, FDMPOINT{x, y});
}

int CSpecialFigureDragMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEnterKey(modifiers, page, x, y);
}

// The host hears of the cancelled drag also when the base cancels it.
int CSpecialFigureDragMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (IsIdle()) return 0;
  EndFeedback();
  ShowIdle();
  DropFigures();
  GetDocument()->PostHostNotify(kCancelNotice);
  return 1;
}

int CSpecialFigureDragMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEscapeKey(modifiers, page, x, y);
}

int CSpecialFigureDragMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  // Must come before the cancel, after which the mode is idle and this test would fail.
  if (!IsIdle()) GetDocument()->EventState().swallowShortcutMenu = 1;
  if (OnEscapeKey(keys, page, x, y)) return 1;
  NotifyHostUnlessInternal(kCancelNotice);
  return 0;
}

int CSpecialFigureDragMode::Finish(UINT keys, int page, FDMPOINT point) {
  // A release at the start point leaves the drag running.
  if (Same(point, start_)) return 0;
  // A refusal here or by FinishShape returns with state_ and the overlays untouched, so the drag
  // goes on and a later release can try again.
  if (!first_->CanFinish()) return 0;
  // Constrain works on a copy, because the last point stored below is the pointer as released, not
  // as constrained or snapped.
  FDMPOINT p = point;
  const FDMPOINT origin = Constrain(keys, &p);
  if (!first_->FinishShape(origin, p)) return 0;
  if (!FinishRecord(first_.get(), kRefreshBounds)) {
    EndFeedback();
    return DropUnfinished();
  }
  GetDocument()->SetLastPoint(point);
  EndFeedback();
  // The local owner leaves first_ empty before the hand-over and frees the figure when this method
  // returns.
  std::unique_ptr<CSpecialFigure> figure = std::move(first_);
  return HandOver(page, figure.get(), 0);
}

// ---- two stages

CTwoStageSpecialFigureMode::CTwoStageSpecialFigureMode(CDravDoc* document)
    : CSpecialFigureModeBase(document) {}

int CTwoStageSpecialFigureMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (!IsIdle()) return 0;
  const FDMPOINT press{x, y};
  if (!StartDrag(keys, page, press, 2)) return 0;
  // Kept for Back, which shows the first figure again on the page of the press, whatever page the
  // pointer is on then.
  page_ = page;
  state_ = kFirstStage;
  StartFeedback(kind_ == kObliqueBoxKind ? kObliqueBoxOperationGuidance : kNoGuidance);
  if (!Same(start_, press)) OnMouseMove(keys, page, x, y);
  return 1;
}

int CTwoStageSpecialFigureMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  FDMPOINT p{x, y};
  const bool shift = IsShiftHeld(keys);
  if (state_ == kFirstStage) {
    // Shift sets the flag for every kind, but moves the pointer itself only for kObliqueBoxKind.
    first_->SetProportional(shift ? 1 : 0);
    if (shift && kind_ == kObliqueBoxKind) first_->ConstrainProportional(start_, &p);
    first_->FitToRect(start_, p);
    Refresh(Overlay(kFirstOverlay));
    ShowCoordinates(first_->GetRecord(), 0, keys);
    return 1;
  }
  if (state_ == kSecondStage) {
    second_->SetProportional(shift ? 1 : 0);
    // Reads the base from first_, which must therefore outlive its own overlay until the second
    // stage is done.
    second_->FitSecondStage(secondStart_, p, first_->GetStageOneRecord());
    Refresh(Overlay(kSecondOverlay));
    ShowCoordinates(second_->GetRecord(), 0, keys);
    return 1;
  }
  return 0;
}

int CTwoStageSpecialFigureMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return IsIdle() ? 0 : Advance(keys, page, FDMPOINT{x, y});
}

int CTwoStageSpecialFigureMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return IsIdle() ? OnLButtonDown(modifiers, page, x, y) : Advance(modifiers, page, FDMPOINT{x, y});
}

int CTwoStageSpecialFigureMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEnterKey(modifiers, page, x, y);
}

int CTwoStageSpecialFigureMode::OnRButtonDown(UINT, int page, int32_t x, int32_t y) {
  if (!IsIdle()) GetDocument()->EventState().swallowShortcutMenu = 1;
  return Back(page, FDMPOINT{x, y});
}

int CTwoStageSpecialFigureMode::OnBackspaceKey(UINT, int page, int32_t x, int32_t y) {
  return Back(page, FDMPOINT{x, y});
}

// A second-stage drag counts as first stage, so that Back ends it all.
int CTwoStageSpecialFigureMode::OnEscapeKey(UINT, int page, int32_t x, int32_t y) {
  if (IsIdle()) return 0;
  state_ = kFirstStage;
  return Back(page, FDMPOINT{x, y});
}

int CTwoStageSpecialFigureMode::Advance(UINT keys, int page, FDMPOINT point) {
  // A release at the start point leaves the drag running.
  if (Same(point, start_)) return 0;
  if (state_ == kFirstStage) {
    // Only the base's overlay goes; first_ stays for the second fit and for a step back.
    GetOverlayManager()->DestroyOverlay(&Overlay(kFirstOverlay));
    secondStart_ = point;
    second_->BeginSecondStage(secondStart_);
    Overlay(kSecondOverlay) = ShowFigure(page, second_.get(), 1);
    GetDocument()->FireOperationGuidance(kNoGuidance);
    state_ = kSecondStage;
    // Fits the second figure at its own start straight away, so that its overlay has a shape
    // before the pointer moves.
    OnMouseMove(keys, page, point.x, point.y);
    return 1;
  }
  // With starts at (0, 0) and (200, 100), a release at either point leaves the second stage
  // running; any other point goes on to the fit.
  if (Same(point, secondStart_)) return 0;
  if (!second_->FitSecondStage(secondStart_, point, first_->GetStageOneRecord())) return 0;
  EndFeedback();
  if (!FinishRecord(second_.get(), kRefreshSize)) return DropUnfinished();
  GetDocument()->SetLastPoint(point);
  std::unique_ptr<CSpecialFigure> figure = std::move(second_);
  first_.reset();
  return HandOver(page, figure.get(), 0);
}

int CTwoStageSpecialFigureMode::Back(int page, FDMPOINT pointer) {
  // Steps back one stage at a time. second_ is kept, and the next Advance begins it anew from the
  // new release point.
  if (state_ == kSecondStage) {
    // The first figure is shown again and follows the pointer from where
    // the step back was asked.
    GetOverlayManager()->DestroyOverlay(&Overlay(kSecondOverlay));
    Overlay(kFirstOverlay) = ShowFigure(page_, first_.get(), 1);
    state_ = kFirstStage;
    // No keys are passed, so only a latched Shift constrains this refit.
    OnMouseMove(0, page, pointer.x, pointer.y);
    return 1;
  }
  if (IsIdle()) return 0;
  CancelDrag();
  return 1;
}
