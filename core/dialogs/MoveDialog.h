// Dialog 298 "移動/複写": moving or copying the selection, by distances
// ("相対(&T)") or onto a destination point ("絶対(&S)").
#pragma once

#include "TransformDialog.h"

namespace core {

inline constexpr UINT kMoveDialogId = 298;
inline constexpr int16_t kMoveRelative = 0;  // "相対(&T)"
inline constexpr int16_t kMoveAbsolute = 1;  // "絶対(&S)"

class CMoveDialog : public CTransformDialog {
 public:
  CMoveDialog() : CTransformDialog(kMoveDialogId) {}

  int16_t m_destination = kMoveRelative;
  // The distances, or the destination point.
  double m_amountX = 0;
  double m_amountY = 0;
};

}  // namespace core
