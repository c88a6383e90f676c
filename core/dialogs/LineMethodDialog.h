// 245: straight lines ("LineMode", "LineHVMode" or "LineRoadMode").
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CLineMethodDialog : public CDrawingMethodDialog {
 public:
  CLineMethodDialog(int16_t editMode, bool road)
      : CDrawingMethodDialog(245), m_editMode(editMode), m_road(road) {}
  int16_t m_editMode;
  bool m_road;
  int16_t m_lineMode = 0;
};

}  // namespace core
