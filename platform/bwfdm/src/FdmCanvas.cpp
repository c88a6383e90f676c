/*
 * Chooses the canvas for a drawing call, brackets its changes to the DC, and cuts polygons down to
 * a window. The Canvas constructor saves the DC state before it narrows the clip and the
 * destructor restores it, so canvases on one DC must end in reverse order of creation. CutToWindow
 * needs no canvas: it passes the polygon through CutAt once per window side.
 */
#include "FdmCanvas.h"

#include <algorithm>
#include <cmath>

namespace fdm {

namespace {

// The part of the polygon on one side of the line x = bound (vertical) or
// y = bound: at or beyond it when keepBeyond, else at or before it.
std::vector<POINT> CutAt(const std::vector<POINT>& polygon, bool vertical, LONG bound,
                         bool keepBeyond) {
  auto along = [&](POINT p) { return vertical ? p.x : p.y; };
  auto across = [&](POINT p) { return vertical ? p.y : p.x; };
  auto kept = [&](POINT p) { return keepBeyond ? along(p) >= bound : along(p) <= bound; };
  std::vector<POINT> result;
  for (size_t i = 0; i < polygon.size(); ++i) {
    // The edge into b starts at the previous vertex, wrapping to the last one for i = 0.
    POINT a = polygon[(i + polygon.size() - 1) % polygon.size()], b = polygon[i];
    if (kept(a) != kept(b)) {
      // The ends lie on different sides of bound, so the divisor is never zero; doubles keep
      // far-apart coordinates from overflowing LONG. With bound 10, (0,0) to (20,4) gives t = 0.5
      // and the point (10,2).
      double t = (double(bound) - along(a)) / (double(along(b)) - along(a));
      auto other = static_cast<LONG>(std::lround(across(a) + t * (double(across(b)) - across(a))));
      result.push_back(vertical ? POINT{bound, other} : POINT{other, bound});
    }
    if (kept(b)) result.push_back(b);
  }
  return result;
}

}  // namespace

std::vector<POINT> CutToWindow(std::vector<POINT> polygon, const RECT& window) {
  const RECT near{window.left - kKeptWholeReach, window.top - kKeptWholeReach,
                  window.right + kKeptWholeReach, window.bottom + kKeptWholeReach};
  // An empty polygon passes this test too and comes back empty.
  if (std::all_of(polygon.begin(), polygon.end(), [&](POINT p) {
        return p.x >= near.left && p.x <= near.right && p.y >= near.top && p.y <= near.bottom;
      })) {
    return polygon;
  }
  polygon = CutAt(polygon, true, window.left, true);
  polygon = CutAt(polygon, true, window.right, false);
  polygon = CutAt(polygon, false, window.top, true);
  return CutAt(polygon, false, window.bottom, false);
}

Canvas::Canvas(HDC dc, const std::optional<RECT>& clip) : dc_(dc), saved_(SaveDC(dc)) {
  if (clip) {
    visible_ = clip->right > clip->left && clip->bottom > clip->top;
    if (visible_)
      visible_ =
          IntersectClipRect(dc, clip->left, clip->top, clip->right, clip->bottom) != NULLREGION;
  }
}

Canvas::~Canvas() { RestoreDC(dc_, saved_); }

std::unique_ptr<Canvas> MakeCanvas(HDC dc, const std::optional<RECT>& clip, int rop) {
  if (rop == R2_COPYPEN) {
    if (std::unique_ptr<Canvas> direct = MakeCairoCanvas(dc, clip)) return direct;
  }
  return MakeGdiCanvas(dc, clip, rop);
}

}  // namespace fdm
