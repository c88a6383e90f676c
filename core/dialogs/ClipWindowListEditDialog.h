// Dialog 383 "クリップウィンドウ一覧編集": edits the list of the parts in the
// clip window's stock parts file; its caller exchanges no values with it.
//
// Not built yet: waits for the dialog's template and its parts control.
#pragma once

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kClipWindowListEditDialogId = 383;

class CClipWindowListEditDialog : public CBxDialog {
 public:
  CClipWindowListEditDialog() : CBxDialog(kClipWindowListEditDialogId) {}
};

}  // namespace core
