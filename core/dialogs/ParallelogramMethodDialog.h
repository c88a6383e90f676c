// 250: parallelograms; the angles as whole numbers.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CParallelogramMethodDialog : public CDrawingMethodDialog {
 public:
  CParallelogramMethodDialog() : CDrawingMethodDialog(250) {}
  int16_t m_boxMode = 0;
  int32_t m_angle1 = 0;
  int32_t m_angle2 = 0;
};

}  // namespace core
