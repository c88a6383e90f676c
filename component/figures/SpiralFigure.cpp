/*
 * Builds a spiral from two arcs per turn, laid out in a fixed square, scaled into the target frame
 * and joined into one path. AppendArcs first adds the arcs without extent, LayoutArcs gives them
 * their shape by index, and FitToRect maps the result to the frame. FinishShape joins and unwraps
 * them last, because the layout needs the separate arcs. turns_ and winding_ steer all these steps
 * and must be set before the arcs are appended.
 */
#include "figures/SpiralFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "figures/SpecialFigurePieces.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

IMPLEMENT_DYNAMIC(CSpiralFigure, CSpecialFigure)

namespace {

constexpr int16_t kSpiralBoxFromCorner = 1;

// The radius step of a spiral of turns turns in the layout square.
int32_t SpiralStep(int turns) { return 10000 / (4 * turns - 2); }

}  // namespace

// The divisor is the radius of the last arc in the layout square: three turns give a step of 1000
// and a radius of 2 * 3 * 1000 = 6000. Zero turns would make it zero, so callers here check the
// range of turns first.
int32_t CSpiralFigure::MaxSpiralSize(int turns) {
  const int32_t v = std::abs(SpiralStep(turns));
  return static_cast<int32_t>(std::trunc(kMaxScaledRadius / (2.0 * turns * v)));
}

int CSpiralFigure::AppendArcs(FDMPOINT centre, bool withLineAttributes) {
  if (turns_ < kMinTurns || turns_ > kMaxTurns) return 0;
  uint8_t* arc = ChildScratch();
  // The scratch record is set up anew for each arc. If one is refused the loop ends with 0, and
  // the arcs added before it stay in the figure.
  for (int g = 0; g < 2 * turns_; ++g) {
    figures::InitArcPiece(arc, centre);
    const bool added = withLineAttributes ? AppendNewChild(arc) : AddChild(arc, 0, 0, 1);
    if (!added) return 0;
  }
  return 1;
}

int CSpiralFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  // The number of turns must be known before AppendArcs, which derives the number of arcs from it.
  turns_ = setup->m_spiralCount;
  winding_ = Winding(setup->m_spiralWay);
  return AppendArcs(start, true);
}

// Half circles about two centres v apart on the vertical through the
// square's middle; the parity of g + winding decides which half each one
// draws, so consecutive arcs share their ends.
bool CSpiralFigure::LayoutArcs() {
  const int arcs = 2 * turns_;
  // A figure whose arcs have been joined no longer has this child count, so it cannot be laid out
  // again.
  if (turns_ < kMinTurns || turns_ > kMaxTurns || ChildCount() != arcs) return false;
  const int32_t v = SpiralStep(turns_);
  const FDMPOINT top{kLayoutHalf, 0};
  const FDMPOINT bottom{kLayoutHalf, kLayoutSide};
  for (int g = 0; g < arcs; ++g) {
    uint8_t* child = GetChild(static_cast<int16_t>(g));
    if (figures::RecordKindOf(child) != shared::FigureKind::Circle) return false;
    // With three turns the centres lie at 5000 and 6000. Arc 0 (radius 1000) ends at 4000 and
    // 6000, arc 1 (radius 2000) at 4000 and 8000, and arc 2 (radius 3000) at 2000 and 8000, so
    // each pair of neighbours meets at one height.
    const FDMPOINT centre{kLayoutHalf, g % 2 ? kLayoutHalf + v : kLayoutHalf};
    int start = 0;
    int end = 0;
    // Top and bottom lie in opposite directions from the centre, so the order of the arguments
    // picks the left or right half; swapping them gives the other half.
    if ((g + winding_) % 2) {
      figures::ArcAnglesBetween(centre, top, bottom, &start, &end);
    } else {
      figures::ArcAnglesBetween(centre, bottom, top, &start, &end);
    }
    if (g == arcs - 1) {
      // The last arc stops a quarter turn on, at the side the winding
      // turns to.
      const FDMPOINT side{winding_ == kClockwise ? kLayoutSide : 0, centre.y};
      figures::ArcAnglesBetween(centre, side, top, &start, &end);
    }
    // The largest radius is 10000 for one turn and falls toward 5000 for many, so the 16-bit cast
    // loses nothing.
    const int32_t radius = static_cast<int16_t>(std::abs(v) * (g + 1));
    figures::SetArcPiece(child, centre, radius, radius, start, end);
  }
  return true;
}

int CSpiralFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  if (!LayoutArcs()) return 0;
  const FDMRECT frame = NormalizeRect(corner1, corner2);
  // An oversized frame is cut at its right and bottom, so the spiral stays at the top left corner
  // of the normalized frame. Width and height are limited separately and need not stay in
  // proportion.
  const int64_t most = MaxSpiralSize(turns_);
  const int32_t width =
      static_cast<int32_t>(std::min<int64_t>(most, int64_t{frame.right} - frame.left));
  const int32_t height =
      static_cast<int32_t>(std::min<int64_t>(most, int64_t{frame.bottom} - frame.top));
  uint8_t* record = GetRecord();
  // The refresh comes after the layout, so that the width and height copied below are those of the
  // new arcs.
  if (!figures::RefreshCompositeBounds(Store(), record)) return 0;
  // The reference point repeats the laid-out square's width and height.
  shared::PutI32LE(record + figures::kCompositeReferenceXAt,
                   shared::ReadI32LE(record + figures::kCompositeWidthAt));
  shared::PutI32LE(record + figures::kCompositeReferenceYAt,
                   shared::ReadI32LE(record + figures::kCompositeHeightAt));
  return MapUnitShapeToRect(Store(), record,
                            {frame.left, frame.top, frame.left + width, frame.top + height})
             ? 1
             : 0;
}

int CSpiralFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  // The fit must precede the join, as LayoutArcs works on the separate arcs.
  if (!FitToRect(corner1, corner2)) return 0;
  return figures::JoinIntoOnePath(this) && figures::UnwrapSingleChild(Store(), GetRecord()) ? 1 : 0;
}

int CSpiralFigure::RebuildShape(FDMPOINT corner1, FDMPOINT corner2) {
  // The frame is fitted twice, here and in FinishShape. This does not scale twice, since each fit
  // begins by resetting the arcs to the layout square.
  return FitToRect(corner1, corner2) == 1 ? FinishShape(corner1, corner2) : 0;
}

void CSpiralFigure::GetDragOrigin(FDMPOINT* out, FDMPOINT start, FDMPOINT* point) {
  const CInputSetup* setup = InputSetup();
  if (!setup || setup->m_boxMode == kSpiralBoxFromCorner || turns_ < kMinTurns ||
      turns_ > kMaxTurns) {
    *out = start;
    return;
  }
  // Outside the corner mode, start becomes the middle of the box: start (100, 100) and point (150,
  // 130) give the corners (50, 70) and (150, 130). Each half is limited to half the greatest size,
  // so point itself may be moved back.
  const int64_t half = MaxSpiralSize(turns_) / 2;
  const int64_t dx = std::clamp<int64_t>(int64_t{point->x} - start.x, -half, half);
  const int64_t dy = std::clamp<int64_t>(int64_t{point->y} - start.y, -half, half);
  *out = {static_cast<int32_t>(start.x - dx), static_cast<int32_t>(start.y - dy)};
  *point = {static_cast<int32_t>(start.x + dx), static_cast<int32_t>(start.y + dy)};
}

int CSpiralFigure::BuildSpiralFromValues(FDMPOINT p1, FDMPOINT p2, int, int turns, int winding) {
  turns_ = turns;
  winding_ = Winding(winding);
  // The arcs are added through AddChild here, not AppendNewChild as in BeginShape, and p1 is just
  // their provisional centre until the fit places them.
  if (!AppendArcs(p1, false) || !FitToRect(p1, p2)) return 0;
  return FinishShape(p1, p2);
}
