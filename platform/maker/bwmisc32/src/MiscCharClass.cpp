#include "bwmisc32/MiscCharClass.h"

namespace charclass {

constexpr WCHAR kIdeographicSpace = 0x3000;
constexpr WCHAR kIterationMark = 0x3005;
constexpr WCHAR kKanaFirst = 0x3041;
constexpr WCHAR kKanaLast = 0x30FF;
constexpr WCHAR kIdeographFirst = 0x4E00;
constexpr WCHAR kIdeographLast = 0x9FFF;
constexpr WCHAR kFullWidthOffset = 0xFF01 - 0x21;

bool IsAsciiAlnum(WCHAR c) {
  return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

}  // namespace charclass

BOOL MiscIsSpace137(WCHAR c) {
  return c == u' ' || c == u'\t' || c == charclass::kIdeographicSpace;
}

BOOL MiscIsKanji45(WCHAR c) {
  return c == charclass::kIterationMark ||
         (c >= charclass::kKanaFirst && c <= charclass::kKanaLast) ||
         (c >= charclass::kIdeographFirst && c <= charclass::kIdeographLast);
}

BOOL MiscIsAlnum61(WCHAR c) {
  if (charclass::IsAsciiAlnum(c)) return TRUE;
  return c > charclass::kFullWidthOffset &&
         charclass::IsAsciiAlnum(static_cast<WCHAR>(c - charclass::kFullWidthOffset));
}

WCHAR MiscCharToCode335(WCHAR c) {
  if (c == charclass::kIdeographicSpace) {
    c = u' ';
  } else if (c >= 0xFF01 && c <= 0xFF5E) {
    c = static_cast<WCHAR>(c - charclass::kFullWidthOffset);
  }
  if (c >= u'a' && c <= u'z') c = static_cast<WCHAR>(c - (u'a' - u'A'));
  return c;
}
