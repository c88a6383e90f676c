// Text forms of the bit patterns that attribute objects show to macros: a
// dash pattern as a row of "0" and "1" characters, and a square bitmap as
// rows of hexadecimal digits joined by commas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// Bits of a dash pattern: bit i is bit 7 - (i mod 8) of byte i div 8, so the
// first element is the most significant bit of the first byte.
inline constexpr size_t kBitPatternBits = 32;

// The first length bits of pattern as "0" and "1"; a length outside
// 1..32 gives all 32 bits.
std::u16string BitPatternToText(std::span<const uint8_t, 4> pattern, int length);

// Sets the 32 pattern bits from the first 32 characters of text: "1" sets a
// bit, any other character (and a missing one past the text's end) clears it.
void TextToBitPattern(std::u16string_view text, std::span<uint8_t, 4> pattern);

// The dash pattern of a macro's user line style: the same bit order, but
// every character other than "0" among the first 32 sets its bit.
void DotTextToBitPattern(std::u16string_view text, std::span<uint8_t, 4> pattern);

// The rows of a square bitmap of size pixels a side (8, 16, 24 or 32; size
// / 8 bytes a row): each row as upper-case hexadecimal digits, two a byte,
// high digit first, the rows joined by ",".
std::u16string PatternRowsToHexText(std::span<const uint8_t> bitmap, int size);

// The text length PatternRowsToHexText gives for a bitmap of size pixels.
size_t PatternHexTextLength(int size);

// Reads the rows of a bitmap of size pixels from text: size / 4 digits a
// row, one separator character skipped between rows. A character above 0x40
// counts as its low four bits plus 9, any other as its low four bits.
// False, bitmap untouched, when the text is shorter than
// PatternHexTextLength(size): no digit is read past its end.
bool HexTextToPatternRows(std::u16string_view text, int size, std::span<uint8_t> bitmap);
