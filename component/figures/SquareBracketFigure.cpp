/*
 * Draws a bracket as one four-point polyline whose corner cut is the ratio in cornerRatio_.
 * BeginShape reads the ratio and appends the child, FitToRect places the points from it, and a
 * handle drag works the ratio back out of the moved corner and stores it in the block.
 */
#include "figures/SquareBracketFigure.h"

#include <cstdlib>
#include <vector>

#include "objectmodel/attributes/InputSetup.h"
#include "figures/SpecialFigurePieces.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CSquareBracketFigure, CSingleBracketBase)

int CSquareBracketFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  cornerRatio_ = PercentRatio(setup->m_bracketRatio, kRatioPerHalfPercent);
  bracketType_ = setup->m_bracketType;
  return AppendPolylineChild(kPoints, start, false) ? 1 : 0;
}

int CSquareBracketFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  const FDMPOINT unit[kPoints] = {
      {kRatioOne, 0}, {0, cornerRatio_}, {0, kRatioOne - cornerRatio_}, {kRatioOne, kRatioOne}};
  return FitUnitPolyline(unit, kPoints, Orientation(), corner1, corner2);
}

void CSquareBracketFigure::SetBlockHandles(SpecialFigureParameterBlock* block) const {
  block->SetHandleCount(1);
  block->SetHandle(0, {0, cornerRatio_});
}

void CSquareBracketFigure::MoveShapeHandle(FDMPOINT point, int) {
  SpecialFigureParameterBlock block;
  std::vector<FDMPOINT> points = PolylinePoints();
  if (points.size() != kPoints || !ReadBlock(&block) || !block.HasValidHandles()) return;
  const FDMRECT f = GetFrame();
  const int32_t aSide = block.FlipY() > 0 ? f.top : f.bottom;
  // The sum is taken in 64 bits, as two large coordinates could overflow 32.
  const int32_t middle = static_cast<int32_t>((int64_t{f.top} + f.bottom) / 2);
  const int32_t y = ClampBetween(point.y, aSide, middle);
  points[1].y = y;
  // The second corner mirrors the first about the middle: in a frame from 0 to 1000, y 200 puts it
  // at 800.
  points[2].y = f.top + f.bottom - y;
  if (!SetPolylinePoints(points.data(), kPoints)) return;
  cornerRatio_ = RatioOf(std::abs(y - aSide), int64_t{f.bottom} - f.top);
  block.SetHandle(0, {0, cornerRatio_});
  WriteBlock(block);
  GetFrame();
}
