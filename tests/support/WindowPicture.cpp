/*
 * Captures a window to a PNG, reads it back and compares or cuts out its pixels. Pixels are stored
 * row by row from the top-level window's corner, so lookups subtract that window's frame origin.
 * The frame is queried at lookup time, not kept with the picture.
 */
#include "WindowPicture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "TestSupport.h"
#include "win/Paint.h"

namespace testsupport {

Picture WrittenWindowPicture(HWND window, const std::string& name) {
  const std::string path = TempRoot() + "/" + name;
  // A failed expectation marks the test but doesn't stop it, so the read still runs and a picture
  // is still returned.
  EXPECT_TRUE(BwWriteWindowPng(window, path.c_str())) << name;
  Picture picture;
  EXPECT_TRUE(ReadPng(path, &picture)) << name;
  return picture;
}

uint32_t WindowPicturePixel(HWND window, const Picture& picture, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  RECT frame{};
  GetWindowRect(GetAncestor(window, GA_ROOT), &frame);
  // With the frame at (100, 50), width 300 and screen point (110, 70), the index is 20 * 300 + 10
  // = 6010.
  const size_t at = static_cast<size_t>((p.y - frame.top) * picture.width + p.x - frame.left);
  return picture.pixels.at(at);
}

bool WindowPicturesDiffer(HWND window, const Picture& a, const Picture& b, int x, int y,
                          int reach) {
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      if (WindowPicturePixel(window, a, x + dx, y + dy) !=
          WindowPicturePixel(window, b, x + dx, y + dy)) {
        return true;
      }
    }
  }
  return false;
}

Picture PictureOfArea(HWND window, const Picture& picture, const RECT& area) {
  RECT frame{};
  GetWindowRect(GetAncestor(window, GA_ROOT), &frame);
  const int left = std::max(0, static_cast<int>(area.left - frame.left));
  const int top = std::max(0, static_cast<int>(area.top - frame.top));
  const int right = std::min(picture.width, static_cast<int>(area.right - frame.left));
  const int bottom = std::min(picture.height, static_cast<int>(area.bottom - frame.top));
  Picture part;
  // An area wholly outside the picture gives a zero width or height and no pixels.
  part.width = std::max(0, right - left);
  part.height = std::max(0, bottom - top);
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x)
      part.pixels.push_back(picture.pixels[static_cast<size_t>(y) * picture.width + x]);
  }
  return part;
}

size_t DifferentPixels(const Picture& a, const Picture& b) {
  size_t different = 0;
  // Stops at the shorter picture; surplus pixels aren't counted.
  for (size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
    if (a.pixels[i] != b.pixels[i]) ++different;
  }
  return different;
}

}  // namespace testsupport
