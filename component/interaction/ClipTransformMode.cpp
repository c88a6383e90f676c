/*
 * Drives a two-stage drag as a state machine held in state_: the first press and release set a
 * rectangle, and a press inside it then moves the parts cut out by it. Input passes through
 * StartRectangleDrag, SetRectangle and CutFigures, then StartInsideDrag and Transform; Enter and
 * Space reuse the same press and release handlers. The composites dragged on screen are a preview,
 * while the edit itself receives the rectangle and the total shift. BeginMode must come before any
 * press because it creates the composites and the transformer, and Reset is the shared way back to
 * waiting.
 */
#include "interaction/ClipTransformMode.h"

#include <algorithm>
#include <cstdlib>

#include "shell/services/AngleSnap.h"
#include "edit/ClipTransformCommand.h"
#include "edit/ClipTransformer.h"
#include "figures/CompositeCut.h"
#include "figures/CompositeFigure.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "objectmodel/EditSetup.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "shared/DocumentError.h"
#include "win/Input.h"

namespace {

// One row per mode state: kind goes to FireGuidance and message to FireOperationGuidance. A new
// state needs a row in the table below, or ShowGuidance leaves the previous texts standing.
struct Guidance {
  int16_t state;
  LONG kind;
  LONG message;
};
constexpr Guidance kGuidance[] = {
    {CClippingTransformMode::kWaiting, 6, 0},
    {CClippingTransformMode::kDraggingRectangle, 6, 22},
    {CClippingTransformMode::kRectangleSet, 3, 0},
    {CClippingTransformMode::kDraggingInside, 3, 41},
};
constexpr int kDegreesStep = 45;
constexpr int kPlainBand = 0;
constexpr int kCaptureFocusPane = 1;
// The cut keeps the inside parts only.
constexpr int16_t kInsideOnly = 1;
constexpr int16_t kCutFailed = 0;
// Figures enclosed by the rectangle.
constexpr uint32_t kEnclosedFigures = 4;

// Edges count as inside, and r must be normalised, since an inverted rectangle would contain
// nothing. rect_ meets this in kRectangleSet, the state in which it is tested.
bool Contains(const FDMRECT& r, FDMPOINT p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// Zero counts as positive, so that Squared still gets a direction when the pointer is level with
// the origin.
int Sign(int32_t v) { return v < 0 ? -1 : 1; }

}  // namespace

CClippingTransformMode::CClippingTransformMode(CDravDoc* document) : CMouseMode(document) {}

// A mode destroyed without End (its document going) only takes back what
// a running drag holds; a destructor must not throw, so what fails then is
// dropped with the mode.
CClippingTransformMode::~CClippingTransformMode() {
  try {
    // After End the overlays and the capture are already given back, and in kWaiting none is held,
    // so Reset is needed only for the states between.
    if (!ended_ && state_ != kWaiting) Reset();
  } catch (...) {
  }
}

BOOL CClippingTransformMode::BeginMode() {
  IFigureDocument* figures = static_cast<IClipDocument*>(GetDocument())->FigureDocument();
  // Each composite is bound to the figure document before its first use.
  auto bound = [figures] {
    auto composite = std::make_unique<CCompositeFigure>();
    composite->SetDocument(figures);
    return composite;
  };
  inside_ = bound();
  outside_ = bound();
  links_ = bound();
  transformer_ = std::make_unique<ClipTransformer>(GetDocument());
  return TRUE;
}

void CClippingTransformMode::Activate() {
  CDravDoc* document = GetDocument();
  // Stays posted until CleanUp cancels the same code.
  document->PostUpdateCode(kModeUpdateCode);
  GetSelectionManager()->ClearSlot(CSelectionManager::kWorkingSlot);
  GetSelectionManager()->HideSelection();
  ShowGuidance();
}

void CClippingTransformMode::ShowGuidance() {
  const Guidance* found = std::find_if(std::begin(kGuidance), std::end(kGuidance),
                                       [this](const Guidance& g) { return g.state == state_; });
  if (found == std::end(kGuidance)) return;
  GetDocument()->FireGuidance(found->kind);
  GetDocument()->FireOperationGuidance(found->message);
}

int CClippingTransformMode::GetState() {
  return state_ == kDraggingRectangle || state_ == kDraggingInside ? kStateTracking : kStateIdle;
}

void CClippingTransformMode::SetCursor(int id) const {
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) pane->SetCursorShape(id);
}

// Only one of the two tests can apply, as both compare the distances taken before p changes. With
// the origin at (100,100) and p at (130,90), dx is 30 and dy is -10, so y becomes 100 - 30 = 70
// and the result is (130,70). Equal distances leave p as it is.
FDMPOINT CClippingTransformMode::Squared(FDMPOINT p) const {
  const int32_t dx = p.x - origin_.x;
  const int32_t dy = p.y - origin_.y;
  if (std::abs(dy) < std::abs(dx)) p.y = origin_.y + Sign(dy) * std::abs(dx);
  if (std::abs(dx) < std::abs(dy)) p.x = origin_.x + Sign(dx) * std::abs(dy);
  return p;
}

int CClippingTransformMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  FDMPOINT p{x, y};
  switch (state_) {
    case kWaiting:
      SetCursor(kCrossCursor);
      break;
    case kRectangleSet:
      SetCursor(Contains(rect_, p) ? kInsideCursor : kCrossCursor);
      break;
    case kDraggingRectangle:
      SetCursor(kCrossCursor);
      if (keys & MK_SHIFT) p = Squared(p);
      // Only the far corner follows the pointer, so rect_ may be inverted during the drag;
      // SetRectangle puts its edges in order.
      rect_.right = p.x;
      rect_.bottom = p.y;
      GetOverlayManager()->SetPoint(band_, p);
      GetOverlayManager()->RedrawOverlay(band_);
      break;
    case kDraggingInside: {
      SetCursor(kMoveCursor);
      if (keys & MK_SHIFT) SnapPointToAngle(origin_, &p, kDegreesStep, 0);
      // The composite already stands where the last move left it, so it gets just the step from
      // last_. A press at x 100 followed by moves to 110 and 115 gives steps of 10 and 5;
      // measuring from origin_ would add up to 25.
      const FDMPOINT d{p.x - last_.x, p.y - last_.y};
      inside_->Move(d);
      transformer_->MoveBorderLinks(links_.get(), d.x, d.y);
      last_ = p;
      GetOverlayManager()->RedrawOverlay(insideOverlay_);
      GetOverlayManager()->RedrawOverlay(linksOverlay_);
      break;
    }
  }
  return 1;
}

int CClippingTransformMode::OnLButtonDown(UINT, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  if (state_ == kRectangleSet) {
    if (Contains(rect_, p)) {
      StartInsideDrag(page, p);
      ShowGuidance();
      return 1;
    }
    // A press outside the rectangle puts state_ back to kWaiting, so the next test also holds and
    // this same press begins a new rectangle. The order of the two tests matters for that.
    Reset();
    SetCursor(kCrossCursor);
    ShowGuidance();
  }
  if (state_ == kWaiting) {
    // Remembered for End, which fires the repeat event only if a rectangle was begun.
    pressed_ = true;
    StartRectangleDrag(page, p);
  }
  ShowGuidance();
  return 1;
}

void CClippingTransformMode::StartRectangleDrag(int page, FDMPOINT p) {
  CDravDoc* document = GetDocument();
  GetSelectionManager()->HideSelection();
  origin_ = p;
  rect_ = FDMRECT{p.x, p.y, p.x, p.y};
  // Goes before band_ is assigned, so the pointer to an older overlay is not overwritten while
  // that overlay is alive.
  DestroyOverlays();
  band_ =
      GetOverlayManager()->CreateRubberBandOverlay(static_cast<int16_t>(page), p, p, kPlainBand, 1);
  state_ = kDraggingRectangle;
  document->SetMouseCapture(kCaptureFocusPane);
  captured_ = true;
  document->LoadViewAccelerators(kTrackingAccelerators);
}

void CClippingTransformMode::StartInsideDrag(int page, FDMPOINT p) {
  CDravDoc* document = GetDocument();
  DestroyOverlays();
  CModeOverlayManager* overlays = GetOverlayManager();
  // The overlay is given a bare pointer to inside_, so overlays have to be destroyed before the
  // composites are, an order CleanUp keeps.
  insideOverlay_ = overlays->CreateFigureOverlay(static_cast<int16_t>(page), inside_.get(), 1);
  if (links_->ChildCount() > 0) {
    linksOverlay_ = overlays->CreateFigureOverlay(static_cast<int16_t>(page), links_.get(), 1);
  }
  state_ = kDraggingInside;
  document->SetMouseCapture(kCaptureFocusPane);
  captured_ = true;
  document->LoadViewAccelerators(kTrackingAccelerators);
  // origin_ changes its meaning here, from the rectangle's first corner to the press point from
  // which the total shift is measured. rect_ keeps the rectangle.
  origin_ = p;
  last_ = p;
  SetCursor(kMoveCursor);
}

// Applies the same Shift constraint as OnMouseMove, so the point that is used agrees with the one
// last previewed. In the two states without a drag it just refreshes the guidance.
int CClippingTransformMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  FDMPOINT p{x, y};
  if (state_ == kDraggingRectangle) {
    if (keys & MK_SHIFT) p = Squared(p);
    SetRectangle(page, p);
  } else if (state_ == kDraggingInside) {
    if (keys & MK_SHIFT) SnapPointToAngle(origin_, &p, kDegreesStep, 0);
    Transform(p);
  }
  ShowGuidance();
  return 1;
}

void CClippingTransformMode::SetRectangle(int page, FDMPOINT p) {
  // The corners may come in any order: a drag from (50,80) to (20,100) gives left 20, top 80,
  // right 50, bottom 100.
  rect_ = FDMRECT{std::min(origin_.x, p.x), std::min(origin_.y, p.y), std::max(origin_.x, p.x),
                  std::max(origin_.y, p.y)};
  state_ = kRectangleSet;
  // The capture ends with the drag, before the cut that may throw. Clearing captured_ keeps a
  // later Reset from releasing it twice.
  if (captured_) GetDocument()->ReleaseMouseCapture();
  captured_ = false;
  // A cut that finds nothing, or raises, returns the mode to waiting: it must
  // not stay armed with the parts of an earlier rectangle.
  bool cut = false;
  try {
    cut = CutFigures(page);
  } catch (...) {
    Reset();
    contextMenu_ = true;
    throw;
  }
  if (!cut) {
    Reset();
    contextMenu_ = true;
  }
}

// Answers false when there is no pane, nothing is picked or no part lies inside; failures in
// collecting or cutting are thrown. The working selection made here must survive until Transform,
// which edits those figures.
bool CClippingTransformMode::CutFigures(int page) {
  CDravDoc* document = GetDocument();
  CEditPane* pane = document->GetActiveViewPane();
  CSelectionManager* selection = GetSelectionManager();
  if (!pane) return false;
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  // Adding half the width to the left edge avoids the sum of two large coordinates. Edges 10 and
  // 21 give 10 + 11 / 2 = 15.
  const FDMPOINT centre{rect_.left + (rect_.right - rect_.left) / 2,
                        rect_.top + (rect_.bottom - rect_.top) / 2};
  if (!selection->SelectAt(pane, static_cast<int16_t>(page), rect_, centre, kEnclosedFigures, 1,
                           0)) {
    return false;
  }
  IFigureDocument* figures = static_cast<IClipDocument*>(document)->FigureDocument();
  CCompositeFigure targets;
  targets.SetDocument(figures);
  if (!transformer_->CollectTargets(selection->GetSelection(CSelectionManager::kWorkingSlot),
                                    &targets)) {
    ThrowDocumentError(kCutFailedError);
  }
  // Empties both results, so that parts from an earlier rectangle cannot mix with the new ones.
  inside_->ResetRecord();
  outside_->ResetRecord();
  if (CutComposite(figures, &targets, inside_.get(), outside_.get(), rect_, kInsideOnly) ==
      kCutFailed) {
    ThrowDocumentError(kCutFailedError);
  }
  if (inside_->ChildCount() == 0) return false;
  if (!transformer_->BuildBorderLinks(targets.GetRecord(), links_.get(), rect_)) {
    // Links are an extra: when they cannot be built the cut still stands, and the drag goes on
    // without them.
    links_->ResetRecord();
  }
  return true;
}

// The edit runs on the working selection the rectangle picked; the mode
// is reset before the next operation is asked for, also when the edit
// raises.
void CClippingTransformMode::Transform(FDMPOINT p) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  CEditSetup* setup = document->GetEditSetup();
  // The command gets the whole shift from the press point, not the preview's steps: a press at
  // (100,100) released at (140,90) gives (40,-10). Without an edit setup the tear flag is false.
  CClipTransformCommand command(document, rect_, FDMPOINT{p.x - origin_.x, p.y - origin_.y},
                                setup && setup->m_tearRemain != 0);
  // Shared by the three ways out. The state and the capture are given back before the next
  // operation is posted.
  auto finish = [&] {
    Reset();
    contextMenu_ = true;
    document->GetApp()->PostNextOperation();
  };
  // Without figures to transform the drag ends without an edit (the mode
  // does not stay in its drag holding the capture).
  if (selection->GetSelectionCount(CSelectionManager::kWorkingSlot) < 1) {
    finish();
    return;
  }
  try {
    selection->CommitWorkingSelection(1, 1);
    selection->ExecuteCommand(command, nullptr);
  } catch (...) {
    finish();
    // Refreshed after finish has removed the drag overlays; the error then goes on to the caller.
    selection->UpdateSelectionDisplay();
    throw;
  }
  finish();
  document->SetLastPoint(p);
}

int CClippingTransformMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return OnEscapeKey(keys, page, x, y);
}

// Plays a move first, so the preview stands at the key's point, then acts as a press when no drag
// runs and as a release when one does.
int CClippingTransformMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  OnMouseMove(modifiers, page, x, y);
  if (state_ == kWaiting || state_ == kRectangleSet) return OnLButtonDown(modifiers, page, x, y);
  return OnLButtonUp(modifiers, page, x, y);
}

int CClippingTransformMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEnterKey(modifiers, page, x, y);
}

// While waiting there is nothing to cancel: the key is declined with 0 and the context menu is
// allowed. Otherwise the drag or the rectangle is dropped and the menu is held back, so a right
// click that cancels does not open it as well.
int CClippingTransformMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (state_ == kWaiting) {
    contextMenu_ = true;
    return 0;
  }
  Reset();
  contextMenu_ = false;
  ShowGuidance();
  return 1;
}

int CClippingTransformMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEscapeKey(modifiers, page, x, y);
}

int CClippingTransformMode::OnKeyDown(UINT key, UINT, UINT flags, int page, int32_t x, int32_t y) {
  constexpr UINT kRepeatFlag = 0x4000;
  // Repeats from a held Shift are skipped, so the constrained move is replayed once per press.
  if (key == VK_SHIFT && !(flags & kRepeatFlag)) OnMouseMove(MK_SHIFT, page, x, y);
  return 1;
}

int CClippingTransformMode::OnKeyUp(UINT key, UINT, UINT, int page, int32_t x, int32_t y) {
  if (key == VK_SHIFT) OnMouseMove(0, page, x, y);
  return 1;
}

int CClippingTransformMode::OnContextMenu(int, int screenX, int screenY) {
  if (state_ != kWaiting || !contextMenu_) return 0;
  GetDocument()->FireShortcutMenuRequired(kContextMenuKind, screenX, screenY, 0);
  return 1;
}

// Also runs when no overlay exists, as on the first press, so the pointers may be null here.
void CClippingTransformMode::DestroyOverlays() {
  CModeOverlayManager* overlays = GetOverlayManager();
  overlays->DestroyOverlay(&band_);
  overlays->DestroyOverlay(&insideOverlay_);
  overlays->DestroyOverlay(&linksOverlay_);
}

// Can be called repeatedly, as the capture is released only while captured_ is set. It leaves
// contextMenu_ alone, so callers set that flag afterwards.
void CClippingTransformMode::Reset() {
  CDravDoc* document = GetDocument();
  state_ = kWaiting;
  DestroyOverlays();
  if (captured_) document->ReleaseMouseCapture();
  captured_ = false;
  document->LoadViewAccelerators(kIdleAccelerators);
}

void CClippingTransformMode::End() {
  if (pressed_) GetDocument()->FireRepeat();
  CleanUp();
}

void CClippingTransformMode::CleanUp() {
  ended_ = true;
  // Must precede the resets below: the overlays it destroys were made from the raw pointers of
  // these composites.
  Reset();
  inside_.reset();
  outside_.reset();
  links_.reset();
  transformer_.reset();
  CDravDoc* document = GetDocument();
  document->CancelUpdateCode(kModeUpdateCode);
  document->FireGuidance(kNoGuidance);
  document->FireOperationGuidance(kNoGuidance);
}
