// Dialog 345 "さざなみ": ripples (filter 16).
#pragma once

#include "ImageEffectDialog.h"

namespace core {

inline constexpr uint32_t kRippleDialogId = 345;

class CRippleDialog : public CImageEffectDialog {
 public:
  CRippleDialog() : CImageEffectDialog(kRippleDialogId) {}
};

}  // namespace core
