// Dialog 299 "ﾐﾗｰ": mirroring the selection across, down or along a line
// of the user's choice, about one of the nine reference points of the
// selection.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the choices are made through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kMirrorDialogId = 299;

// The direction choices.
inline constexpr int16_t kMirrorAcross = 0;  // "横方向(&X)"
inline constexpr int16_t kMirrorDown = 1;    // "縦方向(&Y)"
inline constexpr int16_t kMirrorFree = 2;    // "自由方向(&F)"

class CMirrorDialog : public CBxDialog {
 public:
  CMirrorDialog() : CBxDialog(kMirrorDialogId) {}

  int16_t m_direction = kMirrorAcross;
  // "元図を残す(&L)": 1 keeps the original figures.
  int16_t m_remain = 0;
  // "ﾏｳｽで指定(&E)" (free direction only).
  bool m_centerByMouse = false;
  // The reference point 1 to 9 of the 3 x 3 picker, row by row from the
  // top left; 5 is the centre.
  int16_t m_referencePoint = 5;
};

}  // namespace core
