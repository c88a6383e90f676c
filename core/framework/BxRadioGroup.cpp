/*
 * Reads and sets the checked button of a radio group, over child windows or over dialog items.
 * Each public function gathers the group's radio buttons into a vector and hands it to a template,
 * which reaches them through the SendTo overload for the element type. Nothing is kept between
 * calls, so an index counts the group as it stands at that call.
 */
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
    // The start control usually carries WS_GROUP itself, so only a later one ends the group.
    if (control != first && RadioStartsGroup(control)) break;
    if (IsRadioControl(control)) group.push_back(control);
  }
  return group;
}

// The same over a dialog's items, windowed or windowless alike.
std::vector<CBxDlgItem*> RadioGroupOfItems(const CBxDialog& dialog, UINT firstId) {
  std::vector<CBxDlgItem*> group;
  const std::vector<CBxDlgItem*> items = dialog.Items();
  // An id that is not found leaves at equal to the size, so the group comes out empty: the getter
  // then answers 0xFFFF and the setter does nothing.
  size_t at = 0;
  while (at < items.size() && items[at]->Id() != firstId) ++at;
  for (size_t i = at; i < items.size(); ++i) {
    CBxDlgItem* item = items[i];
    if (i != at && (item->Style() & WS_GROUP)) break;
    if (item->DlgCode() & DLGC_RADIOBUTTON) group.push_back(item);
  }
  return group;
}

LRESULT SendTo(HWND control, UINT message, WPARAM wParam) {
  return ::SendMessageW(control, message, wParam, 0);
}
LRESULT SendTo(CBxDlgItem* item, UINT message, WPARAM wParam) {
  return item->SendMessage(message, wParam, 0);
}

// The loop runs to the end, so the last checked button wins: with the buttons at 1 and 3 checked
// the answer is 3.
template <typename Control>
WORD CheckedRadio(const std::vector<Control>& group) {
  WORD checked = kRadioNoneChecked;
  for (size_t i = 0; i < group.size(); ++i)
    if (SendTo(group[i], BM_GETCHECK, 0)) checked = static_cast<WORD>(i);
  return checked;
}

// An index beyond the group matches no button and so clears them all. The index counts radio
// buttons only: in label, radio, edit, radio, the second radio is 1.
template <typename Control>
void CheckRadioAt(const std::vector<Control>& group, WORD index) {
  for (size_t i = 0; i < group.size(); ++i)
    SendTo(group[i], BM_SETCHECK, static_cast<WORD>(i) == index ? 1 : 0);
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
