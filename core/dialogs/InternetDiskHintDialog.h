// Dialog 404 "ｲﾝﾀｰﾈｯﾄﾃﾞｨｽｸ紹介": tells the user, once the introduction is
// switched off for the next start, where the help menu offers it again.
// It only informs; its close button ends it with 1.
//
// Not built yet: waits for the dialog's template and its picture
// controls. Until then it is closed through the class library's dialog
// responder.
#pragma once

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kInternetDiskHintDialogId = 404;

class CInternetDiskHintDialog : public CBxDialog {
 public:
  CInternetDiskHintDialog() : CBxDialog(kInternetDiskHintDialogId) {}
};

}  // namespace core
