/*
 * Creates the interface font lazily and owns its handle; a failed creation keeps nothing, so the
 * next Get retries.
 */
#include "FontCache.h"

HFONT CFontCache::Get() {
  if (font_) return font_;
  LOGFONTW spec{};
  if (GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(spec), &spec) != sizeof(spec)) {
    return nullptr;
  }
  font_ = CreateFontIndirectW(&spec);
  return font_;
}

void CFontCache::Drop() {
  if (!font_) return;
  DeleteObject(font_);
  font_ = nullptr;
}
