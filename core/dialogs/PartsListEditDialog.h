// Dialog 187 "部品一覧編集": the user edits the list of the parts in a
// parts file. The caller gives its mode (1 the parts list); the dialog
// ends with 2 after a change of the list.
//
// Not built yet: waits for the dialog's template and its parts control;
// until then the class library's dialog responder answers for the user.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kPartsListEditDialogId = 187;

class CPartsListEditDialog : public CBxDialog {
 public:
  CPartsListEditDialog() : CBxDialog(kPartsListEditDialogId) {}

  int32_t m_mode = 1;
};

}  // namespace core
