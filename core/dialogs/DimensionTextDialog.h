// Dialog 268 "寸法線文字列": the value text of a dimension line being
// drawn with manual value entry (edit "手入力文字列(&E)"). After OK it
// holds the entered text.
//
// Not built yet: waits for the dialog's template and its edit. Until then
// the text is entered through the class library's dialog responder.
#pragma once

#include "../framework/BxDialog.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr UINT kDimensionTextDialogId = 268;

class CDimensionTextDialog : public CBxDialog {
 public:
  CDimensionTextDialog() : CBxDialog(kDimensionTextDialogId) {}

  shared::CScriptString m_text;
};

}  // namespace core
