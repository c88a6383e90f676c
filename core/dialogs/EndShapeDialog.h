// Dialog 115 "端点形状": the end shape of the selected figures' lines. Out:
// the switch "端点(&E)" with the chosen cap (butt, round or projecting
// square) and the switch "接続(&J)" with the chosen join (miter, round or
// bevel); a switch left off leaves that shape of the figures as it is.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kEndShapeDialogId = 115;

class CEndShapeDialog : public CBxDialog {
 public:
  CEndShapeDialog() : CBxDialog(kEndShapeDialogId) {}

  int16_t m_capSwitch = 0;
  int16_t m_cap = 0;
  int16_t m_joinSwitch = 0;
  int16_t m_join = 0;
};

}  // namespace core
