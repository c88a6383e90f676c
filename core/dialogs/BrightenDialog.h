// Dialog 340 "明るく(最大値に)": brightens the selected picture; variant 0 runs filter 3, variant 1
// filter 4.
#pragma once

#include "ImageEffectDialog.h"

namespace core {

inline constexpr uint32_t kBrightenDialogId = 340;

class CBrightenDialog : public CImageEffectDialog {
 public:
  explicit CBrightenDialog(int16_t variant) : CImageEffectDialog(kBrightenDialogId, variant) {}
};

}  // namespace core
