// Point-list clean-up, integer helpers, digit formatting, and the text forms
// of bit patterns used when values go to and from macros.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "geometry/GeometryTypes.h"

// list = u16 count, then count points (i32 x, y). Each distinct point stays at
// its last occurrence; returns the final count - 1 (0 for an empty list).
int RemoveRepeatedPoints(uint8_t* list);
int RemoveRepeatedPointsInArray(int count, GeoPoint* points);

void OrderPair(int32_t* p, int32_t* q);
// Both values divided by their greatest common divisor, which is returned;
// with both 0 nothing changes and the result is 0.
uint16_t ReduceFraction(uint16_t* p, uint16_t* q);
// Division rounded up for positive values; 0 for a divisor of 0.
int32_t CeilDiv(int32_t a, int32_t b);
int32_t PositionInGroup(int32_t a, int32_t b, int32_t limit);
int DecimalDigitCount(int32_t value);
// Digits right-aligned in width positions, the NUL at position width. A
// negative width (or, for FormatFixed, negative decimals) writes nothing and
// gives 0.
int FormatInteger(char* buffer, int32_t value, int width, int flags);
int FormatFixed(char* buffer, int32_t value, int width, int decimals, int32_t divisor, int flags);
inline constexpr int kFormatZeroFill = 1;

// n characters "1" or "0" (n 1-32, any other n counts as 32), most
// significant bit of the first byte first.
std::string BytesToBitString(const uint8_t bytes[4], int n);
void BitStringToBytes(std::string_view text, uint8_t bytes[4]);
// The six-byte user line-style block of a record: the pattern's bit count
// (u16) and its four bytes.
inline constexpr size_t kUserLineStyleBlockBytes = 6;
void PackUserLineStyle(uint16_t bitCount, const uint8_t pattern[4], uint8_t block[6]);
std::string ByteToHexPair(uint8_t byte);
// Upper- and lower-case digits; a character that is no digit counts as 0.
uint8_t HexPairToByte(char high, char low);
// Rows of rowBytes bytes as hexadecimal pairs, rows separated by ",".
std::string PatternBytesToHex(const uint8_t* bytes, int rows, int rowBytes);
// Two digits per byte, one separator skipped between rows; false when the
// text runs out or holds a character that is no hexadecimal digit.
bool HexToPatternBytes(std::string_view text, uint8_t* bytes, int rows, int rowBytes);
