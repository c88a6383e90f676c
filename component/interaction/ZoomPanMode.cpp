/*
 * Zooms a pane with a movable frame, a rubber band or single clicks, and pans it by dragging.
 * tool_ is the tool asked for; ApplyModifiers derives effectiveTool_ and, for the zoom tools,
 * targetZoom_ from it and the keys. StartDrag or ShowFrameAt leaves kIdle, OnMouseMove updates the
 * frame, band or scroll position, and FinishDrag hands over to the function for the effective
 * tool. These go through EndDrag, which returns to kIdle, removes the overlays and gives back
 * capture and accelerators. pane_ can become null when its pane is destroyed, so it is tested
 * before use.
 */
#include "interaction/ZoomPanMode.h"

#include <algorithm>
#include <vector>

#include "figures/FigureObjectFactory.h"
#include "interaction/ModeOverlayManager.h"
#include "interaction/OverlayDrawing.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravView.h"
#include "view/EditPane.h"

namespace {

// Same values as the Windows mouse flags MK_CONTROL and MK_RBUTTON, so the keys of mouse messages
// can be tested directly.
constexpr UINT kZoomCtrlKey = 8;
constexpr UINT kZoomRightButton = 2;
// Same value as KF_REPEAT, set in a key message when the key was already down.
constexpr UINT kZoomKeyRepeatBit = 0x4000;
constexpr LONG kFrameGuidance = 3;
constexpr LONG kZoomInGuidance = 39;
constexpr LONG kZoomOutGuidance = 38;
constexpr LONG kContextMenuFlag = 1;
constexpr int kZoomCaptureFocusPane = 1;
constexpr uint16_t kZoomReturnCommand = 32781;
constexpr uint16_t kEndPaneLocalMode = 32787;
// ShowPoint's anchor that scrolls by the point's coordinates.
constexpr int kScrollBy = 2;

int16_t ToolOf(int zoomMode) {
  // Out-of-range requests are clamped, not refused: a negative one gives tool 0, one that is too
  // large the pan tool.
  return static_cast<int16_t>(std::clamp(zoomMode, 0, static_cast<int>(CZoomPanMode::kPanTool)));
}

}  // namespace

CZoomPanMode::CZoomPanMode(CDravDoc* document, int zoomMode)
    : CMouseMode(document), tool_(ToolOf(zoomMode)), effectiveTool_(tool_) {}

// A destructor must not throw: what fails while the overlays go is dropped
// with the mode.
CZoomPanMode::~CZoomPanMode() {
  try {
    RemoveOverlays();
  } catch (...) {
  }
}

BOOL CZoomPanMode::BeginMode() {
  if (!CMouseMode::BeginMode()) return FALSE;
  CDravDoc* document = GetDocument();
  pane_ = document->GetActiveViewPane();
  if (!pane_) return FALSE;
  const FDMPOINT none{0, 0};
  const FDMPOINT frame[6] = {none, none, none, none, none, none};
  // Creates the two figure objects with empty geometry; later calls only replace their records.
  SetFigures(frame, none, none);
  ApplyModifiers(0);
  // A zoom asked for while the pane waits for the user to place it: the
  // frame shows the area of that zoom, and the pane takes its code with it.
  if (tool_ == kFrameTool && pane_->GetPendingZoomFlag()) {
    targetZoom_ = pane_->GetPendingZoom();
    specialZoom_ = pane_->GetPendingZoomCode();
  }
  // Must follow the choice of targetZoom_ above, since the frame's size is derived from it.
  if (tool_ != kPanTool) ComputeFrameSize();
  if (tool_ == kFrameTool) {
    // The pointer is put at the centre of the visible area, where the frame is shown, so the first
    // mouse movement does not make the frame jump.
    const POINT centre = pane_->GetVisibleCentre();
    POINT screen = ClientPointOf(centre.x, centre.y);
    if (pane_->m_hWnd) {
      ClientToScreen(pane_->m_hWnd, &screen);
      SetCursorPos(screen.x, screen.y);
    }
    ShowFrameAt(pane_->GetCurrentPage(), centre.x, centre.y);
  }
  UpdateCursor();
  return TRUE;
}

void CZoomPanMode::ShowGuidance() {
  CDravDoc* document = GetDocument();
  // Follows the effective tool, so the guidance fits the swapped tool while a modifier is in
  // force.
  switch (effectiveTool_) {
    case kFrameTool:
      document->FireGuidance(kFrameGuidance);
      break;
    case kZoomInTool:
      document->FireOperationGuidance(kZoomInGuidance);
      break;
    case kZoomOutTool:
      document->FireOperationGuidance(kZoomOutGuidance);
      break;
    default:
      document->FireOperationGuidance(kNoGuidance);
      break;
  }
}

void CZoomPanMode::ApplyModifiers(UINT keys) {
  // Starts from tool_ each time, so repeated calls with the same keys do not swap the tools back
  // and forth.
  effectiveTool_ = tool_;
  if (keys & (kZoomCtrlKey | kZoomRightButton)) {
    if (tool_ == kZoomInTool) effectiveTool_ = kZoomOutTool;
    if (tool_ == kZoomOutTool) effectiveTool_ = kZoomInTool;
  }
  CDravDoc* document = GetDocument();
  // The target is computed from the pane's present zoom and not from the previous target, so a
  // series of mouse moves does not accumulate steps.
  const int32_t zoom = pane_ ? pane_->GetZoom() : targetZoom_;
  const bool ctrl = (keys & kZoomCtrlKey) != 0;
  switch (effectiveTool_) {
    case kFrameTool:
      document->FireGuidance(kFrameGuidance);
      break;
    case kZoomInTool:
      // Integer steps within the limits: 100 goes up to 150 and 150 back down to 100, while 100
      // goes down to 66. With Ctrl held the tool and the target still change, but no operation
      // guidance is fired.
      targetZoom_ = std::min(zoom * 3 / 2, kMaxZoom);
      if (!ctrl) document->FireOperationGuidance(kZoomInGuidance);
      break;
    case kZoomOutTool:
      targetZoom_ = std::max(zoom * 2 / 3, kMinZoom);
      if (!ctrl) document->FireOperationGuidance(kZoomOutGuidance);
      break;
    default:
      document->FireOperationGuidance(kNoGuidance);
      break;
  }
}

void CZoomPanMode::ComputeFrameSize() {
  if (!pane_ || tool_ == kPanTool) return;
  // Keeps the divisions below from dividing by zero when no target has been set.
  if (targetZoom_ == 0) targetZoom_ = kMinZoom;
  const int64_t zoom = pane_->GetZoom();
  const RECT visible = pane_->GetVisibleRect();
  // The frame covers what will be visible at the target zoom: at zoom 100 with a visible width of
  // 1000, a target of 200 gives a frame 500 wide. The product is formed in 64 bits.
  frameWidth_ = static_cast<int32_t>(zoom * (visible.right - visible.left) / targetZoom_);
  frameHeight_ = static_cast<int32_t>(zoom * (visible.bottom - visible.top) / targetZoom_);
}

void CZoomPanMode::UpdateCursor() {
  if (!pane_) return;
  switch (effectiveTool_) {
    case kZoomInTool:
      pane_->SetCursorShape(kZoomInCursor);
      break;
    case kZoomOutTool:
      pane_->SetCursorShape(kZoomOutCursor);
      break;
    default:
      // The frame tool counts as a left drag from the moment its frame appears, so it has the drag
      // cursor without a button held.
      pane_->SetCursorShape(state_ == kLeftDrag ? kDragCursor : kIdleCursor);
      break;
  }
}

// Needs a pane; callers test pane_ first.
POINT CZoomPanMode::ClientPointOf(int32_t x, int32_t y) const {
  return POINT{pane_->DocToClientX(x), pane_->DocToClientY(y)};
}

void CZoomPanMode::SetFigures(const FDMPOINT (&frame)[6], FDMPOINT diagonalFrom,
                              FDMPOINT diagonalTo) {
  const std::vector<uint8_t> frameRecord =
      overlay::MakeWorkPolyline(std::vector<FDMPOINT>(std::begin(frame), std::end(frame)), 0, 0);
  const std::vector<uint8_t> diagonalRecord = overlay::MakeWorkLine(diagonalFrom, diagonalTo);
  // Existing objects are updated in place because the overlays were created from raw pointers to
  // them; new objects would leave the overlays pointing at deleted ones.
  if (frame_ && diagonal_) {
    frame_->SetRecord(frameRecord.data());
    diagonal_->SetRecord(diagonalRecord.data());
    return;
  }
  frame_ = CreateFigureObjectFromRecord(GetDocument(), frameRecord.data());
  diagonal_ = CreateFigureObjectFromRecord(GetDocument(), diagonalRecord.data());
}

void CZoomPanMode::CreateOverlays(int page) {
  CModeOverlayManager* overlays = GetOverlayManager();
  const auto onPage = static_cast<int16_t>(page);
  // An overlay that already exists is kept, along with the page it was made on.
  if (!frameOverlay_ && frame_)
    frameOverlay_ = overlays->CreateFigureOverlay(onPage, frame_.get(), 1);
  if (!diagonalOverlay_ && diagonal_) {
    diagonalOverlay_ = overlays->CreateFigureOverlay(onPage, diagonal_.get(), 1);
  }
}

void CZoomPanMode::RemoveOverlays() {
  CModeOverlayManager* overlays = GetOverlayManager();
  if (!overlays) return;
  if (frameOverlay_) overlays->DestroyOverlay(&frameOverlay_);
  if (diagonalOverlay_) overlays->DestroyOverlay(&diagonalOverlay_);
}

// Hides the overlays without destroying them, so that the band can come back when Ctrl changes
// again during the same drag.
void CZoomPanMode::ShowBand(bool show) {
  if (tool_ != kZoomInTool && tool_ != kZoomOutTool) return;
  CModeOverlayManager* overlays = GetOverlayManager();
  for (CModeOverlay* overlay : {frameOverlay_, diagonalOverlay_}) {
    if (!overlay) continue;
    if (show) {
      overlays->Show(overlay);
    } else {
      overlays->Hide(overlay);
    }
  }
}

void CZoomPanMode::RefreshOverlays() {
  CModeOverlayManager* overlays = GetOverlayManager();
  if (frameOverlay_) overlays->RefreshOverlay(frameOverlay_);
  if (diagonalOverlay_) overlays->RefreshOverlay(diagonalOverlay_);
}

void CZoomPanMode::Capture() {
  CDravDoc* document = GetDocument();
  document->SetMouseCapture(kZoomCaptureFocusPane);
  // The flag pairs this load with the one in EndDrag: the tracking table is loaded once per drag,
  // and the idle table only if this one was loaded.
  if (acceleratorsUntouched_) {
    document->LoadViewAccelerators(kTrackingAccelerators);
    acceleratorsUntouched_ = 0;
  }
}

int CZoomPanMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  // Done even when idle, so that the cursor shows the effect of a modifier before a drag starts.
  ApplyModifiers(keys);
  UpdateCursor();
  if (state_ == kIdle) return 1;
  switch (effectiveTool_) {
    case kFrameTool:
      PlaceFrame(x, y);
      break;
    case kZoomInTool:
      SetRubberBand(anchor_, FDMPOINT{x, y});
      break;
    case kPanTool:
      PanTo(x, y);
      break;
    // Zooming out draws nothing during the drag; it needs just the point of the release.
    default:
      break;
  }
  RefreshOverlays();
  return 1;
}

int CZoomPanMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (state_ == kIdle) {
    StartDrag(keys, page, x, y, kLeftDrag);
  } else if (state_ == kRightDrag) {
    // A left press during a right drag abandons it without zooming.
    EndDrag();
  } else if (effectiveTool_ != kFrameTool) {
    FinishDrag(keys, page, x, y);
  }
  return 1;
}

int CZoomPanMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  FinishDrag(keys, page, x, y);
  return 1;
}

int CZoomPanMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (state_ == kIdle) {
    // In a full-screen host an idle right press starts no drag and answers 0.
    if (GetDocument()->IsHostFullScreen()) return 0;
    StartDrag(keys, page, x, y, kRightDrag);
  } else if (state_ == kRightDrag) {
    FinishDrag(keys, page, x, y);
  } else {
    // A right press during a left drag cancels it, and the shortcut menu that would follow is
    // suppressed.
    EndDrag();
    GetDocument()->EventState().swallowShortcutMenu = 1;
  }
  return 1;
}

int CZoomPanMode::OnRButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  // The message for the button's release no longer carries its flag. Without adding it,
  // ApplyModifiers would undo the swap and a right drag would zoom the wrong way.
  FinishDrag(keys | kZoomRightButton, page, x, y);
  return 1;
}

int CZoomPanMode::OnLButtonDblClk(UINT keys, int, int32_t, int32_t) {
  ApplyModifiers(keys);
  UpdateCursor();
  return 1;
}

int CZoomPanMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (tool_ == kPanTool) return 0;
  anchor_ = FDMPOINT{x, y};
  // The state is forced so that FinishDrag does not return early. With the anchor on the pointer
  // the rectangle is empty, and zooming in takes one step, as for a click.
  state_ = kLeftDrag;
  FinishDrag(modifiers, page, x, y);
  return 1;
}

int CZoomPanMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (tool_ == kPanTool) return 0;
  // The first Space starts a drag as a left press does; the next one goes the way of Enter.
  if (state_ == kIdle) {
    StartDrag(modifiers, page, x, y, kLeftDrag);
    return 1;
  }
  return OnEnterKey(modifiers, page, x, y);
}

int CZoomPanMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  // Called in the idle state too, so the commands EndDrag posts go out even when no drag is
  // running.
  EndDrag();
  return 1;
}

int CZoomPanMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEscapeKey(modifiers, page, x, y);
}

int CZoomPanMode::OnKeyDown(UINT key, UINT, UINT flags, int, int32_t, int32_t) {
  // Repeats of a held key are ignored, and so is Ctrl during a right drag, where the tools are
  // already swapped.
  if (key != VK_CONTROL || state_ == kRightDrag || (flags & kZoomKeyRepeatBit)) return 1;
  // Ctrl turns the zoom-out tool into zooming in, which has a band, and the zoom-in tool into
  // zooming out, which has none. OnKeyUp does the reverse.
  if (state_ != kIdle) ShowBand(tool_ == kZoomOutTool);
  ApplyModifiers(kZoomCtrlKey);
  UpdateCursor();
  return 1;
}

int CZoomPanMode::OnKeyUp(UINT key, UINT, UINT, int, int32_t, int32_t) {
  if (key != VK_CONTROL || state_ == kRightDrag) return 1;
  if (state_ != kIdle) ShowBand(tool_ == kZoomInTool);
  ApplyModifiers(0);
  UpdateCursor();
  return 1;
}

int CZoomPanMode::OnContextMenu(int, int screenX, int screenY) {
  if (state_ == kIdle) {
    GetDocument()->FireShortcutMenuRequired(kContextMenuKind, screenX, screenY, kContextMenuFlag);
  }
  return 1;
}

void CZoomPanMode::End() {
  if (state_ != kIdle) EndDrag();
  CDravDoc* document = GetDocument();
  if (tool_ != kFrameTool) document->FireGuidance(kNoGuidance);
  document->FireOperationGuidance(kNoGuidance);
  // zoomed_ is set by StartDrag and stays set, so the event is fired even if that drag was
  // cancelled later.
  if (zoomed_) document->FireRepeat();
}

void CZoomPanMode::OnPaneDestroyed(CEditPane* pane) {
  // The pointer must not outlive the pane; until OnPaneActivated supplies another, the handlers
  // find null.
  if (pane == pane_) pane_ = nullptr;
}

void CZoomPanMode::OnPaneActivated(CEditPane* pane) {
  // Adopts a pane only when none is held, so activating another one does not move the mode there.
  if (!pane_) pane_ = pane;
}

void CZoomPanMode::SetFrameZoom(int32_t zoom) {
  if (tool_ != kFrameTool) return;
  targetZoom_ = zoom;
  // Changes the size alone; the frame is redrawn with it at the next PlaceFrame.
  ComputeFrameSize();
}

void CZoomPanMode::StartDrag(UINT keys, int page, int32_t x, int32_t y, int32_t newState) {
  if (!pane_ || pane_->IsLayoutPane()) return;
  ApplyModifiers(keys);
  zoomed_ = 1;
  const FDMPOINT press{x, y};
  switch (effectiveTool_) {
    case kZoomInTool:
    case kZoomOutTool: {
      if (state_ != kIdle) return;
      // The band starts with all its points on the press. The figures are reset before the
      // overlays are made, so that no earlier band shows up.
      const FDMPOINT frame[6] = {press, press, press, press, press, press};
      SetFigures(frame, press, press);
      anchor_ = press;
      if (effectiveTool_ == kZoomInTool) CreateOverlays(page);
      state_ = newState;
      Capture();
      break;
    }
    case kPanTool:
      // Panning uses the left drag state for either button and captures the mouse directly,
      // leaving the accelerators alone.
      state_ = kLeftDrag;
      anchor_ = press;
      GetDocument()->SetMouseCapture(kZoomCaptureFocusPane);
      break;
    default:
      // The frame already follows the cursor.
      break;
  }
}

void CZoomPanMode::ShowFrameAt(int page, int32_t x, int32_t y) {
  if (state_ != kIdle) return;
  // The size is computed here if BeginMode or SetFrameZoom has not produced one yet.
  if (frameWidth_ == 0 && frameHeight_ == 0) ComputeFrameSize();
  state_ = kLeftDrag;
  // The figures get their geometry before CreateOverlays makes overlays from them.
  PlaceFrame(x, y);
  CreateOverlays(page);
  Capture();
}

void CZoomPanMode::PlaceFrame(int32_t x, int32_t y) {
  const int32_t halfWidth = frameWidth_ / 2;
  const int32_t halfHeight = frameHeight_ / 2;
  const int32_t left = x - halfWidth;
  const int32_t top = y - halfHeight;
  // The right half takes the remainder of an odd size: a width of 5 runs from x - 2 to x + 3.
  const int32_t right = x + (frameWidth_ - halfWidth);
  const int32_t bottom = y + (frameHeight_ - halfHeight);
  // The path closes the rectangle at its first corner and goes on to the opposite one, which draws
  // one diagonal; the separate line draws the other.
  const FDMPOINT frame[6] = {{left, top},    {right, top}, {right, bottom},
                             {left, bottom}, {left, top},  {right, bottom}};
  SetFigures(frame, FDMPOINT{right, top}, FDMPOINT{left, bottom});
  frameCorner_ = FDMPOINT{left, top};
}

void CZoomPanMode::SetRubberBand(FDMPOINT anchor, FDMPOINT point) {
  // Dragging from (10, 10) to (50, 40) gives across (50, 10) and down (10, 40), the ends of the
  // second diagonal. The drag may run in any direction.
  const FDMPOINT across{point.x, anchor.y};
  const FDMPOINT down{anchor.x, point.y};
  const FDMPOINT frame[6] = {anchor, across, point, down, anchor, point};
  SetFigures(frame, across, down);
}

void CZoomPanMode::FinishDrag(UINT keys, int, int32_t x, int32_t y) {
  if (state_ == kIdle || !pane_) return;
  // The keys at the release decide, so pressing or letting go of Ctrl during the drag changes what
  // happens here.
  ApplyModifiers(keys);
  switch (effectiveTool_) {
    case kFrameTool:
      ZoomToFrame();
      break;
    case kZoomInTool:
      ZoomToRect(x, y);
      break;
    case kZoomOutTool:
      ZoomOutAt(x, y);
      break;
    default:
      EndDrag();
      GetDocument()->FireRedrawScrollPallet(pane_, true);
      break;
  }
}

void CZoomPanMode::ZoomToFrame() {
  FDMPOINT corner = frameCorner_;
  EndDrag();
  if (!pane_) return;
  const FDMRECT area = pane_->GetPageArea();
  // Moves the frame back onto the page area: with a right edge of 1000 and a width of 300, a
  // corner at 800 becomes 700.
  if (corner.x < area.left) {
    corner.x = area.left;
  } else if (corner.x + frameWidth_ > area.right) {
    corner.x = area.right - frameWidth_;
  }
  if (corner.y < area.top) {
    corner.y = area.top;
  } else if (corner.y + frameHeight_ > area.bottom) {
    corner.y = area.bottom - frameHeight_;
  }
  // The zoom code and the cleared pending flag are set on the pane before it zooms.
  pane_->SetZoomSpecial(specialZoom_);
  pane_->SetPendingZoomFlag(0);
  pane_->ZoomToCorner(targetZoom_, POINT{corner.x, corner.y});
}

void CZoomPanMode::ZoomToRect(int32_t x, int32_t y) {
  const FDMPOINT anchor = anchor_;
  EndDrag();
  if (!pane_) return;
  // Taken as absolute 64-bit differences, so the direction of the drag does not matter and far
  // corners do not overflow.
  const int64_t dw = std::abs(static_cast<int64_t>(x) - anchor.x);
  const int64_t dh = std::abs(static_cast<int64_t>(y) - anchor.y);
  const int64_t zoom = pane_->GetZoom();
  // The client area's extent in document units.
  const RECT visible = pane_->GetVisibleRect();
  const int64_t clientWidth = visible.right - visible.left;
  const int64_t clientHeight = visible.bottom - visible.top;
  CDravView* view = pane_->GetViewControl();
  if (dw != 0 && dh != 0) {
    // The smaller ratio makes the whole rectangle fit: at zoom 100 with a client area of 1000 by
    // 800, a band of 200 by 400 allows 500 and 200, so 200 is used. The area shown is then 500 by
    // 400 around the band's centre.
    const int64_t fitted =
        std::min<int64_t>(std::min(zoom * clientWidth / dw, zoom * clientHeight / dh), kMaxZoom);
    if (fitted >= kMinZoom) {
      const FDMPOINT centre{static_cast<int32_t>((static_cast<int64_t>(x) + anchor.x) / 2),
                            static_cast<int32_t>((static_cast<int64_t>(y) + anchor.y) / 2)};
      // The frame at the new zoom is the client area's extent there.
      const int64_t width = zoom * clientWidth / fitted;
      const int64_t height = zoom * clientHeight / fitted;
      if (view) view->PostLayoutUpdates();
      // The fitted zoom is the user's own, as after the frame tool: a
      // fitting zoom kept here would be applied again at the next resize.
      pane_->SetZoomSpecial(specialZoom_);
      pane_->ZoomToCorner(
          static_cast<int>(fitted),
          POINT{static_cast<LONG>(centre.x - width / 2), static_cast<LONG>(centre.y - height / 2)});
      return;
    }
    if (view) view->PostLayoutUpdates();
    // The band was too large to fit even at the smallest zoom, so that zoom is applied around the
    // release point.
    pane_->ZoomAtPoint(kMinZoom, ClientPointOf(x, y));
    return;
  }
  if (view) view->PostLayoutUpdates();
  // A band without width or height counts as a click and zooms in by one step.
  pane_->ZoomAtPoint(static_cast<int>(std::min<int64_t>(zoom * 3 / 2, kMaxZoom)),
                     ClientPointOf(x, y));
}

void CZoomPanMode::ZoomOutAt(int32_t x, int32_t y) {
  EndDrag();
  // targetZoom_ was set by the ApplyModifiers call in FinishDrag, from the pane's zoom at the
  // release.
  if (pane_) pane_->ZoomAtPoint(targetZoom_, ClientPointOf(x, y));
}

void CZoomPanMode::PanTo(int32_t x, int32_t y) {
  // A pointer 30 to the right of the anchor scrolls by -30. anchor_ itself stays unchanged during
  // the pan because x and y are document coordinates.
  if (!pane_) return;
  // Scrolled by the pointer's way from the anchor, the anchor stays under
  // the pointer.
  pane_->ShowPoint(pane_->GetCurrentPage(), anchor_.x - x, anchor_.y - y, kScrollBy,
                   pane_->GetZoom());
}

void CZoomPanMode::EndDrag() {
  CDravDoc* document = GetDocument();
  state_ = kIdle;
  RemoveOverlays();
  document->ReleaseMouseCapture();
  if (!acceleratorsUntouched_) {
    document->LoadViewAccelerators(kIdleAccelerators);
    acceleratorsUntouched_ = 1;
  }
  // Callers such as ZoomToFrame go on using the mode after this returns, so the commands are
  // posted instead of being carried out here.
  if (!document->GetApp()->Settings().editContinue) {
    document->PostViewCommand(kZoomReturnCommand);
  }
  if (tool_ == kFrameTool) document->PostViewCommand(kEndPaneLocalMode);
}
