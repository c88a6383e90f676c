// Data helpers that the framework's dialog and control classes share: text
// conversion to a BSTR, the comparison of named value records, the size of
// an image's colour table and the items handed to an attribute picker.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "com/Bstr.h"
#include "win/Gdi.h"

namespace core {

// A multibyte (code page 932) text as a BSTR for the caller to free; null
// for a null text or when memory is exhausted.
BSTR MultiByteToBstr(const char* text);

// A record of a multibyte name and an array of 32-bit values (its count
// is the array's size).
struct NamedValueRecord {
  std::string name;
  std::vector<int32_t> values;
};
// Equal names, counts and values.
bool RecordsEqual(const NamedValueRecord& a, const NamedValueRecord& b);
bool RecordsDiffer(const NamedValueRecord& a, const NamedValueRecord& b);

// The bytes of an image's colour table as a 16-bit number: the low 16 bits
// of the colours-used count x 4 when that count is not 0; otherwise 2 to
// the bit count x 4 for 8 bits per pixel and fewer, else 0. The pixels
// follow the header and this table.
uint16_t PaletteBytes(const BITMAPINFOHEADER& header);

// An item handed to an attribute picker: its kind, a number and a text.
struct AttributeItem {
  int32_t kind = 0;
  int32_t value = 0;
  std::u16string text;
  bool operator==(const AttributeItem&) const = default;
};

// The picker that takes attribute items and shows a current value.
class AttributeItemOwner {
 public:
  virtual ~AttributeItemOwner() = default;
  virtual void SetAttribute(const AttributeItem& item) = 0;
  virtual int32_t CurrentValue() const = 0;
};

// Kinds of attribute items: a text, and two numbered kinds (numbers 1 to
// 15 and 1 to 7).
inline constexpr int32_t kAttributeTextKind = 0;
inline constexpr int32_t kAttributeKindUpTo15 = 1;
inline constexpr int32_t kAttributeKindUpTo7 = 3;
// The value a text item carries.
inline constexpr int32_t kAttributeTextValue = -1;

// Hands (kind, number) to the owner when kind is one of the numbered kinds
// and number lies in its range; anything else changes nothing. Answers the
// owner's current value.
int32_t SetAttributeItem(AttributeItemOwner& owner, int32_t kind, int32_t number);
// Hands (text kind, -1, text) to the owner; a null text changes nothing.
int32_t SetAttributeItem(AttributeItemOwner& owner, const char16_t* text);

}  // namespace core
