// 393: private railway circles, half circles and arcs (the circle mode
// member of the edit mode), with the private railway's interval and width.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CPrivateRailwayCircleMethodDialog : public CDrawingMethodDialog, public PrivateRailwayValues {
 public:
  CPrivateRailwayCircleMethodDialog() : CDrawingMethodDialog(393) {}
  int16_t m_circleMode = 0;
  int16_t m_circleData = 0;
};

}  // namespace core
