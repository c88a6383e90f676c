// 370: brackets around text.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "DrawingMethodDialog.h"

namespace core {

class CTextBracketMethodDialog : public CTypedMethodDialog {
 public:
  CTextBracketMethodDialog(int16_t type, int16_t editMode)
      : CTypedMethodDialog(370, type, editMode) {}
  double m_textMargin = 0;
  int16_t m_boxMode = 0;
  int16_t m_bracketType = 0;
  int16_t m_isText = 0;
  int32_t m_ratio = 0;
  int32_t m_bracketWidth = 0;
};

}  // namespace core
