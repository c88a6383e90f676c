// 273: special arrows.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CSpecialArrowMethodDialog : public CTypedMethodDialog {
 public:
  CSpecialArrowMethodDialog(int16_t type, int16_t editMode)
      : CTypedMethodDialog(273, type, editMode) {}
  int16_t m_boxMode = 0;
  int32_t m_length = 0;
  int32_t m_width = 0;
};

}  // namespace core
