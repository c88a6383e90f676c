// Small figure records for the record tests, built field by field.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "figures/FigureRecord.h"
#include "figures/FillRecord.h"
#include "shared/ByteOrder.h"

namespace figtest {

using Bytes = std::vector<uint8_t>;

// A record of kind 0-9 of the given length: plane 1, kind word 0x6000 | kind,
// the u16 length, the rest zero.
inline Bytes Raw(int kind, uint16_t length) {
  Bytes r(length, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + figures::kKindWordAt, static_cast<uint16_t>(0x6000 | kind));
  if (length >= 6) shared::PutU16LE(r.data() + figures::kLengthAt, length);
  return r;
}

inline Bytes Point(int32_t x, int32_t y) {
  Bytes r = Raw(0, 24);
  shared::PutI32LE(r.data() + 16, x);
  shared::PutI32LE(r.data() + 20, y);
  return r;
}

inline Bytes Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  Bytes r = Raw(1, 32);
  const int32_t v[] = {x1, y1, x2, y2};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 16 + 4 * i, v[i]);
  return r;
}

// A polyline of n points along the x axis, 18 + 8 n bytes long (or the
// given length when that is larger: bytes of attached data behind).
inline Bytes PolylineOf(int n, uint16_t length = 0) {
  uint16_t natural = static_cast<uint16_t>(18 + 8 * n);
  Bytes r = Raw(6, length > natural ? length : natural);
  shared::PutU16LE(r.data() + 16, static_cast<uint16_t>(n));
  for (int i = 0; i < n; ++i) shared::PutI32LE(r.data() + 18 + 8 * i, 10 * i);
  return r;
}

// A polyline through the given points, with the given style word.
inline Bytes Polyline(const std::vector<FDMPOINT>& points, uint16_t style = 0) {
  Bytes r = PolylineOf(static_cast<int>(points.size()));
  shared::PutU16LE(r.data() + figures::kStyleAt, style);
  for (size_t i = 0; i < points.size(); ++i)
    figures::PutRecordPoint(r.data() + figures::kListPointsAt + 8 * i, points[i]);
  return r;
}

// The points of a polyline, free curve or point set record.
inline std::vector<FDMPOINT> PointsOf(const uint8_t* record) {
  std::vector<FDMPOINT> points(shared::ReadU16LE(record + figures::kCountAt));
  for (size_t i = 0; i < points.size(); ++i)
    points[i] = figures::ReadRecordPoint(record + figures::kListPointsAt + 8 * i);
  return points;
}

inline Bytes Ellipse(int32_t cx, int32_t cy, int16_t rx, int16_t ry) {
  Bytes r = Raw(4, 34);
  shared::PutI32LE(r.data() + 16, cx);
  shared::PutI32LE(r.data() + 20, cy);
  shared::PutI16LE(r.data() + 24, rx);
  shared::PutI16LE(r.data() + 26, ry);
  shared::PutU16LE(r.data() + 30, 23040);
  return r;
}

// A plain fill of one outline (its bounds left zero).
inline Bytes FillOf(const Bytes& outline) {
  Bytes fill(46 + outline.size(), 0);
  InitFigureRecordHeader(10, fill.data());
  figures::InitFillRecord(fill.data());
  std::copy(outline.begin(), outline.end(), fill.begin() + 46);
  shared::PutU16LE(fill.data() + 4, static_cast<uint16_t>(fill.size()));
  shared::PutU16LE(fill.data() + 6, 1);
  return fill;
}

// A text frame (kind 20, 72 bytes) over the rectangle: plane 1, no text.
inline Bytes TextFrame(int32_t left, int32_t top, int32_t right, int32_t bottom) {
  Bytes r(72, 0);
  r[0] = 1;
  shared::PutU16LE(r.data() + figures::kKindWordAt, 0x6014);
  const int32_t v[] = {left, top, right, bottom};
  for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + 8 + 4 * i, v[i]);
  return r;
}

inline uint16_t U16(const Bytes& r, size_t at) { return shared::ReadU16LE(r.data() + at); }
inline int32_t I32(const Bytes& r, size_t at) { return shared::ReadI32LE(r.data() + at); }

}  // namespace figtest
