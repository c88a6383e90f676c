#include "figures/ParenthesisPairFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "figures/SpecialFigurePieces.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CParenthesisPairFigure, CBracketPairBase)
IMPLEMENT_DYNAMIC(CPlainParenthesisPairFigure, CParenthesisPairFigure)

namespace {

enum ParenthesisPairChild : int16_t {
  kLeftStem = 0,
  kUpperLeftArc = 1,
  kLowerLeftArc = 2,
  kRightStem = 3,
  kLowerRightArc = 4,
  kUpperRightArc = 5,
  kParenthesisPairPieces = 6
};

bool IsParenthesisStem(int16_t child) { return child == kLeftStem || child == kRightStem; }

}  // namespace

void CParenthesisPairFigure::ReadPairSetup(const CInputSetup& setup) {
  arcRatio_ = PercentRatio(setup.m_parenthesisRatio, kRatioPerHalfPercent);
  depthRatio_ = PercentRatio(setup.m_bracketWidth, kRatioPerHalfPercent);
  kind_ = setup.m_bracketType == kTurnedBracketType ? kTurnedKind : kKind;
  textMargin_ = setup.m_spFigTextMargin;
  textFlag_ = setup.m_spFigIsText;
}

void CPlainParenthesisPairFigure::ReadPairSetup(const CInputSetup& setup) {
  arcRatio_ = PercentRatio(setup.m_parenthesisRatio, kRatioPerHalfPercent);
  depthRatio_ = PercentRatio(setup.m_bracketWidth, kRatioPerHalfPercent);
  kind_ = setup.m_bracketType == kTurnedBracketType ? kPlainKind + 1 : kPlainKind;
}

int CParenthesisPairFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  uint8_t* child = ChildScratch();
  for (int16_t i = 0; i < kParenthesisPairPieces; ++i) {
    if (IsParenthesisStem(i)) {
      figures::InitLinePiece(child, start, start);
    } else {
      figures::InitArcPiece(child, start);
    }
    if (!AppendNewChild(child)) return 0;
  }
  ReadPairSetup(*setup);
  return 1;
}

bool CParenthesisPairFigure::PairLayout(FDMPOINT corner1, FDMPOINT corner2, int32_t a, int32_t b,
                                        bool mirror, int kind) {
  if (ChildCount() != kParenthesisPairPieces) return false;
  for (int16_t i = 0; i < kParenthesisPairPieces; ++i) {
    const FigureKind expected = IsParenthesisStem(i) ? FigureKind::Line : FigureKind::Circle;
    if (figures::RecordKindOf(GetChild(i)) != expected) return false;
  }
  const int32_t angle = kind % 2 != 0 ? kQuarterTurn : 0;
  const FDMPOINT c = figures::MidPoint(corner1, corner2);
  const FDMPOINT p1 = figures::TurnAbout(corner1, c, -angle);
  const FDMPOINT p2 = figures::TurnAbout(corner2, c, -angle);
  auto clampRadius = [](int64_t v) { return std::clamp<int64_t>(v, kMinRadius, kMaxRadius); };
  int64_t h = std::abs(int64_t{p2.y} - p1.y);
  int64_t w = std::abs(int64_t{p2.x} - p1.x);
  int64_t r = clampRadius(h * a / kRatioOne);
  int64_t d = clampRadius(w * b / kRatioOne);
  h = std::max(h, 2 * r);
  w = std::max(w, 2 * d);
  arcHandle_ = static_cast<int32_t>(r * kRatioOne / h);
  depthHandle_ = static_cast<int32_t>(d * kRatioOne / w);
  int64_t x0 = p1.x;
  int64_t y0 = p1.y;
  if (p2.x < p1.x) {
    if (mirror) {
      d = -d;
      w = -w;
    } else {
      x0 -= w;
    }
  }
  if (p2.y < p1.y) {
    if (mirror) {
      h = -h;
      r = -r;
    } else {
      y0 -= h;
    }
  }
  const int64_t yb = y0 + h;
  const int64_t xr = x0 + w;
  auto at = [&](int64_t x, int64_t y) {
    return figures::TurnAbout({static_cast<int32_t>(x), static_cast<int32_t>(y)}, c, angle);
  };
  figures::SetLinePiece(GetChild(kLeftStem), at(x0, y0 + r), at(x0, yb - r));
  figures::SetLinePiece(GetChild(kRightStem), at(xr, yb - r), at(xr, y0 + r));
  const FDMPOINT hookEnd = at(x0 + d, y0);
  const FDMPOINT stemEnd = at(x0, y0 + r);
  const int32_t rx = std::abs(hookEnd.x - stemEnd.x);
  const int32_t ry = std::abs(hookEnd.y - stemEnd.y);
  struct Arc {
    int16_t child;
    FDMPOINT centre, first, second;
  };
  const Arc arcs[] = {
      {kUpperLeftArc, at(x0 + d, y0 + r), at(x0, y0 + r), at(x0 + d, y0)},
      {kLowerLeftArc, at(x0 + d, yb - r), at(x0, yb - r), at(x0 + d, yb)},
      {kLowerRightArc, at(xr - d, yb - r), at(xr, yb - r), at(xr - d, yb)},
      {kUpperRightArc, at(xr - d, y0 + r), at(xr, y0 + r), at(xr - d, y0)},
  };
  for (const Arc& arc : arcs) {
    int start = 0;
    int end = 0;
    figures::ArcAnglesBetween(arc.centre, arc.first, arc.second, &start, &end);
    figures::SetArcPiece(GetChild(arc.child), arc.centre, rx, ry, start, end);
  }
  return figures::RefreshCompositeBounds(Store(), GetRecord());
}

bool CParenthesisPairFigure::TextRect(const FDMRECT& frame, int32_t a, int32_t b, int32_t margin,
                                      int32_t angle, bool turned, FDMRECT* out) {
  a = TextRatio(a);
  b = TextRatio(b);
  int64_t k = 0;
  if (int64_t{a} * b != 0) {
    const double ab = double(a) * b;
    k = static_cast<int64_t>(((double(a) + b) - std::sqrt(2 * ab)) * ab /
                             (double(b) * b + double(a) * a));
  }
  const int64_t kx = k * (int64_t{frame.right} - frame.left);
  const int64_t ky = k * (int64_t{frame.bottom} - frame.top);
  const bool exchanged = turned != IsQuarterTurn(angle);
  return InsetTextRect(frame, (exchanged ? ky : kx) / kRatioOne, (exchanged ? kx : ky) / kRatioOne,
                       margin, angle, out);
}

int CParenthesisPairFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  return PairLayout(corner1, corner2, arcRatio_, depthRatio_, false, kind_) ? 1 : 0;
}

int CParenthesisPairFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  if (!FitToRect(corner1, corner2)) return 0;
  FDMRECT rect{};
  if (textFlag_ == kWithText && !PairTextRect(NormalizeRect(corner1, corner2), 0, &rect)) return 0;
  return JoinPair() ? 1 : 0;
}

void CParenthesisPairFigure::FillPairBlock(SpecialFigureParameterBlock* block) {
  block->SetKind(static_cast<uint16_t>(kind_));
  block->SetFirstParameter(textMargin_);
  block->SetHandleCount(kHandles);
  block->SetHandle(0, IsTurned() ? FDMPOINT{arcHandle_, 0} : FDMPOINT{0, arcHandle_});
  block->SetHandle(1, IsTurned() ? FDMPOINT{0, depthHandle_} : FDMPOINT{depthHandle_, 0});
}

void CParenthesisPairFigure::LoadPairBlock(const SpecialFigureParameterBlock& block) {
  kind_ = block.Kind();
  textMargin_ = block.FirstParameter();
  arcHandle_ = arcRatio_ = IsTurned() ? block.Handle(0).x : block.Handle(0).y;
  depthHandle_ = depthRatio_ = IsTurned() ? block.Handle(1).y : block.Handle(1).x;
}

void CParenthesisPairFigure::TakeHandleRatio(int index, FDMPOINT ratio) {
  if (index == 0) {
    arcRatio_ = IsTurned() ? ratio.x : ratio.y;
  } else {
    depthRatio_ = IsTurned() ? ratio.y : ratio.x;
  }
}

std::unique_ptr<CBracketPairBase> CParenthesisPairFigure::LayOutTwin(FDMPOINT start, FDMPOINT a,
                                                                     FDMPOINT b) {
  auto twin = std::make_unique<CParenthesisPairFigure>(kind_);
  twin->SetDocument(Document());
  twin->ResetRecord();
  if (!twin->BeginShape(start) || !twin->PairLayout(a, b, arcRatio_, depthRatio_, true, kind_)) {
    return nullptr;
  }
  arcHandle_ = twin->arcHandle_;
  depthHandle_ = twin->depthHandle_;
  return twin;
}
