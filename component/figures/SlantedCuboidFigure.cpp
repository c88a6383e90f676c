/*
 * Builds a wireframe box from a parallelogram and a copy of it shifted straight up or down.
 * FitToRect spans the parallelogram between two points along two fixed directions; after
 * BeginSecondStage has created the faces and edges, FitSecondStage fills them from the first-stage
 * record and the vertical drag. The handle sits on corner 0 of the upper face, and MoveShapeHandle
 * uses it to reshape both faces together. BuildFromValues reaches the same second stage from
 * angles and lengths.
 */
#include "figures/SlantedCuboidFigure.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "geometry/LineGeometry.h"
#include "bwfdm/FdmGeometry.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CCuboid2Figure, CExtrudedSolidFigure)

namespace {

constexpr int kCuboidSides = 4;
constexpr size_t kCuboidFacePoints = kCuboidSides + 1;
constexpr int32_t kCuboidHalfTurnDegrees = 180;

bool CrossingOf(FDMPOINT p, int pAngle, FDMPOINT q, int qAngle, FDMPOINT* out) {
  const LineCoeffs l1 = LineThroughPointAtAngle(p, pAngle);
  const LineCoeffs l2 = LineThroughPointAtAngle(q, qAngle);
  const double first[3] = {l1.a, l1.b, l1.c};
  const double second[3] = {l2.a, l2.b, l2.c};
  return CSpecialFigure::IntersectLineEquations(first, second, out);
}

// The limit holds for each axis separately, not for the distance.
bool Within(FDMPOINT a, FDMPOINT b, int64_t limit) {
  return std::llabs(int64_t{a.x} - b.x) <= limit && std::llabs(int64_t{a.y} - b.y) <= limit;
}

// A store direction of degrees with their fraction, 0 for a full turn.
int32_t ExactDirection(double units) {
  const int32_t direction = CSolidFigure::StoreUnitsOf(units);
  return direction == shared::kFullTurn ? 0 : direction;
}

FDMPOINT Along(FDMPOINT origin, int64_t length, int angle) {
  return {CSolidFigure::Saturated(origin.x + length * FdmCos(angle) / CSolidFigure::kTrigOne),
          CSolidFigure::Saturated(origin.y + length * FdmSin(angle) / CSolidFigure::kTrigOne)};
}

FDMPOINT FarCorner(FDMPOINT p, FDMPOINT a, FDMPOINT b) {
  return {CSolidFigure::Saturated(int64_t{a.x} + b.x - p.x),
          CSolidFigure::Saturated(int64_t{a.y} + b.y - p.y)};
}

}  // namespace

// A left angle of 30 becomes 210 degrees; 180 would be a full turn and is stored as 0.
void CCuboid2Figure::SetDirections(double rightAngle, double leftAngle) {
  right_ = DirectionOfDegrees(rightAngle);
  left_ = (WholeDegrees(leftAngle) + kCuboidHalfTurnDegrees) *
          static_cast<int32_t>(kStoreUnitsPerDegree);
  if (left_ == shared::kFullTurn) left_ = 0;
}

bool CCuboid2Figure::CreateWireframeChildren(FDMPOINT at) {
  return AppendFacesAndEdges(kCuboidSides, at, kFaceStyle);
}

int CCuboid2Figure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  // Box mode 1 starts the drag at a corner; any other mode makes the press point the centre.
  centreFlag_ = setup->m_boxMode - 1;
  SetDirections(setup->m_cubeRightAngle, setup->m_cubeLeftAngle);
  return AppendFace(kCuboidFacePoints, start) ? 1 : 0;
}

// Exchanging corners 1 and 3 reverses the winding but leaves corner 0, which carries the handle,
// and corner 2 in place.
void CCuboid2Figure::NormalizeFace(Points* face) {
  if (face->size() == kCuboidFacePoints && TurnDirection((*face)[0], (*face)[1], (*face)[2]) < 0) {
    std::swap((*face)[1], (*face)[3]);
  }
}

int CCuboid2Figure::FitToRect(FDMPOINT press, FDMPOINT current) {
  if (OutlinePoints(kFace0).size() != kCuboidFacePoints) return 0;
  // In centre mode current is mirrored through press: press (100, 100) and current (130, 120) give
  // (70, 80).
  const FDMPOINT q = centreFlag_ != 0 ? FDMPOINT{Saturated(2 * int64_t{press.x} - current.x),
                                                 Saturated(2 * int64_t{press.y} - current.y)}
                                      : press;
  FDMPOINT out{};
  FDMPOINT dst{};
  // Nearly parallel directions cross far away, so the length limit refuses them before the child
  // is written.
  if (!CrossingOf(q, right_, current, left_, &out) ||
      !CrossingOf(q, left_, current, right_, &dst) || !Within(q, out, kLongestSide) ||
      !Within(q, dst, kLongestSide)) {
    return 0;
  }
  // The far corner equals current apart from rounding; deriving it keeps opposite sides exactly
  // equal.
  Points face = {q, dst, FarCorner(q, out, dst), out, q};
  NormalizeFace(&face);
  if (!PutPolylinePoints(kFace0, face)) return 0;
  figures::RefreshCompositeBounds(Store(), GetRecord());
  return 1;
}

int CCuboid2Figure::BeginSecondStage(FDMPOINT start) {
  return CreateWireframeChildren(start) ? 1 : 0;
}

void CCuboid2Figure::PlaceHandle(int flipX, int flipY) {
  const Points top = OutlinePoints(kFace0);
  if (top.empty()) return;
  const FDMRECT f = GetFrame();
  int32_t hx = RatioOf(int64_t{top[0].x} - f.left, int64_t{f.right} - f.left);
  int32_t hy = RatioOf(int64_t{top[0].y} - f.top, int64_t{f.bottom} - f.top);
  // Ratios are kept for the unflipped figure, so 2500 seen in a flipped one becomes 7500.
  if (flipX < 0) hx = kRatioOne - hx;
  if (flipY < 0) hy = kRatioOne - hy;
  handle_ = {hx, hy};
}

int CCuboid2Figure::FitSecondStage(FDMPOINT start, FDMPOINT current, const uint8_t* stageOne) {
  if (!stageOne) return 0;
  const Points face = PolylineRecordPoints(stageOne);
  if (face.size() != kCuboidFacePoints ||
      !ChildIsKind(kFirstEdge + kCuboidSides - 1, FigureKind::Line)) {
    return 0;
  }
  const int64_t dy = int64_t{current.y} - start.y;
  // Only the vertical drag counts: at -300 a corner at y 1000 is copied to 700, and the copy
  // becomes child 0.
  const Points moved = Moved(face, {0, Saturated(dy)});
  // The upper face stays child 0 whichever way the drag goes.
  if (!PutFaces(dy >= 0 ? face : moved, dy >= 0 ? moved : face) || !PutEdges(face, moved)) {
    return 0;
  }
  PlaceHandle(1, 1);
  return 1;
}

int CCuboid2Figure::StoreParameters() {
  return WriteOneHandleBlock(kKind, {0, 0}, {kRatioOne, kRatioOne}, 0, handle_) ? 1 : 0;
}

int CCuboid2Figure::ToFilledForm() {
  const Points top = OutlinePoints(kFace0);
  const Points bottom = OutlinePoints(kFace1);
  if (top.size() != kCuboidFacePoints || bottom.size() != kCuboidFacePoints) return 0;
  return MakeSideFaceForm(top, bottom, 1);
}

void CCuboid2Figure::MoveShapeHandle(FDMPOINT point, int) {
  MoveKeepingFill([&] {
    SpecialFigureParameterBlock block;
    Points top = OutlinePoints(kFace0);
    Points bottom = OutlinePoints(kFace1);
    if (!ReadBlock(&block) || top.size() != kCuboidFacePoints ||
        bottom.size() != kCuboidFacePoints) {
      return false;
    }
    // Corner 0 follows the handle, corner 2 goes the other way.
    const int32_t dx = Saturated(int64_t{point.x} - top[0].x);
    const int32_t dy = Saturated(int64_t{point.y} - top[0].y);
    // Corners 0 and 2 move oppositely while 1 and 3 stay, which keeps each face a parallelogram;
    // the shared shift keeps the height.
    for (Points* face : {&top, &bottom}) {
      for (const int corner : {0, kCuboidSides}) {
        (*face)[corner] = {Saturated(int64_t{(*face)[corner].x} + dx),
                           Saturated(int64_t{(*face)[corner].y} + dy)};
      }
      (*face)[2] = {Saturated(int64_t{(*face)[2].x} - dx), Saturated(int64_t{(*face)[2].y} - dy)};
      // Dragging corner 0 past the line through corners 1 and 3 reverses the winding; both faces
      // then swap alike, so the edges still join matching corners.
      NormalizeFace(face);
    }
    if (!PutFaces(top, bottom) || !PutEdges(top, bottom)) return false;
    // Reads the upper face and the frame, so the new faces have to be written first.
    PlaceHandle(block.FlipX(), block.FlipY());
    block.SetHandle(0, handle_);
    return WriteBlock(block);
  });
}

int CCuboid2Figure::BuildFromValues(FDMPOINT p, FDMPOINT, int, const std::array<double, 3>& reals,
                                    const std::array<int32_t, 4>& integers) {
  SetDirections(reals[0], reals[1]);
  centreFlag_ = 1;
  if (!CreateWireframeChildren(p)) return 0;
  // With y growing downwards, positive angles point both sides up from p: 30 degrees and length
  // 1000 put p1 about 866 to the right and 500 above.
  const int32_t toRight = ExactDirection(shared::kFullTurn - reals[0] * kStoreUnitsPerDegree);
  const int32_t toLeft = ExactDirection(shared::kHalfTurn + reals[1] * kStoreUnitsPerDegree);
  const FDMPOINT p1 = Along(p, integers[1], toRight);
  const FDMPOINT p3 = Along(p, integers[2], toLeft);
  Points face = {p, p1, FarCorner(p, p1, p3), p3, p};
  NormalizeFace(&face);
  // Child 1 serves as the first-stage record below; FitSecondStage copies its points out before it
  // writes any face.
  if (!PutPolylinePoints(kFace1, face)) return 0;
  // The face at p is the bottom one: the second stage goes up by the
  // height.
  return FitSecondStage(p, {p.x, Saturated(int64_t{p.y} - integers[3])}, GetChild(kFace1));
}
