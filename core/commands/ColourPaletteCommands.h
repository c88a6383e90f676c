// The colour palette slots and the palette window commands.
//
// The user keeps two colour palettes at hand, slot 1 and slot 2, by name
// in the product's "Dravik\11.0\USER\ColorPalette" ("Current" slot 1,
// "Current2" slot 2, "PaletteType" the slot in use: 0 slot 1, 1 slot 2).
// Switching slots writes the other slot's name as the palette in use of
// the shared colour palette store ("Current2" of "Common\ColorPalette")
// and refreshes what shows colours when that changed the palette in use.
// A slot that was left remembers the palette that was in use.
//
// A slot command stops quietly when a key cannot be opened, a value cannot
// be read or written, or a name is 256 bytes or longer; what it wrote
// before stays written.
#pragma once

#include <cstdint>
#include <string>

namespace core {

inline constexpr char16_t kPaletteSlotKey[] = u"Dravik\\11.0\\USER\\ColorPalette";
// Names of 256 bytes or more (as multibyte text) are not taken.
inline constexpr size_t kLongestPaletteNameBytes = 255;

// 1 when a stored palette has exactly this name, else 0.
int ColorPaletteNameExists(const std::u16string& name);

// 3188: swaps the slots; a slot whose palette is no longer stored first
// takes the palette in use.
int TogglePaletteSlot();
// 3248 and 3250: the slot becomes the one in use; nothing when it is.
int SelectPaletteSlot1();
int SelectPaletteSlot2();

// The handler of the palette commands, answering 1: 3188, 3248 and 3250
// as above; 3391 and 2588 close the fill palette (227) when it is open and
// open it otherwise, 3392 and 2589 the same for the line palette (224);
// 1796 edits the user fill patterns, 1795 the user line patterns, 1797 the
// gradations (each editor started at 1) and 150 the colour palettes.
int PaletteCommand(uint32_t command);

}  // namespace core
