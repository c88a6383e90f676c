#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "geometry/EllipseGeometry.h"
#include "geometry/EllipseRecord.h"
#include "geometry/FigureMeasure.h"
#include "figures/FigureRecord.h"
#include "figures/FigureRecordTool.h"
#include "shell/services/UnitConversions.h"
#include "bwfdm/FdmGeometry.h"
#include "shared/ByteOrder.h"

namespace {

using shared::FigureKind;

// Beyond this radius an elliptic arc is not measured.
constexpr int32_t kMaxMeasuredRadius = 25400;
// An elliptic arc is walked in pieces of at most 7000 units; each piece's
// polygon has a point for every 20 units of arc (at most 700), dense
// enough to follow the curve and sparse enough that the rounding of the
// points and of each distance stays small against the distances.
constexpr int64_t kArcPieceLength = 7000;
constexpr int64_t kArcPointSpacing = 20;
constexpr int64_t kArcPiecePoints = 700;
// The smallest step of the pieces: one degree.
constexpr int kMinPieceAngle = 64;
constexpr int kMinPolygonPoints = 2;

int32_t SaturatedLength(int64_t length) {
  return static_cast<int32_t>(std::min<int64_t>(length, INT32_MAX));
}

}  // namespace

int32_t CFigureMeasure::GetFigureLength(const uint8_t* record) const {
  switch (figures::RecordKindOf(record)) {
    case FigureKind::Line:
      if (shared::ReadU16LE(record + figures::kLengthAt) < kLineRecordBytes) return kNoLength;
      return PointDistance(figures::ReadRecordPoint(record + 16),
                           figures::ReadRecordPoint(record + 24));
    case FigureKind::Circle: {
      if (shared::ReadU16LE(record + figures::kLengthAt) < kEllipseRecordBytes) return kNoLength;
      const geometry::EllipseFields e = geometry::ReadEllipseFields(record);
      if (e.rx != e.ry) return GetEllipseArcLength(record);
      return static_cast<int32_t>(
          std::trunc(e.rx * AngleToRadians(static_cast<uint16_t>(e.end - e.start))));
    }
    case FigureKind::Polyline:
    case FigureKind::FreeCurve:
      if (!PointListFits(record, figures::kRecordPointBytes, figures::kListPointsAt)) {
        return kNoLength;
      }
      return PointListLength(record);
    case FigureKind::Bezier: {
      if (!PointListFits(record, kBezierPointBytes, kBezierFixedBytes)) return kNoLength;
      return FigureRecordTool(store_).SumSegmentValues(record, nullptr, 0);
    }
    default:
      return kNoLength;
  }
}

// The arc is cut into pieces short enough for one polygon each; each
// piece's polygon is measured by integer distances.
int32_t CFigureMeasure::GetEllipseArcLength(const uint8_t* record) const {
  const geometry::EllipseFields e = geometry::ReadEllipseFields(record);
  const int32_t radius = std::max(e.rx, e.ry);
  if (radius > kMaxMeasuredRadius) return 0;
  const int span = e.end - e.start;
  const auto arcLength = [&](int angle) {
    return static_cast<int64_t>(std::trunc(AngleToRadians(static_cast<uint16_t>(angle)) * radius));
  };
  const int64_t pieces = std::max<int64_t>(1, arcLength(span) / kArcPieceLength + 1);
  const int step = std::max(kMinPieceAngle, static_cast<int>(span / pieces));

  std::vector<uint8_t> piece(record, record + shared::ReadU16LE(record + figures::kLengthAt));
  std::vector<int32_t> polygon(1 + 2 * kArcPiecePoints);
  int64_t total = 0;
  const auto measurePiece = [&](int from, int to) {
    shared::PutU16LE(piece.data() + figures::kArcStartAt, static_cast<uint16_t>(from));
    shared::PutU16LE(piece.data() + figures::kArcEndAt, static_cast<uint16_t>(to));
    const int points = static_cast<int>(std::clamp<int64_t>(
        arcLength(to - from) / kArcPointSpacing + 1, kMinPolygonPoints, kArcPiecePoints));
    const int count = FdmGetPolygonPoints(store_, piece.data(), polygon.data(), points,
                                          static_cast<int>(polygon.size() * sizeof(int32_t)));
    if (count < kMinPolygonPoints) return false;
    for (int i = 1; i < count; ++i) {
      total += PointDistance({polygon[2 * i - 1], polygon[2 * i]},
                             {polygon[2 * i + 1], polygon[2 * i + 2]});
    }
    return true;
  };
  int from = e.start;
  for (; from + step < e.end; from += step) {
    if (!measurePiece(from, from + step)) return kNoLength;
  }
  if (!measurePiece(from, e.end)) return kNoLength;
  return SaturatedLength(total);
}
