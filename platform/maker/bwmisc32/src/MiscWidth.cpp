/*
 * Classifies characters by width and script and converts between full-width and half-width forms,
 * with ICU supplying the character data. Compose turns a half-width form, alone or with a sound
 * mark, into one full-width character. HalfForms runs Compose over the half-width range to build
 * the reverse table that MiscConvertChar339 looks up.
 */
#include "bwmisc32/MiscWidth.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/uscript.h>

#include <map>
#include <mutex>
#include <utility>

namespace {

constexpr WCHAR kFirstHalfKanaForm = 0xFF61;
constexpr WCHAR kLastHalfKana = 0xFF9F;
constexpr WCHAR kFirstFullAscii = 0xFF01;
constexpr WCHAR kLastFullAscii = 0xFF5E;
constexpr int kFullAsciiOffset = 0xFEE0;
constexpr WCHAR kFullWidthSpace = 0x3000;

// The compatibility composition of up to two units; 0 unless it is one unit.
WCHAR Compose(const UChar* units, int count) {
  UErrorCode status = U_ZERO_ERROR;
  const UNormalizer2* nfkc = unorm2_getNFKCInstance(&status);
  if (U_FAILURE(status)) return 0;
  UChar out[4];
  // A result longer than the four units of out sets an error status, which also ends as 0.
  const int32_t length = unorm2_normalize(nfkc, units, count, out, 4, &status);
  return U_SUCCESS(status) && length == 1 ? static_cast<WCHAR>(out[0]) : 0;
}

// Full-width katakana and signs to their half-width forms (with the sound
// mark of a voiced one): the compositions of the half-width forms turned
// round, made once.
const std::map<WCHAR, std::pair<WCHAR, WCHAR>>& HalfForms() {
  static const std::map<WCHAR, std::pair<WCHAR, WCHAR>> forms = [] {
    std::map<WCHAR, std::pair<WCHAR, WCHAR>> m;
    for (WCHAR c = kFirstHalfKanaForm; c <= kLastHalfKana; ++c) {
      const UChar one[1] = {c};
      if (WCHAR full = Compose(one, 1); full && full != c) m.emplace(full, std::pair{c, WCHAR{0}});
      for (WCHAR mark : {kMiscHalfVoicedMark, kMiscHalfSemiVoicedMark}) {
        const UChar two[2] = {c, mark};
        // Pairs that do not join into one character give 0 and stay out of the table. 0xFF76 with
        // the voiced mark joins to 0x30AC, which is stored as that pair.
        if (WCHAR full = Compose(two, 2)) m.emplace(full, std::pair{c, mark});
      }
    }
    return m;
  }();
  return forms;
}

}  // namespace

BOOL MiscIsHalfWidth89(WCHAR c) {
  const int width = u_getIntPropertyValue(c, UCHAR_EAST_ASIAN_WIDTH);
  // Everything not wide or full-width counts as half-width, including characters of ambiguous
  // width.
  return width != U_EA_WIDE && width != U_EA_FULLWIDTH;
}

// The width test shuts out full-width digits such as 0xFF11, while narrow digits of other scripts
// pass.
BOOL MiscIsDigit99(WCHAR c) { return u_isdigit(c) && MiscIsHalfWidth89(c); }

BOOL MiscIsJapanese79(WCHAR c) {
  UErrorCode status = U_ZERO_ERROR;
  const UScriptCode script = uscript_getScript(c, &status);
  // Punctuation shared between scripts, such as 0x3002, does not count.
  return U_SUCCESS(status) &&
         (script == USCRIPT_HAN || script == USCRIPT_HIRAGANA || script == USCRIPT_KATAKANA);
}

BOOL MiscIsVoicedMark135(WCHAR c) {
  return c == kMiscHalfVoicedMark || c == kMiscHalfSemiVoicedMark;
}

WCHAR MiscCombineVoiced67(WCHAR base, WCHAR mark) {
  // Returns 0 for a base or mark outside the half-width set, just as Compose does for a pair that
  // does not join.
  if (base < kFirstHalfKanaForm || base > kLastHalfKana || !MiscIsVoicedMark135(mark)) return 0;
  const UChar two[2] = {base, mark};
  return Compose(two, 2);
}

WCHAR MiscConvertChar339(WCHAR c, WCHAR* mark) {
  *mark = 0;
  // For example 0xFF21 - 0xFEE0 = 0x41.
  if (c >= kFirstFullAscii && c <= kLastFullAscii) return static_cast<WCHAR>(c - kFullAsciiOffset);
  if (c == kFullWidthSpace) return u' ';
  const auto& forms = HalfForms();
  auto it = forms.find(c);
  if (it == forms.end()) return c;
  *mark = it->second.second;
  // A voiced character needs two units: 0x30AC returns 0xFF76 and sets *mark, which the caller
  // must write after it. In all other cases *mark stays 0.
  return it->second.first;
}
