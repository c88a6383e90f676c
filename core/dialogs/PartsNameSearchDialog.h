// Dialog 317 "部品名検索": finds parts by name; it works on the parts
// files itself and its caller exchanges no values with it.
//
// Not built yet: waits for the dialog's template and its parts control.
#pragma once

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kPartsNameSearchDialogId = 317;

class CPartsNameSearchDialog : public CBxDialog {
 public:
  CPartsNameSearchDialog() : CBxDialog(kPartsNameSearchDialogId) {}
};

}  // namespace core
