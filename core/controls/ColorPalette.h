// A named colour palette: its name and its colours, each a COLORREF
// (0x00BBGGRR), in palette order. Two palettes are equal when their names
// and their colour tables are.
//
// A palette is kept in the settings shared with the maker's other programs,
// one key a palette below "Common": "Name" (text), "Count" (number) and
// "RGB" (three bytes a colour: red, green, blue).
//
// Not built yet: waits for the colour pickers and the palette dialogs, so
// a palette is only read here, never written, and its colours are not
// edited one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace core {

class CBxColorPalette {
 public:
  const std::u16string& GetName() const { return name_; }
  void SetName(std::u16string name) { name_ = std::move(name); }
  const std::vector<uint32_t>& Colors() const { return colors_; }
  void AppendColor(uint32_t color) { colors_.push_back(color); }
  size_t ColorCount() const { return colors_.size(); }

  // Reads the palette of the key "Common\" + path. False, the palette
  // unchanged, when the key or its "Name" is missing or empty, or "RGB"
  // holds fewer than three bytes a colour of "Count" (a missing "Count"
  // is 0: the palette then takes the name and no colours).
  bool Load(const char16_t* path);

  bool operator==(const CBxColorPalette&) const = default;

 private:
  std::u16string name_;
  std::vector<uint32_t> colors_;
};

}  // namespace core
