/*
 * Converts colours between channel values, text and hue, saturation and lightness using integers
 * alone. Fractions are carried in thousandths and mostly cut off, so a colour converted there and
 * back can come out slightly darker: R255G128B0 gives hue 30, saturation 255, lightness 127, which
 * returns as R254G127B0.
 */
#include "shell/services/ColourModels.h"

#include <algorithm>

#include "win/SystemInfo.h"

namespace {

// Saturation and hue are computed in thousandths.
constexpr int32_t kColourThousand = 1000;
constexpr int32_t kColourChannelMax = 255;
// Above this sum of the largest and smallest channel, saturation is taken
// against the distance to white.
constexpr int32_t kColourLightSum = 256;
constexpr int32_t kColourTwiceMax = 510;
constexpr int32_t kColourSectorDegrees = 60;
constexpr int32_t kColourTurnDegrees = 360;
constexpr int32_t kColourLightHalf = 128;

int32_t RedOf(COLORREF c) { return GetRValue(c); }
int32_t GreenOf(COLORREF c) { return GetGValue(c); }
int32_t BlueOf(COLORREF c) { return GetBValue(c); }

// Gives one channel from its place on the colour circle: it rises from m1 to m2 over the first 60
// degrees, stays at m2 up to 180, falls back by 240 and rests at m1. One turn of correction is
// enough, because callers shift a hue of 0 to 359 by at most 120 either way.
int32_t HslChannel(int32_t m1, int32_t m2, int32_t hue) {
  if (hue > kColourTurnDegrees) hue -= kColourTurnDegrees;
  if (hue < 0) hue += kColourTurnDegrees;
  if (hue < 60) return m1 + (m2 - m1) * hue / kColourSectorDegrees;
  if (hue < 180) return m2;
  if (hue >= 240) return m1;
  return m1 + (m2 - m1) * (240 - hue) / kColourSectorDegrees;
}

}  // namespace

std::u16string ColourToText(COLORREF colour) {
  const std::string text = "R" + std::to_string(RedOf(colour)) + "G" +
                           std::to_string(GreenOf(colour)) + "B" + std::to_string(BlueOf(colour));
  // The text holds ASCII letters and digits, so widening it char by char is a correct conversion.
  return std::u16string(text.begin(), text.end());
}

HslColour RgbToHsl(COLORREF colour) {
  const int32_t r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
  const int32_t max = std::max({r, g, b});
  const int32_t min = std::min({r, g, b});
  const int32_t lightness = (max + min) / 2;
  // A grey has no saturation and no hue; the saturation's divisor, max +
  // min, is zero for black.
  if (max == min) return {0, 0, static_cast<uint8_t>(lightness)};

  const int32_t spread = max - min;
  const int32_t divisor = max + min >= kColourLightSum ? kColourTwiceMax - max - min : max + min;
  const int32_t saturation = spread * kColourThousand / divisor;
  int32_t hue = 0;
  // The largest channel picks the sector, and ties go to the earlier test: yellow, with red and
  // green both 255, counts as red and gets 1000 thousandths, or 60 degrees.
  if (r == max) {
    hue = (g - b) * kColourThousand / spread;
  } else if (g == max) {
    hue = 2 * kColourThousand + (b - r) * kColourThousand / spread;
  } else {
    hue = 4 * kColourThousand + (r - g) * kColourThousand / spread;
  }
  hue *= kColourSectorDegrees;
  // Reds leaning to blue come out negative: R255G0B128 gives -501, times 60 is -30060, and a full
  // turn added makes 329940, hue 329.
  if (hue < 0) hue += kColourTurnDegrees * kColourThousand;
  return {static_cast<uint16_t>(hue / kColourThousand),
          static_cast<uint8_t>((saturation * kColourChannelMax + kColourThousand / 2) /
                               kColourThousand),
          static_cast<uint8_t>(lightness)};
}

COLORREF HslToRgb(const HslColour& hsl) {
  const int32_t s = hsl.saturation, l = hsl.lightness, h = hsl.hue;
  if (s == 0) return RGB(static_cast<BYTE>(l), static_cast<BYTE>(l), static_cast<BYTE>(l));
  int32_t m2 = l >= kColourLightHalf
                   ? (s + l) * kColourThousand - s * l * kColourThousand / kColourChannelMax
                   : l * (s * kColourThousand / kColourChannelMax + kColourThousand);
  // m2 is still in thousandths here and must be scaled down after m1 is taken from it, not before.
  const int32_t m1 = (2 * kColourThousand * l - m2) / kColourThousand;
  m2 /= kColourThousand;
  // m1 and m2 lie in 0 to 255 for every saturation and lightness.
  const auto channel = [&](int32_t hue) { return static_cast<BYTE>(HslChannel(m1, m2, hue)); };
  return RGB(channel(h + 120), channel(h), channel(h - 120));
}
