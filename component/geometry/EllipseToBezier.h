// Circles, ellipses and elliptic arcs (kind 4) as Bezier curves (kind 9):
// one cubic segment per quarter of the ellipse that the arc covers.
//
// Full quarters take handles of k = 4/3 (sqrt 2 - 1) times the conjugate
// semi-axis vector. A partial quarter is worked out on the circle of the
// longer radius R (the shorter axis stretched by R / shorter radius): its
// handles are tangent there and (4/3) tan(d / 4) R long for its extent d on
// that circle; they are squeezed back, turned by the slant and truncated. A
// part whose quarter extent is below 1/64 degree keeps zero handles. The
// anchors are the figure store's points of the ellipse.
#pragma once

#include <cstdint>
#include <memory>

#include "bwfdm/FdmTypes.h"

class EllipseToBezierConverter {
 public:
  explicit EllipseToBezierConverter(HFDM store) : store_(store) {}

  // Writes the curve of an ellipse record into out, which must hold it:
  // the ellipse's head with kind 9, style bits 0-6 kept, bit 13 set and bit
  // 14 for a full turn; then the ellipse's user line style and attached
  // data. False when the store cannot place a point or the curve would pass
  // 6500 bytes.
  bool ConvertInto(const uint8_t* ellipse, uint8_t* out) const;
  // The same into a new record; null on failure.
  std::unique_ptr<uint8_t[]> Convert(const uint8_t* ellipse) const;

 private:
  HFDM store_;
};
