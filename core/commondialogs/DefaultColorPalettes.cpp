#include "DefaultColorPalettes.h"

#include <array>

namespace core {

namespace {

using Row = std::array<uint32_t, 16>;

// The sixteen standard colours in the three orders the palettes open with.
constexpr Row kOrderA = {0xFFFFFF, 0x000000, 0xC0C0C0, 0x808080, 0xFF0000, 0x800000,
                         0xFFFF00, 0x808000, 0x00FF00, 0x008000, 0x00FFFF, 0x008080,
                         0x0000FF, 0x000080, 0xFF00FF, 0x800080};
constexpr Row kOrderB = {0x000000, 0xFFFFFF, 0x0000FF, 0x00FF00, 0x00FFFF, 0xFF0000,
                         0xFF00FF, 0xFFFF00, 0xC0C0C0, 0x000080, 0x008000, 0x008080,
                         0x800000, 0x800080, 0x808000, 0x808080};
constexpr Row kOrderC = {0xFFFFFF, 0x000000, 0xFF0000, 0xFFFF00, 0x00FF00, 0x00FFFF,
                         0x0000FF, 0xFF00FF, 0xC0C0C0, 0x808080, 0x800000, 0x808000,
                         0x008000, 0x008080, 0x000080, 0x800080};

// The pure hues from red to rose; the palettes' hue rows and runs follow
// them column by column.
constexpr Row kPureHues = {0xFF0000, 0xFF9900, 0xFFCC00, 0xFFFF00, 0x99FF00, 0x00FF00,
                           0x00FF66, 0x00FFCC, 0x00FFFF, 0x0066FF, 0x0000FF, 0x5500FF,
                           0xCC00FF, 0xFF00FF, 0xFF00CC, 0xFF0055};

// The reds that open the default palette's hue rows.
constexpr Row kDefaultReds = {0xFFCCCC, 0xFF9999, 0xFF99CC, 0xFF66CC, 0xFF6699, 0xFF4C7F,
                              0xFF3366, 0xCC3333, 0xFF3333, 0xFF0033, 0xCC0000, 0x990000,
                              0x660000, 0x330000, 0xCC6699, 0xCC3366};

// The pastel palette's lightest and least light rows, and the crayon
// palette's strongest and dullest; the rows between are blends.
constexpr Row kPastelFirst = {0xFF7F7F, 0xFFAD7F, 0xFFDD7F, 0xEFFF7F, 0xBFFF7F, 0x8EFF7F,
                              0x7FFF9E, 0x7FFFCC, 0x7FFFFF, 0x7FCEFF, 0x7F9EFF, 0x8C7FFF,
                              0xBF7FFF, 0xED7FFF, 0xFF7FDD, 0xFF7FAF};
constexpr Row kPastelLast = {0xD8A5A5, 0xD8B7A5, 0xD8CAA5, 0xD1D8A5, 0xBED8A5, 0xAAD8A5,
                             0xA5D8B1, 0xA5D8C3, 0xA5D8D8, 0xA5C4D8, 0xA5B1D8, 0xAAA5D8,
                             0xBEA5D8, 0xD0A5D8, 0xD8A5CA, 0xD8A5B7};
constexpr Row kCrayonFirst = {0xCC0000, 0xCC4900, 0xCC9900, 0xB2CC00, 0x66CC00, 0x19CC00,
                              0x00CC33, 0x00CC7C, 0x00CCCC, 0x007FCC, 0x0033CC, 0x1600CC,
                              0x6600CC, 0xAF00CC, 0xCC0099, 0xCC004C};
constexpr Row kCrayonLast = {0x8E3D3D, 0x8E593D, 0x8E793D, 0x838E3D, 0x658E3D, 0x468E3D,
                             0x3D8E51, 0x3D8E6E, 0x3D8E8E, 0x3D6F8E, 0x3D518E, 0x453D8E,
                             0x653D8E, 0x823D8E, 0x8E3D79, 0x8E3D5B};

// The standard palette's first run (red) and last run (rose).
constexpr std::array<uint32_t, 8> kStandardRedRun = {0xFFCCCC, 0xFF9999, 0xFF6666, 0xFF0000,
                                                     0xCC0000, 0x990000, 0x660000, 0x330000};
constexpr std::array<uint32_t, 8> kStandardRoseRun = {0xFFCCFF, 0xFF99FF, 0xFF66CC, 0xFF00CC,
                                                      0xCC0099, 0x990066, 0x660033, 0x330033};

constexpr std::array<uint32_t, 8> kStandardGreys = {0xDDDDDD, 0xCCCCCC, 0xBBBBBB, 0xAAAAAA,
                                                    0x888888, 0x777777, 0x444444, 0x222222};
constexpr Row kHighColorGreys = {0xF2F2F2, 0xE6E6E6, 0xDDDDDD, 0xCCCCCC, 0xBBBBBB, 0xAAAAAA,
                                 0x9B9B9B, 0x888888, 0x777777, 0x696969, 0x5D5D5D, 0x505050,
                                 0x444444, 0x323232, 0x222222, 0x0F0F0F};

constexpr std::array<uint32_t, 5> kPrinterInks = {0xE1A000, 0xBDC1C5, 0xA32473, 0x00B0C9, 0xE6E6E6};
constexpr int kPrinterWhites = 11;

uint32_t Channel(uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

// Each channel moved toward white until the weakest would reach level (a
// tint), or scaled so that the strongest reaches level (a shade); rounded.
uint32_t Tint(uint32_t colour, uint32_t level) {
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const uint32_t c = Channel(colour, shift);
    out |= (c + ((255 - c) * level * 2 + 255) / 510) << shift;
  }
  return out;
}
uint32_t Shade(uint32_t colour, uint32_t level) {
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) out |= ((Channel(colour, shift) * level * 2 + 255) / 510) << shift;
  return out;
}
// The colour part of the way (step of steps) from one to the other.
uint32_t Blend(uint32_t from, uint32_t to, int step, int steps) {
  uint32_t out = 0;
  for (int shift : {16, 8, 0}) {
    const int a = static_cast<int>(Channel(from, shift));
    const int b = static_cast<int>(Channel(to, shift));
    out |= static_cast<uint32_t>(a + (b - a) * step / steps) << shift;
  }
  return out;
}

template <typename List>
void Append(std::vector<uint32_t>& colours, const List& list) {
  colours.insert(colours.end(), list.begin(), list.end());
}

// Rows of a hue, light to dark: first the tints, then the pure hue, then
// the shades.
void AppendHueRun(std::vector<uint32_t>& colours, uint32_t hue,
                  std::initializer_list<uint32_t> tints, std::initializer_list<uint32_t> shades) {
  for (uint32_t level : tints) colours.push_back(Tint(hue, level));
  colours.push_back(hue);
  for (uint32_t level : shades) colours.push_back(Shade(hue, level));
}

std::vector<uint32_t> DefaultPalette() {
  std::vector<uint32_t> colours;
  Append(colours, kOrderA);
  for (uint32_t grey = 0xF0; grey >= 0x0F; grey -= 0x0F) colours.push_back(grey * 0x010101);
  Append(colours, kDefaultReds);
  // Thirteen more hue families, one row each, from orange to pink.
  for (size_t column = 1; column < 14; ++column) {
    AppendHueRun(colours, kPureHues[column], {0xE6, 0xCC, 0xB3, 0x99, 0x80, 0x66, 0x4D, 0x33},
                 {0xE6, 0xCC, 0xB3, 0x99, 0x80, 0x66, 0x4D});
  }
  return colours;
}

std::vector<uint32_t> GreyScalePalette() {
  std::vector<uint32_t> colours;
  Append(colours, kOrderB);
  for (uint32_t k = 0; k < 64; ++k) {
    const uint32_t level = k == 0 ? 1 : k <= 20 ? 4 * k : k <= 41 ? 4 * k + 1 : 4 * k + 2;
    colours.push_back(level * 0x010101);
  }
  return colours;
}

// Four rows: the first, two blends and the last.
std::vector<uint32_t> FourRowPalette(const Row& first, const Row& last) {
  std::vector<uint32_t> colours;
  Append(colours, kOrderB);
  for (int row = 0; row < 4; ++row) {
    for (size_t column = 0; column < first.size(); ++column) {
      colours.push_back(Blend(first[column], last[column], row, 3));
    }
  }
  return colours;
}

std::vector<uint32_t> StandardPalette() {
  std::vector<uint32_t> colours;
  Append(colours, kOrderC);
  Append(colours, kStandardGreys);
  Append(colours, kStandardRedRun);
  for (size_t column = 1; column < 14; ++column) {
    AppendHueRun(colours, kPureHues[column], {0xCC, 0x99, 0x66}, {0xCC, 0x99, 0x66, 0x33});
  }
  Append(colours, kStandardRoseRun);
  return colours;
}

std::vector<uint32_t> HighColorPalette() {
  std::vector<uint32_t> colours;
  Append(colours, kOrderC);
  Append(colours, kHighColorGreys);
  // Row by row: five tints from nearly white, the pure hues, eight shades
  // down to nearly black.
  for (uint32_t level : {0xEB, 0xCC, 0xAA, 0x88, 0x55}) {
    for (uint32_t hue : kPureHues) colours.push_back(Tint(hue, level));
  }
  Append(colours, kPureHues);
  for (uint32_t level : {0xE6, 0xCC, 0xB3, 0x99, 0x80, 0x66, 0x4D, 0x33}) {
    for (uint32_t hue : kPureHues) colours.push_back(Shade(hue, level));
  }
  return colours;
}

std::vector<uint32_t> PrinterPalette() {
  std::vector<uint32_t> colours;
  Append(colours, kPrinterInks);
  colours.insert(colours.end(), kPrinterWhites, 0xFFFFFF);
  Append(colours, kOrderC);
  return colours;
}

}  // namespace

std::vector<uint32_t> DefaultPaletteColors(DefaultColorPalette palette) {
  switch (palette) {
    case DefaultColorPalette::kDefault:
      return DefaultPalette();
    case DefaultColorPalette::kGreyScale:
      return GreyScalePalette();
    case DefaultColorPalette::kPastel:
      return FourRowPalette(kPastelFirst, kPastelLast);
    case DefaultColorPalette::kCrayon:
      return FourRowPalette(kCrayonFirst, kCrayonLast);
    case DefaultColorPalette::kStandard:
      return StandardPalette();
    case DefaultColorPalette::kHighColor:
      return HighColorPalette();
    case DefaultColorPalette::kPrinter:
      return PrinterPalette();
  }
  return {};
}

}  // namespace core
