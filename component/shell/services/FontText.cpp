/*
 * Checks font texts by having the text library fill a description record, and reads the answers
 * from that record or from the library's default one. The checks share one bounded copy of the
 * text, so they agree on how much of it counts.
 */
#include "shell/services/FontText.h"

#include <array>

#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"

namespace {

using FontTextBuffer = std::array<char16_t, kMaxFontTextUnits + 1>;
using FontRecord = std::array<uint8_t, kTexFontDescriptionBytes>;

// The text library's analysis of the text's first kMaxFontTextUnits units
// (a null or empty text is none); 0 for an unknown font.
int AnalyzeFontText(const char16_t* fontText, FontRecord& record) {
  if (!fontText || !*fontText) return 0;
  // The zeroed buffer has one unit more than the loop can fill, so the copy is always terminated.
  FontTextBuffer text{};
  for (int i = 0; i < kMaxFontTextUnits && fontText[i]; ++i) {
    text[static_cast<size_t>(i)] = fontText[i];
  }
  return TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(text.data()), record.data());
}

}  // namespace

int IsKnownFont(const char16_t* fontText) {
  FontRecord record{};
  return AnalyzeFontText(fontText, record);
}

bool IsKnownFontText(std::u16string_view fontText) {
  // A view need not end in a null unit, so it is copied into a string that does.
  const std::u16string held(fontText);
  return IsKnownFont(held.c_str()) != 0;
}

int IsJapaneseFont(const char16_t* fontText) {
  FontRecord record{};
  if (!AnalyzeFontText(fontText, record)) return FALSE;
  return (record[kTexFontScriptsAt] & kTexFontJapaneseScripts) != 0 ? TRUE : FALSE;
}

std::u16string GetDefaultFontText() {
  uint8_t description[kTexFontDescriptionBytes] = {};
  GetDefaultTextAttributes(description);
  return TexFontText(description);
}

void GetDefaultTextAttributes(std::u16string* faceName) {
  if (!faceName) return;
  uint8_t description[kTexFontDescriptionBytes] = {};
  GetDefaultTextAttributes(description);
  *faceName = TexFontFaceName(description);
}

std::u16string_view FontTextFace(std::u16string_view fontText) {
  // Without a separator, find gives npos and substr keeps the whole text. The result still points
  // into the caller's characters and must not outlive them.
  return fontText.substr(0, fontText.find(kTexFontTextSeparator));
}
