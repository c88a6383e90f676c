// 278: parallel lines; the width flag says the user changed the width.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CParallelLineMethodDialog : public CDrawingMethodDialog {
 public:
  CParallelLineMethodDialog() : CDrawingMethodDialog(278) {}
  int16_t m_boxMode = 0;
  int32_t m_lineCount = 0;
  double m_lineWidth = 0;
  bool m_widthFlag = false;
};

}  // namespace core
