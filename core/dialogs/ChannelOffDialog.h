// Dialog 334 "ﾁｬﾝﾈﾙｵﾌ(RGB)": switches colour channels of the selected picture off (filter 2).
#pragma once

#include "ImageEffectDialog.h"

namespace core {

inline constexpr uint32_t kChannelOffDialogId = 334;

class CChannelOffDialog : public CImageEffectDialog {
 public:
  CChannelOffDialog() : CImageEffectDialog(kChannelOffDialogId) {}
};

}  // namespace core
