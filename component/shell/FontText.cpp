/*
 * Puts font questions to the text library and reads its answer or the description it fills; no
 * state is kept between calls.
 */
#include "FontText.h"

#include "bwtex/TexAttributes.h"
#include "bwtex/TexFont.h"

namespace {

constexpr uint8_t kJapaneseCharSet = 128;

bool Analyze(std::u16string_view text, uint8_t* description) {
  // A view need not end in a zero, so a terminated copy is passed.
  const std::u16string held(text);
  return TexAnalyzeText(0, reinterpret_cast<LPCWSTR>(held.c_str()), description) != 0;
}

}  // namespace

bool IsKnownFontText(std::u16string_view fontText) {
  uint8_t description[kTexFontDescriptionBytes] = {};
  return Analyze(fontText, description);
}

std::u16string GetDefaultFontText() {
  uint8_t description[kTexFontDescriptionBytes] = {};
  GetDefaultTextAttributes(description);
  return TexFontText(description);
}

bool IsJapaneseFontFace(std::u16string_view face) {
  uint8_t description[kTexFontDescriptionBytes] = {};
  return Analyze(face, description) && description[kTexFontCharSetAt] == kJapaneseCharSet;
}

std::u16string_view FontTextFace(std::u16string_view fontText) {
  // Without a separator find gives npos, and substr returns the whole text. The result points into
  // the caller's text.
  return fontText.substr(0, fontText.find(kTexFontTextSeparator));
}
