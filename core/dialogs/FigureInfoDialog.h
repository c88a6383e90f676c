// Dialog 105 "付加情報の設定": the selected figure's name and additional
// information. It starts with the figure name and stores the name and
// the information itself when the user confirms.
//
// Not built yet: waits for the dialog's template, its controls and the
// store of the additional information. Until then it keeps the name it was
// given and ends with what the class library's dialog responder answers.
#pragma once

#include <string>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kFigureInfoDialogId = 105;

class CFigureInfoDialog : public CBxDialog {
 public:
  CFigureInfoDialog() : CBxDialog(kFigureInfoDialogId) {}

  std::u16string m_figureName;
};

}  // namespace core
