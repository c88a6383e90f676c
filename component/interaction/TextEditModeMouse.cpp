// The mouse of the text input mode: presses place the caret, drags select
// text, a double click selects a word and a third press soon after it the
// line, a press outside the open frame ends its edit and opens the frame
// under the point or drags out a new one, and the right button and the
// context menu follow the state of the drag.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "geometry/PlaneMasks.h"
#include "interaction/SelectionManager.h"
#include "interaction/TextEditMode.h"
#include "interaction/TextEditorBridge.h"
#include "shared/ByteOrder.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/SystemInfo.h"
#include "win/Timer.h"

namespace {

constexpr int kTextModeFrameKind = 22;
constexpr int kTextModeRectAt = 8;
constexpr int kTextModeFlagsAt = 36;
// The zone margin around the open frame in pixels of the pane.
constexpr int32_t kZonePixels = 6;
constexpr int32_t kVerticalZonePixels = 12;
// Guidance and range status of a selection drag.
constexpr LONG kSelectionDragGuidance = 9;
constexpr LONG kRangeDragging = 1;
// The open code of a frame a user clicks into.
constexpr int kOpenByUser = 1;
// Cursor kinds of CursorKindAt.
constexpr int kKindNone = 0;
constexpr int kKindHorizontal = 1;
constexpr int kKindVertical = 2;
constexpr int kKindWidthEdge = 3;
constexpr int kKindHeightEdgeHorizontal = 4;
constexpr int kKindHeightEdgeVertical = 5;
constexpr int kKindOutline = 6;
constexpr int kKindOnSelection = 7;

bool InsideFrameRect(const FDMRECT& r, int32_t x, int32_t y) {
  return x >= std::min(r.left, r.right) && x <= std::max(r.left, r.right) &&
         y >= std::min(r.top, r.bottom) && y <= std::max(r.top, r.bottom);
}

}  // namespace

int32_t CTextEditMode::ZoneMargin() const {
  CEditPane* pane = document_->GetActiveViewPane();
  const int32_t pixels = IsOpenFrameHorizontal() ? kZonePixels : kVerticalZonePixels;
  return pane ? std::max<int32_t>(1, pane->ClientToDocLengthX(pixels)) : pixels;
}

int CTextEditMode::CursorKindAt(int32_t x, int32_t y) {
  if (!IsOpen()) return kKindNone;
  const FDMRECT r = OpenFrameRect();
  const bool horizontal = IsOpenFrameHorizontal();
  if (InsideFrameRect(r, x, y)) {
    if (IsPointOnSelection(x, y)) return kKindOnSelection;
    return horizontal ? kKindHorizontal : kKindVertical;
  }
  const int32_t m = ZoneMargin();
  const FDMRECT grown{r.left - m, r.top - m, r.right + m, r.bottom + m};
  if (!InsideFrameRect(grown, x, y)) return kKindNone;
  // The edge the lines run to (width) and the edge the lines follow to
  // (height): right and bottom for horizontal writing, bottom and left for
  // vertical writing.
  const bool pastRight = x > r.right;
  const bool pastBottom = y > r.bottom;
  const bool pastLeft = x < r.left;
  const int heightKind = horizontal ? kKindHeightEdgeHorizontal : kKindHeightEdgeVertical;
  if (horizontal) {
    if (pastRight && pastBottom) return heightKind;
    if (pastRight && y >= r.top) return kKindWidthEdge;
    if (pastBottom && x >= r.left) return heightKind;
  } else {
    if (pastLeft && pastBottom) return heightKind;
    if (pastBottom && x <= r.right) return kKindWidthEdge;
    if (pastLeft && y >= r.top) return heightKind;
  }
  return kKindOutline;
}

bool CTextEditMode::IsOnOutlineBand(int32_t x, int32_t y) {
  const int kind = CursorKindAt(x, y);
  return kind >= kKindWidthEdge && kind <= kKindOutline;
}

int CTextEditMode::TextFrameAt(int page, int32_t x, int32_t y, int* direction) {
  HFDM store = document_->GetStore();
  const FDMPAGESET pageSet = ToStorePageSet(document_->GetPageSet());
  for (int n = document_->GetFigureCount(page) - 1; n >= 0; --n) {
    int kind = 0;
    int size = 0;
    if (!FdmGetFigureInfo(store, &pageSet, page, n, &kind, &size) || kind != kTextModeFrameKind ||
        size < kRecordBytes) {
      continue;
    }
    std::vector<uint8_t> record(static_cast<size_t>(size));
    if (document_->ReadFigure(page, n, record.data(), size, FDM_PART_WHOLE) != 1) continue;
    const uint8_t* r = record.data();
    const FDMRECT rect{
        shared::ReadI32LE(r + kTextModeRectAt), shared::ReadI32LE(r + kTextModeRectAt + 4),
        shared::ReadI32LE(r + kTextModeRectAt + 8), shared::ReadI32LE(r + kTextModeRectAt + 12)};
    if (!InsideFrameRect(rect, x, y)) continue;
    if (direction) *direction = shared::ReadU16LE(r + kTextModeFlagsAt) & 7;
    return n;
  }
  return -1;
}

void CTextEditMode::CaptureMouse() {
  CEditPane* pane = document_->GetActiveViewPane();
  if (!pane || !pane->m_hWnd) return;
  ::SetCapture(pane->m_hWnd);
  captured_ = true;
}

void CTextEditMode::ResetTracking() {
  if (captured_) {
    ::ReleaseCapture();
    captured_ = false;
  }
  drag_ = kDragNone;
  phase_ = kPhaseIdle;
}

void CTextEditMode::RefreshCursor(UINT keys, int32_t x, int32_t y) {
  CTextEditorBridge(document_, this).RefreshCursor(keys, x, y);
}

int CTextEditMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (pendingOperation_ && document_->GetActiveViewPane() == nullptr) return 0;
  pressX_ = x;
  pressY_ = y;
  pressPage_ = page;
  if (phase_ == kPhaseTracking) {
    OnLButtonUp(keys, page, x, y);
    RefreshCursor(keys, x, y);
    return 1;
  }
  const DWORD now = ::GetTickCount();
  const int32_t halfWidth = ::GetSystemMetrics(SM_CXDOUBLECLK) / 2;
  const int32_t halfHeight = ::GetSystemMetrics(SM_CYDOUBLECLK) / 2;
  const bool triple = !pendingOperation_ && IsOpen() && lastDoubleClickX_ != kNoPoint &&
                      now - lastDoubleClickTime_ <= ::GetDoubleClickTime() &&
                      std::abs(x - lastDoubleClickX_) <= halfWidth &&
                      std::abs(y - lastDoubleClickY_) <= halfHeight;
  if (triple) {
    lastDoubleClickX_ = kNoPoint;
    HideCaret();
    if (IsOnOutlineBand(x, y) || InsideFrameRect(OpenFrameRect(), x, y)) {
      PlaceCaretAtPoint(x, y);
      if (SelectUnitAtCaret(kUnitLine)) {
        phase_ = kPhaseIdle;
        drag_ = kDragNone;
        document_->FireRangeUnitChanged(kUnitLine);
      }
    }
    ShowCaret();
  } else {
    // Not built yet: waits for the pick operations of a pending command
    // (the press then picks the attributes under it); until then such a
    // press leaves the pending state.
    if (pendingOperation_) LeavePendingOperation();
    ClassifyPress(keys, page, x, y);
  }
  RefreshCursor(keys, x, y);
  return 1;
}

void CTextEditMode::ClassifyPress(UINT keys, int page, int32_t x, int32_t y) {
  if (IsOpen()) {
    HideCaret();
    EndComposition();
  }
  if (pendingCommand_ == kDrawNewFrameCommand) {
    StartNewFrameDrag(x, y);
    return;
  }
  const bool open = IsOpen() && page == recordPage_;
  if (open && IsOnOutlineBand(x, y)) {
    // Not built yet: waits for moving and resizing the frame by its edges
    // and outline; a press there places the caret at the nearest position
    // and starts a selection drag from it.
    ClearTextSelection();
    PlaceCaretAtPoint(x, y);
    AnchorSelectionAtCaret();
    CaptureMouse();
    drag_ = kDragSelection;
    phase_ = kPhaseTracking;
    return;
  }
  const bool shiftSelection = (keys & CTextEditMode::kShiftKeyBit) && HasTextSelection();
  const int under = shiftSelection ? -1 : TextFrameAt(page, x, y);
  const bool onOpen = open && (under == OpenFrameIndex() || InsideFrameRect(OpenFrameRect(), x, y));
  if (onOpen) {
    if (IsPointOnSelection(x, y) && !(keys & CTextEditMode::kShiftKeyBit)) {
      drag_ = kDragOnSelection;
      phase_ = kPhaseTracking;
      ShowCaret();
      return;
    }
    const bool keep = shiftSelection || rangeDragKind_ != 0;
    if (!keep) ClearTextSelection();
    if (!HasTextSelection()) AnchorSelectionAtCaret();
    PlaceCaretAtPoint(x, y);
    if (!keep) AnchorSelectionAtCaret();
    if (shiftSelection) {
      ExtendSelectionToPoint(x, y);
      CaptureMouse();
      drag_ = kDragSelection;
    } else {
      drag_ = kDragPressInText;
    }
    phase_ = kPhaseTracking;
    ShowCaret();
    return;
  }
  if (under >= 0) {
    EndEditing(kEndCommit);
    if (OpenFrameAt(page, under, kOpenByUser)) {
      PlaceCaretAtPoint(x, y);
      ShowCaret();
    }
    return;
  }
  StartNewFrameDrag(x, y);
}

void CTextEditMode::StartNewFrameDrag(int32_t x, int32_t y) {
  if (!pendingOperation_ && rangeDragKind_ == 0) EndEditing(kEndCommit);
  pressX_ = x;
  pressY_ = y;
  drag_ = kDragNewFrame;
  phase_ = kPhaseTracking;
  if (IsOpen()) ShowCaret();
}

void CTextEditMode::FinishNewFrame(int32_t x, int32_t y) {
  const FDMRECT rect{std::min(pressX_, x), std::min(pressY_, y), std::max(pressX_, x),
                     std::max(pressY_, y)};
  pendingCommand_ = 0;
  // Not built yet: waits for the snapping of new frames to whole
  // characters and lines; the frame takes the dragged rectangle as it is,
  // and a press released where it began makes no frame.
  if (rect.right <= rect.left || rect.bottom <= rect.top) return;
  // The editor's own new frame: the document's style of new frames, its
  // empty text, and its entry into the page as one undo group, opened with
  // the caret at its start.
  PrepareNewFrameRecord();
  CreateFrameFromRect(pressPage_, rect, true);
}

void CTextEditMode::FinishSelectionDrag(int32_t x, int32_t y) {
  ExtendSelectionToPoint(x, y);
  ShowCaret();
  if (rangeDragKind_ != 0) document_->FireRange(TRUE);
  rangeDragKind_ = 0;
  document_->UpdateCommandStates();
}

int CTextEditMode::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  if (phase_ != kPhaseTracking) {
    RefreshCursor(keys, x, y);
    return 0;
  }
  switch (drag_) {
    case kDragPressInText: {
      // The selection drag starts once the point leaves the press cell.
      const int32_t slack = std::max<int32_t>(1, ZoneMargin() / 2);
      if (std::abs(x - pressX_) <= slack && std::abs(y - pressY_) <= slack) break;
      HideCaret();
      ExtendSelectionToPoint(x, y);
      CaptureMouse();
      drag_ = kDragSelection;
      document_->FireGuidance(kSelectionDragGuidance);
      document_->FireRangeStatusChanged(kRangeDragging);
      break;
    }
    case kDragSelection:
      ExtendSelectionToPoint(x, y);
      break;
    case kDragOnSelection:
      drag_ = kDragSelectedText;
      break;
    default:
      break;
  }
  RefreshCursor(keys, x, y);
  return 1;
}

int CTextEditMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  if (phase_ != kPhaseTracking) return 0;
  switch (drag_) {
    case kDragNewFrame:
      FinishNewFrame(x, y);
      NotifyHostUnlessInternal(0);
      break;
    case kDragSelection:
      FinishSelectionDrag(x, y);
      break;
    case kDragOnSelection:
      // No drag happened: the selection goes and the caret stands at the
      // press.
      ClearTextSelection();
      PlaceCaretAtPoint(pressX_, pressY_);
      ShowCaret();
      break;
    case kDragSelectedText:
      // Not built yet: waits for dragging selected text into another place;
      // the selection stays as it was.
      ShowCaret();
      break;
    default:
      break;
  }
  ResetTracking();
  RefreshCursor(keys, x, y);
  return 1;
}

int CTextEditMode::OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) {
  if (!IsOpen()) return 0;
  HideCaret();
  if (IsOnOutlineBand(x, y) || InsideFrameRect(OpenFrameRect(), x, y)) {
    PlaceCaretAtPoint(x, y);
    if (SelectUnitAtCaret(kUnitWord)) {
      ResetTracking();
      document_->FireRangeUnitChanged(kUnitWord);
      lastDoubleClickTime_ = ::GetTickCount();
      lastDoubleClickX_ = x;
      lastDoubleClickY_ = y;
    }
  }
  ShowCaret();
  RefreshCursor(keys, x, y);
  return 1;
}

int CTextEditMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (pendingOperation_) {
    const int command = pendingOperation_;
    LeavePendingOperation();
    document_->EventState().swallowShortcutMenu = 1;
    document_->FirePointStatusChanged(4, 0, command);
    return 1;
  }
  const bool idle =
      phase_ == kPhaseIdle && drag_ == kDragNone && pendingCommand_ == 0 && rangeDragKind_ == 0;
  if (idle) return 1;
  const int drag = drag_;
  CancelTracking();
  if (drag == kDragNewFrame || drag == kDragSelection || drag == kDragSelectedText) {
    document_->EventState().swallowShortcutMenu = 1;
  }
  return 1;
}

int CTextEditMode::CancelTracking() {
  if (phase_ == kPhaseTracking) {
    switch (drag_) {
      case kDragNewFrame:
        NotifyHostUnlessInternal(1);
        pendingCommand_ = 0;
        break;
      case kDragSelection:
        RestoreSelectionAnchor();
        if (rangeDragKind_ != 0) document_->FireRange(FALSE);
        ShowCaret();
        break;
      default:
        break;
    }
    if (pendingOperation_) LeavePendingOperation();
    ResetTracking();
    return 1;
  }
  drag_ = kDragNone;
  if (pendingOperation_) LeavePendingOperation();
  if (rangeDragKind_ != 0) document_->FireRange(FALSE);
  rangeDragKind_ = 0;
  if (pendingCommand_ == kDrawNewFrameCommand) {
    NotifyHostUnlessInternal(1);
    pendingCommand_ = 0;
  }
  return 0;
}

int CTextEditMode::OnContextMenu(int, int screenX, int screenY) {
  if (document_->EventState().swallowShortcutMenu || phase_ != kPhaseIdle || drag_ != kDragNone) {
    return 1;
  }
  LONG menu = kMenuNoFrame;
  if (IsOpen()) {
    menu = HasTextSelection() ? kMenuTextSelection : kMenuFrame;
  } else {
    int page = 0;
    if (document_->SoleSelectedTextFrame(&page) >= 0) menu = kMenuFrame;
  }
  document_->FireShortcutMenuRequired(menu, screenX, screenY, 1);
  return 1;
}
