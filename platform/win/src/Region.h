// A set of pixels as a union of rectangles: the inside of HRGN, of update
// regions and of clip regions.
#pragma once

#include <cairo.h>

#include <vector>

#include "win/Geometry.h"

namespace win::detail {

class Region {
 public:
  Region();
  explicit Region(const RECT& rect);
  Region(const Region& other);
  Region& operator=(const Region& other);
  ~Region();

  // The pixels of an 8-bit coverage mask (nonzero = inside) whose top-left
  // pixel is at (x, y).
  static Region FromMask(const unsigned char* mask, int width, int height, int stride, int x,
                         int y);

  bool Empty() const;
  RECT Box() const;
  bool Contains(int x, int y) const;
  bool Overlaps(const RECT& rect) const;
  bool operator==(const Region& other) const;
  std::vector<RECT> Rects() const;
  // The count of rectangles the region is made of.
  int Count() const;
  // The region kind: NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Kind() const;

  void Clear();
  void Unite(const Region& other);
  void Unite(const RECT& rect);
  void Intersect(const Region& other);
  void Intersect(const RECT& rect);
  void Subtract(const Region& other);
  void Subtract(const RECT& rect);
  void Xor(const Region& other);
  void Offset(int dx, int dy);

 private:
  cairo_region_t* region_;
};

}  // namespace win::detail
