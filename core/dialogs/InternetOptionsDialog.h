// Dialog 31017 "ｲﾝﾀｰﾈｯﾄｵﾌﾟｼｮﾝ", the internet options; it keeps its values
// itself and exchanges none with its caller. 2 ends it as cancelled.
//
// Not built yet: waits for the common dialogs, which bring its template and
// its stored values. Until then the class library's dialog responder
// answers it.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kInternetOptionsDialogId = 31017;

class CInternetOptionsDialog : public CBxDialog {
 public:
  CInternetOptionsDialog() : CBxDialog(kInternetOptionsDialogId) {}
};

}  // namespace core
