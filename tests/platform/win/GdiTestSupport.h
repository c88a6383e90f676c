// A memory DC over a white colour bitmap, and pixel helpers, for the GDI
// tests.
#pragma once

#include <vector>

#include "win/Windows.h"

namespace gditest {

class Canvas {
 public:
  Canvas(int width, int height, COLORREF fill = RGB(255, 255, 255));
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  int width() const { return width_; }
  int height() const { return height_; }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  // Every pixel, row by row, as GetPixel answers them.
  std::vector<COLORREF> Pixels() const;
  // The number of pixels that differ from colour c.
  int CountNot(COLORREF c) const;

 private:
  int width_;
  int height_;
  HDC screen_;
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

}  // namespace gditest
