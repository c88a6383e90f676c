// The two bitmaps the view's embedded-control update caches between its
// passes. The holder owns them: releasing deletes both graphics objects when
// present and clears them, and so does the holder's end.
#pragma once

#include <array>
#include <cstddef>

#include "win/Gdi.h"

class EmbeddedControlBitmaps {
 public:
  static constexpr size_t kCount = 2;

  EmbeddedControlBitmaps() = default;
  ~EmbeddedControlBitmaps() { Release(); }
  EmbeddedControlBitmaps(const EmbeddedControlBitmaps&) = delete;
  EmbeddedControlBitmaps& operator=(const EmbeddedControlBitmaps&) = delete;

  // Takes bitmap into slot index, deleting the one held there.
  void Keep(size_t index, HBITMAP bitmap) {
    if (bitmaps_[index]) DeleteObject(bitmaps_[index]);
    bitmaps_[index] = bitmap;
  }
  HBITMAP Get(size_t index) const { return bitmaps_[index]; }
  void Release() {
    for (HBITMAP& bitmap : bitmaps_) {
      if (bitmap) DeleteObject(bitmap);
      bitmap = nullptr;
    }
  }

 private:
  std::array<HBITMAP, kCount> bitmaps_{};
};
