// 246: circles (for roads the mode member of the edit mode and
// "CircleRoadData").
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CCircleMethodDialog : public CDrawingMethodDialog {
 public:
  explicit CCircleMethodDialog(bool road) : CDrawingMethodDialog(246), m_road(road) {}
  bool m_road;
  int16_t m_circleMode = 0;
  int16_t m_circleData = 0;
};

}  // namespace core
