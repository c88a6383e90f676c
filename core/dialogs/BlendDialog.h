// Dialog 378 "ﾌﾞﾚﾝﾄﾞ実行": blends the selected figures itself; its caller
// only runs it.
//
// Not built yet: waits for the dialog's template, its controls and the
// blend it carries out. Until then it ends with what the class library's
// dialog responder answers and changes nothing.
#pragma once

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kBlendDialogId = 378;

class CBlendDialog : public CBxDialog {
 public:
  CBlendDialog() : CBxDialog(kBlendDialogId) {}
};

}  // namespace core
