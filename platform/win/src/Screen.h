// The screen as one picture: what the desktop window's device context draws
// on and reads from.
#pragma once

#include <utility>
#include <vector>

#include "Pixmap.h"
#include "Region.h"
#include "win/Handles.h"

namespace win::detail {

// Made, the screen's pixels as they show: the desktop's background, then
// every visible top-level window's surface from the bottom up. Written
// back, each pixel returns to the window that shows it (or to the
// background where none does).
class ScreenPicture {
 public:
  ScreenPicture();
  void WriteBack();
  Pixmap& pixmap() { return pixmap_; }

 private:
  Pixmap pixmap_;
  // The part of the screen each window shows, topmost first.
  std::vector<std::pair<HWND, Region>> shown_;
  Region background_;
};

// Paints the desktop's background again (its system colour).
void ResetScreenBackground();

}  // namespace win::detail
