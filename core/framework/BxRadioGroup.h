// Radio-button groups of dialogs: which button of a group is checked, and
// checking one of them.
#pragma once

#include "BxDialog.h"

// Radio-button groups. A group runs from its first control to the one
// before the next control with WS_GROUP (the first is always looked at);
// only controls answering DLGC_RADIOBUTTON count. The getters answer the
// 0-based index of the last checked radio button, 0xFFFF when none is; the
// setters check the radio button at the index and clear the others.
WORD GetCheckedRadioIndexWnd(HWND first);
void SetCheckedRadioIndexWnd(HWND first, WORD index);
// The same over a dialog's items in template order, from the item with
// the control id firstId, windowed and windowless items alike.
WORD GetCheckedRadioIndex(const CBxDialog& dialog, UINT firstId);
void CheckRadioInGroup(const CBxDialog& dialog, UINT firstId, WORD index);
