// Dialog 344 "風": wind (filter 14).
#pragma once

#include "ImageEffectDialog.h"

namespace core {

inline constexpr uint32_t kWindDialogId = 344;

class CWindDialog : public CImageEffectDialog {
 public:
  CWindDialog() : CImageEffectDialog(kWindDialogId) {}
};

}  // namespace core
