/*
 * Lays out a rounded rectangle as four lines and four quarter arcs and keeps its radius editable
 * once they are one curve. BeginShape appends the pieces in a fixed order and takes the radius
 * from the input setup; FitToRect relies on that order, limits the radius to the frame and writes
 * the geometry. FinishShape joins the pieces if the setup asks for it, and only that form gets a
 * block. Later edits go through RebuildOutline, which repeats the work on a temporary figure and
 * copies the curve points back.
 */
#include "figures/RoundRectangleFigure.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "objectmodel/attributes/Border.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CRoundRectangleFigure, CSpecialFigure)

namespace {

constexpr int kSides = 4;
constexpr int kFirstArcChild = kSides;
constexpr int kChildren = 2 * kSides;
constexpr uint16_t kLineBytes = 32;
constexpr uint16_t kArcBytes = 34;
constexpr int kArcCentreAt = 16;
constexpr int kArcRadiusXAt = 24;
constexpr int kArcRadiusYAt = 26;
constexpr uint16_t kArcStyle = 0x0100;
// The frame limits the radius to half its shorter side less this margin,
// or to the margin itself once that half is below the smallest radius.
constexpr int32_t kRadiusMargin = 10;
constexpr int32_t kMinRebuildExtent = 20;
// Bytes of a Bezier's points behind its count: 8 per anchor and 16 per
// segment.
constexpr int kBezierPointsAt = figures::kListPointsAt;
// A curve of n anchors has n - 1 segments: 9 anchors take 72 + 128 = 200 bytes. Zero anchors would
// give -16, so RebuildOutline tests the count first.
int BezierPointBytes(int anchors) { return 24 * anchors - 16; }

struct Segment {
  FDMPOINT first;
  FDMPOINT second;
};

int Sign(int64_t v) { return (v > 0) - (v < 0); }

}  // namespace

// Without an input setup the figure counts as joined.
int16_t CRoundRectangleFigure::RoundRectangleData() const {
  const CInputSetup* setup = InputSetup();
  return setup ? setup->m_roundRectangleData : kJoinedData;
}

int CRoundRectangleFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  requestedRadius_ = setup->m_roundCornerLength;
  uint8_t* child = ChildScratch();
  for (int i = 0; i < kSides; ++i) {
    InitChildRecord(child, static_cast<int>(FigureKind::Line));
    shared::PutU16LE(child + figures::kLengthAt, kLineBytes);
    figures::PutRecordPoint(child + figures::kLineFirstAt, start);
    figures::PutRecordPoint(child + figures::kLineSecondAt, start);
    if (!AppendNewChild(child)) return 0;
  }
  for (int i = 0; i < kSides; ++i) {
    InitChildRecord(child, static_cast<int>(FigureKind::Circle));
    shared::PutU16LE(child + figures::kLengthAt, kArcBytes);
    shared::PutU16LE(child + figures::kStyleAt, kArcStyle);
    figures::PutRecordPoint(child + kArcCentreAt, start);
    std::fill(child + kArcRadiusXAt, child + kArcBytes, uint8_t{0});
    if (!AppendNewChild(child)) return 0;
  }
  return 1;
}

int CRoundRectangleFigure::BuildFromValues(FDMPOINT p1, FDMPOINT p2, int,
                                           const std::array<double, 3>&,
                                           const std::array<int32_t, 4>& integers) {
  if (!BeginShape(p1)) return 0;
  // Has to follow BeginShape, which loads the input setup's radius.
  requestedRadius_ = integers[0];
  return FinishShape(p1, p2);
}

int CRoundRectangleFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  if (ChildCount() < kChildren) return 0;
  // A joined outline no longer has these pieces, so it is refused here rather than overwritten.
  for (int16_t i = 0; i < kChildren; ++i) {
    const FigureKind expected = i < kSides ? FigureKind::Line : FigureKind::Circle;
    if (figures::RecordKindOf(GetChild(i)) != expected) return 0;
  }
  const FDMRECT f = NormalizeRect(corner1, corner2);
  const int64_t w = int64_t{f.right} - f.left;
  const int64_t h = int64_t{f.bottom} - f.top;
  const int64_t half = std::min(w, h) / 2;
  // Applied after the clamp, the limit may take the radius below kMinRadius. A 100 by 60 frame
  // with 500 asked for has half 30 and gets radius 20; a 100 by 30 frame has half 15 and gets 10.
  const int64_t limit = half > kMinRadius - 1 ? half - kRadiusMargin : kRadiusMargin;
  const int32_t a = static_cast<int32_t>(
      std::min<int64_t>(std::clamp(requestedRadius_, kMinRadius, kMaxRadius), limit));
  // Refuses a shorter side of 20 or less, where radius 10 leaves no straight line, before any
  // child is changed.
  if (2 * int64_t{a} >= w || 2 * int64_t{a} >= h) return 0;

  Segment lines[kSides] = {{{f.left, f.top}, {f.right, f.top}},
                           {{f.right, f.top}, {f.right, f.bottom}},
                           {{f.right, f.bottom}, {f.left, f.bottom}},
                           {{f.left, f.bottom}, {f.left, f.top}}};
  for (int i = 0; i < kSides; ++i) {
    // Both ends move inwards by the radius: in the 100 by 60 frame, placed at the origin, the top
    // line runs from (20, 0) to (80, 0).
    Segment& s = lines[i];
    const int dx = Sign(int64_t{s.second.x} - s.first.x);
    const int dy = Sign(int64_t{s.second.y} - s.first.y);
    s.first = {s.first.x + a * dx, s.first.y + a * dy};
    s.second = {s.second.x - a * dx, s.second.y - a * dy};
    uint8_t* line = GetChild(static_cast<int16_t>(i));
    figures::PutRecordPoint(line + figures::kLineFirstAt, s.first);
    figures::PutRecordPoint(line + figures::kLineSecondAt, s.second);
  }
  // Corner i joins the end of the line before it to the start of line i.
  for (int i = 0; i < kSides; ++i) {
    const Segment& line = lines[i];
    const Segment& previous = lines[(i + kSides - 1) % kSides];
    const bool vertical = line.first.x == line.second.x;
    const bool horizontal = line.first.y == line.second.y;
    // One coordinate comes from each touching point: (0, 20) and (20, 0) at the top left give the
    // centre (20, 20).
    FDMPOINT centre{vertical ? previous.second.x : line.first.x,
                    horizontal ? previous.second.y : line.first.y};
    int start = FdmVectorAngle(&centre, &previous.second);
    int end = FdmVectorAngle(&centre, &line.first);
    // The angles lie a quarter turn apart one way and three quarters the other; the swap picks the
    // short way.
    if (FdmNormalizeAngle(end - start) > shared::kQuarterTurn) std::swap(start, end);
    uint8_t* arc = GetChild(static_cast<int16_t>(kFirstArcChild + i));
    figures::PutRecordPoint(arc + kArcCentreAt, centre);
    shared::PutI16LE(arc + kArcRadiusXAt, static_cast<int16_t>(a));
    shared::PutI16LE(arc + kArcRadiusYAt, static_cast<int16_t>(a));
    shared::PutU16LE(arc + figures::kArcStartAt, static_cast<uint16_t>(start));
    shared::PutU16LE(arc + figures::kArcEndAt, static_cast<uint16_t>(end));
    shared::PutU16LE(arc + figures::kSlantAt, 0);
  }
  effectiveRadius_ = a;
  return figures::RefreshCompositeBounds(Store(), GetRecord()) ? 1 : 0;
}

int CRoundRectangleFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  const FDMRECT f = NormalizeRect(corner1, corner2);
  const int32_t m = MinimumSize();
  if (int64_t{f.right} - f.left <= m || int64_t{f.bottom} - f.top <= m) return 0;
  if (!FitToRect(corner1, corner2)) return 0;
  if (RoundRectangleData() != kJoinedData) return 1;
  return Document() ? Document()->JoinCompositeChildren(this) : 0;
}

int CRoundRectangleFigure::StoreParameters() {
  const int16_t data = RoundRectangleData();
  if (data == kGroupData) GetRecord()[figures::kCompositeSubtypeAt] = kGroupSubtype;
  if (data != kJoinedData) return 1;
  const FDMRECT f = GetFrame();
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  // The block keeps the radius asked for, the handle the one that fitted: 20 in a frame 100 wide
  // is stored as 2000.
  block.SetFirstParameter(requestedRadius_);
  block.SetHandleCount(1);
  block.SetHandle(0, {RatioOf(effectiveRadius_, int64_t{f.right} - f.left), 0});
  return WriteBlock(block) ? 1 : 0;
}

int CRoundRectangleFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  // Lifts the handle off the top edge, the other way when the figure is flipped vertically.
  if (*count > 0) (*out)[0].y -= offset * GetFlipY();
  return 1;
}

void CRoundRectangleFigure::MoveShapeHandle(FDMPOINT point, int) {
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block) || !block.HasValidHandles()) return;
  const FDMRECT f = GetFrame();
  const int32_t aSide = block.FlipX() > 0 ? f.left : f.right;
  const int32_t middle = Middle(f.left, f.right);
  // With an unflipped frame from x 0 to 200, x 30 asks for radius 30 and x 150 stops at 100, which
  // FitToRect cuts to 90 or less.
  const int32_t x = ClampBetween(point.x, aSide, middle);
  RebuildOutline(f, std::abs(x - aSide));
}

bool CRoundRectangleFigure::RebuildOutline(const FDMRECT& frame, int32_t radius) {
  uint8_t* outline = GetFirstChild(0);
  IFigureDocument* document = Document();
  if (!outline || !document) return false;
  auto rebuilt = std::make_unique<CRoundRectangleFigure>();
  rebuilt->SetDocument(document);
  const FDMPOINT topLeft{frame.left, frame.top};
  if (!rebuilt->BeginShape(topLeft)) return false;
  rebuilt->requestedRadius_ = radius;
  CBorder border;
  if (figures::ReadLineAttributes(outline, &border, nullptr)) rebuilt->ApplyLineAttributes(border);
  // Called directly instead of through FinishShape, so neither the minimum size nor the setup's
  // RoundRectangleData stops the rebuild.
  if (!rebuilt->FitToRect(topLeft, {frame.right, frame.bottom}) ||
      !document->JoinCompositeChildren(rebuilt.get())) {
    return false;
  }
  uint8_t* joined = rebuilt->GetFirstChild(0);
  CopyLineStyle(outline, joined);
  // The points are overwritten in place, so both curves must have the same anchor count to fit the
  // record.
  const int anchors = shared::ReadU16LE(outline + figures::kCountAt);
  if (anchors > 0 && figures::RecordKindOf(outline) == FigureKind::Bezier &&
      figures::RecordKindOf(joined) == FigureKind::Bezier &&
      shared::ReadU16LE(joined + figures::kCountAt) == anchors) {
    std::memcpy(outline + kBezierPointsAt, joined + kBezierPointsAt, BezierPointBytes(anchors));
  }
  effectiveRadius_ = rebuilt->effectiveRadius_;
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block)) return false;
  // The fitted radius replaces the one asked for, so a radius cut by a small frame does not grow
  // back when the figure is enlarged.
  block.SetFirstParameter(effectiveRadius_);
  block.SetHandle(0, {RatioOf(effectiveRadius_, int64_t{frame.right} - frame.left), 0});
  const bool written = WriteBlock(block);
  GetFrame();
  return written;
}

// Unequal scaling by the base class would leave the corners elliptical; the rebuild makes them
// circular again. Turned figures skip it, because FitToRect lays lines along the axes only.
int CRoundRectangleFigure::TransformParametric(const FDMMATRIX* matrix) {
  if (!CSpecialFigure::TransformParametric(matrix)) return 0;
  if (matrix->rotation != 0 || IsObliquelyRotated()) return 1;
  const FDMRECT f = GetFrame();
  if (int64_t{f.right} - f.left < kMinRebuildExtent ||
      int64_t{f.bottom} - f.top < kMinRebuildExtent) {
    return 0;
  }
  SpecialFigureParameterBlock block;
  return ReadBlock(&block) && RebuildOutline(f, block.FirstParameter()) ? 1 : 0;
}

int CRoundRectangleFigure::ApplyFillAttributes(const CInterior& interior) {
  return RoundRectangleData() == kJoinedData ? CSpecialFigure::ApplyFillAttributes(interior) : 0;
}
