// Drawing by copy with cairo straight on the DC's pixels. The shapes are the
// ones GDI draws for the same calls: wide lines are stroked through the
// pixel centres, one-pixel lines run through them too (their last pixel
// left out), interiors are filled on pixel edges, all without
// anti-aliasing.
#include <cairo.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

#include "FdmCanvas.h"
#include "FdmDrawSizes.h"
#include "win/CairoDraw.h"

namespace fdm {

namespace {

constexpr double kPixelCentre = 0.5;
// Pixels the scratch reaches beyond the clip: the cuts of the clip's edges
// move pixels within one of them.
constexpr LONG kScratchMargin = 4;
// Pixels of the largest picture stretched whole before it is drawn (16 MB).
constexpr double kLargestStretchedPicture = 1 << 22;
// Coordinates cairo takes exactly (its fixed point has 24 integer bits);
// lines reaching beyond are drawn through GDI, which walks them cheaply.
constexpr LONG kCairoReach = 1 << 22;
constexpr uint32_t kOpaque = 0xFF000000;

void SetColour(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

void PolygonPath(cairo_t* cr, const std::vector<POINT>& points, double shift, bool close) {
  cairo_move_to(cr, points[0].x + shift, points[0].y + shift);
  for (size_t i = 1; i < points.size(); ++i) {
    cairo_line_to(cr, points[i].x + shift, points[i].y + shift);
  }
  if (close) cairo_close_path(cr);
}

// A bounding box that grows with what is drawn.
struct DrawnBox {
  LONG left = std::numeric_limits<LONG>::max();
  LONG top = std::numeric_limits<LONG>::max();
  LONG right = std::numeric_limits<LONG>::min();
  LONG bottom = std::numeric_limits<LONG>::min();
  void Add(const std::vector<POINT>& points, LONG pad) {
    for (const POINT& p : points) {
      left = std::min(left, p.x - pad);
      top = std::min(top, p.y - pad);
      right = std::max(right, p.x + pad + 1);
      bottom = std::max(bottom, p.y + pad + 1);
    }
  }
  void Add(const RECT& r) { Add({POINT{r.left, r.top}, POINT{r.right, r.bottom}}, 0); }
  bool Empty() const { return right <= left || bottom <= top; }
};

bool WithinReach(const std::vector<POINT>& points) {
  return std::all_of(points.begin(), points.end(), [](const POINT& p) {
    return std::abs(p.x) < kCairoReach && std::abs(p.y) < kCairoReach;
  });
}

// The rectangle a polygon of four corners is when its sides are upright.
std::optional<RECT> UprightBox(const std::vector<POINT>& p) {
  if (p.size() != 4) return std::nullopt;
  bool across = p[0].y == p[1].y && p[1].x == p[2].x && p[2].y == p[3].y && p[3].x == p[0].x;
  bool down = p[0].x == p[1].x && p[1].y == p[2].y && p[2].x == p[3].x && p[3].y == p[0].y;
  if (!across && !down) return std::nullopt;
  return RECT{std::min({p[0].x, p[1].x, p[2].x}), std::min({p[0].y, p[1].y, p[2].y}),
              std::max({p[0].x, p[1].x, p[2].x}), std::max({p[0].y, p[1].y, p[2].y})};
}

// The bit of dot x (0-31) in a 32-bit word of a 1-bit cairo image, whose
// leftmost dot is the word's lowest bit on a little-endian machine and its
// highest on a big-endian one.
constexpr uint32_t StencilBit(LONG x) {
  if constexpr (std::endian::native == std::endian::little) return uint32_t{1} << x;
  return uint32_t{0x80000000u} >> x;
}

// An image surface of 32-bit pixels filled by pixelAt(x, y).
template <typename PixelAt>
cairo_surface_t* MakeImage(cairo_format_t format, int width, int height, PixelAt pixelAt) {
  cairo_surface_t* image = cairo_image_surface_create(format, width, height);
  cairo_surface_flush(image);
  unsigned char* data = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  for (int y = 0; y < height; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < width; ++x) row[x] = pixelAt(x, y);
  }
  cairo_surface_mark_dirty(image);
  return image;
}

// Which pixels of a one-pixel line a pen's dash runs draw, counted from
// the line's first pixel: the runs repeat, an odd count of them with drawn
// and left-out lengths exchanged, as GDI's user styles do. No runs: all.
class DashRuns {
 public:
  explicit DashRuns(const std::vector<int>& runs) : runs_(runs) {
    if (runs_.size() % 2 == 1) runs_.insert(runs_.end(), runs.begin(), runs.end());
    for (int run : runs_) period_ += run;
  }
  bool Solid() const { return period_ == 0; }
  bool Drawn(long long step) const {
    if (period_ == 0) return true;
    long long at = step % period_;
    for (size_t i = 0; i < runs_.size(); ++i) {
      if (at < runs_[i]) return i % 2 == 0;
      at -= runs_[i];
    }
    return true;
  }

 private:
  std::vector<int> runs_;
  long long period_ = 0;
};

class CairoCanvas : public Canvas {
 public:
  CairoCanvas(HDC dc, const std::optional<RECT>& clip) : Canvas(dc, clip) {}
  ~CairoCanvas() override {
    if (!target_) return;
    if (scratch_) {
      StoreScratch(pending_);
      cairo_destroy(cr_);
      cairo_surface_destroy(scratch_);
    }
    // Only what was drawn goes back to GDI's form.
    cairo_reset_clip(target_);
    cairo_new_path(target_);
    if (!dirty_.Empty()) {
      cairo_rectangle(target_, dirty_.left, dirty_.top, dirty_.right - dirty_.left,
                      dirty_.bottom - dirty_.top);
    }
    cairo_clip(target_);
    BwEndCairoDraw(target_);
  }

  // The canvas draws into a scratch copy of the pixels under its clip, a
  // few pixels wider, and copies back through the clip what it drew. Cairo
  // cuts what it fills to its clip and rounds where edges cross the cut,
  // which moves pixels along the clip's edges: drawn straight through a
  // clip, a page would differ there from the same page drawn whole. In the
  // scratch the cuts lie outside the clip. A DC whose logical space is not
  // its pixels' moved by whole pixels is drawn straight.
  bool Begin() {
    target_ = BwBeginCairoDraw(dc_);
    if (!target_) return false;
    cr_ = target_;
    cairo_matrix_t m;
    cairo_get_matrix(target_, &m);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != std::floor(m.x0) ||
        m.y0 != std::floor(m.y0)) {
      return true;
    }
    double x1, y1, x2, y2;
    cairo_clip_extents(target_, &x1, &y1, &x2, &y2);
    if (x2 <= x1 || y2 <= y1) return true;
    box_ = RECT{static_cast<LONG>(std::floor(x1)) - kScratchMargin,
                static_cast<LONG>(std::floor(y1)) - kScratchMargin,
                static_cast<LONG>(std::ceil(x2)) + kScratchMargin,
                static_cast<LONG>(std::ceil(y2)) + kScratchMargin};
    targetOffset_ = POINT{static_cast<LONG>(m.x0), static_cast<LONG>(m.y0)};
    // The clip's rectangle when it is one (drawing through the DC inside it
    // needs no bitmap of its own).
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(target_);
    if (list->status == CAIRO_STATUS_SUCCESS && list->num_rectangles == 1) {
      const cairo_rectangle_t& r = list->rectangles[0];
      clipBox_ = RECT{static_cast<LONG>(std::ceil(r.x)), static_cast<LONG>(std::ceil(r.y)),
                      static_cast<LONG>(std::floor(r.x + r.width)),
                      static_cast<LONG>(std::floor(r.y + r.height))};
    }
    cairo_rectangle_list_destroy(list);
    scratch_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, box_.right - box_.left,
                                          box_.bottom - box_.top);
    cr_ = cairo_create(scratch_);
    cairo_set_antialias(cr_, CAIRO_ANTIALIAS_NONE);
    cairo_translate(cr_, -box_.left, -box_.top);
    FetchTarget(box_);
    return true;
  }

  void Stroke(const std::vector<POINT>& points, bool closed, const Pen& pen) override {
    if (points.size() < 2) return;
    if (!WithinReach(points)) {
      WithDc([&](HDC dc) {
        MakeGdiCanvas(dc, std::nullopt, R2_COPYPEN)->Stroke(points, closed, pen);
      });
      return;
    }
    // What goes back to GDI's form must hold the tips of mitred corners.
    Drawn(points, kMitreReach * pen.width);
    if (pen.width <= 1) {
      StrokeHairline(points, closed, pen);
      return;
    }
    cairo_new_path(cr_);
    PolygonPath(cr_, points, kPixelCentre, closed);
    std::vector<double> dashes(pen.runs.begin(), pen.runs.end());
    // An odd count of runs repeats with drawn and left-out lengths exchanged,
    // as GDI's user styles do.
    if (dashes.size() % 2 == 1) dashes.insert(dashes.end(), pen.runs.begin(), pen.runs.end());
    cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), 0);
    cairo_set_line_width(cr_, pen.width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    SetColour(cr_, pen.colour);
    cairo_stroke(cr_);
    cairo_set_dash(cr_, nullptr, 0, 0);
  }

  void FillPolygon(const std::vector<POINT>& points, COLORREF colour) override {
    if (points.size() < 3) return;
    Area area{{points}, false};
    PaintArea(area, colour);
  }

  void FillDisk(POINT centre, int diameter, COLORREF colour) override {
    double left = centre.x - diameter / 2, top = centre.y - diameter / 2;
    RECT box{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(left) + diameter,
             static_cast<LONG>(top) + diameter};
    RECT window = Window(), seen;
    if (!IntersectRect(&seen, &box, &window)) return;  // nor can cairo reach it
    Drawn(box);
    cairo_new_path(cr_);
    cairo_arc(cr_, left + diameter / 2.0, top + diameter / 2.0, diameter / 2.0, 0, 2 * M_PI);
    SetColour(cr_, colour);
    cairo_fill(cr_);
  }

  void PaintArea(const Area& area, COLORREF colour) override {
    SetColour(cr_, colour);
    FillArea(area);
  }

  void PaintPattern(const Area& area, const PatternTile& tile, int dotSize, POINT origin,
                    COLORREF set, std::optional<COLORREF> clear) override {
    int tileStride = (tile.width + 7) / 8;
    uint32_t on = kOpaque | PixelOf(set);
    uint32_t off = clear ? kOpaque | PixelOf(*clear) : 0;
    cairo_surface_t* image = MakeImage(
        CAIRO_FORMAT_ARGB32, tile.width * dotSize, tile.height * dotSize, [&](int x, int y) {
          int tx = x / dotSize, ty = y / dotSize;
          bool isSet =
              tile.rows[static_cast<size_t>(ty) * tileStride + tx / 8] & (0x80 >> (tx % 8));
          return isSet ? on : off;
        });
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, -origin.x, -origin.y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_source(cr_, pattern);
    FillArea(area);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(image);
  }

  void PaintPixels(const Area& area, const std::function<COLORREF(int, int)>& colourAt) override {
    std::optional<RECT> box = AreaBox(area);
    if (!box) return;
    cairo_surface_t* image =
        MakeImage(CAIRO_FORMAT_RGB24, box->right - box->left, box->bottom - box->top,
                  [&](int x, int y) { return PixelOf(colourAt(box->left + x, box->top + y)); });
    cairo_set_source_surface(cr_, image, box->left, box->top);
    FillArea(area);
    cairo_surface_destroy(image);
  }

  void PaintPicture(const Picture& picture, const RECT& to,
                    std::optional<uint32_t> leftOut) override {
    RECT window = Window(), shown;
    if (picture.width <= 0 || picture.height <= 0 || !IntersectRect(&shown, &to, &window)) return;
    Drawn(shown);
    cairo_surface_t* image =
        MakeImage(CAIRO_FORMAT_ARGB32, picture.width, picture.height, [&](int x, int y) {
          uint32_t p = picture.pixels[static_cast<size_t>(y) * picture.width + x];
          return leftOut && p == *leftOut ? 0u : kOpaque | p;
        });
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_matrix_t m;
    cairo_matrix_init_scale(&m, double(picture.width) / (to.right - to.left),
                            double(picture.height) / (to.bottom - to.top));
    cairo_matrix_translate(&m, -to.left, -to.top);
    cairo_pattern_set_matrix(pattern, &m);
    // The nearest picture pixel of a device pixel is found by stepping from
    // where the stretching starts, so it starts at the rectangle's corner
    // whatever the clip leaves of it: stretched whole into a picture of the
    // rectangle's size (up to a limit), which is then copied pixel for pixel.
    const double area = double(to.right - to.left) * (to.bottom - to.top);
    cairo_surface_t* stretched = nullptr;
    if (area <= kLargestStretchedPicture) {
      stretched =
          cairo_image_surface_create(CAIRO_FORMAT_ARGB32, to.right - to.left, to.bottom - to.top);
      cairo_t* c = cairo_create(stretched);
      cairo_translate(c, -to.left, -to.top);
      cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
      cairo_set_source(c, pattern);
      cairo_paint(c);
      cairo_destroy(c);
      cairo_set_source_surface(cr_, stretched, to.left, to.top);
    } else {
      cairo_set_source(cr_, pattern);
    }
    cairo_new_path(cr_);
    cairo_rectangle(cr_, shown.left, shown.top, shown.right - shown.left, shown.bottom - shown.top);
    cairo_fill(cr_);
    cairo_pattern_destroy(pattern);
    if (stretched) cairo_surface_destroy(stretched);
    cairo_surface_destroy(image);
  }

  void PushClip(const std::vector<POINT>& polygon) override {
    saved_dcs_.push_back(SaveDC(dc_));
    // Far-off corners become the window's edges, so neither the region nor
    // cairo meets coordinates beyond their reach.
    std::vector<POINT> cut = CutToWindow(polygon, Window());
    if (std::optional<RECT> box = UprightBox(polygon)) {
      IntersectClipRect(dc_, box->left, box->top, box->right, box->bottom);
    } else {
      std::vector<POINT> device = cut;
      LPtoDP(dc_, device.data(), static_cast<int>(device.size()));
      HRGN region = device.size() >= 3
                        ? CreatePolygonRgn(device.data(), static_cast<int>(device.size()), WINDING)
                        : CreateRectRgn(0, 0, 0, 0);
      ExtSelectClipRgn(dc_, region, RGN_AND);
      DeleteObject(region);
    }
    pushed_.push_back(cut);
    std::vector<POINT> shown = Shown(polygon, Window());
    cairo_save(cr_);
    cairo_new_path(cr_);
    if (shown.size() >= 3) PolygonPath(cr_, shown, 0, true);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    pixelsKnown_ = false;
    clipExtents_.reset();
  }

  void PopClip() override {
    if (saved_dcs_.empty()) return;
    pushed_.pop_back();
    cairo_restore(cr_);
    pixelsKnown_ = false;
    clipExtents_.reset();
    RestoreDC(dc_, saved_dcs_.back());
    saved_dcs_.pop_back();
  }

  void WithDc(const std::function<void(HDC)>& draw) override {
    if (scratch_) {
      DrawThroughScratchDc(draw);
      return;
    }
    cairo_surface_t* target = cairo_get_target(cr_);
    cairo_surface_flush(target);
    draw(dc_);
    cairo_surface_mark_dirty(target);
  }

 private:
  // The pixels of the target, where one-pixel lines can be written straight:
  // the user space must be the device space moved by whole pixels, the clip
  // a list of rectangles.
  struct PixelTarget {
    uint32_t* data = nullptr;
    int stride = 0;  // pixels
    LONG dx = 0, dy = 0;
    std::vector<RECT> clip;  // device pixels

    // Whether every pixel of the segment a to b (user space) lies inside
    // one clip rectangle.
    bool Holds(POINT a, POINT b) const {
      const long long left = std::min<long long>(a.x, b.x) + dx;
      const long long right = std::max<long long>(a.x, b.x) + dx;
      const long long top = std::min<long long>(a.y, b.y) + dy;
      const long long bottom = std::max<long long>(a.y, b.y) + dy;
      return std::any_of(clip.begin(), clip.end(), [&](const RECT& c) {
        return left >= c.left && right < c.right && top >= c.top && bottom < c.bottom;
      });
    }

    // Sets the drawn pixels of a segment Holds() takes, pixel by pixel as
    // HairlineSegment walks it (b left out); answers the pixels walked.
    long long SetSegment(POINT a, POINT b, long long first, const DashRuns& dashes,
                         uint32_t colour) const {
      const long long adx = std::llabs(static_cast<long long>(b.x) - a.x);
      const long long ady = std::llabs(static_cast<long long>(b.y) - a.y);
      const bool xMajor = adx >= ady;
      const long long major = std::max(adx, ady), minor = std::min(adx, ady);
      if (major == 0) return 0;
      // Pixel offsets of a step along and across.
      const ptrdiff_t along = xMajor ? (a.x < b.x ? 1 : -1) : (a.y < b.y ? stride : -stride);
      const ptrdiff_t across = xMajor ? (a.y < b.y ? stride : -stride) : (a.x < b.x ? 1 : -1);
      ptrdiff_t at = static_cast<ptrdiff_t>(a.y + dy) * stride + (a.x + dx);
      // Step 0 lies floor(major / (2 major)) = 0 pixels across, with major
      // left over; each step adds 2 minor (see HairlineSegment).
      const long long twiceMajor = 2 * major;
      long long remainder = major;
      auto walk = [&](auto drawn) {
        for (long long n = 0; n < major; ++n) {
          if (drawn(first + n)) data[at] = colour;
          at += along;
          remainder += 2 * minor;
          if (remainder >= twiceMajor) {
            remainder -= twiceMajor;
            at += across;
          }
        }
      };
      if (dashes.Solid()) {
        walk([](long long) { return true; });
      } else {
        walk([&](long long step) { return dashes.Drawn(step); });
      }
      return major;
    }

    // Sets the pixels of a run (device pixels) inside the clip. A line
    // writes many short runs, so the cut to each clip rectangle is made
    // here rather than by a call per run.
    void Fill(const RECT& run, uint32_t colour) const {
      for (const RECT& c : clip) {
        const LONG left = std::max(run.left, c.left), right = std::min(run.right, c.right);
        const LONG top = std::max(run.top, c.top), bottom = std::min(run.bottom, c.bottom);
        if (left >= right || top >= bottom) continue;
        for (LONG row = top; row < bottom; ++row) {
          uint32_t* at = data + static_cast<ptrdiff_t>(row) * stride;
          std::fill(at + left, at + right, colour);
        }
      }
    }
  };

  const PixelTarget* Pixels() {
    if (!pixelsKnown_) {
      pixelsKnown_ = true;
      pixels_ = ReadPixelTarget();
    }
    return pixels_ ? &*pixels_ : nullptr;
  }

  std::optional<PixelTarget> ReadPixelTarget() const {
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    cairo_surface_t* target = cairo_get_target(cr_);
    if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0 || m.x0 != std::floor(m.x0) ||
        m.y0 != std::floor(m.y0) || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_RGB24) {
      return std::nullopt;
    }
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr_);
    std::optional<PixelTarget> pixels;
    if (list->status == CAIRO_STATUS_SUCCESS) {
      PixelTarget p;
      p.data = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(target));
      p.stride = cairo_image_surface_get_stride(target) / static_cast<int>(sizeof(uint32_t));
      p.dx = static_cast<LONG>(m.x0);
      p.dy = static_cast<LONG>(m.y0);
      RECT bounds{0, 0, cairo_image_surface_get_width(target),
                  cairo_image_surface_get_height(target)};
      bool whole = true;
      for (int i = 0; i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        whole = whole && r.x == std::floor(r.x) && r.y == std::floor(r.y) &&
                r.width == std::floor(r.width) && r.height == std::floor(r.height);
        RECT device{static_cast<LONG>(r.x) + p.dx, static_cast<LONG>(r.y) + p.dy,
                    static_cast<LONG>(r.x + r.width) + p.dx,
                    static_cast<LONG>(r.y + r.height) + p.dy};
        RECT kept;
        if (IntersectRect(&kept, &device, &bounds)) p.clip.push_back(kept);
      }
      if (whole && p.data) pixels = std::move(p);
    }
    cairo_rectangle_list_destroy(list);
    return pixels;
  }

  // A one-pixel line as GDI walks it: pixel by pixel from each point to the
  // next (that one left out), the dash runs counted in pixels across the
  // points. Runs of pixels along the major axis are written straight into
  // the target where it allows, else filled by cairo as boxes, or painted
  // through a stencil on a vector target.
  void StrokeHairline(const std::vector<POINT>& points, bool closed, const Pen& pen) {
    const DashRuns dashes(pen.runs);
    const RECT window = ClipExtents();
    const size_t segments = closed ? points.size() : points.size() - 1;
    auto walk = [&](auto emit) {
      long long step = 0;
      for (size_t i = 0; i < segments; ++i) {
        POINT a = points[i], b = points[(i + 1) % points.size()];
        step += HairlineSegment(a, b, window, step, dashes, emit);
      }
    };
    if (const PixelTarget* p = Pixels()) {
      cairo_surface_t* target = cairo_get_target(cr_);
      cairo_surface_flush(target);
      const uint32_t colour = PixelOf(pen.colour);
      auto fill = [&](LONG x, LONG y, LONG width, LONG height) {
        p->Fill(RECT{x + p->dx, y + p->dy, x + p->dx + width, y + p->dy + height}, colour);
      };
      long long step = 0;
      for (size_t i = 0; i < segments; ++i) {
        POINT a = points[i], b = points[(i + 1) % points.size()];
        step += p->Holds(a, b) ? p->SetSegment(a, b, step, dashes, colour)
                               : HairlineSegment(a, b, window, step, dashes, fill);
      }
      cairo_surface_mark_dirty(target);
      return;
    }
    if (cairo_surface_get_type(cairo_get_target(cr_)) == CAIRO_SURFACE_TYPE_IMAGE) {
      cairo_new_path(cr_);
      walk([&](LONG x, LONG y, LONG width, LONG height) {
        cairo_rectangle(cr_, x, y, width, height);
      });
      SetColour(cr_, pen.colour);
      cairo_fill(cr_);
      return;
    }
    // A vector target (a printer's PDF page) gets the runs' pixels as one
    // stencil of their box painted in the pen's colour: a renderer lays its
    // dots on the pixels the runs cover, where thousands of tiny filled
    // boxes come out a pixel off along their edges, and the stencil is a
    // fraction of their output.
    std::vector<RECT> boxes;
    DrawnBox box;
    walk([&](LONG x, LONG y, LONG width, LONG height) {
      boxes.push_back(RECT{x, y, x + width, y + height});
      box.Add(boxes.back());
    });
    if (box.Empty()) return;
    const int width = box.right - box.left, height = box.bottom - box.top;
    cairo_surface_t* stencil = cairo_image_surface_create(CAIRO_FORMAT_A1, width, height);
    cairo_surface_flush(stencil);
    unsigned char* bits = cairo_image_surface_get_data(stencil);
    const int stride = cairo_image_surface_get_stride(stencil);
    for (const RECT& run : boxes) {
      for (LONG y = run.top; y < run.bottom; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(bits + static_cast<size_t>(y - box.top) * stride);
        for (LONG x = run.left; x < run.right; ++x) {
          const LONG at = x - box.left;
          row[at / 32] |= StencilBit(at % 32);
        }
      }
    }
    cairo_surface_mark_dirty(stencil);
    cairo_pattern_t* mask = cairo_pattern_create_for_surface(stencil);
    cairo_pattern_set_filter(mask, CAIRO_FILTER_NEAREST);
    cairo_matrix_t at;
    cairo_matrix_init_translate(&at, -box.left, -box.top);
    cairo_pattern_set_matrix(mask, &at);
    SetColour(cr_, pen.colour);
    cairo_mask(cr_, mask);
    cairo_pattern_destroy(mask);
    cairo_surface_destroy(stencil);
  }

  // Emits the drawn pixels of the segment a to b (b left out) inside the
  // window as boxes {x, y, width, height}; answers the pixels walked.
  template <typename Emit>
  static long long HairlineSegment(POINT a, POINT b, const RECT& window, long long first,
                                   const DashRuns& dashes, Emit emit) {
    long long dx = std::llabs(static_cast<long long>(b.x) - a.x), sx = a.x < b.x ? 1 : -1;
    long long dy = std::llabs(static_cast<long long>(b.y) - a.y), sy = a.y < b.y ? 1 : -1;
    bool xMajor = dx >= dy;
    long long major = std::max(dx, dy), minor = std::min(dx, dy);
    long long from = xMajor ? a.x : a.y, sign = xMajor ? sx : sy;
    long long low = xMajor ? window.left : window.top;
    long long high = xMajor ? window.right : window.bottom;
    long long minorFrom = xMajor ? a.y : a.x, minorSign = xMajor ? sy : sx;
    // A segment wholly beside the window across its major axis leaves no
    // pixel in it.
    long long minorTo = xMajor ? b.y : b.x;
    long long minorLow = xMajor ? window.top : window.left;
    long long minorHigh = xMajor ? window.bottom : window.right;
    if (std::max(minorFrom, minorTo) < minorLow || std::min(minorFrom, minorTo) >= minorHigh) {
      return major;
    }
    // Step n moves n pixels along the major axis; only the steps inside the
    // window are walked, so far-off end points cost nothing.
    long long begin = std::max(0LL, sign > 0 ? low - from : from - (high - 1));
    long long end = std::min(major, sign > 0 ? high - from : from - low + 1);
    if (begin >= end) return major;
    // Step n lies floor((2 n minor + major) / (2 major)) pixels across: the
    // first walked step's place is divided out once, the following ones
    // carry its remainder (each step adds 2 minor, at most one pixel more).
    const long long twiceMajor = 2 * major;
    const __int128 start = static_cast<__int128>(2) * begin * minor + major;
    auto across = static_cast<long long>(start / twiceMajor);
    auto remainder = static_cast<long long>(start % twiceMajor);
    // A run of drawn steps [runStart, stop) on one row (or column).
    long long runStart = -1, runMinor = 0;
    auto flush = [&](long long stop) {
      if (runStart < 0) return;
      long long alongA = from + sign * runStart, alongB = from + sign * (stop - 1);
      auto along = static_cast<LONG>(std::min(alongA, alongB));
      auto length = static_cast<LONG>(stop - runStart);
      auto at = static_cast<LONG>(minorFrom + minorSign * runMinor);
      if (xMajor) {
        emit(along, at, length, 1);
      } else {
        emit(at, along, 1, length);
      }
      runStart = -1;
    };
    for (long long n = begin; n < end; ++n) {
      bool on = dashes.Drawn(first + n);
      if (runStart >= 0 && (!on || across != runMinor)) flush(n);
      if (on && runStart < 0) {
        runStart = n;
        runMinor = across;
      }
      remainder += 2 * minor;
      if (remainder >= twiceMajor) {
        remainder -= twiceMajor;
        ++across;
      }
    }
    flush(end);
    return major;
  }

  // The whole pixels the clip in force reaches, read from cairo once per
  // clip: a page draws thousands of lines under the same clip.
  const RECT& ClipExtents() {
    if (!clipExtents_) {
      double x1, y1, x2, y2;
      cairo_clip_extents(cr_, &x1, &y1, &x2, &y2);
      clipExtents_ = RECT{static_cast<LONG>(std::floor(x1)), static_cast<LONG>(std::floor(y1)),
                          static_cast<LONG>(std::ceil(x2)), static_cast<LONG>(std::ceil(y2))};
    }
    return *clipExtents_;
  }

  // The window the area's polygons are cut to: the clip, a little wider.
  RECT Window() {
    const RECT& clip = ClipExtents();
    return RECT{clip.left - kCutMargin, clip.top - kCutMargin, clip.right + kCutMargin,
                clip.bottom + kCutMargin};
  }

  // What cairo is given of a polygon: the whole of it while cairo takes its
  // coordinates (cairo's clip leaves the pixels inside the clip as a whole
  // draw leaves them), else its part inside the window.
  static std::vector<POINT> Shown(const std::vector<POINT>& polygon, const RECT& window) {
    return WithinReach(polygon) ? polygon : CutToWindow(polygon, window);
  }

  // The bounding box of the area's pixels inside the clip; none when empty.
  std::optional<RECT> AreaBox(const Area& area) {
    RECT window = Window();
    DrawnBox box;
    for (const auto& polygon : area.polygons) box.Add(Shown(polygon, window), 0);
    if (box.Empty()) return std::nullopt;
    RECT r{std::max(box.left, window.left), std::max(box.top, window.top),
           std::min(box.right, window.right), std::min(box.bottom, window.bottom)};
    if (IsRectEmpty(&r)) return std::nullopt;
    return r;
  }

  // Fills the area with the current source: alternately with one path, or
  // as the union of each polygon filled by winding.
  void FillArea(const Area& area) {
    RECT window = Window();
    cairo_new_path(cr_);
    for (const auto& polygon : area.polygons) {
      std::vector<POINT> cut = Shown(polygon, window);
      if (cut.size() < 3) continue;
      Drawn(cut, 0);
      PolygonPath(cr_, cut, 0, true);
      if (area.unite) {
        cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr_);
      }
    }
    if (!area.unite) {
      cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
      cairo_fill(cr_);
    }
    cairo_new_path(cr_);
  }

  // Runs draw on a bitmap of its own holding the scratch's pixels where the
  // DC's drawing may land (inside the DC's clip, a few pixels wider), with
  // the polygons pushed as its clip, and takes back what it drew: the
  // clip's edges cut that drawing only outside the clip, as they cut the
  // canvas's own.
  void DrawThroughScratchDc(const std::function<void(HDC)>& draw) {
    RECT area{};
    if (GetClipBox(dc_, &area) == NULLREGION) return;
    InflateRect(&area, kScratchMargin, kScratchMargin);
    if (!IntersectRect(&area, &area, &box_)) return;
    Drawn(area);
    pixelsKnown_ = false;
    // Well inside the clip, nothing of the clip cuts the drawing: it goes
    // straight to the DC, with the pixels under it brought up to date both
    // ways.
    if (Contains(clipBox_, area)) {
      StoreScratch(area);
      draw(dc_);
      FetchTarget(area);
      return;
    }
    const int width = area.right - area.left, height = area.bottom - area.top;
    HDC memory = CreateCompatibleDC(dc_);
    HBITMAP bitmap = memory ? CreateCompatibleBitmap(dc_, width, height) : nullptr;
    if (!bitmap) {
      if (memory) DeleteDC(memory);
      return;
    }
    HGDIOBJ old = SelectObject(memory, bitmap);
    SetViewportOrgEx(memory, -area.left, -area.top, nullptr);
    CopySurface(scratch_, box_.left, box_.top, memory, area);
    for (const std::vector<POINT>& polygon : pushed_) {
      std::vector<POINT> device = polygon;
      LPtoDP(memory, device.data(), static_cast<int>(device.size()));
      HRGN region = device.size() >= 3
                        ? CreatePolygonRgn(device.data(), static_cast<int>(device.size()), WINDING)
                        : CreateRectRgn(0, 0, 0, 0);
      ExtSelectClipRgn(memory, region, RGN_AND);
      DeleteObject(region);
    }
    draw(memory);
    SelectClipRgn(memory, nullptr);
    if (cairo_t* drawn = BwBeginCairoDraw(memory)) {
      cairo_t* c = cairo_create(scratch_);
      cairo_translate(c, -box_.left, -box_.top);
      cairo_rectangle(c, area.left, area.top, width, height);
      cairo_clip(c);
      cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
      cairo_set_source_surface(c, cairo_get_target(drawn), area.left, area.top);
      cairo_paint(c);
      cairo_destroy(c);
      cairo_surface_mark_dirty(scratch_);
      BwEndCairoDraw(drawn);
    }
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }

  static bool Contains(const RECT& outer, const RECT& inner) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
  }

  // Copies a surface placed at (left, top) of the logical space into the
  // rectangle of a DC.
  static void CopySurface(cairo_surface_t* from, LONG left, LONG top, HDC to, const RECT& r) {
    cairo_surface_flush(from);
    cairo_t* c = BwBeginCairoDraw(to);
    if (!c) return;
    cairo_rectangle(c, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(c);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(c, from, left, top);
    cairo_paint(c);
    BwEndCairoDraw(c);
  }

  // The target's pixels in the rectangle (logical coordinates) into the
  // scratch.
  void FetchTarget(const RECT& r) {
    cairo_surface_t* target = cairo_get_target(target_);
    cairo_surface_flush(target);
    cairo_t* c = cairo_create(scratch_);
    cairo_translate(c, -box_.left, -box_.top);
    cairo_rectangle(c, r.left, r.top, r.right - r.left, r.bottom - r.top);
    cairo_clip(c);
    cairo_set_operator(c, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(c, target, -targetOffset_.x, -targetOffset_.y);
    cairo_paint(c);
    cairo_destroy(c);
    cairo_surface_mark_dirty(scratch_);
  }

  // The scratch's pixels in what was drawn, through the target's clip (the
  // DC's clip when the canvas began) into the target.
  void StoreScratch(const RECT& r) {
    DrawnBox box;
    box.Add(r);
    StoreScratch(box);
  }
  void StoreScratch(const DrawnBox& drawn) {
    if (drawn.Empty()) return;
    cairo_surface_flush(scratch_);
    cairo_save(target_);
    cairo_new_path(target_);
    cairo_rectangle(target_, drawn.left, drawn.top, drawn.right - drawn.left,
                    drawn.bottom - drawn.top);
    cairo_clip(target_);
    cairo_set_operator(target_, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(target_, scratch_, box_.left, box_.top);
    cairo_paint(target_);
    cairo_restore(target_);
  }

  // Marks what is drawn: for the DC's form at the end and for the next copy
  // back from the scratch.
  void Drawn(const std::vector<POINT>& points, LONG pad) {
    dirty_.Add(points, pad);
    pending_.Add(points, pad);
  }
  void Drawn(const RECT& r) {
    dirty_.Add(r);
    pending_.Add(r);
  }

  cairo_t* target_ = nullptr;  // on the DC's pixels
  cairo_t* cr_ = nullptr;      // what the canvas draws with: on the scratch, else the target
  cairo_surface_t* scratch_ = nullptr;
  RECT box_{};            // the scratch's place, logical coordinates
  RECT clipBox_{};        // the target's clip when it is one rectangle, else empty
  POINT targetOffset_{};  // target pixels of logical (0, 0)
  DrawnBox dirty_;
  DrawnBox pending_;                 // drawn into the scratch since it was last copied back
  bool pixelsKnown_ = false;         // pixels_ read for the clip in force
  std::optional<RECT> clipExtents_;  // ClipExtents() of the clip in force, once read
  std::optional<PixelTarget> pixels_;
  std::vector<int> saved_dcs_;
  std::vector<std::vector<POINT>> pushed_;  // the polygons of PushClip, cut to the window
};

}  // namespace

std::unique_ptr<Canvas> MakeCairoCanvas(HDC dc, const std::optional<RECT>& clip) {
  auto canvas = std::make_unique<CairoCanvas>(dc, clip);
  if (!canvas->Begin()) return nullptr;
  return canvas;
}

}  // namespace fdm
