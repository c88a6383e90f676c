// The lines of figure records on the device: their paths through a
// placement, their dash cells and their arrowheads' vertex types.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "FdmShapes.h"
#include "win/Geometry.h"

namespace fdm {

// An affine map of the plane: x' = xx x + xy y + x0, y' = yx x + yy y + y0.
struct Affine {
  double xx = 1, xy = 0, x0 = 0;
  double yx = 0, yy = 1, y0 = 0;

  DPoint Apply(DPoint p) const { return {xx * p.x + xy * p.y + x0, yx * p.x + yy * p.y + y0}; }
  // The map that applies first, then this one.
  Affine After(const Affine& first) const;
  std::optional<Affine> Inverse() const;
  // The largest length a unit vector takes.
  double Stretch() const;
};

// The device pixel of a device position (floor(v + 0.5), held in range).
POINT ToPixel(DPoint p);
std::vector<POINT> ToPixels(const std::vector<DPoint>& points);
// The same into pixels, whose room is kept from one call to the next.
void ToPixels(const std::vector<DPoint>& points, std::vector<POINT>& pixels);

struct DevicePath {
  std::vector<DPoint> points;
  bool closed = false;
};

// The path a line record (kinds 1, 4, 6, 8, 9) draws, placed on the device:
// closed as the record says, or, as a fill outline, always (an arc by its
// chord or through its centre). Curves are flattened to chords of a few
// pixels. No points for a record of another kind or too few points.
DevicePath LinePath(const uint8_t* r, const Affine& place, bool asOutline);
// The same into path, whose room is kept from one call to the next (a page
// draws its lines one after another).
void LinePath(const uint8_t* r, const Affine& place, bool asOutline, DevicePath& path);

// The dash cells of a line record's style, the first drawn; empty for a
// solid line, none for a style that draws nothing.
std::optional<std::vector<int>> LineCells(const uint8_t* r);

// The vertex types (0-3) that choose the arrowheads at the first and the
// last point of an open line, polyline or Bezier curve.
struct EndTypes {
  int first = 0;
  int last = 0;
};
EndTypes ArrowTypes(const uint8_t* r);

}  // namespace fdm
