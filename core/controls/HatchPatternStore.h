// The attribute pickers' store of the user's own hatching patterns and line
// patterns, one for the process.
//
// A hatch pattern entry holds up to four monochrome square bitmaps of one
// hatching, each stored row by row, one bit per pixel, most significant bit
// first: A 8 x 8 (8 bytes), B 16 x 16 (32 bytes), C 24 x 24 (72 bytes) and
// D 32 x 32 (128 bytes). A pattern the entry does not have is unset.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "LinePatternList.h"

namespace core {

enum class HatchPatternSize { A, B, C, D };
inline constexpr size_t kHatchPatternSizes = 4;

// The bytes of a pattern of the size: side x side / 8.
size_t HatchPatternBytes(HatchPatternSize size);

class HatchPatternEntry {
 public:
  bool IsSet(HatchPatternSize size) const;
  // Copies the pattern into out (at least HatchPatternBytes(size) bytes);
  // false, out untouched, when the pattern is unset or out too small.
  bool CopyOut(HatchPatternSize size, std::span<uint8_t> out) const;
  // Sets the pattern from the first HatchPatternBytes(size) bytes; false,
  // nothing changed, when fewer are given.
  bool SetFromBytes(HatchPatternSize size, std::span<const uint8_t> bytes);
  void Clear(HatchPatternSize size);

 private:
  std::array<std::optional<std::vector<uint8_t>>, kHatchPatternSizes> patterns_;
};

class HatchPatternStore {
 public:
  void Clear() { entries_.clear(); }
  // A new entry, without patterns, at the end.
  HatchPatternEntry& NewEntry();
  size_t Count() const { return entries_.size(); }
  // Entries by index from 0; the caller keeps within Count().
  HatchPatternEntry& Entry(size_t index) { return *entries_[index]; }
  const HatchPatternEntry& Entry(size_t index) const { return *entries_[index]; }

 private:
  std::vector<std::unique_ptr<HatchPatternEntry>> entries_;
};

// A pattern as the component's user pattern writes it: its rows in order,
// each as two upper-case hexadecimal digits a byte, separated by ","
// ("FF,81,81,81,81,81,81,FF"); the empty text for an unset pattern.
std::u16string HatchPatternRowsText(const HatchPatternEntry& entry, HatchPatternSize size);

// The four pattern texts of an entry (8 to 32 pixels), as above.
using HatchPatternTexts = std::array<std::u16string, kHatchPatternSizes>;

// The index of the entry whose four texts are these, -1 when none is.
int32_t FindHatchPattern(const HatchPatternStore& store, const HatchPatternTexts& texts);
// Appends an entry read from the texts (an empty text leaves that pattern
// unset; the rows' digits are read as the component reads them).
void AddHatchPattern(HatchPatternStore& store, const HatchPatternTexts& texts);

// The process's store: its hatch pattern entries and its line pattern list.
struct AttributePatternStore {
  HatchPatternStore hatches;
  LinePatternList linePatterns;
};
AttributePatternStore& GetAttributePatternStore();

}  // namespace core
