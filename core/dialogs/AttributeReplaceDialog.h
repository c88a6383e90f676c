// The attribute replace dialogs 375 "属性置換(線種)", 376 "属性置換(点)" and
// 377 "属性置換(塗り)": one class, made with the id of the dialog it stands
// for and the start argument its caller gives (0 from the commands). Out:
// the two 16-bit values the replacement is carried out with.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "CommandDialogs.h"

namespace core {

class CAttributeReplaceDialog : public CCommandDialog {
 public:
  CAttributeReplaceDialog(uint32_t id, int32_t start) : CCommandDialog(id, start) {}
  int32_t Start() const { return FirstValue(); }

  int16_t m_first = 0;
  int16_t m_second = 0;
};

}  // namespace core
