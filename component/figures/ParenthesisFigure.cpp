#include "figures/ParenthesisFigure.h"

#include <algorithm>
#include <cstdlib>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "figures/SpecialFigurePieces.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CParenthesisFigure, CSpecialFigure)

namespace {

enum ParenthesisChild : int16_t {
  kParenthesisStroke = 0,
  kParenthesisUpperArc = 1,
  kParenthesisLowerArc = 2,
  kParenthesisPieces
};

}  // namespace

int32_t CParenthesisFigure::Orientation() const {
  return figures::BracketOrientation(bracketType_, kind_ == kClosingKind);
}

int CParenthesisFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  uint8_t* child = ChildScratch();
  figures::InitLinePiece(child, start, start);
  if (!AppendNewChild(child)) return 0;
  for (int arc = kParenthesisUpperArc; arc <= kParenthesisLowerArc; ++arc) {
    figures::InitArcPiece(child, start);
    if (!AppendNewChild(child)) return 0;
  }
  curveRatio_ = PercentRatio(setup->m_parenthesisRatio, kRatioPerHalfPercent);
  bracketType_ = setup->m_bracketType;
  return 1;
}

bool CParenthesisFigure::Layout(FDMPOINT corner1, FDMPOINT corner2, int32_t curveRatio,
                                bool keepSigns, bool turn) {
  if (ChildCount() != kParenthesisPieces ||
      figures::RecordKindOf(GetChild(kParenthesisStroke)) != shared::FigureKind::Line ||
      figures::RecordKindOf(GetChild(kParenthesisUpperArc)) != shared::FigureKind::Circle ||
      figures::RecordKindOf(GetChild(kParenthesisLowerArc)) != shared::FigureKind::Circle) {
    return false;
  }
  const int32_t angle = turn ? Orientation() : 0;
  const FDMPOINT centre = figures::MidPoint(corner1, corner2);
  const FDMPOINT p1 = figures::TurnAbout(corner1, centre, -angle);
  const FDMPOINT p2 = figures::TurnAbout(corner2, centre, -angle);
  auto clampRadius = [](int64_t v) { return std::clamp<int64_t>(v, kMinRadius, kMaxRadius); };
  int64_t height = std::abs(int64_t{p2.y} - p1.y);
  const int64_t width = std::abs(int64_t{p2.x} - p1.x);
  int64_t h = clampRadius(height * curveRatio / kRatioOne);
  int64_t l = clampRadius(width);
  if (height < 2 * h) height = 2 * h;
  handleRatio_ = static_cast<int32_t>(h * kRatioOne / height);
  int64_t x1 = p1.x;
  int64_t y1 = p1.y;
  if (p2.x < p1.x) {
    if (keepSigns) {
      l = -l;
    } else {
      x1 -= l;
    }
  }
  if (p2.y < p1.y) {
    if (keepSigns) {
      h = -h;
      height = -height;
    } else {
      y1 -= height;
    }
  }
  auto at = [&](int64_t x, int64_t y) {
    return figures::TurnAbout({static_cast<int32_t>(x), static_cast<int32_t>(y)}, centre, angle);
  };
  const FDMPOINT strokeTop = at(x1, y1 + h);
  const FDMPOINT strokeBottom = at(x1, y1 + height - h);
  const FDMPOINT top = at(x1 + l, y1);
  const FDMPOINT bottom = at(x1 + l, y1 + height);
  const FDMPOINT upperCentre = at(x1 + l, y1 + h);
  const FDMPOINT lowerCentre = at(x1 + l, y1 + height - h);
  const int32_t rx = std::abs(top.x - strokeTop.x);
  const int32_t ry = std::abs(top.y - strokeTop.y);

  figures::SetLinePiece(GetChild(kParenthesisStroke), strokeTop, strokeBottom);
  int start = 0;
  int end = 0;
  figures::ArcAnglesBetween(upperCentre, strokeTop, top, &start, &end);
  figures::SetArcPiece(GetChild(kParenthesisUpperArc), upperCentre, rx, ry, start, end);
  figures::ArcAnglesBetween(lowerCentre, strokeBottom, bottom, &start, &end);
  figures::SetArcPiece(GetChild(kParenthesisLowerArc), lowerCentre, rx, ry, start, end);
  return figures::RefreshCompositeBounds(Store(), GetRecord());
}

int CParenthesisFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  return Layout(corner1, corner2, curveRatio_, false, true) ? 1 : 0;
}

int CParenthesisFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  if (!FitToRect(corner1, corner2)) return 0;
  return figures::JoinIntoOnePath(this) ? 1 : 0;
}

int CParenthesisFigure::StoreParameters() {
  SpecialFigureParameterBlock block(kBlockBytes);
  block.SetKind(kStoredKind);
  block.SetRotation(Orientation());
  block.SetHandleCount(1);
  block.SetHandle(0, {0, handleRatio_});
  return WriteBlock(block) ? 1 : 0;
}

int CParenthesisFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  if (*count > 0) (*out)[0].x -= offset * GetFlipX();
  return 1;
}

void CParenthesisFigure::MoveShapeHandle(FDMPOINT point, int) {
  SpecialFigureParameterBlock block;
  if (ChildCount() != 1 || !ReadBlock(&block) || !block.HasValidHandles() ||
      block.HandleCount() < 1) {
    return;
  }
  const FDMRECT f = GetFrame();
  const int32_t middle = static_cast<int32_t>((int64_t{f.top} + f.bottom) / 2);
  const int sy = block.FlipY();
  point.y = sy < 0 ? std::clamp(point.y, middle, f.bottom) : std::clamp(point.y, f.top, middle);
  const FDMPOINT a = block.CornerA();
  const FDMPOINT ratio = PointToRatio(f, point);
  const int32_t curveRatio = (ratio.y - a.y) * sy;

  CParenthesisFigure rebuilt(kind_);
  rebuilt.SetDocument(Document());
  rebuilt.ResetRecord();
  if (!rebuilt.BeginShape(point) ||
      !rebuilt.Layout(RatioToPoint(f, a), RatioToPoint(f, block.CornerB()), curveRatio, true,
                      false) ||
      !figures::JoinIntoOnePath(&rebuilt) ||
      !figures::CopyCurveGeometry(rebuilt.GetChild(0), GetChild(0))) {
    return;
  }
  block.SetHandle(0, {0, rebuilt.handleRatio_});
  WriteBlock(block);
  GetFrame();
}
