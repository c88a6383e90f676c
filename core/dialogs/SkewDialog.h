// Dialog 301 "せん断": skewing the selection by per cent across and down.
#pragma once

#include "TransformDialog.h"

namespace core {

inline constexpr UINT kSkewDialogId = 301;

class CSkewDialog : public CTransformDialog {
 public:
  CSkewDialog() : CTransformDialog(kSkewDialogId) {}

  double m_amountX = 0;
  double m_amountY = 0;
};

}  // namespace core
