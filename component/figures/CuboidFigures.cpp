/*
 * Builds two kinds of box from a four-sided face and a moved copy of it, joined by four edges. The
 * first drag shapes face 0 in FitToRect; the second copies that face from the stage-one record and
 * moves it, in LayOutHeight for the view box and LayOutDepth for the oblique box. Both helpers
 * also work out the handle that StoreParameters writes to the block, and both serve
 * BuildFromValues too, so dragged and computed boxes share one layout. Handle drags change the
 * face points inside MoveKeepingFill, then rewrite the edges and the block's handle.
 */
#include "figures/CuboidFigures.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "objectmodel/attributes/InputSetup.h"
#include "geometry/LineGeometry.h"
#include "bwfdm/FdmGeometry.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;
using Points = CExtrudedSolidFigure::Points;

IMPLEMENT_DYNAMIC(CViewBoxFigure, CExtrudedSolidFigure)
IMPLEMENT_DYNAMIC(CObliqueBoxFigure, CExtrudedSolidFigure)

namespace {

constexpr int kBoxSides = 4;
// The fifth point repeats the first and closes the outline, so code that moves point 0 has to move
// point 4 as well.
constexpr int kBoxFacePoints = kBoxSides + 1;
// The square whose turned and projected corners give the edge directions
// of the view box, and its centre.
constexpr int32_t kDirectionSquare = 1000;
constexpr FDMPOINT kDirectionSquareCentre{kDirectionSquare / 2, kDirectionSquare / 2};
constexpr int16_t kBoxFromCorner = 1;
constexpr int32_t kHalfTurnDegrees = 180;

// The box face from one corner to the other: (x1, y1), (x1, y2), (x2, y2),
// (x2, y1) and back, points 1 and 3 exchanged when the corners run the
// same way on both axes.
Points RectangleFace(FDMPOINT first, FDMPOINT second) {
  // The exchange gives the outline the same turning direction whichever way the corners run. (0,
  // 0) to (10, 20) yields (0, 0), (10, 0), (10, 20), (0, 20), clockwise on screen, and (0, 20) to
  // (10, 0) is clockwise without it. The second corner is point 2 in both cases, which LayOutDepth
  // and BuildFromValues build on.
  Points face = {first, {first.x, second.y}, second, {second.x, first.y}, first};
  if ((first.x < second.x && first.y < second.y) || (second.x < first.x && second.y < first.y)) {
    std::swap(face[1], face[3]);
  }
  return face;
}

bool Intersect(const LineCoeffs& l1, const LineCoeffs& l2, FDMPOINT* out) {
  const double first[3] = {l1.a, l1.b, l1.c};
  const double second[3] = {l2.a, l2.b, l2.c};
  return CSpecialFigure::IntersectLineEquations(first, second, out);
}

// The second argument is the midpoint between the point and its image: 10 mirrored through 4 gives
// -2.
FDMPOINT Mirrored(FDMPOINT point, FDMPOINT through) {
  return {CSolidFigure::Saturated(2 * int64_t{through.x} - point.x),
          CSolidFigure::Saturated(2 * int64_t{through.y} - point.y)};
}

// A point at a distance from origin in the direction of a store angle,
// each offset truncated.
FDMPOINT AlongDirection(FDMPOINT origin, int angle, int64_t distance) {
  const double radians = FigureRecordTool::AngleToRadians(angle);
  return {CSolidFigure::Saturated(origin.x + static_cast<int64_t>(std::cos(radians) * distance)),
          CSolidFigure::Saturated(origin.y + static_cast<int64_t>(std::sin(radians) * distance))};
}

// The differences are formed in 64 bits and saturated, so points far apart cannot wrap around.
int32_t VectorLength(FDMPOINT from, FDMPOINT to) {
  return FdmVectorLength(CSolidFigure::Saturated(int64_t{to.x} - from.x),
                         CSolidFigure::Saturated(int64_t{to.y} - from.y));
}

}  // namespace

// ---- CViewBoxFigure ----

bool CViewBoxFigure::CreateWireframeChildren(FDMPOINT at) {
  return AppendFacesAndEdges(kBoxSides, at, kFaceStyle);
}

// The face is appended before the setup is looked up, so without a setup FitToRect still finds its
// five points and treats the view as level, delta_ being 0.
int CViewBoxFigure::BeginShape(FDMPOINT start) {
  AppendFace(kBoxFacePoints, start);
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  azimuth_ = setup->m_azimuthalAngle;
  depression_ = setup->m_depressionAngle;
  centreFlag_ = setup->m_boxMode - 1;
  theta_ = DirectionOfDegrees(azimuth_);
  delta_ = WholeDegrees(depression_) * static_cast<int32_t>(kStoreUnitsPerDegree);
  // A full turn is the same view as 0, and folding it lets FitToRect's level test catch it.
  if (delta_ == shared::kFullTurn) delta_ = 0;
  ComputeEdgeDirections();
  return 0;
}

// A square turned by the azimuth and seen at the depression: its corners
// 2 -> 1 and 2 -> 3 give the directions of the face's two edge pairs.
// The projection for the view pair (0, depression) takes x' = y and y' =
// x sin(depression).
void CViewBoxFigure::ComputeEdgeDirections() {
  // Only directions are taken from the result, so the square's size matters just for integer
  // precision. At azimuth 0 and sine 0.5, corners 1, 2 and 3 project to (0, 500), (1000, 500) and
  // (1000, 0), so edge A points left (180 degrees) and edge B up (270 degrees).
  const FDMPOINT square[kBoxSides] = {
      {0, 0}, {kDirectionSquare, 0}, {kDirectionSquare, kDirectionSquare}, {0, kDirectionSquare}};
  const double radians = FigureRecordTool::AngleToRadians(theta_);
  const int sine = FdmSin(delta_);
  FDMPOINT projected[kBoxSides];
  for (int i = 0; i < kBoxSides; ++i) {
    const FDMPOINT turned = RotatePointRounded(
        {square[i].x - kDirectionSquareCentre.x, square[i].y - kDirectionSquareCentre.y}, radians);
    const int64_t x = turned.x + kDirectionSquareCentre.x;
    const int64_t y = turned.y + kDirectionSquareCentre.y;
    // FdmSin returns fixed-point values, hence the division by kTrigOne, with the product held in
    // 64 bits.
    projected[i] = {static_cast<int32_t>(y), static_cast<int32_t>(x * sine / kTrigOne)};
  }
  edgeA_ = FdmVectorAngle(&projected[2], &projected[1]);
  edgeB_ = FdmVectorAngle(&projected[2], &projected[3]);
}

int CViewBoxFigure::FitToRect(FDMPOINT p, FDMPOINT q) {
  // A missing or different face 0 ends the call before anything is written.
  if (OutlinePoints(kFace0).size() != kBoxFacePoints) return 0;
  Points face;
  if (delta_ == 0) {
    // A level view sees the base edge-on: a line split where the turned
    // edges would meet it.
    const int64_t c = centreFlag_ != 0 ? 2 * int64_t{p.x} - q.x : p.x;
    const int64_t d = std::llabs(q.x - c);
    const double t = FigureRecordTool::AngleToRadians(shared::kFullTurn - theta_);
    const double sum = std::abs(std::cos(t)) + std::abs(std::sin(t));
    // Shares the length between the two projected edges in the ratio of |sin| to |cos|. At azimuth
    // 30 and d 120 the split is 0.5 * 120 / 1.366, truncated to 43, so from c 40 the points lie at
    // x 40, 83, 160, 117 and 40.
    const int64_t split = sum == 0 ? 0 : static_cast<int64_t>(std::abs(std::sin(t)) * d / sum);
    face = {{Saturated(c), p.y},
            {Saturated(c + split), p.y},
            {q.x, p.y},
            {Saturated(q.x - split), p.y},
            {Saturated(c), p.y}};
  } else {
    FDMPOINT u{};
    FDMPOINT v{};
    // The points p and q are opposite corners; u and v become the two others, each where an edge
    // line through p meets the other edge line through q.
    if (!Intersect(LineThroughPointAtAngle(p, edgeA_), LineThroughPointAtAngle(q, edgeB_), &u) ||
        !Intersect(LineThroughPointAtAngle(p, edgeB_), LineThroughPointAtAngle(q, edgeA_), &v)) {
      return 0;
    }
    if (proportional_ != 0) {
      // The shorter side is lengthened to the longer one along its own
      // direction.
      const int32_t g = VectorLength(p, u);
      const int32_t h = VectorLength(p, v);
      if (h < g) {
        v = AlongDirection(p, FdmVectorAngle(&p, &v), g);
      } else {
        u = AlongDirection(p, FdmVectorAngle(&p, &u), h);
      }
      // The dragged corner moves to match the lengthened side, because the centre-mode step below
      // mirrors q.
      q = {Saturated(int64_t{u.x} + v.x - p.x), Saturated(int64_t{u.y} + v.y - p.y)};
    }
    FDMPOINT first = p;
    // Here p is the centre, so u and v are midpoints of the sides that meet at q, and mirroring q
    // through them gives the neighbouring corners. With p (0, 0), q (10, 6), u (10, 0) and v (0,
    // 6), the corners become (10, -6) and (-10, 6), and first (-10, -6).
    if (centreFlag_ != 0) {
      u = Mirrored(q, u);
      v = Mirrored(q, v);
      first = Mirrored(q, p);
    }
    // Derived from the three other corners, not copied from q, so that opposite sides stay equal
    // even though the intersections are rounded.
    const FDMPOINT far{Saturated(int64_t{u.x} + v.x - first.x),
                       Saturated(int64_t{u.y} + v.y - first.y)};
    face = {first, u, far, v, first};
  }
  if (!PutPolylinePoints(kFace0, face)) return 0;
  figures::RefreshCompositeBounds(Store(), GetRecord());
  return 1;
}

int CViewBoxFigure::BeginSecondStage(FDMPOINT start) {
  CreateWireframeChildren(start);
  return 0;
}

// Expects both faces and all four edges to exist; finding the last edge in its place is the test
// for that. The given face is the base, and its copy is shifted vertically by the drag.
int CViewBoxFigure::LayOutHeight(FDMPOINT start, FDMPOINT current, bool flipped,
                                 const Points& face) {
  if (face.size() != kBoxFacePoints || !ChildIsKind(kFirstEdge + kBoxSides - 1, FigureKind::Line)) {
    return 0;
  }
  Points face0 = face;
  Points face1 = Moved(face, {0, Saturated(int64_t{current.y} - start.y)});
  // Dragging from y 500 to 300 makes the copy the upper face, so it becomes face 0. A flipped box
  // keeps the given face as face 0, with the copy above it as face 1.
  if (!flipped && current.y < start.y) std::swap(face0, face1);
  if (!PutFaces(face0, face1) || !PutEdges(face0, face1)) return 0;
  cornerA_ = flipped ? FDMPOINT{0, kRatioOne} : FDMPOINT{0, 0};
  cornerB_ = flipped ? FDMPOINT{kRatioOne, 0} : FDMPOINT{kRatioOne, kRatioOne};
  const FDMRECT f = GetFrame();
  const FDMPOINT vertex = face0[1];
  const int64_t width = int64_t{f.right} - f.left;
  const int64_t height = int64_t{f.bottom} - f.top;
  // A flipped box counts y from the bottom, to match its swapped corners: in a frame from 0 to
  // 400, a vertex at y 100 is stored as 2500 unflipped and 7500 flipped.
  handle_ = {RatioOf(int64_t{vertex.x} - f.left, width),
             flipped ? RatioOf(int64_t{f.bottom} - vertex.y, height)
                     : RatioOf(int64_t{vertex.y} - f.top, height)};
  return 1;
}

// Starts from the stage-one record on each call, since this figure's own faces are overwritten by
// the previous one; offsets therefore do not add up during the drag.
int CViewBoxFigure::FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) {
  if (!stageOne || figures::RecordKindOf(stageOne) != FigureKind::Polyline) return 0;
  return LayOutHeight(start, current, false, PolylineRecordPoints(stageOne));
}

int CViewBoxFigure::StoreParameters() {
  WriteOneHandleBlock(kKind, cornerA_, cornerB_, 0, handle_);
  return 0;
}

int CViewBoxFigure::ToFilledForm() {
  const Points near = OutlinePoints(kFace0);
  const Points far = OutlinePoints(kFace1);
  if (near.size() != kBoxFacePoints || far.size() != kBoxFacePoints) return 0;
  int s = TurnDirection(near[0], near[3], near[2]);
  // An edge-on face has all its points on one line and no turning direction, so one is fixed for
  // it.
  if (s == 0) s = -1;
  return MakeSideFaceForm(near, far, -s);
}

// Both faces get the same offsets, which leaves the edges between them unchanged in length and
// direction. Point 0 and its repeat, point 4, are not moved in either mode, so the outlines stay
// closed.
void CViewBoxFigure::MoveShapeHandle(FDMPOINT point, int) {
  MoveKeepingFill([&] {
    SpecialFigureParameterBlock block;
    Points f0 = OutlinePoints(kFace0);
    Points f1 = OutlinePoints(kFace1);
    if (!ReadBlock(&block) || f0.size() != kBoxFacePoints || f1.size() != kBoxFacePoints) {
      return false;
    }
    if (control_ != 0) {
      // The far side of the box tilts.
      const int32_t dy = point.y - f0[1].y;
      for (Points* face : {&f0, &f1}) {
        (*face)[1].y += dy;
        (*face)[2].y += dy;
      }
    } else {
      // Points 1 and 3 move by opposite amounts, so their midpoint stays where it was and the face
      // remains a parallelogram. The pointer's y is ignored here.
      const int32_t dx = point.x - f0[1].x;
      for (Points* face : {&f0, &f1}) {
        (*face)[1].x += dx;
        (*face)[3].x -= dx;
      }
    }
    if (!PutFaces(f0, f1) || !PutEdges(f0, f1)) return false;
    const FDMRECT f = GetFrame();
    int32_t hx = RatioOf(int64_t{f0[1].x} - f.left, int64_t{f.right} - f.left);
    int32_t hy = RatioOf(int64_t{f0[1].y} - f.top, int64_t{f.bottom} - f.top);
    // The ratios above run from the top left of the frame; on a mirrored axis the block counts
    // from the other side, so 2500 becomes 7500.
    if (block.FlipX() < 0) hx = kRatioOne - hx;
    if (block.FlipY() < 0) hy = kRatioOne - hy;
    block.SetHandle(0, {hx, hy});
    return WriteBlock(block);
  });
}

int CViewBoxFigure::BuildFromValues(FDMPOINT centre, FDMPOINT, int,
                                    const std::array<double, 3>& reals,
                                    const std::array<int32_t, 4>& integers) {
  azimuth_ = reals[0];
  depression_ = reals[1];
  theta_ = DirectionOfDegrees(azimuth_);
  // The face is squeezed by the sine of depression + 180 degrees, kept as
  // the 16-bit store angle it makes.
  uint16_t turned =
      static_cast<uint16_t>((WholeDegrees(depression_) + kHalfTurnDegrees) * kStoreUnitsPerDegree);
  // Brings angles of a full turn or more back into range: depression 330 gives 510 degrees and
  // then 150, while 30 stays at 210.
  if (turned > shared::kFullTurn - 1) turned -= shared::kFullTurn;
  delta_ = depression_ == 0 ? 0 : turned;
  centreFlag_ = 1;
  if (!CreateWireframeChildren(centre)) return 0;
  const int32_t width = integers[1];
  const int32_t depth = integers[2];
  const int32_t height = integers[3];
  // Both halves truncate towards zero, which keeps the rectangle centred: width 5 runs from -2 to
  // 2.
  const Points rectangle = RectangleFace(
      {Saturated(int64_t{centre.x} + width / -2), Saturated(int64_t{centre.y} + depth / -2)},
      {Saturated(int64_t{centre.x} + width / 2), Saturated(int64_t{centre.y} + depth / 2)});
  const double radians = FigureRecordTool::AngleToRadians(theta_);
  const int sine = FdmSin(delta_);
  Points face;
  for (const FDMPOINT& p : rectangle) {
    // Turned about the centre first, then squeezed vertically. At depression 30 the sine is that
    // of 210 degrees, -0.5, so an offset of y 100 lands 50 above the centre; at 330 the sine is
    // 0.5 and it lands 50 below.
    const FDMPOINT r = RotatePointRounded({p.x - centre.x, p.y - centre.y}, radians);
    face.push_back({Saturated(int64_t{centre.x} + r.x),
                    Saturated(int64_t{centre.y} - ((-int64_t{r.y} * sine) >> kTrigShift))});
  }
  // The negative height makes the drag run upwards, so the copied face is the upper one.
  return LayOutHeight(centre, {centre.x, Saturated(int64_t{centre.y} - height)},
                      IsViewFromBelow(depression_), face);
}

// ---- CObliqueBoxFigure ----

bool CObliqueBoxFigure::CreateWireframeChildren(FDMPOINT at) {
  return AppendFacesAndEdges(kBoxSides, at, kFaceStyle);
}

int CObliqueBoxFigure::BeginShape(FDMPOINT start) {
  AppendFace(kBoxFacePoints, start);
  // Without a setup boxMode_ keeps its current value, initially 1, and the press point is a
  // corner.
  if (const CInputSetup* setup = InputSetup()) boxMode_ = setup->m_boxMode;
  return 0;
}

int CObliqueBoxFigure::FitToRect(FDMPOINT press, FDMPOINT current) {
  // In centre mode, press (50, 50) and current (80, 70) give (20, 30) as the first corner.
  const FDMPOINT first = boxMode_ == kBoxFromCorner ? press : Mirrored(current, press);
  if (!PutPolylinePoints(kFace0, RectangleFace(first, current))) return 0;
  figures::RefreshCompositeBounds(Store(), GetRecord());
  return 1;
}

// The inclination is read when the second stage begins, not in BeginShape. This overwrites
// inclination_ and direction_, which matters to BuildFromValues.
int CObliqueBoxFigure::BeginSecondStage(FDMPOINT start) {
  if (const CInputSetup* setup = InputSetup()) {
    inclination_ = setup->m_inclinationAngle;
    direction_ = DirectionOfDegrees(inclination_);
  }
  CreateWireframeChildren(start);
  return 0;
}

// Projects m onto the inclination line, then moves the whole face by the offset from vertex 2 to
// that point. Nothing is written until the face size and the last edge have been checked.
int CObliqueBoxFigure::LayOutDepth(FDMPOINT m, const Points& face) {
  if (face.size() != kBoxFacePoints || !ChildIsKind(kFirstEdge + kBoxSides - 1, FigureKind::Line)) {
    return 0;
  }
  // The depth runs along the inclination line through vertex 2.
  const FDMPOINT s2 = face[2];
  const LineCoeffs line = LineThroughPointAtAngle(s2, direction_);
  const int sine = FdmSin(direction_);
  const int cosine = FdmCos(direction_);
  // The dominant axis of the line keeps the pointer's coordinate and the other is solved from it.
  // This avoids dividing by a zero or tiny coefficient, and small pointer moves do not make the
  // depth jump. With vertex 2 at (100, 100) and a line of slope 1, a pointer at (130, 90) ends up
  // at about (130, 130).
  if (sine == 0) {
    m.y = s2.y;
  } else if (cosine == 0) {
    m.x = s2.x;
  } else if (std::abs(static_cast<double>(sine) / cosine) > 1) {
    m.x = geometry::SaturatedInt32(-(line.b * m.y + line.c) / line.a);
  } else {
    m.y = geometry::SaturatedInt32(-(line.a * m.x + line.c) / line.b);
  }
  const Points moved =
      Moved(face, {Saturated(int64_t{m.x} - s2.x), Saturated(int64_t{m.y} - s2.y)});
  // The lower of the two faces becomes face 0; at equal height the original face does.
  const bool below = s2.y < m.y;
  const Points& face0 = below ? moved : face;
  const Points& face1 = below ? face : moved;
  if (!PutFaces(face0, face1) || !PutEdges(face0, face1)) return 0;
  GetFrame();
  // Names the frame corner towards which face 1 is offset: a face 1 lying to the right and above
  // gives (10000, 0), the top right.
  handle_ = {face1[0].x < face0[0].x ? 0 : kRatioOne, face1[0].y < face0[0].y ? 0 : kRatioOne};
  return 1;
}

int CObliqueBoxFigure::FitSecondStage(FDMPOINT, FDMPOINT current, const uint8_t* stageOne) {
  if (!stageOne || figures::RecordKindOf(stageOne) != FigureKind::Polyline) return 0;
  return LayOutDepth(current, PolylineRecordPoints(stageOne));
}

int CObliqueBoxFigure::StoreParameters() {
  WriteOneHandleBlock(kKind, {0, 0}, {kRatioOne, kRatioOne}, 0, handle_);
  return 0;
}

int CObliqueBoxFigure::ToFilledForm() {
  SpecialFigureParameterBlock block;
  const Points near = OutlinePoints(kFace0);
  const Points far = OutlinePoints(kFace1);
  if (!ReadBlock(&block) || near.size() != kBoxFacePoints || far.size() != kBoxFacePoints) {
    return 0;
  }
  // RectangleFace gives its outlines one fixed turning direction and a flip on a single axis
  // reverses it, so comparing the two flips is enough to know the sense.
  const int s = block.FlipX() == block.FlipY() ? 1 : -1;
  return MakeSideFaceForm(near, far, -s);
}

// Moves face 1 by the pointer's distance from the handle's corner while face 0 stays. The move is
// free in both directions and is not held to the inclination line.
void CObliqueBoxFigure::MoveShapeHandle(FDMPOINT point, int) {
  MoveKeepingFill([&] {
    SpecialFigureParameterBlock block;
    const Points f0 = OutlinePoints(kFace0);
    Points f1 = OutlinePoints(kFace1);
    if (!ReadBlock(&block) || !block.HasValidHandles() || block.HandleCount() < 1 ||
        f0.size() != kBoxFacePoints || f1.size() != kBoxFacePoints) {
      return false;
    }
    const bool straightX = block.FlipX() > 0;
    const bool straightY = block.FlipY() > 0;
    const FDMPOINT h = block.Handle(0);
    // The frame corner the handle stands for.
    const FDMRECT f = GetFrame();
    // On an unflipped axis 10000 means right or bottom; on a flipped one 0 does.
    const FDMPOINT corner{h.x == (straightX ? kRatioOne : 0) ? f.right : f.left,
                          h.y == (straightY ? kRatioOne : 0) ? f.bottom : f.top};
    f1 =
        Moved(f1, {Saturated(int64_t{point.x} - corner.x), Saturated(int64_t{point.y} - corner.y)});
    if (!PutFaces(f0, f1) || !PutEdges(f0, f1)) return false;
    const bool left = f1[0].x < f0[0].x;
    const bool above = f1[0].y < f0[0].y;
    // The inverse of the corner lookup above: a face 1 lying to the left is stored as 0 on an
    // unflipped axis and as 10000 on a flipped one, so the next drag finds the same corner again.
    block.SetHandle(0, {left == straightX ? 0 : kRatioOne, above == straightY ? 0 : kRatioOne});
    return WriteBlock(block);
  });
}

int CObliqueBoxFigure::BuildFromValues(FDMPOINT p1, FDMPOINT p2, int,
                                       const std::array<double, 3>& reals,
                                       const std::array<int32_t, 4>& integers) {
  BeginSecondStage(p1);
  boxMode_ = kBoxFromCorner;
  const Points face = RectangleFace(p1, p2);
  if (!PutPolylinePoints(kFace0, face)) return 0;
  // Set after BeginSecondStage, which would otherwise replace the given inclination with the one
  // from the input setup.
  inclination_ = reals[0];
  direction_ = DirectionOfDegrees(inclination_);
  // The depth's own direction keeps the fraction of a degree.
  int32_t gamma = StoreUnitsOf(shared::kFullTurn - inclination_ * kStoreUnitsPerDegree);
  // An inclination of 0 yields a full turn, which is folded back to 0.
  if (gamma == shared::kFullTurn) gamma = 0;
  const int64_t depth = integers[1];
  // Subtracting from a full turn makes positive inclinations run up the screen. Inclination 30
  // gives 330 degrees, so depth 100 from p2 (200, 200) leads to about (286, 150). The point p2 is
  // vertex 2 of the face, the one LayOutDepth measures from.
  const FDMPOINT m{Saturated(p2.x + depth * FdmCos(gamma) / kTrigOne),
                   Saturated(p2.y + depth * FdmSin(gamma) / kTrigOne)};
  return LayOutDepth(m, face);
}
