/*
 * Builds a single brace from two lines and four quarter arcs, then joins them into one curve.
 * BeginShape appends the six pieces and reads the ratios, Layout places the pieces, and
 * FinishShape joins them; Layout needs the separate pieces, so it cannot run on a joined brace.
 * For that reason a handle drag lays out a temporary brace and copies its curve over the joined
 * child. Layout also records the handle values, which therefore describe the brace as laid out and
 * not the ratios asked for.
 */
#include "figures/BraceFigure.h"

#include <algorithm>
#include <cstdlib>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "objectmodel/attributes/InputSetup.h"
#include "figures/SpecialFigurePieces.h"

using figures::SpecialFigureParameterBlock;

IMPLEMENT_DYNAMIC(CBraceFigure, CSingleBracketBase)

namespace {

enum BraceChild : int16_t {
  kBraceUpperStem = 0,
  kBraceLowerStem = 1,
  kBraceFirstArc = 2,
  kBracePieces = 6
};

// The arc handle's limit is worked out from the shorter arm: below the tip
// (tip ratio above this) or above it.
constexpr int32_t kBraceLowerArmFrom = 9998;

bool IsBraceStem(int16_t child) { return child < kBraceFirstArc; }

}  // namespace

int CBraceFigure::BeginShape(FDMPOINT start) {
  const CInputSetup* setup = InputSetup();
  if (!setup) return 0;
  GetRecord()[figures::kCompositeSubtypeAt] = figures::kSpecialFigure;
  if (!AppendCurvePieces(kBracePieces, start, IsBraceStem)) return 0;
  arcRatio_ = PercentRatio(setup->m_braceRatio, kArcRatioPerUnit);
  tipRatio_ = PercentRatio(setup->m_braceBreath, kTipRatioPerUnit);
  bracketType_ = setup->m_bracketType;
  return 1;
}

bool CBraceFigure::Layout(FDMPOINT corner1, FDMPOINT corner2, int32_t arcRatio, int32_t tipRatio,
                          bool mirror, bool orient) {
  if (!HoldsCurvePieces(kBracePieces, IsBraceStem)) return false;
  const figures::UnturnedFrame frame =
      figures::UnturnFrame(corner1, corner2, orient ? Orientation() : 0);
  int64_t h = frame.Height();
  int64_t r = figures::ClampBracketRadius(h * arcRatio / kRatioOne);
  int64_t m = figures::ClampBracketRadius(frame.Width() / 2);
  // Between the top and the tip lie two arcs, the top hook's and the tip's own, so the tip needs a
  // depth of at least 2 r.
  int64_t o = std::max(h * tipRatio / kRatioOne, 2 * r);
  // The lower arm needs the same room. With h = 1000, r = 100 and o = 950 only 50 is left, so h
  // grows to 1150.
  if (h - o < 2 * r) h = 2 * r + o;
  // Measured against the height after any growth, in the example 869 for the arc and 8260 for the
  // tip. As r is at least 20, h is at least 80 here and the division is never by zero.
  arcHandleY_ = static_cast<int32_t>(r * kRatioOne / h);
  tipHandleY_ = static_cast<int32_t>(o * kRatioOne / h);
  const figures::LayoutStart start = frame.StartFor(2 * m, h, mirror);
  // Orient gets the lengths by address, so the handle values are worked out before it and the
  // coordinates after it.
  start.Orient({&m}, {&h, &r, &o});
  const int64_t x0 = start.x, xm = x0 + m, x2 = x0 + 2 * m;
  const int64_t y0 = start.y, yArc = y0 + r, yTip = y0 + o, yBottom = y0 + h;
  auto at = [&frame](int64_t x, int64_t y) { return frame.At(x, y); };
  const FDMPOINT p[] = {at(x2, yArc),        at(x2, y0),      at(xm, yArc),       at(xm, yTip - r),
                        at(x0, yTip - r),    at(x0, yTip),    at(x0, yTip + r),   at(xm, yTip + r),
                        at(xm, yBottom - r), at(x2, yBottom), at(x2, yBottom - r)};
  // Taken from the mapped points, so that a quarter turn exchanges the two radii; abs drops the
  // sign of a mirrored layout.
  const int32_t rx = std::abs(p[1].x - p[2].x);
  const int32_t ry = std::abs(p[1].y - p[2].y);
  figures::SetLinePiece(GetChild(kBraceUpperStem), p[2], p[3]);
  figures::SetLinePiece(GetChild(kBraceLowerStem), p[7], p[8]);
  // Each arc: its centre, then the points it runs between.
  const int arcs[4][3] = {{0, 2, 1}, {4, 3, 5}, {6, 7, 5}, {10, 8, 9}};
  for (int i = 0; i < 4; ++i) {
    figures::SetArcPieceBetween(GetChild(static_cast<int16_t>(kBraceFirstArc + i)), p[arcs[i][0]],
                                p[arcs[i][1]], p[arcs[i][2]], rx, ry);
  }
  return figures::RefreshCompositeBounds(Store(), GetRecord());
}

int CBraceFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  return Layout(corner1, corner2, arcRatio_, tipRatio_, false, true) ? 1 : 0;
}

int CBraceFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  if (!FitToRect(corner1, corner2)) return 0;
  // Joining comes last, since it uses up the pieces that FitToRect places.
  return figures::JoinIntoOnePath(this) ? 1 : 0;
}

void CBraceFigure::SetBlockHandles(SpecialFigureParameterBlock* block) const {
  block->SetHandleCount(2);
  block->SetHandle(kTipHandle, {0, tipHandleY_});
  block->SetHandle(kArcHandle, {kRatioOne / 2, arcHandleY_});
}

int CBraceFigure::GetShapeHandles(FDMPOINT** out, int16_t* count, int32_t offset) {
  if (!CSpecialFigure::GetShapeHandles(out, count, offset)) return 0;
  const int sx = GetFlipX();
  for (int i = 0; i < *count; ++i) (*out)[i].x -= offset * sx;
  return 1;
}

void CBraceFigure::MoveShapeHandle(FDMPOINT point, int index) {
  SpecialFigureParameterBlock block;
  if (ChildCount() != 1 || !ReadBlock(&block) || !block.HasValidHandles() ||
      block.HandleCount() < 2) {
    return;
  }
  // Shares of the height; a block from a file may hold any value.
  int32_t tipRatio = std::clamp(block.Handle(kTipHandle).y, 0, kRatioOne);
  // std::clamp below needs its lower bound not above its upper one, which a negative ratio would
  // break.
  int32_t arcRatio = std::clamp(block.Handle(kArcHandle).y, 0, kRatioOne);
  const FDMRECT f = GetFrame();
  const int64_t height = int64_t{f.bottom} - f.top;
  if (index != kTipHandle) {
    // Half the arm between the tip and the nearer end: with a height of 1000, a tip ratio of 3000
    // gives 150 and one of 8000 gives 100.
    const int64_t e = 2 * int64_t{tipRatio} > kBraceLowerArmFrom
                          ? (kRatioOne - tipRatio) * height / (2 * kRatioOne)
                          : height * tipRatio / (2 * kRatioOne);
    // The arc is measured from corner A's end, which is the bottom of the frame when the brace is
    // flipped.
    const int32_t limit = static_cast<int32_t>(block.FlipY() > 0 ? f.top + e : f.bottom - e);
    point.y = block.FlipY() > 0 ? std::clamp(point.y, f.top, limit)
                                : std::clamp(point.y, limit, f.bottom);
  } else {
    // Two arc heights: an arc ratio of 500 in a height of 1000 keeps the tip 100 from both ends.
    const int64_t a = height * arcRatio / kRatioOne * 2;
    if (point.y < f.top + a) {
      point.y = static_cast<int32_t>(f.top + a);
    } else if (point.y > f.bottom - a) {
      point.y = static_cast<int32_t>(f.bottom - a);
    }
  }
  // Turns the frame ratio into a depth from corner A. Flipped, with corner A at 10000 and the
  // point at 7000, it is (7000 - 10000) * -1 = 3000.
  const int32_t ownY = (PointToRatio(f, point).y - block.CornerA().y) * block.FlipY();
  (index != kTipHandle ? arcRatio : tipRatio) = ownY;

  // BeginShape supplies the six pieces; the ratios it reads from the input setup do not count, as
  // Layout is handed its own. A failure at any step returns before the block is written.
  CBraceFigure rebuilt(kind_);
  rebuilt.SetDocument(Document());
  rebuilt.ResetRecord();
  if (!rebuilt.BeginShape(point) ||
      !rebuilt.Layout(RatioToPoint(f, block.CornerA()), RatioToPoint(f, block.CornerB()), arcRatio,
                      tipRatio, true, false) ||
      !figures::JoinIntoOnePath(&rebuilt) ||
      !figures::CopyCurveGeometry(rebuilt.GetChild(0), GetChild(0))) {
    return;
  }
  block.SetHandle(kTipHandle, {block.Handle(kTipHandle).x, rebuilt.tipHandleY_});
  block.SetHandle(kArcHandle, {block.Handle(kArcHandle).x, rebuilt.arcHandleY_});
  WriteBlock(block);
  GetFrame();
}
