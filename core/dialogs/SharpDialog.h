// Dialog 341 "ｼｬｰﾌﾟ": sharpens the selected picture; variant 0 runs filter 5, variant 1 filter 6.
#pragma once

#include "ImageEffectDialog.h"

namespace core {

inline constexpr uint32_t kSharpDialogId = 341;

class CSharpDialog : public CImageEffectDialog {
 public:
  explicit CSharpDialog(int16_t variant) : CImageEffectDialog(kSharpDialogId, variant) {}
};

}  // namespace core
