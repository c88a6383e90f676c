// Dialog 384 "道しるべ設定（変更）": a guidepost's text (check box
// "文字列(&C)" and its edit) and, behind "詳細(&D)...", the guidepost's
// font, arrow, line and character settings in an embedded dimension-line
// settings dialog run in its guidepost form. The request flag asks for the
// text of a guidepost being drawn (the input form, without the check box
// and the details). The detail flag is set when the embedded settings were
// confirmed. Destroying the dialog destroys the embedded one.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"
#include "DimensionLineDialog.h"
#include "shared/ScriptString.h"

namespace core {

inline constexpr UINT kGuidepostDialogId = 384;

class CGuidepostDialog : public CBxDialog {
 public:
  CGuidepostDialog() : CBxDialog(kGuidepostDialogId) {}

  int32_t m_request = 0;
  int32_t m_detail = 0;
  int32_t m_textOn = 1;
  shared::CScriptString m_text;
  CDimensionLineDialog m_settings;
};

}  // namespace core
