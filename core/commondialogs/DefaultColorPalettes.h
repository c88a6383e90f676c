// The colours of the palettes the colour palette store writes into an empty
// or old store: the five defaults and the two palettes of version 2. Each
// colour is given as 0xRRGGBB, the order of its three "RGB" bytes (not a
// COLORREF).
#pragma once

#include <cstdint>
#include <vector>

namespace core {

enum class DefaultColorPalette {
  kDefault,    // 256: the sixteen standard colours, 16 greys, 14 hue rows
  kGreyScale,  // 80: the standard colours, 64 greys
  kPastel,     // 80: the standard colours, 4 rows of pale hues
  kCrayon,     // 80: the standard colours, 4 rows of strong to dull hues
  kStandard,   // 144: the standard colours, 8 greys, 15 runs light to dark
  kHighColor,  // 256: the standard colours, 16 greys, 14 rows white to black
  kPrinter,    // 32: five printer inks, eleven whites, the standard colours
};

std::vector<uint32_t> DefaultPaletteColors(DefaultColorPalette palette);

}  // namespace core
