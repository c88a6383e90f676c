#include "edit/ChamferAllCommand.h"

#include <vector>

#include "bwpre/Errors.h"
#include "edit/CommandRecords.h"
#include "edit/CornerCommand.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace {

// The vertices of a polyline or the anchors of a Bezier curve, which share
// the count at 16 and the points from 18; empty for any other figure.
std::vector<FDMPOINT> VerticesOf(const std::vector<uint8_t>& record) {
  const shared::FigureKind kind = figures::RecordKindOf(record.data());
  if (kind != shared::FigureKind::Polyline && kind != shared::FigureKind::Bezier) return {};
  std::vector<FDMPOINT> points(shared::ReadU16LE(record.data() + figures::kCountAt));
  for (size_t i = 0; i < points.size(); ++i) {
    points[i] = figures::ReadRecordPoint(record.data() + figures::kListPointsAt +
                                         figures::kRecordPointBytes * i);
  }
  return points;
}

}  // namespace

int CChamferAllCommand::Execute(void*) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  if (!document || !target) ThrowDocumentError(kErrNotConnected);
  if (target->GetCount() != 1 || !IsSupported(operation_)) return 0;
  const int number = target->GetItemAt(0)->GetNumber();
  std::vector<uint8_t> record;
  if (!command_records::ReadWholeFigure(document, target->GetPageSet(), target->GetPage(), number,
                                        &record)) {
    return 0;
  }
  const int count = static_cast<int>(VerticesOf(record).size());
  if (count < 3) return 0;
  refused_ = 0;
  // From the last inner vertex to the first: a chamfer puts two points in
  // the place of one, so the vertices before it keep their numbers.
  for (int vertex = count - 2; vertex >= 1; --vertex) {
    if (!command_records::ReadWholeFigure(document, target->GetPageSet(), target->GetPage(), number,
                                          &record)) {
      return 0;
    }
    const std::vector<FDMPOINT> points = VerticesOf(record);
    CornerParameters corner;
    corner.kind = CornerParameters::kChamfer;
    corner.corner = points[static_cast<size_t>(vertex)];
    corner.side1 = points[static_cast<size_t>(vertex - 1)];
    corner.side2 = points[static_cast<size_t>(vertex + 1)];
    corner.vertex = vertex;
    CCornerCommand command(document);
    command.SetCorner(corner);
    command.SetTarget(target);
    int32_t size = operation_.length;
    try {
      if (!command.Execute(&size)) ++refused_;
    } catch (const CSprException& e) {
      // The user hears why this vertex stays; the others are still cut.
      document->FireXbwError(e.Result(), e.Number());
      SprClearErrorState();
      ++refused_;
    }
  }
  target->InvalidateRegions();
  return 1;
}
