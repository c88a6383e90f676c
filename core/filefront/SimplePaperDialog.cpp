/*
 * Shows the fixed paper names in a list and answers the focused one by index and name. Rows are
 * inserted in array order, so a row number is also the index into the names. OK, a double click
 * and Enter all end in OnOK, which takes the focused row, while the cancel button closes the
 * dialog past it.
 */
#include "SimplePaperDialog.h"

#include "../framework/BxDlgItem.h"
#include "win/Input.h"
#include "win/ListControls.h"
#include "win/Notify.h"

namespace core {

namespace {

constexpr DWORD kSimplePaperHelpId = 20277;
constexpr char16_t kNameBreak = u'・';

// The name as the list shows it: a line break in place of "・".
std::u16string ListText(const char16_t* name) {
  // Works on a copy: "A4 単票・縦方向" becomes "A4 単票" above "縦方向".
  std::u16string text = name;
  for (char16_t& c : text)
    if (c == kNameBreak) c = u'\n';
  return text;
}

}  // namespace

HWND CSimplePaperDialog::List() const {
  CBxDlgItem* list = FindItem(kPaperList);
  return list ? list->GetSafeHwnd() : nullptr;
}

BOOL CSimplePaperDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  const HWND list = List();
  if (list) {
    for (size_t i = 0; i < kSimplePaperCount; ++i) {
      std::u16string text = ListText(kSimplePaperNames[i]);
      LVITEMW item{};
      item.mask = LVIF_TEXT;
      item.iItem = static_cast<int>(i);
      // pszText wants a writable buffer, so the text is a local that outlives the message.
      item.pszText = text.data();
      SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    LVITEMW first{};
    first.state = LVIS_FOCUSED | LVIS_SELECTED;
    first.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
    SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&first));
    SendMessageW(list, LVM_ENSUREVISIBLE, 0, FALSE);
    ::SetFocus(list);
  }
  values.paperName.clear();
  SetItemHelpId(kDialogSelf, kSimplePaperHelpId);
  // FALSE keeps the focus set on the list; with TRUE the dialog manager would move it to its
  // default control.
  return FALSE;
}

void CSimplePaperDialog::OnOK() {
  const HWND list = List();
  // Starting at -1 makes the search include row 0; no focused row gives -1.
  const LRESULT focused = list ? SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1),
                                              MAKELPARAM(LVNI_FOCUSED, 0))
                               : -1;
  const bool known = focused >= 0 && static_cast<size_t>(focused) < kSimplePaperCount;
  values.paperIndex = known ? static_cast<int32_t>(focused) : -1;
  values.paperName = known ? kSimplePaperNames[static_cast<size_t>(focused)] : u"";
  CBxDialog::OnOK();
}

LRESULT CSimplePaperDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && LOWORD(wParam) == kCancelButton && HIWORD(wParam) == BN_CLICKED) {
    // Calls the base class directly, because this class's OnOK would take the focused paper.
    CBxDialog::OnOK();
    return 0;
  }
  if (message == WM_NOTIFY && wParam == kPaperList) {
    const auto* header = reinterpret_cast<const NMHDR*>(lParam);
    // The cast to the key structure is evaluated only for LVN_KEYDOWN, the notification that
    // carries it.
    const bool enter = header->code == LVN_KEYDOWN &&
                       reinterpret_cast<const NMLVKEYDOWN*>(lParam)->wVKey == VK_RETURN;
    if (header->code == NM_DBLCLK || enter) {
      OnOK();
      return 0;
    }
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

}  // namespace core
