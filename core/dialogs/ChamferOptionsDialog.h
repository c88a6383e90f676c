// Dialog 117 "面取り": how a chamfer is given (by the mouse or by a cut
// length) and the length, within limits in the document's coordinate
// unit.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the choices are made through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kChamferOptionsDialogId = 117;

class CChamferOptionsDialog : public CBxDialog {
 public:
  CChamferOptionsDialog() : CBxDialog(kChamferOptionsDialogId) {}

  // In: the limits of the length.
  double m_upperLimit = 0;
  double m_lowerLimit = 0;
  // In and out: the way (the edit setup's ChamferWay) and the length.
  int16_t m_way = 1;
  double m_size = 0;
};

}  // namespace core
