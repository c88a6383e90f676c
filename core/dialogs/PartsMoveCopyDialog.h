// Dialog 292 "部品ﾌｧｲﾙ間移動/複写": moves or copies parts from one parts
// file to another. Its one value (whether the parts are moved or copied)
// comes in from the command's settings record and goes back after the run.
//
// Not built yet: waits for the dialog's template and its parts controls;
// until then the class library's dialog responder answers for the user.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kPartsMoveCopyDialogId = 292;

class CPartsMoveCopyDialog : public CBxDialog {
 public:
  CPartsMoveCopyDialog() : CBxDialog(kPartsMoveCopyDialogId) {}

  int32_t m_value = 1;
};

}  // namespace core
