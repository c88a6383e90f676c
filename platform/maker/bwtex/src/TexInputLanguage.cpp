/*
 * Keeps the character set and layout of the latest input language change in one process-wide
 * record, which starts as DEFAULT_CHARSET and layout 0.
 */
#include "bwtex/TexInputLanguage.h"

#include "win/Font.h"

namespace {

struct TexInputLanguage {
  BYTE charset = DEFAULT_CHARSET;
  LPARAM layout = 0;
};

TexInputLanguage& CurrentInputLanguage() {
  static TexInputLanguage language;
  return language;
}

}  // namespace

void TexInputLanguageChanged(WPARAM charset, LPARAM layout) {
  CurrentInputLanguage().charset = static_cast<BYTE>(charset);
  CurrentInputLanguage().layout = layout;
}

BYTE TexGetInputCharset() { return CurrentInputLanguage().charset; }

LPARAM TexGetInputLayout() { return CurrentInputLanguage().layout; }
