// Dialog 198 "部品登録": registers the selected figures as a part of a
// parts file. The caller gives its mode (1), whether the centre is picked
// with the mouse, and (reopened after a pick) the picked centres: the
// mouse centre and the transformation centre in document units. The dialog
// ends with 2 and its pick field set when the user wants to pick the centre
// with the mouse; its centre fields then hold the centres to start from.
//
// Not built yet: waits for the dialog's template and its parts control;
// until then the class library's dialog responder answers for the user.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kPartsRegistrationDialogId = 198;

class CPartsRegistrationDialog : public CBxDialog {
 public:
  CPartsRegistrationDialog() : CBxDialog(kPartsRegistrationDialogId) {}

  int32_t m_mode = 1;
  int32_t m_pickWithMouse = 0;
  int32_t m_mouseCenterX = 0;
  int16_t m_mouseCenterY = 0;
  int32_t m_affineCenterX = 0;
  int32_t m_affineCenterY = 0;
};

}  // namespace core
