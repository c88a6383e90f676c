// 276: solids; the cube (type 2) has its two angles, the others their
// side count (not the type 1) and two angles; angles as whole numbers, the
// box mode from 0.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CSolidMethodDialog : public CTypedMethodDialog {
 public:
  CSolidMethodDialog(int16_t type, int16_t editMode) : CTypedMethodDialog(276, type, editMode) {}
  int16_t m_boxMode = 0;
  int32_t m_cubeRightAngle = 0;
  int32_t m_cubeLeftAngle = 0;
  int32_t m_prismSide = 0;
  int32_t m_azimuthalAngle = 0;
  int32_t m_depressionAngle = 0;
};

}  // namespace core
