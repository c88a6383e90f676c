// Builds figure records for the store's tests, field by field.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace fdmtest {

struct Rec {
  std::vector<uint8_t> bytes;

  explicit Rec(size_t size, int kind) : bytes(size, 0) {
    if (size < 4) return;
    bytes[0] = 1;
    U16(2, static_cast<uint16_t>(0x6000 | kind));
  }
  Rec& U16(size_t at, uint16_t v) {
    bytes[at] = static_cast<uint8_t>(v);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    return *this;
  }
  Rec& I32(size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(uint32_t(v) >> (8 * i));
    return *this;
  }
  uint16_t ReadU16LE(size_t at) const { return uint16_t(bytes[at] | (bytes[at + 1] << 8)); }
  int32_t ReadI32LE(size_t at) const {
    return int32_t(uint32_t(bytes[at]) | (uint32_t(bytes[at + 1]) << 8) |
                   (uint32_t(bytes[at + 2]) << 16) | (uint32_t(bytes[at + 3]) << 24));
  }
  uint8_t* data() { return bytes.data(); }
  const uint8_t* data() const { return bytes.data(); }
};

inline Rec Point(int32_t x, int32_t y) {
  Rec r(24, 0);
  r.U16(4, 24).I32(16, x).I32(20, y);
  return r;
}

inline Rec Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t weight = 0) {
  Rec r(32, 1);
  r.U16(4, 32).U16(8, weight).I32(16, x1).I32(20, y1).I32(24, x2).I32(28, y2);
  return r;
}

inline Rec Ellipse(int32_t cx, int32_t cy, int16_t rx, int16_t ry, uint16_t start = 0,
                   uint16_t end = 23040, uint16_t slant = 0) {
  Rec r(34, 4);
  r.U16(4, 34).I32(16, cx).I32(20, cy).U16(24, uint16_t(rx)).U16(26, uint16_t(ry));
  r.U16(28, start).U16(30, end).U16(32, slant);
  return r;
}

inline Rec Polyline(std::initializer_list<std::pair<int32_t, int32_t>> points, int kind = 6) {
  size_t n = points.size();
  Rec r(18 + 8 * n, kind);
  r.U16(4, uint16_t(18 + 8 * n)).U16(16, uint16_t(n));
  size_t at = 18;
  for (auto [x, y] : points) {
    r.I32(at, x).I32(at + 4, y);
    at += 8;
  }
  return r;
}

struct Node {
  int32_t x, y;
  int32_t leaveX = 0, leaveY = 0;  // vector leaving this anchor
  int32_t enterX = 0, enterY = 0;  // vector entering this anchor
};

// A Bezier record: anchors, then per segment i the vector leaving anchor i
// and the vector entering anchor i + 1.
inline Rec Bezier(std::initializer_list<Node> nodes) {
  std::vector<Node> v(nodes);
  size_t n = v.size();
  Rec r(24 * n + 2, 9);
  r.U16(4, uint16_t(24 * n + 2)).U16(6, 0x2000).U16(16, uint16_t(n));
  for (size_t i = 0; i < n; ++i) r.I32(18 + 8 * i, v[i].x).I32(22 + 8 * i, v[i].y);
  for (size_t i = 0; i + 1 < n; ++i) {
    size_t at = 18 + 8 * n + 16 * i;
    r.I32(at, v[i].leaveX).I32(at + 4, v[i].leaveY);
    r.I32(at + 8, v[i + 1].enterX).I32(at + 12, v[i + 1].enterY);
  }
  return r;
}

// A composite holding the given children (each at an even offset).
inline Rec Composite(std::initializer_list<Rec> children) {
  size_t count = children.size();
  size_t size = 52 + 2 * count;
  for (const Rec& c : children) size += c.bytes.size() + (c.bytes.size() & 1);
  Rec r(size, 11);
  r.bytes[0] = 0xFF;
  r.U16(4, uint16_t(size)).U16(6, uint16_t(count)).I32(10, -1);
  size_t at = 52 + 2 * count;
  size_t i = 0;
  for (const Rec& c : children) {
    r.U16(52 + 2 * i++, uint16_t(at));
    std::copy(c.bytes.begin(), c.bytes.end(), r.bytes.begin() + at);
    at += c.bytes.size() + (c.bytes.size() & 1);
  }
  return r;
}

inline Rec TextFrame(int32_t l, int32_t t, int32_t r_, int32_t b, uint16_t degrees) {
  Rec r(72, 20);
  r.I32(8, l).I32(12, t).I32(16, r_).I32(20, b).U16(38, degrees);
  return r;
}

// A kind-22 frame head: its text lies where place says (-1 in the record,
// -2 asking the store for a new area, else an offset of the text block) and
// length is that of the record or the area.
inline Rec OwnTextFrameHead(int32_t place, int32_t length, int32_t left = 0) {
  Rec r(72, 22);
  r.I32(4, length).I32(8, left).I32(12, 0).I32(16, left + 100).I32(20, 100).I32(26, place);
  return r;
}

}  // namespace fdmtest
