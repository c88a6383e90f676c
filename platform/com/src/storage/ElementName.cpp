#include "storage/ElementName.h"

namespace com::storage {

namespace {

// Upper-case mappings of the letters that may occur in element names: each
// range maps its lower-case letters to upper case by a fixed offset, or, for
// the alternating ranges, every odd unit to the even one before it.
struct CaseRange {
  char16_t first;
  char16_t last;
  int offset;        // added to a lower-case unit; 0 for alternating ranges
  bool alternating;  // pairs upper, lower, upper, lower...
};

constexpr CaseRange kCaseRanges[] = {
    {u'a', u'z', -32, false},
    {0x00E0, 0x00F6, -32, false},  // Latin-1 à..ö
    {0x00F8, 0x00FE, -32, false},  // Latin-1 ø..þ
    {0x00FF, 0x00FF, 0x0178 - 0x00FF, false},
    {0x0100, 0x012F, 0, true},  // Latin Extended-A
    {0x0132, 0x0137, 0, true},
    {0x014A, 0x0177, 0, true},
    {0x03B1, 0x03C1, -32, false},  // Greek α..ρ
    {0x03C3, 0x03CB, -32, false},  // Greek σ..ϋ
    {0x0430, 0x044F, -32, false},  // Cyrillic а..я
    {0x0450, 0x045F, -80, false},  // Cyrillic ѐ..џ
    {0xFF41, 0xFF5A, -32, false},  // full-width ａ..ｚ
};

char16_t UpperUnit(char16_t unit) {
  for (const CaseRange& range : kCaseRanges) {
    if (unit < range.first || unit > range.last) continue;
    if (!range.alternating) return static_cast<char16_t>(unit + range.offset);
    return (unit - range.first) % 2 == 1 ? static_cast<char16_t>(unit - 1) : unit;
  }
  return unit;
}

constexpr std::u16string_view kForbiddenUnits = u"/\\:!";

}  // namespace

bool IsValidElementName(std::u16string_view name) {
  if (name.empty() || name.size() > kMaxElementNameLength) return false;
  return name.find_first_of(kForbiddenUnits) == std::u16string_view::npos;
}

int CompareElementNames(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  for (size_t i = 0; i < a.size(); ++i) {
    char16_t ua = UpperUnit(a[i]);
    char16_t ub = UpperUnit(b[i]);
    if (ua != ub) return ua < ub ? -1 : 1;
  }
  return 0;
}

}  // namespace com::storage
