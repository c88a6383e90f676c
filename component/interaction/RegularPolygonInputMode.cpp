/*
 * Turns one drag into a regular polygon and hands it over as a closed polyline or as a fill. A
 * press goes to BeginPolygon, which sets up the work records and overlays; moves then rebuild the
 * vertices from the first point and the cursor, and the release goes to FinishPolygon. The side
 * count and placement are read at the press and hold for the whole drag. BeginMode has to run
 * first, as it creates the two figures the other methods write to.
 */
#include "interaction/RegularPolygonInputMode.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "bwfdm/FdmGeometry.h"
#include "figures/FigureRecord.h"
#include "interaction/SelectionManager.h"
#include "objectmodel/attributes/InputSetup.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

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
constexpr double kPi = std::numbers::pi;

// p moved by the offset, each coordinate truncated before it is added.
FDMPOINT Offset(FDMPOINT p, double dx, double dy) {
  // Truncation runs toward zero, so opposite offsets stay symmetrical: with p.x = 100, dx = 2.7
  // gives 102 and dx = -2.7 gives 98, whereas truncating the sum would give 97.
  return FDMPOINT{p.x + static_cast<int32_t>(dx), p.y + static_cast<int32_t>(dy)};
}

double Distance(FDMPOINT a, FDMPOINT b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

}  // namespace

// The arctangent works on absolute lengths, and the signs then pick the quadrant: dx = -1, dy = 1
// gives π - π/4 = 3π/4. A zero dx skips the division; a negative dy then gives 3π/2, and equal
// points give π/2.
double VectorAngleRadians(FDMPOINT p, FDMPOINT q) {
  const double dx = double(q.x) - p.x;
  const double dy = double(q.y) - p.y;
  const double b = dx == 0 ? kPi / 2 : std::atan(std::abs(dy) / std::abs(dx));
  if (dx >= 0 && dy >= 0) return b;
  if (dx < 0 && dy >= 0) return kPi - b;
  if (dx < 0) return kPi + b;
  return 2 * kPi - b;
}

CRegularPolygonInputMode::CRegularPolygonInputMode(CDravDoc* document)
    : CFigureInputMode(document, 0) {}

CRegularPolygonInputMode::~CRegularPolygonInputMode() = default;

BOOL CRegularPolygonInputMode::BeginMode() {
  line_ = std::make_unique<CLineFigure>();
  polygon_ = std::make_unique<CPolylineFigure>();
  Bind(line_.get());
  Bind(polygon_.get());
  return CFigureInputMode::BeginMode();
}

void CRegularPolygonInputMode::SetLine(FDMPOINT start, FDMPOINT end) {
  figures::PutRecordPoint(line_->GetRecord() + kLineFirstAt, start);
  figures::PutRecordPoint(line_->GetRecord() + kLineSecondAt, end);
}

int CRegularPolygonInputMode::OnMouseMove(UINT keys, int, int32_t x, int32_t y) {
  if (state_ != kDragging) return 0;
  FDMPOINT cursor{x, y};
  ConstrainPoint(keys, first_, &cursor);
  BuildVertices(keys, first_, cursor);
  SetLine(first_, cursor);
  Refresh(Overlay(kPolygonOverlay));
  Refresh(Overlay(kLineOverlay));
  return 1;
}

int CRegularPolygonInputMode::OnLButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  return BeginPolygon(keys, page, FDMPOINT{x, y});
}

int CRegularPolygonInputMode::OnLButtonUp(UINT keys, int page, int32_t x, int32_t y) {
  return state_ == kDragging ? FinishPolygon(keys, page, FDMPOINT{x, y}) : 0;
}

// The first press starts a polygon and the next one finishes it. The move has to come before
// FinishPolygon, which takes the vertices as they stand in the record and does not compute them
// from its point.
int CRegularPolygonInputMode::OnEnterKey(UINT modifiers, int page, int32_t x, int32_t y) {
  if (IsIdle()) return BeginPolygon(modifiers, page, FDMPOINT{x, y});
  OnMouseMove(modifiers, page, x, y);
  return FinishPolygon(modifiers, page, FDMPOINT{x, y});
}

int CRegularPolygonInputMode::OnSpaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEnterKey(modifiers, page, x, y);
}

int CRegularPolygonInputMode::OnRButtonDown(UINT keys, int page, int32_t x, int32_t y) {
  if (!IsIdle()) GetDocument()->EventState().swallowShortcutMenu = 1;
  return OnEscapeKey(keys, page, x, y);
}

int CRegularPolygonInputMode::OnBackspaceKey(UINT modifiers, int page, int32_t x, int32_t y) {
  return OnEscapeKey(modifiers, page, x, y);
}

// During a drag this cancels the gesture and returns 1; when idle it issues the cancel notice and
// returns 0.
int CRegularPolygonInputMode::OnEscapeKey(UINT, int, int32_t, int32_t) {
  if (IsIdle()) {
    NotifyHostUnlessInternal(kCancelNotice);
    return 0;
  }
  CancelGesture();
  return 1;
}

int CRegularPolygonInputMode::BeginPolygon(UINT keys, int page, FDMPOINT point) {
  if (!IsIdle()) return 0;
  GetSelectionManager()->HideSelectionOverlay();
  bool continued = false;
  const FDMPOINT start = StartPoint(keys, point, &continued);
  SetLastInputPoint(start);
  const CInputSetup* setup = GetDocument()->GetInputSetup();
  // A stored 2 becomes 3 and a stored 40 becomes 20.
  sides_ = std::clamp<int16_t>(setup->m_polygonSide, kMinSides, kMaxSides);
  byCentre_ = setup->m_boxMode != kByExtent;
  polygon_->InitRecord(kPolylineKind);
  uint8_t* record = polygon_->GetRecord();
  // The outline closes by repeating its first vertex, so 5 sides take 6 points.
  shared::PutU16LE(record + kCountAt, static_cast<uint16_t>(sides_ + 1));
  for (int i = 0; i <= sides_; ++i)
    figures::PutRecordPoint(record + kListPointsAt + kRecordPointBytes * i, start);
  shared::PutU16LE(record + kLengthAt,
                   static_cast<uint16_t>(kListPointsAt + kRecordPointBytes * (sides_ + 1)));
  const uint16_t kind = shared::ReadU16LE(record + figures::kKindWordAt);
  shared::PutU16LE(record + figures::kKindWordAt,
                   static_cast<uint16_t>((kind & ~0x0100) | kWorkKindBit));
  record[figures::kStyleAt + 1] = kPolygonStyleHigh;
  first_ = start;
  line_->InitRecord(kLineKind);
  shared::PutU16LE(line_->GetRecord() + kLengthAt, kLineBytes);
  SetLine(start, start);
  // FinishPolygon applies the border whether or not it was applied here.
  if (!IsSimpleDragOn()) ApplyInputBorder(polygon_.get());
  DestroyOverlays();
  Overlay(kStartMarker) = MarkPoint(page, start);
  Overlay(kPolygonOverlay) = ShowFigure(page, polygon_.get(), 1);
  Overlay(kLineOverlay) = ShowFigure(page, line_.get(), 1);
  state_ = kDragging;
  StartFeedback(kPolygonOperationGuidance);
  // OnMouseMove ignores calls outside kDragging, so state_ must be set before this draws the
  // polygon out to the given point.
  if (continued) OnMouseMove(keys, page, point.x, point.y);
  return 1;
}

// Each case is reduced to a centre m and a point q on the circle through the vertices; the loop
// then steps round that circle.
void CRegularPolygonInputMode::BuildVertices(UINT keys, FDMPOINT p, FDMPOINT q) {
  const int n = sides_;
  const bool ctrl = keys & kCtrlKey;
  const double half = kPi / n;
  FDMPOINT m = p;
  bool oddExtent = false;
  if (byCentre_) {
    // With Ctrl the cursor marks the middle of a side, which lies at cos(π/n) times the radius.
    // Dividing by the cosine reaches the vertex circle: for 4 sides, 100 becomes 141.
    if (ctrl) q = Offset(m, (q.x - m.x) / std::cos(half), (q.y - m.y) / std::cos(half));
  } else if (n % 2 == 1) {
    // The drag spans a vertex and the middle of the opposite side.
    oddExtent = true;
    const double a = VectorAngleRadians(p, q);
    // A vertex and the opposite side's middle are r + r * cos(π/n) apart. For 5 sides and a drag
    // of 1000, r is 1000 / 1.809, about 553.
    const double r = Distance(p, q) / (std::cos(half) + 1);
    if (ctrl) {
      m = Offset(q, -r * std::cos(a), -r * std::sin(a));
    } else {
      // Here p is a vertex, so the centre lies r along the drag, and q moves from the side's
      // middle out to the circle to give the radius below.
      m = Offset(p, r * std::cos(a), r * std::sin(a));
      q = Offset(m, r * std::cos(a), r * std::sin(a));
    }
  } else {
    m = FDMPOINT{(p.x + q.x) / 2, (p.y + q.y) / 2};
    if (ctrl) q = Offset(m, (q.x - m.x) / std::cos(half), (q.y - m.y) / std::cos(half));
  }
  const double r = Distance(m, q);
  double x = VectorAngleRadians(m, q);
  // When exactly one of the two holds, q points at the middle of a side, and the first vertex lies
  // half a step further round: 36 degrees for 5 sides. When both or neither hold, q is itself a
  // vertex.
  if (oddExtent != ctrl) x += half;
  uint8_t* record = polygon_->GetRecord();
  for (int i = 0; i <= n; ++i) {
    const double angle = x + 2 * kPi * i / n;
    figures::PutRecordPoint(record + kListPointsAt + kRecordPointBytes * i,
                            Offset(m, std::cos(angle) * r, std::sin(angle) * r));
  }
  // The last point is copied because its angle, a full turn on, may round to a neighbouring
  // coordinate and leave the outline open.
  figures::PutRecordPoint(record + kListPointsAt + kRecordPointBytes * n,
                          figures::ReadRecordPoint(record + kListPointsAt));
  ShowMeasuredPolygon(record, keys, {q, p, m});
}

void CRegularPolygonInputMode::ShowMeasuredPolygon(uint8_t* record, UINT keys,
                                                   const std::array<FDMPOINT, 3>& points) const {
  // The coordinate window measures the polygon from three points after the
  // vertices (the radius point, the first point and the centre). What lies
  // there (the line style's extension) is put back afterwards.
  uint8_t* after = record + kListPointsAt + kRecordPointBytes * (sides_ + 1);
  std::array<uint8_t, kRecordPointBytes * 3> kept{};
  std::copy(after, after + kept.size(), kept.begin());
  for (size_t i = 0; i < points.size(); ++i) {
    figures::PutRecordPoint(after + kRecordPointBytes * i, points[i]);
  }
  const uint16_t length = shared::ReadU16LE(record + kLengthAt);
  const uint16_t measured = static_cast<uint16_t>(after + kept.size() - record);
  // The larger value keeps a record that already reaches past the three points at its full length.
  // Length and bytes are both restored because FinishPolygon later hands over this same record.
  shared::PutU16LE(record + kLengthAt, std::max(length, measured));
  ShowCoordinates(record, sides_, keys);
  shared::PutU16LE(record + kLengthAt, length);
  std::copy(kept.begin(), kept.end(), after);
}

bool CRegularPolygonInputMode::IsTooSmall() const {
  uint8_t bounds[FDM_BOUNDS_BYTES] = {};
  FdmGetFigureBounds(GetDocument()->FigureStore(), polygon_->GetRecord(), bounds, 0);
  const int32_t width =
      shared::ReadI32LE(bounds + FDM_BOUNDS_RIGHT) - shared::ReadI32LE(bounds + FDM_BOUNDS_LEFT);
  const int32_t height =
      shared::ReadI32LE(bounds + FDM_BOUNDS_BOTTOM) - shared::ReadI32LE(bounds + FDM_BOUNDS_TOP);
  const int32_t least = MinimumDrawnSize();
  return std::abs(width) < least || std::abs(height) < least;
}

int CRegularPolygonInputMode::FinishPolygon(UINT keys, int page, FDMPOINT point) {
  if (IsIdle()) return BeginPolygon(keys, page, point);
  // The drag stays open with its record and overlays, so a later release or Enter can still finish
  // it.
  if (IsTooSmall()) return 0;
  EndFeedback();
  uint8_t* record = polygon_->GetRecord();
  ApplyInputBorder(polygon_.get());
  ClearDrawingFlags(record);
  // Read after the border is applied, since this bit decides whether the line style's extension
  // counts towards the length.
  const bool pattern = shared::ReadU16LE(record + figures::kStyleAt) & figures::kStyleUserLine;
  shared::PutU16LE(record + kLengthAt,
                   static_cast<uint16_t>(kListPointsAt + kRecordPointBytes * (sides_ + 1) +
                                         (pattern ? figures::kUserLineStyleBytes : 0)));
  SetLastInputPoint(point);
  if (IsFillOn()) {
    std::unique_ptr<CFigureObject> fill = MakeFill(record);
    return HandOver(page, fill.get(), 0);
  }
  return HandOver(page, polygon_.get(), 0);
}
