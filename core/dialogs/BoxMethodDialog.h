// 255: boxes.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CBoxMethodDialog : public CDrawingMethodDialog {
 public:
  explicit CBoxMethodDialog(int16_t editMode) : CDrawingMethodDialog(255), m_editMode(editMode) {}
  int16_t m_editMode;
  int16_t m_boxMode = 0;
};

}  // namespace core
