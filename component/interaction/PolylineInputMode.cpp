/*
 * Collects a polyline vertex by vertex in two figure records: one holds the vertices placed so
 * far, the other a segment from the last vertex to the cursor. The mouse and key handlers reduce
 * their input to the same few steps, BeginPolyline, TrackSegment, AddVertex, RemoveLastVertex and
 * FinishPolyline. count_ has to agree with the count and length words in the vertex record, and an
 * overlay is redrawn after its record has changed. FinishPolyline completes the style and length
 * words before HandOver receives the figure.
 */
#include "interaction/PolylineInputMode.h"

#include "bwfdm/FdmGeometry.h"
#include "figures/FigureRecord.h"
#include "interaction/ModeOverlayManager.h"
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
using figures::kLineFirstAt;
using figures::kLineSecondAt;
using figures::kListPointsAt;
using figures::kRecordPointBytes;

constexpr int kPolylineKind = static_cast<int>(shared::FigureKind::Polyline);
constexpr int kLineKind = static_cast<int>(shared::FigureKind::Line);
constexpr uint16_t kLineBytes = 32;
constexpr uint16_t kDrawingStyleBits = 0x0300;
constexpr int kPolylineDrawMode = 2;
constexpr int kSegmentDrawMode = 0;

bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

CPolylineInputMode::CPolylineInputMode(CDravDoc* document, int32_t style)
    : CFigureInputMode(document, style) {}

CPolylineInputMode::~CPolylineInputMode() = default;

// The mode owns both figures and binds them by raw pointer, so they have to exist before the base
// class starts the mode.
BOOL CPolylineInputMode::BeginMode() {
  polyline_ = std::make_unique<CPolylineFigure>();
  segment_ = std::make_unique<CLineFigure>();
  Bind(polyline_.get());
  Bind(segment_.get());
  if (GetSelectionManager()) GetDocument()->FireOperationGuidance(kIdleOperationGuidance);
  return CFigureInputMode::BeginMode();
}

// Reads straight from the record without a range check, so callers keep index between 0 and the
// last point written.
FDMPOINT CPolylineInputMode::Vertex(int index) {
  return figures::ReadRecordPoint(polyline_->GetRecord() + kListPointsAt +
                                  kRecordPointBytes * index);
}

// Keeps the record's own count and byte length in step. The length covers the header up to
// kListPointsAt plus the points, without the user line style bytes that FinishPolyline may add.
void CPolylineInputMode::SetVertexCount(int count) {
  uint8_t* record = polyline_->GetRecord();
  shared::PutU16LE(record + kCountAt, static_cast<uint16_t>(count));
  shared::PutU16LE(record + kLengthAt,
                   static_cast<uint16_t>(kListPointsAt + kRecordPointBytes * count));
}

FDMPOINT CPolylineInputMode::SegmentStart() {
  return figures::ReadRecordPoint(segment_->GetRecord() + kLineFirstAt);
}
FDMPOINT CPolylineInputMode::SegmentEnd() {
  return figures::ReadRecordPoint(segment_->GetRecord() + kLineSecondAt);
}
void CPolylineInputMode::SetSegment(FDMPOINT start, FDMPOINT end) {
  figures::PutRecordPoint(segment_->GetRecord() + kLineFirstAt, start);
  figures::PutRecordPoint(segment_->GetRecord() + kLineSecondAt, end);
}

void CPolylineInputMode::Redraw(CModeOverlay* overlay) { Refresh(overlay); }

int CPolylineInputMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  FDMPOINT p{x, y};
  return TrackSegment(keys, &p);
}

int CPolylineInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return BeginPolyline(keys, page, FDMPOINT{x, y});
}

// The press that starts the polyline sets the first vertex; each later vertex comes from a
// release. Dragging away from the first press therefore places the second vertex as well.
int CPolylineInputMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return state_ == kCollecting ? AddVertex(keys, page, FDMPOINT{x, y}) : 0;
}

// Adds no vertex itself: the release of the first click has already placed it.
int CPolylineInputMode::OnLButtonDblClk(UINT keys, int page, int32_t x, int32_t y) {
  if (state_ != kCollecting || count_ < 2) return 0;
  return FinishPolyline(keys, page, FDMPOINT{x, y});
}

int CPolylineInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  if (IsIdle()) return BeginPolyline(modifiers, page, p);
  // AddVertex may already have finished the polyline when the point lies on the last vertex, so
  // the idle test keeps FinishPolyline from starting a new one. At the vertex limit AddVertex
  // still answers 1, and Enter finishes with the vertices there are.
  if (AddVertex(modifiers, page, p) != 1 || IsIdle()) return 0;
  return FinishPolyline(modifiers, page, p);
}

int CPolylineInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  return IsIdle() ? BeginPolyline(modifiers, page, p) : AddVertex(modifiers, page, p);
}

int CPolylineInputMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  // Tested before the removal, because taking away the only vertex cancels the gesture.
  if (!IsIdle()) GetDocument()->EventState().swallowShortcutMenu = 1;
  return RemoveLastVertex(keys, page, FDMPOINT{x, y});
}

int CPolylineInputMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return RemoveLastVertex(modifiers, page, FDMPOINT{x, y});
}

int CPolylineInputMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (IsIdle()) return 0;
  CancelGesture();
  return 1;
}

int CPolylineInputMode::OnKeyDown(UINT key, UINT repeat, UINT flags, int page, int32_t x,
                                  int32_t y) {
  // The snap cursor appears only when Constrain would really snap, which takes more than two
  // vertices. Auto-repeated key messages are passed over.
  if (key == VK_CONTROL && !(flags & kRepeatedKeyFlag) && count_ > 2 && !IsIdle()) {
    CEditPane* pane = GetDocument()->GetActiveViewPane();
    if (!pane) return 0;
    pane->SetCursorShape(kVertexSnapCursor);
  }
  return CFigureInputMode::OnKeyDown(key, repeat, flags, page, x, y);
}

int CPolylineInputMode::OnKeyUp(UINT key, UINT repeat, UINT flags, int page, int32_t x, int32_t y) {
  if (key == VK_CONTROL && !IsIdle()) {
    CEditPane* pane = GetDocument()->GetActiveViewPane();
    if (!pane) return 0;
    pane->SetCursorShape(kDrawingCursor);
  }
  return CFigureInputMode::OnKeyUp(key, repeat, flags, page, x, y);
}

bool CPolylineInputMode::GetSnapReference(POINT* reference) {
  if (IsIdle()) return false;
  *reference = POINT{anchor_.x, anchor_.y};
  return true;
}

// Starts a gesture when idle. During one, a press counts only if the segment has collapsed onto
// the last vertex and there are at least two vertices; otherwise it answers 0 and the release does
// the work.
int CPolylineInputMode::BeginPolyline(UINT keys, int page, FDMPOINT point) {
  if (!IsIdle()) {
    // A press on the last vertex finishes.
    if (Same(SegmentStart(), SegmentEnd()) && count_ >= 2) return FinishPolyline(keys, page, point);
    return 0;
  }
  GetSelectionManager()->HideSelectionOverlay();
  bool continued = false;
  // StartPoint may return another point than the one pressed and reports that through continued.
  const FDMPOINT start = StartPoint(keys, point, &continued);
  SetLastInputPoint(start);
  GetSelectionManager()->ClearSlot(CSelectionManager::kSpecialTargetSlot);
  PickStyleTargets(page, start, style_);
  polyline_->InitRecord(kPolylineKind);
  figures::PutRecordPoint(polyline_->GetRecord() + kListPointsAt, start);
  SetVertexCount(1);
  segment_->InitRecord(kLineKind);
  shared::PutU16LE(segment_->GetRecord() + kLengthAt, kLineBytes);
  // The segment starts with no length, its fixed end on the first vertex; tracking moves only the
  // other end.
  SetSegment(start, start);
  DestroyOverlays();
  Overlay(kStartMarker) = MarkPoint(page, start);
  Overlay(kPolylineOverlay) = ShowFigure(page, polyline_.get(), 1);
  Overlay(kSegmentOverlay) = ShowFigure(page, segment_.get(), 1);
  Redraw(Overlay(kPolylineOverlay));
  lastPress_ = anchor_ = start;
  state_ = kCollecting;
  count_ = 1;
  StartFeedback(kFewVerticesOperationGuidance);
  // Stretches the segment from the substituted start to the real pointer position. This has to
  // follow the change to kCollecting, since TrackSegment ignores moves in other states.
  if (continued) OnMouseMove(keys, page, point.x, point.y);
  return 1;
}

// The vertex snap comes second and replaces the point, so it wins over the angle constraint.
void CPolylineInputMode::Constrain(UINT keys, FDMPOINT* point) {
  ConstrainPoint(keys, SegmentStart(), point);
  if ((keys & kCtrlKey) && count_ > 2) SnapToVertex(point);
}

// Writes the constrained position back through point. The segment's start stays as it is, so
// tracking can be repeated for the same vertex.
int CPolylineInputMode::TrackSegment(UINT keys, FDMPOINT* point) {
  if (state_ != kCollecting) return 0;
  Constrain(keys, point);
  const FDMPOINT start = SegmentStart();
  SetSegment(start, *point);
  // The snap reference moves on only once the cursor leaves the last pressed point. After A and
  // then B are placed, anchor_ stays A while the pointer rests on B and becomes B with the first
  // move away.
  if (!Same(*point, lastPress_)) anchor_ = start;
  Redraw(Overlay(kSegmentOverlay));
  ShowCoordinates(segment_->GetRecord(), 0, keys);
  return 1;
}

// The last two vertices are never targets, so that the closing segment
// cannot collapse; of equal distances the first vertex wins.
void CPolylineInputMode::SnapToVertex(FDMPOINT* point) {
  const int count = shared::ReadU16LE(polyline_->GetRecord() + kCountAt);
  if (count <= 2) return;
  int best = 0;
  int bestLength = 0;
  // With five vertices the candidates are 0, 1 and 2; with three only vertex 0 is left. There is
  // no distance limit, so the nearest candidate is taken however far away it is.
  for (int i = 0; i <= count - 3; ++i) {
    const FDMPOINT v = Vertex(i);
    const int length = FdmVectorLength(v.x - point->x, v.y - point->y);
    if (i == 0 || length < bestLength) {
      best = i;
      bestLength = length;
    }
  }
  *point = Vertex(best);
}

int CPolylineInputMode::AddVertex(UINT keys, int page, FDMPOINT point) {
  // The release of the opening press lands on the start point and must not add a second vertex
  // there.
  if (count_ == 1 && Same(point, LastInputPoint())) return 0;
  // Tracking works on a copy, so point is still the raw input when lastPress_ is set below.
  FDMPOINT tracked = point;
  if (!TrackSegment(keys, &tracked)) return 0;
  if (count_ >= kMaxVertices) {
    BeepForKind(kBeepDefault);
    return 1;
  }
  lastPress_ = point;
  Constrain(keys, &point);
  // A point on the last vertex is not stored again: it finishes the plain type and is ignored for
  // the others.
  if (Same(point, SegmentStart()) && count_ > 1) {
    if (GetDocument()->GetInputModeType() == kPlainPolylineType)
      return FinishPolyline(keys, page, point);
    return 0;
  }
  // The new vertex becomes the start of the next segment, which has no length until the cursor
  // moves.
  SetSegment(point, point);
  Redraw(Overlay(kSegmentOverlay));
  // count_ is still the old count here and so the index of the first free place: with three
  // vertices the new one goes to index 3, and the count then becomes 4.
  figures::PutRecordPoint(polyline_->GetRecord() + kListPointsAt + kRecordPointBytes * count_,
                          point);
  ++count_;
  SetVertexCount(count_);
  Redraw(Overlay(kPolylineOverlay));
  if (count_ > 2) GetDocument()->FireOperationGuidance(kManyVerticesOperationGuidance);
  return 1;
}

// Ends the polyline at the last stored vertex; point only serves to pick the style targets and is
// not added.
int CPolylineInputMode::FinishPolyline(UINT keys, int page, FDMPOINT point) {
  if (IsIdle()) return BeginPolyline(keys, page, point);
  PickStyleTargets(page, point, style_);
  EndFeedback();
  uint8_t* record = polyline_->GetRecord();
  SetVertexCount(count_);
  ApplyInputBorder(polyline_.get());
  ClearDrawingFlags(record);
  uint16_t style = shared::ReadU16LE(record + figures::kStyleAt) & ~kDrawingStyleBits;
  style &= ~(kClosedBit | kOpenEndBit);
  // Coinciding ends alone do not close the figure, Ctrl must be down as well. A, B, C, A has count
  // 4, and vertex 3 equals vertex 0, so it is closed with Ctrl and stays open without.
  if ((keys & kCtrlKey) && count_ > 2 && Same(Vertex(count_ - 1), Vertex(0))) style |= kClosedBit;
  shared::PutU16LE(record + figures::kStyleAt, style);
  const bool pattern = style & figures::kStyleUserLine;
  // The length is written again because a user line style takes extra bytes behind the points, and
  // whether there is one is known only from the final style word.
  shared::PutU16LE(record + kLengthAt,
                   static_cast<uint16_t>(kListPointsAt + kRecordPointBytes * count_ +
                                         (pattern ? figures::kUserLineStyleBytes : 0)));
  SetLastInputPoint(Vertex(count_ - 1));
  if (style_ == 0 && count_ > 2 && IsFillOn()) {
    // The local pointer keeps ownership, so the fill exists only until HandOver returns.
    std::unique_ptr<CFigureObject> fill = MakeFill(record);
    return HandOver(page, fill.get(), 0);
  }
  return HandOver(page, polyline_.get(), style_);
}

// Steps back by one vertex. When idle it does nothing but, in host notify mode, report a cancel to
// the host.
int CPolylineInputMode::RemoveLastVertex(UINT, int, FDMPOINT cursor) {
  if (IsIdle()) {
    if (!IsHostNotifyMode()) return 0;
    GetDocument()->EventState().swallowShortcutMenu = 1;
    GetDocument()->PostHostNotify(kCancelNotice);
    return 1;
  }
  --count_;
  if (count_ == 0) {
    CancelGesture();
    return 1;
  }
  // From A, B, C the count drops to 2 and the segment now runs from B to the cursor. The bytes of
  // C stay behind the counted points until the next vertex overwrites them.
  const FDMPOINT last = Vertex(count_ - 1);
  SetSegment(last, cursor);
  Redraw(Overlay(kSegmentOverlay));
  SetVertexCount(count_);
  ShowCoordinates(segment_->GetRecord(), 0, 0);
  anchor_ = last;
  Redraw(Overlay(kPolylineOverlay));
  // The counterpart of the test in AddVertex: at two vertices or fewer the Ctrl snap is no longer
  // available, and the guidance changes back.
  if (count_ <= 2) GetDocument()->FireOperationGuidance(kFewVerticesOperationGuidance);
  return 1;
}
