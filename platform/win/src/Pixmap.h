// A pixel buffer: the surface of a top-level window or the bits of a bitmap.
#pragma once

#include <cstdint>
#include <vector>

namespace win::detail {

// Pixels are 0x00RRGGBB. A monochrome pixmap holds 0x000000 and 0xFFFFFF.
struct Pixmap {
  Pixmap(int w, int h, bool monochrome = false)
      : width(w), height(h), mono(monochrome), pixels(static_cast<size_t>(w) * h, 0) {}
  int width;
  int height;
  bool mono;
  std::vector<uint32_t> pixels;
  uint32_t* Row(int y) { return pixels.data() + static_cast<size_t>(y) * width; }
  const uint32_t* Row(int y) const { return pixels.data() + static_cast<size_t>(y) * width; }
};

}  // namespace win::detail
