/*
 * Runs the waits for one macro answer, from the start of a mode to the single result posted to the
 * view. BeginMode prepares the cursor, the backup hold and any work figures, and Activate locks
 * the window afterwards. Mouse and key handlers then end in Answer or CancelAnswer, which both go
 * through Finish; its finished_ flag lets just the first call through. Finish undoes what the
 * start took, using busy_ and captured_ to know what there is to undo. The rectangle and box modes
 * add overlays drawn from figures they own, which DropFigures removes.
 */
#include "interaction/MacroInputModes.h"

#include <algorithm>
#include <vector>

#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecordTool.h"
#include "files/AutoBackup.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/OverlayDrawing.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/EditSetup.h"
#include "shared/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "win/Input.h"

namespace {

constexpr int kMiPointCursor = 0;
constexpr int kMiCaptureActivePane = 0;
constexpr uint16_t kMiBandStyle = 0;
constexpr uint32_t kMiBandColour = 0;

CEditPane* MiActivePane(CDravDoc* document) {
  return document ? document->GetActiveViewPane() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------
// The common part.

CMacroInputMode::~CMacroInputMode() {
  // Finish clears busy_, so this releases the backup hold only when the mode is destroyed without
  // having finished, and the prohibit and release calls stay paired.
  if (busy_) ReleaseAutoBackup();
}

void CMacroInputMode::StartWaiting(int cursor) {
  CDravDoc* document = GetDocument();
  // busy_ keeps a repeated start from prohibiting the backup twice, since Finish releases it once.
  if (holdsBusy_ && !busy_) {
    ProhibitAutoBackup();
    busy_ = true;
  }
  if (CSelectionManager* selection = GetSelectionManager()) selection->HideSelectionOverlay();
  if (CEditPane* pane = MiActivePane(document)) pane->SetCursorShape(cursor);
}

// The lock follows the start: the outgoing mode ends (and lets its lock
// go) after this one began, so locking at the start would be undone when
// one macro input replaces another.
void CMacroInputMode::Activate() {
  // A mode that has already finished must not lock: its Finish has run and would not unlock the
  // window again.
  if (!finished_) GetDocument()->FireCurrentWindowLock(true, false);
}

void CMacroInputMode::Capture() {
  // Remembers whether the capture succeeded, so that Finish gives back only a capture this mode
  // obtained.
  captured_ = GetDocument()->SetMouseCapture(kMiCaptureActivePane) != 0;
}

int CMacroInputMode::CancelByRightButton() {
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return CancelAnswer();
}

void CMacroInputMode::Finish(uint32_t result, std::array<int32_t, 4> coords) {
  if (finished_) return;
  // Set before anything else, so that a call coming back through End during the steps below
  // returns at once and no second answer is posted.
  finished_ = true;
  CDravDoc* document = GetDocument();
  document->FireCurrentWindowLock(false, false);
  document->PostViewCommand(kPreviousModeCommand);
  PostInputMacroResult(*document, InputMacroResult{
                                      .type = type_,
                                      .result = result,
                                      .coords = result != 0 ? coords : std::array<int32_t, 4>{}});
  if (captured_) {
    document->ReleaseMouseCapture();
    captured_ = false;
  }
  if (busy_) {
    ReleaseAutoBackup();
    busy_ = false;
  }
  // Reaches the derived mode's override. ShowGuidance comes later and, with finished_ set, clears
  // the guidance instead of showing the waiting text.
  DropFigures();
  if (CSelectionManager* selection = GetSelectionManager()) selection->UpdateSelectionDisplay();
  ShowGuidance();
}

// Another mode chosen before the user answered: the macro hears the
// cancelled answer, as from Esc.
void CMacroInputMode::End() { Finish(0); }

void CMacroInputMode::ShowGuidance() {
  CDravDoc* document = GetDocument();
  document->FireGuidance(finished_ ? kNoGuidance : WaitingGuidance());
  document->FireOperationGuidance(kNoGuidance);
}

// ---------------------------------------------------------------------------
// Point input.

BOOL CInputPointMode::BeginMode() {
  StartWaiting(kMiPointCursor);
  return CMouseMode::BeginMode();
}

// ---------------------------------------------------------------------------
// Rectangle input.

CInputRegionMode::~CInputRegionMode() { DropFigures(); }

BOOL CInputRegionMode::BeginMode() {
  StartWaiting(kCursor);
  return CMouseMode::BeginMode();
}

void CInputRegionMode::ShowGuidance() {
  if (IsFinished()) {
    CMacroInputMode::ShowGuidance();
    return;
  }
  GetDocument()->FireGuidance(dragging_ ? kDragGuidance : kBeforePressGuidance);
  GetDocument()->FireOperationGuidance(dragging_ ? kDragOperationGuidance : kNoGuidance);
}

void CInputRegionMode::DropFigures() {
  // The overlay was created on the raw pointer of band_, so it has to go before the figure.
  // Repeated calls do no harm, and the destructor makes one after Finish has.
  if (overlay_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&overlay_);
  band_.reset();
  dragging_ = false;
}

int CInputRegionMode::BeginDrag(int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  // Both corners start at the press, which gives an empty rectangle with the full number of
  // points. If the band or its overlay cannot be made, the input ends as cancelled.
  start_ = corner_ = FDMPOINT{x, y};
  const std::vector<uint8_t> record =
      overlay::MakeRectanglePolyline(start_, corner_, kMiBandStyle, kMiBandColour);
  band_ = CreateFigureObjectFromRecord(document, record.data());
  overlay_ = band_ ? GetOverlayManager()->CreateFigureOverlay(static_cast<int16_t>(page),
                                                              band_.get(), 1)
                   : nullptr;
  if (!overlay_) return CancelAnswer();
  dragging_ = true;
  Capture();
  document->LoadViewAccelerators(kTrackingAccelerators);
  ShowGuidance();
  return 1;
}

void CInputRegionMode::Drag(UINT keys, int32_t x, int32_t y) {
  FDMPOINT corner{x, y};
  if (keys & MK_SHIFT) FigureRecordTool::ConstrainToDiagonal(start_, &corner);
  corner_ = corner;
  const std::vector<uint8_t> record =
      overlay::MakeRectanglePolyline(start_, corner_, kMiBandStyle, kMiBandColour);
  // Overwrites the band's record in place, because the overlay refers to this same figure object.
  // The new record must be no longer than the one the band was created from.
  std::copy(record.begin(), record.end(), band_->GetRecord());
  GetOverlayManager()->RefreshOverlay(overlay_);
  GetDocument()->GetApp()->ShowCoordinateValue(band_->GetRecord(), 0, keys);
}

int CInputRegionMode::FinishDrag(UINT keys, int page, int32_t x, int32_t y) {
  // Takes the final position through Drag, so a held Shift shapes the answer as it shaped the
  // band. A drag from (50,80) to (20,100) without Shift then gives 20, 80, 50, 100.
  Drag(keys, x, y);
  const RECT rectangle{std::min(start_.x, corner_.x), std::min(start_.y, corner_.y),
                       std::max(start_.x, corner_.x), std::max(start_.y, corner_.y)};
  StoreResult(page, rectangle);
  return Answer({rectangle.left, rectangle.top, rectangle.right, rectangle.bottom});
}

int CInputRegionMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  if (dragging_) Drag(keys, x, y);
  return 1;
}

int CInputRegionMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) {
  // A press during a drag begun with Enter or space is ignored; its release ends the drag.
  return dragging_ ? 1 : BeginDrag(page, x, y);
}

int CInputRegionMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return dragging_ ? FinishDrag(keys, page, x, y) : 1;
}

int CInputRegionMode::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  return dragging_ ? FinishDrag(keys, page, x, y) : BeginDrag(page, x, y);
}

int CInputRegionMode::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEnterKey(keys, page, x, y);
}

void CRegionMode::StoreResult(int page, const RECT& rectangle) {
  CEditSetup* setup = GetDocument()->GetEditSetup();
  // Without an edit setup nothing is stored, but the caller still sends the answer.
  if (!setup) return;
  setup->m_editPage = static_cast<int16_t>(page);
  setup->m_editRegion = rectangle;
}

// ---------------------------------------------------------------------------
// Box input.

CInputBoxPointMode::~CInputBoxPointMode() { DropFigures(); }

void CInputBoxPointMode::DropFigures() {
  if (CModeOverlayManager* overlays = GetOverlayManager()) {
    if (outlineOverlay_) overlays->DestroyOverlay(&outlineOverlay_);
    if (diagonalOverlay_) overlays->DestroyOverlay(&diagonalOverlay_);
  }
  outline_.reset();
  diagonal_.reset();
  following_ = false;
}

BOOL CInputBoxPointMode::BeginMode() {
  CDravDoc* document = GetDocument();
  CEditPane* pane = MiActivePane(document);
  // Unlike the other modes, StartWaiting comes after the figures and overlays exist, so the error
  // thrown below leaves neither a backup hold nor a hidden selection behind.
  if (!pane || !CMouseMode::BeginMode()) return FALSE;
  const int16_t page = pane->GetCurrentPage();
  const POINT centre = pane->GetVisibleCentre();
  at_ = FDMPOINT{centre.x, centre.y};
  // Six coinciding points already give the record the length MoveBox later copies over it.
  outline_ = CreateFigureObjectFromRecord(
      document, overlay::MakeWorkPolyline({at_, at_, at_, at_, at_, at_}, kMiBandStyle, kMiBandColour)
                    .data());
  diagonal_ = CreateFigureObjectFromRecord(document, overlay::MakeWorkLine(at_, at_).data());
  CModeOverlayManager* overlays = GetOverlayManager();
  if (outline_) outlineOverlay_ = overlays->CreateFigureOverlay(page, outline_.get(), 1);
  if (diagonal_) diagonalOverlay_ = overlays->CreateFigureOverlay(page, diagonal_.get(), 1);
  if (!outlineOverlay_ || !diagonalOverlay_) {
    DropFigures();
    ThrowDocumentError(kErrNotConnected);
  }
  StartWaiting(kMiPointCursor);
  // Puts the pointer on the box's centre, so the first mouse move continues from there instead of
  // making the box jump.
  POINT screen{pane->DocToClientX(at_.x), pane->DocToClientY(at_.y)};
  ClientToScreen(pane->m_hWnd, &screen);
  SetCursorPos(screen.x, screen.y);
  following_ = true;
  MoveBox(at_.x, at_.y);
  Capture();
  return TRUE;
}

void CInputBoxPointMode::SetBoxSize(int32_t width, int32_t height) {
  width_ = width;
  height_ = height;
  // The size may arrive before or after the start; before it, the values just wait for the MoveBox
  // call in BeginMode.
  if (following_) MoveBox(at_.x, at_.y);
}

void CInputBoxPointMode::MoveBox(int32_t x, int32_t y) {
  at_ = FDMPOINT{x, y};
  // Right and bottom are built from left and top, so an odd size is kept exactly: width 5 at x =
  // 10 gives left 8 and right 13.
  box_.left = x - width_ / 2;
  box_.top = y - height_ / 2;
  box_.right = box_.left + width_;
  box_.bottom = box_.top + height_;
  if (!outline_ || !diagonal_) return;
  const FDMPOINT a{box_.left, box_.top};
  const FDMPOINT b{box_.right, box_.top};
  const FDMPOINT c{box_.right, box_.bottom};
  const FDMPOINT d{box_.left, box_.bottom};
  // One stroke draws the four sides and the diagonal a to c; the second figure adds the diagonal b
  // to d.
  const std::vector<uint8_t> outline =
      overlay::MakeWorkPolyline({a, b, c, d, a, c}, kMiBandStyle, kMiBandColour);
  std::copy(outline.begin(), outline.end(), outline_->GetRecord());
  const std::vector<uint8_t> diagonal = overlay::MakeWorkLine(b, d);
  std::copy(diagonal.begin(), diagonal.end(), diagonal_->GetRecord());
  GetOverlayManager()->RefreshOverlay(outlineOverlay_);
  GetOverlayManager()->RefreshOverlay(diagonalOverlay_);
}

int CInputBoxPointMode::AnswerAt(int32_t x, int32_t y) {
  MoveBox(x, y);
  return Answer({box_.left, box_.top, 0, 0});
}

int CInputBoxPointMode::OnMouseMove(UINT, int, int32_t x, int32_t y) {
  if (following_) MoveBox(x, y);
  return 1;
}

int CInputBoxPointMode::OnLButtonDown(UINT, int, int32_t x, int32_t y) {
  // The press only moves the box; the release gives the answer.
  if (following_) MoveBox(x, y);
  return 1;
}

int CInputBoxPointMode::OnLButtonUp(UINT, int, int32_t x, int32_t y) {
  if (!following_) return 1;
  return AnswerAt(x, y);
}

int CInputBoxPointMode::OnEnterKey(UINT, int, int32_t x, int32_t y) {
  if (!following_) return 1;
  return AnswerAt(x, y);
}

// ---------------------------------------------------------------------------
// Button wait.

// Without a view there is no mouse to wait for: the mode does not start.
BOOL CWaitMouseButtonMode::BeginMode() {
  if (!CMouseMode::BeginMode() || !GetDocument()->GetActiveView()) return FALSE;
  StartWaiting(kMiPointCursor);
  Capture();
  return TRUE;
}

void CWaitMouseButtonMode::SetWaitedButton(int32_t button, int32_t down) {
  if (button == kRightButton) {
    waited_ = down != 0 ? kRightDown : kRightUp;
  } else {
    waited_ = down != 0 ? kLeftDown : kLeftUp;
  }
}

int CWaitMouseButtonMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  // Set whichever transition is awaited, so a right press opens no menu even while the mode waits
  // for the left button.
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return AnswerIf(kRightDown);
}
