/*
 * Converts bit patterns to text and back, for four-byte dash patterns and for square bitmaps. The
 * two dash readers share FillBitPattern and differ only in the test that says which characters set
 * a bit. The bitmap writer and reader share PatternHexTextLength: the writer reserves that much,
 * and the reader refuses shorter text before it writes anything. No state is kept between calls.
 */
#include "geometry/PatternText.h"

namespace {

constexpr int kPatternBitsPerByte = 8;
constexpr int kPatternDigitsPerByte = 2;
constexpr char16_t kSetBit = u'1';
constexpr char16_t kClearBit = u'0';
constexpr char16_t kRowSeparator = u',';
constexpr char16_t kPatternHexDigits[] = u"0123456789ABCDEF";
// Characters above this code are read as letters (A-F, a-f).
constexpr char16_t kPatternLastNonLetter = 0x40;
constexpr int kPatternLetterOffset = 9;

// The shift brings the wanted bit down to bit 0. For i = 10 that is byte 1 shifted right by 5, the
// bit with mask 0x20.
bool PatternBit(std::span<const uint8_t, 4> pattern, size_t i) {
  return (pattern[i / kPatternBitsPerByte] >> (kPatternBitsPerByte - 1 - i % kPatternBitsPerByte)) &
         1;
}

// Both cases of a letter share their low four bits, so "A" (0x41) and "a" (0x61) each give 1 + 9 =
// 10.
uint8_t HexDigitValue(char16_t c) {
  const uint8_t low = static_cast<uint8_t>(c & 0x0F);
  return c > kPatternLastNonLetter ? static_cast<uint8_t>(low + kPatternLetterOffset) : low;
}

}  // namespace

std::u16string BitPatternToText(std::span<const uint8_t, 4> pattern, int length) {
  const size_t count =
      length >= 1 && length <= static_cast<int>(kBitPatternBits) ? length : kBitPatternBits;
  std::u16string text;
  text.reserve(count);
  for (size_t i = 0; i < count; ++i) text.push_back(PatternBit(pattern, i) ? kSetBit : kClearBit);
  return text;
}

namespace {

template <class IsSet>
void FillBitPattern(std::u16string_view text, std::span<uint8_t, 4> pattern, IsSet isSet) {
  for (size_t i = 0; i < kBitPatternBits; ++i) {
    const uint8_t mask = static_cast<uint8_t>(0x80 >> (i % kPatternBitsPerByte));
    if (i < text.size() && isSet(text[i])) {
      pattern[i / kPatternBitsPerByte] |= mask;
    } else {
      // Clearing matters as much as setting: without it, bits from the pattern's earlier content
      // would survive a short text.
      pattern[i / kPatternBitsPerByte] &= static_cast<uint8_t>(~mask);
    }
  }
}

}  // namespace

void TextToBitPattern(std::u16string_view text, std::span<uint8_t, 4> pattern) {
  FillBitPattern(text, pattern, [](char16_t c) { return c == kSetBit; });
}

void DotTextToBitPattern(std::u16string_view text, std::span<uint8_t, 4> pattern) {
  FillBitPattern(text, pattern, [](char16_t c) { return c != u'0'; });
}

size_t PatternHexTextLength(int size) {
  const size_t rows = static_cast<size_t>(size);
  const size_t digits = rows / kPatternBitsPerByte * kPatternDigitsPerByte;
  // Size 16 has 2 bytes and so 4 digits a row: 16 x 4 + 15 separators = 79. The size must be at
  // least 1, because rows - 1 is unsigned.
  return rows * digits + (rows - 1);
}

std::u16string PatternRowsToHexText(std::span<const uint8_t> bitmap, int size) {
  const size_t rowBytes = static_cast<size_t>(size) / kPatternBitsPerByte;
  std::u16string text;
  text.reserve(PatternHexTextLength(size));
  for (size_t row = 0; row < static_cast<size_t>(size); ++row) {
    if (row > 0) text.push_back(kRowSeparator);
    for (size_t b = 0; b < rowBytes; ++b) {
      const uint8_t byte = bitmap[row * rowBytes + b];
      text.push_back(kPatternHexDigits[byte >> 4]);
      text.push_back(kPatternHexDigits[byte & 0x0F]);
    }
  }
  return text;
}

bool HexTextToPatternRows(std::u16string_view text, int size, std::span<uint8_t> bitmap) {
  // This one test covers each read below; longer text is accepted and its tail ignored.
  if (text.size() < PatternHexTextLength(size)) return false;
  const size_t rowBytes = static_cast<size_t>(size) / kPatternBitsPerByte;
  size_t at = 0;
  for (size_t row = 0; row < static_cast<size_t>(size); ++row) {
    // The skipped character is not compared with the separator, so any character may stand between
    // rows.
    if (row > 0) ++at;  // the separator
    for (size_t b = 0; b < rowBytes; ++b, at += kPatternDigitsPerByte) {
      bitmap[row * rowBytes + b] =
          static_cast<uint8_t>(HexDigitValue(text[at]) << 4 | HexDigitValue(text[at + 1]));
    }
  }
  return true;
}
