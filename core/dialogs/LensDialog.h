// Dialog 348 "ﾚﾝｽﾞ": lens (filter 19).
#pragma once

#include "ImageEffectDialog.h"

namespace core {

inline constexpr uint32_t kLensDialogId = 348;

class CLensDialog : public CImageEffectDialog {
 public:
  CLensDialog() : CImageEffectDialog(kLensDialogId) {}
};

}  // namespace core
