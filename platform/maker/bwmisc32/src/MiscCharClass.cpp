/*
 * Sorts single UTF-16 units by fixed code ranges, independent of any locale. Simple predicates
 * answer narrow questions, one function folds a unit to its narrow upper-case form, and
 * MiscCharClassOf gives a unit one class that MiscCharInClass tests against a mask. No state is
 * kept, so the calls need no order.
 */
#include "bwmisc32/MiscCharClass.h"

namespace charclass {

constexpr WCHAR kIdeographicSpace = 0x3000;
constexpr WCHAR kIterationMark = 0x3005;
constexpr WCHAR kKanaFirst = 0x3041;
constexpr WCHAR kKanaLast = 0x30FF;
constexpr WCHAR kIdeographFirst = 0x4E00;
constexpr WCHAR kIdeographLast = 0x9FFF;
// Full-width signs run parallel to ASCII at this distance, 0xFEE0: 0xFF21 less the offset is 0x41,
// 'A'.
constexpr WCHAR kFullWidthOffset = 0xFF01 - 0x21;

bool IsAsciiAlnum(WCHAR c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace charclass

BOOL MiscIsSpace137(WCHAR c) {
  return c == u' ' || c == u'\t' || c == charclass::kIdeographicSpace;
}

// Kana count here as well as ideographs: 0x30A2 gives TRUE, though MiscCharClassOf puts it among
// the katakana.
BOOL MiscIsKanji45(WCHAR c) {
  return c == charclass::kIterationMark ||
         (c >= charclass::kKanaFirst && c <= charclass::kKanaLast) ||
         (c >= charclass::kIdeographFirst && c <= charclass::kIdeographLast);
}

BOOL MiscIsAlnum61(WCHAR c) {
  if (charclass::IsAsciiAlnum(c)) return TRUE;
  // Without the lower bound, the cast would wrap smaller units round to unrelated codes.
  return c > charclass::kFullWidthOffset &&
         charclass::IsAsciiAlnum(static_cast<WCHAR>(c - charclass::kFullWidthOffset));
}

WCHAR MiscCharToCode335(WCHAR c) {
  if (c == charclass::kIdeographicSpace) {
    c = u' ';
  } else if (c >= 0xFF01 && c <= 0xFF5E) {
    c = static_cast<WCHAR>(c - charclass::kFullWidthOffset);
  }
  // Comes after the width fold, so a full-width small letter takes both steps: 0xFF41 becomes
  // 0x61, then 0x41.
  if (c >= u'a' && c <= u'z') c = static_cast<WCHAR>(c - (u'a' - u'A'));
  return c;
}

namespace charclass {

bool In(WCHAR c, WCHAR first, WCHAR last) { return c >= first && c <= last; }

}  // namespace charclass

// The first matching test wins, so narrow ranges must stand before the wide ones that contain
// them: '.', digits and letters before 0x21 to 0x7E, and 0xFF70 before 0xFF66 to 0xFF9D. Units in
// no range, such as a tab or a surrogate, give 0 and so match no mask.
DWORD MiscCharClassOf(WCHAR c) {
  using charclass::In;
  if (c == u' ') return MISC_CLASS_SPACE;
  if (c == u'.') return MISC_CLASS_FULL_STOP;
  if (In(c, u'0', u'9')) return MISC_CLASS_DIGIT;
  if (In(c, u'A', u'Z')) return MISC_CLASS_UPPER;
  if (In(c, u'a', u'z')) return MISC_CLASS_LOWER;
  if (In(c, 0x21, 0x7E)) return MISC_CLASS_SYMBOL;
  if (In(c, 0xC0, 0x24F) && c != 0xD7 && c != 0xF7) return MISC_CLASS_LATIN;
  if (c == charclass::kIdeographicSpace) return MISC_CLASS_WIDE_SPACE;
  if (In(c, 0xFF10, 0xFF19)) return MISC_CLASS_WIDE_DIGIT;
  if (In(c, 0xFF21, 0xFF3A)) return MISC_CLASS_WIDE_UPPER;
  if (In(c, 0xFF41, 0xFF5A)) return MISC_CLASS_WIDE_LOWER;
  if (In(c, 0x3041, 0x309F)) return MISC_CLASS_HIRAGANA;
  if (In(c, 0x30A0, 0x30FF)) return MISC_CLASS_KATAKANA;
  if (In(c, 0x3005, 0x3007) || In(c, 0x3400, 0x4DBF) ||
      In(c, charclass::kIdeographFirst, charclass::kIdeographLast) || In(c, 0xF900, 0xFAFF)) {
    return MISC_CLASS_KANJI;
  }
  if (In(c, 0xFF61, 0xFF65)) return MISC_CLASS_HALF_SYMBOL;
  if (c == 0xFF70) return MISC_CLASS_HALF_LONG;
  if (In(c, 0xFF66, 0xFF9D)) return MISC_CLASS_HALF_KATAKANA;
  if (In(c, 0xFF9E, 0xFF9F)) return MISC_CLASS_HALF_VOICED;
  if (In(c, 0x3001, 0x3004) || In(c, 0x3008, 0x303F) || In(c, 0xFF01, 0xFF5E)) {
    return MISC_CLASS_WIDE_SYMBOL;
  }
  return 0;
}

BOOL MiscCharInClass(WCHAR c, DWORD mask) { return (MiscCharClassOf(c) & mask) != 0; }
