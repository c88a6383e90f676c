// Dialog 303 "寸法値変更", the change of a dimension value: how the value
// is entered (radio buttons "自動入力(&Z)" and "手入力(&T)") and the text
// entered ("入力文字列(&E)"). The caller sets both before the run and reads
// them after OK. Built with no parent window.
//
// It holds the value fields and the modal run.
// Not built yet: waits for the figure editing dialogs, which bring the
// template with its controls.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"
#include "zidu/ZString.h"

namespace core {

inline constexpr UINT kMeasureValueDialogId = 303;

class CMeasureValueDialog : public CBxDialog {
 public:
  CMeasureValueDialog() : CBxDialog(kMeasureValueDialogId, nullptr) {}

  int16_t m_inputMethod = 0;
  CString m_text;
};

}  // namespace core
