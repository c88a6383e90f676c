// 249: rounded (variant 0) or chamfered (1) boxes; the length flag says
// the user changed the length.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CRoundedBoxMethodDialog : public CDrawingMethodDialog {
 public:
  static constexpr int16_t kRounded = 0;
  static constexpr int16_t kChamfered = 1;
  explicit CRoundedBoxMethodDialog(int16_t variant)
      : CDrawingMethodDialog(249), m_variant(variant) {}
  int16_t m_variant;
  int16_t m_boxMode = 0;
  double m_length = 0;
  int16_t m_roundRectangleData = 0;
  bool m_lengthFlag = false;
};

}  // namespace core
