// Dialog 148 "位置合せ": how the selected figures are aligned: the method
// (1 the figures' region, 2 a given region, 3 the grid), the region (box,
// line or point), across and down the mode (0 no change, 1 align, 2
// distribute) and the position (1 left or top, 2 centre, 3 right or
// bottom, 4 width or height), in and out.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kAlignDialogId = 148;

class CAlignDialog : public CBxDialog {
 public:
  CAlignDialog() : CBxDialog(kAlignDialogId) {}

  int16_t m_adjustMode = 0;
  int16_t m_adjustRegion = 0;
  int16_t m_adjustHMode = 0;
  int16_t m_adjustHPos = 0;
  int16_t m_adjustVMode = 0;
  int16_t m_adjustVPos = 0;
};

}  // namespace core
