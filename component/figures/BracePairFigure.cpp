/*
 * Builds a pair of facing braces from twelve pieces and joins them into curves. ReadPairSetup
 * supplies the ratios, PairLayout places the pieces and records the handle values, and FinishShape
 * joins them. The block's handles carry those values: LoadPairHandles reads them back as ratios,
 * ClampPairHandle limits a dragged point by the ratios loaded, TakeHandleRatio replaces the one
 * that was dragged, and LayOutTwin lays out a fresh pair from the result. A turned pair exchanges
 * x and y in its handles, so these methods work with an across and an along axis instead.
 */
#include "figures/BracePairFigure.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "geometry/GeometryTypes.h"
#include "objectmodel/attributes/InputSetup.h"
#include "figures/SpecialFigurePieces.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CBracePairFigure, CBracketPairBase)
IMPLEMENT_DYNAMIC(CPlainBracePairFigure, CBracePairFigure)

namespace {

// Each brace: two stems, then its four arcs.
constexpr int16_t kPiecesPerBrace = 6;
constexpr int16_t kStemsPerBrace = 2;
constexpr int16_t kBracePairPieces = 2 * kPiecesPerBrace;
// BraceRatio and BraceBreath are percentages of half and of the whole
// height.
constexpr int32_t kBraceArcRatioPerUnit = 25;
// The kinds without text take BraceBreath as a ratio as it stands; it is
// held to what a percentage may give.
constexpr int32_t kMostPlainBreath =
    CSpecialFigure::kMostPercent * CSpecialFigure::kRatioPerPercent;

// Children 0, 1, 6 and 7 are the stems; the piece numbers in PairLayout must keep to this pattern.
bool IsBraceStem(int16_t child) { return child % kPiecesPerBrace < kStemsPerBrace; }

}  // namespace

void CBracePairFigure::ReadPairSetup(const CInputSetup& setup) {
  arcRatio_ = PercentRatio(setup.m_braceRatio, kBraceArcRatioPerUnit);
  // Counted against kDepthRatioOne, so a BracketWidth of 100 gives 5000, a quarter of the width:
  // four reaches then just fill the frame.
  depthRatio_ = PercentRatio(setup.m_bracketWidth, kRatioPerHalfPercent);
  breathRatio_ = PercentRatio(setup.m_braceBreath, kRatioPerPercent);
}

void CPlainBracePairFigure::ReadPairSetup(const CInputSetup& setup) {
  CBracePairFigure::ReadPairSetup(setup);
  // Replaces the percentage that the base method has just stored; the arc and depth ratios are
  // kept.
  breathRatio_ = std::clamp(setup.m_braceBreath, -kMostPlainBreath, kMostPlainBreath);
}

bool CBracePairFigure::AppendPairPieces(FDMPOINT start) {
  return AppendCurvePieces(kBracePairPieces, start, IsBraceStem);
}

bool CBracePairFigure::PairLayout(FDMPOINT corner1, FDMPOINT corner2, int32_t arc, int32_t breath,
                                  int32_t depth, bool mirror, int kind) {
  if (!HoldsCurvePieces(kBracePairPieces, IsBraceStem)) return false;
  // Odd kinds are the turned ones. The layout below is written for an upright pair, and frame.At
  // maps its points back.
  const figures::UnturnedFrame frame =
      figures::UnturnFrame(corner1, corner2, kind % 2 != 0 ? shared::kThreeQuarterTurn : 0);
  int64_t h = frame.Height();
  int64_t w = frame.Width();
  int64_t r = figures::ClampBracketRadius(h * arc / kRatioOne);
  int64_t e = figures::ClampBracketRadius(w * depth / kDepthRatioOne);
  int64_t o = std::max(h * breath / kRatioOne, 2 * r);
  // Leaves the lower arm room for its two arcs, as the maximum above does for the upper arm.
  h = std::max(h, 2 * r + o);
  // A brace is two reaches wide, so the pair needs four. A width of 60 with the least reach of 20
  // is widened to 80.
  w = std::max(w, 4 * e);
  // The handle values are relative to the enlarged sides, and are taken before Orient can change
  // the lengths.
  arcHandle_ = static_cast<int32_t>(r * kRatioOne / h);
  breathHandle_ = static_cast<int32_t>(o * kRatioOne / h);
  depthHandle_ = static_cast<int32_t>(e * kDepthRatioOne / w);
  const figures::LayoutStart start = frame.StartFor(w, h, mirror);
  start.Orient({&e, &w}, {&h, &r, &o});
  const int64_t x0 = start.x, xr = x0 + w;
  const int64_t y0 = start.y, yb = y0 + h, tip = y0 + o;
  auto at = [&frame](int64_t x, int64_t y) { return frame.At(x, y); };
  struct Stem {
    int16_t child;
    FDMPOINT from, to;
  };
  // The first brace's stems run downwards and the second's upwards, so the pieces follow one way
  // round the pair.
  const Stem stems[] = {
      {0, at(x0 + e, y0 + r), at(x0 + e, tip - r)},
      {1, at(x0 + e, tip + r), at(x0 + e, yb - r)},
      {6, at(xr - e, yb - r), at(xr - e, tip + r)},
      {7, at(xr - e, tip - r), at(xr - e, y0 + r)},
  };
  for (const Stem& stem : stems) figures::SetLinePiece(GetChild(stem.child), stem.from, stem.to);
  // Each entry gives the child, the arc's centre and the two points it runs between. The last two
  // points are the ends of the first arc, e apart across and r apart along.
  return FinishCurvedLayout(
      {
          {2, at(x0 + 2 * e, y0 + r), at(x0 + e, y0 + r), at(x0 + 2 * e, y0)},
          {3, at(x0, tip - r), at(x0 + e, tip - r), at(x0, tip)},
          {4, at(x0, tip + r), at(x0 + e, tip + r), at(x0, tip)},
          {5, at(x0 + 2 * e, yb - r), at(x0 + e, yb - r), at(x0 + 2 * e, yb)},
          {8, at(xr - 2 * e, yb - r), at(xr - e, yb - r), at(xr - 2 * e, yb)},
          {9, at(xr, tip + r), at(xr - e, tip + r), at(xr, tip)},
          {10, at(xr, tip - r), at(xr - e, tip - r), at(xr, tip)},
          {11, at(xr - 2 * e, y0 + r), at(xr - e, y0 + r), at(xr - 2 * e, y0)},
      },
      at(x0 + 2 * e, y0), at(x0 + e, y0 + r));
}

bool CBracePairFigure::TextRect(const FDMRECT& frame, int32_t a, int32_t b, int32_t margin,
                                int32_t angle, bool turned, FDMRECT* out) {
  a = TextRatio(a);
  b = TextRatio(b);
  int64_t across = 0;
  int64_t along = 0;
  // With either ratio zero there is no curve to keep clear of, so the inset stays zero; the test
  // also keeps the divisor below from being zero.
  if (int64_t{a} * b != 0) {
    // The depth ratio counts 1/20000 of the width: half of it in 1/10000.
    const int64_t half = b / 2;
    const double ab = double(a) * half;
    // The depth at which the diagonal from the corner of the arc's box, equal steps both ways,
    // meets a quarter ellipse with radii half and a. For a = half = 1000 it is (2000 - 1414.2) /
    // 2, cut to 292.
    const int64_t k = static_cast<int64_t>(((double(a) + half) - std::sqrt(2 * ab)) * ab /
                                           (double(half) * half + double(a) * a));
    // Across, the text must first pass the tip's arc, one reach wide, and then clear the hook:
    // 1000 + 292 = 1292 in the example, against 292 along.
    across = half + k;
    along = k;
  }
  const int64_t width = int64_t{frame.right} - frame.left;
  const int64_t height = int64_t{frame.bottom} - frame.top;
  const bool quarter = IsQuarterTurn(angle);
  // At a quarter turn the frame's sides are exchanged against the figure's own axes, so the ratios
  // are applied to the opposite sides.
  const int64_t xSide = quarter ? height : width;
  const int64_t ySide = quarter ? width : height;
  const int64_t ix = (turned ? along : across) * xSide / kRatioOne;
  const int64_t iy = (turned ? across : along) * ySide / kRatioOne;
  return InsetTextRect(frame, ix, iy, margin, angle, out);
}

int CBracePairFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  return PairLayout(corner1, corner2, arcRatio_, breathRatio_, depthRatio_, false, kind_) ? 1 : 0;
}

int CBracePairFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  if (!FitToRect(corner1, corner2)) return 0;
  FDMRECT rect{};
  // The rectangle itself is dropped; the call only decides whether the frame has room for text,
  // before the pieces are joined.
  if (textFlag_ == kWithText && !TextRect(NormalizeRect(corner1, corner2), arcRatio_, depthRatio_,
                                          textMargin_, 0, IsTurned(), &rect)) {
    return 0;
  }
  return JoinPair() ? 1 : 0;
}

int CPlainBracePairFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  constexpr int16_t kBraces = 2;
  // The order matters: the pieces are placed, then joined, and only then does the child count tell
  // the number of curves.
  return FitToRect(corner1, corner2) && JoinPair() && ChildCount() == kBraces ? 1 : 0;
}

int CBracePairFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  SpecialFigureParameterBlock block;
  if (!ReadBlock(&block) || !CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  const bool turned = block.Kind() % 2 != 0;
  const int sx = block.FlipX();
  const int sy = block.FlipY();
  FDMPOINT* h = *out;
  for (int i = 0; i < std::min<int>(*count, kHandles); ++i) {
    // The reach handle stands off the brace's end, the others off its
    // side.
    const bool acrossY = (i == kReachHandle) != turned;
    // Unturned, the reach handle moves in y and the other two in x; a turned pair exchanges this.
    // The flips keep the shift on the same side of a mirrored pair.
    if (acrossY) {
      h[i].y -= offset * sy;
    } else {
      h[i].x -= offset * sx;
    }
  }
  return 1;
}

void CBracePairFigure::FillPairHandles(SpecialFigureParameterBlock* block) {
  auto handle = [this](int32_t across, int32_t along) {
    return IsTurned() ? FDMPOINT{along, across} : FDMPOINT{across, along};
  };
  block->SetHandle(kReachHandle, handle(depthHandle_, 0));
  // The depth value counts 1/20000 but is placed in 1/10000, which puts the reach handle at 2 e,
  // the hook's end. Half of it is e, where the stem stands: 2500 gives 250 and 125 in a width of
  // 1000.
  block->SetHandle(kArcHandle, handle(depthHandle_ / 2, arcHandle_));
  block->SetHandle(kBreathHandle, handle(0, breathHandle_));
}

void CBracePairFigure::LoadPairHandles(const SpecialFigureParameterBlock& block) {
  auto across = [this](FDMPOINT p) { return IsTurned() ? p.y : p.x; };
  auto along = [this](FDMPOINT p) { return IsTurned() ? p.x : p.y; };
  // The reverse of FillPairHandles. The arc handle's across value is skipped, as it merely repeats
  // half the depth.
  depthHandle_ = depthRatio_ = across(block.Handle(kReachHandle));
  arcHandle_ = arcRatio_ = along(block.Handle(kArcHandle));
  breathHandle_ = breathRatio_ = along(block.Handle(kBreathHandle));
}

void CBracePairFigure::ClampPairHandle(FDMPOINT a, FDMPOINT b, const FDMRECT& frame,
                                       FDMPOINT* point, int index) {
  // Unturned, the reach runs along x and the arc and breath along y.
  const bool turned = IsTurned();
  int32_t* across = turned ? &point->y : &point->x;
  int32_t* along = turned ? &point->x : &point->y;
  const int32_t acrossLow = turned ? frame.top : frame.left;
  const int32_t acrossHigh = turned ? frame.bottom : frame.right;
  const bool acrossFlipped = turned ? b.y < a.y : b.x < a.x;
  const int32_t alongLow = turned ? frame.left : frame.top;
  const int32_t alongHigh = turned ? frame.right : frame.bottom;
  const bool alongFlipped = turned ? b.x < a.x : b.y < a.y;
  const int64_t side = int64_t{alongHigh} - alongLow;
  switch (index) {
    // The reach runs from corner A's edge to the middle, where the two braces would touch.
    case kReachHandle:
      *across = ClampBetween(*across, acrossFlipped ? acrossHigh : acrossLow,
                             static_cast<int32_t>((int64_t{acrossLow} + acrossHigh) / 2));
      break;
    case kArcHandle: {
      const int64_t g = breathRatio_;
      // Half the shorter arm, so that two arcs fit into it: a side of 1000 gives 150 for a breath
      // ratio of 3000 and also for 7000.
      const int64_t limit =
          (2 * g >= kRatioOne ? (kRatioOne - g) * side : side * g) / (2 * int64_t{kRatioOne});
      const int32_t edge = alongFlipped ? alongHigh : alongLow;
      const int64_t inward = alongFlipped ? edge - limit : edge + limit;
      *along = ClampBetween(*along, edge, geometry::SaturatedInt32(double(inward)));
      break;
    }
    case kBreathHandle: {
      // Two arc heights from either end: an arc ratio of 500 on a side of 1000 keeps the tip
      // between 100 and 900.
      const int64_t limit = side * TextRatio(arcRatio_) * 2 / kRatioOne;
      if (*along < alongLow + limit) {
        *along = geometry::SaturatedInt32(double(alongLow + limit));
      } else if (*along > alongHigh - limit) {
        *along = geometry::SaturatedInt32(double(alongHigh - limit));
      }
      break;
    }
    default:
      break;
  }
}

void CBracePairFigure::TakeHandleRatio(int index, FDMPOINT ratio) {
  const int32_t across = IsTurned() ? ratio.y : ratio.x;
  const int32_t along = IsTurned() ? ratio.x : ratio.y;
  switch (index) {
    case kReachHandle:
      // No doubling is needed: the handle stands at 2 e, so its share in 1/10000 equals e in
      // 1/20000.
      depthRatio_ = across;
      break;
    case kArcHandle:
      arcRatio_ = along;
      break;
    case kBreathHandle:
      breathRatio_ = along;
      break;
    default:
      break;
  }
}

std::unique_ptr<CBracketPairBase> CBracePairFigure::LayOutTwin(FDMPOINT start, FDMPOINT a,
                                                               FDMPOINT b) {
  // The twin is given this pair's ratios, so those it reads from the input setup have no effect on
  // the layout.
  auto twin = std::make_unique<CBracePairFigure>(kind_);
  twin->SetDocument(Document());
  twin->ResetRecord();
  if (!twin->BeginShape(start) ||
      !twin->PairLayout(a, b, arcRatio_, breathRatio_, depthRatio_, true, kind_)) {
    return nullptr;
  }
  // Copied back because the layout may have enlarged the frame or held a radius. On failure the
  // old values stay and the caller gets null.
  arcHandle_ = twin->arcHandle_;
  breathHandle_ = twin->breathHandle_;
  depthHandle_ = twin->depthHandle_;
  return twin;
}
