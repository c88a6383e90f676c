// Dialog 262 "図形登録": registers the selected figures as a reference
// figure from the reference-figure editing window. The caller gives
// whether the centre is picked with the mouse; the dialog ends with 100
// (its mouse-position button, its pick field set) or with 1 after the
// registration, holding the new figure's number.
//
// Not built yet: waits for the dialog's template and its parts control;
// until then the class library's dialog responder answers for the user.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kFigureRegistrationDialogId = 262;

class CFigureRegistrationDialog : public CBxDialog {
 public:
  CFigureRegistrationDialog() : CBxDialog(kFigureRegistrationDialogId) {}

  static constexpr INT_PTR kMousePositionButton = 100;

  int32_t m_pickWithMouse = 0;
  int32_t m_figureNumber = 0;
};

}  // namespace core
