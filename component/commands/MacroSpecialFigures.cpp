// Special figures drawn from macro values without a mouse mode: projected
// solids, parallelograms and other outlines, spirals, stars, block arrows,
// parallel lines and railways. Every command reads its base point and its
// values (the input setup gives those left out), builds the figure with the
// current line and fill attributes and stores it as every new figure is
// stored, in an undo group of its own or, in draw-only mode, only drawn.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "figures/BlockArrowFigures.h"
#include "objectmodel/attributes/Border.h"
#include "shell/DravDoc.h"
#include "view/EditPane.h"
#include "figures/FigureObject.h"
#include "objectmodel/attributes/InputSetup.h"
#include "commands/MacroCommandSet.h"
#include "figures/ParallelLinesFigure.h"
#include "geometry/PlaneMasks.h"
#include "figures/RailwayFigure.h"
#include "figures/SpecialFigure.h"
#include "figures/SpiralFigure.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "bwfdm/FdmStore.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/DocumentUnit.h"

namespace {

// Special figure kinds.
constexpr int kViewBoxKind = 12;
constexpr int kSlantedCuboidKind = 13;
constexpr int kObliqueBoxKind = 14;
constexpr int kConeKind = 11;
constexpr int kCylinderKind = 10;
constexpr int kPrismKind = 15;
constexpr int kPyramidKind = 16;
constexpr int kParallelogramKind = 3;
constexpr int kTrapezoidKind = 4;
constexpr int kRhombusKind = 5;
constexpr int kCrossKind = 6;
constexpr int kStarKind = 7;
constexpr int kSpiralKind = 9;
constexpr int kParallelLinesKind = 26;
constexpr int kRailwayKind = 27;
// The two block arrows with a head at each end take half the length ratio.
constexpr int kFirstDoubleArrowKind = 21;

constexpr double kInternalPerDegreeReal = 64.0;
constexpr double kFullCircle = 360.0;
constexpr double kHalfCircle = 180.0;
constexpr double kMostDepression = 90.0;
constexpr double kMostCubeAngle = 75.0;
// The two edge directions of a parallelogram must differ by 15 to 165
// whole degrees.
constexpr int kLeastEdgeDifference = 15;
constexpr int kMostEdgeDifference = 165;
// Ratios handed to the figures: percent times these.
constexpr int32_t kRatioPerPercent = 100;
constexpr int32_t kRatioPerHalfPercent = 50;
constexpr int32_t kTrapezoidFullInset = 5000;
// Widths in document units the parallel lines and the railway accept.
constexpr int32_t kLeastLineSpacing = 20;
constexpr int32_t kMostLineSpacing = 4000;
constexpr int32_t kLeastRailWidth = 40;
constexpr int32_t kMostRailWidth = 400;

}  // namespace

FDMPOINT CMacroCommandSet::SpecialBasePoint() const {
  const FDMPOINT p = ReadOptionalPoint(0);
  if (!args_->IsMissing(0)) document_->SetLastPoint(p);
  return p;
}

FDMPOINT CMacroCommandSet::SpecialSecondPoint() const {
  if (args_->IsMissing(1)) Raise(kErrMissingArgument);
  FDMPOINT q{};
  if (!ReadPointArgument(1, &q)) Raise(kErrBadArgument);
  return q;
}

double CMacroCommandSet::SpecialAngleArgument(int16_t i, double fallback, double min, double max,
                                              bool openEnd) const {
  if (args_->IsMissing(i)) return fallback;
  const int32_t internal = UserAngleToInternal(args_->GetDouble(i), document_->GetAngleUnit());
  const double degrees = internal / kInternalPerDegreeReal;
  if (degrees < min || degrees > max || (openEnd && degrees == max)) Raise(kErrBadArgument);
  return degrees;
}

double CMacroCommandSet::DepressionArgument(int16_t i) const {
  const double degrees = SpecialAngleArgument(i, document_->GetInputSetup()->m_depressionAngle,
                                              -kMostDepression, kMostDepression, false);
  return degrees < 0 ? degrees + kFullCircle : degrees;
}

int32_t CMacroCommandSet::RotationArgument(int16_t i) const {
  return static_cast<int32_t>(
      std::lround(SpecialAngleArgument(i, 0, 0, kFullCircle, true) * kInternalPerDegreeReal));
}

int32_t CMacroCommandSet::SpecialLengthArgument(int16_t i) const {
  if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  const int32_t length = RoundToInt32(document_->LengthFromUser(args_->GetDouble(i)));
  if (length < 0) Raise(kErrBadArgument);
  return length;
}

int32_t CMacroCommandSet::SpecialIntegerArgument(int16_t i, int32_t fallback, int32_t min,
                                                 int32_t max) const {
  if (args_->IsMissing(i)) return fallback;
  int32_t value = 0;
  if (!args_->GetLongInRange(i, &value, min, max)) Raise(kErrBadArgument);
  return value;
}

void CMacroCommandSet::StoreSpecialFigure(int kind, int16_t fill, FDMPOINT p,
                                          const FDMPOINT* second, int32_t rotation,
                                          const SpecialFigureBuild& build) {
  CEditPane* pane = RequireTargetPane();
  std::unique_ptr<CFigureObject> figure = MakeSpecialFigure(kind, fill, pane, build);
  if (rotation != 0) {
    auto* special = dynamic_cast<CSpecialFigure*>(figure.get());
    if (!special || !special->RotateByAngle(p, rotation)) Raise(kErrNoTarget);
    FdmRefreshFigure(document_->GetStore(), figure->GetRecord(), 0);
  }
  if (second && drawOnly_ != 1) document_->SetLastPoint(*second);
  if (const int32_t code = StoreNewFigure(figure.get(), pane)) Raise(code);
}

// 559.
void CMacroCommandSet::CreateParallelogram() {
  const FDMPOINT p = SpecialBasePoint();
  const FDMPOINT q = SpecialSecondPoint();
  const CInputSetup* setup = document_->GetInputSetup();
  const double angle1 = SpecialAngleArgument(2, setup->m_parallelAngle1, 0, kHalfCircle, false);
  const double angle2 = SpecialAngleArgument(3, setup->m_parallelAngle2, 0, kHalfCircle, false);
  const int difference = std::abs(static_cast<int>(angle1) - static_cast<int>(angle2));
  if (difference < kLeastEdgeDifference || difference > kMostEdgeDifference) {
    Raise(kErrBadArgument);
  }
  const int16_t fill = ReadFillArgument(4);
  StoreSpecialFigure(kParallelogramKind, fill, p, &q, 0, [&](CSpecialFigure& f) {
    return f.BuildFromValues(p, q, 0, {angle1, angle2, 0}, {});
  });
}

// 572.
void CMacroCommandSet::CreateViewBox() {
  const FDMPOINT p = SpecialBasePoint();
  const int32_t width = SpecialLengthArgument(1);
  const int32_t depth = SpecialLengthArgument(2);
  const int32_t height = SpecialLengthArgument(3);
  const double azimuth =
      SpecialAngleArgument(4, document_->GetInputSetup()->m_azimuthalAngle, 0, kFullCircle, true);
  const double depression = DepressionArgument(5);
  const int32_t rotation = RotationArgument(6);
  const int16_t fill = ReadFillArgument(7);
  StoreSpecialFigure(kViewBoxKind, fill, p, nullptr, rotation, [&](CSpecialFigure& f) {
    return f.BuildFromValues(p, {}, 0, {azimuth, depression, 0}, {0, width, depth, height});
  });
}

// 573.
void CMacroCommandSet::CreateSlantedCuboid() {
  const FDMPOINT p = SpecialBasePoint();
  const int32_t right = SpecialLengthArgument(1);
  const int32_t left = SpecialLengthArgument(2);
  const int32_t height = SpecialLengthArgument(3);
  const CInputSetup* setup = document_->GetInputSetup();
  const double rightAngle =
      SpecialAngleArgument(4, setup->m_cubeRightAngle, 0, kMostCubeAngle, false);
  const double leftAngle =
      SpecialAngleArgument(5, setup->m_cubeLeftAngle, 0, kMostCubeAngle, false);
  const int32_t rotation = RotationArgument(6);
  const int16_t fill = ReadFillArgument(7);
  StoreSpecialFigure(kSlantedCuboidKind, fill, p, nullptr, rotation, [&](CSpecialFigure& f) {
    return f.BuildFromValues(p, {}, 0, {rightAngle, leftAngle, 0}, {0, right, left, height});
  });
}

// 574.
void CMacroCommandSet::CreateObliqueBox() {
  const FDMPOINT p = SpecialBasePoint();
  const FDMPOINT q = SpecialSecondPoint();
  const int32_t depth = SpecialLengthArgument(2);
  const double inclination = SpecialAngleArgument(3, document_->GetInputSetup()->m_inclinationAngle,
                                                  0, kHalfCircle, false);
  const int32_t rotation = RotationArgument(4);
  const int16_t fill = ReadFillArgument(5);
  StoreSpecialFigure(kObliqueBoxKind, fill, p, &q, rotation, [&](CSpecialFigure& f) {
    return f.BuildFromValues(p, q, 0, {inclination, 0, 0}, {0, depth, 0, 0});
  });
}

// 107 and 140: a radius and a height from the centre.
void CMacroCommandSet::CreateCone() {
  const FDMPOINT p = SpecialBasePoint();
  const int32_t radius = SpecialLengthArgument(1);
  const int32_t height = SpecialLengthArgument(2);
  const double depression = DepressionArgument(3);
  const int32_t rotation = RotationArgument(4);
  const int16_t fill = ReadFillArgument(5);
  StoreSpecialFigure(kConeKind, fill, p, nullptr, rotation, [&](CSpecialFigure& f) {
    return f.BuildFromValues(p, {}, 0, {0, depression, 0}, {0, radius, height, 0});
  });
}

void CMacroCommandSet::CreateCylinder() {
  const FDMPOINT p = SpecialBasePoint();
  const int32_t radius = SpecialLengthArgument(1);
  const int32_t height = SpecialLengthArgument(2);
  const double depression = DepressionArgument(3);
  const int32_t rotation = RotationArgument(4);
  const int16_t fill = ReadFillArgument(5);
  StoreSpecialFigure(kCylinderKind, fill, p, nullptr, rotation, [&](CSpecialFigure& f) {
    return f.BuildFromValues(p, {}, 0, {0, depression, 0}, {0, radius, height, 0});
  });
}

// 584 and 588: a regular prism or pyramid of 3 to 20 sides.
void CMacroCommandSet::CreateRegularSolid(int kind) {
  constexpr int32_t kLeastSides = 3;
  constexpr int32_t kMostSides = 20;
  const FDMPOINT p = SpecialBasePoint();
  const CInputSetup* setup = document_->GetInputSetup();
  const int32_t sides = SpecialIntegerArgument(1, setup->m_prismSide, kLeastSides, kMostSides);
  const int32_t halfWidth = SpecialLengthArgument(2);
  const int32_t height = SpecialLengthArgument(3);
  const double azimuth = SpecialAngleArgument(4, setup->m_azimuthalAngle, 0, kFullCircle, true);
  const double depression = DepressionArgument(5);
  const int32_t rotation = RotationArgument(6);
  const int16_t fill = ReadFillArgument(7);
  StoreSpecialFigure(kind, fill, p, nullptr, rotation, [&](CSpecialFigure& f) {
    return f.BuildFromValues(p, {}, 0, {azimuth, depression, 0}, {sides, halfWidth, height, 0});
  });
}

void CMacroCommandSet::CreatePrism() { CreateRegularSolid(kPrismKind); }
void CMacroCommandSet::CreatePyramid() { CreateRegularSolid(kPyramidKind); }

// The outlines of two corners P and Q with integer values.
void CMacroCommandSet::CreateSpecialByCorners(int kind, int16_t fillArg,
                                              const std::array<int32_t, 4>& integers) {
  const FDMPOINT p = SpecialBasePoint();
  const FDMPOINT q = SpecialSecondPoint();
  const int16_t fill = ReadFillArgument(fillArg);
  StoreSpecialFigure(kind, fill, p, &q, 0,
                     [&](CSpecialFigure& f) { return f.BuildFromValues(p, q, 0, {}, integers); });
}

// 1528.
void CMacroCommandSet::CreateRhombus() { CreateSpecialByCorners(kRhombusKind, 2, {}); }

// 1529: the top edge in percent of the bottom edge.
void CMacroCommandSet::CreateTrapezoid() {
  const int32_t ratio =
      SpecialIntegerArgument(2, document_->GetInputSetup()->m_trapezoidRatio, 0, 100);
  CreateSpecialByCorners(kTrapezoidKind, 3,
                         {kTrapezoidFullInset - kRatioPerHalfPercent * ratio, 0, 0, 0});
}

// 1532.
void CMacroCommandSet::CreateCross() {
  const CInputSetup* setup = document_->GetInputSetup();
  const int32_t x = SpecialIntegerArgument(2, setup->m_crossRatioX, 0, 100);
  const int32_t y = SpecialIntegerArgument(3, setup->m_crossRatioY, 0, 100);
  CreateSpecialByCorners(kCrossKind, 4, {kRatioPerHalfPercent * x, kRatioPerHalfPercent * y, 0, 0});
}

// 1533.
void CMacroCommandSet::CreateStar() {
  const CInputSetup* setup = document_->GetInputSetup();
  const int32_t type = SpecialIntegerArgument(2, setup->m_starType, 1, 3);
  const int32_t points = SpecialIntegerArgument(3, setup->m_starPointNum, 3, 20);
  const int32_t range = SpecialIntegerArgument(4, setup->m_starRange, 1, 100);
  CreateSpecialByCorners(kStarKind, 5, {points, type - 1, range, 0});
}

// 1517-1521 and 1534.
template <int kKind>
void CMacroCommandSet::CreateBlockArrow() {
  const CInputSetup* setup = document_->GetInputSetup();
  const int32_t length = SpecialIntegerArgument(2, setup->m_spArrowLength, 0, 100);
  const int32_t width = SpecialIntegerArgument(3, setup->m_spArrowWidth, 0, 100);
  const int32_t perLength =
      kKind >= kFirstDoubleArrowKind ? kRatioPerHalfPercent : kRatioPerPercent;
  CreateSpecialByCorners(kKind, 4, {kKind, perLength * length, kRatioPerHalfPercent * width, 0});
}

template void CMacroCommandSet::CreateBlockArrow<17>();
template void CMacroCommandSet::CreateBlockArrow<18>();
template void CMacroCommandSet::CreateBlockArrow<19>();
template void CMacroCommandSet::CreateBlockArrow<20>();
template void CMacroCommandSet::CreateBlockArrow<21>();
template void CMacroCommandSet::CreateBlockArrow<22>();

// 1530.
void CMacroCommandSet::CreateSpiral() {
  const FDMPOINT p = SpecialBasePoint();
  const FDMPOINT q = SpecialSecondPoint();
  const CInputSetup* setup = document_->GetInputSetup();
  const int32_t count = SpecialIntegerArgument(2, setup->m_spiralCount, 2, 30);
  const int32_t way = SpecialIntegerArgument(3, setup->m_spiralWay, 1, 2);
  const int16_t fill = ReadFillArgument(4);
  StoreSpecialFigure(kSpiralKind, fill, p, &q, 0, [&](CSpecialFigure& f) {
    auto* spiral = dynamic_cast<CSpiralFigure*>(&f);
    return spiral ? spiral->BuildSpiralFromValues(p, q, fill, count, way) : 0;
  });
}

// 1535: 2 to 50 lines, 0.5 to 100 mm apart.
void CMacroCommandSet::CreateParallelLines() {
  const FDMPOINT p = SpecialBasePoint();
  const FDMPOINT q = SpecialSecondPoint();
  const CInputSetup* setup = document_->GetInputSetup();
  const int32_t count = SpecialIntegerArgument(2, setup->m_paraLineNum, 2, 50);
  const double spacing =
      args_->IsMissing(3) ? document_->LengthToUser(setup->m_paraLineWidth) : args_->GetDouble(3);
  const int32_t units = RoundToInt32(document_->LengthFromUser(spacing));
  if (units < kLeastLineSpacing || units > kMostLineSpacing) Raise(kErrBadArgument);
  StoreSpecialFigure(kParallelLinesKind, 0, p, &q, 0, [&](CSpecialFigure& f) {
    auto* lines = dynamic_cast<CParallelLinesFigure*>(&f);
    return lines ? lines->BuildParallelLines(p, q, count, spacing) : 0;
  });
}

// 1514: a railway 1 to 10 mm wide in the current line colour.
void CMacroCommandSet::CreateRailLine() {
  const FDMPOINT p = SpecialBasePoint();
  const FDMPOINT q = SpecialSecondPoint();
  const CInputSetup* setup = document_->GetInputSetup();
  const double width =
      args_->IsMissing(2) ? document_->LengthToUser(setup->m_railLineWidth) : args_->GetDouble(2);
  const int32_t interval = SpecialIntegerArgument(3, setup->m_railLineInterval, 1, 5);
  const int32_t units = RoundToInt32(document_->LengthFromUser(width));
  if (units < kLeastRailWidth || units > kMostRailWidth) Raise(kErrBadArgument);
  CEditPane* pane = RequireTargetPane();
  const uint32_t colour = document_->GetBorder(1)->m_color;
  const auto plane = static_cast<uint8_t>(PlaneNumberFromMask(pane->GetInputPlaneMask()));
  StoreSpecialFigure(kRailwayKind, 0, p, &q, 0, [&](CSpecialFigure& f) {
    auto* railway = dynamic_cast<CRailwayFigure*>(&f);
    return railway && railway->BuildRailway(p, q, units / double{shared::kUnitsPerMillimetre},
                                            interval, colour, plane) == 0
               ? 1
               : 0;
  });
}
