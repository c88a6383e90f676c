// Lines and shapes: outlines and interiors are rendered as coverage masks
// (one-pixel pens by Bresenham's algorithm, wide pens and interiors by cairo
// without anti-aliasing), then combined with the pixels by the DC's raster
// operation.
#include <cairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "GdiObjects.h"
#include "win/DoublePoint.h"

namespace win::detail {

namespace {

// On/off run lengths of the one-pixel pen styles of CreatePen.
const std::vector<int>& StyleRuns(int style) {
  // Lengths alternate between drawn and left out, starting with drawn. An empty list means solid
  // to the callers, which then skip the dash arithmetic.
  static const std::vector<int> kSolid;
  static const std::vector<int> kDash{18, 6};
  static const std::vector<int> kDot{3, 3};
  static const std::vector<int> kDashDot{9, 6, 3, 6};
  static const std::vector<int> kDashDotDot{9, 3, 3, 3, 3, 3};
  switch (style) {
    case PS_DASH:
      return kDash;
    case PS_DOT:
      return kDot;
    case PS_DASHDOT:
      return kDashDot;
    case PS_DASHDOTDOT:
      return kDashDotDot;
    default:
      return kSolid;
  }
}

// On/off run lengths of a geometric pen's styles, in multiples of its width.
std::vector<int> GeometricRuns(int style, int width) {
  std::vector<int> units;
  switch (style) {
    case PS_DASH:
      units = {3, 1};
      break;
    case PS_DOT:
      units = {1, 1};
      break;
    case PS_DASHDOT:
      units = {3, 1, 1, 1};
      break;
    case PS_DASHDOTDOT:
      units = {3, 1, 1, 1, 1, 1};
      break;
    default:
      break;
  }
  // A dash pen of width 4 turns {3, 1} into 12 pixels drawn and 4 left out.
  for (int& u : units) u *= width;
  return units;
}

// The run lengths a pen draws along its lines (pixels; empty: solid).
std::vector<int> PenRuns(const PenObject* pen) {
  if (!pen) return {};
  if (pen->style == PS_USERSTYLE) {
    // An odd count repeats with drawn and left-out lengths exchanged.
    std::vector<int> runs = pen->userStyle;
    // {5, 2, 1} becomes {5, 2, 1, 5, 2, 1}, where the second 5 falls on an odd index and so is a
    // gap. The copy is taken from the pen because a vector must not insert a range of itself.
    if (runs.size() % 2 == 1) runs.insert(runs.end(), pen->userStyle.begin(), pen->userStyle.end());
    return runs;
  }
  if (pen->geometric) return GeometricRuns(pen->style, pen->width);
  return StyleRuns(pen->style);
}

// Everything one drawing call needs.
class Painter {
 public:
  // Failure has two levels. Without a DC dcOk() is false and the drawing functions return FALSE;
  // with a DC whose target is not valid only ok() is false, and they return TRUE with nothing
  // drawn. Pen, brush and box are set only in the full case, so ok() has to be checked before
  // drawing.
  explicit Painter(HDC hdc) : dc_(FindDc(hdc)) {
    if (!dc_) return;
    target_.emplace(*dc_);
    if (!target_->Valid()) return;
    pen_ = FindPen(dc_->state.pen);
    runs_ = PenRuns(pen_.get());
    brush_ = FindBrush(dc_->state.brush);
    RECT box = target_->clip().Box();
    box_ = box;
    ok_ = true;
  }
  bool ok() const { return ok_; }
  DcState& state() { return dc_->state; }
  bool dcOk() const { return dc_ != nullptr; }

  // Device point to pixmap point.
  POINT ToPixmap(POINT logical) const {
    // The argument is in logical units: ToDevice applies the DC's mapping, then the target's
    // origin moves the result into the pixmap.
    POINT d = ToDevice(dc_->state, logical);
    return POINT{d.x + target_->origin().x, d.y + target_->origin().y};
  }
  // Device pixels per logical unit on each axis. A zero window extent falls back to 1 instead of
  // dividing by zero; extents of opposite sign give a negative scale, so a caller that wants a
  // length takes the absolute value.
  DPoint Scale() const {
    const DcState& s = dc_->state;
    if (s.mapMode == MM_TEXT || !s.windowExt.cx || !s.windowExt.cy) return DPoint{1, 1};
    return DPoint{static_cast<double>(s.viewportExt.cx) / s.windowExt.cx,
                  static_cast<double>(s.viewportExt.cy) / s.windowExt.cy};
  }

  // A missing pen counts as a null pen. Ask this before PenCosmetic(), which is false for a
  // missing pen and would lead on to the wide-pen code, where pen_ is dereferenced.
  bool PenNull() const { return !pen_ || pen_->style == PS_NULL; }
  bool PenCosmetic() const { return pen_ && pen_->width <= 1; }
  int PenWidth() const { return pen_ ? pen_->width : 1; }
  bool InsideFrame() const { return pen_ && pen_->style == PS_INSIDEFRAME && pen_->width > 1; }
  // The box a wide PS_INSIDEFRAME pen's path runs on, so that the pen stays
  // inside r; other pens run on r itself.
  RECT FramePath(RECT r) const {
    // The division rounds towards zero, so a pen of width 5 moves each side inwards by 2.
    if (InsideFrame()) InflateRect(&r, -pen_->width / 2, -pen_->width / 2);
    return r;
  }

  // The mask takes the box as it is now, so Limit has to run before the masks are made.
  Mask NewMask() const { return Mask::Over(box_); }

  // Narrows the masks to the shape's bounds (pixmap coordinates) grown by
  // the pen, so small shapes on large surfaces stay cheap; computed in 64
  // bits, as bounds may reach the ends of the 32-bit range.
  void Limit(long long left, long long top, long long right, long long bottom) {
    // Each call intersects with the box left by the one before, so the box can only shrink. A
    // shape of several parts must therefore pass its joint bounds in one call.
    long long pad = PenWidth() + 2;
    box_ = RECT{static_cast<LONG>(std::max<long long>(box_.left, left - pad)),
                static_cast<LONG>(std::max<long long>(box_.top, top - pad)),
                static_cast<LONG>(std::min<long long>(box_.right, right + pad)),
                static_cast<LONG>(std::min<long long>(box_.bottom, bottom + pad))};
    // A shape wholly outside the clip would leave an inverted box; this makes it a plain empty
    // one.
    if (IsRectEmpty(&box_)) box_ = RECT{0, 0, 0, 0};
  }
  void Limit(const RECT& bounds) { Limit(bounds.left, bounds.top, bounds.right, bounds.bottom); }
  void Limit(const std::vector<POINT>& points) {
    if (points.empty()) return;
    // Bounds are half-open, so a single point already spans one pixel. The additions are done in
    // 64 bits, as a coordinate may be the largest 32-bit value.
    long long left = points[0].x, top = points[0].y, right = left + 1, bottom = top + 1;
    for (const POINT& q : points) {
      left = std::min<long long>(left, q.x);
      top = std::min<long long>(top, q.y);
      right = std::max<long long>(right, q.x + 1LL);
      bottom = std::max<long long>(bottom, q.y + 1LL);
    }
    Limit(left, top, right, bottom);
  }

  // Bresenham from a to b (pixmap coordinates), the end pixel left out
  // unless last; the style runs carry on across calls. Step n moves one
  // pixel along the major axis, and by then the minor axis has moved
  // (2 n minor + major) / (2 major) pixels (rounded down), so only the steps
  // inside the mask's box are walked: far-off end points cost nothing.
  void Line(Mask& on, Mask& off, POINT a, POINT b, bool last) {
    // The difference of two 32-bit coordinates can need 33 bits, hence the widening before the
    // subtraction.
    long long dx = std::llabs(static_cast<long long>(b.x) - a.x), sx = a.x < b.x ? 1 : -1;
    long long dy = std::llabs(static_cast<long long>(b.y) - a.y), sy = a.y < b.y ? 1 : -1;
    bool xMajor = dx >= dy;
    long long major = std::max(dx, dy), minor = std::min(dx, dy);
    long long steps = last ? major + 1 : major;
    long long from = xMajor ? a.x : a.y, sign = xMajor ? sx : sy;
    long long low = xMajor ? on.box.left : on.box.top;
    long long high = xMajor ? on.box.right : on.box.bottom;
    // Steps that fall before the box are skipped. Going right from x = -1000 into a box starting
    // at 0, the walk begins at step 1000; going left from 500 into a box ending at 100, it begins
    // at step 401, which is x = 99.
    long long first = std::max(0LL, sign > 0 ? low - from : from - (high - 1));
    long long stop = std::min(steps, sign > 0 ? high - from : from - low + 1);
    long long counter = styleCounter_;
    for (long long n = first; n < stop; ++n) {
      // From (0,0) to (10,4), step 3 gives (2 * 3 * 4 + 10) / 20 = 1, so the pixel is (3,1). The
      // product can pass 64 bits for extreme end points, and the divisor is kept above zero for a
      // line of no length.
      auto k = static_cast<long long>((static_cast<__int128>(2) * n * minor + major) /
                                      (static_cast<__int128>(2) * std::max(major, 1LL)));
      int x = static_cast<int>(a.x + sx * (xMajor ? n : k));
      int y = static_cast<int>(a.y + sy * (xMajor ? k : n));
      // The dash position follows the step number, not the pixels visited, so a clipped line shows
      // the same dashes as an unclipped one.
      styleCounter_ = counter + n;
      if (runs_.empty() || StyleOn(runs_)) {
        on.Set(x, y);
      } else {
        off.Set(x, y);
      }
    }
    // Steps outside the box use up their share of the pattern too, so the next segment carries on
    // at the right place.
    styleCounter_ = counter + steps;
  }

  // Cosmetic outline of a polyline in pixmap coordinates.
  void PolylineMask(Mask& on, Mask& off, const std::vector<POINT>& pts, bool closed) {
    // A lone point has no segment to draw. Flatten can yield such polygons, for instance from the
    // move-to that cairo leaves after a closed path.
    if (pts.size() == 1) return;
    // Each segment leaves out its end pixel and the next one begins on it, so a shared corner
    // takes one step of the dash pattern, not two. An open polyline's last pixel stays undrawn.
    for (size_t i = 0; i + 1 < pts.size(); ++i) Line(on, off, pts[i], pts[i + 1], false);
    if (closed && pts.size() > 1) Line(on, off, pts.back(), pts.front(), false);
  }

  // Wide-pen outline of the path that build(cr) makes in pixel-centre
  // coordinates: the pen's dashes in on, its gaps in off.
  template <typename F>
  void StrokeMask(Mask& on, Mask& off, F build) {
    if (runs_.empty()) {
      StrokeRuns(on, build, {});
      return;
    }
    // The gaps are found by subtraction: the full solid band goes into off, the dashes into on,
    // and what the dashes cover is taken out of off. Build is called for both strokes, so it must
    // make the same path each time.
    StrokeRuns(off, build, {});
    StrokeRuns(on, build, std::vector<double>(runs_.begin(), runs_.end()));
    off.Remove(on);
  }

  template <typename F>
  void StrokeRuns(Mask& mask, F build, const std::vector<double>& dashes) {
    RasteriseMask(mask, [&](cairo_t* cr) {
      // Pixel x covers x to x + 1, so the half-pixel shift puts whole coordinates on pixel
      // centres. It is set before build runs, as cairo transforms points when they are added to
      // the path.
      cairo_translate(cr, 0.5, 0.5);
      build(cr);
      // An empty list passes a count of 0, which turns dashing off in cairo and gives a solid
      // stroke.
      cairo_set_dash(cr, dashes.data(), static_cast<int>(dashes.size()), 0);
      cairo_set_line_width(cr, PenWidth());
      // Wide pens that are not geometric get round caps and joins; only geometric pens use their
      // own settings.
      int cap = pen_->geometric ? pen_->endCap : PS_ENDCAP_ROUND;
      int join = pen_->geometric ? pen_->join : PS_JOIN_ROUND;
      cairo_set_line_cap(cr, cap == PS_ENDCAP_FLAT     ? CAIRO_LINE_CAP_BUTT
                             : cap == PS_ENDCAP_SQUARE ? CAIRO_LINE_CAP_SQUARE
                                                       : CAIRO_LINE_CAP_ROUND);
      cairo_set_line_join(cr, join == PS_JOIN_MITER   ? CAIRO_LINE_JOIN_MITER
                              : join == PS_JOIN_BEVEL ? CAIRO_LINE_JOIN_BEVEL
                                                      : CAIRO_LINE_JOIN_ROUND);
      cairo_stroke(cr);
    });
  }

  // Interior of the path that build(cr) makes in pixel-edge coordinates.
  template <typename F>
  void FillMask(Mask& mask, F build) {
    // There is no half-pixel shift here, unlike in StrokeRuns: whole coordinates are pixel edges,
    // so a box from 0 to 10 fills pixels 0 to 9.
    RasteriseMask(mask, [&](cairo_t* cr) {
      build(cr);
      cairo_set_fill_rule(cr, dc_->state.polyFillMode == WINDING ? CAIRO_FILL_RULE_WINDING
                                                                 : CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill(cr);
    });
  }

  // The outline of a path (pixel-centre coordinates): Bresenham over its
  // flattened form for one-pixel pens, a cairo stroke for wide pens.
  template <typename F>
  void OutlineMask(Mask& on, Mask& off, F build, bool closed) {
    if (PenNull()) return;
    if (!PenCosmetic()) {
      StrokeMask(on, off, build);
      return;
    }
    // Flatten drops the closing element of a path, so closed has to be passed on for PolylineMask
    // to draw the last side.
    for (const std::vector<POINT>& poly : Flatten(build)) PolylineMask(on, off, poly, closed);
  }

  void Fill(const Mask& mask) {
    BrushSampler sampler(dc_->state, brush_.get(), target_->Mono(), false);
    if (sampler.Null()) return;
    ApplyMask(*target_, mask, dc_->state.rop2, [&](int x, int y) { return sampler.At(x, y); });
  }

  void Stroke(const Mask& on, const Mask& off) {
    // This also guards the use of pen_ below, which may be null.
    if (PenNull()) return;
    uint32_t c = ToPixel(pen_->color);
    if (target_->Mono()) c = ToMonoPixel(c);
    ApplyMask(*target_, on, dc_->state.rop2, [c](int, int) { return std::optional<uint32_t>(c); });
    // The gaps of a styled pen take the background colour in OPAQUE mode; in any other mode they
    // keep the pixels that were there.
    if (dc_->state.bkMode == OPAQUE) {
      uint32_t b = ToPixel(dc_->state.bkColor);
      if (target_->Mono()) b = ToMonoPixel(b);
      ApplyMask(*target_, off, dc_->state.rop2,
                [b](int, int) { return std::optional<uint32_t>(b); });
    }
  }

  // Draws a shape: outline from outline(on, off), interior from interior
  // (mask), the interior never covering the outline.
  template <typename O, typename I>
  void Shape(O outline, I interior) {
    // The three masks are kept apart so that a pixel is combined with the raster operation once:
    // under R2_XORPEN, a pixel hit by both pen and brush would otherwise mix the two. The gaps are
    // taken out of the interior in either background mode, so with a transparent background they
    // show the old pixels, not the brush. Limit has to be called beforehand, as the masks take
    // their size here.
    Mask on = NewMask(), off = NewMask(), fill = NewMask();
    outline(on, off);
    interior(fill);
    fill.Remove(on);
    fill.Remove(off);
    Fill(fill);
    Stroke(on, off);
  }

  // Draws a closed curved figure. outline(cr, edges) builds its outline on
  // pixel edges (edges) or pixel centres: wide pens stroke the edge path
  // (StrokeMask's half-pixel shift is undone), one-pixel pens the
  // pixel-centre path. interior(cr) builds the interior on pixel edges.
  template <typename O, typename I>
  void ClosedFigure(O outline, I interior) {
    Shape(
        [&](Mask& on, Mask& off) {
          OutlineMask(
              on, off,
              [&](cairo_t* cr) {
                if (!PenCosmetic()) cairo_translate(cr, -0.5, -0.5);
                outline(cr, !PenCosmetic());
              },
              true);
        },
        [&](Mask& fill) { FillMask(fill, interior); });
  }

 private:
  bool StyleOn(const std::vector<int>& runs) {
    // Up to 64 lengths of up to 2^31 - 1 pixels: the period needs 64 bits.
    long long period = 0;
    for (int r : runs) period += r;
    // With runs {18, 6} the period is 24. Counter 44 gives position 20, which is past the first
    // 18, leaving 2 inside the second run; its odd index makes it a gap.
    long long pos = styleCounter_++ % period;
    for (size_t i = 0; i < runs.size(); ++i) {
      if (pos < runs[i]) return i % 2 == 0;
      pos -= runs[i];
    }
    return true;
  }

  template <typename F>
  std::vector<std::vector<POINT>> Flatten(F build) {
    std::vector<std::vector<POINT>> polys;
    // The one-pixel surface is there only to give cairo a context in which to build the path;
    // nothing is painted on it.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(surface);
    cairo_set_tolerance(cr, 0.05);
    build(cr);
    // cairo hands a path back in the coordinates of the current matrix. Resetting it returns the
    // points as placed, even if build left a transformation behind.
    cairo_identity_matrix(cr);
    cairo_path_t* path = cairo_copy_path_flat(cr);
    // An element's length counts its header as well as its points, so d[1] below is the first
    // point.
    for (int i = 0; i < path->num_data; i += path->data[i].header.length) {
      cairo_path_data_t* d = &path->data[i];
      auto pt = [&] {
        return POINT{static_cast<LONG>(std::lround(d[1].point.x)),
                     static_cast<LONG>(std::lround(d[1].point.y))};
      };
      switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
          polys.push_back({pt()});
          break;
        case CAIRO_PATH_LINE_TO:
          if (polys.empty()) polys.push_back({});
          // Short pieces of a curve often round to the same pixel, and such repeats are dropped. A
          // curve that rounds to one pixel altogether ends as a single point, which PolylineMask
          // does not draw.
          if (polys.back().empty() || polys.back().back().x != pt().x ||
              polys.back().back().y != pt().y)
            polys.back().push_back(pt());
          break;
        default:
          break;
      }
    }
    cairo_path_destroy(path);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return polys;
  }

  // The shared pointers keep the DC, pen and brush objects alive while the painter uses them. The
  // target is optional because it can be built only once the DC has been found.
  std::shared_ptr<DcObject> dc_;
  std::optional<DrawTarget> target_;
  std::shared_ptr<PenObject> pen_;
  std::vector<int> runs_;
  std::shared_ptr<BrushObject> brush_;
  RECT box_{};
  bool ok_ = false;
  // Starts at 0 with each painter, so each drawing call begins its dash pattern anew, while the
  // polygons of one PolyPolygon call share a running pattern.
  long long styleCounter_ = 0;
};

std::vector<POINT> ToPixmapPoints(Painter& p, const POINT* pts, int count) {
  std::vector<POINT> out;
  out.reserve(count);
  for (int i = 0; i < count; ++i) out.push_back(p.ToPixmap(pts[i]));
  return out;
}

void PolyPath(cairo_t* cr, const std::vector<POINT>& pts, bool close) {
  if (pts.empty()) return;
  // Starting with a move-to lets several polygons share one path without a line joining them.
  cairo_move_to(cr, pts[0].x, pts[0].y);
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, pts[i].x, pts[i].y);
  if (close) cairo_close_path(cr);
}

// A rectangle in pixmap coordinates from logical coordinates, normalised.
RECT PixmapRect(Painter& p, int left, int top, int right, int bottom) {
  // The corners may come in any order, and the mapping may flip an axis, so they are sorted after
  // the conversion.
  POINT a = p.ToPixmap(POINT{left, top});
  POINT b = p.ToPixmap(POINT{right, bottom});
  return RECT{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

// Ellipse path of box r: in pixel-edge coordinates (edges), or through the
// centres of the box's outer pixels.
void EllipsePath(cairo_t* cr, const RECT& r, bool edges) {
  // For a box from 0 to 10, edges give radius 5 about 5, and centres give radius 4.5 about 4.5,
  // which runs from 0 to 9: the first and last pixel of the box.
  double inset = edges ? 0.0 : 0.5;
  double rx = (r.right - r.left) / 2.0 - inset;
  double ry = (r.bottom - r.top) / 2.0 - inset;
  double cx = (r.left + r.right) / 2.0 - (edges ? 0.0 : 0.5);
  double cy = (r.top + r.bottom) / 2.0 - (edges ? 0.0 : 0.5);
  // A box one pixel wide has radius 0 in centre coordinates, and a zero scale would put the cairo
  // context into an error state. A straight line replaces the ellipse: a box 3 to 4 wide and 0 to
  // 10 high gives (3,0) to (3,9).
  if (rx <= 0 || ry <= 0) {
    cairo_move_to(cr, cx - std::max(rx, 0.0), cy - std::max(ry, 0.0));
    cairo_line_to(cr, cx + std::max(rx, 0.0), cy + std::max(ry, 0.0));
    return;
  }
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  // Without this, cairo_arc would draw a line from the current point to the start of the arc.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
  cairo_close_path(cr);
  // The scale is undone before anyone strokes the path, so the pen keeps an even width; points
  // already added stay where they are.
  cairo_restore(cr);
}

enum class ArcKind { kArc, kPie, kChord };

// The arc path: counterclockwise on screen from the ray towards start to the
// ray towards end.
void ArcPath(cairo_t* cr, const RECT& r, POINT start, POINT end, ArcKind kind, bool edges) {
  double inset = edges ? 0.0 : 0.5;
  // The floor of 0.5 keeps the divisions and the scale below away from zero when the box is thin
  // or empty.
  double rx = std::max((r.right - r.left) / 2.0 - inset, 0.5);
  double ry = std::max((r.bottom - r.top) / 2.0 - inset, 0.5);
  double cx = (r.left + r.right) / 2.0 - (edges ? 0.0 : 0.5);
  double cy = (r.top + r.bottom) / 2.0 - (edges ? 0.0 : 0.5);
  // Dividing by the radii turns the ellipse into the unit circle that cairo_arc_negative draws, so
  // the angle matches the ray. The point itself need not lie on the ellipse, as only its direction
  // counts.
  double a1 = std::atan2((start.y - cy) / ry, (start.x - cx) / rx);
  double a2 = std::atan2((end.y - cy) / ry, (end.x - cx) / rx);
  // With y growing downwards, falling angles run counterclockwise on screen, so the end must lie
  // below the start. From the right (0) to the top (-pi/2) is a quarter turn as it stands; from
  // the top to the right, the end becomes -2 pi and gives three quarters. Equal rays give the full
  // ellipse.
  if (a2 >= a1) a2 -= 2 * M_PI;
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, rx, ry);
  cairo_new_sub_path(cr);
  cairo_arc_negative(cr, 0, 0, 1, a1, a2);
  // The origin is the ellipse's centre here. A pie goes through it before closing, while a chord
  // closes straight from end to start.
  if (kind == ArcKind::kPie) cairo_line_to(cr, 0, 0);
  if (kind != ArcKind::kArc) cairo_close_path(cr);
  cairo_restore(cr);
}

BOOL DrawArc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2, ArcKind kind) {
  Painter p(hdc);
  if (!p.dcOk()) return FALSE;
  if (!p.ok()) return TRUE;
  RECT box = PixmapRect(p, l, t, r, b);
  POINT s = p.ToPixmap(POINT{x1, y1});
  POINT e = p.ToPixmap(POINT{x2, y2});
  p.Limit(box);
  p.Shape(
      [&](Mask& on, Mask& off) {
        p.OutlineMask(
            on, off, [&](cairo_t* cr) { ArcPath(cr, box, s, e, kind, false); },
            kind != ArcKind::kArc);
      },
      [&](Mask& fill) {
        // An open arc leaves the interior mask empty, so the brush paints nothing.
        if (kind != ArcKind::kArc)
          p.FillMask(fill, [&](cairo_t* cr) { ArcPath(cr, box, s, e, kind, true); });
      });
  return TRUE;
}

BOOL DrawPolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
  Painter p(hdc);
  if (!p.dcOk() || !points || !counts || polygons <= 0) return FALSE;
  if (!p.ok()) return TRUE;
  std::vector<std::vector<POINT>> polys;
  const POINT* at = points;
  for (int i = 0; i < polygons; ++i) {
    // Each polygon is checked while the points are converted, before any drawing, so one bad count
    // leaves the surface untouched.
    if (counts[i] < 2) return FALSE;
    polys.push_back(ToPixmapPoints(p, at, counts[i]));
    at += counts[i];
  }
  // The bounds are taken over all polygons together, because a Limit call for each would leave
  // only the area they have in common.
  std::vector<POINT> all;
  for (const auto& poly : polys) all.insert(all.end(), poly.begin(), poly.end());
  p.Limit(all);
  p.Shape(
      [&](Mask& on, Mask& off) {
        if (p.PenNull()) return;
        if (p.PenCosmetic()) {
          for (auto& poly : polys) p.PolylineMask(on, off, poly, true);
        } else {
          p.StrokeMask(on, off, [&](cairo_t* cr) {
            for (auto& poly : polys) PolyPath(cr, poly, true);
          });
        }
      },
      [&](Mask& fill) {
        // All polygons form one path, so the fill rule works across them: under the alternate rule
        // a square inside another leaves a hole.
        p.FillMask(fill, [&](cairo_t* cr) {
          for (auto& poly : polys) PolyPath(cr, poly, true);
        });
      });
  return TRUE;
}

BOOL DrawPolyline(HDC hdc, const std::vector<POINT>& logical) {
  Painter p(hdc);
  if (!p.dcOk()) return FALSE;
  if (!p.ok() || logical.size() < 2) return TRUE;
  std::vector<POINT> pts = ToPixmapPoints(p, logical.data(), static_cast<int>(logical.size()));
  p.Limit(pts);
  Mask on = p.NewMask(), off = p.NewMask();
  // Must come before the branches below, since StrokeMask needs a pen.
  if (p.PenNull()) return TRUE;
  if (p.PenCosmetic()) {
    p.PolylineMask(on, off, pts, false);
  } else {
    p.StrokeMask(on, off, [&](cairo_t* cr) { PolyPath(cr, pts, false); });
  }
  p.Stroke(on, off);
  return TRUE;
}

// The polyline a Bezier chain makes (logical coordinates in, pixmap out).
BOOL DrawBezier(HDC hdc, const POINT* points, DWORD count) {
  Painter p(hdc);
  // A chain is one start point plus three points for each curve: 1, 4, 7 and so on. A count of 1
  // is accepted and draws nothing.
  if (!p.dcOk() || !points || count < 1 || (count - 1) % 3 != 0) return FALSE;
  if (!p.ok() || p.PenNull()) return TRUE;
  std::vector<POINT> pts = ToPixmapPoints(p, points, static_cast<int>(count));
  // A Bezier curve stays within the hull of its control points, so their bounds are enough for the
  // masks.
  p.Limit(pts);
  auto build = [&](cairo_t* cr) {
    cairo_move_to(cr, pts[0].x, pts[0].y);
    // With 7 points the curves start at i = 1 and i = 4, each going on from the end of the one
    // before.
    for (size_t i = 1; i + 2 < pts.size(); i += 3)
      cairo_curve_to(cr, pts[i].x, pts[i].y, pts[i + 1].x, pts[i + 1].y, pts[i + 2].x,
                     pts[i + 2].y);
  };
  Mask on = p.NewMask(), off = p.NewMask();
  if (p.PenCosmetic()) {
    p.OutlineMask(on, off, build, false);
  } else {
    p.StrokeMask(on, off, build);
  }
  p.Stroke(on, off);
  return TRUE;
}

}  // namespace

}  // namespace win::detail

using namespace win::detail;

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  if (old) *old = dc->state.position;
  // The position is kept in logical units and converted only when a line is drawn, so a mapping
  // changed in between applies to it as well.
  dc->state.position = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT out) {
  auto dc = FindDc(hdc);
  if (!dc || !out) return FALSE;
  *out = dc->state.position;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  POINT from = dc->state.position;
  // The position moves before the drawing and whatever its outcome, so it advances even when the
  // DC has no valid target.
  dc->state.position = POINT{x, y};
  return DrawPolyline(hdc, {from, POINT{x, y}});
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  return DrawPolyline(hdc, std::vector<POINT>(points, points + count));
}

BOOL PolylineTo(HDC hdc, const POINT* points, DWORD count) {
  auto dc = FindDc(hdc);
  if (!dc || !points || count < 1) return FALSE;
  // The current position becomes the first point, so a single given point is enough for a line;
  // the last given point is the new position.
  std::vector<POINT> pts{dc->state.position};
  pts.insert(pts.end(), points, points + count);
  dc->state.position = points[count - 1];
  return DrawPolyline(hdc, pts);
}

BOOL PolyPolyline(HDC hdc, const POINT* points, const DWORD* counts, DWORD polylines) {
  if (!points || !counts) return FALSE;
  for (DWORD i = 0; i < polylines; ++i) {
    // Each polyline is a drawing call of its own, so its dashes start anew. One with fewer than
    // two points stops the loop with FALSE, and those already drawn stay.
    if (!Polyline(hdc, points, static_cast<int>(counts[i]))) return FALSE;
    points += counts[i];
  }
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  // The count serves as an array of one element; null points and short counts are refused in
  // DrawPolyPolygon.
  return DrawPolyPolygon(hdc, points, &count, 1);
}

BOOL PolyPolygon(HDC hdc, const POINT* points, const INT* counts, int polygons) {
  return DrawPolyPolygon(hdc, points, counts, polygons);
}

BOOL PolyBezier(HDC hdc, const POINT* points, DWORD count) {
  return DrawBezier(hdc, points, count);
}

BOOL PolyBezierTo(HDC hdc, const POINT* points, DWORD count) {
  auto dc = FindDc(hdc);
  // The count must be a multiple of 3 here: the current position put in front makes it the 3k + 1
  // points that DrawBezier asks for.
  if (!dc || !points || count < 3 || count % 3 != 0) return FALSE;
  std::vector<POINT> pts{dc->state.position};
  pts.insert(pts.end(), points, points + count);
  dc->state.position = points[count - 1];
  return DrawBezier(hdc, pts.data(), static_cast<DWORD>(pts.size()));
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  Painter p(hdc);
  if (!p.dcOk()) return FALSE;
  if (!p.ok()) return TRUE;
  RECT r = PixmapRect(p, left, top, right, bottom);
  // Right and bottom are exclusive, so equal edges enclose no pixel; this succeeds with nothing
  // drawn.
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
  p.Limit(r);
  p.Shape(
      [&](Mask& on, Mask& off) {
        if (p.PenNull()) return;
        if (p.PenCosmetic()) {
          p.PolylineMask(on, off,
                         {{r.left, r.top},
                          {r.right - 1, r.top},
                          {r.right - 1, r.bottom - 1},
                          {r.left, r.bottom - 1}},
                         true);
          // A box of one pixel gives four lines of no length, which set nothing, so thin boxes are
          // marked whole.
          if (r.right - r.left == 1 || r.bottom - r.top == 1) on.SetRect(r);
        } else {
          p.StrokeMask(on, off, [&](cairo_t* cr) {
            if (p.InsideFrame()) {
              // The pen's band runs from each edge inwards.
              double half = p.PenWidth() / 2.0;
              // For a pen of width 4 and left edge 0, the path runs at 1.5, StrokeMask shifts it
              // to 2, and the band covers 0 to 4, flush with the edge.
              cairo_rectangle(cr, r.left + half - 0.5, r.top + half - 0.5,
                              r.right - r.left - p.PenWidth(), r.bottom - r.top - p.PenWidth());
            } else {
              // The path runs through the centres of the outermost pixels, so the last column is
              // right - 1 and the pen's band lies on both sides of it.
              cairo_rectangle(cr, r.left, r.top, r.right - r.left - 1, r.bottom - r.top - 1);
            }
          });
        }
      },
      [&](Mask& fill) {
        // Without a pen the interior is one pixel smaller each way, as GDI
        // draws it.
        int shrink = p.PenNull() ? 1 : 0;
        // The whole box can be filled, as Shape takes the outline's pixels out afterwards.
        fill.SetRect(RECT{r.left, r.top, r.right - shrink, r.bottom - shrink});
      });
  return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
  Painter p(hdc);
  if (!p.dcOk()) return FALSE;
  if (!p.ok()) return TRUE;
  RECT r = PixmapRect(p, left, top, right, bottom);
  p.Limit(r);
  DPoint scale = p.Scale();
  // The corner sizes are logical lengths, scaled and made positive, then held to half the box so
  // that opposite corners do not overlap: 40 on a box 30 wide gives a radius of 15, not 20.
  double rx = std::min(std::abs(width * scale.x) / 2.0, (r.right - r.left) / 2.0);
  double ry = std::min(std::abs(height * scale.y) / 2.0, (r.bottom - r.top) / 2.0);
  auto build = [&](cairo_t* cr, bool edges) {
    double inset = edges ? 0.0 : 0.5;
    double l = r.left, t = r.top;
    double rr = r.right - (edges ? 0 : 1), bb = r.bottom - (edges ? 0 : 1);
    // The small floor keeps square corners from asking cairo for a zero scale.
    double ex = std::max(rx - inset, 0.01), ey = std::max(ry - inset, 0.01);
    cairo_new_sub_path(cr);
    // Adds a quarter ellipse running clockwise on screen from angle a0. cairo_arc first draws a
    // line from the current point, so the straight sides come from calling the corners in order:
    // top right, bottom right, bottom left, top left.
    auto corner = [&](double cx, double cy, double a0) {
      cairo_save(cr);
      cairo_translate(cr, cx, cy);
      cairo_scale(cr, ex, ey);
      cairo_arc(cr, 0, 0, 1, a0, a0 + M_PI / 2);
      cairo_restore(cr);
    };
    corner(rr - ex, t + ey, -M_PI / 2);
    corner(rr - ex, bb - ey, 0);
    corner(l + ex, bb - ey, M_PI / 2);
    corner(l + ex, t + ey, M_PI);
    cairo_close_path(cr);
  };
  p.ClosedFigure(build, [&](cairo_t* cr) { build(cr, true); });
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  Painter p(hdc);
  if (!p.dcOk()) return FALSE;
  if (!p.ok()) return TRUE;
  RECT r = PixmapRect(p, left, top, right, bottom);
  if (r.right - r.left < 1 || r.bottom - r.top < 1) return TRUE;
  p.Limit(r);
  // Only the outline runs on the inset box; the interior uses the full one, and Shape removes what
  // the pen covers.
  p.ClosedFigure([&](cairo_t* cr, bool edges) { EllipsePath(cr, p.FramePath(r), edges); },
                 [&](cairo_t* cr) { EllipsePath(cr, r, true); });
  return TRUE;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return DrawArc(hdc, l, t, r, b, x1, y1, x2, y2, ArcKind::kArc);
}

BOOL Pie(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return DrawArc(hdc, l, t, r, b, x1, y1, x2, y2, ArcKind::kPie);
}

BOOL Chord(HDC hdc, int l, int t, int r, int b, int x1, int y1, int x2, int y2) {
  return DrawArc(hdc, l, t, r, b, x1, y1, x2, y2, ArcKind::kChord);
}

namespace {

// Fills a region (pixmap coordinates) through the DC's clip with a brush
// under rop2.
BOOL FillPixmapRegion(HDC hdc, const std::function<Region(DcObject&, const DrawTarget&)>& area,
                      const BrushObject* brush, int rop2) {
  // The area comes from a callback because its pixmap position depends on the target's origin,
  // known only once the target exists. A missing DC gives FALSE, while an invalid target, an empty
  // area or a null brush gives TRUE with no pixel changed.
  auto dc = FindDc(hdc);
  if (!dc) return FALSE;
  DrawTarget target(*dc);
  if (!target.Valid()) return TRUE;
  Region region = area(*dc, target);
  region.Intersect(target.clip());
  if (region.Empty()) return TRUE;
  BrushSampler sampler(dc->state, brush, target.Mono(), false);
  if (sampler.Null()) return TRUE;
  POINT o = target.origin();
  Pixmap& pix = target.pixmap();
  if (brush->style == BS_SOLID) {
    // One colour everywhere: taken once, and a copy fills whole rows.
    const uint32_t c = *sampler.At(0, 0);
    const uint32_t copied = target.Mono() ? ToMonoPixel(c & 0xFFFFFF) : c & 0xFFFFFF;
    for (const RECT& r : region.Rects()) {
      for (int y = r.top; y < r.bottom; ++y) {
        uint32_t* row = pix.Row(y);
        // A copy does not depend on the old pixels, so ApplyRop2 is skipped and the colour,
        // already converted for a mono target, fills the row.
        if (rop2 == R2_COPYPEN) {
          std::fill(row + r.left, row + r.right, copied);
          continue;
        }
        for (int x = r.left; x < r.right; ++x) {
          const uint32_t v = ApplyRop2(rop2, c, row[x]);
          row[x] = target.Mono() ? ToMonoPixel(v) : v;
        }
      }
    }
    return TRUE;
  }
  for (const RECT& r : region.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      uint32_t* row = pix.Row(y);
      for (int x = r.left; x < r.right; ++x) {
        // Taking the origin off samples the brush in device coordinates, so its pattern keeps its
        // place relative to the DC wherever the DC lies in the pixmap.
        std::optional<uint32_t> c = sampler.At(x - o.x, y - o.y);
        // Where the brush gives no colour the pixel is left as it was.
        if (!c) continue;
        uint32_t v = ApplyRop2(rop2, *c, row[x]);
        row[x] = target.Mono() ? ToMonoPixel(v) : v;
      }
    }
  }
  return TRUE;
}

Region DeviceRectToPixmap(DcObject& dc, const DrawTarget& target, const RECT& logical) {
  RECT r = ToDeviceRect(dc.state, logical);
  OffsetRect(&r, target.origin().x, target.origin().y);
  return Region(r);
}

std::shared_ptr<BrushObject> BrushOrSysColor(HBRUSH brush) {
  ULONG_PTR value = reinterpret_cast<ULONG_PTR>(brush);
  // Windows lets callers pass a system colour index plus one in place of a brush handle:
  // COLOR_WINDOW is 5, so the value 6 selects its brush. Zero is not in this range, as it stands
  // for no brush.
  if (value > 0 && value <= COLOR_INFOBK + 1) brush = GetSysColorBrush(static_cast<int>(value) - 1);
  return FindBrush(brush);
}

}  // namespace

int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto b = BrushOrSysColor(brush);
  if (!rect || !b) return FALSE;
  RECT r = *rect;
  return FillPixmapRegion(
      hdc, [&](DcObject& dc, const DrawTarget& t) { return DeviceRectToPixmap(dc, t, r); }, b.get(),
      R2_COPYPEN);
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  auto b = BrushOrSysColor(brush);
  if (!rect || !b) return FALSE;
  RECT r = *rect;
  if (IsRectEmpty(&r)) return TRUE;
  return FillPixmapRegion(
      hdc,
      [&](DcObject& dc, const DrawTarget& t) {
        Region outer = DeviceRectToPixmap(dc, t, r);
        RECT box = outer.Box();
        // The inset is taken in pixmap coordinates, so the frame is one pixel thick under any
        // mapping: a box of 10 by 6 loses its inner 8 by 4 and keeps 28 pixels.
        InflateRect(&box, -1, -1);
        outer.Subtract(box);
        return outer;
      },
      b.get(), R2_COPYPEN);
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  if (!rect) return FALSE;
  // R2_NOT uses only the destination pixel, so the brush's colour has no effect. Inverting the
  // same rectangle twice restores it.
  BrushObject black;
  RECT r = *rect;
  return FillPixmapRegion(
      hdc, [&](DcObject& dc, const DrawTarget& t) { return DeviceRectToPixmap(dc, t, r); }, &black,
      R2_NOT);
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
  if (!rect || IsRectEmpty(rect)) return FALSE;
  // White under R2_XORPEN inverts the dots, so a second call with the same rectangle removes the
  // focus mark.
  BrushObject white;
  white.color = RGB(255, 255, 255);
  RECT r = *rect;
  return FillPixmapRegion(
      hdc,
      [&](DcObject& dc, const DrawTarget& t) {
        RECT box = DeviceRectToPixmap(dc, t, r).Box();
        Region dots;
        // Every other pixel, counted from the left edge: a box 5 wide has dots at offsets 0, 2 and
        // 4. Corner dots that also belong to the vertical sides are merged by the region, as
        // inverting them twice would erase them.
        for (int x = box.left; x < box.right; x += 2) {
          dots.Unite(RECT{x, box.top, x + 1, box.top + 1});
          dots.Unite(RECT{x, box.bottom - 1, x + 1, box.bottom});
        }
        for (int y = box.top; y < box.bottom; y += 2) {
          dots.Unite(RECT{box.left, y, box.left + 1, y + 1});
          dots.Unite(RECT{box.right - 1, y, box.right, y + 1});
        }
        return dots;
      },
      &white, R2_XORPEN);
}

BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush) {
  auto rgn = FindRegion(region);
  auto b = BrushOrSysColor(brush);
  if (!rgn || !b) return FALSE;
  return FillPixmapRegion(
      hdc,
      [&](DcObject& dc, const DrawTarget& t) {
        // Works on a copy, so the caller's region stays where it is. It is only moved, by the
        // device position of the logical origin; the mapping's scale does not change its size.
        Region r = rgn->region;
        POINT o = ToDevice(dc.state, POINT{0, 0});
        r.Offset(o.x + t.origin().x, o.y + t.origin().y);
        return r;
      },
      b.get(), R2_COPYPEN);
}

BOOL PaintRgn(HDC hdc, HRGN region) {
  auto dc = FindDc(hdc);
  return dc ? FillRgn(hdc, region, dc->state.brush) : FALSE;
}

BOOL InvertRgn(HDC hdc, HRGN region) {
  auto rgn = FindRegion(region);
  if (!rgn) return FALSE;
  BrushObject black;
  return FillPixmapRegion(
      hdc,
      [&](DcObject& dc, const DrawTarget& t) {
        Region r = rgn->region;
        POINT o = ToDevice(dc.state, POINT{0, 0});
        r.Offset(o.x + t.origin().x, o.y + t.origin().y);
        return r;
      },
      &black, R2_NOT);
}

namespace {

// The pixels inside the path that build(cr) makes over box, filled with
// rule.
template <typename F>
Region FilledPathRegion(const RECT& box, cairo_fill_rule_t rule, F build) {
  Region result;
  // The box is rendered in parts, and each part's mask is placed at its own offset before being
  // joined to the result.
  RasteriseTiles(
      box,
      [&](cairo_t* cr) {
        build(cr);
        cairo_set_fill_rule(cr, rule);
        cairo_fill(cr);
      },
      [&](const unsigned char* data, int stride, const RECT& part) {
        result.Unite(Region::FromMask(data, part.right - part.left, part.bottom - part.top, stride,
                                      part.left, part.top));
      });
  return result;
}

}  // namespace

HRGN CreateEllipticRgn(int left, int top, int right, int bottom) {
  RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right),
         std::max(top, bottom)};
  // The empty region is made first and filled in afterwards, so an empty box still returns a
  // region the caller has to delete.
  HRGN h = CreateRectRgn(0, 0, 0, 0);
  auto rgn = FindRegion(h);
  if (!rgn || IsRectEmpty(&r)) return h;
  rgn->region =
      FilledPathRegion(r, CAIRO_FILL_RULE_WINDING, [&](cairo_t* cr) { EllipsePath(cr, r, true); });
  return h;
}

HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode) {
  if (!points || count < 2) return nullptr;
  // The largest coordinates serve as exclusive edges, which is enough because the path is filled
  // in pixel-edge coordinates.
  RECT box{points[0].x, points[0].y, points[0].x, points[0].y};
  for (int i = 1; i < count; ++i) {
    box.left = std::min(box.left, points[i].x);
    box.top = std::min(box.top, points[i].y);
    box.right = std::max(box.right, points[i].x);
    box.bottom = std::max(box.bottom, points[i].y);
  }
  HRGN h = CreateRectRgn(0, 0, 0, 0);
  auto rgn = FindRegion(h);
  // Points on one horizontal or vertical line enclose nothing and give an empty region, not a
  // failure.
  if (!rgn || IsRectEmpty(&box)) return h;
  rgn->region = FilledPathRegion(
      box, fillMode == WINDING ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD,
      [&](cairo_t* cr) { PolyPath(cr, std::vector<POINT>(points, points + count), true); });
  return h;
}
