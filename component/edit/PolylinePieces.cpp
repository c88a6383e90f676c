/*
 * Cuts a polyline record down to a span of its points and clears the end styles at the cuts,
 * working on the record's vector in place and leaving the point removal to the delete-points
 * command.
 */
#include "edit/PolylinePieces.h"

#include "edit/ShapeCommands.h"
#include "figures/FigureClasses.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "shared/ByteOrder.h"

namespace {

constexpr uint16_t kUniformStartStyle = 0x0300;

uint16_t PieceStyle(const std::vector<uint8_t>& r) {
  return shared::ReadU16LE(r.data() + figures::kStyleAt);
}

}  // namespace

bool KeepPolylinePoints(std::vector<uint8_t>& record, int from, int to) {
  // A mark means removal: with 6 points, from 1 and to 3, points 0, 4 and 5 go.
  std::vector<bool> marked(shared::ReadU16LE(record.data() + figures::kCountAt), true);
  for (int i = from; i <= to; ++i) marked[static_cast<size_t>(i)] = false;
  const int rule = CDeletePointsCommand::RemoveMarkedPolylinePoints(record, marked);
  return rule == CDeletePointsCommand::kChanged || rule == CDeletePointsCommand::kConverted;
}

void ClearPolylineCutEnds(std::vector<uint8_t>& record, bool first, bool last) {
  if (!(PieceStyle(record) & figures::kStyleVertexArray) &&
      (PieceStyle(record) & kUniformStartStyle)) {
    // Spreading may lengthen the record, so room comes first and the vector is then cut to the new
    // length.
    record.resize(kSimpleRecordCapacity, 0);
    ExpandPolylineVertexTypes(record.data());
    record.resize(shared::ReadU16LE(record.data() + figures::kLengthAt));
  }
  uint8_t* types = FigureRecordTool::GetPointTypeBytes(record.data());
  if (!types) return;
  if (first) types[0] = 0;
  if (last) types[shared::ReadU16LE(record.data() + figures::kCountAt) - 1] = 0;
}
