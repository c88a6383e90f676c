// Points and point sets: the figure data values (485, 1448), their points
// read back (1447) and the point figures (184, 189). They take the
// document's current dot appearance.
#include <memory>
#include <vector>

#include "objectmodel/attributes/DotAppearance.h"
#include "shell/DravDoc.h"
#include "figures/FigureAttributes.h"
#include "figures/FigureObject.h"
#include "commands/MacroCommandSet.h"
#include "commands/MacroFigureRecordFields.h"
#include "commands/MacroObjectRefs.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"
#include "view/EditPane.h"

namespace {

using namespace macro_record;

constexpr uint16_t kPointLength = 24;
// A point set value's record is this long whatever its count; a point set
// put on a page is as long as its points.
constexpr uint16_t kPointSetValueLength = 5618;
constexpr int kMaxValuePoints = 700;
constexpr int kMinFigurePoints = 2;
constexpr int kMaxFigurePoints = 699;

}  // namespace

std::unique_ptr<CFigureObject> CMacroCommandSet::BuildPoints(const std::vector<FDMPOINT>& points,
                                                             PointsRecord shape,
                                                             CEditPane* pane) const {
  const bool set = shape != PointsRecord::kPoint;
  const int kind = static_cast<int>(set ? shared::FigureKind::PointSet : shared::FigureKind::Point);
  uint16_t length = kPointLength;
  if (shape == PointsRecord::kSetValue) length = kPointSetValueLength;
  if (shape == PointsRecord::kSetFigure) {
    length = static_cast<uint16_t>(kPointsAt + points.size() * kPointBytes);
  }
  std::unique_ptr<CFigureObject> figure = NewFigureOfKind(kind, length);
  uint8_t* record = figure->GetRecord();
  if (set) {
    shared::PutU16LE(record + kPointCountAt, static_cast<uint16_t>(points.size()));
    for (size_t k = 0; k < points.size(); ++k) {
      shared::PutI32LE(record + kPointsAt + k * kPointBytes, points[k].x);
      shared::PutI32LE(record + kPointsAt + k * kPointBytes + 4, points[k].y);
    }
  } else {
    shared::PutI32LE(record + kFirstPointAt, points.front().x);
    shared::PutI32LE(record + kFirstPointAt + 4, points.front().y);
  }
  if (const CDotAppearance* dots = document_->GetDotAppearance()) {
    figure->ApplyDotAppearance({dots->m_color, dots->m_dotStyle, dots->m_weight});
  }
  SetInputPlane(figure.get(), pane);
  return figure;
}

void CMacroCommandSet::NewPoint() {
  if (args_->IsMissing(0)) Raise(kErrMissingArgument);
  FDMPOINT point{};
  if (!ReadPointArgument(0, &point)) Raise(kErrBadArgument);
  std::unique_ptr<CFigureObject> figure =
      BuildPoints({point}, PointsRecord::kPoint, RequireTargetPane());
  ScriptObjectRef data(NewFigureData(figure->GetRecord()));
  result_->SetObject(data.get());
}

void CMacroCommandSet::NewPointSet() {
  const std::vector<FDMPOINT> points = ReadPointArray(0, 1, kMaxValuePoints);
  std::unique_ptr<CFigureObject> figure =
      BuildPoints(points, PointsRecord::kSetValue, RequireTargetPane());
  ScriptObjectRef data(NewFigureData(figure->GetRecord()));
  result_->SetObject(data.get());
}

void CMacroCommandSet::GetPointSetPoints() {
  const std::vector<uint8_t> record =
      ReadFigureArgOfKind(static_cast<int>(shared::FigureKind::PointSet));
  const int count = shared::ReadU16LE(record.data() + kPointCountAt);
  RequireRecordBytes(record, kPointsAt + static_cast<size_t>(count) * kPointBytes);
  for (int k = 0; k < count && k < kMaxValuePoints; ++k) {
    const size_t at = kPointsAt + static_cast<size_t>(k) * kPointBytes;
    ScriptObjectRef point(NewPointObject(
        {shared::ReadI32LE(record.data() + at), shared::ReadI32LE(record.data() + at + 4)}));
    const MacroSubscript subscript = k + 1;
    result_->SetArrayObject(point.get(), 1, &subscript);
  }
}

void CMacroCommandSet::CreatePoint() {
  const FDMPOINT point = ReadOptionalPoint(0);
  CEditPane* pane = RequireTargetPane();
  std::unique_ptr<CFigureObject> figure = BuildPoints({point}, PointsRecord::kPoint, pane);
  document_->SetLastPoint(point);
  if (const int32_t code = StoreNewFigure(figure.get(), pane)) Raise(code);
}

void CMacroCommandSet::CreatePointSet() {
  const std::vector<FDMPOINT> points = ReadPointArray(0, kMinFigurePoints, kMaxFigurePoints);
  CEditPane* pane = RequireTargetPane();
  std::unique_ptr<CFigureObject> figure = BuildPoints(points, PointsRecord::kSetFigure, pane);
  document_->SetLastPoint(points.back());
  if (const int32_t code = StoreNewFigure(figure.get(), pane)) Raise(code);
}
