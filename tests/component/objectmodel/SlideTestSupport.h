// Helpers of the slide-part tests: the slide setup that owns the parts, the
// raised document error of a call, and pictures in memory.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "objectmodel/SlideSetup.h"
#include "bwpre/Errors.h"
#include "win/Gdi.h"

namespace slidetest {

struct ReleaseSlideSetup {
  void operator()(CSlideSetup* setup) const { setup->ExternalRelease(); }
};
using SlidesPtr = std::unique_ptr<CSlideSetup, ReleaseSlideSetup>;

inline SlidesPtr MakeSlides() { return SlidesPtr(CreateSlideSetupObject(nullptr)); }

// The document error the call raised; 0 when it raised none.
inline int32_t RaisedCode(const std::function<void()>& call) {
  try {
    call();
  } catch (const CSprException& e) {
    SprClearErrorState();
    return e.Number();
  }
  return 0;
}

// A memory DC with a 32-bit bitmap of the size selected, filled with colour.
class Picture {
 public:
  Picture(int width, int height, COLORREF colour)
      : dc_(CreateCompatibleDC(nullptr)), bitmap_(CreateBitmap(width, height, 1, 32, nullptr)) {
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc_, &all, brush);
    DeleteObject(brush);
  }
  ~Picture() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  HDC Dc() const { return dc_; }
  // The bitmap, taken out of the DC so that the effects library may select
  // it; the picture still frees it.
  HBITMAP Unselect() {
    SelectObject(dc_, old_);
    return bitmap_;
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

}  // namespace slidetest
