// Dialog 104 "等分割": how the selected figures are divided equally: cut
// ("切断(&D)") or marks placed ("ﾏｰｸ配置(&M)"), the number of parts (2 to
// 100), marks at both ends, and the marks' kind, size and colour (-1: the
// figures' colours are mixed), in and out.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kDivideDialogId = 104;
// The mark colour of figures whose colours differ.
inline constexpr int32_t kMixedMarkColor = -1;

class CDivideDialog : public CBxDialog {
 public:
  CDivideDialog() : CBxDialog(kDivideDialogId) {}

  int16_t m_divideMode = 0;
  int16_t m_divideCount = 0;
  bool m_divideSideMark = false;
  int16_t m_divideMarkKind = 0;
  int16_t m_divideMarkSize = 0;
  int32_t m_divideMarkColor = 0;
};

}  // namespace core
