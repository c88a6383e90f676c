// Dialog 186 "ｵﾌﾟｼｮﾝ", the application's editing options: a tabbed dialog
// whose pages read the toggle settings (record 5001) and store what the user
// changed there themselves. It exchanges no values with its caller; after
// OK the caller reads the stored settings.
//
// Not built yet: waits for the settings dialogs, which bring its pages.
// Until then the settings are changed through the class library's dialog
// responder, as the pages would store them.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kOptionsDialogId = 186;

class COptionsDialog : public CBxDialog {
 public:
  COptionsDialog() : CBxDialog(kOptionsDialogId) {}
};

}  // namespace core
