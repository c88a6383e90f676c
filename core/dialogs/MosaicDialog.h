// Dialog 343 "ﾓｻﾞｲｸ": mosaic (filter 13).
#pragma once

#include "ImageEffectDialog.h"

namespace core {

inline constexpr uint32_t kMosaicDialogId = 343;

class CMosaicDialog : public CImageEffectDialog {
 public:
  CMosaicDialog() : CImageEffectDialog(kMosaicDialogId) {}
};

}  // namespace core
