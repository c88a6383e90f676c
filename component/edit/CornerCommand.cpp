#include "edit/CornerCommand.h"

#include <cmath>
#include <vector>

#include "figures/FigureRecord.h"
#include "shared/ByteOrder.h"
#include "shared/FigureKind.h"

namespace {

constexpr int kCornerSevenths = 7;

// The point s units from p toward q (p itself when they meet).
FDMPOINT Toward(FDMPOINT p, FDMPOINT q, double s) {
  const double dx = static_cast<double>(q.x) - p.x;
  const double dy = static_cast<double>(q.y) - p.y;
  const double length = std::hypot(dx, dy);
  if (length == 0) return p;
  return FDMPOINT{static_cast<int32_t>(std::lround(p.x + dx * s / length)),
                  static_cast<int32_t>(std::lround(p.y + dy * s / length))};
}

}  // namespace

int32_t CCornerCommand::InterpolateSevenths(int k, int32_t from, int32_t to) {
  return (k * to + (kCornerSevenths - k) * from) / kCornerSevenths;
}

int CCornerCommand::Track(UINT, int32_t x, int32_t y, int) {
  const int32_t size =
      static_cast<int32_t>(std::lround(std::hypot(static_cast<double>(x) - parameters_.corner.x,
                                                  static_cast<double>(y) - parameters_.corner.y)));
  const bool changed = size != size_;
  size_ = size;
  return changed ? 1 : 0;
}

void CCornerCommand::SetParameters(int16_t mode, int16_t vertexGiven, int16_t round,
                                   int16_t radiusWay, int32_t size, int16_t vertex) {
  numbered_ = true;
  numberedCorner_ = NumberedCorner{mode, vertexGiven, round, radiusWay, size, vertex};
  parameters_ = CornerParameters{};
  parameters_.workingType = round ? CornerParameters::kRound : CornerParameters::kChamfer;
  // A given vertex counts from 1; the corner works on point indices.
  parameters_.vertex = static_cast<int16_t>(vertex - 1);
  size_ = size;
}

int CCornerCommand::EditRecord(uint8_t* record, const PointRangeList&) {
  if (numbered_ && (numberedCorner_.mode != kSetCorner || !numberedCorner_.vertexGiven ||
                    numberedCorner_.radiusWay)) {
    return kStop;
  }
  if (parameters_.workingType != CornerParameters::kChamfer || parameters_.clickedSegment ||
      figures::RecordKindOf(record) != shared::FigureKind::Polyline ||
      (shared::ReadU16LE(record + figures::kStyleAt) & figures::kStyleVertexArray)) {
    return kStop;
  }
  const int n = shared::ReadU16LE(record + figures::kCountAt);
  const int k = parameters_.vertex;
  if (k <= 0 || k >= n - 1 || size_ <= 0) return kStop;
  std::vector<FDMPOINT> points;
  for (int i = 0; i < n; ++i) {
    points.push_back(
        figures::ReadRecordPoint(record + figures::kListPointsAt + figures::kRecordPointBytes * i));
  }
  const FDMPOINT vertex = points[static_cast<size_t>(k)];
  const FDMPOINT before = Toward(vertex, points[static_cast<size_t>(k - 1)], size_);
  const FDMPOINT after = Toward(vertex, points[static_cast<size_t>(k + 1)], size_);
  points[static_cast<size_t>(k)] = after;
  points.insert(points.begin() + k, before);
  SetPolylineVertices(record, points);
  return kEdited;
}
