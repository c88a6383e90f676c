// Dialog 208 "参照図形登録": registers the selected figures as a reference
// figure of the document. The caller gives its mode (1) and whether the
// centre is picked with the mouse; the dialog ends with its pick field set
// when the user wants to pick the centre with the mouse.
//
// Not built yet: waits for the dialog's template and its parts control;
// until then the class library's dialog responder answers for the user.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kRefFigureRegistrationDialogId = 208;

class CRefFigureRegistrationDialog : public CBxDialog {
 public:
  CRefFigureRegistrationDialog() : CBxDialog(kRefFigureRegistrationDialogId) {}

  int32_t m_mode = 1;
  int32_t m_pickWithMouse = 0;
};

}  // namespace core
