// Where each member of the character style lives in a character's 20-byte
// attribute record: a little-endian field of one, two or four bytes and
// the bits of it the member holds. The style operations open a member's
// field in a mask and a value record (mask bits cleared, the value's bits
// set) and read a member back from a record.
#pragma once

#include <cstdint>

#include "objectmodel/attributes/CharStyle.h"

namespace textstyle {

struct StyleField {
  int at;
  int bytes;
  uint32_t mask;
  int shift;
};

inline StyleField FieldOf(CCharStyle::Attribute a) {
  switch (a) {
    case CCharStyle::kUnderline:
      return {0, 1, 0x0F, 0};
    case CCharStyle::kOverline:
      return {0, 1, 0xF0, 4};
    case CCharStyle::kCharBorder:
      return {1, 1, 0x0F, 0};
    case CCharStyle::kItalic:
      return {1, 1, 0xF0, 4};
    case CCharStyle::kStrikeThrough:
      return {2, 1, 0x03, 0};
    case CCharStyle::kPattern:
      return {2, 1, 0x1C, 2};
    case CCharStyle::kRotation:
      return {3, 1, 0x7F, 0};
    case CCharStyle::kReverse:
      return {3, 1, 0x80, 7};
    case CCharStyle::kHScaling:
      return {4, 1, 0x1F, 0};
    case CCharStyle::kOutline:
      return {4, 1, 0xE0, 5};
    case CCharStyle::kVScaling:
      return {5, 1, 0x1F, 0};
    case CCharStyle::kBold:
      return {5, 1, 0xE0, 5};
    case CCharStyle::kCharSize:
      return {6, 2, 0x1FFF, 0};
    case CCharStyle::kCharSpacing:
      return {8, 2, 0xFFFF, 0};
    case CCharStyle::kBaseShift:
      return {10, 2, 0x0FFF, 0};
    case CCharStyle::kCharAdjustment:
      return {10, 2, 0x1000, 12};
    case CCharStyle::kRelCharSpacing:
      return {10, 2, 0x2000, 13};
    case CCharStyle::kCharColor:
      return {12, 4, 0xFFFFFFFF, 0};
    case CCharStyle::kDecoColor:
      return {16, 4, 0xFFFFFFFF, 0};
    default:
      return {0, 0, 0, 0};
  }
}

inline uint32_t ReadWord(const uint8_t* record, const StyleField& f) {
  uint32_t word = 0;
  for (int i = f.bytes - 1; i >= 0; --i) word = (word << 8) | record[f.at + i];
  return word;
}

inline void WriteWord(uint8_t* record, const StyleField& f, uint32_t word) {
  for (int i = 0; i < f.bytes; ++i) record[f.at + i] = static_cast<uint8_t>(word >> (8 * i));
}

// The member's value in record.
inline uint32_t ReadField(const uint8_t* record, const StyleField& f) {
  return (ReadWord(record, f) & f.mask) >> f.shift;
}

inline void WriteField(uint8_t* record, const StyleField& f, uint32_t value) {
  WriteWord(record, f, (ReadWord(record, f) & ~f.mask) | ((value << f.shift) & f.mask));
}

// The field opened in a masked change: (old AND mask) OR value puts value
// there and leaves the other bits.
inline void OpenField(uint8_t* mask, uint8_t* value, const StyleField& f, uint32_t v) {
  WriteWord(mask, f, ReadWord(mask, f) & ~f.mask);
  WriteField(value, f, v);
}

}  // namespace textstyle
