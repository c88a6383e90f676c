#include "edit/AllPointsChamferCommand.h"

#include <cmath>
#include <vector>

#include "figures/FigureRecord.h"
#include "interaction/SelectionRecords.h"
#include "shared/ByteOrder.h"

namespace {

// The point length away from `from` toward `to`, whose distance is `edge`.
// It lies between the two, so it fits 32 bits.
FDMPOINT CornerCutPoint(FDMPOINT from, FDMPOINT to, double edge, int32_t length) {
  const double t = length / edge;
  return {static_cast<int32_t>(std::lround(from.x + (static_cast<double>(to.x) - from.x) * t)),
          static_cast<int32_t>(std::lround(from.y + (static_cast<double>(to.y) - from.y) * t))};
}

double CornerEdgeLength(FDMPOINT a, FDMPOINT b) {
  return std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
}

// The vertices of an open path with every inner vertex whose two edges are
// at least 2 x length long replaced by the two points length away from it
// along its edges; the ends stay.
std::vector<FDMPOINT> CutInnerCorners(const std::vector<FDMPOINT>& points, int32_t length) {
  if (points.size() < 3 || length <= 0) return points;
  std::vector<FDMPOINT> out{points.front()};
  for (size_t i = 1; i + 1 < points.size(); ++i) {
    const double before = CornerEdgeLength(points[i], points[i - 1]);
    const double after = CornerEdgeLength(points[i], points[i + 1]);
    if (before < 2.0 * length || after < 2.0 * length) {
      out.push_back(points[i]);
      continue;
    }
    out.push_back(CornerCutPoint(points[i], points[i - 1], before, length));
    out.push_back(CornerCutPoint(points[i], points[i + 1], after, length));
  }
  out.push_back(points.back());
  return out;
}

}  // namespace

int CAllPointsChamferCommand::EditRecord(uint8_t* record, const PointRangeList&) {
  if (figures::RecordKindOf(record) != shared::FigureKind::Polyline || IsClosedPolyline(record)) {
    return kEdited;
  }
  // A vertex-type array that cannot be folded into the style word keeps
  // types per vertex that a cut would have to invent: such a path stays.
  if ((shared::ReadU16LE(record + figures::kStyleAt) & figures::kStyleVertexArray) &&
      !CompactPolylineVertexTypes(record)) {
    return kEdited;
  }
  const uint16_t count = shared::ReadU16LE(record + figures::kCountAt);
  std::vector<FDMPOINT> points;
  points.reserve(count);
  for (uint16_t i = 0; i < count; ++i) {
    points.push_back(
        figures::ReadRecordPoint(record + figures::kListPointsAt + figures::kRecordPointBytes * i));
  }
  const std::vector<FDMPOINT> cut = CutInnerCorners(points, operation_.length);
  if (cut.size() != points.size()) SetPolylineVertices(record, cut);
  return kEdited;
}
