// Dialog 260 "図形番号変更": changes the number of a reference figure; it
// works on the document itself and its caller exchanges no values with it.
//
// Not built yet: waits for the dialog's template and its parts control.
#pragma once

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kFigureNumberChangeDialogId = 260;

class CFigureNumberChangeDialog : public CBxDialog {
 public:
  CFigureNumberChangeDialog() : CBxDialog(kFigureNumberChangeDialogId) {}
};

}  // namespace core
