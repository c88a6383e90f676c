// Dialog 129 "ﾋﾞｭｰの登録": the name under which the current view of the
// pane is registered, and whether a recall of it restores the shown region
// ("領域(&A)"), the planes ("ﾌﾟﾚｰﾝ(&P)") and the background pages
// ("背景ﾍﾟｰｼﾞ(&M)"). The caller reads the four values after OK.
//
// Not built yet: waits for the dialog's template and controls. Until then
// the values are entered through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr UINT kViewRegisterDialogId = 129;

class CViewRegisterDialog : public CBxDialog {
 public:
  CViewRegisterDialog() : CBxDialog(kViewRegisterDialogId) {}

  shared::CScriptString m_name;
  // The three switches, 0 off; the view list's own defaults are on.
  int16_t m_recallRegion = 1;
  int16_t m_recallPlane = 1;
  int16_t m_recallBackPage = 1;
};

}  // namespace core
