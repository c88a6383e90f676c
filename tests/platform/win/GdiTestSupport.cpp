/*
 * Draws into an off-screen bitmap selected into a memory DC, so tests can paint through the DC and
 * read the result back pixel by pixel.
 */
#include "GdiTestSupport.h"

namespace gditest {

Canvas::Canvas(int width, int height, COLORREF fill) : width_(width), height_(height) {
  screen_ = GetDC(nullptr);
  dc_ = CreateCompatibleDC(screen_);
  // Made from the screen DC: a new memory DC holds a monochrome bitmap, and matching that would
  // lose colour.
  bitmap_ = CreateCompatibleBitmap(screen_, width, height);
  old_ = SelectObject(dc_, bitmap_);
  HBRUSH brush = CreateSolidBrush(fill);
  RECT all{0, 0, width, height};
  FillRect(dc_, &all, brush);
  DeleteObject(brush);
}

Canvas::~Canvas() {
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(dc_, old_);
  DeleteObject(bitmap_);
  DeleteDC(dc_);
  ReleaseDC(nullptr, screen_);
}

std::vector<COLORREF> Canvas::Pixels() const {
  std::vector<COLORREF> out;
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(At(x, y));
  return out;
}

int Canvas::CountNot(COLORREF c) const {
  int n = 0;
  for (COLORREF p : Pixels()) n += p != c;
  return n;
}

}  // namespace gditest
