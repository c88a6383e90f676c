// Dialog 180 ("ｸﾞﾗﾃﾞｰｼｮﾝ編集"): the user edits the stored gradation list,
// which the dialog has saved before it returns.
//
// Not built yet: waits for the dialog's template and its gradation editor.
// Until then the object keeps the start value it was given, and the list
// is edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kGradationDialogId = 180;

class CGradationDialog : public CBxDialog {
 public:
  explicit CGradationDialog(int32_t start) : CBxDialog(kGradationDialogId), start_(start) {}
  int32_t StartValue() const { return start_; }

 private:
  int32_t start_;
};

}  // namespace core
