#include "WindowPicture.h"

#include <gtest/gtest.h>

#include "TestSupport.h"
#include "win/Paint.h"

namespace testsupport {

Picture WrittenWindowPicture(HWND window, const std::string& name) {
  const std::string path = TempRoot() + "/" + name;
  EXPECT_TRUE(BwWriteWindowPng(window, path.c_str())) << name;
  Picture picture;
  EXPECT_TRUE(ReadPng(path, &picture)) << name;
  return picture;
}

bool WindowPicturesDiffer(HWND window, const Picture& a, const Picture& b, int x, int y,
                          int reach) {
  // The picture is the top-level window's, so the client point is moved
  // into that window's frame.
  POINT p{x, y};
  ClientToScreen(window, &p);
  RECT frame{};
  GetWindowRect(GetAncestor(window, GA_ROOT), &frame);
  const int px = p.x - frame.left;
  const int py = p.y - frame.top;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) {
      const size_t at = static_cast<size_t>((py + dy) * a.width + px + dx);
      if (a.pixels.at(at) != b.pixels.at(at)) return true;
    }
  }
  return false;
}

}  // namespace testsupport
