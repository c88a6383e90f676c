/*
 * Composes the screen from the background and the windows' surfaces, and copies drawn pixels back
 * the same way. The constructor records which region each window shows; WriteBack reuses those
 * regions, so both directions agree on who owns a pixel.
 */
#include "Screen.h"

#include <algorithm>
#include <memory>

#include "GdiObjects.h"
#include "WindowManager.h"

namespace win::detail {

namespace {

// The desktop's own pixels, where no window covers the screen.
Pixmap& Background() {
  // Built at first use, and its size stays as the screen metrics were then.
  static Pixmap background = [] {
    Pixmap p(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    std::fill(p.pixels.begin(), p.pixels.end(), ToPixel(GetSysColor(COLOR_BACKGROUND)));
    return p;
  }();
  return background;
}

// Copies the pixels of area (screen coordinates) from one pixmap to
// another, each placed with its own screen offset.
void CopyArea(const Region& area, const Pixmap& from, POINT fromAt, Pixmap& to, POINT toAt) {
  for (const RECT& r : area.Rects()) {
    for (int y = r.top; y < r.bottom; ++y) {
      const int fy = y - fromAt.y;
      const int ty = y - toAt.y;
      if (fy < 0 || fy >= from.height || ty < 0 || ty >= to.height) continue;
      // Clips to both pixmaps: an area 0..100 with a source 50 wide at 20 and a target 80 wide at
      // 0 copies 20..70.
      const int left = std::max({r.left, fromAt.x, toAt.x});
      const int right = std::min({r.right, fromAt.x + from.width, toAt.x + to.width});
      if (left >= right) continue;
      std::copy(from.Row(fy) + (left - fromAt.x), from.Row(fy) + (right - fromAt.x),
                to.Row(ty) + (left - toAt.x));
    }
  }
}

}  // namespace

ScreenPicture::ScreenPicture() : pixmap_(Background().width, Background().height) {
  const RECT screen{0, 0, pixmap_.width, pixmap_.height};
  Region covered;
  for (HWND top : TopLevelWindows()) {
    auto w = FindWindow(top);
    if (!w || !w->surface || !(w->style & WS_VISIBLE)) continue;
    // Windows come topmost first, and each shows what those above leave: below a window at 0..100,
    // one at 50..150 shows 100..150.
    Region shown(w->rect);
    shown.Intersect(screen);
    shown.Subtract(covered);
    covered.Unite(w->rect);
    if (!shown.Empty()) shown_.emplace_back(top, shown);
  }
  background_ = Region(screen);
  background_.Subtract(covered);
  CopyArea(background_, Background(), POINT{0, 0}, pixmap_, POINT{0, 0});
  for (const auto& [top, shown] : shown_) {
    auto w = FindWindow(top);
    CopyArea(shown, *w->surface, POINT{w->rect.left, w->rect.top}, pixmap_, POINT{0, 0});
  }
}

void ScreenPicture::WriteBack() {
  CopyArea(background_, pixmap_, POINT{0, 0}, Background(), POINT{0, 0});
  for (const auto& [top, shown] : shown_) {
    auto w = FindWindow(top);
    // A window may have gone since the picture was made; its pixels are then dropped.
    if (!w || !w->surface) continue;
    CopyArea(shown, pixmap_, POINT{0, 0}, *w->surface, POINT{w->rect.left, w->rect.top});
  }
}

void ResetScreenBackground() {
  Pixmap& background = Background();
  std::fill(background.pixels.begin(), background.pixels.end(),
            ToPixel(GetSysColor(COLOR_BACKGROUND)));
}

}  // namespace win::detail
