// Dialog 221 "角度ｽﾅｯﾌﾟの設定": the angle step the mouse snaps to (1 to 90
// degrees) and whether angle snapping is on, in and out.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kAngleSnapDialogId = 221;

class CAngleSnapDialog : public CBxDialog {
 public:
  CAngleSnapDialog() : CBxDialog(kAngleSnapDialogId) {}

  int32_t m_snapAngleDegree = 0;
  int16_t m_snapAngle = 0;
};

}  // namespace core
