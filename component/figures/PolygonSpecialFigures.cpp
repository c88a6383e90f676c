/*
 * Builds chamfered rectangles, parallelograms, trapezoids, rhombuses and crosses as closed
 * polylines held in a composite record. A shape starts with a polyline child of a fixed number of
 * points, which must exist before FitToRect sets its corners from two opposite points.
 * StoreParameters then saves what shaped the outline in a parameter block, mostly as ratios of the
 * frame, and handle moves work from the stored handles and the frame. The rhombus is the
 * exception: once finished, its polyline replaces the whole record, and it offers no handles.
 */
#include "figures/PolygonSpecialFigures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "figures/CompositeRecord.h"
#include "geometry/FigureRecordBuilders.h"
#include "figures/FigureRecordTool.h"
#include "objectmodel/attributes/InputSetup.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentUnit.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CChamferRectangleFigure, CSpecialFigure)
IMPLEMENT_DYNAMIC(CParallelogramFigure, CSpecialFigure)
IMPLEMENT_DYNAMIC(CTrapezoidFigure, CSpecialFigure)
IMPLEMENT_DYNAMIC(CRhombusFigure, CSpecialFigure)
IMPLEMENT_DYNAMIC(CCrossFigure, CSpecialFigure)

namespace {

constexpr int32_t kHalfRatio = CSpecialFigure::kRatioOne / 2;
constexpr int16_t kCornerBoxMode = 1;

// Wide enough for two 32-bit edges: from -2,000,000,000 to 2,000,000,000 the width is
// 4,000,000,000, which an int32_t cannot hold.
struct Extent {
  int64_t width;
  int64_t height;
};
Extent ExtentOf(const FDMRECT& f) { return {int64_t{f.right} - f.left, int64_t{f.bottom} - f.top}; }

// A store angle of an edge direction given in degrees (settings and
// macros: held to a safe range first).
int32_t EdgeAngle(double degrees) {
  // Degrees are taken off a full turn, so they run the opposite way round: 60 degrees is stored as
  // 300. An angle of 0 gives the full turn itself, not 0, which is why the parallelogram brings
  // its angles back below a full turn when it stores a rotation or builds from values.
  return shared::kFullTurn -
         CSpecialFigure::StoreUnitsOf(degrees * CSpecialFigure::kStoreUnitsPerDegree);
}

// A corner worked out whole; false when it leaves the 32-bit range.
bool ToPoint(int64_t x, int64_t y, FDMPOINT* out) {
  if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return false;
  *out = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
  return true;
}

// The corner opposite p1 of the parallelogram with sides p1-u and p1-v.
bool FarCorner(FDMPOINT p1, FDMPOINT u, FDMPOINT v, FDMPOINT* out) {
  return ToPoint(int64_t{u.x} + v.x - p1.x, int64_t{u.y} + v.y - p1.y, out);
}

int32_t ScaledPart(int64_t extent, int32_t ratio) {
  return static_cast<int32_t>(extent * ratio / CSpecialFigure::kRatioOne);
}

// Moves handle 0 (the one on the top edge) off the edge by offset.
void OffsetTopHandle(FDMPOINT* handles, int16_t count, int32_t offset, int sy) {
  if (count > 0) handles[0].y -= offset * sy;
}

}  // namespace

// Chamfered rectangle.

int CChamferRectangleFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  requestedLength_ = setup->m_chamferLength;
  return AppendPolylineChild(kPoints, start, true) ? 1 : 0;
}

int CChamferRectangleFigure::BuildFromValues(FDMPOINT p1, FDMPOINT p2, int,
                                             const std::array<double, 3>&,
                                             const std::array<int32_t, 4>& integers) {
  if (!BeginShape(p1)) return 0;
  // BeginShape has just loaded the length from the settings, so the given one has to be put in
  // after it.
  requestedLength_ = integers[0];
  return FinishShape(p1, p2);
}

int CChamferRectangleFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  const FDMRECT f = NormalizeRect(corner1, corner2);
  const Extent e = ExtentOf(f);
  const int64_t shorter = std::min(e.width, e.height);
  // A negative length (a setting or a damaged block) cuts nothing off.
  int64_t a = std::max<int64_t>(requestedLength_, 0);
  // The two cuts on the shorter side may not overlap. In a frame of 100 by 60 a requested 40 would
  // need 80, so 30 is used and the left and right sides shrink to points.
  if (shorter < 2 * a) a = shorter / 2;
  const int32_t c = static_cast<int32_t>(a);
  const FDMPOINT points[kPoints] = {
      {f.left + c, f.top},     {f.right - c, f.top},    {f.right, f.top + c},
      {f.right, f.bottom - c}, {f.right - c, f.bottom}, {f.left + c, f.bottom},
      {f.left, f.bottom - c},  {f.left, f.top + c},     {f.left + c, f.top}};
  if (!SetPolylinePoints(points, kPoints)) return 0;
  effectiveLength_ = c;
  return 1;
}

int CChamferRectangleFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  const Extent e = ExtentOf(NormalizeRect(corner1, corner2));
  const int32_t m = MinimumSize();
  if (e.width < m || e.height < m) return 0;
  return FitToRect(corner1, corner2);
}

int CChamferRectangleFigure::StoreParameters() {
  const FDMRECT f = GetFrame();
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  // The first parameter is the length asked for, while the handle shows the one in use. With 40
  // requested, 30 used and a width of 100, the block stores 40 and the handle stands at three
  // tenths of the width; a later enlargement can then bring the 40 back.
  block.SetFirstParameter(requestedLength_);
  block.SetHandleCount(1);
  block.SetHandle(0, {RatioOf(effectiveLength_, ExtentOf(f).width), 0});
  return WriteBlock(block) ? 1 : 0;
}

int CChamferRectangleFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  OffsetTopHandle(*out, *count, offset, GetFlipY());
  return 1;
}

bool CChamferRectangleFigure::Refit(const FDMRECT& frame, int32_t length, bool keepEffective) {
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block)) return false;
  requestedLength_ = length;
  if (!FitToRect({frame.left, frame.top}, {frame.right, frame.bottom})) return false;
  // A handle drag makes the length now in use the new request; a transform passes false and leaves
  // the stored request alone. The block was read first so that its other entries are written back
  // as they were.
  if (keepEffective) block.SetFirstParameter(effectiveLength_);
  block.SetHandle(0, {RatioOf(effectiveLength_, ExtentOf(frame).width), 0});
  return WriteBlock(block);
}

void CChamferRectangleFigure::MoveShapeHandle(FDMPOINT point, int) {
  SpecialFigureParameterBlock block;
  if (!PolylineChild() || !ReadBlock(&block) || !block.HasValidHandles()) return;
  const FDMRECT f = GetFrame();
  const int32_t aSide = block.FlipX() > 0 ? f.left : f.right;
  const int32_t x = ClampBetween(point.x, f.left, f.right);
  const int32_t length = std::max(std::abs(x - aSide), kMinHandleLength);
  // The length the handle gave, held to the frame, is the one kept.
  Refit(f, length, true);
  GetFrame();
}

int CChamferRectangleFigure::TransformParametric(const FDMMATRIX* matrix) {
  if (!CSpecialFigure::TransformParametric(matrix)) return 0;
  // Refit lays the corners along the frame's sides, so a turned outline is left as transformed.
  // Without a turn it restores even cuts: doubling the width alone would stretch a 10 by 10 cut to
  // 20 by 10.
  if (matrix->rotation != 0 || IsObliquelyRotated()) return 1;
  SpecialFigureParameterBlock block;
  if (PolylineChild() && ReadBlock(&block)) Refit(GetFrame(), block.FirstParameter(), false);
  return 1;
}

// Parallelogram.

int CParallelogramFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  edgeAngle1_ = EdgeAngle(setup->m_parallelAngle1);
  edgeAngle2_ = EdgeAngle(setup->m_parallelAngle2);
  fromCentre_ = setup->m_boxMode - kCornerBoxMode;
  return AppendPolylineChild(kPoints, start, true) ? 1 : 0;
}

// p1 and p2 are opposite corners, and each missing corner is where one edge through p1 crosses the
// other edge through p2. With edge 1 level, edge 2 upright, p1 at (0, 0) and p2 at (10, 6), u is
// (10, 0) and v is (0, 6). A failed crossing answers false.
bool CParallelogramFigure::Corners(FDMPOINT p1, FDMPOINT p2, FDMPOINT* u, FDMPOINT* v) const {
  auto edge = [](FDMPOINT point, int angle, double out[3]) {
    LineCoeffs line{};
    FigureRecordTool::LineThroughPointAtAngle(point, angle, &line);
    out[0] = line.a;
    out[1] = line.b;
    out[2] = line.c;
  };
  double p1Edge1[3], p1Edge2[3], p2Edge1[3], p2Edge2[3];
  edge(p1, edgeAngle1_, p1Edge1);
  edge(p1, edgeAngle2_, p1Edge2);
  edge(p2, edgeAngle1_, p2Edge1);
  edge(p2, edgeAngle2_, p2Edge2);
  return IntersectLineEquations(p1Edge1, p2Edge2, u) && IntersectLineEquations(p1Edge2, p2Edge1, v);
}

int CParallelogramFigure::FitToRect(FDMPOINT p1, FDMPOINT p2) {
  FDMPOINT u{}, v{};
  if (!Corners(p1, p2, &u, &v)) return 0;
  if (proportional_) {
    // The shorter side is drawn out along its own direction to the longer
    // one's length; the far corner follows.
    const int64_t toU = FdmVectorLength(u.x - p1.x, u.y - p1.y);
    const int64_t toV = FdmVectorLength(v.x - p1.x, v.y - p1.y);
    auto lengthen = [&p1](FDMPOINT* corner, int64_t length) {
      const int angle = FdmVectorAngle(&p1, corner);
      return ToPoint(p1.x + length * FdmCos(angle) / FDM_TRIG_ONE,
                     p1.y + length * FdmSin(angle) / FDM_TRIG_ONE, corner);
    };
    if (toU < toV && !lengthen(&u, toV)) return 0;
    if (toV < toU && !lengthen(&v, toU)) return 0;
    // p2 has to become the new far corner here, because the centre step below pushes the other
    // corners away from it.
    if (!FarCorner(p1, u, v, &p2)) return 0;
  }
  if (fromCentre_) {
    // Drawn from the centre: the start point becomes the middle of the
    // figure, every corner but the dragged one pushed out beyond it.
    auto beyond = [&p2](FDMPOINT* x) {
      return ToPoint(2 * int64_t{x->x} - p2.x, 2 * int64_t{x->y} - p2.y, x);
    };
    // Each corner goes to twice itself less p2. A start at (10, 10) dragged to (16, 14) puts p1 at
    // (4, 6), so the start lies midway, and the far corner worked out below comes back to (16,
    // 14).
    if (!beyond(&p1) || !beyond(&u) || !beyond(&v)) return 0;
  }
  FDMPOINT far{};
  if (!FarCorner(p1, u, v, &far)) return 0;
  const FDMPOINT points[kPoints] = {p1, u, far, v, p1};
  return SetPolylinePoints(points, kPoints) ? 1 : 0;
}

int CParallelogramFigure::RebuildShape(FDMPOINT corner1, FDMPOINT corner2) {
  if (!FitToRect(corner1, corner2)) return 0;
  const FDMRECT f = NormalizeRect(corner1, corner2);
  // Slanted edges through the two corners can reach outside their rectangle, so the outline is
  // afterwards fitted into it. The region takes its edges in the order left, right, top, bottom.
  FitRecordToRect(Store(), GetRecord(), FigureRegion{f.left, f.right, f.top, f.bottom});
  return 1;
}

int CParallelogramFigure::StoreParameters() {
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  int32_t rotation = std::max(edgeAngle1_, edgeAngle2_);
  if (rotation >= shared::kFullTurn) rotation -= shared::kFullTurn;
  block.SetRotation(rotation);
  block.SetHandleCount(1);
  block.SetHandle(0, {0, 0});
  // Edge directions at most a quarter turn apart put corner A on the
  // left, wider ones on the right.
  const bool fromRight =
      FigureRecordTool::AngleSpan(edgeAngle1_, edgeAngle2_) > shared::kQuarterTurn;
  block.SetCornerA({fromRight ? kRatioOne : 0, 0});
  block.SetCornerB({fromRight ? 0 : kRatioOne, kRatioOne});
  // Written once with the handle at 0 and again at the end, because the handle's place is known
  // only after the outline has been turned and measured.
  if (!WriteBlock(block)) return 0;

  // The handle sits on the top edge's vertex of the unrotated figure.
  const FDMPOINT centre = GetFrameCentre();
  RotateAboutPoint(true, centre);
  const FDMRECT f = GetFrame();
  const int64_t width = ExtentOf(f).width;
  int64_t offset = fromRight ? width : 0;
  for (const FDMPOINT& p : PolylinePoints()) {
    // One unit of tolerance takes up the rounding of the turn. A vertex at 20 in a frame from 0 to
    // 100 gives an offset of 20, or of 80 when counted from the right.
    if (std::abs(int64_t{p.y} - f.top) <= 1 && p.x != f.left) {
      offset = fromRight ? int64_t{f.right} - p.x : int64_t{p.x} - f.left;
    }
  }
  RotateAboutPoint(false, centre);
  block.SetHandle(0, {RatioOf(offset, width), 0});
  return WriteBlock(block) ? 1 : 0;
}

int CParallelogramFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  OffsetTopHandle(*out, *count, offset, GetFlipY());
  return 1;
}

void CParallelogramFigure::MoveShapeHandle(FDMPOINT point, int) {
  SpecialFigureParameterBlock block;
  if (!PolylineChild() || !ReadBlock(&block) || !block.HasValidHandles()) return;
  const FDMRECT f = GetFrame();
  const int sx = block.FlipX();
  const int32_t aSide = sx > 0 ? f.left : f.right;
  const int32_t bSide = sx > 0 ? f.right : f.left;
  const int32_t edge1 = block.FlipY() > 0 ? f.top : f.bottom;
  const int32_t edge2 = block.FlipY() > 0 ? f.bottom : f.top;
  const int32_t x = ClampBetween(point.x, f.left, f.right);
  const int32_t k = std::abs(x - aSide);
  // The second edge gets the same inset from the other side, which keeps opposite edges parallel:
  // in an unflipped frame from 0 to 100, x = 30 gives (30, top), (100, top), (70, bottom), (0,
  // bottom).
  const FDMPOINT points[kPoints] = {
      {x, edge1}, {bSide, edge1}, {bSide - k * sx, edge2}, {aSide, edge2}, {x, edge1}};
  if (!SetPolylinePoints(points, kPoints)) return;
  block.SetHandle(0, {RatioOf(k, ExtentOf(f).width), 0});
  WriteBlock(block);
  GetFrame();
}

int CParallelogramFigure::BuildFromValues(FDMPOINT p1, FDMPOINT p2, int,
                                          const std::array<double, 3>& reals,
                                          const std::array<int32_t, 4>&) {
  if (!AppendPolylineChild(kPoints, p1, true, false)) return 0;
  edgeAngle1_ = EdgeAngle(reals[0]) % shared::kFullTurn;
  edgeAngle2_ = EdgeAngle(reals[1]) % shared::kFullTurn;
  FDMPOINT u{}, v{};
  if (!Corners(p1, p2, &u, &v)) return 0;
  // Edge directions that are nearly parallel cross very far away; such corners are refused before
  // an outline is set. This path bypasses FitToRect, so neither equal sides nor drawing from the
  // centre applies to it.
  auto tooFar = [&p1](FDMPOINT c) {
    return std::abs(int64_t{c.x} - p1.x) > kMaxBuiltReach ||
           std::abs(int64_t{c.y} - p1.y) > kMaxBuiltReach;
  };
  FDMPOINT far{};
  if (tooFar(u) || tooFar(v) || !FarCorner(p1, u, v, &far)) return 0;
  const FDMPOINT points[kPoints] = {p1, u, far, v, p1};
  return SetPolylinePoints(points, kPoints) ? 1 : 0;
}

// Trapezoid.

int CTrapezoidFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  // The figure keeps the inset on each side, so a larger setting means a smaller inset: if the
  // ratio taken off is a fifth of the width, the inset is three tenths and the top edge two fifths
  // wide.
  insetRatio_ = kHalfRatio - PercentRatio(setup->m_trapezoidRatio, kRatioPerHalfPercent);
  return AppendPolylineChild(kPoints, start, true) ? 1 : 0;
}

int CTrapezoidFigure::BuildFromValues(FDMPOINT p1, FDMPOINT p2, int, const std::array<double, 3>&,
                                      const std::array<int32_t, 4>& integers) {
  insetRatio_ = integers[0];
  if (!AppendPolylineChild(kPoints, p1, true)) return 0;
  return FinishShape(p1, p2);
}

int CTrapezoidFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  const FDMRECT f = NormalizeRect(corner1, corner2);
  const int32_t e = ScaledPart(ExtentOf(f).width, insetRatio_);
  const FDMPOINT points[kPoints] = {{f.left + e, f.top},
                                    {f.right - e, f.top},
                                    {f.right, f.bottom},
                                    {f.left, f.bottom},
                                    {f.left + e, f.top}};
  return SetPolylinePoints(points, kPoints) ? 1 : 0;
}

int CTrapezoidFigure::StoreParameters() {
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  block.SetHandleCount(1);
  block.SetHandle(0, {insetRatio_, 0});
  return WriteBlock(block) ? 1 : 0;
}

int CTrapezoidFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  OffsetTopHandle(*out, *count, offset, GetFlipY());
  return 1;
}

void CTrapezoidFigure::MoveShapeHandle(FDMPOINT point, int) {
  // Points 0 and 4 are the same upper left corner, so both must follow the handle or the outline
  // would open; point 1 is its counterpart on the right.
  MovePolylineHandle(point, 0, Axis::kX, true, {0, 4}, {1});
}

// Rhombus.

int CRhombusFigure::BeginShape(FDMPOINT start) {
  if (!AppendPolylineChild(kPoints, start, true)) return 0;
  // Distinct points keep the outline from being one point before the
  // first drag step.
  FDMPOINT points[kPoints];
  for (int i = 0; i < kPoints; ++i) points[i] = {start.x + i, start.y + i};
  return SetPolylinePoints(points, kPoints) ? 1 : 0;
}

int CRhombusFigure::BuildFromValues(FDMPOINT p1, FDMPOINT p2, int, const std::array<double, 3>&,
                                    const std::array<int32_t, 4>&) {
  if (!BeginShape(p1)) return 0;
  return FinishShape(p1, p2);
}

int CRhombusFigure::FitToRect(FDMPOINT p1, FDMPOINT p2) {
  // Half the distance is taken off p1, so an odd distance rounds towards p1: from 10 to 17 the
  // middle is 13, from 17 to 10 it is 14.
  const int32_t xm = p1.x - (p1.x - p2.x) / 2;
  const int32_t ym = p1.y - (p1.y - p2.y) / 2;
  const FDMPOINT points[kPoints] = {{p1.x, ym}, {xm, p1.y}, {p2.x, ym}, {xm, p2.y}, {p1.x, ym}};
  return SetPolylinePoints(points, kPoints) ? 1 : 0;
}

int CRhombusFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  if (!FitToRect(corner1, corner2)) return 0;
  // The polyline child is taken out into scratch memory and then written over the start of the
  // record, in place of the composite. The detour is needed because the child lies inside the
  // record it replaces.
  uint8_t* outline = ChildScratch();
  const uint32_t size = figures::ExtractCompositeChild(Store(), GetRecord(), 0, outline);
  if (size == 0) return 0;
  std::copy_n(outline, size, GetRecord());
  return 1;
}

int CRhombusFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t) {
  if (!out || !count) return 0;
  *out = Handles();
  *count = 0;
  return 1;
}

// Cross.

int CCrossFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  horizontalRatio_ = PercentRatio(setup->m_crossRatioX, kRatioPerHalfPercent);
  verticalRatio_ = PercentRatio(setup->m_crossRatioY, kRatioPerHalfPercent);
  return AppendPolylineChild(kPoints, start, true) ? 1 : 0;
}

int CCrossFigure::BuildFromValues(FDMPOINT p1, FDMPOINT p2, int, const std::array<double, 3>&,
                                  const std::array<int32_t, 4>& integers) {
  horizontalRatio_ = integers[0];
  verticalRatio_ = integers[1];
  if (!AppendPolylineChild(kPoints, p1, true)) return 0;
  return FinishShape(p1, p2);
}

int CCrossFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  const FDMRECT f = NormalizeRect(corner1, corner2);
  const Extent e = ExtentOf(f);
  // The ratios are the part cut away at each side. With a quarter both ways, a frame of 80 by 40
  // has an upright bar from 20 to 60 and a level one from 10 to 30.
  const int32_t g = ScaledPart(e.width, horizontalRatio_);
  const int32_t k = ScaledPart(e.height, verticalRatio_);
  const int32_t x1 = f.left + g, x2 = f.right - g;
  const int32_t y1 = f.top + k, y2 = f.bottom - k;
  const FDMPOINT points[kPoints] = {{x1, f.top},   {x2, f.top},  {x2, y1},       {f.right, y1},
                                    {f.right, y2}, {x2, y2},     {x2, f.bottom}, {x1, f.bottom},
                                    {x1, y2},      {f.left, y2}, {f.left, y1},   {x1, y1},
                                    {x1, f.top}};
  return SetPolylinePoints(points, kPoints) ? 1 : 0;
}

int CCrossFigure::StoreParameters() {
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  block.SetHandleCount(2);
  block.SetHandle(0, {horizontalRatio_, 0});
  block.SetHandle(1, {0, verticalRatio_});
  return WriteBlock(block) ? 1 : 0;
}

int CCrossFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  OffsetTopHandle(*out, *count, offset, GetFlipY());
  if (*count > 1) (*out)[1].x -= offset * GetFlipX();
  return 1;
}

void CCrossFigure::MoveShapeHandle(FDMPOINT point, int index) {
  // Handle 0 works on the left side of the upright bar, points 0, 7, 8, 11 and 12, with 1, 2, 5
  // and 6 as their counterparts on the right. Point 12 closes the outline on point 0 and has to go
  // with it. Handle 1 does the same for the upper and lower sides of the level bar.
  if (index == 0) MovePolylineHandle(point, 0, Axis::kX, true, {0, 7, 8, 11, 12}, {1, 2, 5, 6});
  if (index == 1) MovePolylineHandle(point, 1, Axis::kY, true, {2, 3, 10, 11}, {4, 5, 8, 9});
}
