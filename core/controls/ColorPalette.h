// A named colour palette: its name and its colours, each a COLORREF
// (0x00BBGGRR), in palette order. Two palettes are equal when their names
// and their colour tables are. The colour palette store
// (core/commondialogs/ColorPaletteStore.h) reads palettes into it.
//
// Not built yet: waits for the colour pickers and the palette dialogs, so
// a palette's colours are not edited one by one and it is never written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace core {

class CBxColorPalette {
 public:
  const std::u16string& GetName() const { return name_; }
  void SetName(std::u16string name) { name_ = std::move(name); }
  const std::vector<uint32_t>& Colors() const { return colors_; }
  void SetColors(std::vector<uint32_t> colors) { colors_ = std::move(colors); }
  size_t ColorCount() const { return colors_.size(); }

  bool operator==(const CBxColorPalette&) const = default;

 private:
  std::u16string name_;
  std::vector<uint32_t> colors_;
};

}  // namespace core
