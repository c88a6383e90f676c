/*
 * Works out the preview's zoom, scroll and effect numbers in thousandths, using 64-bit products
 * and divisions that drop the fraction. FitZoom's result is at least 1, which suits the scroll
 * functions, as they divide by the old zoom. Nothing here keeps state.
 */
#include "PreviewScaling.h"

#include <algorithm>
#include <cstring>

namespace core {

namespace {

int32_t Scaled(int64_t value, int zoom) { return static_cast<int32_t>(value * zoom / kFullZoom); }

}  // namespace

int FitZoom(int width, int height, int clientWidth, int clientHeight) {
  int zoom = kFullZoom;
  if (width > clientWidth && width > 0) zoom = static_cast<int>(int64_t{clientWidth} * kFullZoom / width);
  // Height is tested at the zoom the width left: 2000 × 1500 in 1000 × 500 gets 500 from the
  // width, still 750 high, so the height gives 333.
  if (height > 0 && int64_t{height} * zoom / kFullZoom > clientHeight)
    zoom = static_cast<int>(int64_t{clientHeight} * kFullZoom / height);
  // A window with no room (or a thousand times smaller than the image)
  // still gets the smallest zoom, never 0: later zooms divide by it.
  return std::max(zoom, 1);
}

PreviewAxis AxisOf(int imageSize, int zoom, int clientSize) {
  const int shown = static_cast<int>(int64_t{imageSize} * zoom / kFullZoom);
  if (shown > clientSize) return {shown - clientSize, 0};
  return {0, (clientSize - shown) / 2};
}

int HorizontalAfterZoom(int position, int oldZoom, int newZoom, int range) {
  const int64_t moved = int64_t{position} * newZoom / oldZoom;
  return static_cast<int>(std::clamp<int64_t>(moved, 0, range));
}

int VerticalAfterZoom(int position, int oldZoom, int newZoom, int range) {
  // Position 300 going from zoom 1000 to 500 with range 200 becomes 200, then 100; the horizontal
  // rule gives 150.
  const int limited = std::clamp(position, 0, range);
  return static_cast<int>(int64_t{limited} * newZoom / oldZoom);
}

ScaledEffectParameters ScaleEffectParameters(int kind, int zoom, const void* parameters) {
  ScaledEffectParameters scaled;
  if (zoom >= kFullZoom || !parameters) return scaled;
  // The owner's block must hold at least count ints; its length is not known here.
  auto take = [&](int count) {
    scaled.count = count;
    std::memcpy(scaled.values.data(), parameters, sizeof(int32_t) * count);
  };
  auto& v = scaled.values;
  switch (kind) {
    case 3:
    case 4:
    case 19: {
      take(1);
      // Handled as unsigned, so a value with the top bit set is not scaled as a negative one.
      uint32_t first = 0;
      std::memcpy(&first, &v[0], sizeof first);
      first = static_cast<uint32_t>(uint64_t{first} * zoom / kFullZoom);
      v[0] = static_cast<int32_t>(std::max<uint32_t>(first, 1));
      break;
    }
    case 5:
    case 6:
      take(1);
      v[0] = std::max(Scaled(v[0], zoom), 1);
      break;
    case kEffectKindTiles:
      take(3);
      // Not scaled with the zoom, only raised to at least 14.
      v[2] = std::max(v[2], 14);
      break;
    case 14:
      take(3);
      v[1] = std::max(Scaled(v[1], zoom), 2);
      break;
    case kEffectKindPick:
      take(4);
      v[0] = std::max(Scaled(v[0], zoom), 1);
      v[1] = std::max(Scaled(v[1], zoom), 1);
      v[2] = Scaled(v[2], zoom);
      v[3] = Scaled(v[3], zoom);
      break;
    default:
      break;
  }
  return scaled;
}

}  // namespace core
