// The colour palettes shared with the maker's other programs, kept below
// "Common\ColorPalette" of the machine's settings: "Count" palettes as the
// sub-keys "Palette1", "Palette2", ... (each a CBxColorPalette), "Current2"
// the name of the palette in use and "Current" the longer-lived choice that
// stands in when "Current2" names no palette.
//
// The palette in use is loaded into the process's current palette
// (CurrentColorPalette, core/controls/ColorPalette.h), emptied first by
// each SelectCurrentColorPalette.
//
// Not built yet: waits for the colour palette store's upkeep, so an empty
// store is not given its default palettes, an old one is not brought up to
// date, and palettes are not registered, deleted or edited here.
#pragma once

#include <string>

#include "../controls/ColorPalette.h"

namespace core {

inline constexpr char16_t kColorPaletteKey[] = u"Common\\ColorPalette";

// Finds the palette in use by the name in "Current2", else by the name in
// "Current" (which then becomes "Current2"), else takes "Palette1" (whose
// name then becomes both), and loads it into the emptied current palette.
// palette receives the current palette (empty when nothing could be
// loaded); answers its number of colours.
int SelectCurrentColorPalette(CBxColorPalette** palette);
// Empties the current palette.
void ReleaseCurrentColorPalette();

// Reads the palette of the key "COMMON\" + path (CBxColorPalette::Load).
bool LoadColorPalette(const char16_t* path, CBxColorPalette& palette);

// The stored palettes: "Count" (0 when missing) and the "Name" of palette
// n from 1 (empty when missing).
int ColorPaletteCount();
std::u16string ColorPaletteName(int number);

}  // namespace core
