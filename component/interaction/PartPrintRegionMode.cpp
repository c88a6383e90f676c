/*
 * Runs a two-step rectangle choice as a small state machine: phase_ tells which rectangle is being
 * worked on and state_ whether it follows the mouse. Releasing the source drag switches to the
 * placement phase and posts a button press to the pane, so the placement starts through the same
 * OnLButtonDown. The next press posts a button release, which places the part. Corners are kept in
 * user units and converted to document units only for drawing. Finish asks for the previous mode
 * and End undoes what Activate and the drags took; fired_ and returnPending_ make each report go
 * out once.
 */
#include "interaction/PartPrintRegionMode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "figures/FigureObject.h"
#include "figures/FigureObjectFactory.h"
#include "figures/FigureRecord.h"
#include "files/AutoBackup.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/OverlayDrawing.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"

namespace {

// Document coordinate of the paper's left and top edges. A page 21000 wide therefore reaches from
// -16384 to 4616.
constexpr int32_t kPpPaperCorner = -16384;
constexpr uint16_t kPpRectangleStyle = 0;
constexpr int kPpCaptureActivePane = 0;
// Guidance: placing, choosing idle, choosing while dragging.
constexpr LONG kPpPlacingGuidance = 3;
constexpr LONG kPpSourceGuidance = 8;
constexpr LONG kPpSourceDragGuidance = 9;
// What the host is told at the end: placed (0), cancelled (1).
constexpr LPARAM kPpPlaced = 0;
constexpr LPARAM kPpCancelled = 1;
// A rectangle drawn for good keeps only the upper display flags.
constexpr uint8_t kPpDrawnForGoodMask = 0x80;

}  // namespace

CPartPrintRegionMode::CPartPrintRegionMode(CDravDoc* document) : CMouseMode(document) {}

// End clears busy_, so automatic backup is released here only when End did not do it already.
CPartPrintRegionMode::~CPartPrintRegionMode() {
  if (CModeOverlayManager* overlays = GetOverlayManager()) {
    if (sourceOverlay_) overlays->DestroyOverlay(&sourceOverlay_);
    if (placementOverlay_) overlays->DestroyOverlay(&placementOverlay_);
  }
  if (busy_) ReleaseAutoBackup();
}

// Both figures start as rectangles with all corners at zero. They serve as fixed buffers:
// ResetRect and DrawRect later overwrite their records in place, which works because each such
// record is a five-point polyline of the same size.
BOOL CPartPrintRegionMode::BeginMode() {
  CDravDoc* document = GetDocument();
  source_ = CreateFigureObjectFromRecord(
      document, overlay::MakeRectanglePolyline({}, {}, kPpRectangleStyle, kSourceColour).data());
  placement_ = CreateFigureObjectFromRecord(
      document, overlay::MakeRectanglePolyline({}, {}, kPpRectangleStyle, kPlacementColour).data());
  if (!source_ || !placement_) return FALSE;
  return CMouseMode::BeginMode();
}

void CPartPrintRegionMode::Activate() {
  CDravDoc* document = GetDocument();
  if (CSelectionManager* selection = GetSelectionManager()) {
    selection->SetFeedbackState(CSelectionManager::kWholeFigureState);
    selection->HideSelectionOverlay();
  }
  document->LoadViewAccelerators(kTrackingAccelerators);
  // The busy_ and windowLocked_ flags keep a repeated activation from taking the backup
  // prohibition or the window lock twice, since End gives each back once.
  if (!busy_) {
    ProhibitAutoBackup();
    busy_ = true;
  }
  document->PostUpdateCode(kUpdateCode);
  if (!windowLocked_) {
    windowLocked_ = true;
    document->FireCurrentWindowLock(true, true);
  }
  // The controls over paste frames would cover both rectangles.
  controls_.Hide(document);
  if (CEditPane* pane = document->GetActiveViewPane()) pane->SetCursorShape(kSourceCursor);
}

void CPartPrintRegionMode::ShowGuidance() {
  CDravDoc* document = GetDocument();
  LONG guidance = kPpPlacingGuidance;
  if (phase_ == kChoosingSource) guidance = state_ == kDragging ? kPpSourceDragGuidance : kPpSourceGuidance;
  document->FireGuidance(guidance);
  document->FireOperationGuidance(kNoGuidance);
}

// The placement phase reports dragging whatever state_ holds, so the short idle gap before the
// posted button press arrives does not show.
int CPartPrintRegionMode::GetState() {
  if (phase_ == kPlacing) return kStateDragging;
  return state_ == kDragging ? kStateTracking : kStateIdle;
}

const CFigureObject* CPartPrintRegionMode::GetRectangle(int16_t phase) const {
  return phase == kPlacing ? placement_.get() : source_.get();
}

// The paper is computed in document units first and converted edge by edge for the client kind. On
// a false return for want of a pane, paper already holds the document rectangle, so callers must
// test the result.
bool CPartPrintRegionMode::GetPaperRect(int kind, RECT* paper) const {
  CDravDoc* document = GetDocument();
  if (kind != kPaperDocument && kind != kPaperClient) return false;
  *paper = RECT{kPpPaperCorner, kPpPaperCorner, kPpPaperCorner + document->GetPageWidth(),
                kPpPaperCorner + document->GetPageHeight()};
  if (kind == kPaperClient) {
    CEditPane* pane = document->GetActiveViewPane();
    if (!pane) return false;
    *paper = RECT{pane->DocToClientX(paper->left), pane->DocToClientY(paper->top),
                  pane->DocToClientX(paper->right), pane->DocToClientY(paper->bottom)};
  }
  return true;
}

bool CPartPrintRegionMode::IsInPaper(int32_t x, int32_t y) const {
  RECT paper{};
  if (!GetPaperRect(kPaperDocument, &paper)) return false;
  return x >= paper.left && x <= paper.right && y >= paper.top && y <= paper.bottom;
}

// These signs keep the placement on the same side of the cursor whichever way the user's axes run:
// the size is subtracted on a normal axis and added on a reversed one.
double CPartPrintRegionMode::SignX() const { return GetDocument()->IsXAxisReversed() ? -1.0 : 1.0; }
double CPartPrintRegionMode::SignY() const { return GetDocument()->IsYAxisReversed() ? -1.0 : 1.0; }

void CPartPrintRegionMode::UpdateCursor(int32_t x, int32_t y) {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane) return;
  if (phase_ == kChoosingSource) {
    pane->SetCursorShape(kSourceCursor);
  } else {
    pane->SetCursorShape(IsInPaper(x, y) ? kInPaperCursor : kOutsidePaperCursor);
  }
}

// The message is posted, not sent, so it is handled after the current handler has returned and
// state_ and phase_ are settled. The document point goes back to client pixels because that is
// what a real mouse message carries.
void CPartPrintRegionMode::PostToPane(UINT message, UINT keys, int32_t x, int32_t y) {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane || !pane->m_hWnd) return;
  const int cx = pane->DocToClientX(x);
  const int cy = pane->DocToClientY(y);
  PostMessageW(pane->m_hWnd, message, keys, MAKELPARAM(cx, cy));
}

// Starts the current phase's rectangle anew as a single point. The whole record is copied, display
// flags included, so a source that was drawn for good loses its cleared flags here, unlike in
// DrawRect.
void CPartPrintRegionMode::ResetRect(int page, FDMPOINT point) {
  const bool source = phase_ == kChoosingSource;
  CFigureObject* figure = source ? source_.get() : placement_.get();
  // This is a reference to the member pointer, so destroying and recreating the overlay below
  // updates sourceOverlay_ or placementOverlay_ itself.
  CModeOverlay*& overlay = source ? sourceOverlay_ : placementOverlay_;
  const std::vector<uint8_t> record = overlay::MakeRectanglePolyline(
      point, point, kPpRectangleStyle, source ? kSourceColour : kPlacementColour);
  std::copy(record.begin(), record.end(), figure->GetRecord());
  CModeOverlayManager* overlays = GetOverlayManager();
  if (overlay) overlays->DestroyOverlay(&overlay);
  overlay = overlays->CreateFigureOverlay(static_cast<int16_t>(page), figure, 1);
}

void CPartPrintRegionMode::DrawRect(int16_t phase, double ax, double ay, double bx, double by) {
  CDravDoc* document = GetDocument();
  const int32_t x1 = document->FromUserX(ax);
  const int32_t y1 = document->FromUserY(ay);
  const int32_t x2 = document->FromUserX(bx);
  const int32_t y2 = document->FromUserY(by);
  // A rectangle without width or height is not drawn; the record keeps its last shape.
  if (x1 == x2 || y1 == y2) return;
  const bool source = phase == kChoosingSource;
  CFigureObject* figure = source ? source_.get() : placement_.get();
  const std::vector<uint8_t> record = overlay::MakeRectanglePolyline(
      {std::min(x1, x2), std::min(y1, y2)}, {std::max(x1, x2), std::max(y1, y2)}, kPpRectangleStyle,
      source ? kSourceColour : kPlacementColour);
  // The record's flags stay as they are (a rectangle drawn for good keeps
  // its cleared flags).
  uint8_t* target = figure->GetRecord();
  const uint8_t flags = target[figures::kDisplayFlagsAt];
  std::copy(record.begin(), record.end(), target);
  target[figures::kDisplayFlagsAt] = flags;
  CModeOverlay* overlay = source ? sourceOverlay_ : placementOverlay_;
  if (overlay) GetOverlayManager()->RefreshOverlay(overlay);
  document->GetApp()->ShowCoordinateValue(target, 0, 0);
}

// Releases the capture only if this mode got it. Without removeOverlays the rectangles stay
// visible, which keeps the source on screen while the placement is chosen.
void CPartPrintRegionMode::EndDrag(bool removeOverlays) {
  if (captured_) {
    GetDocument()->ReleaseMouseCapture();
    captured_ = false;
  }
  if (removeOverlays) {
    if (sourceOverlay_) GetOverlayManager()->DestroyOverlay(&sourceOverlay_);
    if (placementOverlay_) GetOverlayManager()->DestroyOverlay(&placementOverlay_);
  }
}

int CPartPrintRegionMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  if (state_ == kDragging) {
    // A second click drops the placement.
    if (phase_ == kPlacing) PostToPane(WM_LBUTTONUP, keys, x, y);
    return 1;
  }
  if (phase_ == kChoosingSource) {
    x1_ = x2_ = document->ToUserXReal(x);
    y1_ = y2_ = document->ToUserYReal(y);
    document->FireGuidance(kPpSourceDragGuidance);
    // Restart can lead back here several times; paneHeld_ pairs each hold with one release, in
    // Restart or in End.
    if (!paneHeld_) {
      HoldActivePaneOf(document, true);
      paneHeld_ = true;
    }
  } else {
    x3_ = document->ToUserXReal(x);
    y3_ = document->ToUserYReal(y);
  }
  ResetRect(page, FDMPOINT{x, y});
  state_ = kDragging;
  captured_ = document->SetMouseCapture(kPpCaptureActivePane) != 0;
  // A posted move draws the new rectangle at once, without waiting for the user to move the mouse.
  PostToPane(WM_MOUSEMOVE, keys, x, y);
  return 1;
}

int CPartPrintRegionMode::OnMouseMove(UINT, int, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  UpdateCursor(x, y);
  if (state_ != kDragging) return 1;
  if (phase_ == kChoosingSource) {
    x2_ = document->ToUserXReal(x);
    y2_ = document->ToUserYReal(y);
    DrawRect(kChoosingSource, x1_, y1_, x2_, y2_);
  } else {
    x3_ = document->ToUserXReal(x);
    y3_ = document->ToUserYReal(y);
    // The cursor holds one corner and the source's size gives the other. With a source from x 10
    // to 40 and the cursor at x 100 on a normal axis, the rectangle spans 70 to 100.
    DrawRect(kPlacing, x3_, y3_, x3_ - std::abs(x2_ - x1_) * SignX(),
             y3_ - std::abs(y2_ - y1_) * SignY());
  }
  return 1;
}

int CPartPrintRegionMode::OnLButtonUp(UINT keys, int, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  if (state_ != kDragging) return 1;
  if (phase_ == kChoosingSource) {
    x2_ = document->ToUserXReal(x);
    y2_ = document->ToUserYReal(y);
    // A source less than one whole user unit wide or high counts as a stray click and starts the
    // choice over: a width of 0.7 truncates to 0, while 1.2 passes.
    if (std::trunc(std::abs(x2_ - x1_)) == 0 || std::trunc(std::abs(y2_ - y1_)) == 0) {
      Restart();
      return 1;
    }
    DrawRect(kChoosingSource, x1_, y1_, x2_, y2_);
    // The mask leaves only the top bit of the display flags, so 0x83 becomes 0x80. The overlay
    // must be refreshed afterwards to show the change.
    source_->GetRecord()[figures::kDisplayFlagsAt] &= kPpDrawnForGoodMask;
    if (sourceOverlay_) GetOverlayManager()->RefreshOverlay(sourceOverlay_);
    EndDrag(false);
    state_ = kIdle;
    phase_ = kPlacing;
    document->FireGuidance(kPpPlacingGuidance);
    UpdateCursor(x, y);
    // The placement starts at once where the source ended.
    PostToPane(WM_LBUTTONDOWN, keys, x, y);
    return 1;
  }
  // This test comes before state_ changes, so after a refused drop the rectangle is still being
  // dragged and can be dropped elsewhere.
  if (!IsInPaper(x, y)) {
    RaiseDocumentError(kErrOutsidePaper);
    return 1;
  }
  state_ = kIdle;
  EndDrag(false);
  // The host gets the corner away from the cursor. With the source from x 10 to 40 and the drop at
  // x 100 on a normal axis, x3_ becomes 70.
  x3_ = document->ToUserXReal(x) - std::abs(x2_ - x1_) * SignX();
  y3_ = document->ToUserYReal(y) - std::abs(y2_ - y1_) * SignY();
  FireOnce(x1_, y1_, x2_, y2_, x3_, y3_);
  Finish(kPpPlaced);
  return 1;
}

// The first caller wins: after a placement, the zeros that End passes are ignored.
void CPartPrintRegionMode::FireOnce(double x1, double y1, double x2, double y2, double x3,
                                    double y3) {
  if (fired_) return;
  fired_ = true;
  GetDocument()->FireStartPartPrint(x1, y1, x2, y2, x3, y3);
}

// Only asks for the mode change; the cleanup is left to End. Later calls do nothing, so the host
// gets one notification even if two input events both try to finish.
void CPartPrintRegionMode::Finish(LPARAM value) {
  if (!returnPending_) return;
  returnPending_ = false;
  CDravDoc* document = GetDocument();
  document->CancelUpdateCode(kUpdateCode);
  document->PostHostNotify(value);
  document->PostViewCommand(kPreviousModeCommand);
}

void CPartPrintRegionMode::Restart() {
  state_ = kIdle;
  phase_ = kChoosingSource;
  EndDrag(true);
  GetDocument()->FireGuidance(kPpSourceGuidance);
  if (paneHeld_) {
    HoldActivePaneOf(GetDocument(), false);
    paneHeld_ = false;
  }
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) pane->SetCursorShape(kSourceCursor);
}

// Steps back one level: a drag or a placement returns to choosing the source, and only an idle
// source choice leaves the mode.
int CPartPrintRegionMode::CancelOrRestart() {
  if (state_ == kIdle && phase_ == kChoosingSource) {
    Finish(kPpCancelled);
  } else {
    Restart();
  }
  return 1;
}

int CPartPrintRegionMode::OnRButtonDown(UINT, int, int32_t, int32_t) {
  GetDocument()->EventState().swallowShortcutMenu = 1;
  return CancelOrRestart();
}

int CPartPrintRegionMode::OnRButtonUp(UINT, int, int32_t x, int32_t y) {
  UpdateCursor(x, y);
  return 0;
}

// Enter and space stand for the left button at the cursor.
int CPartPrintRegionMode::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  if (state_ == kIdle && phase_ == kChoosingSource) return OnLButtonDown(keys, page, x, y);
  // The source may be finished while the posted button press is still on its way. Marking the drag
  // as running lets OnLButtonUp accept the point instead of returning early.
  if (state_ == kIdle) state_ = kDragging;
  return OnLButtonUp(keys, page, x, y);
}

// Escape leaves from either phase at once, where Backspace and the right button first go back to
// choosing the source.
int CPartPrintRegionMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  Finish(kPpCancelled);
  return 1;
}

int CPartPrintRegionMode::OnBackspaceKey(UINT, int, int32_t, int32_t) { return CancelOrRestart(); }

// The host always hears one StartPartPrint: zeros when nothing was placed.
void CPartPrintRegionMode::End() {
  CDravDoc* document = GetDocument();
  FireOnce(0, 0, 0, 0, 0, 0);
  EndDrag(true);
  if (CSelectionManager* selection = GetSelectionManager()) selection->UpdateSelectionDisplay();
  if (busy_) {
    ReleaseAutoBackup();
    busy_ = false;
  }
  if (windowLocked_) {
    windowLocked_ = false;
    document->FireCurrentWindowLock(false, true);
  }
  if (paneHeld_) {
    HoldActivePaneOf(document, false);
    paneHeld_ = false;
  }
  controls_.Restore();
  document->FireGuidance(kNoGuidance);
  document->LoadViewAccelerators(kIdleAccelerators);
  // Finish has already cancelled this code on the usual way out; the call here covers a mode that
  // ends without Finish.
  document->CancelUpdateCode(kUpdateCode);
}
