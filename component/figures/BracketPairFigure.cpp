/*
 * Builds and edits a pair whose brackets are polylines of four points: arm tip, corner, corner,
 * arm tip. A new pair is laid out in a unit square and mapped onto the drawn rectangle, while a
 * handle drag rewrites coordinates of the existing points directly. Both paths rest on slantRatio_
 * and armRatio_, which come from the input setup for a new pair and from the parameter block for a
 * drag. The axes these ratios run along are exchanged when the pair is turned, so the kind must be
 * known before handles are read or written.
 */
#include "figures/BracketPairFigure.h"

#include <array>
#include <cstdlib>

#include "figures/CompositeRecord.h"
#include "figures/FigureRecord.h"
#include "geometry/GeometryTypes.h"
#include "objectmodel/attributes/InputSetup.h"
#include "figures/SpecialFigurePieces.h"
#include "shared/ByteOrder.h"

using figures::SpecialFigureParameterBlock;
using shared::FigureKind;

IMPLEMENT_DYNAMIC(CBracketPairFigure, CBracketPairBase)
IMPLEMENT_DYNAMIC(CPlainBracketPairFigure, CBracketPairFigure)

namespace {

constexpr int16_t kPairBrackets = 2;
using BracketPoints = std::array<FDMPOINT, CBracketPairFigure::kBracketPoints>;

// A bracket child: a polyline of four points.
bool IsPairBracket(const uint8_t* child) {
  return figures::RecordKindOf(child) == FigureKind::Polyline &&
         shared::ReadU16LE(child + figures::kCountAt) == CBracketPairFigure::kBracketPoints;
}

// The child must have passed IsPairBracket: four points are read without looking at the record's
// own count.
BracketPoints ReadPairBracket(const uint8_t* child) {
  BracketPoints points{};
  for (int i = 0; i < CBracketPairFigure::kBracketPoints; ++i) {
    points[i] =
        figures::ReadRecordPoint(child + figures::kListPointsAt + figures::kRecordPointBytes * i);
  }
  return points;
}

void WritePairBracket(uint8_t* child, const BracketPoints& points) {
  for (int i = 0; i < CBracketPairFigure::kBracketPoints; ++i) {
    figures::PutRecordPoint(child + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            points[i]);
  }
}

}  // namespace

void CBracketPairFigure::ReadPairSetup(const CInputSetup& setup) {
  slantRatio_ = PercentRatio(setup.m_bracketRatio, kRatioPerHalfPercent);
  armRatio_ = PercentRatio(setup.m_bracketWidth, kRatioPerHalfPercent);
}

// Both children start out alike at start; PairLayout later gives them their shape and sides. A
// failed append makes BeginShape return 0.
bool CBracketPairFigure::AppendPairPieces(FDMPOINT start) {
  for (int16_t i = 0; i < kPairBrackets; ++i) {
    if (!AppendPolylineChild(kBracketPoints, start, false)) return false;
  }
  return true;
}

bool CBracketPairFigure::PairLayout(const FDMRECT& rect, int32_t slant, int32_t arm) {
  if (ChildCount() < kPairBrackets || !IsPairBracket(GetChild(0)) || !IsPairBracket(GetChild(1)))
    return false;
  // With kRatioOne 10000, arm 1000 and slant 2000 this is 1000,0 then 0,2000 then 0,8000 then
  // 1000,10000. A half turn about 5000,5000 gives the second bracket as 9000,10000 to 10000,8000
  // to 10000,2000 to 9000,0, so its points run the opposite way.
  const BracketPoints opening = {FDMPOINT{arm, 0}, FDMPOINT{0, slant},
                                 FDMPOINT{0, kRatioOne - slant}, FDMPOINT{arm, kRatioOne}};
  const FDMPOINT centre{kRatioOne / 2, kRatioOne / 2};
  const int32_t firstTurn = IsTurned() ? shared::kQuarterTurn : 0;
  const int32_t secondTurn = IsTurned() ? shared::kThreeQuarterTurn : shared::kHalfTurn;
  BracketPoints first{};
  BracketPoints second{};
  for (int i = 0; i < kBracketPoints; ++i) {
    first[i] = figures::TurnAbout(opening[i], centre, firstTurn);
    second[i] = figures::TurnAbout(opening[i], centre, secondTurn);
  }
  WritePairBracket(GetChild(0), first);
  WritePairBracket(GetChild(1), second);
  // The points are still in unit coordinates here, so the mapping has to come before the bounds
  // are refreshed.
  return MapUnitShapeToRect(Store(), GetRecord(), rect) &&
         figures::RefreshCompositeBounds(Store(), GetRecord());
}

bool CBracketPairFigure::TextRect(const FDMRECT& frame, int32_t e, int32_t f, int32_t margin,
                                  int32_t angle, bool turned, FDMRECT* out) {
  e = TextRatio(e);
  f = TextRatio(f);
  const int64_t product = int64_t{e} * f;
  const int64_t sum = int64_t{e} + f;
  // The inset k puts the text corner on the slanted line that runs from e on one axis to f on the
  // other, at equal shares of both: e = 2000 and f = 3000 give 6000000 / 5000 = 1200, and
  // 1200/2000 + 1200/3000 = 1. A zero sum, possible with opposite signs, would divide by zero and
  // takes inset 0 instead.
  const int64_t k = product == 0 || sum == 0 ? 0 : product / sum;
  return ShareInsetTextRect(frame, k, margin, angle, turned, out);
}

int CBracketPairFigure::FitToRect(FDMPOINT corner1, FDMPOINT corner2) {
  return PairLayout(NormalizeRect(corner1, corner2), slantRatio_, armRatio_) ? 1 : 0;
}

// The rectangle is computed as a test and then dropped: a pair with text is refused when its text
// would have no usable room. The frame itself is made later, through StoreParameters.
int CBracketPairFigure::FinishShape(FDMPOINT corner1, FDMPOINT corner2) {
  if (!FitToRect(corner1, corner2)) return 0;
  FDMRECT rect{};
  return textFlag_ != kWithText || PairTextRect(NormalizeRect(corner1, corner2), 0, &rect) ? 1 : 0;
}

void CBracketPairFigure::FillPairHandles(SpecialFigureParameterBlock* block) {
  // Slant 2000 and arm 1000 are stored as 0,2000 and 1000,0 upright, and as 2000,0 and 0,1000
  // turned.
  block->SetHandle(kSlantHandle, IsTurned() ? FDMPOINT{slantRatio_, 0} : FDMPOINT{0, slantRatio_});
  block->SetHandle(kArmHandle, IsTurned() ? FDMPOINT{0, armRatio_} : FDMPOINT{armRatio_, 0});
}

void CBracketPairFigure::LoadPairHandles(const SpecialFigureParameterBlock& block) {
  slantRatio_ = IsTurned() ? block.Handle(kSlantHandle).x : block.Handle(kSlantHandle).y;
  armRatio_ = IsTurned() ? block.Handle(kArmHandle).y : block.Handle(kArmHandle).x;
}

void CBracketPairFigure::MoveShapeHandle(FDMPOINT p, int index) {
  CInterior saved;
  const bool wasFilled = OpenFill(&saved);
  SpecialFigureParameterBlock block;
  // Tested after OpenFill, because a pair still in filled form has no bracket as child 0. Refusal
  // puts back an opened fill and leaves points and block unwritten.
  if (ChildCount() < kPairBrackets || !IsPairBracket(GetChild(0)) || !IsPairBracket(GetChild(1)) ||
      !ReadPairBlock(&block)) {
    RestoreFill(wasFilled, saved);
    return;
  }
  const FDMRECT f = GetFrame();
  LoadPairBlock(block);
  const FDMPOINT a = RatioToPoint(f, block.CornerA());
  const FDMPOINT b = RatioToPoint(f, block.CornerB());
  ClampPairHandle(a, b, f, &p, index);
  BracketPoints first = ReadPairBracket(GetChild(0));
  BracketPoints second = ReadPairBracket(GetChild(1));
  const int64_t width = int64_t{f.right} - f.left;
  const int64_t height = int64_t{f.bottom} - f.top;
  // Reflects the handle about the frame's middle for the opposite side: left 0, right 1000 and p.x
  // 100 give 900. The sum is formed in 64 bits so that large coordinates do not overflow.
  const int32_t mirroredX = geometry::SaturatedInt32(double(int64_t{f.left} + f.right - p.x));
  const int32_t mirroredY = geometry::SaturatedInt32(double(int64_t{f.top} + f.bottom - p.y));
  if (!IsTurned() && index == kArmHandle) {
    first[0].x = first[3].x = p.x;
    second[0].x = second[3].x = mirroredX;
    // Measured from corner a without a sign, so the ratio is not negative on either side: a.x 0,
    // p.x 100 and width 1000 give 1000 of 10000.
    armRatio_ = RatioOf(std::abs(int64_t{p.x} - a.x), width);
  } else if (!IsTurned()) {
    // The corners move towards the middle from both ends.
    const bool flipped = b.y < a.y;
    const std::array<int32_t, kBracketPoints> down = {f.top, p.y, mirroredY, f.bottom};
    const std::array<int32_t, kBracketPoints> up = {f.bottom, mirroredY, p.y, f.top};
    for (int i = 0; i < kBracketPoints; ++i) {
      first[i].y = flipped ? up[i] : down[i];
      second[i].y = flipped ? down[i] : up[i];
    }
    slantRatio_ = RatioOf(std::abs(int64_t{p.y} - a.y), height);
  } else if (index == kArmHandle) {
    first[0].y = first[3].y = p.y;
    second[0].y = second[3].y = mirroredY;
    armRatio_ = RatioOf(std::abs(int64_t{p.y} - a.y), height);
  } else {
    const bool flipped = b.x < a.x;
    first[1].x = flipped ? p.x : mirroredX;
    first[2].x = flipped ? mirroredX : p.x;
    second[1].x = flipped ? mirroredX : p.x;
    second[2].x = flipped ? p.x : mirroredX;
    slantRatio_ = RatioOf(std::abs(int64_t{p.x} - a.x), width);
  }
  WritePairBracket(GetChild(0), first);
  WritePairBracket(GetChild(1), second);
  figures::RefreshCompositeBounds(Store(), GetRecord());
  FDMRECT rect{};
  // Computed after the dragged ratio is set, so the text follows the new bracket shape within the
  // frame taken before the drag.
  PairTextRect(f, 0, &rect);
  RefitTextFrame(rect);
  FillPairBlock(&block);
  WriteBlock(block);
  // Comes after the points are written, since the new fill copies its outlines from them.
  RestoreFill(wasFilled, saved);
  GetFrame();
}
