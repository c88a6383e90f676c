// Dialog 140 "幅を付けて塗りつぶす": the width of a fill with a width, in
// the document's coordinate unit, shown beside its limits. Out: the width
// and whether the user changed it.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the values are edited through the class library's dialog responder.
#pragma once

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kFillWidthDialogId = 140;

class CFillWidthDialog : public CBxDialog {
 public:
  CFillWidthDialog() : CBxDialog(kFillWidthDialogId) {}

  // In: the limits.
  double m_lowerLimit = 0;
  double m_upperLimit = 0;
  // In and out.
  double m_width = 0;
  // Out.
  bool m_widthChanged = false;
};

}  // namespace core
