// The numbers of the image preview that do not need its window: the zoom
// that fits an image into the window, the scroll range and centring of one
// direction, the scroll position kept across a zoom change, and the effect
// parameters scaled to a reduced preview.
#pragma once

#include <array>
#include <cstdint>

namespace core {

inline constexpr int kFullZoom = 1000;

// The zoom (thousandths) that fits width × height into the client area; 1000
// when it already fits.
int FitZoom(int width, int height, int clientWidth, int clientHeight);

// One direction of the preview: the scroll range (0 when the image fits and
// is centred) and the centring offset.
struct PreviewAxis {
  int range = 0;
  int offset = 0;
};
PreviewAxis AxisOf(int imageSize, int zoom, int clientSize);

// The scroll position after the zoom changes from oldZoom to newZoom with
// range the new range: the horizontal position is scaled and then limited,
// the vertical one limited to the range and then scaled.
int HorizontalAfterZoom(int position, int oldZoom, int newZoom, int range);
int VerticalAfterZoom(int position, int oldZoom, int newZoom, int range);

// The parameter block of an effect as the preview hands it over: how many
// ints of the owner's block it holds (0: the owner's block is used as given).
struct ScaledEffectParameters {
  int count = 0;
  std::array<int32_t, 4> values{};
};

// The owner's parameters of effect kind scaled to zoom (only below 1000).
ScaledEffectParameters ScaleEffectParameters(int kind, int zoom, const void* parameters);

// The effect kinds whose parameters the preview scales or sets.
inline constexpr int kEffectKindTiles = 7;
inline constexpr int kEffectKindPick = 18;

}  // namespace core
