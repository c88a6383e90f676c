// The pane's input: its window procedure ahead of the message map, the
// button, move and wheel messages, activation and focus, keys, and the
// routing of each to the document's mouse mode in document units.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "shell/CoordinateWindow.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/DravItemContainer.h"
#include "shell/DravView.h"
#include "view/EditPane.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/MouseMode.h"
#include "view/PaneChildWindows.h"
#include "view/PaneCrosshair.h"
#include "view/PaneRuler.h"
#include "view/PaneUpdateCodes.h"
#include "view/RulerCornerBox.h"
#include "text/TextFrameEditor.h"
#include "bwpre/Errors.h"
#include "win/Input.h"
#include "win/Timer.h"

// These handlers see only what WindowProc passes on. Mouse input can be dropped there by the
// document's lock or taken by the relay mode, and a slide show pane handles its keys before the
// map is reached.
BEGIN_MESSAGE_MAP(CEditPane, CWnd)
ON_WM_PAINT()
ON_MESSAGE(WM_LBUTTONDOWN, OnLButtonDownMessage)
ON_MESSAGE(WM_LBUTTONUP, OnLButtonUpMessage)
ON_MESSAGE(WM_RBUTTONDOWN, OnRButtonDownMessage)
ON_MESSAGE(WM_RBUTTONUP, OnRButtonUpMessage)
ON_MESSAGE(WM_MBUTTONDOWN, OnMButtonDownMessage)
ON_MESSAGE(WM_MBUTTONUP, OnMButtonUpMessage)
ON_MESSAGE(WM_LBUTTONDBLCLK, OnLButtonDblClkMessage)
ON_MESSAGE(WM_RBUTTONDBLCLK, OnRButtonDblClkMessage)
ON_MESSAGE(WM_MOUSEMOVE, OnMouseMoveMessage)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_DESTROY()
ON_MESSAGE(WM_SETCURSOR, OnSetCursorMessage)
ON_MESSAGE(WM_SETFOCUS, OnSetFocusMessage)
ON_MESSAGE(WM_MOUSEWHEEL, OnMouseWheelMessage)
ON_MESSAGE(WM_MOUSEACTIVATE, OnMouseActivateMessage)
END_MESSAGE_MAP()

namespace {

constexpr int kTextEditorModeType = 50;
constexpr int kMacroRelayModeType = 94;
// The scroll codes of the scroll-bar thumb positions.
constexpr int kVerticalThumbCode = 6;
constexpr int kHorizontalThumbCode = 9;
// A wheel notch zooms by nine or eleven tenths, and scrolls ten pixels a
// line; the page-scroll setting counts as three lines.
constexpr int kZoomOutTenths = 9;
constexpr int kZoomInTenths = 11;
constexpr int kTenths = 10;
constexpr int kPixelsPerWheelLine = 10;
// Stands in for a negative line count, so a page-scroll setting moves 3 * 10 = 30 pixels a notch.
constexpr int kPageScrollLines = 3;
// Modifier flags of the key slots.
constexpr UINT kModifierShift = 4;
constexpr UINT kModifierCtrl = 8;
// Bit 14 of a key message's flags: the key repeats.
constexpr UINT kKeyRepeatFlag = 0x4000;
// The cursor ids of WM_SETCURSOR: the viewer's and the editor's.
constexpr int kViewerCursor = 0;
constexpr int kEditCursor = 2;
constexpr LRESULT kRegisteredResult = 1;

struct ScrollKey {
  UINT key;
  int code;
  bool redrawsPalette;
};
// HandlePaneKey looks keys up here and passes the code to KeyScroll. A key that is not listed goes
// on to the mode.
constexpr ScrollKey kScrollKeys[] = {
    {VK_PRIOR, 4, false}, {VK_NEXT, 5, false}, {VK_END, 3, true},    {VK_HOME, 2, true},
    {VK_LEFT, 10, true},  {VK_UP, 7, true},    {VK_RIGHT, 11, true}, {VK_DOWN, 8, true},
};

POINT PointOf(LPARAM lParam) {
  // The halves are signed: a point left of or above the origin, as during a captured drag, arrives
  // as a large word. 0xFFF6 must become -10, not 65526.
  return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

bool InputKeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

UINT ModifierFlags() {
  return (InputKeyDown(VK_CONTROL) ? kModifierCtrl : 0) |
         (InputKeyDown(VK_SHIFT) ? kModifierShift : 0);
}

// The mode's handler of a mouse message (a right double click is a right
// press).
int CallMouseSlot(CMouseMode* mode, UINT message, UINT keys, int page, POINT p) {
  switch (message) {
    case WM_MOUSEMOVE:
      return mode->OnMouseMove(keys, page, p.x, p.y);
    case WM_LBUTTONDOWN:
      return mode->OnLButtonDown(keys, page, p.x, p.y);
    case WM_LBUTTONUP:
      return mode->OnLButtonUp(keys, page, p.x, p.y);
    case WM_LBUTTONDBLCLK:
      return mode->OnLButtonDblClk(keys, page, p.x, p.y);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
      return mode->OnRButtonDown(keys, page, p.x, p.y);
    case WM_RBUTTONUP:
      return mode->OnRButtonUp(keys, page, p.x, p.y);
    default:
      return 0;
  }
}

bool IsTextEditing(CDravDoc* document) {
  // The mode type alone is not enough: the text mode can be current while its editor is not
  // editing, and then the scroll keys still belong to the pane.
  const CTextFrameEditor* editor = document->GetTextEditor();
  return document->GetInputModeType() == kTextEditorModeType && editor && editor->IsEditing();
}

}  // namespace

CMouseMode* CEditPane::ModeTarget() const {
  // The pane's private mode goes before the document's. Several callers still require the document
  // to have a current mode, even when the private one will receive the call.
  if (privateMode_) return privateMode_.get();
  return document_ ? document_->GetCurrentMode() : nullptr;
}

template <typename Call>
int CEditPane::CallMode(CMouseMode* target, Call call) {
  if (!target) return 0;
  // The private mode is called without the idle bracket, which concerns the document's mode alone.
  if (target == privateMode_.get()) return call(target);
  // The mode is left idle also when the handler raises; a handler that
  // switched the document's mode has destroyed itself and is not touched.
  struct IdleBracket {
    CDravDoc* document;
    CMouseMode* mode;
    ~IdleBracket() {
      // The pointer is compared before it is used. If the handler switched modes, the old pointer
      // no longer matches and is left alone; the new mode keeps whatever idle state it has.
      if (document->GetCurrentMode() == mode) mode->SetIdle(1);
    }
  } bracket{GetDocument(), target};
  target->SetIdle(0);
  return call(target);
}

POINT CEditPane::ClientToViewClient(POINT client) const {
  if (m_hWnd && view_ && view_->m_hWnd) MapWindowPoints(m_hWnd, view_->m_hWnd, &client, 1);
  return client;
}

void CEditPane::SetViewLastMouse(POINT client) {
  if (view_) view_->SetLastMousePoint(ClientToViewClient(client));
}

void CEditPane::PostToView(UINT message, WPARAM wParam, POINT client) {
  if (!view_ || !view_->m_hWnd) return;
  // The view expects its own client coordinates. The message is posted, not sent, so the view
  // handles it after this pane has finished with the original one.
  const POINT at = ClientToViewClient(client);
  PostMessageW(view_->m_hWnd, message, wParam, MAKELPARAM(at.x, at.y));
}

// Window procedure.

LRESULT CEditPane::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  try {
    // This range covers moves, button presses, releases and double clicks but not the wheel, so
    // the input lock and the relay mode leave WM_MOUSEWHEEL alone.
    if (message >= WM_MOUSEMOVE && message <= WM_MBUTTONDBLCLK) {
      if (document_ && document_->GetMouseInputLock() == 1) return 0;
      if (RelayInputMode94(message, wParam, lParam)) return 0;
    }
    if (kind_ == kKindSlideShow && RouteSlideMarker(message, wParam, lParam)) return 0;
    if (kind_ == kKindSlideShow && message == WM_CONTEXTMENU) {
      const POINT at = PointOf(lParam);
      ModeContextMenu(reinterpret_cast<HWND>(wParam), at.x, at.y);
      return kRegisteredResult;
    }
    // The slide show pane keeps the keyboard focus itself, while other panes hand it to the view
    // in OnSetFocusMessage. Its key messages therefore arrive here and are passed to the mode
    // directly.
    if (kind_ == kKindSlideShow && message == WM_KEYDOWN) {
      ModeKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return kRegisteredResult;
    }
    // The release too, or the show's mode would never see Shift let go.
    if (kind_ == kKindSlideShow && message == WM_KEYUP) {
      RouteKey(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam));
      return kRegisteredResult;
    }
    if (message >= kImeStartComposition && message <= kImeComposition &&
        ModeIme(message, &wParam, &lParam)) {
      return 0;
    }
    // The test for 0 keeps WM_NULL from matching when the application has no registered message id
    // to compare with.
    if (app_ && message != 0 && message == app_->GetItemStateMessage()) {
      if (CDravItemContainer* items = document_ ? document_->GetItemContainer() : nullptr) {
        OleUtlChangeItemState(items, wParam, lParam);
      }
      return kRegisteredResult;
    }
    if (app_ && message != 0 && message == app_->GetMouseEnteredMessage()) {
      OnMouseEntered();
      return kRegisteredResult;
    }
    if (app_ && message != 0 && message == app_->GetMouseExitedMessage()) {
      OnMouseExited();
      return kRegisteredResult;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  } catch (...) {
    if (view_ && document_) return view_->ReportHandlerException(message);
    // Without a view nobody hears of it: the run time's error state is
    // cleared and the exception dropped.
    try {
      // Throwing again inside the catch-all recovers the exception's type, so that an MFC
      // exception, which is thrown by pointer, can be deleted.
      throw;
    } catch (CException* e) {
      e->Delete();
    } catch (const CSprException&) {
    }
    SprClearErrorState();
    // A paint that failed would leave the update region invalid, and Windows would keep sending
    // WM_PAINT. Validating the window ends that loop.
    if (message == WM_PAINT && m_hWnd) ValidateRect(m_hWnd, nullptr);
    // For WM_CREATE, -1 makes the window's creation fail instead of leaving a half-built pane.
    return message == WM_CREATE ? -1 : 0;
  }
}

bool CEditPane::RelayInputMode94(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!document_ || !view_ || !view_->m_hWnd) return false;
  CMouseMode* mode = document_->GetCurrentMode();
  if (document_->GetInputModeType() != kMacroRelayModeType || !mode) return false;
  // The relay mode does not take these messages. Returning false lets them go through the normal
  // handlers, so middle-button panning still works in this mode.
  if (message == WM_MBUTTONDOWN || message == WM_MBUTTONUP || message == WM_MBUTTONDBLCLK ||
      message == WM_RBUTTONDBLCLK) {
    return false;
  }
  const POINT client = PointOf(lParam);
  SetViewLastMouse(client);
  document_->SetMousePane(this);
  POINT p = client;
  ClientToDocPoint(&p);
  // The mode is called directly, without TrackCursor, snapping, the page test or the idle bracket,
  // so it receives points outside the page too. The true result then stops WindowProc from running
  // the normal handlers.
  CallMouseSlot(mode, message, static_cast<UINT>(wParam), state_.currentPage, p);
  if (message == WM_MOUSEMOVE && app_) app_->UpdateCoordinateWindow(this, p.x, p.y);
  return true;
}

// Tracking and routing.

int CEditPane::TrackCursor(POINT* point) {
  // Turns the client point into document units in place and tells whether the mode should get the
  // event. It also makes this the document's mouse pane and records the pointer in the view, so
  // callers must keep their own copy of the client point if they need it later.
  StopSnapTimer();
  const POINT client = *point;
  ClientToDocPoint(point);
  CDravView* view = GetViewControl();
  CDravDoc* document = GetDocument();
  document->SetMousePane(this);
  CMouseMode* mode = document->GetCurrentMode();
  const RECT paneClient = ClientRect();
  const bool inClient = PtInRect(&paneClient, client) != 0;
  int inside = 0;
  if (mode && mode->AllowsOutsidePage() == 1) {
    RECT viewClient{};
    ::GetClientRect(view->m_hWnd, &viewClient);
    // A mode allowed outside the page accepts a point in this pane or one beyond the whole view. A
    // point elsewhere in the view, such as over another pane, is still refused.
    inside = inClient || !PtInRect(&viewClient, ClientToViewClient(client)) ? 1 : 0;
  } else {
    inside = inClient && IsInPageRect(point->x, point->y) ? 1 : 0;
  }
  // The flag is cleared before ActivatePaneAt, which may start the scrolling anew. Comparing old
  // and new values afterwards shows whether scrolling has just stopped, and only then is the
  // scroll palette redrawn.
  const bool wasAutoScrolled = std::exchange(autoScroll_, false);
  POINT screen = client;
  ClientToScreen(m_hWnd, &screen);
  // The view takes the pointer over when it hands the mode to another pane
  // or starts scrolling this one.
  if (view->ActivatePaneAt(screen) || autoScroll_) inside = 0;
  if (wasAutoScrolled && !autoScroll_) document->FireRedrawScrollPallet(this, true);
  SetViewLastMouse(client);
  return inside;
}

int CEditPane::RouteMouseMove(UINT keys, int x, int y) {
  if (commandPalette_) commandPalette_->OnPaneMouseMove(this, x, y);
  CDravView* view = GetViewControl();
  CDravDoc* document = GetDocument();
  if (panning_) {
    // The button was let go without this pane seeing the release, for instance over another
    // window, so panning ends at the next move.
    if (!(keys & MK_MBUTTON)) {
      EndPanning();
      return 0;
    }
    POINT last = view->GetLastMousePoint();
    MapWindowPoints(view->m_hWnd, m_hWnd, &last, 1);
    // The offset is the old position minus the new one, so the page follows the pointer: from x
    // 100 to 90 gives dx = 10 and moves the visible left edge right by ten pixels' worth of
    // document units. The sign is applied apart from the length, which is converted as a positive
    // value.
    const int dx = last.x - x;
    const int dy = last.y - y;
    auto sign = [](int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); };
    ScrollToLinked(state_.visible.left + sign(dx) * ClientToDocLengthX(std::abs(dx)),
                   state_.visible.top + sign(dy) * ClientToDocLengthY(std::abs(dy)), 0);
    // Must follow the scrolling: the point stored here is the start of the next step, and storing
    // it earlier would make dx and dy zero.
    SetViewLastMouse(POINT{x, y});
    return 0;
  }
  CMouseMode* mode = document->GetCurrentMode();
  if (!mode) return 0;
  POINT p{x, y};
  if (TrackCursor(&p)) {
    FollowSnapMark(&p);
    const int state = mode->GetState();
    // An idle mode, or one in the other dragging state, gets moves without the focus pane
    // changing. In the remaining states this pane must first become the focus pane, and -1 from
    // the view means it was refused.
    const bool accepted = state == CMouseMode::kStateIdle ||
                          state == CMouseMode::kStateDraggingOther ||
                          view->SetFocusPane(this) != -1;
    if (accepted) {
      if (!IsWindowVisible(m_hWnd)) return 0;
      CallMode(ModeTarget(), [&](CMouseMode* target) {
        return target->OnMouseMove(keys, state_.currentPage, p.x, p.y);
      });
      if (app_) app_->UpdateCoordinateWindow(this, p.x, p.y);
    }
  }
  if (view->IsFrameUIActive()) SetCursorShape(0);
  UpdateEditCommandStates();
  return 1;
}

int CEditPane::RouteKey(UINT key, UINT repeat, UINT flags) {
  if (!m_hWnd || !IsWindowVisible(m_hWnd)) return 0;
  CDravDoc* document = GetDocument();
  CDravView* view = GetViewControl();
  CMouseMode* mode = document->GetCurrentMode();
  if (!mode) return 0;
  POINT p{};
  // A key message carries no position, so the pointer's present one is read and tracked just as
  // for a mouse message.
  GetCursorPos(&p);
  ScreenToClient(m_hWnd, &p);
  const int inside = TrackCursor(&p);
  if (key == VK_TAB) {
    FollowSnapMark(&p);
  } else {
    SnapPoint(&p, mode, 0, 0);
  }
  // Text editing takes the keyboard wherever the pointer is; other modes get the release only
  // while it is inside.
  const bool textEditor = document->GetInputModeType() == kTextEditorModeType;
  const bool accepted =
      view->GetLayout() == CDravView::kLayoutDisplay || view->SetFocusPane(this) != -1;
  if (accepted && (inside || textEditor)) {
    CallMode(ModeTarget(), [&](CMouseMode* target) {
      return target->OnKeyUp(key, repeat, flags, state_.currentPage, p.x, p.y);
    });
    UpdateEditCommandStates();
  }
  if (!inside && !textEditor) return 1;
  ApplyCursor();
  return 1;
}

// Offers Space, Enter, Escape and Backspace to the mode's own slots. These keys count as handled
// even when nothing is sent, so Space with the pointer outside does not reach the scroll keys or
// OnKeyDown. A result of 0 lets ModeKeyDown try those.
int CEditPane::RouteModeKey(POINT point, UINT key, int inside) {
  CDravDoc* document = GetDocument();
  CDravView* view = GetViewControl();
  if (!document->GetCurrentMode() || document->GetInputModeType() == kTextEditorModeType ||
      !view->GetAccelerators()) {
    return 0;
  }
  const bool tracking = view->GetAcceleratorId() == CMouseMode::kTrackingAccelerators;
  const UINT modifiers = ModifierFlags();
  const int page = state_.currentPage;
  auto send = [&](int (CMouseMode::*slot)(UINT, int, int32_t, int32_t)) {
    CallMode(ModeTarget(), [&](CMouseMode* target) {
      return (target->*slot)(modifiers, page, point.x, point.y);
    });
  };
  switch (key) {
    case VK_SPACE:
      if (inside == 1) send(&CMouseMode::OnSpaceKey);
      return 1;
    case VK_RETURN:
      if (inside == 1) send(&CMouseMode::OnEnterKey);
      return 1;
    case VK_ESCAPE:
      // Escape does not depend on the pointer's place, so a tracking gesture can be cancelled from
      // outside the page.
      if (tracking) send(&CMouseMode::OnEscapeKey);
      return 1;
    case VK_BACK:
      if (inside == 1 && tracking) send(&CMouseMode::OnBackspaceKey);
      return 1;
    default:
      return 0;
  }
}

void CEditPane::UpdateEditCommandStates() {
  CDravDoc* document = GetDocument();
  CMouseMode* target = ModeTarget();
  if (!document->GetCurrentMode() || !target) return;
  // The state is read after the handler has run, so the posted codes reflect what it left behind.
  // An idle mode withdraws both codes that may still be waiting from an earlier gesture.
  switch (target->GetState()) {
    case CMouseMode::kStateIdle:
      document->CancelUpdateCode(kPaneDraggingCode);
      document->CancelUpdateCode(kPaneTrackingCode);
      return;
    case CMouseMode::kStateDragging:
    case CMouseMode::kStateDraggingOther:
      document->PostUpdateCode(kPaneDraggingCode);
      return;
    default:
      document->PostUpdateCode(kPaneTrackingCode);
      return;
  }
}

// Buttons.

void CEditPane::RouteButton(UINT message, UINT keys, POINT client) {
  CDravDoc* document = GetDocument();
  CMouseMode* mode = document->GetCurrentMode();
  if (!mode) return;
  POINT p = client;
  if (!TrackCursor(&p)) return;
  const bool left =
      message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_LBUTTONDBLCLK;
  // Only left-button points are snapped to the grid or other marks; right-button events reach the
  // mode at the exact pointer position.
  if (left) SnapPoint(&p, mode, 0, 0);
  CallMode(ModeTarget(), [&](CMouseMode* target) {
    return CallMouseSlot(target, message, keys, state_.currentPage, p);
  });
  UpdateEditCommandStates();
}

LRESULT CEditPane::OnLButtonDownMessage(WPARAM keys, LPARAM lParam) {
  const POINT client = PointOf(lParam);
  CDravDoc* document = GetDocument();
  CDravView* view = GetViewControl();
  // A click that deactivates an active item, or one that selects an overview pane, is used up by
  // that and reaches neither the mode nor the view.
  if (CDravItemContainer* items = document->GetItemContainer();
      items && items->DeactivateActiveItem()) {
    return 0;
  }
  if (view->GetLayout() == CDravView::kLayoutDisplay && view->SelectOverviewPane(this)) return 0;
  // A press does not claim the focus pane itself, whereas the release and the double click do so
  // through SetFocusPane.
  if (view->GetFocusPane() == this) RouteButton(WM_LBUTTONDOWN, static_cast<UINT>(keys), client);
  ApplyCursor();
  Default();
  PostToView(WM_LBUTTONDOWN, keys, client);
  return 0;
}

LRESULT CEditPane::OnLButtonUpMessage(WPARAM keys, LPARAM lParam) {
  const POINT client = PointOf(lParam);
  CDravView* view = GetViewControl();
  HideSnapMark();
  // While thumbnails are being dragged the release belongs to the drag, so it must not change the
  // overview selection.
  if (view->GetLayout() == CDravView::kLayoutDisplay && !view->IsDragging()) {
    view->SelectOverviewPane(this);
  }
  if (view->SetFocusPane(this) != -1) RouteButton(WM_LBUTTONUP, static_cast<UINT>(keys), client);
  ApplyCursor();
  Default();
  PostToView(WM_LBUTTONUP, keys, client);
  return 0;
}

LRESULT CEditPane::OnLButtonDblClkMessage(WPARAM keys, LPARAM lParam) {
  const POINT client = PointOf(lParam);
  if (GetViewControl()->SetFocusPane(this) != -1) {
    RouteButton(WM_LBUTTONDBLCLK, static_cast<UINT>(keys), client);
  }
  Default();
  PostToView(WM_LBUTTONDBLCLK, keys, client);
  return 0;
}

LRESULT CEditPane::OnRButtonDownMessage(WPARAM keys, LPARAM lParam) {
  const POINT client = PointOf(lParam);
  CDravView* view = GetViewControl();
  if (view->IsFrameUIActive()) return 0;
  // Each right press starts with the shortcut menu allowed. If the flag is set after this,
  // ModeContextMenu skips one menu and clears it.
  GetDocument()->EventState().swallowShortcutMenu = 0;
  HidePopupPalette();
  if (view->GetLayout() == CDravView::kLayoutDisplay) view->SelectOverviewPane(this);
  if (view->GetFocusPane() == this) RouteButton(WM_RBUTTONDOWN, static_cast<UINT>(keys), client);
  ApplyCursor();
  Default();
  PostToView(WM_RBUTTONDOWN, keys, client);
  return 0;
}

LRESULT CEditPane::OnRButtonDblClkMessage(WPARAM keys, LPARAM lParam) {
  return OnRButtonDownMessage(keys, lParam);
}

LRESULT CEditPane::OnRButtonUpMessage(WPARAM keys, LPARAM lParam) {
  const POINT client = PointOf(lParam);
  CDravView* view = GetViewControl();
  if (view->IsFrameUIActive()) return 0;
  if (view->SetFocusPane(this) != -1) RouteButton(WM_RBUTTONUP, static_cast<UINT>(keys), client);
  ApplyCursor();
  Default();
  if (GetDocument()->GetViewerMode()) PostToView(WM_RBUTTONUP, keys, client);
  return 0;
}

// Middle-button panning.

LRESULT CEditPane::OnMButtonDownMessage(WPARAM, LPARAM lParam) {
  CDravView* view = GetViewControl();
  // Stores the starting point of the pan; RouteMouseMove measures its first step from it.
  SetViewLastMouse(PointOf(lParam));
  Default();
  const int16_t layout = view->GetLayout();
  if (panning_ || layout == CDravView::kLayoutDisplay || layout == CDravView::kLayoutSlideShow) {
    return 0;
  }
  panning_ = true;
  reapplyCursor_ = true;
  ApplyCursor();
  return 0;
}

LRESULT CEditPane::OnMButtonUpMessage(WPARAM keys, LPARAM lParam) {
  const POINT client = PointOf(lParam);
  SetViewLastMouse(client);
  Default();
  if (!panning_) return 0;
  // Cleared before RouteMouseMove, so that the call takes the ordinary path and gives the mode the
  // pointer's position on the scrolled page.
  panning_ = false;
  reapplyCursor_ = true;
  ApplyCursor();
  RouteMouseMove(static_cast<UINT>(keys), client.x, client.y);
  GetDocument()->FireRedrawScrollPallet(this, true);
  return 0;
}

void CEditPane::EndPanning() {
  panning_ = false;
  // Makes SetCursorShape redraw a visible crosshair even if the shape is already 0; ApplyCursor
  // then clears the flag.
  reapplyCursor_ = true;
  SetCursorShape(0);
  ApplyCursor();
  GetDocument()->FireRedrawScrollPallet(this, true);
}

void CEditPane::CancelPanning() {
  if (children_) {
    for (CPaneRuler* ruler : {GetHorizontalRuler(), GetVerticalRuler()}) {
      // A ruler being dragged is stopped as well, and this happens whether or not the pane itself
      // is panning.
      if (ruler && ruler->m_hWnd && GetCapture() == ruler->m_hWnd) ReleaseCapture();
    }
  }
  if (!panning_) return;
  panning_ = false;
  reapplyCursor_ = true;
  ApplyCursor();
  GetDocument()->FireRedrawScrollPallet(this, true);
}

// Mouse move and wheel.

LRESULT CEditPane::OnMouseMoveMessage(WPARAM keys, LPARAM lParam) {
  const POINT client = PointOf(lParam);
  {
    // The destructor closes the drawing section even if a mode handler throws; WindowProc catches
    // the exception only after that.
    struct DrawingSection {
      CEditPane* pane;
      explicit DrawingSection(CEditPane* p) : pane(p) { pane->BeginDrawing(); }
      ~DrawingSection() { pane->EndDrawing(); }
    } section(this);
    FollowPointerInside(client);
    RouteMouseMove(static_cast<UINT>(keys), client.x, client.y);
  }
  ApplyCursor();
  for (CPaneRuler* ruler : {GetHorizontalRuler(), GetVerticalRuler()}) {
    if (!ruler || !ruler->m_hWnd) continue;
    POINT at = client;
    MapWindowPoints(m_hWnd, ruler->m_hWnd, &at, 1);
    ruler->SetMark(&at);
  }
  RestartHoverTimer();
  Default();
  PostToView(WM_MOUSEMOVE, keys, client);
  return 0;
}

// A mode in the middle of a gesture shows its overlays while the pointer
// is over the pane and hides them (all but the selection's) while it is out.
void CEditPane::FollowPointerInside(POINT client) {
  CDravView* view = GetViewControl();
  const RECT area = ClientRect();
  const bool inside = PtInRect(&area, client) != 0;
  // The view's flag holds the previous state, so overlays are shown or hidden only when the
  // pointer crosses the pane's border, not on every move.
  if (inside == view->IsPointerInside()) return;
  CModeOverlayManager* overlays = GetDocument()->GetOverlayManager();
  CMouseMode* receiver = ModeTarget();
  if (overlays && receiver) {
    const int state = receiver->GetState();
    if (state != CMouseMode::kStateIdle && state != CMouseMode::kStateDraggingOther) {
      inside ? overlays->ShowAll(0) : overlays->HideAll(0);
    }
  }
  view->SetPointerInside(inside);
}

void CEditPane::RestartHoverTimer() {
  if (!view_ || !view_->m_hWnd) return;
  // Each move starts the period afresh, so the timer fires only once the pointer has rested. It
  // belongs to the view's window, and with no callback its WM_TIMER goes there.
  if (hoverTimer_) ::KillTimer(view_->m_hWnd, hoverTimer_);
  hoverTimer_ = ::SetTimer(view_->m_hWnd, kHoverTimer, kHoverTimerPeriod, nullptr);
}

LRESULT CEditPane::OnMouseWheelMessage(WPARAM wParam, LPARAM lParam) {
  CDravView* view = GetViewControl();
  const int16_t layout = view->GetLayout();
  if (layout == CDravView::kLayoutDisplay || layout == CDravView::kLayoutSlideShow) return 1;
  POINT at = PointOf(lParam);
  // Wheel messages carry screen coordinates, unlike the button and move messages.
  ScreenToClient(m_hWnd, &at);
  const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
  int lines = GetWheelScrollLines();
  if (GET_KEYSTATE_WPARAM(wParam) & MK_CONTROL) {
    // Integer arithmetic: a zoom of 100 goes to 110 one notch in, and 110 * 9 / 10 = 99 one notch
    // out again, not 100.
    const int zoom = state_.zoom * (delta < 0 ? kZoomOutTenths : kZoomInTenths) / kTenths;
    view->PostLayoutUpdates();
    ZoomAtPoint(zoom, at);
    return 1;
  }
  if (lines < 0) lines = kPageScrollLines;
  // Turning the wheel towards the user gives a negative delta and a positive amount: with 3 lines,
  // that is 30 pixels down, or right with Shift held.
  const int amount = (delta < 0 ? lines : -lines) * kPixelsPerWheelLine;
  ScrollFromPosition(
      (GET_KEYSTATE_WPARAM(wParam) & MK_SHIFT) ? kHorizontalThumbCode : kVerticalThumbCode, amount);
  const UINT keys =
      (InputKeyDown(VK_SHIFT) ? MK_SHIFT : 0) | (InputKeyDown(VK_CONTROL) ? MK_CONTROL : 0);
  // The page has moved under a resting pointer, so the mode is told of the new document point as
  // if the mouse had moved.
  RouteMouseMove(keys, at.x, at.y);
  return 1;
}

// Activation, focus and the cursor.

LRESULT CEditPane::OnMouseActivateMessage(WPARAM topLevel, LPARAM) {
  // Read before Default, which passes the message up to the parent windows and may change what is
  // active.
  const HWND previous = GetActiveWindow();
  const LRESULT result = Default();
  if (result == MA_NOACTIVATE || result == MA_NOACTIVATEANDEAT) return result;
  CDravView* view = GetViewControl();
  if (kind_ == kKindSlideShow || view->IsFrameUIActive()) return MA_ACTIVATE;
  // The click goes through only if this top-level window was already active and the active view
  // was the last one clicked. Otherwise it merely activates the window and is discarded, so it
  // cannot change the drawing by accident.
  if (previous == reinterpret_cast<HWND>(topLevel) && app_ &&
      app_->GetActiveView() == view->GetLastClickedView()) {
    return MA_ACTIVATE;
  }
  return MA_ACTIVATEANDEAT;
}

LRESULT CEditPane::OnSetFocusMessage(WPARAM, LPARAM) {
  Default();
  if (kind_ != kKindSlideShow && view_ && view_->m_hWnd) ::SetFocus(view_->m_hWnd);
  return 0;
}

LRESULT CEditPane::OnSetCursorMessage(WPARAM, LPARAM) {
  GetDocument()->SetMousePane(this);
  SetCursorShape(GetDocument()->GetViewerMode() ? kViewerCursor : kEditCursor);
  ApplyCursor();
  // TRUE stops further handling, which would otherwise put the window class's cursor back.
  return TRUE;
}

// Keys.

bool CEditPane::ModeIme(UINT message, WPARAM* wParam, LPARAM* lParam) {
  CMouseMode* mode = document_ ? document_->GetCurrentMode() : nullptr;
  if (!mode || document_->GetInputModeType() != kTextEditorModeType) return false;
  // The mode gets pointers to the parameters and may change them. Its result is not used: in text
  // mode the message counts as handled.
  mode->OnImeMessage(message, wParam, lParam);
  return true;
}

int CEditPane::ModeChar(UINT character, UINT repeat, UINT flags) {
  if (!GetDocument()->GetCurrentMode()) return 0;
  return CallMode(ModeTarget(), [&](CMouseMode* target) {
    return target->OnChar(character, repeat, flags, state_.currentPage);
  });
}

bool CEditPane::HandlePaneKey(UINT key) {
  CDravDoc* document = GetDocument();
  CDravView* view = GetViewControl();
  if (IsTextEditing(document) || view->GetLayout() == CDravView::kLayoutSlideShow) return false;
  if (view->GetLayoutSubMode() != 0) return false;
  const auto* found = std::find_if(std::begin(kScrollKeys), std::end(kScrollKeys),
                                   [key](const ScrollKey& k) { return k.key == key; });
  if (found == std::end(kScrollKeys)) return false;
  // Scrolling comes before the move is routed, so the mode gets the point now lying under the
  // pointer. The buttons are read separately because a key message does not carry them.
  KeyScroll(found->code, 0);
  if (found->redrawsPalette) document->FireRedrawScrollPallet(this, true);
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(m_hWnd, &p);
  RouteMouseMove(GetAsyncMouseKeyFlags(), p.x, p.y);
  return true;
}

int CEditPane::ModeKeyDown(UINT key, UINT repeat, UINT flags) {
  CDravDoc* document = GetDocument();
  CDravView* view = GetViewControl();
  CMouseMode* mode = document->GetCurrentMode();
  if (!mode) return 0;
  POINT p{};
  GetCursorPos(&p);
  ScreenToClient(m_hWnd, &p);
  // Repeats are refused before any tracking, so a held key that the mode does not want costs
  // nothing and moves no snap mark.
  if ((flags & kKeyRepeatFlag) && !mode->WantsKey(key)) return 0;
  const int inside = TrackCursor(&p);
  if (key == VK_TAB) {
    HideSnapMark();
  } else {
    SnapPoint(&p, mode, 0, 0);
  }
  const bool textEditor = document->GetInputModeType() == kTextEditorModeType;
  const bool accepted =
      view->GetLayout() == CDravView::kLayoutDisplay || view->SetFocusPane(this) != -1;
  // The order decides who gets a key: first the mode's special slots, then the pane's scroll keys,
  // and last OnKeyDown. The view's refusal of the focus pane stops all three.
  if (accepted && !RouteModeKey(p, key, inside) && !HandlePaneKey(key) &&
      (inside == 1 || textEditor)) {
    CallMode(ModeTarget(), [&](CMouseMode* target) {
      return target->OnKeyDown(key, repeat, flags, state_.currentPage, p.x, p.y);
    });
  }
  UpdateEditCommandStates();
  if (inside == 1 || textEditor) ApplyCursor();
  return 1;
}

int CEditPane::ModeContextMenu(HWND window, int x, int y) {
  CDravDoc* document = GetDocument();
  CDravView* view = GetViewControl();
  int& taken = document->EventState().swallowShortcutMenu;
  if (!taken) {
    POINT at{x, y};
    // The given point is used if the menu was asked for on this pane or in a slide show. For
    // another window the view's last mouse point is taken instead and turned into screen
    // coordinates.
    if (window != m_hWnd && view->GetLayout() != CDravView::kLayoutSlideShow) {
      at = view->GetLastMousePoint();
      ClientToScreen(view->m_hWnd, &at);
    }
    if (!IsHostNotifyMode()) {
      CallMode(ModeTarget(), [&](CMouseMode* target) {
        return target->OnContextMenu(state_.currentPage, at.x, at.y);
      });
    }
  }
  // Cleared whether or not the menu was skipped, so one set flag suppresses at most one menu.
  taken = 0;
  return 1;
}

// The mouse entering and leaving.

void CEditPane::OnMouseEntered() {
  mouseInside_ = true;
  if (kind_ == kKindSlideShow || !view_ || !view_->m_hWnd) return;
  const HWND focus = GetFocus();
  // Focus is taken back only if this view is the active one, nothing holds the capture, and the
  // focus lies in a top-level window marked with the release property. Focus in an unmarked
  // window, such as an ordinary dialog, is left there.
  if (focus && !GetCapture() && app_ && app_->GetActiveView() == view_ && focus != view_->m_hWnd) {
    HWND top = focus;
    while ((GetWindowLongW(top, GWL_STYLE) & WS_CHILD) && ::GetParent(top)) top = ::GetParent(top);
    if (GetPropW(top, CCoordinateWindow::kReleaseFocusProperty)) ::SetFocus(view_->m_hWnd);
  }
  if (!GetCapture() && TheCrosshair().owner == this) DrawCrosshair(true);
}

void CEditPane::OnMouseExited() {
  mouseInside_ = false;
  // While this pane holds the capture, a drag may run beyond its border, so the crosshair stays
  // drawn.
  if (TheCrosshair().owner == this && GetCapture() != m_hWnd) DrawCrosshair(false);
}
