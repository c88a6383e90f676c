#include "edit/ChamferAllCommand.h"

#include <vector>

#include "bwpre/Errors.h"
#include "edit/CommandRecords.h"
#include "edit/CornerCommand.h"
#include "figures/FigureRecord.h"
#include "interaction/Selection.h"
#include "interaction/SelectionRecords.h"
#include "interaction/items/SelectionItem.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "shared/FigureKind.h"
#include "shell/DravDoc.h"

namespace {

// Bits 10-11 of a polyline's style word: 1 or 2 close it.
constexpr uint16_t kPolylineClosureBits = 0x0C00;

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

bool IsClosed(const std::vector<uint8_t>& record) {
  const uint16_t style = shared::ReadU16LE(record.data() + figures::kStyleAt);
  if (figures::RecordKindOf(record.data()) == shared::FigureKind::Bezier) {
    return (style & figures::kBezierClosed) != 0;
  }
  const int closure = (style & kPolylineClosureBits) >> figures::kClosureShift;
  return closure == 1 || closure == 2;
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
  refused_ = 0;
  const shared::FigureKind kind = figures::RecordKindOf(record.data());
  if (kind != shared::FigureKind::Fill && kind != shared::FigureKind::Composite) {
    const int result = ChamferVertices(-1);
    target->InvalidateRegions();
    return result;
  }
  // Each outline of a fill, each child of a composite, in turn: the
  // selection item names it for the corner command. A chamfer keeps the
  // number of parts, so the count read first holds.
  CSelectionItem* item = target->GetItemAt(0);
  int treated = 0;
  for (int part = 0; part < ContainerChildCount(record.data()); ++part) {
    item->ClearChildren();
    if (!item->AddChild(static_cast<int16_t>(part), 0)) return 0;
    const int result = ChamferVertices(part);
    if (result < 0) return 0;
    treated += result;
  }
  item->ClearChildren();
  target->InvalidateRegions();
  return treated > 0 ? 1 : 0;
}

int CChamferAllCommand::ChamferVertices(int part) {
  CDravDoc* document = GetDocument();
  CSelection* target = GetTarget();
  const int number = target->GetItemAt(0)->GetNumber();
  std::vector<uint8_t> record;
  // The vertices of the figure, or of its part.
  auto read = [&]() {
    if (!command_records::ReadWholeFigure(document, target->GetPageSet(), target->GetPage(), number,
                                          &record)) {
      return false;
    }
    if (part < 0) return true;
    std::vector<uint8_t> child;
    if (!CopyContainerChild(document->GetStore(), record.data(), part, &child)) return false;
    record = std::move(child);
    return true;
  };
  if (!read()) return part < 0 ? 0 : -1;
  const int count = static_cast<int>(VerticesOf(record).size());
  if (count < 3) return 0;
  // One vertex through the corner command, between the points before and
  // after it.
  auto chamfer = [&](int vertex, FDMPOINT before, FDMPOINT at, FDMPOINT after) {
    CornerParameters corner;
    corner.kind = CornerParameters::kChamfer;
    corner.corner = at;
    corner.side1 = before;
    corner.side2 = after;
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
  };
  // From the last inner vertex to the first: a chamfer puts two points in
  // the place of one, so the vertices before it keep their numbers.
  for (int vertex = count - 2; vertex >= 1; --vertex) {
    if (!read()) return part < 0 ? 0 : -1;
    const std::vector<FDMPOINT> points = VerticesOf(record);
    chamfer(vertex, points[static_cast<size_t>(vertex - 1)], points[static_cast<size_t>(vertex)],
            points[static_cast<size_t>(vertex + 1)]);
  }
  // A closed figure's first point, which its last repeats, is a corner
  // too: between the point before the last and the second.
  if (!read()) return part < 0 ? 0 : -1;
  if (IsClosed(record)) {
    const std::vector<FDMPOINT> points = VerticesOf(record);
    chamfer(0, points[points.size() - 2], points[0], points[1]);
  }
  return 1;
}
