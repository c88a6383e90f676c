// 277: inclined solids: one whole-number angle, the box mode from 0.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CInclinedSolidMethodDialog : public CTypedMethodDialog {
 public:
  CInclinedSolidMethodDialog(int16_t type, int16_t editMode)
      : CTypedMethodDialog(277, type, editMode) {}
  int16_t m_boxMode = 0;
  int32_t m_angle = 0;
};

}  // namespace core
