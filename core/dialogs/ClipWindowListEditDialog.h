// Dialog 383 "クリップウィンドウ一覧編集": edits the list of the parts in the
// clip window's stock parts file. Its button "呼び出し(&C)" ends it as
// cancelled with the number of the part to call into the drawing, which
// its caller then pastes.
//
// Not built yet: waits for the dialog's template and its parts control.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kClipWindowListEditDialogId = 383;

class CClipWindowListEditDialog : public CBxDialog {
 public:
  CClipWindowListEditDialog() : CBxDialog(kClipWindowListEditDialogId) {}

  // The part of the stock parts file called with "呼び出し(&C)"; 0 when
  // the dialog ended otherwise.
  int16_t m_calledPart = 0;
};

}  // namespace core
