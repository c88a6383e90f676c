// Dialog 109 "丸め": how a corner is rounded, as one of three choices
// ("ﾏｳｽで丸めを指定(&M)", "数値で丸め半径を指定(&R)", "数値で切り取り長さを指定(&C)"),
// and the length, within limits in the document's coordinate unit.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the choices are made through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kRoundOptionsDialogId = 109;

// The dialog's choices, from 1 in the order shown.
inline constexpr int16_t kRoundByMouseChoice = 1;
inline constexpr int16_t kRoundByRadiusChoice = 2;
inline constexpr int16_t kRoundByCutLengthChoice = 3;

class CRoundOptionsDialog : public CBxDialog {
 public:
  CRoundOptionsDialog() : CBxDialog(kRoundOptionsDialogId) {}

  // In: the limits of the length.
  double m_upperLimit = 0;
  double m_lowerLimit = 0;
  // In and out: the choice (0: none) and the length.
  int16_t m_choice = kRoundByMouseChoice;
  double m_size = 0;
};

}  // namespace core
