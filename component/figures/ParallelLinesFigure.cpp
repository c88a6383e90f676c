/*
 * Builds and edits a group of evenly spaced parallel lines, each a child line record of the
 * figure. BeginShape or BuildParallelLines sets spacing_ and appends lines without length, and
 * FitToRect then gives them their places. FitToRect reads spacing_ and leaves the dragged ends in
 * start_ and end_, so it has to run before StoreParameters, which writes all three to the
 * parameter block. Handle moves go the other way, taking the spacing and the fixed end from the
 * block before fitting again. SyncParameters takes the ends from the children instead.
 */
#include "figures/ParallelLinesFigure.h"

#include <cmath>
#include <utility>
#include <vector>

#include "shell/services/AngleSnap.h"
#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "objectmodel/attributes/InputSetup.h"
#include "geometry/LineGeometry.h"
#include "figures/SpecialFigurePieces.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/Int32Range.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CParallelLinesFigure, CSpecialFigure)

namespace {

constexpr int kParallelFirstAt = 16;
constexpr int kParallelSecondAt = 24;

FDMPOINT LineEndOf(const uint8_t* line, int end) {
  return figures::ReadRecordPoint(line + (end ? kParallelSecondAt : kParallelFirstAt));
}

// Offsets and shifted ends are taken whole; a line whose ends leave the
// 32-bit range is refused.
struct Offset {
  int64_t x;
  int64_t y;
};
Offset Sum(Offset a, Offset b) { return {a.x + b.x, a.y + b.y}; }
// Adds in 64 bits and checks before narrowing. On failure *out is left untouched.
bool Shifted(FDMPOINT p, Offset by, FDMPOINT* out) {
  const int64_t x = p.x + by.x;
  const int64_t y = p.y + by.y;
  if (!shared::FitsInt32(x) || !shared::FitsInt32(y)) return false;
  *out = {static_cast<int32_t>(x), static_cast<int32_t>(y)};
  return true;
}

}  // namespace

bool CParallelLinesFigure::GetReferencePoint(FDMPOINT* out) {
  if (!out || ChildCount() < 1) return false;
  const uint8_t* first = GetChild(0);
  *out = figures::MidPoint(LineEndOf(first, 0), LineEndOf(first, 1));
  return true;
}

// Both ends of each line lie at the same point, since FitToRect sets the real ends later. The flag
// chooses between AppendNewChild, for lines with the input's attributes, and AddChild, for plain
// ones.
int CParallelLinesFigure::AppendLines(int count, FDMPOINT at, bool withLineAttributes) {
  if (count < 1) return 0;
  uint8_t* line = ChildScratch();
  for (int i = 0; i < count; ++i) {
    figures::InitLinePiece(line, at, at);
    if (!(withLineAttributes ? AppendNewChild(line) : AddChild(line, 0, 0, 1))) return 0;
  }
  return 1;
}

int CParallelLinesFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  spacing_ = setup->m_paraLineWidth;
  return AppendLines(setup->m_paraLineNum, start, true);
}

// Works in two passes: first all new ends are computed into a local list, then the children are
// written. A wrong child kind or an end outside the 32-bit range returns 0 with the children,
// start_ and end_ as they were.
int CParallelLinesFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  const int n = ChildCount();
  if (n < 1) return 0;
  // SetLinePiece writes line ends into each child below, so every child has to be a line record
  // first.
  for (int16_t i = 0; i < n; ++i) {
    if (figures::RecordKindOf(GetChild(i)) != shared::FigureKind::Line) return 0;
  }
  const int a = FdmVectorAngle(&corner1, &corner2);
  // The offset by distance k to side +1 or -1 of the dragged line.
  auto offset = [a](int64_t k, int side) {
    const double angle = FigureRecordTool::AngleToRadians(a + side * shared::kQuarterTurn);
    // Truncation towards zero keeps the two sides symmetric: 7.07 and -7.07 become 7 and -7, where
    // rounding down would give 7 and -8.
    return Offset{static_cast<int64_t>(std::trunc(std::cos(angle) * k)),
                  static_cast<int64_t>(std::trunc(std::sin(angle) * k))};
  };
  // Every line is worked out before any child changes.
  std::vector<std::pair<FDMPOINT, FDMPOINT>> lines(n);
  auto place = [&](int child, Offset by) {
    return Shifted(corner1, by, &lines[child].first) && Shifted(corner2, by, &lines[child].second);
  };
  const int half = n / 2;
  const int64_t s = spacing_;
  bool inRange = true;
  // Odd count: with n = 5 and s = 10, half is 2, so children 1 and 2 lie at 10 and 20 on one side
  // and children 3 and 4 at 10 and 20 on the other.
  if (n % 2) {
    inRange = place(0, {});
    for (int j = 1; j < n; ++j) {
      const int side = j <= half ? 1 : -1;
      inRange = inRange && place(j, offset((j <= half ? j : j - half) * s, side));
    }
  } else {
    // Even count: with n = 6 and s = 10, children 0 and 1 lie 5 to either side. Children 2 and 3
    // add 10 and 20 to the first side, giving 15 and 25, and children 4 and 5 do the same on the
    // other side.
    const Offset above = offset(s / 2, 1);
    const Offset below = offset(s / 2, -1);
    inRange = place(0, above) && place(1, below);
    for (int j = 2; j < n; ++j) {
      const bool first = j <= half;
      const Offset more = offset((first ? j - 1 : j - half) * s, first ? 1 : -1);
      inRange = inRange && place(j, Sum(first ? above : below, more));
    }
  }
  if (!inRange) return 0;
  for (int16_t j = 0; j < n; ++j)
    figures::SetLinePiece(GetChild(j), lines[j].first, lines[j].second);
  start_ = corner1;
  end_ = corner2;
  return figures::RefreshCompositeBounds(Store(), GetRecord()) ? 1 : 0;
}

// Expects the children to be laid out already, because the ends are stored as ratios of the
// current frame.
int CParallelLinesFigure::WriteEnds(SpecialFigureParameterBlock* block, FDMPOINT start,
                                    FDMPOINT end) {
  const FDMRECT f = GetFrame();
  const FDMPOINT a = block->CornerA();
  const int sx = block->FlipX();
  const int sy = block->FlipY();
  block->SetHandleCount(2);
  int handle = 0;
  for (FDMPOINT p : {start, end}) {
    const FDMPOINT r = PointToRatio(f, p);
    // Handles count from corner A in the figure's own direction. With corner A at x ratio 10000, a
    // flip of -1 and an end at 2500, the stored x is 7500.
    block->SetHandle(handle++, {(r.x - a.x) * sx, (r.y - a.y) * sy});
  }
  return WriteBlock(*block) ? 1 : 0;
}

int CParallelLinesFigure::StoreParameters() {
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kKind);
  block.SetFirstParameter(spacing_);
  return WriteEnds(&block, start_, end_);
}

// The handle that is not dragged supplies the fixed end, so both must be present in the block.
// Index 1 moves the end and any other index the start.
void CParallelLinesFigure::MoveShapeHandle(FDMPOINT point, int index) {
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block) || !block.HasValidHandles() || block.HandleCount() < 2) return;
  const FDMRECT f = GetFrame();
  // FitToRect spaces the lines by this member, so it is reloaded from the block before fitting.
  spacing_ = block.FirstParameter();
  const bool fitted = index == 1 ? FitToRect(HandlePoint(f, block, 0), point)
                                 : FitToRect(point, HandlePoint(f, block, 1));
  if (fitted) StoreParameters();
}

bool CParallelLinesFigure::CentreLine(FDMPOINT* start, FDMPOINT* end) {
  const int n = ChildCount();
  if (n < 1) return false;
  const uint8_t* first = GetChild(0);
  *start = LineEndOf(first, 0);
  *end = LineEndOf(first, 1);
  // With an even count no child lies on the centre line. Children 0 and 1 sit half a spacing to
  // either side, so the midpoints of their matching ends give it back.
  if (n % 2 == 0) {
    const uint8_t* second = GetChild(1);
    *start = figures::MidPoint(*start, LineEndOf(second, 0));
    *end = figures::MidPoint(*end, LineEndOf(second, 1));
  }
  return true;
}

// Rewrites only the handles in the block it has read, so the stored spacing stays, whereas
// StoreParameters starts from a new block.
int CParallelLinesFigure::SyncParameters() {
  SpecialFigureParameterBlock block;
  FDMPOINT start{}, end{};
  if (!ReadBlock(&block) || !CentreLine(&start, &end)) return 0;
  return WriteEnds(&block, start, end);
}

void CParallelLinesFigure::ConstrainProportional(FDMPOINT start, FDMPOINT* point) {
  SnapPointTo45Degrees(point, start);
}

void CParallelLinesFigure::SnapDrag(FDMPOINT start, FDMPOINT* point, int step) {
  SnapPointToAngle(start, point, step, kSnapTabFrees);
}

int CParallelLinesFigure::BuildParallelLines(FDMPOINT p1, FDMPOINT p2, int count, double spacing) {
  IFigureDocument* document = Document();
  if (!document || count < 1) return 0;
  // Converted from user units and stored first, since FitToRect takes its spacing from here. The
  // block is not written in this method.
  spacing_ = RoundToInt32(document->LengthFromUser(spacing));
  if (!AppendLines(count, p1, false)) return 0;
  return FitToRect(p1, p2);
}
