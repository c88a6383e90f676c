// A named colour palette: its name and its colours, each a COLORREF
// (0x00BBGGRR), in palette order (duplicates allowed). Two palettes are
// equal when their names and their colour tables are.
//
// A palette is kept in the settings shared with the maker's other programs,
// in the key "COMMON\" + a caller's sub-path (the palette dialogs and the
// colour palette store of core/commondialogs/ColorPaletteStore.h use
// "ColorPalette\Palette" + a number): "Name" (text), "Count" (number) and
// "RGB" (three bytes a colour: red, green, blue).
#pragma once

#include "HandedOverObject.h"
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "zidu/Object.h"

namespace core {

class CBxColorPalette : public CObject {
  DECLARE_DYNCREATE(CBxColorPalette)

 public:
  // Handed to controls by address (HandedOverObject.h).
  static constexpr bool kHandedOver = true;

 private:
  CBxHandedOverMark<CBxColorPalette> handedOver_{this};

 public:
  const std::u16string& GetName() const { return name_; }
  // Copies the name into text; its length in UTF-16 units.
  int GetName(std::u16string& text) const;
  void SetName(std::u16string name) { name_ = std::move(name); }
  // A null text makes the name empty.
  void SetName(const char16_t* text) { name_ = text ? text : u""; }
  const std::vector<uint32_t>& Colors() const { return colors_; }
  void SetColors(std::vector<uint32_t> colors) { colors_ = std::move(colors); }
  size_t ColorCount() const { return colors_.size(); }

  // Appends a colour; its index.
  int Add(uint32_t color);
  // Replaces the colour at the index; nothing for an index outside the
  // palette.
  void SetAt(int index, uint32_t color);
  // Removes count colours from the index on (those inside the palette),
  // closing the gap.
  void RemoveAt(int index, int count = 1);

  // Writes "Name", "Count" and "RGB" in that order into "COMMON\" +
  // subPath (created when missing); false at the first write that fails
  // (the values written before stay) or when the key cannot be made.
  bool Save(const char16_t* subPath) const;
  // Replaces the palette by the one stored under "COMMON\" + subPath.
  // False, the palette unchanged, when the key or its "Name" is missing or
  // empty, "Count" is negative or so large that its three bytes a colour
  // pass 32 bits, or "RGB" is not exactly three bytes a colour (a missing
  // "Count" is 0: the palette then takes the name and no colours).
  bool Load(const char16_t* subPath);

  bool operator==(const CBxColorPalette& other) const {
    return name_ == other.name_ && colors_ == other.colors_;
  }

 private:
  std::u16string name_;
  std::vector<uint32_t> colors_;
};

// The process's current colour palette: one palette, empty when the
// library is loaded and emptied again when it is unloaded. The colour
// palette store (core/commondialogs/ColorPaletteStore.h) loads the palette
// in use into it, and the command layer copies it to and from there; the
// object stays the same, so callers may keep a pointer to it.
CBxColorPalette& CurrentColorPalette();
// Makes the current palette a copy of the given one.
void SetCurrentColorPalette(const CBxColorPalette& palette);
// Empties the current palette (no name, no colours): the library's unload.
void ResetCurrentColorPalette();

}  // namespace core
