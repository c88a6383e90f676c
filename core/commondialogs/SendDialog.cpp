/*
 * Runs the send dialog: it fills the target and format lists, reads the choices back when OK is
 * pressed, and passes the finished file on to the target list. A caller adds formats and starting
 * choices, calls Prepare, runs DoModal, and calls Send afterwards, because Send relies on the
 * target index that OnOK stores. A row's position in the list control is also its index in the
 * target list, so both must keep the same order.
 */
#include "SendDialog.h"

#include <algorithm>

#include "win/Dialog.h"
#include "win/Font.h"
#include "win/ListControls.h"
#include "win/Windows.h"

IMPLEMENT_DYNAMIC(CSendDialog, CBxDialog)

CSendDialog::CSendDialog(CSendToList* targets, CWnd* parent)
    : CBxDialog(kTemplateId, parent),
      owned_(targets ? nullptr : std::make_unique<CSendToList>()),
      targets_(targets ? targets : owned_.get()) {}

CSendDialog::~CSendDialog() = default;

// Marks the dialog as runnable whatever the result, so the caller tests for 0 itself before
// running it.
int CSendDialog::Prepare() {
  const int result = targets_->EnumerationResult();
  prepared_ = true;
  return result;
}

// Without a preceding Prepare no window is created and the caller gets -1, the framework's value
// for a dialog that could not run.
INT_PTR CSendDialog::DoModal() { return prepared_ ? CBxDialog::DoModal() : -1; }

// Appends, so repeated calls add up; the order of adding gives the positions that the format index
// counts.
void CSendDialog::AddFormats(const std::vector<std::u16string>& formats) {
  formats_.insert(formats_.end(), formats.begin(), formats.end());
}

void CSendDialog::SetTargetName(const char16_t* name) {
  if (name) targetName_ = name;
}

int CSendDialog::Send(const std::string& file, const char* commandPrefix, bool newDocument) {
  return targets_->Send(targetIndex_, file, commandPrefix, newDocument);
}

BOOL CSendDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  FillTargets();
  HWND combo = ::GetDlgItem(m_hWnd, kFormatListId);
  for (const std::u16string& format : formats_)
    ::SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(format.c_str()));
  // An index outside the formats, such as the initial -1, leaves the combo box without a
  // selection.
  if (formatIndex_ >= 0 && formatIndex_ < static_cast<int>(formats_.size()))
    ::SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(formatIndex_), 0);
  // The radio buttons are the framework's items, reached through them.
  if (CBxDlgItem* whole = FindItem(kWholeId))
    whole->SendMessage(BM_SETCHECK, rangeMode_ == 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  if (CBxDlgItem* range = FindItem(kRangeId))
    range->SendMessage(BM_SETCHECK, rangeMode_ != 0 ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

void CSendDialog::FillTargets() {
  HWND list = ::GetDlgItem(m_hWnd, kTargetListId);
  if (!list) return;
  // The view type is a value within LVS_TYPEMASK, not a set of independent flags, so the old type
  // is cleared before report view is set.
  const LONG style = ::GetWindowLongW(list, GWL_STYLE);
  ::SetWindowLongW(list, GWL_STYLE,
                   static_cast<LONG>((style & ~LVS_TYPEMASK) | LVS_REPORT | LVS_SINGLESEL |
                                     LVS_NOCOLUMNHEADER));
  std::vector<std::u16string> names;
  targets_->GetNames(&names);
  // The column is as wide as the widest name in the list's own font.
  int widest = 0;
  HDC dc = ::GetDC(list);
  // Extents are measured in the font selected into the device context, so the list's font goes in
  // first and the old one is put back before the release.
  HGDIOBJ old = ::SelectObject(dc, reinterpret_cast<HGDIOBJ>(::SendMessageW(list, WM_GETFONT, 0, 0)));
  for (const std::u16string& name : names) {
    SIZE size{};
    if (::GetTextExtentPoint32W(dc, name.c_str(), static_cast<int>(name.size()), &size))
      widest = std::max(widest, static_cast<int>(size.cx));
  }
  ::SelectObject(dc, old);
  ::ReleaseDC(list, dc);
  LVCOLUMNW column{};
  column.mask = LVCF_WIDTH;
  column.cx = widest + kColumnMargin;
  ::SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
  int chosen = -1;
  for (size_t i = 0; i < names.size(); ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(i);
    item.pszText = const_cast<LPWSTR>(names[i].c_str());
    ::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    // The first of several equal names wins.
    if (chosen < 0 && names[i] == targetName_) chosen = static_cast<int>(i);
  }
  // An empty name, or one no target has, selects the first row.
  if (chosen < 0 && !names.empty()) chosen = 0;
  if (chosen < 0) return;
  LVITEMW state{};
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(chosen),
                 reinterpret_cast<LPARAM>(&state));
}

void CSendDialog::OnOK() {
  HWND list = ::GetDlgItem(m_hWnd, kTargetListId);
  // Searching from -1 starts before the first row; the answer is the focused row, or -1 when there
  // is none, which CSendToList::Send refuses.
  targetIndex_ = static_cast<int>(
      ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
  std::vector<std::u16string> names;
  targets_->GetNames(&names);
  targetName_ = targetIndex_ >= 0 && targetIndex_ < static_cast<int>(names.size())
                    ? names[static_cast<size_t>(targetIndex_)]
                    : std::u16string();
  formatIndex_ = static_cast<int>(::SendDlgItemMessageW(m_hWnd, kFormatListId, CB_GETCURSEL, 0, 0));
  CBxDlgItem* range = FindItem(kRangeId);
  // A missing range button counts as sending the whole document.
  rangeMode_ = range && range->SendMessage(BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
  CBxDialog::OnOK();
}
