// 391: private railway lines, with the private railway's interval and
// width.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CPrivateRailwayLineMethodDialog : public CDrawingMethodDialog, public PrivateRailwayValues {
 public:
  CPrivateRailwayLineMethodDialog() : CDrawingMethodDialog(391) {}
  int16_t m_lineMode = 0;
};

}  // namespace core
