// The colour palettes shared with the maker's other programs, kept below
// "Common\ColorPalette" of the machine's settings: "Count" palettes as the
// sub-keys "Palette1", "Palette2", ... (each a CBxColorPalette: "Name",
// "Count", "RGB" three bytes a colour), "Current2" the name of the palette
// in use, "Current" the longer-lived choice that stands in when "Current2"
// names no palette, and "Version" (1 when missing, 2 once the two newer
// default palettes were added).
//
// The palette in use is loaded into the process's current palette
// (CurrentColorPalette, core/controls/ColorPalette.h). The store remembers
// its name and its key ("ColorPalette\Palette" + number below "Common");
// the colour operations change that palette and save it there at once.
// Until the first SelectCurrentColorPalette (and after
// ReleaseCurrentColorPalette) no palette is current and the operations that
// need one do nothing.
//
// Every operation reads "Count" and the names again: other programs may
// change the key between calls. Registry failures are not reported: a value
// that cannot be read counts as missing, a failed write is let go.
#pragma once

#include <cstdint>
#include <string>

#include "../controls/ColorPalette.h"

namespace core {

inline constexpr char16_t kColorPaletteKey[] = u"Common\\ColorPalette";
// The texts the store reads ("Current", "Current2", "Name") fit 64 bytes
// in the code page; a longer stored text counts as missing.
inline constexpr size_t kLongestStoredPaletteTextBytes = 64;
// String resources: the five defaults' names (65434 to 65438) and the two
// palettes of version 2.
inline constexpr unsigned kFirstDefaultPaletteNameId = 65434;
inline constexpr unsigned kHighColorPaletteNameId = 65455;
inline constexpr unsigned kPrinterPaletteNameId = 65520;
inline constexpr int kColorPaletteStoreVersion = 2;

// Brings the store up to date (EnsureColorPalettes), then finds the palette
// in use by the name in "Current2", else by the name in "Current" (which
// then becomes "Current2"), else takes "Palette1" (whose name then becomes
// both), and loads it into the emptied current palette. palette receives
// the current palette (empty when nothing could be loaded); answers its
// number of colours. Callers keep no pointer across the next call.
int SelectCurrentColorPalette(CBxColorPalette** palette);
// Empties the current palette and forgets its name and key: no palette is
// current until the next SelectCurrentColorPalette.
void ReleaseCurrentColorPalette();

// A palette name as the store compares names: its bytes in the code page.
std::string PaletteNameBytes(const std::u16string& name);

// "Count" (0 when missing or negative) and writing it.
int GetColorPaletteCount();
void SetColorPaletteCount(int count);
// The "Name" of palette n from 1; empty when missing or too long.
std::u16string ColorPaletteName(int number);
// Writes "Current2" and makes name the current name.
void SetCurrentColorPaletteName(const std::u16string& name);
// "Current2"; empty when missing or too long.
std::u16string ReadCurrentColorPaletteName();

// Saves the current palette, named name, as the new last palette and makes
// it current; the palette keeps its colours. Nothing without a current
// palette.
void RegisterColorPalette(const std::u16string& name);
// Removes the first palette of that name: the later ones move down one
// number, the last key goes, and the palette that took the number (or the
// new last one) becomes current; "Current" naming the deleted palette
// takes the new current name. Nothing without a current palette or when
// no palette bears the name.
void DeleteColorPalette(const std::u16string& name);

// Change colour number (from 1), append one, or remove colour number of the
// current palette, then save it at its key. Nothing without a current
// palette or for a number outside 1 to its colour count.
void SetCurrentPaletteColor(int number, uint32_t color);
void AddCurrentPaletteColor(uint32_t color);
void RemoveCurrentPaletteColor(int number);

// The version step: below version 2, an empty store first gets the five
// default palettes, then each of the two newer palettes no palette is named
// after is appended, and "Version" becomes 2. Nothing from version 2 on.
void EnsureColorPalettes();
// Writes "Count" 5, "Current", "Current2" and the five default palettes.
void WriteDefaultColorPalettes();

// Reads the palette of the key "COMMON\" + path (CBxColorPalette::Load).
bool LoadColorPalette(const char16_t* path, CBxColorPalette& palette);

}  // namespace core
