/*
 * Keeps one process-wide font cache, constructed on first use, which both the getter and the drop
 * reach.
 */
#include "CommonDialogFonts.h"

#include "../framework/FontCache.h"

namespace core {

namespace {

CFontCache& CommonDialogFontCache() {
  static CFontCache cache;
  return cache;
}

}  // namespace

HFONT CommonDialogFont() { return CommonDialogFontCache().Get(); }

void DropCommonDialogFontCache() { CommonDialogFontCache().Drop(); }

}  // namespace core
