// The fields of a circle or ellipse record the geometry reads.
#pragma once

#include <cstdint>

#include "shared/ByteOrder.h"

namespace geometry {

struct EllipseFields {
  int32_t cx, cy;
  int32_t rx, ry;
  int start, end, slant;
};

inline EllipseFields ReadEllipseFields(const uint8_t* r) {
  return {shared::ReadI32LE(r + 16), shared::ReadI32LE(r + 20), shared::ReadI16LE(r + 24),
          shared::ReadI16LE(r + 26), shared::ReadU16LE(r + 28), shared::ReadU16LE(r + 30),
          shared::ReadU16LE(r + 32)};
}

}  // namespace geometry
