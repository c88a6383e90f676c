// Dialog 346 "渦巻き": swirl (filter 17).
#pragma once

#include "ImageEffectDialog.h"

namespace core {

inline constexpr uint32_t kSwirlDialogId = 346;

class CSwirlDialog : public CImageEffectDialog {
 public:
  CSwirlDialog() : CImageEffectDialog(kSwirlDialogId) {}
};

}  // namespace core
