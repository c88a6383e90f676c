/*
 * Draws block arrows from two ratios, the head length and the shaft's half width. Both must be set
 * first, from the input setup in BeginShape or directly in BuildFromValues, because UnitPoints
 * builds the outline from them for FitToRect and StoreParameters writes them out as the two
 * handles. The outline points left, or both ways, before Direction turns it. MoveShapeHandle names
 * vertices by index, so its lists depend on the order of the points in UnitPoints.
 */
#include "figures/BlockArrowFigures.h"

#include <algorithm>

#include "objectmodel/attributes/InputSetup.h"
#include "shared/DocumentUnit.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CBlockArrowShape, CSpecialFigure)
IMPLEMENT_DYNAMIC(CBlockArrowFigure, CBlockArrowShape)
IMPLEMENT_DYNAMIC(CDoubleBlockArrowFigure, CBlockArrowShape)

namespace {

constexpr int32_t kOne = CSpecialFigure::kRatioOne;
constexpr int32_t kHalf = kOne / 2;

struct KindDirection {
  int kind;
  int32_t direction;
};
constexpr KindDirection kDirections[] = {
    {17, shared::kHalfTurn},         {18, 0}, {19, shared::kQuarterTurn},
    {20, shared::kThreeQuarterTurn}, {21, 0}, {22, shared::kQuarterTurn},
};

}  // namespace

int32_t CBlockArrowShape::Direction() const {
  const auto* row = std::find_if(std::begin(kDirections), std::end(kDirections),
                                 [this](const KindDirection& d) { return d.kind == kind_; });
  // A kind that is not in the table is left unturned rather than refused.
  return row == std::end(kDirections) ? 0 : row->direction;
}

int CBlockArrowShape::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  headLength_ = HeadLengthFor(setup->m_spArrowLength);
  shaftHalfWidth_ = PercentRatio(setup->m_spArrowWidth, kRatioPerHalfPercent);
  return AppendPolylineChild(PointCount(), start, true) ? 1 : 0;
}

int CBlockArrowShape::BuildFromValues(FDMPOINT p1, FDMPOINT p2, int, const std::array<double, 3>&,
                                      const std::array<int32_t, 4>& integers) {
  // Taken as ratios as they stand, without the PercentRatio step of BeginShape; the flags and the
  // reals are not used.
  headLength_ = integers[1];
  shaftHalfWidth_ = integers[2];
  if (!AppendPolylineChild(PointCount(), p1, true)) return 0;
  return FinishShape(p1, p2);
}

int CBlockArrowShape::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  const std::vector<FDMPOINT> unit = UnitPoints();
  return FitUnitPolyline(unit.data(), static_cast<int>(unit.size()), Direction(), corner1, corner2);
}

int CBlockArrowShape::StoreParameters() {
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(static_cast<uint16_t>(kind_));
  block.SetRotation(Direction());
  block.SetHandleCount(2);
  block.SetHandle(0, {headLength_, 0});
  block.SetHandle(1, ShaftHandleOffset());
  return WriteBlock(block) ? 1 : 0;
}

// Single arrows.

int32_t CBlockArrowFigure::HeadLengthFor(int32_t percent) const {
  return PercentRatio(percent, kRatioPerPercent);
}

std::vector<FDMPOINT> CBlockArrowFigure::UnitPoints() const {
  const int32_t h = headLength_;
  const int32_t w = shaftHalfWidth_;
  // The first point is repeated to close the outline, and the number of points must agree with
  // kPoints. With h = 3000 and w = 1000 the upper half runs (0, 5000), (3000, 0), (3000, 4000),
  // (10000, 4000).
  return {{0, kHalf},        {h, 0},         {h, kHalf - w}, {kOne, kHalf - w},
          {kOne, kHalf + w}, {h, kHalf + w}, {h, kOne},      {0, kHalf}};
}

FDMPOINT CBlockArrowFigure::ShaftHandleOffset() const { return {kOne, kHalf - shaftHalfWidth_}; }

int CBlockArrowFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  if (*count > 0) (*out)[0].y -= offset * GetFlipY();
  if (*count > 1) (*out)[1].x += offset * GetFlipX();
  return 1;
}

void CBlockArrowFigure::MoveShapeHandle(FDMPOINT point, int index) {
  // Vertices 1, 2, 5 and 6 are those at x = h; 2 and 3 form the shaft's upper edge, 4 and 5 its
  // lower one.
  if (index == 0) MovePolylineHandle(point, 0, Axis::kX, false, {1, 2, 5, 6}, {});
  if (index == 1) MovePolylineHandle(point, 1, Axis::kY, true, {2, 3}, {4, 5});
}

// Double arrows.

int32_t CDoubleBlockArrowFigure::HeadLengthFor(int32_t percent) const {
  // Two heads share the length, so 100 percent gives 5000 for each and they meet in the middle.
  return PercentRatio(percent, kRatioPerHalfPercent);
}

std::vector<FDMPOINT> CDoubleBlockArrowFigure::UnitPoints() const {
  const int32_t h = headLength_;
  const int32_t w = shaftHalfWidth_;
  return {{0, kHalf},     {h, 0},        {h, kHalf - w},   {kOne - h, kHalf - w},
          {kOne - h, 0},  {kOne, kHalf}, {kOne - h, kOne}, {kOne - h, kHalf + w},
          {h, kHalf + w}, {h, kOne},     {0, kHalf}};
}

FDMPOINT CDoubleBlockArrowFigure::ShaftHandleOffset() const {
  return {kHalf, kHalf - shaftHalfWidth_};
}

int CDoubleBlockArrowFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  // The shaft handle stays where it is, on the middle of the shaft's upper edge.
  if (*count > 0) (*out)[0].y -= offset * GetFlipY();
  return 1;
}

void CDoubleBlockArrowFigure::MoveShapeHandle(FDMPOINT point, int index) {
  // The second list holds the other head's vertices, at x = kOne - h, so both heads keep the same
  // length.
  if (index == 0) MovePolylineHandle(point, 0, Axis::kX, true, {1, 2, 8, 9}, {3, 4, 6, 7});
  if (index == 1) MovePolylineHandle(point, 1, Axis::kY, true, {2, 3}, {7, 8});
}
