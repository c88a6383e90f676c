// 247: ellipses (for roads the quarter ellipse's members).
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CEllipseMethodDialog : public CDrawingMethodDialog {
 public:
  explicit CEllipseMethodDialog(bool road) : CDrawingMethodDialog(247), m_road(road) {}
  bool m_road;
  int16_t m_ellipseMode = 0;
  int16_t m_ellipseData = 0;
  int16_t m_ellipseRotate = 0;
};

}  // namespace core
