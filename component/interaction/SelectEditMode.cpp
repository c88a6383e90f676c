/*
 * Carries one edit mode through its life and passes its input on to an ordered list of handlers.
 * BeginMode fills the list, and Activate then shows the selection feedback for the style. Input
 * handlers go through Route, which offers the event to the handlers in turn or, once one has
 * captured the mode, to that one alone. The captured pointer also decides the state queries and
 * receives the timer. End lets the handlers finish before it removes the feedback, and it reports
 * a repeat to the host only if a press, Enter or Space was recorded since the last End.
 */
#include "interaction/SelectEditMode.h"

#include <exception>
#include <new>

#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"
#include "interaction/FigurePressHandler.h"
#include "interaction/SelectEditHandler.h"
#include "interaction/SelectionManager.h"

namespace {

// Operation guidance by style, with Ctrl and with Shift as the add key.
constexpr LONG kSelectEditCtrlGuidance[] = {31, 31, 33};
constexpr LONG kSelectEditShiftGuidance[] = {32, 32, 34};
// Compared with the continueSelectionKey setting; every other value of the setting selects the
// Shift table.
constexpr int kSelectEditCtrlFlag = 8;
constexpr int kBackgroundVariant = 0;
constexpr int kFigureVariant = 1;

}  // namespace

CSelectEditMode::CSelectEditMode(CDravDoc* document, int style)
    : CMouseMode(document), style_(style) {}

// Clearing the captured pointer first keeps a query made during the teardown from reaching a
// handler that is being destroyed. The handlers go one by one, last made first.
CSelectEditMode::~CSelectEditMode() {
  // Handlers may still call back into the mode while their trackers go.
  captured_ = nullptr;
  while (!handlers_.empty()) handlers_.pop_back();
}

// The order of creation is the routing priority: handles come before figures, and the figure
// variant before the background variant, so a press a handle takes never reaches the later ones.
bool CSelectEditMode::CreateHandlers() {
  CDravDoc* document = GetDocument();
  try {
    handlers_.push_back(std::make_unique<CCentreMarkHandler>(document, this));
    handlers_.push_back(std::make_unique<CResizeHandleHandler>(document, this));
    handlers_.push_back(std::make_unique<CRotateHandleHandler>(document, this));
    handlers_.push_back(std::make_unique<CShearHandleHandler>(document, this));
    handlers_.push_back(std::make_unique<CParamHandleHandler>(document, this));
    handlers_.push_back(std::make_unique<CFigurePressHandler>(document, this, kFigureVariant));
    handlers_.push_back(std::make_unique<CFigurePressHandler>(document, this, kBackgroundVariant));
  } catch (const std::bad_alloc&) {
    // Emptying the partly filled list lets a later BeginMode start afresh without duplicate
    // handlers.
    handlers_.clear();
    return false;
  }
  return true;
}

// Calling it again after a success changes nothing and answers TRUE. After a failure started_
// stays 0, so the call can be repeated.
BOOL CSelectEditMode::BeginMode() {
  if (started_) return TRUE;
  if (!CreateHandlers()) return FALSE;
  started_ = 1;
  return TRUE;
}

void CSelectEditMode::Activate() {
  CSelectionManager* selection = GetSelectionManager();
  CDravDoc* document = GetDocument();
  // The feedback overlays are made also for an empty selection (hidden):
  // a selection committed later only moves and shows the existing ones.
  selection->ShowFeedback(style_, document->GetApp()->Settings().showEditMarks);
  selection->SetFeedbackState(style_);
  selection->ShowSelectionOverlay();
  // A switch between the two basic modes keeps the palette as it stands;
  // an open palette is left alone.
  if (document->EventState().renewingEditMode) return;
  CEditPane* pane = document->GetActiveViewPane();
  if (pane && !pane->IsPopupPaletteShown()) selection->RefreshPickState();
}

void CSelectEditMode::ShowGuidance() {
  CDravDoc* document = GetDocument();
  const bool ctrlAdds = document->GetApp()->Settings().continueSelectionKey == kSelectEditCtrlFlag;
  // A style outside 0 to 2 falls back to 0 so that the table index stays in range. Style 2 gives
  // 33 when Ctrl is the add key and 34 otherwise.
  const int style = style_ >= 0 && style_ <= 2 ? style_ : 0;
  document->FireGuidance(kGuidance);
  document->FireOperationGuidance(ctrlAdds ? kSelectEditCtrlGuidance[style]
                                           : kSelectEditShiftGuidance[style]);
}

template <typename Call>
int CSelectEditMode::Route(RouteKind kind, bool keyRepeat, Call call) {
  // Viewer mode stops only moves and mouse buttons here; keys and double clicks are still routed.
  if (kind == RouteKind::kMove || kind == RouteKind::kMouse) {
    if (GetDocument()->GetViewerMode()) return 0;
  }
  // Only a new move clears the flag, so a key event still sees a stop raised during the last move.
  if (kind == RouteKind::kMove) stopRouting_ = 0;
  if (captured_) {
    // While a handler has the capture, auto-repeated key downs are reported as handled but not
    // passed on. Without a capture they are routed like a first key down.
    if (keyRepeat) return 1;
    return call(*captured_);
  }
  // This start value is returned only when the list is empty; otherwise the answer is that of the
  // last handler called.
  int result = kind == RouteKind::kKey ? 1 : 0;
  for (const auto& handler : handlers_) {
    result = call(*handler);
    // A handler may capture the mode and still answer 0. The capture alone ends the loop, so no
    // later handler sees an event that already started a gesture.
    if (result == 1 || captured_) break;
    if ((kind == RouteKind::kMove || kind == RouteKind::kKey) && stopRouting_) break;
  }
  return result;
}

int CSelectEditMode::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  return Route(RouteKind::kMove, false,
               [&](CMouseMode& h) { return h.OnMouseMove(keys, page, x, y); });
}

int CSelectEditMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  // Tested before interacted_ is set, so a press in viewer mode does not cause a repeat notice at
  // the end.
  if (GetDocument()->GetViewerMode()) return 0;
  interacted_ = 1;
  return Route(RouteKind::kMouse, false,
               [&](CMouseMode& h) { return h.OnLButtonDown(keys, page, x, y); });
}

int CSelectEditMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  // Route makes the same test, but its answer is dropped below; without this line viewer mode
  // would answer 1 instead of 0.
  if (GetDocument()->GetViewerMode()) return 0;
  Route(RouteKind::kMouse, false, [&](CMouseMode& h) { return h.OnLButtonUp(keys, page, x, y); });
  return 1;
}

int CSelectEditMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (GetDocument()->GetViewerMode()) return 0;
  interacted_ = 1;
  return Route(RouteKind::kMouse, false,
               [&](CMouseMode& h) { return h.OnRButtonDown(keys, page, x, y); });
}

int CSelectEditMode::OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return Route(RouteKind::kMouse, false,
               [&](CMouseMode& h) { return h.OnRButtonUp(keys, page, x, y); });
}

int CSelectEditMode::OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) {
  return Route(RouteKind::kOther, false,
               [&](CMouseMode& h) { return h.OnLButtonDblClk(keys, page, x, y); });
}

int CSelectEditMode::OnEnterKey(UINT keys, int page, int32_t x, int32_t y) {
  interacted_ = 1;
  return Route(RouteKind::kOther, false,
               [&](CMouseMode& h) { return h.OnEnterKey(keys, page, x, y); });
}

int CSelectEditMode::OnEscapeKey(UINT keys, int page, int32_t x, int32_t y) {
  return Route(RouteKind::kOther, false,
               [&](CMouseMode& h) { return h.OnEscapeKey(keys, page, x, y); });
}

int CSelectEditMode::OnSpaceKey(UINT keys, int page, int32_t x, int32_t y) {
  interacted_ = 1;
  return Route(RouteKind::kOther, false,
               [&](CMouseMode& h) { return h.OnSpaceKey(keys, page, x, y); });
}

int CSelectEditMode::OnBackspaceKey(UINT keys, int page, int32_t x, int32_t y) {
  return Route(RouteKind::kOther, false,
               [&](CMouseMode& h) { return h.OnBackspaceKey(keys, page, x, y); });
}

int CSelectEditMode::OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  return Route(RouteKind::kKey, (flags & kKeyRepeatBit) != 0,
               [&](CMouseMode& h) { return h.OnKeyDown(key, repeat, flags, page, x, y); });
}

int CSelectEditMode::OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  return Route(RouteKind::kKey, false,
               [&](CMouseMode& h) { return h.OnKeyUp(key, repeat, flags, page, x, y); });
}

void CSelectEditMode::End() {
  // Holds the first exception of a handler's end; later ones are dropped. It is rethrown as the
  // last step, after the overlays, palette, guidance and interaction mark are dealt with.
  std::exception_ptr failure;
  for (const auto& handler : handlers_) {
    try {
      handler->End();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  CDravDoc* document = GetDocument();
  GetSelectionManager()->DestroyFeedbackOverlays(style_);
  if (!document->EventState().renewingEditMode) {
    CEditPane* pane = document->GetActiveViewPane();
    if (pane && pane->IsPopupPaletteShown()) pane->HidePopupPalette();
  }
  // A document that closes (its view already gone) tells the host nothing
  // more: a host answering an event by closing it again would re-enter its
  // destruction.
  if (document->GetActiveView()) {
    document->FireGuidance(kNoGuidance);
    document->FireOperationGuidance(kNoGuidance);
    if (interacted_) document->FireRepeat();
  }
  // Reset even when the view is gone, so the next use of the mode does not inherit an old
  // interaction.
  interacted_ = 0;
  if (failure) std::rethrow_exception(failure);
}

// With no handler captured, page changes are allowed and the state is idle.
int CSelectEditMode::AllowsPageChange() { return captured_ ? captured_->AllowsPageChange() : 1; }
int CSelectEditMode::GetState() { return captured_ ? captured_->GetState() : kStateIdle; }
int CSelectEditMode::ReservedQuery() { return captured_ ? captured_->ReservedQuery() : 1; }
int CSelectEditMode::ReportsRawPoint() { return captured_ ? captured_->ReportsRawPoint() : 0; }
int CSelectEditMode::AllowsOutsidePage() { return captured_ ? captured_->AllowsOutsidePage() : 0; }
int CSelectEditMode::WantsAltKey() { return captured_ ? captured_->WantsAltKey() : 0; }

// A tick that arrives without a captured handler is dropped.
void CSelectEditMode::OnTimer(int id) {
  if (captured_) captured_->OnTimer(id);
}

int CSelectEditMode::OnContextMenu(int, int screenX, int screenY) {
  GetSelectionManager()->RequestShortcutMenu(screenX, screenY);
  return 1;
}

void CSelectEditMode::OnFocusLost() {
  if (!IsHostNotifyMode()) CMouseMode::OnFocusLost();
}
