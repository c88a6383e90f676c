// Colour values (0x00BBGGRR) in text and in the hue, saturation and
// lightness model, in the exact integer arithmetic the object model and the
// colour palettes share.
#pragma once

#include <cstdint>
#include <string>

#include "win/SystemInfo.h"

struct HslColour {
  uint16_t hue;        // 0-359
  uint8_t saturation;  // 0-255
  uint8_t lightness;   // 0-255
};

// "R" red "G" green "B" blue in decimal, e.g. R255G0B0.
std::u16string ColourToText(COLORREF colour);
// A grey (largest channel equals the smallest, black included) has
// saturation 0 and hue 0.
HslColour RgbToHsl(COLORREF colour);
COLORREF HslToRgb(const HslColour& hsl);
