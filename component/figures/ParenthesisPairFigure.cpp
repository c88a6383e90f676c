/*
 * Draws two facing parentheses from six pieces and works out the text rectangle between them.
 * PairLayout places the pieces from two ratios, one for the height of the arcs and one for the
 * depth of the brackets, and records the values reached in arcHandle_ and depthHandle_. Those go
 * into the block as handles, and loading a block feeds them back as the ratios of the next layout.
 * For turned kinds the handles exchange their axes, which the fill, load and drag methods must all
 * do alike.
 */
#include "figures/ParenthesisPairFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "figures/SpecialFigurePieces.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CParenthesisPairFigure, CBracketPairBase)
IMPLEMENT_DYNAMIC(CPlainParenthesisPairFigure, CParenthesisPairFigure)

namespace {

// Each stem is followed by its own two arcs. PairLayout draws the left stem downwards and the
// right one upwards, and the right-hand arcs are listed lower first to match.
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
}

bool CParenthesisPairFigure::AppendPairPieces(FDMPOINT start) {
  return AppendCurvePieces(kParenthesisPairPieces, start, IsParenthesisStem);
}

bool CParenthesisPairFigure::PairLayout(FDMPOINT corner1, FDMPOINT corner2, int32_t a, int32_t b,
                                        bool mirror, int kind) {
  if (!HoldsCurvePieces(kParenthesisPairPieces, IsParenthesisStem)) return false;
  // Odd kinds (45 and 51) are the turned ones. The frame is turned back here, so the rest of the
  // layout deals with upright brackets only, and frame.At maps each point to its final place.
  const figures::UnturnedFrame frame =
      figures::UnturnFrame(corner1, corner2, kind % 2 != 0 ? shared::kQuarterTurn : 0);
  int64_t h = frame.Height();
  int64_t w = frame.Width();
  int64_t r = figures::ClampBracketRadius(h * a / kRatioOne);
  int64_t d = figures::ClampBracketRadius(w * b / kRatioOne);
  // A width of 30 with b = 2500 gives a depth of 7, raised to 20. The width then becomes 40, so
  // the two brackets touch instead of crossing.
  h = std::max(h, 2 * r);
  w = std::max(w, 2 * d);
  // Computed from the enlarged sizes, so the handles show what was drawn; the example above gives
  // a depth value of 5000.
  arcHandle_ = static_cast<int32_t>(r * kRatioOne / h);
  depthHandle_ = static_cast<int32_t>(d * kRatioOne / w);
  const figures::LayoutStart start = frame.StartFor(w, h, mirror);
  start.Orient({&d, &w}, {&h, &r});
  const int64_t x0 = start.x, xr = x0 + w;
  const int64_t y0 = start.y, yb = y0 + h;
  auto at = [&frame](int64_t x, int64_t y) { return frame.At(x, y); };
  figures::SetLinePiece(GetChild(kLeftStem), at(x0, y0 + r), at(x0, yb - r));
  figures::SetLinePiece(GetChild(kRightStem), at(xr, yb - r), at(xr, y0 + r));
  // Each arc is given as its centre, its end on the stem and its free end. The two closing points
  // are the ends of the upper left arc, which lie d and r apart; all four arcs have this size.
  return FinishCurvedLayout(
      {
          {kUpperLeftArc, at(x0 + d, y0 + r), at(x0, y0 + r), at(x0 + d, y0)},
          {kLowerLeftArc, at(x0 + d, yb - r), at(x0, yb - r), at(x0 + d, yb)},
          {kLowerRightArc, at(xr - d, yb - r), at(xr, yb - r), at(xr - d, yb)},
          {kUpperRightArc, at(xr - d, y0 + r), at(xr, y0 + r), at(xr - d, y0)},
      },
      at(x0 + d, y0), at(x0, y0 + r));
}

bool CParenthesisPairFigure::TextRect(const FDMRECT& frame, int32_t a, int32_t b, int32_t margin,
                                      int32_t angle, bool turned, FDMRECT* out) {
  a = TextRatio(a);
  b = TextRatio(b);
  int64_t k = 0;
  // k is the equal inset, as a share of width and height, at which a corner of the text rectangle
  // just touches the elliptical arc. With a = b = 2500 it is (5000 - 3535.5) x 0.5, cut to 732. A
  // zero ratio leaves no curve to avoid, so k stays 0, which also avoids dividing by zero when
  // both are 0.
  if (int64_t{a} * b != 0) {
    const double ab = double(a) * b;
    k = static_cast<int64_t>(((double(a) + b) - std::sqrt(2 * ab)) * ab /
                             (double(b) * b + double(a) * a));
  }
  return ShareInsetTextRect(frame, k, margin, angle, turned, out);
}

int CParenthesisPairFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  return PairLayout(corner1, corner2, arcRatio_, depthRatio_, false, kind_) ? 1 : 0;
}

int CParenthesisPairFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  if (!FitToRect(corner1, corner2)) return 0;
  FDMRECT rect{};
  // Only tests that a text rectangle exists; the result itself is dropped. It uses the frame as
  // drawn, not one enlarged by the layout, and comes before the join, so a refused shape keeps its
  // separate pieces.
  if (textFlag_ == kWithText && !PairTextRect(NormalizeRect(corner1, corner2), 0, &rect)) return 0;
  return JoinPair() ? 1 : 0;
}

void CParenthesisPairFigure::FillPairHandles(SpecialFigureParameterBlock* block) {
  block->SetHandle(0, IsTurned() ? FDMPOINT{arcHandle_, 0} : FDMPOINT{0, arcHandle_});
  block->SetHandle(1, IsTurned() ? FDMPOINT{0, depthHandle_} : FDMPOINT{depthHandle_, 0});
}

void CParenthesisPairFigure::LoadPairHandles(const SpecialFigureParameterBlock& block) {
  // Sets the ratio along with the handle value, so a new layout starts from the stored shape and
  // not from the input setup.
  arcHandle_ = arcRatio_ = IsTurned() ? block.Handle(0).x : block.Handle(0).y;
  depthHandle_ = depthRatio_ = IsTurned() ? block.Handle(1).y : block.Handle(1).x;
}

// Changes only the ratio. The matching handle value follows when LayOutTwin has laid the pair out.
void CParenthesisPairFigure::TakeHandleRatio(int index, FDMPOINT ratio) {
  if (index == 0) {
    arcRatio_ = IsTurned() ? ratio.x : ratio.y;
  } else {
    depthRatio_ = IsTurned() ? ratio.y : ratio.x;
  }
}

// Lays out a fresh pair with this figure's ratios, since a joined pair no longer has the six
// pieces PairLayout needs. The twin takes kind_ as well, so it is turned the same way. On failure
// the result is null and this figure's handle values stay as they were.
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
