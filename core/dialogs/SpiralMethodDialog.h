// Template 253, run under the id 278: spirals.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CSpiralMethodDialog : public CDrawingMethodDialog {
 public:
  static constexpr UINT kRunId = 278;
  CSpiralMethodDialog() : CDrawingMethodDialog(253) {}
  int16_t m_boxMode = 0;
  int16_t m_way = 0;
  int16_t m_count = 0;
};

}  // namespace core
