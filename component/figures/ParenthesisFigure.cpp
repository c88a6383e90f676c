/*
 * Draws a single parenthesis from a stroke and two quarter arcs and lets its handle change the
 * height of the arcs. BeginShape appends the three pieces and reads the curve ratio, Layout places
 * them, and FinishShape joins them into one path. After the join the pieces are gone, so
 * MoveShapeHandle lays out a second figure from scratch and copies its geometry over the single
 * child. handleRatio_ carries the arc height actually used from Layout to the block.
 */
#include "figures/ParenthesisFigure.h"

#include <algorithm>
#include <cstdlib>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "figures/SpecialFigurePieces.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CParenthesisFigure, CSingleBracketBase)

namespace {

// The last enumerator is the number of pieces, 3, so a new piece belongs before it.
enum ParenthesisChild : int16_t {
  kParenthesisStroke = 0,
  kParenthesisUpperArc = 1,
  kParenthesisLowerArc = 2,
  kParenthesisPieces
};

bool IsParenthesisStroke(int16_t child) { return child == kParenthesisStroke; }

}  // namespace

int CParenthesisFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  if (!AppendCurvePieces(kParenthesisPieces, start, IsParenthesisStroke)) return 0;
  curveRatio_ = PercentRatio(setup->m_parenthesisRatio, kRatioPerHalfPercent);
  bracketType_ = setup->m_bracketType;
  return 1;
}

bool CParenthesisFigure::Layout(FDMPOINT corner1, FDMPOINT corner2, int32_t curveRatio,
                                bool keepSigns, bool turn) {
  if (!HoldsCurvePieces(kParenthesisPieces, IsParenthesisStroke)) return false;
  const figures::UnturnedFrame frame =
      figures::UnturnFrame(corner1, corner2, turn ? Orientation() : 0);
  int64_t height = frame.Height();
  int64_t h = figures::ClampBracketRadius(height * curveRatio / kRatioOne);
  int64_t l = figures::ClampBracketRadius(frame.Width());
  // With a height of 30 and a ratio of 5000, h is 15, raised to the minimum of 20. The height then
  // grows to 40 so that the arcs just meet.
  if (height < 2 * h) height = 2 * h;
  // Taken from the final h and height, so the handle matches the shape as drawn; in the example
  // above it is 5000, which is also its upper limit. It has to come before Orient, which receives
  // these lengths by address.
  handleRatio_ = static_cast<int32_t>(h * kRatioOne / height);
  const figures::LayoutStart start = frame.StartFor(l, height, keepSigns);
  start.Orient({&l}, {&h, &height});
  const int64_t x1 = start.x;
  const int64_t y1 = start.y;
  auto at = [&frame](int64_t x, int64_t y) { return frame.At(x, y); };
  const FDMPOINT strokeTop = at(x1, y1 + h);
  const FDMPOINT strokeBottom = at(x1, y1 + height - h);
  const FDMPOINT top = at(x1 + l, y1);
  const FDMPOINT bottom = at(x1 + l, y1 + height);
  const FDMPOINT upperCentre = at(x1 + l, y1 + h);
  const FDMPOINT lowerCentre = at(x1 + l, y1 + height - h);
  // Measured between placed points rather than taken from l and h, so a quarter turn exchanges the
  // two radii along with the axes.
  const int32_t rx = std::abs(top.x - strokeTop.x);
  const int32_t ry = std::abs(top.y - strokeTop.y);

  figures::SetLinePiece(GetChild(kParenthesisStroke), strokeTop, strokeBottom);
  figures::SetArcPieceBetween(GetChild(kParenthesisUpperArc), upperCentre, strokeTop, top, rx, ry);
  figures::SetArcPieceBetween(GetChild(kParenthesisLowerArc), lowerCentre, strokeBottom, bottom, rx,
                              ry);
  return figures::RefreshCompositeBounds(Store(), GetRecord());
}

int CParenthesisFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  return Layout(corner1, corner2, curveRatio_, false, true) ? 1 : 0;
}

// Layout needs the three separate pieces, so fitting has to come before joining.
int CParenthesisFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  if (!FitToRect(corner1, corner2)) return 0;
  return figures::JoinIntoOnePath(this) ? 1 : 0;
}

void CParenthesisFigure::SetBlockHandles(SpecialFigureParameterBlock* block) const {
  block->SetHandleCount(1);
  block->SetHandle(0, {0, handleRatio_});
}

void CParenthesisFigure::MoveShapeHandle(FDMPOINT point, int) {
  SpecialFigureParameterBlock block;
  if (ChildCount() != 1 || !ReadBlock(&block) || !block.HasValidHandles() ||
      block.HandleCount() < 1) {
    return;
  }
  const FDMRECT f = GetFrame();
  // Added in 64 bits, because the sum of two 32-bit edges can overflow.
  const int32_t middle = static_cast<int32_t>((int64_t{f.top} + f.bottom) / 2);
  const int sy = block.FlipY();
  // Keeps the handle in the half where corner A lies. In a frame from 0 to 100 a flipped figure
  // allows y from 50 to 100, an unflipped one from 0 to 50.
  point.y = sy < 0 ? std::clamp(point.y, middle, f.bottom) : std::clamp(point.y, f.top, middle);
  const FDMPOINT a = block.CornerA();
  const FDMPOINT ratio = PointToRatio(f, point);
  const int32_t curveRatio = (ratio.y - a.y) * sy;

  CParenthesisFigure rebuilt(kind_);
  rebuilt.SetDocument(Document());
  rebuilt.ResetRecord();
  // The copy comes last in the chain, so a failure in any earlier step leaves this figure's path
  // and block alone. The dragged ratio is passed to Layout directly, because BeginShape has filled
  // the new figure's curveRatio_ from the input setup.
  if (!rebuilt.BeginShape(point) ||
      !rebuilt.Layout(RatioToPoint(f, a), RatioToPoint(f, block.CornerB()), curveRatio, true,
                      false) ||
      !figures::JoinIntoOnePath(&rebuilt) ||
      !figures::CopyCurveGeometry(rebuilt.GetChild(0), GetChild(0))) {
    return;
  }
  // Stores the ratio that the new layout arrived at, which differs from the dragged one when the
  // radius was held to its limits.
  block.SetHandle(0, {0, rebuilt.handleRatio_});
  WriteBlock(block);
  GetFrame();
}
