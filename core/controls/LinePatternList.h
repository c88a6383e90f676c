// The user's own line patterns: the ordered list of the attribute pickers,
// kept in the user line-pattern file.
//
// A line pattern has 1 to 32 positions and a 32-bit word saying which are
// drawn: position i is bit 7 - i % 8 of byte i / 8 of the word in storage
// order (most significant bit first). Macros write a pattern as text, one
// character per position, '1' drawn and '0' not.
//
// The file (integers little-endian): u16 count n, 14 bytes not read
// (written as 0), then n records of u16 length and u32 pattern word.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

struct LinePattern {
  uint16_t length = 0;
  uint32_t word = 0;
};

// Whether position (0 to 31) of the word is drawn, and the word with that
// position drawn.
bool LinePatternBit(uint32_t word, int position);
uint32_t WithLinePatternBit(uint32_t word, int position);

// The pattern a text writes (at most its first 32 characters); none for an
// empty text or a character other than '0' and '1'.
std::optional<LinePattern> LinePatternFromText(std::u16string_view text);

class LinePatternList {
 public:
  static constexpr uint16_t kMaxLength = 32;
  static constexpr size_t kHeaderBytes = 16;
  static constexpr size_t kRecordBytes = 6;
  // The file's 16-bit count cannot say more patterns than this.
  static constexpr size_t kMaxPatterns = 0xFFFF;

  // Equal when the lengths are equal and the drawn positions below the
  // length agree (positions from the length on take no part).
  static bool Equal(const LinePattern& a, const LinePattern& b);

  // Replaces the list with the file's records. A file shorter than its
  // header leaves the list as it was (false); a short record ends the load
  // with false, keeping the records read before it.
  bool Load(const std::u16string& path);
  // Writes the list whole in place of the file (win/FileReplacement.h);
  // false, the old file kept as it was, when it cannot be written.
  bool Save(const std::u16string& path) const;
  // The 1-based position of the first equal pattern, 0 when none, -1 for
  // a length outside 1 to 32.
  int Find(const LinePattern& pattern) const;
  // Appends the pattern unless an equal one is held, its length lies
  // outside 1 to 32 or the list is full (false then).
  bool Add(const LinePattern& pattern);
  const std::vector<LinePattern>& Patterns() const { return patterns_; }

 private:
  std::vector<LinePattern> patterns_;
};

}  // namespace core
