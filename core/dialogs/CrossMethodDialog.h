// 252: crosses.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CCrossMethodDialog : public CDrawingMethodDialog {
 public:
  CCrossMethodDialog() : CDrawingMethodDialog(252) {}
  int16_t m_boxMode = 0;
  int32_t m_ratioX = 0;
  int32_t m_ratioY = 0;
};

}  // namespace core
