// 362: braces.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CBraceMethodDialog : public CTypedMethodDialog {
 public:
  CBraceMethodDialog(int16_t type, int16_t editMode) : CTypedMethodDialog(362, type, editMode) {}
  int16_t m_boxMode = 0;
  int16_t m_bracketType = 0;
  int32_t m_braceRatio = 0;
  int32_t m_braceBreath = 0;
};

}  // namespace core
