// 154: traced curves (drawing or road trace members).
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CTraceMethodDialog : public CDrawingMethodDialog {
 public:
  explicit CTraceMethodDialog(bool road) : CDrawingMethodDialog(154), m_road(road) {}
  bool m_road;
  int16_t m_data = 0;
  int16_t m_precise = 0;
  int16_t m_smooth = 0;
  int16_t m_length = 0;
};

}  // namespace core
