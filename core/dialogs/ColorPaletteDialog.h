// Dialog 31013 ("ｶﾗｰﾊﾟﾚｯﾄ"): the user chooses the palette in use and
// edits the stored colour palettes; every change is stored at once, so the
// caller reads the store again after it returns.
//
// Not built yet: waits for the dialog's template and the colour palette
// store's editing. Until then the store is changed through the class
// library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kColorPaletteDialogId = 31013;

class CColorPaletteDialog : public CBxDialog {
 public:
  CColorPaletteDialog() : CBxDialog(kColorPaletteDialogId) {}
};

}  // namespace core
