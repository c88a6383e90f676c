// The store's drawing on a device context, for one drawing call: lines,
// filled shapes and the painted areas of fills, in device pixels (the DC's
// logical coordinates). Everything the canvas changes in the DC (clip, raster
// operation, background mode, selected objects) is restored when it ends.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "win/Gdi.h"

namespace fdm {

struct Pen {
  COLORREF colour = 0;
  int width = 1;          // device pixels, at least 1
  std::vector<int> runs;  // dash runs in device pixels, the first drawn; empty: solid
};

// The area of a fill: closed polygons, taken alternately (a place inside an
// even number of them is outside) or as their union.
struct Area {
  std::vector<std::vector<POINT>> polygons;
  bool unite = false;
};

// A two-colour tile of a pattern: width x height dots, rows of (width + 7)
// / 8 bytes, bit 7 the leftmost dot; set dots take the pattern's colour.
struct PatternTile {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rows;
};

class Canvas {
 public:
  // rop: R2_COPYPEN, or R2_NOTXORPEN for reversible drawing; clip limits
  // every drawing (right and bottom exclusive).
  Canvas(HDC dc, const std::optional<RECT>& clip, int rop);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // false when the clip leaves nothing to draw on.
  bool Visible() const { return visible_; }

  // A line through the points (closed: back to the first), flat ends and
  // mitred corners.
  void Stroke(const std::vector<POINT>& points, bool closed, const Pen& pen);
  void FillPolygon(const std::vector<POINT>& points, COLORREF colour);
  // A disk of the given diameter (pixels) centred on a pixel.
  void FillDisk(POINT centre, int diameter, COLORREF colour);

  // Areas of fills, painted with copy whatever the raster operation.
  void PaintArea(const Area& area, COLORREF colour);
  // Tiles repeat from origin; clear dots take clear, or are left alone when
  // clear is none.
  void PaintPattern(const Area& area, const PatternTile& tile, int dotSize, POINT origin,
                    COLORREF set, std::optional<COLORREF> clear);
  // Each pixel of the area takes colourAt(x, y).
  void PaintPixels(const Area& area, const std::function<COLORREF(int, int)>& colourAt);

 private:
  // Runs paint(box) with the area as the DC's clip (inside the canvas's
  // own); box is the clip's bounding box.
  void WithAreaClip(const Area& area, const std::function<void(const RECT&)>& paint);

  HDC dc_;
  int saved_ = 0;
  bool visible_ = true;
};

}  // namespace fdm
