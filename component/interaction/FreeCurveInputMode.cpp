#include "interaction/FreeCurveInputMode.h"

#include "figures/FigureRecord.h"
#include "geometry/SmoothHandles.h"
#include "interaction/SelectionManager.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"
#include "shell/DravEvents.h"
#include "shell/services/UserFeedback.h"
#include "view/EditPane.h"

namespace {

using figures::kCountAt;
using figures::kLengthAt;
using figures::kListPointsAt;
using figures::kRecordPointBytes;

constexpr int kCurveKind = static_cast<int>(shared::FigureKind::Bezier);
constexpr UINT kRepeatedKeyFlag = 0x4000;
constexpr uint8_t kNonSmoothType = 16;
constexpr int kHandlePairBytes = 16;
// The closed marking of the second flag word: bits 8 and 10 set, 9 and 11
// clear.
constexpr uint16_t kClosedEndBits = 0x0500;
constexpr uint16_t kEndBitsMask = 0x0F00;
constexpr int kCurveDrawMode = 1;

bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }
FDMPOINT Plus(FDMPOINT a, FDMPOINT b) { return FDMPOINT{a.x + b.x, a.y + b.y}; }
FDMPOINT Minus(FDMPOINT a, FDMPOINT b) { return FDMPOINT{a.x - b.x, a.y - b.y}; }

}  // namespace

CFreeCurveInputMode::CFreeCurveInputMode(CDravDoc* document) : CFigureInputMode(document, 0) {}

CFreeCurveInputMode::~CFreeCurveInputMode() = default;

BOOL CFreeCurveInputMode::BeginMode() {
  curve_ = std::make_unique<CBezierFigure>();
  Bind(curve_.get());
  return CFigureInputMode::BeginMode();
}

int CFreeCurveInputMode::OnMouseMove(UINT keys, int page, int32_t x, int32_t y) {
  if (IsIdle()) return 0;
  UpdateCurve(keys, page, FDMPOINT{x, y}, Action::kTrack);
  return 1;
}

int CFreeCurveInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return BeginCurve(keys, page, FDMPOINT{x, y});
}

int CFreeCurveInputMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  if (IsIdle()) return 0;
  const FDMPOINT p{x, y};
  // The release of the press that placed the first anchor.
  if (set_.points.size() == 1 && Same(p, set_.points[0])) return 1;
  UpdateCurve(keys, page, p, Action::kAdd);
  lastClick_ = p;
  return 1;
}

int CFreeCurveInputMode::OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) {
  if (IsIdle() || set_.points.size() < 2) return 0;
  return BeginCurve(keys, page, FDMPOINT{x, y});
}

int CFreeCurveInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  if (IsIdle()) return BeginCurve(modifiers, page, p);
  // Enter on the last anchor adds no second anchor on top of it.
  if (!Same(p, set_.points.back())) UpdateCurve(modifiers, page, p, Action::kAdd);
  if (IsIdle()) return 1;
  lastClick_ = p;
  return FinishCurve(page);
}

int CFreeCurveInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  if (IsIdle() || Same(p, lastClick_)) return BeginCurve(modifiers, page, p);
  return OnLButtonUp(modifiers, page, x, y);
}

int CFreeCurveInputMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (!IsIdle()) return UpdateCurve(keys, page, FDMPOINT{x, y}, Action::kRemove);
  if (!IsHostNotifyMode()) return 0;
  GetDocument()->EventState().swallowShortcutMenu = 1;
  GetDocument()->PostHostNotify(kCancelNotice);
  return 1;
}

int CFreeCurveInputMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  const int result = IsIdle() ? 0 : UpdateCurve(modifiers, page, FDMPOINT{x, y}, Action::kRemove);
  GetDocument()->EventState().swallowShortcutMenu = 0;
  return result;
}

int CFreeCurveInputMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  int result = 0;
  if (!IsIdle()) {
    CancelGesture();
    result = 1;
  }
  GetDocument()->EventState().swallowShortcutMenu = 0;
  return result;
}

int CFreeCurveInputMode::OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x,
                                   int32_t y) {
  if (key == VK_CONTROL && !(flags & kRepeatedKeyFlag) && !IsIdle() && set_.points.size() >= 3) {
    CEditPane* pane = GetDocument()->GetActiveViewPane();
    if (!pane) return 0;
    pane->SetCursorShape(kCloseCursor);
  }
  return CFigureInputMode::OnKeyDown(key, repeat, flags, page, x, y);
}

int CFreeCurveInputMode::OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  if (key == VK_CONTROL && !IsIdle()) {
    CEditPane* pane = GetDocument()->GetActiveViewPane();
    if (!pane) return 0;
    pane->SetCursorShape(kDrawingCursor);
  }
  return CFigureInputMode::OnKeyUp(key, repeat, flags, page, x, y);
}

bool CFreeCurveInputMode::GetSnapReference(POINT* reference) {
  if (IsIdle()) return false;
  *reference = POINT{set_.points.back().x, set_.points.back().y};
  return true;
}

int CFreeCurveInputMode::BeginCurve(UINT keys, int page, FDMPOINT point) {
  if (!IsIdle()) {
    if (!Same(point, lastClick_)) return 0;
    // A press on the last click finishes; while closing it adds the
    // closing anchor, which finishes.
    if (!closing_ || set_.points.size() < 3) return FinishCurve(page);
    UpdateCurve(keys, page, point, Action::kAdd);
    return 1;
  }
  GetSelectionManager()->HideSelectionOverlay();
  bool continued = false;
  const FDMPOINT start = StartPoint(keys, point, &continued);
  SetLastInputPoint(start);
  set_ = Anchors{{start}, {Handles{}}, {kCornerAnchor}};
  closing_ = false;
  closeKind_ = 0;
  curve_->InitRecord(kCurveKind);
  WriteCurve(set_, curve_->GetRecord());
  DestroyOverlays();
  Overlay(kStartMarker) = MarkPoint(page, start);
  Overlay(kCurveOverlay) = ShowFigure(page, curve_.get(), kCurveDrawMode);
  state_ = kDrawing;
  lastClick_ = start;
  StartFeedback(kFewAnchorsOperationGuidance);
  if (continued) OnMouseMove(keys, page, point.x, point.y);
  return 1;
}

void CFreeCurveInputMode::Constrain(UINT keys, FDMPOINT* point) {
  if ((keys & kCtrlKey) && set_.points.size() > 2) {
    *point = set_.points.front();
    closing_ = true;
    closeKind_ = (keys & kShiftKey) ? 2 : 1;
    return;
  }
  closing_ = false;
  closeKind_ = 0;
  GetDocument()->SnapPointToAngleStep(set_.points.back(), point);
}

void CFreeCurveInputMode::Fit(Anchors* set) const {
  const size_t k = set->points.size() - 1;
  std::vector<FDMPOINT>& p = set->points;
  std::vector<Handles>& h = set->handles;
  if (set->types[k - 1] >= kNonSmoothType) {
    SmoothHandleEntry entries[2] = {{p[k - 1]}, {p[k]}};
    ComputeSmoothHandles(entries, 1, false);
    h[k - 1].out = Minus(entries[0].out, p[k - 1]);
    h[k].in = Minus(entries[0].nextIn, p[k]);
  } else {
    const bool cornerBefore = set->types[k - 2] >= kNonSmoothType;
    SmoothHandleEntry entries[3] = {{p[k - 2], Plus(p[k - 2], h[k - 2].out), Plus(p[k - 1], h[k - 1].in)},
                                    {p[k - 1], Plus(p[k - 1], h[k - 1].out), Plus(p[k], h[k].in)},
                                    {p[k]}};
    ComputeSmoothHandles(entries, 2, cornerBefore);
    if (cornerBefore) h[k - 2].out = Minus(entries[0].out, p[k - 2]);
    h[k - 1].in = Minus(entries[0].nextIn, p[k - 1]);
    h[k - 1].out = Minus(entries[1].out, p[k - 1]);
    h[k].in = Minus(entries[1].nextIn, p[k]);
  }
}

void CFreeCurveInputMode::Preview(FDMPOINT cursor) {
  Anchors preview = set_;
  if (!Same(cursor, preview.points.back())) {
    preview.points.push_back(cursor);
    preview.handles.push_back(Handles{});
    preview.types.push_back(kSmoothAnchor);
    Fit(&preview);
  }
  WriteCurve(preview, curve_->GetRecord());
  Refresh(Overlay(kCurveOverlay));
}

int CFreeCurveInputMode::UpdateCurve(UINT keys, int page, FDMPOINT point, Action action) {
  if (action == Action::kRemove) {
    GetDocument()->EventState().swallowShortcutMenu = 1;
    set_.points.pop_back();
    set_.handles.pop_back();
    set_.types.pop_back();
    if (set_.points.empty()) {
      CancelGesture();
      return 1;
    }
    lastClick_ = set_.points.back();
    Constrain(keys, &point);
    Preview(point);
    if (set_.points.size() <= 2) GetDocument()->FireOperationGuidance(kFewAnchorsOperationGuidance);
  } else if (action == Action::kTrack) {
    Constrain(keys, &point);
    Preview(point);
  } else {
    Constrain(keys, &point);
    if (static_cast<int>(set_.points.size()) + 1 > kMaxAnchors) {
      BeepForKind(kBeepDefault);
      return 1;
    }
    if (set_.points.size() + 1 > 2)
      GetDocument()->FireOperationGuidance(kManyAnchorsOperationGuidance);
    const bool corner = (keys & kShiftKey) && !closing_;
    set_.points.push_back(point);
    set_.handles.push_back(Handles{});
    set_.types.push_back(corner ? kCornerAnchor : kSmoothAnchor);
    Fit(&set_);
    if (closing_ && set_.points.size() >= 4) {
      if (closeKind_ == 1) {
        // The first anchor becomes smooth between the last anchor and
        // anchor 1.
        std::vector<FDMPOINT>& p = set_.points;
        std::vector<Handles>& h = set_.handles;
        const size_t c = p.size() - 1;
        const bool cornerBefore = set_.types[c - 1] >= kNonSmoothType;
        SmoothHandleEntry entries[3] = {{p[c - 1], Plus(p[c - 1], h[c - 1].out), Plus(p[c], h[c].in)},
                                        {p[0], Plus(p[0], h[0].out), Plus(p[1], h[1].in)},
                                        {p[1]}};
        ComputeSmoothHandles(entries, 2, cornerBefore);
        if (cornerBefore) h[c - 1].out = Minus(entries[0].out, p[c - 1]);
        h[c].in = Minus(entries[0].nextIn, p[c]);
        h[0].out = Minus(entries[1].out, p[0]);
        h[1].in = Minus(entries[1].nextIn, p[1]);
        set_.types[0] = kSmoothAnchor;
        set_.types[c] = kSmoothAnchor;
      } else {
        set_.types.back() = kCornerAnchor;
      }
      return FinishCurve(page);
    }
    Preview(point);
  }
  ShowCoordinates(curve_->GetRecord(), 0, keys);
  return 1;
}

void CFreeCurveInputMode::WriteCurve(const Anchors& set, uint8_t* record) {
  const size_t n = set.points.size();
  for (size_t i = 0; i < n; ++i)
    figures::PutRecordPoint(record + kListPointsAt + kRecordPointBytes * i, set.points[i]);
  uint8_t* pairs = record + kListPointsAt + kRecordPointBytes * n;
  for (size_t i = 0; i + 1 < n; ++i) {
    figures::PutRecordPoint(pairs + kHandlePairBytes * i, set.handles[i].out);
    figures::PutRecordPoint(pairs + kHandlePairBytes * i + kRecordPointBytes, set.handles[i + 1].in);
  }
  shared::PutU16LE(record + kCountAt, static_cast<uint16_t>(n));
  shared::PutU16LE(record + kLengthAt, static_cast<uint16_t>(24 * n + 2));
}

// One type byte per anchor follows the handle data when an interior anchor
// is not smooth. The end bytes come from the end bits of the second flag
// word; a closed curve's ends take the first anchor's type.
void CFreeCurveInputMode::AppendPointTypes(uint8_t* record) const {
  const size_t n = set_.points.size();
  bool marked = false;
  for (size_t i = 1; i + 1 < n; ++i) marked |= set_.types[i] >= kNonSmoothType;
  if (!marked) return;
  uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  std::vector<uint8_t> bytes(set_.types);
  if (style & kClosedBit) {
    bytes.front() = bytes.back() = set_.types.front();
  } else {
    bytes.front() = static_cast<uint8_t>((style >> 8) & 3);
    bytes.back() = static_cast<uint8_t>((style >> 10) & 3);
  }
  if (bytes.size() % 2) bytes.push_back(0);
  const uint16_t length = shared::ReadU16LE(record + kLengthAt);
  std::copy(bytes.begin(), bytes.end(), record + length);
  shared::PutU16LE(record + kLengthAt, static_cast<uint16_t>(length + bytes.size()));
  shared::PutU16LE(record + figures::kStyleAt, static_cast<uint16_t>(style | kTypeBytesBit));
}

int CFreeCurveInputMode::FinishCurve(int page) {
  Refresh(Overlay(kCurveOverlay));
  EndFeedback();
  uint8_t* record = curve_->GetRecord();
  curve_->InitRecord(kCurveKind);
  WriteCurve(set_, record);
  if (closing_) {
    uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
    style = static_cast<uint16_t>((style & ~kEndBitsMask) | kClosedEndBits | kClosedBit);
    shared::PutU16LE(record + figures::kStyleAt, style);
  }
  AppendPointTypes(record);
  ApplyInputBorder(curve_.get());
  ClearDrawingFlags(record);
  SetLastInputPoint(set_.points.back());
  closing_ = false;
  if (IsFillOn()) {
    std::unique_ptr<CFigureObject> fill = MakeFill(record);
    return HandOver(page, fill.get(), 0);
  }
  return HandOver(page, curve_.get(), 0);
}
