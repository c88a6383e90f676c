/*
 * Translates between what macros supply (letters, digits, tagged values) and the plane masks,
 * plane numbers and page designators used internally, and counts the figures in a page slot. The
 * plane-letter, plane-list and designator parsers run their text through NormalizeScriptText
 * first, so they accept lower case and full-width input. Parsing a designator and checking its
 * range are separate steps: ParseDesignatorValue and ParseDesignatorText yield a kind and number,
 * which IsValidDesignator can then test.
 */
#include "geometry/PlaneMasks.h"

#include <algorithm>
#include <cstdint>

#include "view/errors/LibraryErrors.h"
#include "bwfdm/FdmStore.h"
#include "bwmisc32/MiscString.h"
#include "shared/ScriptString.h"

namespace {

constexpr int kPlaneBits = 14;
constexpr int kMaxPageDesignator = 99;
constexpr int kMaxBackPageDesignator = 8;

bool IsPlaneLetter(char16_t c) { return c >= u'A' && c < u'A' + kPlaneBits; }
bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}  // namespace

std::u16string NormalizeScriptText(std::u16string_view text) {
  std::u16string normal(text);
  normal.push_back(u'\0');
  MiscConvertChars(normal.data(), static_cast<int>(text.size()), MISC_CONVERT_TO_HALF_WIDTH);
  // Drops the NUL appended above along with anything after an earlier NUL, so the loops over the
  // result do not meet a terminator.
  normal.resize(static_cast<size_t>(MiscStrLenW(normal.c_str())));
  for (char16_t& c : normal) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return normal;
}

// The lowest set bit wins: 0x0006 gives plane 2. The S and V bits are outside the loop, so a mask
// with only those gives kNoPlane.
int PlaneNumberFromMask(uint16_t mask) {
  for (int bit = 0; bit < kPlaneBits; ++bit) {
    if (mask & (1u << bit)) return bit + 1;
  }
  return kNoPlane;
}

uint16_t PlaneMaskFromNumber(int plane) { return shared::PlaneBit(plane); }

// Empty text succeeds with an empty mask, and a repeated letter changes nothing. When a character
// is refused, the mask keeps the letters read before it.
int ParsePlaneLetters(uint16_t* mask, std::u16string_view text) {
  *mask = 0;
  for (char16_t c : NormalizeScriptText(text)) {
    if (IsPlaneLetter(c)) {
      *mask = static_cast<uint16_t>(*mask | (1u << (c - u'A')));
    } else if (c == u'S') {
      *mask |= kPlaneMaskS;
    } else if (c == u'V') {
      *mask |= kPlaneMaskV;
    } else {
      return 0;
    }
  }
  return 1;
}

// Appends to text without clearing it. The order is fixed by the bits, not by any earlier input:
// 0x8005 adds "ACV".
int FormatPlaneLetters(uint16_t mask, std::u16string* text) {
  for (int bit = 0; bit < kPlaneBits; ++bit) {
    if (mask & (1u << bit)) text->push_back(static_cast<char16_t>(u'A' + bit));
  }
  if (mask & kPlaneMaskS) text->push_back(u'S');
  if (mask & kPlaneMaskV) text->push_back(u'V');
  return 1;
}

// Unlike the mask parser, this keeps the order typed ("CA" gives 3, 1) and refuses a repeated
// letter. The output vector is replaced only on success.
int ParsePlaneList(std::u16string_view text, std::vector<int>* planes) {
  std::vector<int> found;
  for (char16_t c : NormalizeScriptText(text)) {
    int plane = c - u'A' + 1;
    if (!IsPlaneLetter(c) || std::find(found.begin(), found.end(), plane) != found.end()) {
      return 0;
    }
    found.push_back(plane);
  }
  *planes = std::move(found);
  return 1;
}

// The text is not normalised here, so full-width digits are skipped too. "193" sets bits 0, 8 and
// 2, giving 0x0105.
int ParseBackPageDigits(uint16_t* mask, std::u16string_view text) {
  *mask = 0;
  for (char16_t c : text) {
    if (c >= u'1' && c <= u'9') *mask = static_cast<uint16_t>(*mask | (1u << (c - u'1')));
  }
  return 1;
}

int FormatBackPageDigits(uint16_t mask, std::u16string* text) {
  for (int bit = 0; bit < kPlaneBits; ++bit) {
    if (mask & (1u << bit)) text->push_back(static_cast<char16_t>(u'1' + bit));
  }
  return 1;
}

int CountSlotFigures(HFDM store, const shared::PageSetRecord& pageSet, int slot) {
  FDMPAGESET set = ToStorePageSet(pageSet);
  int figures = FdmGetFigureCount(store, &set, slot);
  // The slot has to be selected before the loop, because FdmReadFigureHeader is given an index but
  // no slot.
  if (figures < 0 || !FdmSelectPage(store, &set, slot)) RaiseFigureStoreError(store);
  int count = 0;
  for (; count < figures; ++count) {
    uint8_t info[FDM_FIGURE_INFO_BYTES];
    if (!FdmReadFigureHeader(store, count, info)) RaiseFigureStoreError(store);
    // Counting ends at the first index without a stored figure, so a later stored figure is not
    // counted.
    if (info[5] == 0) break;
  }
  return count;
}

bool IsValidDesignator(int value, int kind) {
  switch (kind) {
    case kDesignatorPage:
      return value >= 1 && value <= kMaxPageDesignator;
    case kDesignatorBackPage:
      return value >= 1 && value <= kMaxBackPageDesignator;
    case kDesignatorSpecial:
      return value == 1;
    default:
      return false;
  }
}

int ParseDesignatorLetter(char16_t letter) {
  switch (letter) {
    case u'P':
      return kDesignatorPage;
    case u'B':
      return kDesignatorBackPage;
    case u'R':
      return kDesignatorSpecial;
    default:
      return -1;
  }
}

// "B3" gives kind 1 and value 3; "12" has no letter and stays a page. Anything after "R" is
// ignored. "P" alone or empty text succeeds with value 0, which IsValidDesignator rejects. On
// refusal value is untouched, though kind has been set.
int ParseDesignatorText(std::u16string_view text, int* value, int* kind) {
  std::u16string normal = NormalizeScriptText(text);
  size_t at = 0;
  *kind = kDesignatorPage;
  if (!normal.empty() && normal[0] >= u'A' && normal[0] <= u'Z') {
    int letterKind = ParseDesignatorLetter(normal[0]);
    if (letterKind < 0) return 0;
    *kind = letterKind;
    at = 1;
  }
  if (*kind == kDesignatorSpecial) {
    *value = 1;
    return 1;
  }
  // Long digit strings stop growing at the largest int, which no designator
  // accepts.
  int64_t number = 0;
  for (; at < normal.size(); ++at) {
    if (!IsDigit(normal[at])) return 0;
    // Clamping at each digit keeps the next number * 10 + 9 well within 64 bits, however long the
    // text is.
    number = std::min<int64_t>(number * 10 + (normal[at] - u'0'), INT32_MAX);
  }
  *value = static_cast<int>(number);
  return 1;
}

// Numeric values are passed on without a range check, so a negative number still counts as parsed.
// For an empty value or a wrong type neither output is written.
int ParseDesignatorValue(const shared::ScriptValue& value, int* kind, int* number) {
  switch (shared::TypeOfTag(value.tag)) {
    case shared::ScriptType::Empty:
      return kDesignatorAbsent;
    case shared::ScriptType::Byte:
      *kind = kDesignatorPage;
      *number = value.payload.u8;
      return kDesignatorParsed;
    case shared::ScriptType::Short:
      *kind = kDesignatorPage;
      *number = value.payload.i16;
      return kDesignatorParsed;
    case shared::ScriptType::Long:
      *kind = kDesignatorPage;
      *number = value.payload.i32;
      return kDesignatorParsed;
    case shared::ScriptType::String: {
      const auto* block = static_cast<const shared::ScriptTextBlock*>(value.payload.ptr);
      std::u16string_view text;
      // The block's count includes one unit beyond the text, hence the - 1. A null or empty block
      // is read as empty text.
      if (block && block->count > 0) text = std::u16string_view(block->units, block->count - 1);
      return ParseDesignatorText(text, number, kind) ? kDesignatorParsed : kDesignatorRefused;
    }
    default:
      return kDesignatorWrongType;
  }
}
