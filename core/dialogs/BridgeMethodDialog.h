// 401: bridges.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CBridgeMethodDialog : public CDrawingMethodDialog {
 public:
  CBridgeMethodDialog() : CDrawingMethodDialog(401) {}
  int16_t m_boxMode = 0;
  double m_lineWidth = 0;
};

}  // namespace core
