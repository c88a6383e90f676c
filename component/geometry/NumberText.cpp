/*
 * Cleans point lists, does small integer sums and converts numbers and bit patterns to and from
 * text. The two list functions share one duplicate remover, and both number formatters share one
 * digit writer, which FormatFixed extends with a point and decimals. Output goes into buffers the
 * caller provides and sizes, or into returned strings.
 */
#include "geometry/NumberText.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "shared/ByteOrder.h"

namespace {

constexpr int kMaxDigits = 6;
constexpr int kBitStringMax = 32;
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Removes the first point that occurs again later, until none does.
void RemoveRepeats(std::vector<GeoPoint>& points) {
  // Erasing the earlier of two equal points keeps the last one: A, B, A, C becomes B, A, C. The
  // scan starts again after each erasure because the indexes have shifted.
  for (bool removed = true; removed;) {
    removed = false;
    for (size_t i = 0; i < points.size() && !removed; ++i) {
      for (size_t j = i + 1; j < points.size(); ++j) {
        if (geometry::SamePoint(points[i], points[j])) {
          points.erase(points.begin() + static_cast<long>(i));
          removed = true;
          break;
        }
      }
    }
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

int HexDigitOrZero(char c) { return HexValue(c) < 0 ? 0 : HexValue(c); }

// The digits of value right-aligned in width positions. Wider than int32_t
// so that FormatFixed can write the quotient -2147483648 / -1.
int FormatSignedDigits(char* buffer, int64_t value, int width, int flags) {
  // The sign stays in the first position and the fill goes between it and the digits: -42 in width
  // 5 gives "-0042" with zero fill and "-  42" without.
  if (width < 0) return 0;
  bool negative = value < 0;
  int64_t magnitude = std::llabs(value);
  buffer[width] = '\0';
  int first = negative ? 1 : 0;
  if (negative) buffer[0] = '-';
  int at = width - 1;
  // The body runs once even for 0, so that a digit is written.
  do {
    // The number does not fit; the low digits already written stay in the buffer.
    if (at < first) return 0;
    buffer[at--] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  for (; at >= first; --at) buffer[at] = (flags & kFormatZeroFill) ? '0' : ' ';
  return 1;
}

}  // namespace

int RemoveRepeatedPoints(uint8_t* list) {
  int count = shared::ReadU16LE(list);
  std::vector<GeoPoint> points(count);
  for (int i = 0; i < count; ++i) {
    // Points are 8 bytes each after the 2-byte count, so point 1 has x at byte 10 and y at byte
    // 14.
    points[i] = {shared::ReadI32LE(list + 2 + 8 * i), shared::ReadI32LE(list + 6 + 8 * i)};
  }
  RemoveRepeats(points);
  shared::PutU16LE(list, static_cast<uint16_t>(points.size()));
  for (size_t i = 0; i < points.size(); ++i) {
    shared::PutI32LE(list + 2 + 8 * i, points[i].x);
    shared::PutI32LE(list + 6 + 8 * i, points[i].y);
  }
  // This is the last index, not the count, so lists of one point and of none both give 0.
  return points.empty() ? 0 : static_cast<int>(points.size()) - 1;
}

// Entries past the shortened list keep their old values; the caller must stop at the returned
// index.
int RemoveRepeatedPointsInArray(int count, GeoPoint* points) {
  std::vector<GeoPoint> list(points, points + count);
  RemoveRepeats(list);
  std::copy(list.begin(), list.end(), points);
  return list.empty() ? 0 : static_cast<int>(list.size()) - 1;
}

void OrderPair(int32_t* p, int32_t* q) {
  if (*p > *q) std::swap(*p, *q);
}

// Euclid's algorithm: 12 and 18 leave 6, giving 2 and 3. If just one value is 0 the divisor is the
// other, so 0 and 5 become 0 and 1.
uint16_t ReduceFraction(uint16_t* p, uint16_t* q) {
  uint16_t a = *p, b = *q;
  while (b != 0) {
    uint16_t r = a % b;
    a = b;
    b = r;
  }
  if (a == 0) return 0;
  *p = static_cast<uint16_t>(*p / a);
  *q = static_cast<uint16_t>(*q / a);
  return a;
}

int32_t CeilDiv(int32_t a, int32_t b) {
  if (a == 0 || b == 0) return 0;
  return a % b != 0 ? a / b + 1 : a / b;
}

// For positive values, the place of a, counted from 1, within groups of b: with b = 3, 6 gives 3
// and 7 gives 1. An a past limit gives 0.
int32_t PositionInGroup(int32_t a, int32_t b, int32_t limit) {
  if (limit < a) return 0;
  return a - b * (CeilDiv(a, b) - 1);
}

// At most six digits are counted, and a minus sign adds one: -42 gives 3, -1234567 gives 7.
int DecimalDigitCount(int32_t value) {
  if (value == 0) return 1;
  int digits = 0;
  for (int64_t v = std::llabs(value); v != 0 && digits < kMaxDigits; v /= 10) ++digits;
  return digits + (value < 0 ? 1 : 0);
}

int FormatInteger(char* buffer, int32_t value, int width, int flags) {
  return FormatSignedDigits(buffer, value, width, flags);
}

// The buffer needs width + decimals + 2 bytes. 314 over 100 with width 3 and 2 decimals gives "
// 3.14". Decimals are cut, not rounded: 1999 over 1000 gives 1.99.
int FormatFixed(char* buffer, int32_t value, int width, int decimals, int32_t divisor, int flags) {
  if (divisor == 0 || width < 0 || decimals < 0) return 0;
  int64_t quotient = int64_t{value} / divisor;
  int result = FormatSignedDigits(buffer, quotient, width, flags);
  // A quotient of 0 has lost its sign, so it is restored here: -5 over 100 in width 3 with 2
  // decimals gives "- 0.05".
  if (value < 0 && quotient == 0) buffer[0] = '-';
  buffer[width] = '.';
  // Long division gives the digits of trunc(10^decimals x |remainder| /
  // |divisor|) one by one, without a product that could pass the i64 range.
  int64_t remainder = std::llabs(int64_t{value} % divisor);
  int64_t magnitude = std::llabs(int64_t{divisor});
  for (int i = 1; i <= decimals; ++i) {
    remainder *= 10;
    buffer[width + i] = static_cast<char>('0' + remainder / magnitude);
    remainder %= magnitude;
  }
  buffer[width + 1 + decimals] = '\0';
  return result;
}

std::string BytesToBitString(const uint8_t bytes[4], int n) {
  if (n < 1 || n > kBitStringMax) n = kBitStringMax;
  std::string text;
  for (int i = 0; i < n; ++i) text.push_back((bytes[i / 8] >> (7 - i % 8)) & 1 ? '1' : '0');
  return text;
}

// Bits beyond a short text stay 0, and characters after the 32nd are ignored. "101" sets the first
// byte to 0xA0.
void BitStringToBytes(std::string_view text, uint8_t bytes[4]) {
  for (int i = 0; i < 4; ++i) bytes[i] = 0;
  for (size_t i = 0; i < text.size() && i < kBitStringMax; ++i) {
    if (text[i] == '1') bytes[i / 8] = static_cast<uint8_t>(bytes[i / 8] | (0x80 >> (i % 8)));
  }
}

void PackUserLineStyle(uint16_t bitCount, const uint8_t pattern[4], uint8_t block[6]) {
  shared::PutU16LE(block, bitCount);
  std::copy_n(pattern, kUserLineStyleBlockBytes - 2, block + 2);
}

std::string ByteToHexPair(uint8_t byte) { return {kHexDigits[byte >> 4], kHexDigits[byte & 0xF]}; }

uint8_t HexPairToByte(char high, char low) {
  return static_cast<uint8_t>((HexDigitOrZero(high) << 4) | HexDigitOrZero(low));
}

std::string PatternBytesToHex(const uint8_t* bytes, int rows, int rowBytes) {
  std::string text;
  for (int r = 0; r < rows; ++r) {
    if (r > 0) text.push_back(',');
    for (int i = 0; i < rowBytes; ++i) text += ByteToHexPair(bytes[r * rowBytes + i]);
  }
  return text;
}

// For two rows of one byte, "0F,A0" is read at 0 and 3. The skipped separator may be any
// character, and text after the last row is ignored. On failure, bytes already converted remain
// written.
bool HexToPatternBytes(std::string_view text, uint8_t* bytes, int rows, int rowBytes) {
  size_t at = 0;
  for (int r = 0; r < rows; ++r) {
    if (r > 0) ++at;
    for (int i = 0; i < rowBytes; ++i, at += 2) {
      if (at + 2 > text.size()) return false;
      // Checked first because HexPairToByte would silently turn a bad character into 0.
      if (HexValue(text[at]) < 0 || HexValue(text[at + 1]) < 0) return false;
      bytes[r * rowBytes + i] = HexPairToByte(text[at], text[at + 1]);
    }
  }
  return true;
}
