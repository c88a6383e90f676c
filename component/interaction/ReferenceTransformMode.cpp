/*
 * Runs one transform of the selection about a reference point, from choosing the point to handing
 * control back to the select mode. Press moves the state from choosing the centre to centre known
 * and then creates the tracker for the style; from there Forward passes the events on to it. With
 * values from the edit setup, Press executes a command at once and needs no tracker. Finish
 * reports the result and CleanUp undoes what Activate set up; ended_ makes sure that Finish takes
 * effect once.
 */
#include "interaction/ReferenceTransformMode.h"

#include "edit/DragTransformCommand.h"
#include "edit/RotateCommand.h"
#include "edit/ScaleCommand.h"
#include "edit/SkewCommand.h"
#include "figures/FigureObject.h"
#include "interaction/MirrorTracker.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/ModeOverlays.h"
#include "interaction/MouseModeFactory.h"
#include "interaction/ResizeTracker.h"
#include "interaction/RotateTracker.h"
#include "interaction/SelectionManager.h"
#include "interaction/ShearTracker.h"
#include "objectmodel/EditSetup.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"

namespace {

constexpr WPARAM kBackToSelect = 32781;
constexpr LPARAM kNotifyDone = 0;
constexpr LPARAM kNotifyFailed = 1;
constexpr int kActivePaneCursor = 0;
constexpr UINT kCtrlKey = 8;
constexpr UINT kRepeatFlag = 0x4000;
// The key a Ctrl press or release is forwarded as.
constexpr UINT kCtrlAsNoKey = 0;

}  // namespace

// The edit setup is read here once, so later changes to it do not reach a running mode. Without a
// document or setup the ratios stay 100 and the angle and move point 0. A mirror has its by-value
// argument forced to 0, which keeps it out of ValueTransform.
CReferenceTransformMode::CReferenceTransformMode(CDravDoc* document, const MouseModeSpec& spec)
    : CMouseMode(document),
      style_(spec.args[0]),
      way_(spec.args[1]),
      options_{spec.args[2], static_cast<int16_t>(spec.args[3]),
               static_cast<int16_t>(spec.args[4])},
      centreByMouse_(spec.args[5]),
      centre_{spec.args[6], spec.args[7]},
      byValue_(spec.args[0] == kMirror ? 0 : spec.args[8]),
      state_(spec.args[5] ? kChoosingCentre : kCentreKnown) {
  if (const CEditSetup* setup = document ? document->GetEditSetup() : nullptr) {
    moveTo_ = FDMPOINT{setup->m_move.x, setup->m_move.y};
    ratioX_ = setup->m_affineRatioX;
    ratioY_ = setup->m_affineRatioY;
    angle_ = setup->m_transAngle;
  }
}

// Each step tolerates having been done by CleanUp before. The tracker was given a pointer to this
// mode, so it is destroyed while the members are still there.
CReferenceTransformMode::~CReferenceTransformMode() {
  StopHoldTimer();
  tracker_.reset();
  RemoveMarker();
}

BOOL CReferenceTransformMode::BeginMode() {
  // A centre chosen by mouse has no position yet; its marker appears with the click.
  if (!centreByMouse_) ShowMarker(centre_);
  return 1;
}

// The accelerators, the window lock and the held pane set here are given back in CleanUp; a change
// to one side needs the same change to the other.
void CReferenceTransformMode::Activate() {
  CDravDoc* document = GetDocument();
  if (CEditPane* pane = document->GetActiveViewPane()) pane->SetCursorShape(kActivePaneCursor);
  document->LoadViewAccelerators(kTrackingAccelerators);
  // Not built yet: waits for the pane's button strip, which the mode sets
  // here while it runs.
  document->FireCurrentWindowLock(true, true);
  // A move follows the pointer across panes; the other transforms keep to
  // the pane they started in.
  if (style_ != kMove) HoldActivePaneOf(document, true);
}

void CReferenceTransformMode::ShowGuidance() {
  if (state_ == kChoosingCentre) {
    GetDocument()->FireGuidance(style_ == kMove ? kMoveCentreGuidance : kCentreGuidance);
  } else if (state_ == kCentreKnown) {
    GetDocument()->FireGuidance(kPressGuidance);
  }
}

// Shows at most one marker, as the old one is removed first. Without a pane or overlay manager
// nothing changes, and an existing marker stays.
void CReferenceTransformMode::ShowMarker(FDMPOINT point) {
  CDravDoc* document = GetDocument();
  CEditPane* pane = document->GetActiveViewPane();
  CModeOverlayManager* overlays = GetOverlayManager();
  if (!pane || !overlays) return;
  RemoveMarker();
  marker_ = overlays->CreatePointOverlay(pane->GetCurrentPage(), point, 1,
                                         CPointMarkerOverlay::kCrossStyle);
}

// The overlay manager destroys the marker; marker_ is only a reference to it and is cleared even
// when there is no manager left.
void CReferenceTransformMode::RemoveMarker() {
  if (marker_ && GetOverlayManager()) GetOverlayManager()->DestroyOverlay(&marker_);
  marker_ = nullptr;
}

void CReferenceTransformMode::StartHoldTimer() {
  StopHoldTimer();
  CDravView* view = GetDocument()->GetActiveView();
  if (!view || !view->m_hWnd) return;
  // The window is remembered so that KillTimer addresses the one the timer was set on, even if
  // another view has become active. A non-null handle also means that the timer is running.
  timerWindow_ = view->m_hWnd;
  SetTimer(timerWindow_, kHoldTimer, kHoldMilliseconds, nullptr);
}

void CReferenceTransformMode::StopHoldTimer() {
  if (!timerWindow_) return;
  KillTimer(timerWindow_, kHoldTimer);
  timerWindow_ = nullptr;
}

void CReferenceTransformMode::StartTracker() {
  CDravDoc* document = GetDocument();
  switch (style_) {
    case kMove:
      tracker_ = std::make_unique<CReferenceMoveTracker>(document, this, centre_, options_);
      break;
    case kScale:
      tracker_ = std::make_unique<CReferenceScaleTracker>(document, this, centre_, options_);
      break;
    case kRotate:
      tracker_ = std::make_unique<CReferenceRotateTracker>(document, this, centre_, options_);
      break;
    case kShear:
      tracker_ = std::make_unique<CReferenceShearTracker>(document, this, centre_, options_);
      break;
    default:
      tracker_ = std::make_unique<CMirrorTracker>(document, this, way_, centre_, options_);
      break;
  }
  // Flag and state are set before Start, so that a detach reported during Start is not
  // overwritten.
  trackerFinished_ = false;
  state_ = kTracking;
  tracker_->Start();
  RemoveMarker();
}

// Only takes note of the end. Destroying the tracker here could pull it away under its own running
// handler; Forward does it after the call has returned.
void CReferenceTransformMode::OnDetach(int) { trackerFinished_ = true; }

// Calls the tracker and ends the mode if the tracker detached meanwhile. Only calls marked as
// release can yield a successful result: a release answering 1 finishes with 1, while a detach
// during a move or Escape finishes with 0. Without a tracker the answer is 0.
template <typename Call>
int CReferenceTransformMode::Forward(Call call, bool release) {
  if (!tracker_) return 0;
  int answer = 0;
  try {
    answer = call(*tracker_);
  } catch (...) {
    // The mode is closed before the exception travels on, so accelerators, lock and marker do not
    // stay behind.
    Finish(0);
    throw;
  }
  if (release) result_ = answer;
  // Finish destroys the tracker, so nothing may use it after this; answer is a local copy.
  if (trackerFinished_) Finish(release ? result_ : 0);
  return answer;
}

// Shared by the left button and, while there is no tracker, by Enter and Space. By-value
// transforms are tested first and take the pressed point as centre whatever the state.
int CReferenceTransformMode::Press(UINT keys, int page, int32_t x, int32_t y) {
  if (ended_) return 0;
  keys &= ~kCtrlKey;
  if (byValue_) return ValueTransform(FDMPOINT{x, y});
  if (state_ == kCentreKnown) {
    // Falls through to Forward, so the press that creates the tracker is also the first one it
    // receives.
    StartTracker();
  } else if (state_ == kChoosingCentre) {
    centre_ = FDMPOINT{x, y};
    state_ = kCentreKnown;
    ShowMarker(centre_);
    ShowGuidance();
    // A release before the timer fires leaves the centre set and waits for a second press; holding
    // on lets OnTimer start the drag.
    if (style_ == kMove || style_ == kMirror) StartHoldTimer();
    return 1;
  }
  return Forward([&](CTransformTracker& t) { return t.OnLButtonDown(keys, page, x, y); }, false);
}

// Builds the command for the style, executes it and ends the mode with its result. The clicked
// point is the centre, and the option words are passed on as copy, multiple mode and count.
int CReferenceTransformMode::ValueTransform(FDMPOINT centre) {
  CDravDoc* document = GetDocument();
  const auto copy = options_.remain;
  const int16_t multiple = options_.optionA;
  const int16_t count = options_.optionB;
  std::unique_ptr<CEditCommand> command;
  switch (style_) {
    case kMove: {
      // The clicked point is carried onto the setup's move point.
      DragTransformParams params;
      // With the move point at (500, 300) and a click at (200, 100) the offset is (300, 200).
      params.offset = FDMPOINT{moveTo_.x - centre.x, moveTo_.y - centre.y};
      params.copy = copy;
      params.multipleMode = multiple;
      params.copyCount = count;
      command = std::make_unique<CDragTransformCommand>(document, params);
      break;
    }
    case kScale:
      command = std::make_unique<CScaleCommand>(
          document, document->GetApp()->Settings().scaleOptionWord, CScaleCommand::kBothSeparately,
          ratioX_, ratioY_, centre, copy, multiple, count, 0);
      break;
    case kRotate:
      command =
          std::make_unique<CRotateCommand>(document, angle_, centre, copy, multiple, count, 0);
      break;
    // Only shear arrives here, since the constructor switches by-value off for the mirror.
    default:
      command = std::make_unique<CSkewCommand>(document, CSkewCommand::kBoth, ratioX_, ratioY_,
                                               centre, copy, multiple, count, 0);
      break;
  }
  int result = 0;
  try {
    result = GetSelectionManager()->ExecuteCommand(*command, nullptr);
  } catch (...) {
    Finish(0);
    throw;
  }
  Finish(result);
  return result;
}

int CReferenceTransformMode::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  keys &= ~kCtrlKey;
  return Forward([&](CTransformTracker& t) { return t.OnMouseMove(keys, page, x, y); }, false);
}

int CReferenceTransformMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return Press(keys, page, x, y);
}

int CReferenceTransformMode::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  // With a tracker running the key stands for the release that completes the drag, so its answer
  // counts as the result; before that it stands for a press.
  if (tracker_) {
    keys &= ~kCtrlKey;
    return Forward([&](CTransformTracker& t) { return t.OnEnterKey(keys, page, x, y); }, true);
  }
  return Press(keys, page, x, y);
}

int CReferenceTransformMode::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) {
    keys &= ~kCtrlKey;
    return Forward([&](CTransformTracker& t) { return t.OnSpaceKey(keys, page, x, y); }, true);
  }
  return Press(keys, page, x, y);
}

int CReferenceTransformMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  // Stopped first, so that a short click on the centre does not turn into a drag.
  StopHoldTimer();
  keys &= ~kCtrlKey;
  return Forward([&](CTransformTracker& t) { return t.OnLButtonUp(keys, page, x, y); }, true);
}

int CReferenceTransformMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  // Before the drag the right button takes back a step and must not open the shortcut menu;
  // afterwards the tracker decides what it does.
  if (!tracker_) {
    GetDocument()->EventState().swallowShortcutMenu = 1;
    return StepBack();
  }
  keys &= ~kCtrlKey;
  return Forward([&](CTransformTracker& t) { return t.OnRButtonDown(keys, page, x, y); }, false);
}

int CReferenceTransformMode::OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  keys &= ~kCtrlKey;
  return Forward([&](CTransformTracker& t) { return t.OnRButtonUp(keys, page, x, y); }, false);
}

int CReferenceTransformMode::OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) {
    return Forward([&](CTransformTracker& t) { return t.OnEscapeKey(keys, page, x, y); }, false);
  }
  return StepBack();
}

int CReferenceTransformMode::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  if (tracker_) {
    return Forward([&](CTransformTracker& t) { return t.OnBackspaceKey(keys, page, x, y); }, false);
  }
  return StepBack();
}

int CReferenceTransformMode::OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x,
                                       int32_t y) {
  // Auto-repeated presses are answered as handled and do not reach the tracker.
  if (flags & kRepeatFlag) return 1;
  if (key == VK_CONTROL) key = kCtrlAsNoKey;
  return Forward([&](CTransformTracker& t) { return t.OnKeyDown(key, repeat, flags, page, x, y); },
                 false);
}

int CReferenceTransformMode::OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x,
                                     int32_t y) {
  if (flags & kRepeatFlag) return 1;
  if (key == VK_CONTROL) key = kCtrlAsNoKey;
  return Forward([&](CTransformTracker& t) { return t.OnKeyUp(key, repeat, flags, page, x, y); },
                 false);
}

// The button held on the centre click: the drag starts where the cursor
// is, on the pane under it (for the styles other than move, the view's
// focus pane).
void CReferenceTransformMode::OnTimer(int id) {
  // A timer message already queued when the timer was killed can still arrive; the cleared window
  // handle rejects it.
  if (id != kHoldTimer || !timerWindow_) return;
  // A Windows timer repeats until it is killed, and the drag must start only once.
  StopHoldTimer();
  CDravView* view = GetDocument()->GetActiveView();
  POINT cursor{};
  if (!view || !GetCursorPos(&cursor) || tracker_ || ended_) return;
  CEditPane* pane =
      style_ == kMove ? view->FindPaneAtScreenXY(cursor.x, cursor.y) : view->GetFocusPane();
  if (!pane || !pane->m_hWnd) return;
  // The cursor goes from screen to the pane's client area and then to document coordinates, all
  // with the same pane, because the conversion depends on it.
  ScreenToClient(pane->m_hWnd, &cursor);
  const FDMPOINT point{pane->ClientToDocX(cursor.x), pane->ClientToDocY(cursor.y)};
  StartTracker();
  // The tracker gets a move instead of a press, which brings its preview to the current cursor
  // position.
  OnMouseMove(0, pane->GetCurrentPage(), point.x, point.y);
}

// With a centre chosen by mouse the first step back discards the centre and the second ends the
// mode. With a centre from the setup the first one already ends it.
int CReferenceTransformMode::StepBack() {
  if (state_ == kCentreKnown && centreByMouse_) {
    StopHoldTimer();
    state_ = kChoosingCentre;
    RemoveMarker();
    ShowGuidance();
    return 1;
  }
  if (state_ == kCentreKnown || state_ == kChoosingCentre) Finish(0);
  return 1;
}

void CReferenceTransformMode::Finish(int result) {
  // Set before anything else happens, so a nested or later call cannot notify the host twice.
  if (ended_) return;
  ended_ = true;
  CDravDoc* document = GetDocument();
  CDravView* view = document->GetActiveView();
  // Posted rather than sent, so the view changes the mode only after the current handler has
  // returned and no longer uses this object.
  if (view && view->m_hWnd) PostMessageW(view->m_hWnd, WM_COMMAND, kBackToSelect, 0);
  // Only a result of exactly 1 is reported as done; other values count as failed.
  NotifyHostUnlessInternal(result == 1 ? kNotifyDone : kNotifyFailed);
  // Tests the member, not the argument: result_ is set only by a tracker's release, so a by-value
  // transform does not request the edit macros. The request is queued behind the return to select.
  if (result_ == 1 && view && view->m_hWnd) PostMessageW(view->m_hWnd, kEditMacroRequest, 0, 0);
  CleanUp();
}

void CReferenceTransformMode::CleanUp() {
  StopHoldTimer();
  tracker_.reset();
  RemoveMarker();
  CDravDoc* document = GetDocument();
  document->LoadViewAccelerators(kIdleAccelerators);
  document->FireCurrentWindowLock(false, true);
  if (style_ != kMove) HoldActivePaneOf(document, false);
  for (uint32_t code : kWithdrawnCodes) document->CancelUpdateCode(code);
}

// Ending from outside cleans up without notifying the host or posting to the view. After Finish
// the tracker is gone and ended_ is set, so nothing is done twice.
void CReferenceTransformMode::End() {
  if (tracker_) tracker_->End();
  if (!ended_) CleanUp();
}

// This and the queries below let the tracker answer while it exists and otherwise give a fixed
// reply for the time before the drag.
int CReferenceTransformMode::AllowsPageChange() {
  return tracker_ ? tracker_->AllowsPageChange() : 0;
}

int CReferenceTransformMode::GetState() {
  return tracker_ ? tracker_->GetState() : kStateDraggingOther;
}

int CReferenceTransformMode::ReservedQuery() { return tracker_ ? tracker_->ReservedQuery() : 1; }

int CReferenceTransformMode::ReportsRawPoint() {
  return tracker_ ? tracker_->ReportsRawPoint() : 1;
}

int CReferenceTransformMode::WantsAltKey() { return tracker_ ? tracker_->WantsAltKey() : 0; }
