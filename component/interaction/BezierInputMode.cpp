#include "interaction/BezierInputMode.h"

#include "figures/FigureRecord.h"
#include "geometry/LineGeometry.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/services/UserFeedback.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Window.h"

namespace {

constexpr int kCurveKind = static_cast<int>(shared::FigureKind::Bezier);
constexpr int kCurveDrawMode = 1;
// Guidance and operation guidance of the steps.
constexpr LONG kPlacingGuidance = 18;
constexpr LONG kDraggingGuidance = 19;
constexpr LONG kFirstHandleOperation = 21;
constexpr LONG kNextAnchorOperation = 44;
constexpr LONG kPairOperation = 51;

bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }
bool IsZero(FDMPOINT offset) { return offset.x == 0 && offset.y == 0; }
FDMPOINT Minus(FDMPOINT a, FDMPOINT b) { return FDMPOINT{a.x - b.x, a.y - b.y}; }
FDMPOINT Negated(FDMPOINT a) { return FDMPOINT{-a.x, -a.y}; }
FDMPOINT Plus(FDMPOINT a, FDMPOINT b) { return FDMPOINT{a.x + b.x, a.y + b.y}; }

}  // namespace

CBezierInputMode::CBezierInputMode(CDravDoc* document) : CFigureInputMode(document, 0) {}

CBezierInputMode::~CBezierInputMode() = default;

BOOL CBezierInputMode::BeginMode() {
  curve_ = std::make_unique<CBezierFigure>();
  Bind(curve_.get());
  ShowIdleGuidance();
  return CFigureInputMode::BeginMode();
}

void CBezierInputMode::ShowIdleGuidance() {
  ShowGuidancePair(kIdleGuidance, kIdleOperationGuidance);
}

void CBezierInputMode::ShowGuidancePair(int guidance, int operation) {
  GetDocument()->FireGuidance(guidance);
  GetDocument()->FireOperationGuidance(operation);
}

bool CBezierInputMode::GetSnapReference(POINT* reference) {
  if (IsIdle() || anchors_.empty()) return false;
  *reference = POINT{anchors_.back().point.x, anchors_.back().point.y};
  return true;
}

void CBezierInputMode::MoveCursorTo(FDMPOINT point) const {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane) return;
  POINT pixel{pane->DocToClientX(point.x), pane->DocToClientY(point.y)};
  ClientToScreen(pane->m_hWnd, &pixel);
  SetCursorPos(pixel.x, pixel.y);
}

int CBezierInputMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  if (IsIdle()) return 0;
  FDMPOINT p{x, y};
  const bool closes = (keys & kCtrlKey) && anchors_.size() > 1;
  if (CEditPane* pane = GetDocument()->GetActiveViewPane())
    pane->SetCursorShape(state_ == kMoving && closes ? kCloseCursor : kDrawingCursor);
  if (state_ == kMoving) {
    if (closes) {
      p = anchors_.front().point;
    } else {
      ConstrainPoint(keys, anchors_.back().point, &p);
    }
    Preview(p);
    return 1;
  }
  DragHandle(keys, p);
  return 1;
}

int CBezierInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  int result = 0;
  if (IsIdle()) {
    result = BeginCurve(keys, page, FDMPOINT{x, y});
  } else if (state_ == kMoving) {
    result = PlaceAnchor(keys, page, FDMPOINT{x, y});
  }
  if (result && !IsIdle()) OnMouseMove(keys, page, x, y);
  return result;
}

int CBezierInputMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  if (state_ != kDraggingHandle && state_ != kDraggingPair) return 0;
  DragHandle(keys, FDMPOINT{x, y});
  return Settle(keys, page);
}

int CBezierInputMode::OnRButtonDown(UINT, int, int32_t, int32_t) { return StepBack(); }

int CBezierInputMode::OnBackspaceKey(UINT, int, int32_t, int32_t) {
  const int result = StepBack();
  GetDocument()->EventState().swallowShortcutMenu = 0;
  return result;
}

int CBezierInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (IsIdle()) return BeginCurve(modifiers, page, FDMPOINT{x, y});
  if (state_ == kMoving) {
    OnLButtonDown(modifiers, page, x, y);
    OnLButtonUp(modifiers, page, x, y);
  } else {
    const UINT keys = modifiers & ~kCtrlKey;
    OnMouseMove(keys, page, x, y);
    OnLButtonUp(keys, page, x, y);
  }
  return IsIdle() ? 1 : FinishCurve(page);
}

int CBezierInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (IsIdle() || state_ == kMoving) return OnLButtonDown(modifiers, page, x, y);
  OnMouseMove(modifiers, page, x, y);
  return OnLButtonUp(modifiers, page, x, y);
}

int CBezierInputMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (IsIdle()) return 0;
  anchors_.clear();
  CancelGesture();
  return 1;
}

int CBezierInputMode::BeginCurve(UINT keys, int page, FDMPOINT point) {
  GetSelectionManager()->HideSelectionOverlay();
  bool continued = false;
  const FDMPOINT start = StartPoint(keys, point, &continued);
  SetLastInputPoint(start);
  anchors_.clear();
  pending_ = CurveAnchor{start, {}, {}, kSmoothAnchor};
  lastPress_ = start;
  closing_ = broken_ = freshlyPlaced_ = false;
  curve_->InitRecord(kCurveKind);
  DestroyOverlays();
  Overlay(kStartMarker) = MarkPoint(page, start);
  Overlay(kCurveOverlay) = ShowFigure(page, curve_.get(), kCurveDrawMode);
  state_ = kDraggingHandle;
  StartFeedback(kFirstHandleOperation, true, kDraggingGuidance);
  Preview(start);
  return 1;
}

int CBezierInputMode::PlaceAnchor(UINT keys, int page, FDMPOINT point) {
  const bool fresh = freshlyPlaced_;
  freshlyPlaced_ = false;
  const FDMPOINT last = anchors_.back().point;
  // A second press on the last anchor finishes.
  if (fresh && Same(point, lastPress_) && anchors_.size() > 1) return FinishCurve(page);
  FDMPOINT p = point;
  closing_ = (keys & kCtrlKey) && anchors_.size() > 1;
  if (closing_) {
    p = anchors_.front().point;
  } else {
    ConstrainPoint(keys, last, &p);
  }
  if (Same(p, last) && anchors_.size() > 1) return FinishCurve(page);
  if (static_cast<int>(anchors_.size()) >= kMaxAnchors || Same(p, last)) {
    closing_ = false;
    BeepForKind(kBeepDefault);
    return 0;
  }
  pending_ = CurveAnchor{p, {}, {}, kSmoothAnchor};
  lastPress_ = point;
  broken_ = false;
  MoveCursorTo(p);
  ShowGuidancePair(kDraggingGuidance, kPairOperation);
  state_ = kDraggingPair;
  freshlyPlaced_ = true;
  Preview(p);
  return 1;
}

void CBezierInputMode::DragHandle(UINT keys, FDMPOINT cursor) {
  if (keys & kShiftKey) SnapPointTo45Degrees(&cursor, pending_.point);
  pending_.out = Minus(cursor, pending_.point);
  const bool ctrl = keys & kCtrlKey;
  if (state_ == kDraggingPair && ctrl && !closing_) {
    // The pair breaks: the in-handle stays where it was and the out-handle
    // is dragged on its own.
    broken_ = true;
    state_ = kDraggingHandle;
    ShowGuidancePair(kDraggingGuidance, kPairOperation);
  } else if (state_ == kDraggingHandle && ctrl) {
    broken_ = true;
  } else if (!broken_) {
    pending_.in = Negated(pending_.out);
  }
  Preview(cursor);
}

int CBezierInputMode::Settle(UINT, int page) {
  CurveAnchor anchor = pending_;
  if (anchors_.empty()) anchor.in = Negated(anchor.out);
  anchor.type = broken_ ? kBrokenAnchor : kSmoothAnchor;
  const bool noOut = closing_ ? IsZero(anchors_.front().out) : IsZero(anchor.out);
  if (IsZero(anchor.in) || noOut) anchor.type = kBrokenAnchor;
  if (closing_) anchor.out = FDMPOINT{};
  anchors_.push_back(anchor);
  broken_ = false;
  freshlyPlaced_ = true;
  state_ = kMoving;
  ShowGuidancePair(kPlacingGuidance,
                   anchors_.size() == 1 ? kFirstHandleOperation : kNextAnchorOperation);
  if (closing_) return FinishCurve(page);
  Preview(anchor.point);
  return 1;
}

int CBezierInputMode::StepBack() {
  if (IsIdle()) {
    if (!IsHostNotifyMode()) return 0;
    GetDocument()->EventState().swallowShortcutMenu = 1;
    GetDocument()->PostHostNotify(kCancelNotice);
    return 1;
  }
  GetDocument()->EventState().swallowShortcutMenu = 1;
  if (state_ == kMoving || (state_ == kDraggingHandle && anchors_.empty())) {
    if (state_ == kMoving) {
      pending_ = anchors_.back();
      anchors_.pop_back();
    }
    if (anchors_.empty()) {
      CancelGesture();
      return 1;
    }
    // The removed anchor is placed again by a press where the cursor is
    // put.
    MoveCursorTo(pending_.point);
    Preview(pending_.point);
    return 1;
  }
  if (state_ == kDraggingHandle && broken_) {
    pending_.out = Negated(pending_.in);
    broken_ = false;
    MoveCursorTo(Plus(pending_.point, pending_.out));
    Preview(pending_.point);
    return 1;
  }
  // The press of the pending anchor is undone.
  closing_ = broken_ = false;
  state_ = kMoving;
  MoveCursorTo(pending_.point);
  Preview(pending_.point);
  return 1;
}

void CBezierInputMode::Preview(FDMPOINT cursor) {
  std::vector<CurveAnchor> shown = anchors_;
  if (state_ == kMoving) {
    if (!shown.empty() && !Same(cursor, shown.back().point))
      shown.push_back(CurveAnchor{cursor, {}, {}, kSmoothAnchor});
  } else {
    shown.push_back(pending_);
  }
  curverecord::WriteAnchors(shown, curve_->GetRecord());
  Refresh(Overlay(kCurveOverlay));
  ShowCoordinates(curve_->GetRecord(), 0, keys_);
}

int CBezierInputMode::FinishCurve(int page) {
  if (IsIdle()) return 0;
  Refresh(Overlay(kCurveOverlay));
  EndFeedback();
  uint8_t* record = curve_->GetRecord();
  curve_->InitRecord(kCurveKind);
  // A single anchor makes no curve.
  if (anchors_.size() < 2) {
    anchors_.clear();
    closing_ = false;
    return HandOver(page, nullptr, 0);
  }
  curverecord::WriteAnchors(anchors_, record);
  if (closing_) curverecord::MarkClosed(record);
  curverecord::AppendPointTypes(anchors_, record);
  ApplyInputBorder(curve_.get());
  ClearDrawingFlags(record);
  SetLastInputPoint(anchors_.back().point);
  anchors_.clear();
  closing_ = false;
  if (IsFillOn()) {
    std::unique_ptr<CFigureObject> fill = MakeFill(record);
    return HandOver(page, fill.get(), 0);
  }
  return HandOver(page, curve_.get(), 0);
}
