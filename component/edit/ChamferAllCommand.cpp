#include "edit/ChamferAllCommand.h"

#include <cmath>
#include <vector>

#include "bwpre/Errors.h"
#include "edit/CommandRecords.h"
#include "edit/CornerCommand.h"
#include "edit/CornerCurve.h"
#include "edit/CornerGeometry.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "interaction/Selection.h"
#include "interaction/SelectionRecords.h"
#include "interaction/items/SelectionItem.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace {

// The corner angles the corner mode accepts, in 1/64 degree: 30 to 150
// degrees.
constexpr int kMinCornerAngle = 1920;
constexpr int kMaxCornerAngle = 9600;

bool IsCurve(const std::vector<uint8_t>& record) {
  const shared::FigureKind kind = figures::RecordKindOf(record.data());
  return kind == shared::FigureKind::Polyline || kind == shared::FigureKind::Bezier;
}

bool IsStraight(const cornercurve::Curve& curve, int segment) {
  if (!curve.bezier) return true;
  if (static_cast<size_t>(segment) >= curve.controls.size()) return false;
  const auto& handles = curve.controls[static_cast<size_t>(segment)];
  return handles[0].x == 0 && handles[0].y == 0 && handles[1].x == 0 && handles[1].y == 0;
}

// Vertex v of the curve as a corner: an inner vertex, or any vertex of a
// closed curve (its last point is its first); in a Bezier curve both
// segments meeting there must be straight. The far ends of the sides are
// filled in.
bool IsCorner(const cornercurve::Curve& curve, int v, FDMPOINT* before, FDMPOINT* after) {
  const int n = static_cast<int>(curve.points.size());
  if (n < 3 || v < 0 || v >= n - 1) return false;
  int previous = v - 1;
  if (v == 0) {
    if (!curve.closed) return false;
    previous = n - 2;
  }
  if (!IsStraight(curve, previous) || !IsStraight(curve, v)) return false;
  *before = curve.points[static_cast<size_t>(previous)];
  *after = curve.points[static_cast<size_t>(v + 1)];
  return true;
}

// The corner points of a polyline or Bezier record: the inner vertices
// from the last to the first, then a closed curve's first point.
void AddCorners(const std::vector<uint8_t>& record, std::vector<FDMPOINT>* corners) {
  if (!IsCurve(record)) return;
  const cornercurve::Curve curve = cornercurve::ReadCurve(record.data());
  FDMPOINT before{};
  FDMPOINT after{};
  for (int v = static_cast<int>(curve.points.size()) - 2; v >= 0; --v) {
    if (IsCorner(curve, v, &before, &after)) {
      corners->push_back(curve.points[static_cast<size_t>(v)]);
    }
  }
}

bool IsContainer(const std::vector<uint8_t>& record) {
  const shared::FigureKind kind = figures::RecordKindOf(record.data());
  return kind == shared::FigureKind::Fill || kind == shared::FigureKind::Composite;
}

}  // namespace

bool CChamferAllCommand::ReadFigure(std::vector<uint8_t>* record) {
  CSelection* target = GetTarget();
  return command_records::ReadWholeFigure(GetDocument(), target->GetPageSet(), target->GetPage(),
                                          target->GetItemAt(0)->GetNumber(), record);
}

bool CChamferAllCommand::FindCorner(const std::vector<uint8_t>& record, FDMPOINT point,
                                    CornerPlace* place) {
  auto findIn = [&](const std::vector<uint8_t>& curveRecord, int part) {
    if (!IsCurve(curveRecord)) return false;
    const cornercurve::Curve curve = cornercurve::ReadCurve(curveRecord.data());
    for (int v = 0; v + 1 < static_cast<int>(curve.points.size()); ++v) {
      const FDMPOINT p = curve.points[static_cast<size_t>(v)];
      if (p.x == point.x && p.y == point.y && IsCorner(curve, v, &place->before, &place->after)) {
        place->part = part;
        place->vertex = v;
        return true;
      }
    }
    return false;
  };
  if (!IsContainer(record)) return findIn(record, -1);
  for (int part = 0; part < ContainerChildCount(record.data()); ++part) {
    std::vector<uint8_t> child;
    if (!CopyContainerChild(GetDocument()->GetStore(), record.data(), part, &child)) return false;
    if (findIn(child, part)) return true;
  }
  return false;
}

void CChamferAllCommand::TreatCorner(const CornerPlace& place, FDMPOINT point) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  CSelectionItem* item = target->GetItemAt(0);
  // The selection item names the outline or child for the corner command.
  item->ClearChildren();
  if (place.part >= 0 && !item->AddChild(static_cast<int16_t>(place.part), 0)) return;
  CornerParameters parameters;
  parameters.kind = operation_.type == CornerOperation::kRound ? CornerParameters::kRound
                                                               : CornerParameters::kChamfer;
  parameters.corner = point;
  parameters.side1 = place.before;
  parameters.side2 = place.after;
  parameters.vertex = place.vertex;
  CCornerCommand command(document);
  command.SetCorner(parameters);
  command.SetTarget(target);
  try {
    const int angle = corner::CornerAngle(corner::Corner{point, place.before, place.after});
    if (angle < kMinCornerAngle || angle > kMaxCornerAngle) {
      // Taking back a corner a vertex does not have needs no message.
      if (operation_.type == CornerOperation::kRemove) return;
      ThrowDocumentError(operation_.type == CornerOperation::kRound ? kRoundAngleError
                                                                    : kChamferAngleError);
    }
    // A corner is taken back with the size 0; a setback rounds by the
    // radius that touches the sides that far from the corner.
    int32_t size = operation_.type == CornerOperation::kRemove ? 0 : operation_.size;
    if (operation_.type == CornerOperation::kRound &&
        operation_.way == CornerOperation::kSetbackWay) {
      size = static_cast<int32_t>(
          std::trunc(std::tan(FigureRecordTool::AngleToRadians(angle / 2)) * operation_.size));
    }
    if (!command.Execute(&size)) ++refused_;
  } catch (const CSprException& e) {
    // The user hears why this corner stays; the others are still treated.
    document->FireXbwError(e.Result(), e.Number());
    SprClearErrorState();
    ++refused_;
  }
}

int CChamferAllCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) ThrowDocumentError(kErrNotConnected);
  if (target->GetCount() != 1 || !IsSupported(operation_)) return 0;
  std::vector<uint8_t> record;
  if (!ReadFigure(&record)) return 0;
  refused_ = 0;
  // The corners as the figure has them now, part by part.
  std::vector<FDMPOINT> corners;
  if (IsContainer(record)) {
    for (int part = 0; part < ContainerChildCount(record.data()); ++part) {
      std::vector<uint8_t> child;
      if (!CopyContainerChild(document->GetStore(), record.data(), part, &child)) return 0;
      AddCorners(child, &corners);
    }
  } else {
    AddCorners(record, &corners);
  }
  if (corners.empty()) return 0;
  for (const FDMPOINT& point : corners) {
    // Each corner is found again: the one before may have changed the
    // figure's kind or the numbering of its parts.
    if (!ReadFigure(&record)) return 0;
    CornerPlace place;
    if (FindCorner(record, point, &place)) TreatCorner(place, point);
  }
  target->GetItemAt(0)->ClearChildren();
  target->InvalidateRegions();
  return 1;
}
