#include "edit/CornerCommand.h"

#include <algorithm>
#include <cmath>

#include "bwfdm/FdmStore.h"
#include "edit/CornerCurve.h"
#include "edit/CornerGeometry.h"
#include "figures/FigureObject.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shared/PageSetRecord.h"
#include "shell/DravDoc.h"

using shared::FigureKind;

namespace {

constexpr int kCornerSevenths = 7;

}  // namespace

int32_t CCornerCommand::InterpolateSevenths(int k, int32_t from, int32_t to) {
  return (k * to + (kCornerSevenths - k) * from) / kCornerSevenths;
}

void CCornerCommand::SetParameters(int16_t mode, int16_t vertexGiven, int16_t round,
                                   int16_t radiusWay, int32_t size, int16_t vertex) {
  numbered_ = true;
  numberedCorner_ = NumberedCorner{mode, vertexGiven, round, radiusWay, size, vertex};
}

int CCornerCommand::CheckTargetsExist() {
  if (!CEditCommand::CheckTargetsExist()) return 0;
  if (GetTarget()->GetCount() != 1) ThrowDocumentError(kMoreThanOneFigureError);
  return 1;
}

int32_t CCornerCommand::GetSize() const {
  return parameters_.kind == CornerParameters::kChamfer ? chamferLength_ : radius_;
}

void CCornerCommand::TrackPoint(int32_t x, int32_t y) {
  const corner::Corner c{parameters_.corner, parameters_.side1, parameters_.side2};
  int32_t size = 0;
  if (corner::InsideAngle(c, {x, y})) {
    const int32_t limit = std::min(corner::UsableSide(c.point, c.side1),
                                   corner::UsableSide(c.point, c.side2)) -
                          1;
    size = std::max(0, std::min(FigureRecordTool::Distance(c.point, {x, y}), limit));
  }
  switch (parameters_.kind) {
    case CornerParameters::kChamfer:
      chamferLength_ = size;
      break;
    case CornerParameters::kRound:
      radius_ = size == 0 ? 0
                          : std::clamp(static_cast<int32_t>(std::lround(size * std::tan(corner::HalfAngle(c)))),
                                       kMinDragRadius, kMaxDragRadius);
      break;
    default:
      chamferLength_ = 0;
      break;
  }
}

int CCornerCommand::SetDragPoint(uint32_t, int32_t x, int32_t y, int) {
  TrackPoint(x, y);
  return 1;
}

int CCornerCommand::PreviewFigureWith(CFigureObject* figure, int) { return ApplyToFigure(figure); }

int CCornerCommand::ApplyToFigure(CFigureObject* figure) {
  preview_ = true;
  uint8_t* own = figure->GetRecord();
  std::vector<uint8_t> record(own, own + figures::RecordByteSize(GetDocument()->GetStore(), own));
  if (!EditRecord(&record, GetSize())) return 0;
  return figure->SetRecord(record.data()) ? 1 : 0;
}

bool CCornerCommand::EditRecord(std::vector<uint8_t>* record, int32_t size) {
  switch (figures::RecordKindOf(record->data())) {
    case FigureKind::Polyline:
      return EditPolyline(record, size);
    default:
      // Not built yet: waits for the Bezier, fill-outline, composite and
      // special-figure corners.
      return false;
  }
}

bool CCornerCommand::EditPolyline(std::vector<uint8_t>* record, int32_t size) {
  if (!parameters_.existing && size == 0) return true;
  cornercurve::Curve curve = cornercurve::ReadCurve(record->data());
  cornercurve::CornerAt at{};
  if (!cornercurve::LocateCorner(curve, parameters_, &at)) return false;
  const corner::Corner c{at.corner, curve.points[static_cast<size_t>(at.before)],
                         curve.points[static_cast<size_t>(at.after)]};
  if (parameters_.existing && size == 0) {
    return cornercurve::RestoreSharpCorner(record, curve, at, parameters_.corner);
  }
  if (parameters_.kind == CornerParameters::kChamfer) {
    const auto points = corner::ChamferPoints(c, size, preview_);
    if (!points) return false;
    *record = cornercurve::WithCornerPoints(curve, at, points->first, points->second);
    return true;
  }
  const auto rounding = corner::RoundingPoints(c, size, preview_);
  if (!rounding) return false;
  // A rounded polyline becomes a composite, which the preview's polyline
  // object cannot hold: the preview shows the arc by chord points.
  if (preview_) {
    *record = cornercurve::WithRoundingChords(curve, at, *rounding);
    return true;
  }
  return cornercurve::RoundInto(record, GetDocument()->GetStore(), curve, at, *rounding);
}

bool CCornerCommand::EditNumberedCorner(std::vector<uint8_t>* record) {
  // Not built yet: waits for the whole-figure corner treatment; only a
  // chamfer by cut length at a given vertex is made.
  if (numberedCorner_.mode != kSetCorner || !numberedCorner_.vertexGiven ||
      numberedCorner_.round || numberedCorner_.radiusWay) {
    return false;
  }
  parameters_ = CornerParameters{};
  parameters_.kind = CornerParameters::kChamfer;
  parameters_.vertex = numberedCorner_.vertex - 1;
  return EditPolyline(record, numberedCorner_.size);
}

int CCornerCommand::Execute(void* argument) {
  CDravDoc* document = GetDocument();
  if (!document) ThrowDocumentError(kNoDocumentError);
  CSelection* target = GetTarget();
  if (!target || target->GetCount() != 1) return 0;
  if (!argument && !numbered_) return 0;
  preview_ = false;
  const shared::PageSetRecord pageSet = target->GetPageSet();
  const int page = target->GetPage();
  const int number = target->Items().front()->GetNumber();
  std::vector<uint8_t> record(shared::kMaxCompositeBytes);
  if (document->ReadFigureFrom(&pageSet, page, number, record.data(),
                               static_cast<int>(record.size()), FDM_PART_WHOLE) != 1) {
    return 0;
  }
  record.resize(figures::RecordByteSize(document->GetStore(), record.data()));
  const bool edited = argument ? EditRecord(&record, *static_cast<const int32_t*>(argument))
                               : EditNumberedCorner(&record);
  if (!edited) return 0;
  if (!document->ReplaceFigureIn(&pageSet, page, number, record.data())) return 0;
  target->InvalidateCaches();
  return 1;
}
