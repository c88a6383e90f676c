// Dialog 256 "ｽｹｰﾙｶﾞｲﾄﾞの設定": the current pane's scale guide: whether it
// is shown, its line style and colour, and snapping to it, in and out.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kScaleGuideDialogId = 256;

class CScaleGuideDialog : public CBxDialog {
 public:
  CScaleGuideDialog() : CBxDialog(kScaleGuideDialogId) {}

  bool m_displayScaleGuide = false;
  int16_t m_lineStyle = 0;
  int32_t m_color = 0;
  bool m_snapScaleGuide = false;
};

}  // namespace core
