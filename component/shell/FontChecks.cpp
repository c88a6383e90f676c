/*
 * Copies a bounded part of a font text and lets the text library judge it.
 */
#include "FontChecks.h"

#include <array>

#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"

int IsKnownFont(const char16_t* fontText) {
  if (!fontText || !*fontText) return 0;
  // The extra zeroed unit keeps a cut text terminated.
  std::array<char16_t, kMaxFontTextUnits + 1> text{};
  for (int i = 0; i < kMaxFontTextUnits && fontText[i]; ++i)
    text[static_cast<size_t>(i)] = fontText[i];
  std::array<uint8_t, kTexFontDescriptionBytes> description{};
  return TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(text.data()), description.data());
}
