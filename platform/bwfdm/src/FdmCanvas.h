// The store's drawing on a device context, for one drawing call: lines,
// filled shapes, the painted areas of fills and pictures, in device pixels
// (the DC's logical coordinates). Everything the canvas changes in the DC
// (clip, raster operation, background mode, selected objects) is restored
// when it ends.
//
// Drawing that lands by copy goes with cairo straight on the DC's pixels
// (win/CairoDraw.h); reversible drawing, and a DC whose pixels cairo cannot
// take, go through GDI. Both draw the same shapes on the same pixels (the
// one-pixel lines of both are GDI's walk).
#pragma once

#include <functional>
#include <memory>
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

// A picture in 24-bit colours: rows top first, pixels 0x00RRGGBB.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

// A colour as a picture's pixel.
inline uint32_t PixelOf(COLORREF c) {
  return (uint32_t{GetRValue(c)} << 16) | (uint32_t{GetGValue(c)} << 8) | GetBValue(c);
}

class Canvas {
 public:
  virtual ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  // false when the clip leaves nothing to draw on.
  bool Visible() const { return visible_; }
  HDC Dc() const { return dc_; }

  // A line through the points (closed: back to the first), flat ends and
  // mitred corners.
  virtual void Stroke(const std::vector<POINT>& points, bool closed, const Pen& pen) = 0;
  virtual void FillPolygon(const std::vector<POINT>& points, COLORREF colour) = 0;
  // A disk of the given diameter (pixels) centred on a pixel.
  virtual void FillDisk(POINT centre, int diameter, COLORREF colour) = 0;

  // Areas of fills, painted with copy whatever the raster operation.
  virtual void PaintArea(const Area& area, COLORREF colour) = 0;
  // Tiles repeat from origin; clear dots take clear, or are left alone when
  // clear is none.
  virtual void PaintPattern(const Area& area, const PatternTile& tile, int dotSize, POINT origin,
                            COLORREF set, std::optional<COLORREF> clear) = 0;
  // Each pixel of the area takes colourAt(x, y).
  virtual void PaintPixels(const Area& area, const std::function<COLORREF(int, int)>& colourAt) = 0;
  // The picture stretched to the rectangle (right and bottom exclusive),
  // each pixel taking the picture's nearest pixel; pixels of the colour
  // leftOut are left alone.
  virtual void PaintPicture(const Picture& picture, const RECT& to,
                            std::optional<uint32_t> leftOut) = 0;

  // Limits the drawing (of the canvas and of anything drawn into the DC)
  // to the polygon as well, until the matching PopClip.
  virtual void PushClip(const std::vector<POINT>& polygon) = 0;
  virtual void PopClip() = 0;
  // Runs draw with the DC, for drawing through another library.
  virtual void WithDc(const std::function<void(HDC)>& draw) = 0;

 protected:
  Canvas(HDC dc, const std::optional<RECT>& clip);

  HDC dc_;
  int saved_ = 0;
  bool visible_ = true;
};

// The canvas for drawing on dc with the raster operation rop (R2_COPYPEN,
// or R2_NOTXORPEN for reversible drawing), limited to clip (right and
// bottom exclusive).
std::unique_ptr<Canvas> MakeCanvas(HDC dc, const std::optional<RECT>& clip, int rop);
// The two kinds MakeCanvas chooses from: through GDI with the raster
// operation; straight on the pixels by copy (none when the DC's pixels are
// not cairo's).
std::unique_ptr<Canvas> MakeGdiCanvas(HDC dc, const std::optional<RECT>& clip, int rop);
std::unique_ptr<Canvas> MakeCairoCanvas(HDC dc, const std::optional<RECT>& clip);

// The part of the polygon inside a window (Sutherland and Hodgman): the
// places of the window inside it stay inside, alternately or by winding,
// and far-off vertices of a shape at a high zoom become the window's edges.
// A polygon within kKeptWholeReach of the window is given back whole: a cut
// point is rounded to whole pixels, which turns the edges it ends and moves
// their pixels inside the window, and a draw inside a clip must leave there
// the pixels a whole draw leaves.
std::vector<POINT> CutToWindow(std::vector<POINT> polygon, const RECT& window);
// Pixels kept around the clip when cutting polygons to it.
inline constexpr int kCutMargin = 2;
// How far beyond the window a polygon may reach and still be kept whole:
// regions are rasterised over their polygon's bounding box, so this bounds
// their cost.
inline constexpr int kKeptWholeReach = 1024;

}  // namespace fdm
