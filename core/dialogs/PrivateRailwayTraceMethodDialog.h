// 397 "描画": traced private railways, with the private railway's
// interval and width.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CPrivateRailwayTraceMethodDialog : public CDrawingMethodDialog, public PrivateRailwayValues {
 public:
  CPrivateRailwayTraceMethodDialog() : CDrawingMethodDialog(397) {}
  int16_t m_data = 0;
  int16_t m_precise = 0;
  int16_t m_smooth = 0;
  int16_t m_length = 0;
};

}  // namespace core
