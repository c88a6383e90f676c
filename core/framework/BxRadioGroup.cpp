#include "BxRadioGroup.h"

#include <vector>

namespace {

constexpr WORD kRadioNoneChecked = 0xFFFF;

bool RadioStartsGroup(HWND control) {
  return (static_cast<DWORD>(::GetWindowLongW(control, GWL_STYLE)) & WS_GROUP) != 0;
}

bool IsRadioControl(HWND control) {
  return (::SendMessageW(control, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) != 0;
}

// The radio buttons of the group that starts at `first`, in order.
std::vector<HWND> RadioGroupOfWindows(HWND first) {
  std::vector<HWND> group;
  for (HWND control = first; control; control = ::GetWindow(control, GW_HWNDNEXT)) {
    if (control != first && RadioStartsGroup(control)) break;
    if (IsRadioControl(control)) group.push_back(control);
  }
  return group;
}

std::vector<HWND> RadioGroupOfItems(const CBxDialog& dialog, UINT firstId) {
  std::vector<HWND> group;
  const std::vector<BxDialogItemInfo>& items = dialog.Items();
  size_t at = 0;
  while (at < items.size() && items[at].id != firstId) ++at;
  for (size_t i = at; i < items.size(); ++i) {
    HWND control = items[i].window;
    if (!control) continue;
    if (i != at && RadioStartsGroup(control)) break;
    if (IsRadioControl(control)) group.push_back(control);
  }
  return group;
}

WORD CheckedRadio(const std::vector<HWND>& group) {
  WORD checked = kRadioNoneChecked;
  for (size_t i = 0; i < group.size(); ++i)
    if (::SendMessageW(group[i], BM_GETCHECK, 0, 0)) checked = static_cast<WORD>(i);
  return checked;
}

void CheckRadioAt(const std::vector<HWND>& group, WORD index) {
  for (size_t i = 0; i < group.size(); ++i)
    ::SendMessageW(group[i], BM_SETCHECK, static_cast<WORD>(i) == index ? 1 : 0, 0);
}

}  // namespace

WORD GetCheckedRadioIndexWnd(HWND first) {
  if (!first) return kRadioNoneChecked;
  return CheckedRadio(RadioGroupOfWindows(first));
}

void SetCheckedRadioIndexWnd(HWND first, WORD index) {
  if (first) CheckRadioAt(RadioGroupOfWindows(first), index);
}

WORD GetCheckedRadioIndex(const CBxDialog& dialog, UINT firstId) {
  return CheckedRadio(RadioGroupOfItems(dialog, firstId));
}

void CheckRadioInGroup(const CBxDialog& dialog, UINT firstId, WORD index) {
  CheckRadioAt(RadioGroupOfItems(dialog, firstId), index);
}
