// Small figure records for the measuring tests, built with the record
// builders of the geometry and field by field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "figures/FigureRecord.h"
#include "geometry/FigureRecordBuilders.h"
#include "figures/FillRecord.h"
#include "shared/ByteOrder.h"

using MeasureBytes = std::vector<uint8_t>;
// The length and count are 16-bit fields, so the whole record must stay within 65535 bytes.
inline MeasureBytes MeasurePolyline(std::initializer_list<FDMPOINT> points,
                                    shared::FigureKind kind = shared::FigureKind::Polyline) {
  MeasureBytes r(figures::kListPointsAt + figures::kRecordPointBytes * points.size());
  InitFigureRecordHeader(static_cast<int>(kind), r.data());
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  shared::PutU16LE(r.data() + figures::kCountAt, static_cast<uint16_t>(points.size()));
  int at = figures::kListPointsAt;
  for (FDMPOINT p : points) {
    figures::PutRecordPoint(r.data() + at, p);
    at += figures::kRecordPointBytes;
  }
  return r;
}

// The rectangle is given as left, right, top, bottom: left 10, top 20 and side 5 give {10, 15, 20,
// 25}.
inline MeasureBytes MeasureSquare(int32_t left, int32_t top, int32_t side) {
  MeasureBytes r(kRectangleOutlineBytes);
  BuildRectangleRecord(nullptr, {left, left + side, top, top + side}, r.data());
  return r;
}

// The box spans a radius to each side of the centre: centre (100, 50) with radii 30 and 20 gives
// {70, 130, 30, 70}. Style, arc ends and slant are written after the builder has run, so the
// arguments stand whatever it put there.
inline MeasureBytes MeasureEllipse(FDMPOINT centre, int16_t rx, int16_t ry, uint16_t start = 0,
                                   uint16_t end = figures::kFullArc, uint16_t slant = 0,
                                   uint16_t style = 0) {
  MeasureBytes r(34);
  BuildEllipseRecord({centre.x - rx, centre.x + rx, centre.y - ry, centre.y + ry}, r.data());
  shared::PutU16LE(r.data() + figures::kStyleAt, style);
  shared::PutU16LE(r.data() + figures::kArcStartAt, start);
  shared::PutU16LE(r.data() + figures::kArcEndAt, end);
  shared::PutU16LE(r.data() + figures::kSlantAt, slant);
  return r;
}

// A Bezier curve of straight segments through the anchors.
inline MeasureBytes MeasureBezier(const std::vector<FDMPOINT>& anchors) {
  // 18 bytes before the anchors, 8 for each anchor and 16 for the two control points of each
  // segment: 18 + 8n + 16(n - 1) = 24n + 2. Three anchors take 74 bytes.
  MeasureBytes r(24 * anchors.size() + 2);
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Bezier), r.data());
  BuildBezierFromPoints(r.data(), anchors.data(), static_cast<int>(anchors.size()), false, nullptr);
  return r;
}

// Builds a fill record followed by copies of its outlines, with a table of 16-bit offsets from the
// record's start. The table is sized before anything is appended, so its entries can be filled in
// while the vector grows.
inline MeasureBytes MeasureFill(const std::vector<MeasureBytes>& outlines,
                                uint16_t extraFlags = 0) {
  const size_t tableEnd = figures::kFillTableAt + 2 * outlines.size();
  MeasureBytes fill(tableEnd);
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Fill), fill.data());
  figures::InitFillRecord(fill.data());
  shared::PutU16LE(fill.data() + figures::kFillOutlineCountAt,
                   static_cast<uint16_t>(outlines.size()));
  for (size_t i = 0; i < outlines.size(); ++i) {
    // The current size is where the next outline will land, so the entry must be written before
    // the insert. With two outlines of 32 bytes the entries are tableEnd and tableEnd + 32. The
    // insert may move the buffer, hence data() is fetched anew each time.
    shared::PutU16LE(fill.data() + figures::kFillTableAt + 2 * i,
                     static_cast<uint16_t>(fill.size()));
    const size_t at = fill.size();
    fill.insert(fill.end(), outlines[i].begin(), outlines[i].end());
    fill[at] = 255;  // the plane of a record held in a fill
  }
  // Read back and combined, so that flags already set in the record survive the extra ones.
  const uint16_t flags = shared::ReadU16LE(fill.data() + figures::kFillFlagsAt);
  shared::PutU16LE(fill.data() + figures::kFillFlagsAt, flags | extraFlags);
  // Written last, when the size covers every outline; the total must fit in 16 bits.
  shared::PutU16LE(fill.data() + figures::kLengthAt, static_cast<uint16_t>(fill.size()));
  return fill;
}

// Two 8-byte points at 16 and 24 fill the 32 bytes.
inline MeasureBytes MeasureLine(FDMPOINT from, FDMPOINT to) {
  MeasureBytes r(32);
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Line), r.data());
  shared::PutU16LE(r.data() + figures::kLengthAt, 32);
  figures::PutRecordPoint(r.data() + 16, from);
  figures::PutRecordPoint(r.data() + 24, to);
  return r;
}

inline MeasureBytes MeasurePoint(FDMPOINT at) {
  MeasureBytes r(24);
  InitFigureRecordHeader(static_cast<int>(shared::FigureKind::Point), r.data());
  shared::PutU16LE(r.data() + figures::kLengthAt, 24);
  figures::PutRecordPoint(r.data() + 16, at);
  return r;
}

// A Bezier curve of 260 anchors alternating between y -100 and 100, each
// segment S-shaped so that it crosses the middle scanline three times: 777
// crossings on one scanline.
inline MeasureBytes MeasureCrowdedCurve() {
  constexpr int kAnchors = 260;
  std::vector<FDMPOINT> anchors;
  for (int i = 0; i < kAnchors; ++i) anchors.push_back({10 * i, i % 2 == 0 ? -100 : 100});
  MeasureBytes curve = MeasureBezier(anchors);
  // A segment from -100 to 100 gets control heights 400 and -400. Its y is about 72 at a quarter
  // of the way, 0 at the middle and about -72 at three quarters, so it crosses zero three times;
  // 259 segments give the 777.
  for (int i = 0; i + 1 < kAnchors; ++i) {
    const int32_t swing = i % 2 == 0 ? 400 : -400;
    // The control points follow the anchors, which start at 18, in pairs of 16 bytes a segment.
    // The final 4 skips x, so only the heights change and the points keep their horizontal places.
    shared::PutI32LE(curve.data() + 18 + 8 * kAnchors + 16 * i + 4, swing);
    shared::PutI32LE(curve.data() + 26 + 8 * kAnchors + 16 * i + 4, -swing);
  }
  return curve;
}
