// Dialog 302 "拡大/縮小": enlarging or reducing the selection by per cent
// across and down.
#pragma once

#include "TransformDialog.h"

namespace core {

inline constexpr UINT kExpandDialogId = 302;

class CExpandDialog : public CTransformDialog {
 public:
  CExpandDialog() : CTransformDialog(kExpandDialogId) {}

  double m_amountX = 100;
  double m_amountY = 100;
};

}  // namespace core
