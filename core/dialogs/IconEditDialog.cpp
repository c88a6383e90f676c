/*
 * Connects the buttons of the icon editor to its pattern control. OnInitDialog sets the starting
 * checks; after that WindowProc turns clicks into property values, which SetControlNumber passes
 * to the control if it is found. Button states are read and set through dialog items, while the
 * control is found through its window.
 */
#include "IconEditDialog.h"

#include "../controls/BWIconPatternEdit10.h"
#include "../controls/BuiltInCtrl.h"
#include "../framework/BxDlgItem.h"
#include "win/Dialog.h"

namespace core {

BOOL CIconEditDialog::OnInitDialog() {
  const BOOL result = CBxDialog::OnInitDialog();
  // The dialog's buttons may be windowless items: they are reached
  // through the dialog's items, not through windows.
  for (UINT id = kIconToolButtonFirst; id <= kIconRightEraseButton; ++id) {
    // The loop needs the tool and erase ids to be consecutive, 4176 to 4185; an id without an item
    // is skipped.
    if (CBxDlgItem* item = FindItem(id)) {
      item->SendMessage(BM_SETCHECK, id == kIconToolButtonFirst ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
  return result;
}

bool CIconEditDialog::IsChecked(UINT id) const {
  CBxDlgItem* item = FindItem(id);
  return item && item->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void CIconEditDialog::SetControlNumber(DISPID id, LONG value) {
  if (IBxCtrl* part = FindNativeControl(::GetDlgItem(GetSafeHwnd(), kIconPatternControlId))) {
    part->SetProperty(id, VT_I4, value);
  }
}

LRESULT CIconEditDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
    const UINT id = LOWORD(wParam);
    if (id >= kIconToolButtonFirst && id < kIconToolButtonFirst + kIconToolButtonCount) {
      // The tool number is the distance from the first button: 4178 gives 2, the ellipse.
      SetControlNumber(kIconEditTool, static_cast<LONG>(id - kIconToolButtonFirst));
    } else if (id == kIconLeftEraseButton || id == kIconRightEraseButton) {
      SetControlNumber(id == kIconLeftEraseButton ? kIconEditLeftErase : kIconEditRightErase,
                       IsChecked(id) ? 1 : 0);
    }
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

}  // namespace core
