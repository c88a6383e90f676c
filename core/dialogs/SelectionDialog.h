// Dialog 145 "図形選択", the figure-selection settings: a tabbed dialog
// with the pages 147 "図形選択" and 146 "図形制限". The caller fills the
// value fields from the edit setup, the user edits them in place, and the
// caller writes them back after OK. The start value tells the dialog what
// it was opened from (100 from the selection settings command, the edit
// mode from the drawing-method command).
//
// Not built yet: waits for the settings dialogs, which bring the template
// with its two pages. Until then the fields are edited through the class
// library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr uint32_t kSelectionDialogId = 145;

class CSelectionDialog : public CBxDialog {
 public:
  CSelectionDialog() : CBxDialog(kSelectionDialogId) {}

  int16_t m_start = 0;
  int16_t m_selectMode = 0;
  int32_t m_selectOneObject = 0;
  int16_t m_selectPriority = 0;
  int16_t m_selectAperture = 0;
  int16_t m_selectMovePlane = 0;
  int32_t m_selectRestriction = 0;
  int32_t m_selectRestrictionFigure = 0;
};

}  // namespace core
