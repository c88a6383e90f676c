/*
 * Decides whether a press in the select and edit mode is a click or the start of a drag. Press
 * looks for a handle or figure under the point; most new targets get a tracker at once, while a
 * press on something already selected is held with a timer. OnTimer turns the held press into a
 * drag when the time is up or the pointer leaves the hold area, and Release before that resolves
 * it as a click. The flags carry the kind of press between these steps, and the owner's captured
 * handler marks that one is waiting. Picks go to the working slot and are compared with, or
 * committed to, the current selection.
 */
#include "interaction/FigurePressHandler.h"

#include <memory>

#include "interaction/ArcEndTracker.h"
#include "interaction/BezierControlTracker.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "interaction/MoveTracker.h"
#include "interaction/RubberBandTracker.h"
#include "interaction/SelectEditMode.h"
#include "interaction/items/SelectionItem.h"
#include "interaction/SelectionManager.h"
#include "interaction/SelectionModeState.h"
#include "interaction/VertexTracker.h"
#include "win/Input.h"

namespace {

// The operation mask's bits.
constexpr uint16_t kMaskVertex = 1;
constexpr uint16_t kMaskBezierControl = 2;
constexpr uint16_t kMaskArcEnd = 4;
constexpr uint16_t kMaskMove = 8;
// Point handle types.
constexpr int32_t kHandleMove = 0;
constexpr int32_t kHandleVertex = 1;
constexpr int32_t kHandlePointA = 2;
constexpr int32_t kHandleVertexB = 3;
constexpr int32_t kHandlePointB = 4;
constexpr int32_t kHandleBezierControl = 5;
constexpr int32_t kHandleArcEnd = 6;
// Input mode 3 shows the alternative cursor set.
constexpr int kPressAlternativeCursorMode = 3;
constexpr int kFrameLoadOption = 15;
constexpr int kSpecialType56Counter = selection_counter::kSpecialType56;
constexpr uint16_t kLockedFlag = 0x0200;
constexpr int kSingleClickMethod = 9;
constexpr LPARAM kPressHostFailure = 1;
constexpr UINT kPressShiftKey = 4;
constexpr UINT kPressCtrlKey = 8;

// The mask is read anew at each call, so a move allowed at the press is tested again when the hold
// ends.
bool Allows(uint16_t bit) { return (GetSelectionModeState() & bit) != 0; }

}  // namespace

CFigurePressHandler::CFigurePressHandler(CDravDoc* document, CSelectEditMode* owner, int variant)
    : CSelectEditHandler(document, owner, variant) {}

CFigurePressHandler::~CFigurePressHandler() {
  // The timer belongs to the window and not to this object, so without this it would go on ticking
  // after the handler is gone.
  if (timerWindow_) KillTimer(timerWindow_, kHoldTimer);
}

int CFigurePressHandler::DefaultCursor() const {
  return GetDocument()->GetInputModeType() == kPressAlternativeCursorMode ? 1 : 0;
}

int CFigurePressHandler::ArrowCursor() const {
  return GetDocument()->GetInputModeType() == kPressAlternativeCursorMode ? 6 : 5;
}

void CFigurePressHandler::SetCursor(int id) const {
  if (CEditPane* pane = GetDocument()->GetActiveViewPane()) pane->SetCursorShape(id);
}

// The setting is used as a bit mask on the key word, as is the one in ToggleKey; a setting of 0
// matches no key and so switches the modifier off.
UINT CFigurePressHandler::AddKey() const {
  return static_cast<UINT>(GetDocument()->GetApp()->Settings().continueSelectionKey);
}

UINT CFigurePressHandler::ToggleKey() const {
  return static_cast<UINT>(GetDocument()->GetApp()->Settings().otherModifierKey);
}

bool CFigurePressHandler::HitPointHandle(CEditPane* pane, FDMPOINT point) {
  CSelectionManager* selection = GetSelectionManager();
  if (!pane || !pane->GetHandleLists()) return false;
  if (selection->GetSelectionCount(CSelectionManager::kCurrentSlot) <= 0) return false;
  const HandleItem* item =
      pane->GetHandleLists()->HitTestHandles(HandleListTable::kSelectionHandles, point);
  // Handles of locked figures do not react.
  if (!item || item->locked != 0) return false;
  // Written only on a hit: after a miss the handle of an earlier call is still there, so callers
  // must go by the result. OnMouseMove returns before it gets here while a press is held, which
  // keeps the pressed handle intact for OnTimer.
  hit_ = *item;
  switch (hit_.type) {
    case kHandleMove:
      pane->SetCursorShape(kMoveHandleCursor);
      break;
    case kHandleBezierControl:
    case kHandleArcEnd:
      pane->SetCursorShape(kControlCursor);
      break;
    default:
      pane->SetCursorShape(kPointCursor);
      break;
  }
  return true;
}

// The pick is made at the press point, even if the button comes up elsewhere in the hold area.
// With clearFirst false the working slot keeps its content, which ResolveClick needs to add a
// figure to a selection.
int CFigurePressHandler::PickAt(CEditPane* pane, uint32_t code, bool clearFirst) {
  CSelectionManager* selection = GetSelectionManager();
  if (clearFirst) selection->ClearSlot(CSelectionManager::kWorkingSlot);
  return selection->SelectAt(pane, pressPage_,
                             FDMRECT{pressPoint_.x, pressPoint_.y, pressPoint_.x, pressPoint_.y},
                             pressPoint_, code, 1, 0);
}

bool CFigurePressHandler::SelectionsAgree() const {
  CSelectionManager* selection = GetSelectionManager();
  const CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
  const CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
  // Two missing selections agree; a missing one and an existing one do not.
  if (!working || !current) return working == current;
  if (working->GetPage() != current->GetPage() || working->GetCount() != current->GetCount()) {
    return false;
  }
  // Numbers are compared position by position, so figures 3, 5 and figures 5, 3 do not agree.
  // Selected points within the figures are not compared.
  for (int k = 0; k < working->GetCount(); ++k) {
    if (working->GetItemAt(k)->GetNumber() != current->GetItemAt(k)->GetNumber()) return false;
  }
  return true;
}

bool CFigurePressHandler::IsInHoldArea(CEditPane* pane, int32_t x, int32_t y) const {
  FDMRECT area{pressPoint_.x, pressPoint_.y, pressPoint_.x, pressPoint_.y};
  // Without a pick rectangle each position counts as inside, so moving the mouse does not end the
  // hold and only the timer or a release does. The edges belong to the area.
  if (!GetSelectionManager()->MakePickRect(pane, 0, &area)) return true;
  return x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
}

void CFigurePressHandler::ArmHold(bool asClick) {
  flags_ |= asClick ? kClickPending : kDeferredBand;
  GetOwner()->SetCapturedHandler(this);
  StopHoldTimer();
  // StopHoldTimer gives up the capture when there is no tracker, so it has to be taken again after
  // that call.
  GetOwner()->SetCapturedHandler(this);
  CDravView* view = GetDocument()->GetActiveView();
  // Without a window no timer is set, but the press stays pending and captured, and the release
  // can still resolve it as a click.
  if (!view || !view->m_hWnd) return;
  flags_ |= kHoldTimerRuns;
  timerWindow_ = view->m_hWnd;
  SetTimer(timerWindow_, kHoldTimer, kHoldMilliseconds, nullptr);
}

void CFigurePressHandler::StopHoldTimer() {
  // Only the timer bit is cleared. The pending bits stay, because Release stops the timer first
  // and then reads them to see whether a click was waiting.
  flags_ &= static_cast<uint16_t>(~kHoldTimerRuns);
  if (timerWindow_) {
    KillTimer(timerWindow_, kHoldTimer);
    timerWindow_ = nullptr;
  }
  // A running tracker still needs the input, so the capture is given up only when there is none.
  if (!GetTracker() && GetOwner()->GetCapturedHandler() == this) {
    GetOwner()->SetCapturedHandler(nullptr);
  }
}

int CFigurePressHandler::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  CDravDoc* document = GetDocument();
  CDravView* view = document->GetActiveView();
  CEditPane* pane = document->GetActiveViewPane();
  if (!view || !pane) return 0;
  // Leaving the hold area ends the wait early, as if the timer had fired. When that starts a
  // tracker, the same move is passed on to it just below.
  if ((flags_ & kHoldTimerRuns) && !IsInHoldArea(pane, x, y)) OnTimer(kHoldTimer);
  if (GetTracker()) {
    CSelectEditHandler::OnMouseMove(keys, page, x, y);
    return 1;
  }
  if (view->IsFrameUIActive()) return 1;
  // A click still waiting keeps its own cursor and the working selection.
  if (GetOwner()->GetCapturedHandler() == this) return 1;
  SetCursor(DefaultCursor());
  if (HitPointHandle(pane, FDMPOINT{x, y})) {
    GetOwner()->SetStopRouting();
    return 1;
  }
  CSelectionManager* selection = GetSelectionManager();
  // Hovering picks into the working slot only to choose the cursor; the current selection is not
  // changed by it.
  selection->ClearSlot(CSelectionManager::kWorkingSlot);
  if (!selection->SelectAt(pane, static_cast<int16_t>(page), FDMRECT{x, y, x, y}, FDMPOINT{x, y},
                           kPickCode, 1, 0)) {
    return 1;
  }
  const bool points = selection->GetFeedbackState() == CSelectionManager::kPointEditingState &&
                      selection->HasPointSelection(CSelectionManager::kWorkingSlot, 0);
  SetCursor(points ? kPointCursor : ArrowCursor());
  GetOwner()->SetStopRouting();
  return 1;
}

// All four press entries come through here. The slot argument names the method that is replayed on
// the tracker, and mouse is false for the keys, which do not reset the cursor first.
int CFigurePressHandler::Press(UINT keys, int page, int32_t x, int32_t y, bool left, bool mouse,
                               int (CMouseMode::*slot)(UINT, int, int32_t, int32_t)) {
  if (mouse) SetCursor(DefaultCursor());
  StopHoldTimer();
  // Bits outside kKeptFlags are dropped, so that what the previous press left pending cannot
  // influence this one.
  flags_ = static_cast<uint16_t>((flags_ & kKeptFlags) | (left ? kLeftPress : 0));
  pressedHandle_ = false;
  pressPage_ = static_cast<int16_t>(page);
  pressPoint_ = FDMPOINT{x, y};
  int result = 0;
  // A press that arrives while a tracker exists is not classified again; it only goes on to that
  // tracker.
  if (!GetTracker() && GetDocument() && GetSelectionManager()) {
    CEditPane* pane = RequireActivePane();
    result = GetVariant() == 1 ? PressFigure(keys, pane) : PressBackground(left);
  }
  // A tracker started a moment ago gets the same press as its first input, and its answer replaces
  // the result found above.
  if (GetTracker()) {
    result = Forward([&](CModeTracker& t) { return (t.*slot)(keys, page, x, y); });
  }
  return result;
}

int CFigurePressHandler::PressFigure(UINT keys, CEditPane* pane) {
  CSelectionManager* selection = GetSelectionManager();
  // Remembered in the flags because the timer brings no key word, and StartBezierOrVertex needs to
  // know about the key later.
  if ((keys & AddKey()) != 0) flags_ |= kAddModifierHeld;
  pressedHandle_ = HitPointHandle(pane, pressPoint_);
  if (pressedHandle_) {
    switch (hit_.type) {
      case kHandleMove:
        if (!Allows(kMaskMove)) return 0;
        flags_ |= kMovePending;
        ArmHold(true);
        return 1;
      case kHandleVertex:
      case kHandleVertexB:
        flags_ |= kPointHit;
        ArmHold(true);
        return 1;
      case kHandlePointA:
      case kHandlePointB: {
        flags_ |= kPointHit;
        selection->ClearSlot(CSelectionManager::kWorkingSlot);
        // The path holds three levels followed by the point's index: point 3 of figure 12 with no
        // deeper levels is 12, -1, -1, 3.
        const int16_t path[4] = {hit_.path[0], hit_.path[1], hit_.path[2], hit_.index};
        if (!selection->TogglePointByPath(path, pane, pressPage_, pressPoint_)) {
          // A failed toggle may not leave anything behind in the working slot, where later steps
          // would take it for a pick.
          selection->ClearSlot(CSelectionManager::kWorkingSlot);
          return 0;
        }
        StartTracker(std::make_unique<CRubberBandTracker>(GetDocument(), this, 1));
        return 1;
      }
      case kHandleBezierControl:
        // Control points and arc ends start their tracker without a hold, and only for a left
        // press; a right press on one is answered with 0.
        if (!(flags_ & kLeftPress) || !Allows(kMaskBezierControl)) return 0;
        StartTracker(std::make_unique<CBezierControlTracker>(GetDocument(), this, hit_));
        return 1;
      case kHandleArcEnd:
        if (!(flags_ & kLeftPress) || !Allows(kMaskArcEnd)) return 0;
        StartTracker(std::make_unique<CArcEndTracker>(GetDocument(), this, hit_));
        return 1;
      default:
        return 0;
    }
  }
  const uint32_t code = (keys & ToggleKey()) ? kTogglePickCode : kPickCode;
  if (!PickAt(pane, code, true)) return 0;
  const int state = selection->GetFeedbackState();
  const CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
  const CSelection* working = selection->GetSelection(CSelectionManager::kWorkingSlot);
  const bool alreadySelected =
      current && working && CSelectionManager::IsFirstFigureOf(*current, *working, 1, state) != 0;
  // The bit set here decides what a held press becomes in OnTimer: kPointHit leads to editing a
  // point, kFigurePicked to moving the figure.
  if (state == CSelectionManager::kPointEditingState &&
      selection->HasPointSelection(CSelectionManager::kWorkingSlot, 0)) {
    SetCursor(kPointCursor);
    flags_ |= kPointHit;
  } else {
    SetCursor(ArrowCursor());
    flags_ |= kFigurePicked;
  }
  // A press on something already selected can still become a click or a drag, so it waits. A new
  // pick goes straight to the rubber band tracker.
  if (alreadySelected) {
    ArmHold(true);
    return 1;
  }
  CDravControlApp* app = GetDocument()->GetApp();
  // Each of the three conditions alone is enough to pass 1 to the tracker: a point hit, the
  // setting for one object, or select method 9.
  const bool clickOnly = (flags_ & kPointHit) || app->Settings().selectOneObject != 0 ||
                         app->GetSelectMethod() == kSingleClickMethod;
  StartTracker(std::make_unique<CRubberBandTracker>(GetDocument(), this, clickOnly ? 1 : 0));
  return 1;
}

int CFigurePressHandler::PressBackground(bool left) {
  CDravDoc* document = GetDocument();
  // In this mode a press with the right button is reported to the host and starts no rubber band;
  // the event state is marked so that the shortcut menu is swallowed.
  if (IsHostNotifyMode() && !left) {
    document->PostHostNotify(kPressHostFailure);
    document->EventState().swallowShortcutMenu = 1;
    return 1;
  }
  // While points are edited the press waits, because a short click here has a meaning of its own:
  // Release picks what lies there or, when nothing does, clears the selection.
  if (GetSelectionManager()->GetFeedbackState() == CSelectionManager::kPointEditingState) {
    ArmHold(false);
    return 1;
  }
  StartTracker(std::make_unique<CRubberBandTracker>(document, this, 0));
  return 1;
}

int CFigurePressHandler::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return Press(keys, page, x, y, true, true, &CMouseMode::OnLButtonDown);
}

int CFigurePressHandler::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return Press(keys, page, x, y, false, true, &CMouseMode::OnRButtonDown);
}

// Counts as a left press, so a held key can also grow into moving a figure or a point. The Space
// key works the same way.
int CFigurePressHandler::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  return Press(keys, page, x, y, true, false, &CMouseMode::OnEnterKey);
}

int CFigurePressHandler::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return Press(keys, page, x, y, true, false, &CMouseMode::OnSpaceKey);
}

bool CFigurePressHandler::PressedPoint(HandleItem* point) const {
  if (pressedHandle_) {
    *point = hit_;
    return true;
  }
  // A point picked in the working selection: one point of a figure.
  const CSelection* working = GetSelectionManager()->GetSelection(CSelectionManager::kWorkingSlot);
  // The pick is used only if it names one point without doubt: one figure without children, one
  // range, and a count of 1 in it.
  const CSelectionItem* item =
      working && working->GetCount() == 1 ? working->GetItemAt(0) : nullptr;
  if (!item || item->GetChildCount() != 0) return false;
  const PointRangeList ranges = item->GetRanges();
  if (ranges.size() != 1 || !ranges[0] || ranges[0]->count != 1) return false;
  *point = HandleItem{};
  // The figure's number fills the first level and -1 the two unused ones, so the result has the
  // same form as a handle that was hit.
  point->path = {item->GetNumber(), -1, -1};
  point->index = ranges[0]->first;
  return true;
}

void CFigurePressHandler::StartBezierOrVertex() {
  HandleItem point;
  // With the add key held at the press, dragging a point pulls out a control point instead of
  // moving the vertex, provided the mask allows it and the pressed point is known.
  if ((flags_ & kAddModifierHeld) && Allows(kMaskBezierControl) && PressedPoint(&point)) {
    const int control = CBezierControlTracker::ZeroControlAtAnchor(GetDocument(), point);
    // A negative answer means that there is no such control point; the press then falls through to
    // the vertex tracker below.
    if (control >= 0) {
      // Works on a copy in which only index and type change, so the tracker sees it as if the
      // control point's own handle had been hit.
      HandleItem pulled = point;
      pulled.index = static_cast<int16_t>(control);
      pulled.type = kHandleBezierControl;
      StartTracker(std::make_unique<CBezierControlTracker>(GetDocument(), this, pulled));
      return;
    }
  }
  if (Allows(kMaskVertex)) StartTracker(std::make_unique<CVertexTracker>(GetDocument(), this));
}

void CFigurePressHandler::OnTimer(int id) {
  if (id != static_cast<int>(kHoldTimer)) {
    CSelectEditHandler::OnTimer(id);
    return;
  }
  // Has to be read before StopHoldTimer clears the bit. Without it, a late tick after the hold was
  // stopped would start a drag.
  const bool wasRunning = (flags_ & kHoldTimerRuns) != 0;
  StopHoldTimer();
  CSelectionManager* selection = GetSelectionManager();
  // Bit A alone is enough here, so this step also runs after OnDetach, which sets A and clears B.
  if (flags_ & kClickPendingA) {
    selection->SetSlotPickPoint(CSelectionManager::kCurrentSlot, pressPoint_);
  }
  const bool left = (flags_ & kLeftPress) != 0;
  if (wasRunning && !GetTracker()) {
    // The deferred band comes first because it does not depend on the button; the point and move
    // cases below need a left press.
    if (flags_ & kDeferredBand) {
      StartTracker(std::make_unique<CRubberBandTracker>(GetDocument(), this, 0));
    } else if (left && (flags_ & kPointHit)) {
      StartBezierOrVertex();
    } else if (left && (flags_ & kMovePending)) {
      if (Allows(kMaskMove)) StartTracker(std::make_unique<CMoveTracker>(GetDocument(), this));
    } else if (left && (flags_ & kFigurePicked)) {
      CEditPane* pane = GetDocument()->GetActiveViewPane();
      // The handles are looked up again at the press point: a vertex handle found there now wins
      // over moving the whole figure.
      const HandleItem* item = pane && pane->GetHandleLists()
                                   ? pane->GetHandleLists()->HitTestHandles(
                                         HandleListTable::kSelectionHandles, pressPoint_)
                                   : nullptr;
      if (item && (item->type == kHandleVertex || item->type == kHandleVertexB)) {
        hit_ = *item;
        if (Allows(kMaskVertex)) {
          StartTracker(std::make_unique<CVertexTracker>(GetDocument(), this));
        }
      } else if (Allows(kMaskMove)) {
        StartTracker(std::make_unique<CMoveTracker>(GetDocument(), this));
      }
    }
  }
  if (GetTracker()) {
    if (flags_ & kDeferredBand) {
      selection->ClearSlot(CSelectionManager::kWorkingSlot);
      // The timer has no key word, so it is rebuilt from the keyboard state; Ctrl and Shift
      // together give 8 | 4 = 12.
      const UINT keys = (GetKeyState(VK_CONTROL) < 0 ? kPressCtrlKey : 0) |
                        (GetKeyState(VK_SHIFT) < 0 ? kPressShiftKey : 0);
      // The band tracker did not exist at the press, so the press is replayed at the original
      // point, which makes the band start there and not at the present cursor position. The other
      // trackers get the timer event instead.
      Forward([&](CModeTracker& t) {
        return t.OnLButtonDown(keys, pressPage_, pressPoint_.x, pressPoint_.y);
      });
    } else {
      CSelectEditHandler::OnTimer(id);
    }
  }
  // Cleared even when no tracker was started, so that a release after the hold time no longer
  // counts as a click.
  flags_ &= static_cast<uint16_t>(~(kClickPending | kDeferredBand));
}

int CFigurePressHandler::Release(UINT keys, int page, int32_t x, int32_t y, bool left) {
  SetCursor(DefaultCursor());
  StopHoldTimer();
  // Only the left button may toggle the edit mode. A right click on a selected figure passes 0 and
  // leaves the selection as it is, ready for a shortcut menu.
  const int onFigure = left ? 1 : 0;
  int result = 0;
  try {
    // The whole mask is compared, not just tested for a common bit: after OnDetach only A is set,
    // and that must not be resolved as a click.
    if ((flags_ & kClickPending) == kClickPending) result = ResolveClick(keys, onFigure);
    if (!(flags_ & kDeferredBand)) {
      if (GetTracker()) {
        result = left ? CSelectEditHandler::OnLButtonUp(keys, page, x, y)
                      : CSelectEditHandler::OnRButtonUp(keys, page, x, y);
      }
      // A tracker that never began its drag ends with the button: left
      // armed, it would take the next press as the start of a drag from
      // this press point.
      if (GetTracker() && !GetTracker()->IsTracking()) {
        StartTracker(nullptr);
        if (GetOwner()->GetCapturedHandler() == this) GetOwner()->SetCapturedHandler(nullptr);
      }
    } else {
      CEditPane* pane = GetDocument()->GetActiveViewPane();
      // A short click while points are edited: a figure under the press point is resolved like a
      // click, and a click on nothing clears the current selection.
      if (pane && PickAt(pane, kPickCode, true)) {
        result = ResolveClick(keys, onFigure);
      } else {
        CSelectionManager* selection = GetSelectionManager();
        selection->HideSelection();
        selection->ClearSlot(CSelectionManager::kCurrentSlot);
      }
    }
  } catch (...) {
    // The pending bits are dropped on failure too, since otherwise the next release would resolve
    // a click that is long over.
    flags_ &= static_cast<uint16_t>(~(kClickPending | kDeferredBand));
    throw;
  }
  flags_ &= static_cast<uint16_t>(~(kClickPending | kDeferredBand));
  return result;
}

int CFigurePressHandler::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return Release(keys, page, x, y, true);
}

int CFigurePressHandler::OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return Release(keys, page, x, y, false);
}

int CFigurePressHandler::ResolveClick(UINT keys, int onFigure) {
  CSelectionManager* selection = GetSelectionManager();
  SetCursor(ArrowCursor());
  const bool pending = (flags_ & kClickPending) == kClickPending;
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  // There are three outcomes. A held click with a modifier changes the selection, a plain left
  // click on what is already selected posts the toggle of the edit mode, and a deferred click on
  // something else commits the new pick.
  if (pending && (keys & (AddKey() | ToggleKey()))) {
    selection->HideFeedbackOverlays();
    selection->HideSelectionOverlay();
    if (keys & AddKey()) {
      if (!selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot)) {
        return 0;
      }
      // The slots have just been made equal, so this pick goes on top of the existing selection
      // and must not clear the working slot first.
      PickAt(pane, kPickCode, false);
    } else {
      CDravControlApp* app = GetDocument()->GetApp();
      const bool singleRule =
          app->Settings().selectOneObject != 0 || app->GetSelectMethod() == kSingleClickMethod;
      // Without the add key the working slot is used as PressFigure left it. Only under the rule
      // of one object, with just one figure selected, is it picked anew with the replacing code.
      if (singleRule && selection->GetSelectionCount(CSelectionManager::kCurrentSlot) == 1) {
        PickAt(pane, kReplacingPickCode, true);
      }
    }
    selection->CommitWorkingSelection(1, 1);
    selection->RefreshPickState();
  } else if (onFigure && (pending || SelectionsAgree())) {
    selection->HideFeedbackOverlays();
    selection->PostToggleEditMode();
    return 1;
  } else if (flags_ & kDeferredBand) {
    // The overlay is hidden only when the selection really changes; for an equal one it can stay.
    if (!SelectionsAgree()) selection->HideSelectionOverlay();
    selection->CommitWorkingSelection(1, 1);
    selection->RefreshPickState();
  }
  selection->UpdateSelectionDisplay();
  return 1;
}

int CFigurePressHandler::OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) {
  StopHoldTimer();
  CSelectionManager* selection = GetSelectionManager();
  if (GetVariant() == 1 && selection->GetSelectionCount(CSelectionManager::kCurrentSlot) == 1 &&
      SelectionsAgree()) {
    // Zero stands for nothing found, so the counters searched for must not be 0. The loop stops at
    // the first kind that the selection contains.
    int found = 0;
    for (int counter : {selection_counter::kPasteFrames, selection_counter::kSimpleTextFrames,
                        selection_counter::kImageFrames, selection_counter::kLargeImageFrames}) {
      if (selection->ContainsKind(CSelectionManager::kCurrentSlot, counter)) {
        found = counter;
        break;
      }
    }
    // Special figures are tried last, and not at all when the selection also counts under
    // kSpecialType56Counter.
    if (!found &&
        selection->ContainsKind(CSelectionManager::kCurrentSlot,
                                selection_counter::kSpecialFigures) &&
        !selection->ContainsKind(CSelectionManager::kCurrentSlot, kSpecialType56Counter)) {
      found = selection_counter::kSpecialFigures;
    }
    if (found) {
      const CSelection* current = selection->GetSelection(CSelectionManager::kCurrentSlot);
      // An image frame on page 0 is loaded with option 0, the same frame on page 3 with 15;
      // special figures use 15 on each page.
      const int option = found == selection_counter::kSpecialFigures || current->GetPage() != 0
                             ? kFrameLoadOption
                             : 0;
      std::unique_ptr<CFigureObject> figure = GetDocument()->LoadFigureObject(
          &current->GetPageSet(), current->GetPage(), current->GetItemAt(0)->GetNumber(), option);
      // The byte at index 1 is the high half of a little-endian word, so 0x0200 is tested there as
      // 0x02; a locked figure is not activated. The loaded object lives only until the end of this
      // block.
      if (figure && !(figure->GetRecord()[1] & (kLockedFlag >> 8))) figure->Activate();
    }
  }
  return CSelectEditHandler::OnLButtonDblClk(keys, page, x, y);
}

int CFigurePressHandler::OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) {
  StopHoldTimer();
  // While the drag reported through ReservedNotify runs, Esc is not passed on, so the tracker is
  // not cancelled in the middle of it. The hold timer is stopped in either case.
  if (flags_ & kOleDragRuns) return 0;
  return CSelectEditHandler::OnEscapeKey(keys, page, x, y);
}

int CFigurePressHandler::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  StopHoldTimer();
  return CSelectEditHandler::OnBackspaceKey(keys, page, x, y);
}

int CFigurePressHandler::OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x,
                                   int32_t y) {
  // Ctrl is the only key passed on; Shift and the others are answered with 0 and do not reach the
  // base class.
  if (key != VK_CONTROL) return 0;
  return CSelectEditHandler::OnKeyDown(key, repeat, flags, page, x, y);
}

int CFigurePressHandler::OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x,
                                 int32_t y) {
  if (key != VK_CONTROL) return 0;
  return CSelectEditHandler::OnKeyUp(key, repeat, flags, page, x, y);
}

void CFigurePressHandler::End() {
  // Stopped first, because a tick after the end could start a tracker for a mode that is no longer
  // active.
  StopHoldTimer();
  CSelectEditHandler::End();
}

void CFigurePressHandler::ReservedNotify(int value) {
  // Value 1 marks the start of the drag; each other value ends it.
  if (value == 1) {
    flags_ |= kOleDragRuns;
  } else {
    flags_ &= static_cast<uint16_t>(~kOleDragRuns);
  }
}

void CFigurePressHandler::OnDetach(int value) {
  if (value != 1) {
    StopHoldTimer();
    CSelectEditHandler::OnDetach(value);
    return;
  }
  // Value 1 does not end the handler but starts a new hold. With A set and B cleared, OnTimer
  // still sets the pick point, while Release no longer sees a complete click.
  flags_ = static_cast<uint16_t>((flags_ | kClickPendingA) & ~kClickPendingB);
  CDravView* view = GetDocument()->GetActiveView();
  // The old timer is killed in the window it was set for, which need not be that of the view
  // active now.
  if (timerWindow_) KillTimer(timerWindow_, kHoldTimer);
  timerWindow_ = nullptr;
  if (view && view->m_hWnd) {
    flags_ |= kHoldTimerRuns;
    timerWindow_ = view->m_hWnd;
    SetTimer(timerWindow_, kHoldTimer, kHoldMilliseconds, nullptr);
  }
  SetTrackerFinished(true);
  // Taken even when no timer could be set, so that OnMouseMove treats the press as still waiting.
  GetOwner()->SetCapturedHandler(this);
}
