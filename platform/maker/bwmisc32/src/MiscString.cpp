/*
 * Compares, copies and converts wide and double-byte text. Wide comparison folds each unit first,
 * using the same half-width step as MiscConvertChars. The byte-string comparison and count rely on
 * MiscIsLeadByte to keep two-byte characters whole. The code-page conversions and MiscConvertChars
 * report failure through MiscSetLastError, and success leaves the earlier code in place.
 */
#include "bwmisc32/MiscString.h"

#include "bwmisc32/MiscError.h"
#include "bwmisc32/MiscWidth.h"
#include "win/Text.h"

namespace {

constexpr WCHAR kFullWidthFirst = 0xFF01;
constexpr WCHAR kFullWidthLast = 0xFF5E;
constexpr WCHAR kFullWidthOffset = 0xFF01 - 0x21;
constexpr WCHAR kIdeographicSpace = 0x3000;
constexpr WCHAR kHiraganaFirst = 0x3041;
constexpr WCHAR kHiraganaLast = 0x3096;
constexpr WCHAR kKatakanaOffset = 0x30A1 - 0x3041;

WCHAR ToHalfWidth(WCHAR c) {
  if (c >= kFullWidthFirst && c <= kFullWidthLast) return static_cast<WCHAR>(c - kFullWidthOffset);
  if (c == kIdeographicSpace) return u' ';
  return c;
}

WCHAR Fold(WCHAR c, int flags) {
  if (flags & MISC_CMP_FOLD_CASE_WIDTH) {
    // Width goes before case, so that full-width letters reach the case test: 0xFF41 becomes 0x61
    // and then 0x41.
    c = ToHalfWidth(c);
    if (c >= u'a' && c <= u'z') c = static_cast<WCHAR>(c - u'a' + u'A');
  }
  if ((flags & MISC_CMP_FOLD_KANA) && c >= kHiraganaFirst && c <= kHiraganaLast) {
    // Hiragana moves onto katakana, for example 0x3042 + 0x60 = 0x30A2, so the two compare equal.
    c = static_cast<WCHAR>(c + kKatakanaOffset);
  }
  return c;
}

}  // namespace

// These are the Shift_JIS lead-byte ranges; the gap from 0xA0 to 0xDF holds the single-byte
// half-width katakana.
BOOL MiscIsLeadByte(BYTE c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

int MiscStrLenW(LPCWSTR text) { return static_cast<int>(win::WideLength(text)); }

int MiscStrCmpW(LPCWSTR a, LPCWSTR b, int flags) {
  for (;; ++a, ++b) {
    WCHAR x = Fold(*a, flags);
    WCHAR y = Fold(*b, flags);
    if (x != y) return x < y ? -1 : 1;
    if (x == 0) return 0;
  }
}

int MiscStrCmpW2(LPCWSTR a, LPCWSTR b) { return MiscStrCmpW(a, b, 0); }

// The result points into name. A name without an extension gives its terminator, that is, an empty
// string, and only a null or empty name gives null.
LPCWSTR MiscGetExtensionW(LPCWSTR name) {
  if (!name || !*name) return nullptr;
  LPCWSTR dot = nullptr;
  LPCWSTR end = name;
  for (; *end; ++end) {
    // A dot in a folder name does not count: "a.b\c" has no extension.
    if (*end == u'\\' || *end == u'/' || *end == u':') dot = nullptr;
    if (*end == u'.') dot = end;
  }
  return dot ? dot + 1 : end;
}

int MiscStrNCmpW(LPCWSTR a, LPCWSTR b, int count) {
  for (int i = 0; i < count; ++i) {
    if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    if (a[i] == 0) return 0;
  }
  return 0;
}

LPWSTR MiscStrCpyW(LPWSTR target, LPCWSTR source) {
  LPWSTR out = target;
  while ((*out++ = *source++) != 0) {
  }
  return target;
}

// Stops after copying the terminator and does not pad the rest. A source of count or more units
// leaves the target without a terminator, which the caller must then add.
LPWSTR MiscStrNCpyW(LPWSTR target, LPCWSTR source, int count) {
  for (int i = 0; i < count; ++i) {
    target[i] = source[i];
    if (source[i] == 0) break;
  }
  return target;
}

LPSTR MiscStrCpyA(LPSTR target, LPCSTR source) {
  LPSTR out = target;
  while ((*out++ = *source++) != 0) {
  }
  return target;
}

int MiscStrICmpA(LPCSTR a, LPCSTR b) {
  auto fold = [](unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
  };
  const auto* x = reinterpret_cast<const unsigned char*>(a);
  const auto* y = reinterpret_cast<const unsigned char*>(b);
  for (;; ++x, ++y) {
    bool lead = MiscIsLeadByte(*x);
    unsigned char p = lead ? *x : fold(*x);
    unsigned char q = MiscIsLeadByte(*y) ? *y : fold(*y);
    if (p != q) return p < q ? -1 : 1;
    if (p == 0) return 0;
    // Equal lead bytes mean both sides are at a two-byte character. The second byte is compared
    // without folding, because it can fall in the ASCII letter range: 0x83 0x61 and 0x83 0x41 are
    // different characters.
    if (lead) {
      ++x, ++y;
      if (*x != *y) return *x < *y ? -1 : 1;
      // A lead byte directly before the terminator ends the comparison here, before the loop steps
      // past the end.
      if (*x == 0) return 0;
    }
  }
}

int MiscMultiByteToWide(LPCSTR text, int bytes, LPWSTR out, int outUnits) {
  int n = MultiByteToWideChar(CP_ACP, 0, text, bytes, out, outUnits);
  if (n == 0) MiscSetLastError(MISC_ERROR_BAD_ARGUMENT);
  return n;
}

int MiscWideToMultiByte(LPCWSTR text, int units, LPSTR out, int outBytes) {
  int n = WideCharToMultiByte(CP_ACP, 0, text, units, out, outBytes, nullptr, nullptr);
  if (n == 0) MiscSetLastError(MISC_ERROR_BAD_ARGUMENT);
  return n;
}

int MiscMBCharCount(LPCSTR text) {
  int count = 0;
  for (const auto* p = reinterpret_cast<const unsigned char*>(text); *p; ++count) {
    // The test of p[1] keeps a lead byte at the very end from carrying p over the terminator.
    p += (MiscIsLeadByte(*p) && p[1] != 0) ? 2 : 1;
  }
  return count;
}

WCHAR MiscConvertChar40(WCHAR c) {
  if (c > 0x20 && c < 0x7F) return static_cast<WCHAR>(c + kFullWidthOffset);
  if (c == u' ') return kIdeographicSpace;
  // The other half-width forms (katakana, signs) compose to their
  // full-width characters.
  // The half-width box-drawing line, arrows and shapes, whose full-width
  // forms lie outside the kana and signs below.
  constexpr WCHAR kHalfLineAndSigns[] = {0x2502, 0x2190, 0x2191, 0x2192, 0x2193, 0x25A0, 0x25CB};
  if (c >= 0xFFE8 && c <= 0xFFEE) return kHalfLineAndSigns[c - 0xFFE8];
  WCHAR mark = 0;
  if (c >= 0xFF61 && c <= 0xFFEE) {
    for (WCHAR full = 0x3000; full < 0x3100; ++full) {
      // Searches for the full-width character whose half-width form is c. Half-width 0xFF76 gives
      // 0x30AB and not 0x30AC, which has the same base but needs a sound mark.
      if (MiscConvertChar339(full, &mark) == c && mark == 0) return full;
    }
  }
  return c;
}

int MiscConvertChars(LPWSTR text, int count, int mode) {
  if (mode != MISC_CONVERT_TO_HALF_WIDTH) {
    MiscSetLastError(MISC_ERROR_BAD_ARGUMENT);
    return -1;
  }
  // A negative count means up to the terminator.
  int n = count < 0 ? MiscStrLenW(text) : count;
  // Each unit is replaced by one unit, so the length holds. Katakana is left as it is.
  for (int i = 0; i < n; ++i) text[i] = ToHalfWidth(text[i]);
  return n;
}
