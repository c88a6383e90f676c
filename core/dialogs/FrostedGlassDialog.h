// Dialog 342 "すりｶﾞﾗｽ": frosted glass (filter 7), run in two passes: the first word of the
// parameter block is the pass number.
#pragma once

#include "ImageEffectDialog.h"

namespace core {

inline constexpr uint32_t kFrostedGlassDialogId = 342;

class CFrostedGlassDialog : public CImageEffectDialog {
 public:
  CFrostedGlassDialog() : CImageEffectDialog(kFrostedGlassDialogId) {}
  int32_t& PassWord() { return parameters[0]; }
};

}  // namespace core
