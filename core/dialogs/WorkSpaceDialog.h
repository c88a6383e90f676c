// Dialog 284 "ﾜｰｸｽﾍﾟｰｽの設定": the document's work space around the page,
// its four lengths in millimetres, in and out. A length is written back
// only when the user edited it (m_changed, 0 when the dialog opens).
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kWorkSpaceDialogId = 284;

class CWorkSpaceDialog : public CBxDialog {
 public:
  // The bits of m_changed.
  static constexpr uint32_t kTopChanged = 1;
  static constexpr uint32_t kBottomChanged = 2;
  static constexpr uint32_t kLeftChanged = 4;
  static constexpr uint32_t kRightChanged = 8;

  CWorkSpaceDialog() : CBxDialog(kWorkSpaceDialogId) {}

  double m_top = 0;
  double m_bottom = 0;
  double m_left = 0;
  double m_right = 0;
  uint32_t m_changed = 0;
};

}  // namespace core
