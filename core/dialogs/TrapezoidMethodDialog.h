// 251: trapezoids.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CTrapezoidMethodDialog : public CDrawingMethodDialog {
 public:
  CTrapezoidMethodDialog() : CDrawingMethodDialog(251) {}
  int16_t m_boxMode = 0;
  int32_t m_ratio = 0;
};

}  // namespace core
