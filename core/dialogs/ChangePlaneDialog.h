// Dialog 398 "ﾌﾟﾚｰﾝの変更": moves the selected figures onto another plane;
// the dialog makes the change itself, so its caller exchanges no values
// with it and only reads its end code.
//
// Not built yet: waits for the dialog's template and its controls; until
// they exist an OK through the class library's dialog responder changes
// no plane.
#pragma once

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kChangePlaneDialogId = 398;

class CChangePlaneDialog : public CBxDialog {
 public:
  CChangePlaneDialog() : CBxDialog(kChangePlaneDialogId) {}
};

}  // namespace core
