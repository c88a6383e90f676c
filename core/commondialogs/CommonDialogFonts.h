// The font the common dialogs give their controls, kept once made. When the
// system's fonts change the cache is dropped and the next dialog makes the
// font anew.
#pragma once

#include "win/Gdi.h"

namespace core {

// The common dialogs' control font (made on first use); null when it
// cannot be made.
HFONT CommonDialogFont();
// Deletes the kept font.
void DropCommonDialogFontCache();

}  // namespace core
