// Dialog 263 "補助線の編集": the document's assist lines, which the dialog
// registers, changes, deletes and converts itself; nothing is exchanged.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the dialog only ends with what the class library's dialog responder
// answers.
#pragma once

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kAssistLineEditDialogId = 263;

class CAssistLineEditDialog : public CBxDialog {
 public:
  CAssistLineEditDialog() : CBxDialog(kAssistLineEditDialogId) {}
};

}  // namespace core
