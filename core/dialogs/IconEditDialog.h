// Dialog 31048 "ｱｲｺﾝ編集": the icon pattern control (4175) with the buttons
// that choose its tool, one per tool, and whether the left and the right
// mouse button erase cells instead of painting them.
#pragma once

#include "../framework/BxDialog.h"

namespace core {

inline constexpr UINT kIconEditDialogId = 31048;
inline constexpr UINT kIconPatternControlId = 4175;
// The tool buttons: pencil, line, ellipse, filled ellipse, rectangle,
// filled rectangle, flood fill and colour replacement (tools 0 to 7).
inline constexpr UINT kIconToolButtonFirst = 4176;
inline constexpr UINT kIconToolButtonCount = 8;
inline constexpr UINT kIconLeftEraseButton = 4184;
inline constexpr UINT kIconRightEraseButton = 4185;

class CIconEditDialog : public CBxDialog {
 public:
  CIconEditDialog() : CBxDialog(kIconEditDialogId) {}
  // The pencil's button checked and both erase boxes clear, as the
  // pattern control starts.
  BOOL OnInitDialog() override;
  // A click on a tool button sets the control's tool; a click on an erase
  // box its button's erase switch.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Whether the dialog's button (a tool button or an erase box) is
  // checked.
  bool IsChecked(UINT id) const;

 private:
  void SetControlNumber(DISPID id, LONG value);
};

}  // namespace core
