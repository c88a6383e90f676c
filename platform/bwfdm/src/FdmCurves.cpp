/*
 * Turns stored arc and Bezier records into rounded integer points in the caller's memory. Each
 * entry checks its arguments and the record's kind before the first write, and the two that fill a
 * list fail when there is too little room for it. The arc list starts with its count in the
 * buffer, while the Bezier list holds points alone.
 */
#include <algorithm>

#include "FdmShapes.h"
#include "FdmStoreState.h"
#include "bwfdm/FdmGeometry.h"

using fdm::Guarded;

namespace {

const uint8_t* RecordOfKind(const void* record, int kind) {
  const uint8_t* r = fdm::CheckedRecord(record);
  if (fdm::KindOf(r) != kind) fdm::Fail(FDM_ERROR_BAD_RECORD);
  return r;
}

void PutPoint(int32_t* out, DPoint p) {
  out[0] = fdm::RoundCoordinate(p.x);
  out[1] = fdm::RoundCoordinate(p.y);
}

}  // namespace

int FdmArcPointAt(HFDM store, FDMPOINT* point, const void* record, int angle) {
  return Guarded(store, 0, [&] {
    if (!point) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    fdm::Ellipse e = fdm::ReadEllipse(RecordOfKind(record, fdm::kEllipse));
    DPoint p = fdm::EllipsePointAt(e, angle);
    *point = {fdm::RoundCoordinate(p.x), fdm::RoundCoordinate(p.y)};
    return 1;
  });
}

int FdmGetPolygonPoints(HFDM store, const void* record, int32_t* out, int pointCapacity,
                        int byteCapacity) {
  return Guarded(store, 0, [&] {
    fdm::Ellipse e = fdm::ReadEllipse(RecordOfKind(record, fdm::kEllipse));
    if (!out) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    // Four bytes hold the count and each point takes eight, so 100 bytes leave room for (100 - 4)
    // / 8 = 12 points.
    int count = std::min(pointCapacity, (byteCapacity - 4) / 8);
    if (count < 2) fdm::Fail(FDM_ERROR_TOO_MANY_POINTS);
    fdm::PolarArc arc = fdm::PolarArcOf(e);
    out[0] = count;
    for (int i = 0; i < count; ++i) {
      // Dividing by count - 1 puts a point on both ends of the arc; the check for two points keeps
      // the divisor above zero.
      double angle = arc.first + arc.width * i / (count - 1);
      PutPoint(out + 1 + 2 * i, fdm::EllipsePointAt(e, angle));
    }
    if (arc.whole) {  // the same point, whatever the rounding of the last angle
      out[1 + 2 * (count - 1)] = out[1];
      out[2 + 2 * (count - 1)] = out[2];
    }
    return count;
  });
}

int FdmPointListInfo(HFDM store, const void* record, int capacity, int32_t* out) {
  return Guarded(store, 0, [&] {
    const uint8_t* r = RecordOfKind(record, fdm::kBezier);
    if (!out) fdm::Fail(FDM_ERROR_BAD_ARGUMENT);
    int segments = fdm::BezierPointCount(r) - 1;
    if (segments < 1) fdm::Fail(FDM_ERROR_BAD_RECORD);
    // One point starts the curve and each segment adds steps more: capacity 12 with 3 segments
    // gives 11 / 3 = 3 steps and 1 + 3 * 3 = 10 points.
    int steps = (capacity - 1) / segments;
    if (steps < 1) fdm::Fail(FDM_ERROR_TOO_MANY_POINTS);
    int count = 0;
    for (int s = 0; s < segments; ++s) {
      fdm::Cubic c = fdm::BezierSegment(r, s);
      // Only the first segment writes its start, as the end of one segment stands for the start of
      // the next.
      if (s == 0) PutPoint(out + 2 * count++, c.p[0]);
      for (int j = 1; j < steps; ++j) PutPoint(out + 2 * count++, c.At(double(j) / steps));
      PutPoint(out + 2 * count++, c.p[3]);
    }
    return count;
  });
}
