// Dialog 347 "波紋": waves (filter 18).
#pragma once

#include "ImageEffectDialog.h"

namespace core {

inline constexpr uint32_t kWaveDialogId = 347;

class CWaveDialog : public CImageEffectDialog {
 public:
  CWaveDialog() : CImageEffectDialog(kWaveDialogId) {}
};

}  // namespace core
