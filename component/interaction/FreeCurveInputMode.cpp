/*
 * Collects anchors in set_ and rewrites the Bezier record from them as the user works. A press
 * starts a curve through BeginCurve or, on the last click, finishes it; further anchors are added
 * by the button's release. UpdateCurve does the work for adding, removing and tracking: Constrain
 * moves the point and decides whether the curve closes, Fit computes the newest handles, and
 * Preview shows the settled anchors plus the cursor. FinishCurve writes the final record without
 * the cursor and hands over the curve or its fill.
 */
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

constexpr int kCurveKind = static_cast<int>(shared::FigureKind::Bezier);
constexpr uint8_t kNonSmoothType = curverecord::kFirstNonSmoothType;
constexpr int kCurveDrawMode = 1;

bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }
FDMPOINT Plus(FDMPOINT a, FDMPOINT b) { return FDMPOINT{a.x + b.x, a.y + b.y}; }
FDMPOINT Minus(FDMPOINT a, FDMPOINT b) { return FDMPOINT{a.x - b.x, a.y - b.y}; }

// The three-anchor rule on (a, b, c): both handles of b, the in-handle of
// c and, when a is a corner, the out-handle of a. middleIn names the
// anchor whose in-handle faces a (b itself, unless b stands for the first
// anchor of a closing curve, whose in-handle is the closing anchor's).
void FitThree(CurveAnchor* a, CurveAnchor* b, CurveAnchor* c, CurveAnchor* middleIn = nullptr) {
  if (!middleIn) middleIn = b;
  const bool cornerBefore = a->type >= curverecord::kFirstNonSmoothType;
  // Anchors keep their handles as offsets, while ComputeSmoothHandles works on absolute points: an
  // anchor at (100, 50) with the out-handle (10, 0) goes in as (110, 50), and the results are
  // turned back by subtraction.
  SmoothHandleEntry entries[3] = {{a->point, Plus(a->point, a->out), Plus(b->point, middleIn->in)},
                                  {b->point, Plus(b->point, b->out), Plus(c->point, c->in)},
                                  {c->point}};
  ComputeSmoothHandles(entries, 2, cornerBefore);
  // A smooth a keeps the out-handle of its earlier fit; only a corner, which has no tangent to
  // keep, takes the new one.
  if (cornerBefore) a->out = Minus(entries[0].out, a->point);
  middleIn->in = Minus(entries[0].nextIn, b->point);
  b->out = Minus(entries[1].out, b->point);
  c->in = Minus(entries[1].nextIn, c->point);
}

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
  if (set_.size() == 1 && Same(p, set_[0].point)) return 1;
  UpdateCurve(keys, page, p, Action::kAdd);
  // The raw click, not the anchor that Constrain may have moved: a second press at the same place
  // is then recognised as finishing.
  lastClick_ = p;
  return 1;
}

int CFreeCurveInputMode::OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) {
  // A double click on the very first anchor must not finish a curve of one point.
  if (IsIdle() || set_.size() < 2) return 0;
  return BeginCurve(keys, page, FDMPOINT{x, y});
}

int CFreeCurveInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  if (IsIdle()) return BeginCurve(modifiers, page, p);
  // Enter on the last anchor adds no second anchor on top of it.
  if (!Same(p, set_.back().point)) UpdateCurve(modifiers, page, p, Action::kAdd);
  // UpdateCurve finishes the curve itself when Ctrl closes it, and it must not be finished twice.
  if (IsIdle()) return 1;
  lastClick_ = p;
  return FinishCurve(page);
}

int CFreeCurveInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  // One key stands for press and release: it starts or finishes like a press, and otherwise adds
  // an anchor like a release.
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
  // Removal sets this flag for the right button; no menu follows this key, so left set it would
  // swallow a later one.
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
  // The same count as in Constrain, so the closing cursor appears only when Ctrl would really
  // close the curve.
  if (key == VK_CONTROL && !(flags & kRepeatedKeyFlag) && !IsIdle() && set_.size() >= 3) {
    CEditPane* pane = GetDocument()->GetActiveViewPane();
    if (!pane) return 0;
    pane->SetCursorShape(kCloseCursor);
  }
  return CFigureInputMode::OnKeyDown(key, repeat, flags, page, x, y);
}

int CFreeCurveInputMode::OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x,
                                 int32_t y) {
  if (key == VK_CONTROL && !IsIdle()) {
    CEditPane* pane = GetDocument()->GetActiveViewPane();
    if (!pane) return 0;
    pane->SetCursorShape(kDrawingCursor);
  }
  return CFigureInputMode::OnKeyUp(key, repeat, flags, page, x, y);
}

bool CFreeCurveInputMode::GetSnapReference(POINT* reference) {
  if (IsIdle()) return false;
  *reference = POINT{set_.back().point.x, set_.back().point.y};
  return true;
}

int CFreeCurveInputMode::BeginCurve(UINT keys, int page, FDMPOINT point) {
  if (!IsIdle()) {
    if (!Same(point, lastClick_)) return 0;
    // A press on the last click finishes; while closing it adds the
    // closing anchor, which finishes.
    if (!closing_ || set_.size() < 3) return FinishCurve(page);
    UpdateCurve(keys, page, point, Action::kAdd);
    return 1;
  }
  GetSelectionManager()->HideSelectionOverlay();
  bool continued = false;
  const FDMPOINT start = StartPoint(keys, point, &continued);
  SetLastInputPoint(start);
  // The first anchor is a corner so that Fit, when the second arrives, takes its two-anchor
  // branch; the three-anchor branch would reach for an anchor before the first.
  set_ = Anchors{CurveAnchor{start, {}, {}, kCornerAnchor}};
  closing_ = false;
  closeKind_ = 0;
  curve_->InitRecord(kCurveKind);
  curverecord::WriteAnchors(set_, curve_->GetRecord());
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
  // Worked out anew on each call, so letting go of Ctrl before the click takes the closing back.
  // closeKind_ is 1 for a smooth junction and 2 for one that stays a corner.
  if ((keys & kCtrlKey) && set_.size() > 2) {
    *point = set_.front().point;
    closing_ = true;
    closeKind_ = (keys & kShiftKey) ? 2 : 1;
    return;
  }
  closing_ = false;
  closeKind_ = 0;
  GetDocument()->SnapPointToAngleStep(set_.back().point, point);
}

void CFreeCurveInputMode::Fit(Anchors* set) const {
  Anchors& a = *set;
  const size_t k = a.size() - 1;
  // Nothing before a corner shapes the segment after it, so two points are enough. Otherwise the
  // anchor two back is needed too, and refitting changes the handles of the middle one.
  if (a[k - 1].type >= kNonSmoothType) {
    SmoothHandleEntry entries[2] = {{a[k - 1].point}, {a[k].point}};
    ComputeSmoothHandles(entries, 1, false);
    a[k - 1].out = Minus(entries[0].out, a[k - 1].point);
    a[k].in = Minus(entries[0].nextIn, a[k].point);
    return;
  }
  FitThree(&a[k - 2], &a[k - 1], &a[k]);
}

void CFreeCurveInputMode::Preview(FDMPOINT cursor) {
  // A copy, because Fit also rewrites handles of the settled anchors before the cursor. A cursor
  // on the last anchor adds nothing, so no zero-length segment is fitted.
  Anchors preview = set_;
  if (!Same(cursor, preview.back().point)) {
    preview.push_back(CurveAnchor{cursor, {}, {}, kSmoothAnchor});
    Fit(&preview);
  }
  curverecord::WriteAnchors(preview, curve_->GetRecord());
  Refresh(Overlay(kCurveOverlay));
}

int CFreeCurveInputMode::UpdateCurve(UINT keys, int page, FDMPOINT point, Action action) {
  if (action == Action::kRemove) {
    GetDocument()->EventState().swallowShortcutMenu = 1;
    set_.pop_back();
    if (set_.empty()) {
      CancelGesture();
      return 1;
    }
    lastClick_ = set_.back().point;
    Constrain(keys, &point);
    Preview(point);
    if (set_.size() <= 2) GetDocument()->FireOperationGuidance(kFewAnchorsOperationGuidance);
  } else if (action == Action::kTrack) {
    Constrain(keys, &point);
    Preview(point);
  } else {
    Constrain(keys, &point);
    // The limit counts the closing anchor too: with 249 anchors set, the next click only beeps.
    if (static_cast<int>(set_.size()) + 1 > kMaxAnchors) {
      BeepForKind(kBeepDefault);
      return 1;
    }
    if (set_.size() + 1 > 2) GetDocument()->FireOperationGuidance(kManyAnchorsOperationGuidance);
    // While closing, Shift chooses the kind of junction instead.
    const bool corner = (keys & kShiftKey) && !closing_;
    set_.push_back(CurveAnchor{point, {}, {}, corner ? kCornerAnchor : kSmoothAnchor});
    Fit(&set_);
    if (closing_ && set_.size() >= 4) {
      if (closeKind_ == 1) {
        // The first anchor becomes smooth between the last anchor and
        // anchor 1.
        const size_t c = set_.size() - 1;
        // With anchors 0 to 3, where 3 lies on 0, this fits 2, 0 and 1, and the in-handle of the
        // junction goes to anchor 3.
        FitThree(&set_[c - 1], &set_[0], &set_[1], &set_[c]);
        set_[0].type = kSmoothAnchor;
        set_[c].type = kSmoothAnchor;
      } else {
        set_.back().type = kCornerAnchor;
      }
      return FinishCurve(page);
    }
    Preview(point);
  }
  ShowCoordinates(curve_->GetRecord(), 0, keys);
  return 1;
}

int CFreeCurveInputMode::FinishCurve(int page) {
  Refresh(Overlay(kCurveOverlay));
  EndFeedback();
  uint8_t* record = curve_->GetRecord();
  // Preview can leave the cursor in the record as an extra anchor, so the record is built again
  // from set_ alone.
  curve_->InitRecord(kCurveKind);
  curverecord::WriteAnchors(set_, record);
  if (closing_) curverecord::MarkClosed(record);
  curverecord::AppendPointTypes(set_, record, curverecord::ClosedEnds::kJunctionType);
  ApplyInputBorder(curve_.get());
  ClearDrawingFlags(record);
  SetLastInputPoint(set_.back().point);
  closing_ = false;
  if (IsFillOn()) {
    // fill dies on return, so HandOver must be done with the pointer by then; curve_ lives on with
    // the mode.
    std::unique_ptr<CFigureObject> fill = MakeFill(record);
    return HandOver(page, fill.get(), 0);
  }
  return HandOver(page, curve_.get(), 0);
}
