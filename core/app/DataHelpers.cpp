/*
 * Small, stateless helpers for dialogs and controls: text to BSTR, record comparison, colour-table
 * size and the hand-over of checked items to an attribute picker.
 */
#include "DataHelpers.h"

#include <cstring>

#include "win/Text.h"

namespace core {

namespace {

constexpr uint32_t kPaletteEntryBytes = 4;
constexpr WORD kMostIndexedBits = 8;

struct NumberedAttributeKind {
  int32_t kind;
  int32_t highest;
};
constexpr NumberedAttributeKind kNumberedAttributeKinds[] = {
    {kAttributeKindUpTo15, 15},
    {kAttributeKindUpTo7, 7},
};
constexpr int32_t kLowestAttributeNumber = 1;

}  // namespace

BSTR MultiByteToBstr(const char* text) {
  if (!text) return nullptr;
  // Every multibyte character gives at most one UTF-16 unit.
  const size_t length = std::strlen(text);
  // The extra unit keeps the buffer non-empty even for an empty text.
  std::u16string buffer(length + 1, u'\0');
  const int units = MultiByteToWideChar(CP_ACP, 0, text, static_cast<int>(length), buffer.data(),
                                        static_cast<int>(buffer.size()));
  // An empty text or a failed conversion gives 0 units and so an empty BSTR, while only a null
  // text returns early with null.
  return SysAllocStringLen(buffer.data(), static_cast<UINT>(units > 0 ? units : 0));
}

bool RecordsEqual(const NamedValueRecord& a, const NamedValueRecord& b) {
  return a.name == b.name && a.values == b.values;
}

bool RecordsDiffer(const NamedValueRecord& a, const NamedValueRecord& b) {
  return !RecordsEqual(a, b);
}

uint16_t PaletteBytes(const BITMAPINFOHEADER& header) {
  const uint32_t used = header.biClrUsed & 0xFFFF;
  if (used != 0) return static_cast<uint16_t>(used * kPaletteEntryBytes);
  if (header.biBitCount > kMostIndexedBits) return 0;
  // Without a colours-used count the depth decides: 4 bits give 16 x 4 = 64 bytes, 8 bits give 256
  // x 4 = 1024.
  return static_cast<uint16_t>((1u << header.biBitCount) * kPaletteEntryBytes);
}

int32_t SetAttributeItem(AttributeItemOwner& owner, int32_t kind, int32_t number) {
  for (const NumberedAttributeKind& numbered : kNumberedAttributeKinds) {
    if (numbered.kind != kind) continue;
    // For kind 3 the numbers 1 to 7 pass; 0 and 8 leave the owner as it was, and its current value
    // is still answered below.
    if (number >= kLowestAttributeNumber && number <= numbered.highest) {
      owner.SetAttribute({kind, number, {}});
    }
    break;
  }
  return owner.CurrentValue();
}

int32_t SetAttributeItem(AttributeItemOwner& owner, const char16_t* text) {
  if (text) owner.SetAttribute({kAttributeTextKind, kAttributeTextValue, text});
  return owner.CurrentValue();
}

}  // namespace core
