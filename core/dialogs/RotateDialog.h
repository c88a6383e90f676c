// Dialog 300 "回転": rotating the selection by an angle in degrees.
#pragma once

#include "TransformDialog.h"

namespace core {

inline constexpr UINT kRotateDialogId = 300;

class CRotateDialog : public CTransformDialog {
 public:
  CRotateDialog() : CTransformDialog(kRotateDialogId) {}

  double m_angle = 0;
};

}  // namespace core
