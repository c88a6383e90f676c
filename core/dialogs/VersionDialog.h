// Dialog 291 "ﾊﾞｰｼﾞｮﾝ情報": the product's version information. It only
// informs; the caller reads nothing back.
//
// Not built yet: waits for the dialog's template and its texts. Until then
// it is closed through the class library's dialog responder.
#pragma once

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kVersionDialogId = 291;

class CVersionDialog : public CBxDialog {
 public:
  CVersionDialog() : CBxDialog(kVersionDialogId) {}
};

}  // namespace core
