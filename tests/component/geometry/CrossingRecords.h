// Small figure records for the crossing and cutting tests: lines, ellipses
// and arcs, polylines, Bezier curves and composites, built field by field
// (the composites through the record layer).
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "figures/CompositeRecord.h"
#include "geometry/FigureIntersector.h"
#include "figures/FigureRecord.h"
#include "shared/ByteOrder.h"

namespace crossing {

using Bytes = std::vector<uint8_t>;
using Pairs = std::vector<std::pair<int32_t, int32_t>>;

inline Pairs AsPairs(const PointList& points) {
  Pairs pairs;
  for (FDMPOINT p : points) pairs.emplace_back(p.x, p.y);
  return pairs;
}

inline FDMPOINT PointAt(const Bytes& r, int at) {
  return {shared::ReadI32LE(r.data() + at), shared::ReadI32LE(r.data() + at + 4)};
}

inline Bytes Line(FDMPOINT p, FDMPOINT q, uint16_t style = 0, uint8_t plane = 1) {
  Bytes r(32, 0);
  InitFigureRecordHeader(1, r.data(), plane);
  shared::PutU16LE(r.data() + figures::kLengthAt, 32);
  shared::PutU16LE(r.data() + figures::kStyleAt, style);
  figures::PutRecordPoint(r.data() + 16, p);
  figures::PutRecordPoint(r.data() + 24, q);
  return r;
}

inline Bytes Ellipse(FDMPOINT centre, int16_t rx, int16_t ry, uint16_t start = 0,
                     uint16_t end = figures::kFullArc, uint16_t slant = 0, uint8_t plane = 1) {
  Bytes r(34, 0);
  InitFigureRecordHeader(4, r.data(), plane);
  shared::PutU16LE(r.data() + figures::kLengthAt, 34);
  figures::PutRecordPoint(r.data() + 16, centre);
  shared::PutI16LE(r.data() + 24, rx);
  shared::PutI16LE(r.data() + 26, ry);
  shared::PutU16LE(r.data() + figures::kArcStartAt, start);
  shared::PutU16LE(r.data() + figures::kArcEndAt, end);
  shared::PutU16LE(r.data() + figures::kSlantAt, slant);
  return r;
}

// A polyline; with types, their array behind the points (bit 15).
inline Bytes Polyline(const std::vector<FDMPOINT>& points, uint16_t style = 0,
                      const std::vector<uint8_t>& types = {}, uint8_t plane = 1) {
  const size_t n = points.size();
  Bytes r(figures::kListPointsAt + figures::kRecordPointBytes * n, 0);
  InitFigureRecordHeader(6, r.data(), plane);
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(n));
  for (size_t i = 0; i < n; ++i) {
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + figures::kRecordPointBytes * i,
                            points[i]);
  }
  if (!types.empty()) {
    r.insert(r.end(), types.begin(), types.end());
    if (n & 1) r.push_back(0);
    style |= figures::kStyleVertexArray;
  }
  shared::PutU16LE(r.data() + figures::kStyleAt, style);
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  return r;
}

// A Bezier curve through the anchors with the given handle offsets (out of
// each segment's start, into its end; straight segments when none are
// given), the extra style bits or'ed in.
inline Bytes Bezier(const std::vector<FDMPOINT>& anchors,
                    const std::vector<BezierCurve::Handles>& handles = {}, uint16_t styleBits = 0,
                    uint8_t plane = 1) {
  Bytes r(6500, 0);
  InitFigureRecordHeader(9, r.data(), plane);
  BuildBezierFromPoints(r.data(), anchors.data(), static_cast<int>(anchors.size()), false, nullptr);
  const size_t n = anchors.size();
  uint8_t* blocks = r.data() + figures::kListPointsAt + figures::kRecordPointBytes * n;
  for (size_t j = 0; j < handles.size(); ++j) {
    figures::PutRecordPoint(blocks + 16 * j, handles[j].out);
    figures::PutRecordPoint(blocks + 16 * j + 8, handles[j].in);
  }
  shared::PutU16LE(
      r.data() + figures::kStyleAt,
      static_cast<uint16_t>(shared::ReadU16LE(r.data() + figures::kStyleAt) | styleBits));
  r.resize(shared::ReadU16LE(r.data() + figures::kLengthAt));
  return r;
}

// A composite of the children (plane 1), trimmed to its length.
inline Bytes Composite(HFDM store, const std::vector<Bytes>& children, uint8_t plane = 1) {
  Bytes r(shared::kMaxCompositeBytes, 0);
  figures::InitCompositeRecord(r.data());
  r[figures::kPlaneAt] = plane;
  for (const Bytes& child : children) figures::AppendCompositeChild(store, r.data(), child.data());
  r.resize(shared::ReadU16LE(r.data() + figures::kLengthAt));
  return r;
}

}  // namespace crossing
