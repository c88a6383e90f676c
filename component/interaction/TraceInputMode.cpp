/*
 * Records the path of the pointer as a polyline and hands it over as a figure: the polyline
 * itself, a Bezier curve fitted to it, or a fill made from either. BeginTrace writes the first
 * point, AddTracePoint appends to the record, and FinishTrace completes its style and length
 * before CreateFigure. Mouse and keyboard handlers all lead into these steps. lastIndex_,
 * lastPoint_ and lastPixel_ describe the newest recorded point and must change together with the
 * polyline's record. BeginMode has to run first, as it makes the two figures the steps write to.
 */
#include "interaction/TraceInputMode.h"

#include "figures/BezierFigure.h"
#include "figures/FigureRecord.h"
#include "geometry/TraceSmoother.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/EditSetup.h"
#include "objectmodel/attributes/InputSetup.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/services/UserFeedback.h"
#include "view/EditPane.h"
#include "win/Input.h"
#include "win/Window.h"

namespace {

using figures::kCountAt;
using figures::kLengthAt;
using figures::kLineFirstAt;
using figures::kLineSecondAt;
using figures::kListPointsAt;
using figures::kRecordPointBytes;

constexpr int kPolylineKind = static_cast<int>(shared::FigureKind::Polyline);
constexpr int kLineKind = static_cast<int>(shared::FigureKind::Line);
constexpr int kCurveKind = static_cast<int>(shared::FigureKind::Bezier);
constexpr uint16_t kLineBytes = 32;
constexpr int kHiddenDrawMode = 0;
constexpr int kShownDrawMode = 2;

bool Same(FDMPOINT a, FDMPOINT b) { return a.x == b.x && a.y == b.y; }

}  // namespace

// Auto scroll is off for as long as the mode object lives. The old value is kept for the
// destructor, which skips a null document just as this does.
CTraceInputMode::CTraceInputMode(CDravDoc* document, int32_t style)
    : CFigureInputMode(document, style) {
  if (!document) return;
  ProgramSettings& settings = document->GetApp()->MutableSettings();
  savedAutoScroll_ = settings.autoScroll;
  settings.autoScroll = 0;
}

CTraceInputMode::~CTraceInputMode() {
  if (GetDocument()) GetDocument()->GetApp()->MutableSettings().autoScroll = savedAutoScroll_;
}

BOOL CTraceInputMode::BeginMode() {
  segment_ = std::make_unique<CLineFigure>();
  polyline_ = std::make_unique<CPolylineFigure>();
  Bind(segment_.get());
  Bind(polyline_.get());
  return CFigureInputMode::BeginMode();
}

// Without an active pane the result is false and pixel stays untouched, so callers that ignore the
// result keep their previous pixel.
bool CTraceInputMode::ToClient(FDMPOINT point, POINT* pixel) const {
  CEditPane* pane = GetDocument()->GetActiveViewPane();
  if (!pane) return false;
  *pixel = POINT{pane->DocToClientX(point.x), pane->DocToClientY(point.y)};
  return true;
}

// SetCursorPos takes screen coordinates, hence the second conversion. The pane is not tested again
// because ToClient has already found it.
void CTraceInputMode::MoveCursorTo(FDMPOINT point) const {
  POINT pixel{};
  if (!ToClient(point, &pixel)) return;
  ClientToScreen(GetDocument()->GetActiveViewPane()->m_hWnd, &pixel);
  SetCursorPos(pixel.x, pixel.y);
}

void CTraceInputMode::SetSegment(FDMPOINT start, FDMPOINT end) {
  figures::PutRecordPoint(segment_->GetRecord() + kLineFirstAt, start);
  figures::PutRecordPoint(segment_->GetRecord() + kLineSecondAt, end);
}

int CTraceInputMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  return AddTracePoint(keys, FDMPOINT{x, y}, false);
}

int CTraceInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return BeginTrace(keys, page, FDMPOINT{x, y});
}

// A first click leaves the trace open, and the press of the next click does nothing because
// BeginTrace refuses while one runs. It is that click's release that ends the trace here.
int CTraceInputMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return state_ == kTracing ? FinishTrace(keys, page, FDMPOINT{x, y}) : 0;
}

int CTraceInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  const FDMPOINT p{x, y};
  if (IsIdle()) return BeginTrace(modifiers, page, p);
  // AddTracePoint also returns 1 for a point it drops as too near or beyond the limit, so the
  // trace still finishes then.
  if (AddTracePoint(modifiers, p, false) != 1) return 0;
  return FinishTrace(modifiers, page, p);
}

int CTraceInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEnterKey(modifiers, page, x, y);
}

int CTraceInputMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  // Tested before OnEscapeKey, which cancels the running trace.
  if (!IsIdle()) GetDocument()->EventState().swallowShortcutMenu = 1;
  return OnEscapeKey(keys, page, x, y);
}

int CTraceInputMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEscapeKey(modifiers, page, x, y);
}

// The host hears of Esc also when no trace was running.
int CTraceInputMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (IsIdle()) {
    NotifyHostUnlessInternal(kCancelNotice);
    return 0;
  }
  CancelGesture();
  return 1;
}

bool CTraceInputMode::GetSnapReference(POINT* reference) {
  if (IsIdle()) return false;
  *reference = POINT{lastPoint_.x, lastPoint_.y};
  return true;
}

int CTraceInputMode::BeginTrace(UINT keys, int page, FDMPOINT point) {
  if (!IsIdle()) return 0;
  GetSelectionManager()->HideSelectionOverlay();
  bool continued = false;
  const FDMPOINT start = StartPoint(keys, point, &continued);
  if (continued) MoveCursorTo(start);
  segment_->InitRecord(kLineKind);
  polyline_->InitRecord(kPolylineKind);
  // While the trace runs, the last input point is its start; AddTracePoint reads it back to close
  // the trace.
  SetLastInputPoint(start);
  GetSelectionManager()->ClearSlot(CSelectionManager::kSpecialTargetSlot);
  PickStyleTargets(page, start, style_);
  uint8_t* record = polyline_->GetRecord();
  figures::PutRecordPoint(record + kListPointsAt, start);
  shared::PutU16LE(record + kCountAt, 1);
  shared::PutU16LE(record + kLengthAt, static_cast<uint16_t>(kListPointsAt + kRecordPointBytes));
  shared::PutU16LE(segment_->GetRecord() + kLengthAt, kLineBytes);
  SetSegment(start, start);
  DestroyOverlays();
  Overlay(kStartMarker) = MarkPoint(page, start);
  Overlay(kPolylineOverlay) = ShowFigure(page, polyline_.get(), 1);
  Overlay(kSegmentOverlay) = ShowFigure(page, segment_.get(), kHiddenDrawMode);
  lastPoint_ = start;
  lastIndex_ = 0;
  ToClient(start, &lastPixel_);
  state_ = kTracing;
  StartFeedback(kTracingOperationGuidance, false, kNoGuidance);
  return 1;
}

// Returns 0 only when no trace runs; a dropped point still counts as handled. forced skips the
// distance test, so that a short trace can get its second point.
int CTraceInputMode::AddTracePoint(UINT keys, FDMPOINT point, bool forced) {
  if (state_ != kTracing) return 0;
  if (!forced) {
    POINT pixel{};
    if (ToClient(point, &pixel)) {
      const int dx = pixel.x - lastPixel_.x;
      const int dy = pixel.y - lastPixel_.y;
      // The distance is measured from the last recorded point, not the last mouse position, so
      // slow movement adds up until a point is taken. Both sides are squared: 3 pixels across and
      // 4 down compare as 25.
      if (dx * dx + dy * dy < kMinPixelDistanceSquared) return 1;
    }
  }
  // Indexes run from 0 to kMaxPoints - 1. Once the last is used, further points are dropped with a
  // beep and the trace stays open.
  if (lastIndex_ >= kMaxPoints - 1) {
    BeepForKind(kBeepDefault);
    return 1;
  }
  ++lastIndex_;
  // Ctrl after the third point closes the trace onto its start.
  if ((keys & kCtrlKey) && lastIndex_ > 2) {
    point = LastInputPoint();
    MoveCursorTo(point);
  }
  // The segment's old end becomes its new start, so it spans the newest step of the path.
  SetSegment(figures::ReadRecordPoint(segment_->GetRecord() + kLineSecondAt), point);
  uint8_t* record = polyline_->GetRecord();
  // Index, count and length move in step: for lastIndex_ 3 the point goes into the fourth place,
  // the count becomes 4 and the length covers four points.
  figures::PutRecordPoint(record + kListPointsAt + kRecordPointBytes * lastIndex_, point);
  shared::PutU16LE(record + kCountAt, static_cast<uint16_t>(lastIndex_ + 1));
  shared::PutU16LE(record + kLengthAt,
                   static_cast<uint16_t>(kListPointsAt + kRecordPointBytes * (lastIndex_ + 1)));
  lastPoint_ = point;
  ToClient(point, &lastPixel_);
  Refresh(Overlay(kSegmentOverlay));
  Refresh(Overlay(kPolylineOverlay));
  return 1;
}

int CTraceInputMode::FinishTrace(UINT keys, int page, FDMPOINT point) {
  if (IsIdle()) return BeginTrace(keys, page, point);
  // A click without movement leaves the trace open: the path of the
  // following movement is recorded up to the next click.
  if (lastIndex_ == 0 &&
      Same(figures::ReadRecordPoint(segment_->GetRecord() + kLineFirstAt), point))
    return 0;
  // The pointer moved, but too little for AddTracePoint to record it. Forcing the point gives the
  // polyline its second one. With more points recorded, the release point is not added and the
  // trace ends at lastPoint_.
  if (lastIndex_ == 0) AddTracePoint(keys, point, true);
  Refresh(Overlay(kSegmentOverlay));
  EndFeedback();
  PickStyleTargets(page, point, style_);
  uint8_t* record = polyline_->GetRecord();
  ApplyInputBorder(polyline_.get());
  ClearDrawingFlags(record);
  uint16_t style = shared::ReadU16LE(record + figures::kStyleAt);
  style = static_cast<uint16_t>((style & ~kTraceClearedBit) | kTraceMarkBits);
  shared::PutU16LE(record + figures::kStyleAt, style);
  const bool pattern = style & figures::kStyleUserLine;
  // The length is written again because a style with the user line bit needs kUserLineStyleBytes
  // after the points.
  shared::PutU16LE(record + kLengthAt,
                   static_cast<uint16_t>(kListPointsAt + kRecordPointBytes * (lastIndex_ + 1) +
                                         (pattern ? figures::kUserLineStyleBytes : 0)));
  SetLastInputPoint(lastPoint_);
  return CreateFigure(page);
}

// Fills the fitting settings from the edit and input setups and stores them in the document before
// converting, where they remain afterwards. Returns false, with nothing stored, when the settings
// or either setup are not available.
bool CTraceInputMode::FitCurve(uint8_t* buffer) {
  CDravDoc* document = GetDocument();
  TraceSettingsRecord fitting;
  if (!document->GetTraceSettings(&fitting)) return false;
  const CEditSetup* edit = document->GetEditSetup();
  const CInputSetup* input = document->GetInputSetup();
  if (!edit || !input) return false;
  // The setups count these two from 1 and the fitting record from 0, so a join mode of 1 becomes
  // unit mode 0.
  fitting.unitMode = static_cast<int16_t>(edit->m_joinMode - 1);
  fitting.secondMode = static_cast<int16_t>(edit->m_joinArea - 1);
  fitting.precision = input->SelectTracePrecise();
  fitting.smoothness = input->SelectTraceSmooth();
  fitting.length = input->SelectTraceLength();
  document->SetTraceSettings(fitting);
  return polyline_->ToBezierInto(buffer, nullptr);
}

int CTraceInputMode::CreateFigure(int page) {
  const CInputSetup* input = GetDocument()->GetInputSetup();
  const bool fitted = input && input->SelectTraceData() == kFittedCurve;
  std::unique_ptr<CBezierFigure> curve;
  if (fitted) {
    auto buffer = std::make_unique<uint8_t[]>(TraceSmoother::kRecordCapacity);
    curve = std::make_unique<CBezierFigure>();
    Bind(curve.get());
    curve->InitRecord(kCurveKind);
    // A failed fit hands over no figure; the polyline does not take the curve's place.
    if (!FitCurve(buffer.get()) || !curve->SetRecord(buffer.get()))
      return HandOver(page, nullptr, 0);
  }
  CFigureObject* outline = curve ? static_cast<CFigureObject*>(curve.get()) : polyline_.get();
  // With style 0 and filling on, only the fill made from the outline's record is handed over, not
  // the outline.
  if (style_ == 0 && IsFillOn()) {
    std::unique_ptr<CFigureObject> fill = MakeFill(outline->GetRecord());
    return HandOver(page, fill.get(), 0);
  }
  return HandOver(page, outline, style_);
}
