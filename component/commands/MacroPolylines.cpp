// Polylines from arrays of coordinate objects: the figure data value (489)
// and the polyline figure (468).
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "shell/DravDoc.h"
#include "figures/FigureObject.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroFigureRecordFields.h"
#include "commands/MacroObjectRefs.h"
#include "shell/services/UnitConversions.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentUnit.h"
#include "shared/FigureKind.h"
#include "view/EditPane.h"

namespace {

using namespace macro_record;

constexpr int16_t kMinPolygonSides = 3;
constexpr int16_t kMaxPolygonSides = 20;
// Radians per 1/64 degree: pi per half turn.
constexpr double kRadiansPerUnit = std::numbers::pi / shared::kHalfTurn;
// The high byte of a regular polygon's flags word: closed.
constexpr uint16_t kPolygonHighByte = 0x0400;
constexpr int kMinPolylinePoints = 2;
constexpr int kMaxPolylinePoints = 699;
// Bits 8, 9, 11 and 12-15 of a new polyline's flags word are cleared.
constexpr uint16_t kPolylineClearedBits = 0xFB00;

}  // namespace

std::vector<FDMPOINT> CMacroCommandSet::ReadPointArray(int16_t i, int minCount,
                                                       int maxCount) const {
  if (args_->IsMissing(i)) Raise(kErrMissingArgument);
  const int count = args_->GetCount(i);
  if (count < minCount || count > maxCount) Raise(kErrBadArgument);
  FDMPOINT last{};
  document_->GetLastPoint(&last);
  document_->SetRelativeBase(last);
  std::vector<FDMPOINT> points(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) {
    CoordinateInput input{};
    if (!ReadPointElement(args_, i, static_cast<int16_t>(j), &input)) Raise(kErrBadArgument);
    points[j] = document_->CoordinateRecordToPoint(input);
  }
  return points;
}

std::unique_ptr<CFigureObject> CMacroCommandSet::BuildPolyline(const std::vector<FDMPOINT>& points,
                                                               CEditPane* pane) const {
  const auto length = static_cast<uint16_t>(kPointsAt + points.size() * kPointBytes);
  std::unique_ptr<CFigureObject> figure =
      NewFigureOfKind(static_cast<int>(shared::FigureKind::Polyline), length);
  uint8_t* record = figure->GetRecord();
  shared::PutU16LE(record + kPointCountAt, static_cast<uint16_t>(points.size()));
  for (size_t k = 0; k < points.size(); ++k) {
    shared::PutI32LE(record + kPointsAt + k * kPointBytes, points[k].x);
    shared::PutI32LE(record + kPointsAt + k * kPointBytes + 4, points[k].y);
  }
  figure->ApplyBorder(document_->GetBorder(1));
  const bool closed = points.front().x == points.back().x && points.front().y == points.back().y;
  const uint16_t flags = shared::ReadU16LE(record + kFlagsWordAt) & ~kPolylineClearedBits;
  shared::PutU16LE(record + kFlagsWordAt,
                   static_cast<uint16_t>(closed ? flags | kClosedOutlineBit : flags));
  SetInputPlane(figure.get(), pane);
  return figure;
}

void CMacroCommandSet::NewPolyline() {
  const std::vector<FDMPOINT> points = ReadPointArray(0, kMinPolylinePoints, kMaxPolylinePoints);
  std::unique_ptr<CFigureObject> figure = BuildPolyline(points, RequireTargetPane());
  ScriptObjectRef data(NewFigureData(figure->GetRecord()));
  result_->SetObject(data.get());
}

void CMacroCommandSet::CreatePolyline() {
  const std::vector<FDMPOINT> points = ReadPointArray(0, kMinPolylinePoints, kMaxPolylinePoints);
  const int16_t fill = ReadFillArgument(1);
  CEditPane* pane = RequireTargetPane();
  std::unique_ptr<CFigureObject> figure = BuildPolyline(points, pane);
  if (fill == 1) figure = WrapInFill(std::move(figure), pane);
  document_->SetLastPoint(points.back());
  if (const int32_t code = StoreNewFigure(figure.get(), pane)) Raise(code);
}

// 579: a regular polygon of argument 0 sides around argument 1 (the last
// point when omitted), argument 2 the radius, 3 the rotation, 4 fill.
void CMacroCommandSet::CreateRegularPolygon() {
  if (args_->IsMissing(0) || args_->IsMissing(2)) Raise(kErrMissingArgument);
  int16_t sides = 0;
  if (!args_->GetShortInRange(0, &sides, kMinPolygonSides, kMaxPolygonSides)) {
    Raise(kErrBadArgument);
  }
  const int16_t fill = ReadFillArgument(4);
  const FDMPOINT centre = ReadOptionalPoint(1);
  const int32_t radius = RadiusFromUser(args_->GetDouble(2), centre.x);
  const int32_t rotation = UserAngleToInternal(args_->GetDouble(3), document_->GetAngleUnit());
  if (rotation < 0 || rotation >= shared::kFullTurn) Raise(kErrBadArgument);
  CEditPane* pane = RequireTargetPane();
  std::vector<FDMPOINT> points(static_cast<size_t>(sides) + 1);
  const double turn = (shared::kFullTurn - rotation) * kRadiansPerUnit;
  for (int i = 0; i <= sides; ++i) {
    const double angle = i * 2 * std::numbers::pi / sides + turn;
    // Corners beyond 32 bits raise 0x2020BAE.
    points[i] = {RoundToInt32(centre.x + std::trunc(std::cos(angle) * radius)),
                 RoundToInt32(centre.y + std::trunc(std::sin(angle) * radius))};
  }
  points[sides] = points[0];
  std::unique_ptr<CFigureObject> figure = BuildPolyline(points, pane);
  uint8_t* record = figure->GetRecord();
  const uint16_t flags = shared::ReadU16LE(record + kFlagsWordAt);
  shared::PutU16LE(record + kFlagsWordAt,
                   static_cast<uint16_t>((flags & 0x00FF) | kPolygonHighByte));
  if (fill == 1) figure = WrapInFill(std::move(figure), pane);
  document_->SetLastPoint(centre);
  if (const int32_t code = StoreNewFigure(figure.get(), pane)) Raise(code);
}
