// Dialog 272 "参照図形一覧編集": the user edits the list of the document's
// reference figures. The caller gives its mode (2 the reference figures);
// the dialog ends with 2 after a change of the list.
//
// Not built yet: waits for the dialog's template and its parts control;
// until then the class library's dialog responder answers for the user.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kRefFigureListEditDialogId = 272;

class CRefFigureListEditDialog : public CBxDialog {
 public:
  CRefFigureListEditDialog() : CBxDialog(kRefFigureListEditDialogId) {}

  int32_t m_mode = 2;
};

}  // namespace core
