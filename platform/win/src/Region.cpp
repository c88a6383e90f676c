/*
 * Wraps a cairo region and speaks RECT to its callers, whose right and bottom edges lie outside
 * the rectangle, while cairo stores a width and a height. Each object owns one cairo region, made
 * by its constructor and destroyed with it, so the methods use region_ without a null check.
 * Rectangles going in pass an emptiness test and then ToCairo; Box and Rects turn results back by
 * adding the size to the corner.
 */
#include "Region.h"

#include <algorithm>

#include "win/Gdi.h"

namespace win::detail {

namespace {
// Region coordinates are 27-bit signed numbers, as the system's are; larger
// ones are held at the ends of that range (so widths cannot overflow).
constexpr LONG kRegionMin = -(1 << 27);
constexpr LONG kRegionMax = (1 << 27) - 1;

cairo_rectangle_int_t ToCairo(const RECT& r) {
  auto hold = [](LONG v) { return std::clamp(v, kRegionMin, kRegionMax); };
  LONG left = hold(r.left), top = hold(r.top);
  // Both edges are held before the subtraction, so the widest result is 134217727 + 134217728 =
  // 268435455, which fits an int.
  return cairo_rectangle_int_t{left, top, std::max(0, hold(r.right) - left),
                               std::max(0, hold(r.bottom) - top)};
}
}  // namespace

Region::Region() : region_(cairo_region_create()) {}

Region::Region(const RECT& rect) : region_(nullptr) {
  if (IsRectEmpty(&rect)) {
    region_ = cairo_region_create();
  } else {
    cairo_rectangle_int_t r = ToCairo(rect);
    region_ = cairo_region_create_rectangle(&r);
  }
}

// Also runs where a Region is moved, as the class declares no move operations.
Region::Region(const Region& other) : region_(cairo_region_copy(other.region_)) {}

Region& Region::operator=(const Region& other) {
  if (this != &other) {
    cairo_region_t* copy = cairo_region_copy(other.region_);
    cairo_region_destroy(region_);
    region_ = copy;
  }
  return *this;
}

Region::~Region() { cairo_region_destroy(region_); }

// Each run of nonzero bytes in a row becomes a rectangle one pixel high. The bytes 0 0 5 5 0 in
// row 0, with x 10 and y 3, give left 12, top 3, right 14 and bottom 4. Stride is the step in
// bytes from row to row and may be larger than width.
Region Region::FromMask(const unsigned char* mask, int width, int height, int stride, int x,
                        int y) {
  Region result;
  for (int row = 0; row < height; ++row) {
    const unsigned char* line = mask + row * stride;
    int col = 0;
    while (col < width) {
      while (col < width && !line[col]) ++col;
      int start = col;
      while (col < width && line[col]) ++col;
      if (col > start) result.Unite(RECT{x + start, y + row, x + col, y + row + 1});
    }
  }
  return result;
}

bool Region::Empty() const { return cairo_region_is_empty(region_); }

RECT Region::Box() const {
  if (Empty()) return RECT{0, 0, 0, 0};
  cairo_rectangle_int_t r;
  cairo_region_get_extents(region_, &r);
  return RECT{r.x, r.y, r.x + r.width, r.y + r.height};
}

bool Region::Contains(int x, int y) const { return cairo_region_contains_point(region_, x, y); }

bool Region::Overlaps(const RECT& rect) const {
  if (IsRectEmpty(&rect)) return false;
  cairo_rectangle_int_t r = ToCairo(rect);
  // A rectangle wholly or partly inside counts; only OVERLAP_OUT means no shared pixel.
  return cairo_region_contains_rectangle(region_, &r) != CAIRO_REGION_OVERLAP_OUT;
}

bool Region::operator==(const Region& other) const {
  return cairo_region_equal(region_, other.region_);
}

std::vector<RECT> Region::Rects() const {
  std::vector<RECT> rects;
  int n = cairo_region_num_rectangles(region_);
  rects.reserve(n);
  for (int i = 0; i < n; ++i) {
    cairo_rectangle_int_t r;
    cairo_region_get_rectangle(region_, i, &r);
    rects.push_back(RECT{r.x, r.y, r.x + r.width, r.y + r.height});
  }
  return rects;
}

int Region::Count() const { return cairo_region_num_rectangles(region_); }

int Region::Kind() const {
  int n = cairo_region_num_rectangles(region_);
  return n == 0 ? NULLREGION : n == 1 ? SIMPLEREGION : COMPLEXREGION;
}

void Region::Clear() {
  cairo_region_destroy(region_);
  region_ = cairo_region_create();
}

void Region::Unite(const Region& other) { cairo_region_union(region_, other.region_); }

void Region::Unite(const RECT& rect) {
  if (IsRectEmpty(&rect)) return;
  cairo_rectangle_int_t r = ToCairo(rect);
  cairo_region_union_rectangle(region_, &r);
}

void Region::Intersect(const Region& other) { cairo_region_intersect(region_, other.region_); }

void Region::Intersect(const RECT& rect) {
  // Nothing is shared with an empty rectangle, so the region is emptied; Unite and Subtract leave
  // it unchanged in that case.
  if (IsRectEmpty(&rect)) return Clear();
  cairo_rectangle_int_t r = ToCairo(rect);
  cairo_region_intersect_rectangle(region_, &r);
}

void Region::Subtract(const Region& other) { cairo_region_subtract(region_, other.region_); }

void Region::Subtract(const RECT& rect) {
  if (IsRectEmpty(&rect)) return;
  cairo_rectangle_int_t r = ToCairo(rect);
  cairo_region_subtract_rectangle(region_, &r);
}

void Region::Xor(const Region& other) { cairo_region_xor(region_, other.region_); }

void Region::Offset(int dx, int dy) { cairo_region_translate(region_, dx, dy); }

}  // namespace win::detail
