/*
 * Turns presses, moves and releases into a click selection or a dragged selection rectangle.
 * state_ goes from kWaiting to kFinished, through kDragging when a band is opened, and the input
 * handlers test it before acting. Begin chooses between Click, emptying the selection at once and
 * opening the band. Release picks into the working slot and commits it, while Cancel and
 * FailRelease finish without a commit. flags_ carries what the constructor and the press decided
 * to the later steps, and the text variant swaps the pick codes and guidance.
 */
#include "interaction/RubberBandTracker.h"

#include <algorithm>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionModeState.h"
#include "win/Input.h"

namespace {

// The operation-mask bit under which the host hears of every selection.
constexpr uint16_t kNotifySelectionMask = 16;
constexpr LPARAM kHostSuccess = 0;
constexpr LPARAM kHostFailure = 1;
constexpr int kBandColourMode = 0;
// The pane cursors while the band is dragged: input mode 3 uses the
// alternative set.
constexpr int kAlternativeCursorMode = 3;
constexpr int kAlternativeDefaultCursor = 1;
constexpr int kDefaultCursor = 0;
// Capture to the active pane.
constexpr int kCaptureActivePane = 0;
constexpr LONG kBandGuidance = 3;
constexpr LONG kBandOperationGuidance = 0;
constexpr LONG kTextBandOperationGuidance = 33;

// Tests one bit, so 16 and 17 both pass; Click also compares the whole value with 16, which 17
// does not equal.
bool NotifiesEverySelection() { return (GetSelectionModeState() & kNotifySelectionMask) != 0; }

}  // namespace

// The mask keeps the argument out of the other flag bits: 1 makes a click-only tracker, while 0x10
// is reduced to 0 and gives an ordinary band.
CRubberBandTracker::CRubberBandTracker(CDravDoc* document, CMouseMode* owner, int clickOnly)
    : CModeTracker(document, owner),
      flags_(static_cast<uint16_t>(clickOnly ? clickOnly & kClickOnlyMask : 0)) {}

CRubberBandTracker::~CRubberBandTracker() { RemoveBand(); }

void CRubberBandTracker::Start() { FireGuidancePair(kBandGuidance, kBandOperationGuidance); }

// The modifier is a key mask from the application's settings; a mask of 0 matches no keys.
bool CRubberBandTracker::IsAddModifier(UINT keys) const {
  return (keys & static_cast<UINT>(GetDocument()->GetApp()->Settings().continueSelectionKey)) != 0;
}

// Clears the pointer even without an overlay manager, so a second call does nothing. Begin, the
// error paths and the destructor rely on that.
void CRubberBandTracker::RemoveBand() {
  if (band_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&band_);
  band_ = nullptr;
}

int CRubberBandTracker::OnMouseMove(UINT, int, int32_t x, int32_t y) {
  if (state_ != kDragging) return 0;
  corner_ = FDMPOINT{x, y};
  GetOverlayManager()->SetPoint(band_, corner_);
  GetOverlayManager()->RefreshOverlay(band_);
  return 1;
}

int CRubberBandTracker::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  // A left press during a drag cancels it, whichever button or key began the band.
  if (state_ == kDragging) return Cancel();
  if (state_ != kWaiting) return 0;
  flags_ |= kLeftPress;
  return Begin(keys, page, x, y);
}

int CRubberBandTracker::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return state_ == kDragging ? Release(keys, page, x, y) : 0;
}

int CRubberBandTracker::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (state_ == kDragging) {
    const int result = Cancel();
    GetDocument()->EventState().swallowShortcutMenu = 1;
    return result;
  }
  if (state_ != kWaiting) return 0;
  // Clearing the bit makes Click detach with 0, the value for a press that is not a left click.
  flags_ &= static_cast<uint16_t>(~kLeftPress);
  return Begin(keys, page, x, y);
}

int CRubberBandTracker::OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return state_ == kDragging ? Release(keys, page, x, y) : 0;
}

int CRubberBandTracker::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  if (state_ != kWaiting && state_ != kDragging) return 0;
  // A key counts as a left press, so a click-only tracker detaches the same way for Enter as for
  // the left button. The first key press begins the band and the next one releases it.
  flags_ |= kLeftPress;
  return state_ == kWaiting ? Begin(keys, page, x, y) : Release(keys, page, x, y);
}

int CRubberBandTracker::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEnterKey(keys, page, x, y);
}

int CRubberBandTracker::OnEscapeKey(UINT, int, int32_t, int32_t) {
  return state_ == kDragging ? Cancel() : 0;
}

int CRubberBandTracker::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return OnEscapeKey(keys, page, x, y);
}

// Unlike Cancel, this sends the host no notification.
void CRubberBandTracker::End() {
  if (state_ != kDragging) return;
  RemoveBand();
  state_ = kFinished;
  // The press hid the selection's feedback; the selection itself stays.
  GetSelectionManager()->UpdateSelectionDisplay();
  Finish();
}

int CRubberBandTracker::GetState() {
  if (state_ == kDragging) return kStateTracking;
  CSelectionManager* selection = GetSelectionManager();
  const bool selected =
      selection && selection->GetSelectionCount(CSelectionManager::kCurrentSlot) > 0;
  return selected ? kStateDraggingOther : kStateIdle;
}

int CRubberBandTracker::Begin(UINT keys, int page, int32_t x, int32_t y) {
  if (flags_ & kClickOnlyMask) return Click(keys, page, x, y);
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  try {
    // This path finishes before a band, capture or tracking exists, so it detaches directly and
    // has nothing to undo.
    if (document->GetApp()->GetSelectMethod() == kSingleClickMethod) {
      selection->HideSelection();
      selection->ClearSlot(CSelectionManager::kCurrentSlot);
      state_ = kFinished;
      DetachFromOwner(0);
      if (NotifiesEverySelection()) document->PostHostNotify(kHostSuccess);
      return 1;
    }
    start_ = corner_ = FDMPOINT{x, y};
    const bool add = IsAddModifier(keys);
    // Point editing also keeps the selection shown, but without kAddModifierHeld, so Release does
    // not copy the current selection into the working slot.
    if (add || selection->GetFeedbackState() == CSelectionManager::kPointEditingState) {
      flags_ |= kSelectionStays;
      if (add) flags_ |= kAddModifierHeld;
      selection->HideFeedbackOverlays();
    } else {
      selection->HideSelection();
    }
    RemoveBand();
    // Both corners start at the press point; OnMouseMove then moves the second one.
    band_ = GetOverlayManager()->CreateRubberBandOverlay(static_cast<int16_t>(page), start_, start_,
                                                         kBandColourMode, 1);
    if (!band_) {
      state_ = kFinished;
      Finish();
      return 0;
    }
    pane_ = document->GetActiveViewPane();
    if (pane_) {
      pane_->SetCursorShape(document->GetInputModeType() == kAlternativeCursorMode
                                ? kAlternativeDefaultCursor
                                : kDefaultCursor);
    }
    document->SetMouseCapture(kCaptureActivePane);
    SetTracking(true);
    // The state changes after the band exists because OnMouseMove uses band_ as soon as it sees
    // kDragging.
    state_ = kDragging;
    SetStateShown(true);
    return 1;
  } catch (...) {
    // The tracker is brought to its finished state before the exception travels on, so no band is
    // left behind.
    RemoveBand();
    state_ = kFinished;
    Finish();
    throw;
  }
}

int CRubberBandTracker::Click(UINT keys, int page, int32_t x, int32_t y) {
  CSelectionManager* selection = GetSelectionManager();
  try {
    selection->HideSelection();
    bool done = true;
    // With the modifier, the working slot is refilled from the current selection and the clicked
    // figure is picked into it, so the commit extends the selection. Without it, the owner's pick
    // already in the working slot is committed as it stands.
    if (IsAddModifier(keys)) {
      done = selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot);
      if (done) {
        SelectAtClick(static_cast<int16_t>(page), FDMPOINT{x, y});
        selection->CommitWorkingSelection(1, 1);
      }
    } else {
      selection->CommitWorkingSelection(1, 1);
    }
    // A failed copy is reported in every mode, a success just when the mask bit is set.
    if (!done || NotifiesEverySelection()) {
      NotifyHostUnlessInternal(done ? kHostSuccess : kHostFailure);
    }
    selection->UpdateSelectionDisplay();
    state_ = kFinished;
    // A left click detaches with 1 unless the mode state is exactly 16: state 16 gives 0, state 17
    // gives 1.
    const bool leftClick = (flags_ & kLeftPress) && GetSelectionModeState() != kNotifySelectionMask;
    DetachFromOwner(leftClick ? 1 : 0);
    return done ? 1 : 0;
  } catch (...) {
    state_ = kFinished;
    Finish();
    throw;
  }
}

// Returns 0 where Cancel returns 1, although both report failure to the host and restore the
// display.
int CRubberBandTracker::FailRelease() {
  NotifyHostUnlessInternal(kHostFailure);
  RemoveBand();
  state_ = kFinished;
  // The selection is unchanged: its feedback, hidden at the press, returns.
  GetSelectionManager()->UpdateSelectionDisplay();
  Finish();
  return 0;
}

int CRubberBandTracker::Release(UINT, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CSelectionManager* selection = GetSelectionManager();
  corner_ = FDMPOINT{x, y};
  try {
    // The comparison is exact, so a release one unit away from the press already counts as a band.
    const bool atStart = corner_.x == start_.x && corner_.y == start_.y;
    if (document->GetApp()->Settings().selectOneObject || !atStart) {
      selection->ClearSlot(CSelectionManager::kWorkingSlot);
      if (flags_ & kAddModifierHeld) {
        // Reached when selectOneObject is on: extending a selection needs a real rectangle, so a
        // release at the press point beeps and fails.
        if (atStart) {
          MessageBeep(0);
          return FailRelease();
        }
        // The current selection is carried over just on its own page. If it is on page 1 and the
        // band is on page 2, the working slot stays empty and the band's figures replace the
        // selection.
        const bool samePage = selection->GetSelectionPage(CSelectionManager::kCurrentSlot) == page;
        if (samePage && !selection->CopySlot(CSelectionManager::kWorkingSlot,
                                             CSelectionManager::kCurrentSlot)) {
          return FailRelease();
        }
      }
      // Sorting the corners lets the drag run in any direction: a press at (500, 200) and a
      // release at (100, 600) give 100, 200, 500, 600.
      const FDMRECT rect{std::min(start_.x, corner_.x), std::min(start_.y, corner_.y),
                         std::max(start_.x, corner_.x), std::max(start_.y, corner_.y)};
      SelectInRectangle(static_cast<int16_t>(page), rect, corner_);
    }
    RemoveBand();
    // With the modifier or in point editing, Begin called HideFeedbackOverlays instead of
    // HideSelection, so the selection overlay is taken down here before the new selection is
    // committed.
    if ((flags_ & kAddModifierHeld) ||
        selection->GetFeedbackState() == CSelectionManager::kPointEditingState) {
      selection->HideSelectionOverlay();
    }
    // The successful path lets go of the capture and tracking itself and ends with
    // DetachFromOwner, where the failing paths call Finish.
    ReleaseHeldCapture();
    SetTracking(false);
    document->GetApp()->ClearCoordinateValue();
    selection->CommitWorkingSelection(1, 1);
    selection->UpdateSelectionDisplay();
    state_ = kFinished;
    SetStateShown(false);
    DetachFromOwner(0);
    // The text variant answers false here, so its finished bands are not announced to the host.
    if (NotifiesReleaseToHost() && NotifiesEverySelection()) {
      document->PostHostNotify(kHostSuccess);
    }
    return 1;
  } catch (...) {
    NotifyHostUnlessInternal(kHostFailure);
    RemoveBand();
    state_ = kFinished;
    Finish();
    throw;
  }
}

int CRubberBandTracker::Cancel() {
  NotifyHostUnlessInternal(kHostFailure);
  RemoveBand();
  state_ = kFinished;
  GetSelectionManager()->UpdateSelectionDisplay();
  Finish();
  return 1;
}

int CRubberBandTracker::SelectOnPane(int16_t page, const FDMRECT& rect, FDMPOINT point,
                                     uint32_t code) {
  // Click runs without setting pane_, so a click picks on the pane active at that moment; a band
  // stays with the pane it started on.
  CEditPane* pane = pane_ ? pane_ : GetDocument()->GetActiveViewPane();
  return GetSelectionManager()->SelectAt(pane, page, rect, point, code, 0, 0);
}

int CRubberBandTracker::SelectInRectangle(int16_t page, const FDMRECT& rect, FDMPOINT point) {
  return SelectOnPane(page, rect, point,
                      static_cast<uint32_t>(GetDocument()->GetApp()->GetSelectMethod()));
}

int CRubberBandTracker::SelectAtClick(int16_t page, FDMPOINT point) {
  // A click is passed as a rectangle whose two corners are the same point.
  return SelectOnPane(page, FDMRECT{point.x, point.y, point.x, point.y}, point, kClickCode);
}

void CTextRubberBandTracker::Start() {
  FireGuidancePair(kBandGuidance, kTextBandOperationGuidance);
}

int CTextRubberBandTracker::SelectInRectangle(int16_t page, const FDMRECT& rect, FDMPOINT point) {
  // The fixed code takes the place of the application's select method, so that setting does not
  // affect text bands.
  return SelectOnPane(page, rect, point, kTextRectangleCode);
}

int CTextRubberBandTracker::SelectAtClick(int16_t page, FDMPOINT point) {
  return SelectOnPane(page, FDMRECT{point.x, point.y, point.x, point.y}, point, kTextClickCode);
}
