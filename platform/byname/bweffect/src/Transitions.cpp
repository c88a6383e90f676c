// The transitions the stand-in draws: wipes (family 1) uncover the new
// picture from one side, slides (family 5) move it in from one side; every
// other code shows the new picture at once. Frames are drawn one after the
// other without waiting: the completion time is the real library's pacing.
#include <algorithm>

#include "EffectInternals.h"

namespace bweffect {

namespace {

constexpr uint32_t kWipeFamily = 1;
constexpr uint32_t kSlideFamily = 5;
constexpr uint32_t kRight = 1;
constexpr uint32_t kLeft = 2;
constexpr uint32_t kDown = 3;
constexpr uint32_t kUp = 4;
constexpr int32_t kMostFrames = 60;

// A bitmap selected into a memory DC for as long as the object lives.
class SelectedBitmap {
 public:
  SelectedBitmap(HDC like, HBITMAP bitmap)
      : dc_(CreateCompatibleDC(like)), old_(SelectObject(dc_, bitmap)) {}
  ~SelectedBitmap() {
    SelectObject(dc_, old_);
    DeleteDC(dc_);
  }
  SelectedBitmap(const SelectedBitmap&) = delete;
  SelectedBitmap& operator=(const SelectedBitmap&) = delete;
  HDC Dc() const { return dc_; }

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// The part of the new picture shown at a frame: how far it has come in
// (shown) out of the whole extent, from the direction.
void DrawFrame(HDC dc, const RECT& rect, HDC picture, uint32_t family, uint32_t direction,
               int shown) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  const bool horizontal = direction == kRight || direction == kLeft;
  const int extent = horizontal ? width : height;
  const int hidden = extent - shown;
  // Where the shown band lies on the screen, and where it comes from in the
  // picture: a wipe keeps the picture in place, a slide moves it.
  int screenStart = (direction == kRight || direction == kDown) ? 0 : hidden;
  int pictureStart = family == kWipeFamily                         ? screenStart
                     : (direction == kRight || direction == kDown) ? hidden
                                                                   : 0;
  if (horizontal) {
    BitBlt(dc, rect.left + screenStart, rect.top, shown, height, picture, pictureStart, 0, SRCCOPY);
  } else {
    BitBlt(dc, rect.left, rect.top + screenStart, width, shown, picture, 0, pictureStart, SRCCOPY);
  }
}

}  // namespace

void RunTransition(HDC dc, const RECT& rect, HBITMAP newBitmap, HBITMAP oldBitmap, uint32_t code,
                   int32_t frames) {
  const uint32_t family = code >> 8;
  const uint32_t direction = code & 0xFF;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  SelectedBitmap picture(dc, newBitmap);
  const bool moving =
      (family == kWipeFamily || family == kSlideFamily) && direction >= kRight && direction <= kUp;
  if (moving) {
    if (oldBitmap) {
      SelectedBitmap old(dc, oldBitmap);
      BitBlt(dc, rect.left, rect.top, width, height, old.Dc(), 0, 0, SRCCOPY);
    }
    const int count = std::clamp(frames, 1, kMostFrames);
    const int extent = (direction == kRight || direction == kLeft) ? width : height;
    for (int frame = 1; frame < count; ++frame) {
      DrawFrame(dc, rect, picture.Dc(), family, direction, extent * frame / count);
    }
  }
  BitBlt(dc, rect.left, rect.top, width, height, picture.Dc(), 0, 0, SRCCOPY);
}

}  // namespace bweffect
