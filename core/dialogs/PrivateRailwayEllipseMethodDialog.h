// 395: private railway quarter ellipses, with the private railway's
// interval and width.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CPrivateRailwayEllipseMethodDialog : public CDrawingMethodDialog,
                                           public PrivateRailwayValues {
 public:
  CPrivateRailwayEllipseMethodDialog() : CDrawingMethodDialog(395) {}
  int16_t m_ellipseMode = 0;
  int16_t m_circleData = 0;
  int16_t m_ellipseRotate = 0;
};

}  // namespace core
