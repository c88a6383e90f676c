// 363: box balloons.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CBoxBalloonMethodDialog : public CDrawingMethodDialog {
 public:
  CBoxBalloonMethodDialog() : CDrawingMethodDialog(363) {}
  int16_t m_boxMode = 0;
  int32_t m_jetWidth = 0;
  int32_t m_jetRatio = 0;
  int16_t m_isText = 0;
  double m_textMargin = 0;
};

}  // namespace core
