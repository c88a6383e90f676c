// Dialog 293 "結合": how the join mode joins two lines: plainly
// ("通常(&N)"), with a chamfer ("面取(&C)") or rounded ("丸め(&R)"), with
// the chamfer's two cut lengths and the rounding radius in the document's
// coordinate unit, shown within their limits. Out: the mode, the lengths
// and a changed switch for each length.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include <array>
#include <cstdint>

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kJoinOptionsDialogId = 293;

class CJoinOptionsDialog : public CBxDialog {
 public:
  CJoinOptionsDialog() : CBxDialog(kJoinOptionsDialogId) {}

  // In: the limits of the lengths.
  double m_lowerLimit = 0;
  double m_upperLimit = 0;
  // In and out: FilletMode, FilletLen1 to FilletLen3.
  int16_t m_filletMode = 0;
  std::array<double, 3> m_lengths{};
  // Out: which lengths the user changed.
  std::array<bool, 3> m_lengthChanged{};
};

}  // namespace core
