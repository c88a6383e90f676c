// 390: railway lines, with the railway's interval.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CRailwayLineMethodDialog : public CDrawingMethodDialog, public RailwayValues {
 public:
  CRailwayLineMethodDialog() : CDrawingMethodDialog(390) {}
  int16_t m_lineMode = 0;
};

}  // namespace core
