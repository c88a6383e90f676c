// The fuzz target of the image preview's packed bitmaps: any bytes as a
// packed bitmap block; when the preview takes it, every scaled copy it can
// make (parts at each zoom from 12.5 % to 800 %, the fitted reduction) is
// made and checked. The block is a heap copy of exactly the input's size, so
// a read past it is caught.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "PreviewDib.h"

namespace {

#define Check(holds) CheckAt(holds, __LINE__)
void CheckAt(bool holds, int line) {
  if (holds) return;
  std::fprintf(stderr, "preview_dib_fuzzer: check at line %d failed\n", line);
  std::abort();
}

constexpr int kZooms[] = {125, 250, 500, 1000, 2000, 4000, 8000};
// The largest visible part made, as a preview window would show it.
constexpr int kMostPart = 64;

void CheckMade(void* made, size_t bytes, int width, int height) {
  Check(made != nullptr);
  const std::optional<core::PreviewDibView> view = core::PreviewDibOf(made, bytes);
  Check(view.has_value());
  Check(view->width == width && view->height == height);
  std::free(made);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<uint8_t[]> block(new uint8_t[size ? size : 1]);
  if (size) std::memcpy(block.get(), data, size);
  const std::optional<core::PreviewDibView> view = core::PreviewDibOf(block.get(), size);
  if (!view) return 0;
  Check(core::PreviewDibBytes(*view) <= size);
  // The last bytes choose where the part starts.
  const int along = size ? data[size - 1] : 0;
  for (int zoom : kZooms) {
    const int64_t shownWidth = int64_t{view->width} * zoom / 1000;
    const int64_t shownHeight = int64_t{view->height} * zoom / 1000;
    if (shownWidth < 1 || shownHeight < 1) continue;
    const int x = static_cast<int>(along % shownWidth);
    const int y = static_cast<int>((along * 7) % shownHeight);
    const int width = static_cast<int>(std::min<int64_t>(kMostPart, shownWidth - x));
    const int height = static_cast<int>(std::min<int64_t>(kMostPart, shownHeight - y));
    size_t bytes = 0;
    void* part = core::ScaledDibPart(*view, zoom, x, y, width, height, &bytes);
    CheckMade(part, bytes, width, height);
    // A part reaching past the image is refused.
    Check(core::ScaledDibPart(*view, zoom, x, y, width, height + static_cast<int>(shownHeight), &bytes) ==
          nullptr);
    if (zoom < 1000) {
      void* reduced = core::ReducedDib(*view, zoom, &bytes);
      CheckMade(reduced, bytes, static_cast<int>(shownWidth), static_cast<int>(shownHeight));
    }
  }
  return 0;
}
