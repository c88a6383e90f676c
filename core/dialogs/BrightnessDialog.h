// Dialog 400 "明るさ調整": the brightness change of the selected image
// frames, -100 to 100 per cent. Out only.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kBrightnessDialogId = 400;

class CBrightnessDialog : public CBxDialog {
 public:
  CBrightnessDialog() : CBxDialog(kBrightnessDialogId) {}

  int32_t m_brightness = 0;
};

}  // namespace core
