// The figures the attribute benchmarks fill their pages with: lines and
// polylines of three points in turn, one to a cell of 100 units, `perRow`
// cells to a row, in the colour given.
#pragma once

#include <cstdint>
#include <vector>

#include "figures/FigureRecord.h"
#include "shared/ByteOrder.h"

namespace bench {

inline std::vector<uint8_t> LineOf(int n, int perRow, uint32_t colour = 0) {
  constexpr int kColourAt = 10;
  const bool polyline = n % 2 == 1;
  std::vector<uint8_t> r(polyline ? 42 : 32, 0);
  InitFigureRecordHeader(polyline ? 6 : 1, r.data());
  shared::PutU16LE(r.data() + figures::kLengthAt, static_cast<uint16_t>(r.size()));
  shared::PutU32LE(r.data() + kColourAt, colour);
  const int32_t x = (n % perRow) * 100;
  const int32_t y = (n / perRow) * 100;
  if (polyline) {
    shared::PutU16LE(r.data() + figures::kCountAt, 3);
    const int32_t v[] = {x, y, x + 50, y + 80, x + 90, y};
    for (int i = 0; i < 6; ++i) shared::PutI32LE(r.data() + figures::kListPointsAt + 4 * i, v[i]);
  } else {
    const int32_t v[] = {x, y, x + 90, y + 90};
    for (int i = 0; i < 4; ++i) shared::PutI32LE(r.data() + figures::kLineFirstAt + 4 * i, v[i]);
  }
  return r;
}

}  // namespace bench
