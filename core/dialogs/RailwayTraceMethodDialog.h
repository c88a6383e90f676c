// 396 "描画": traced railways, with the railway's interval.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CRailwayTraceMethodDialog : public CDrawingMethodDialog, public RailwayValues {
 public:
  CRailwayTraceMethodDialog() : CDrawingMethodDialog(396) {}
  int16_t m_data = 0;
  int16_t m_precise = 0;
  int16_t m_smooth = 0;
  int16_t m_length = 0;
};

}  // namespace core
