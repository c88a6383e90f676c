/*
 * Edits one template group's name and folder and supplies the suggested name and folder for a new
 * one. Opening the dialog fills output_, either with suggestions or with a copy of input_, and
 * shows it in the two edit fields. OnOK reads the fields back, checks them and ends the dialog
 * only when both are accepted, so the caller reads Output() after IDOK alone. The list is only
 * searched for names here; the caller stores the result.
 */
#include <string>

#include "../app/CoreErrors.h"
#include "../app/RegistryKeys.h"
#include "../commondialogs/FolderSelection.h"
#include "../controls/BWEditText10.h"
#include "../controls/BuiltInCtrl.h"
#include "../framework/SettingsRoots.h"
#include "FileHelpers.h"
#include "TemplateGroupDialogs.h"
#include "win/Drives.h"

namespace core::filefront {

namespace {

constexpr char16_t kAddCaption[] = u"ﾃﾝﾌﾟﾚｰﾄｸﾞﾙｰﾌﾟの追加";
constexpr DWORD kAddHelp = 20283;
constexpr DWORD kChangeHelp = 20333;
constexpr char16_t kNewGroupPrefix[] = u"新規";

// Null when the control is absent or is not a BWEditText10; the callers check for it and then do
// nothing or answer an empty text.
BWEditText10* EditOf(HWND dialog, UINT id) {
  IBxCtrl* part = FindNativeControl(::GetDlgItem(dialog, static_cast<int>(id)));
  return part ? dynamic_cast<BWEditText10*>(part->Control()) : nullptr;
}

}  // namespace

// Counts up from 1 and takes the first free number, so gaps are filled: with "新規1" and "新規3" in
// the list the answer is "新規2".
std::u16string MakeNewGroupName(const TemplateGroupList& list) {
  for (int n = 1;; ++n) {
    std::u16string name = kNewGroupPrefix;
    for (char c : std::to_string(n)) name.push_back(static_cast<char16_t>(c));
    if (!list.ContainsName(name)) return name;
  }
}

std::u16string GetNewGroupDefaultFolder() {
  CBxCommonKey key;
  if (!key.Open(kCommonSetupFolderKey)) return {};
  std::u16string folder;
  if (key.ReadText(nullptr, u"DocumentDraviktemp", folder) != ERROR_SUCCESS) folder.clear();
  if (!folder.empty()) {
    std::string root;
    std::string multibyte;
    ToMultibyte(folder, &multibyte);
    DriveRootOf(multibyte, &root);
    // Not built yet: waits for the typed-data library's folder information
    // (its default folder), which a template folder on a CD-ROM drive or
    // an empty value falls back to; the folder stays empty meanwhile.
    if (GetDriveTypeA(root.c_str()) == DRIVE_CDROM) folder.clear();
  }
  if (!folder.empty()) AppendBackslash(folder);
  return folder;
}

void TemplateGroupEditDialog::Record::ExchangeField(uint16_t index, uint16_t type, int direction) {
  if (index == 1) {
    ExchangeLong(index, &used, type, direction);
  } else if (index == 2) {
    // The text passes through a CString in both directions, so the same lines serve loading and
    // saving; lastFolder is copied in before the exchange and back out after it.
    CString text(lastFolder);
    ExchangeText(index, &text, type, direction);
    lastFolder = text.str();
  }
}

TemplateGroupEditDialog::TemplateGroupEditDialog(bool addMode, const TemplateGroupList* list,
                                                 CWnd* parent)
    : CBxDialog(kTemplateGroupEditDialogId, parent), addMode_(addMode), list_(list) {}

std::u16string TemplateGroupEditDialog::EditText(UINT id) {
  BWEditText10* edit = EditOf(m_hWnd, id);
  return edit ? std::u16string(edit->Text().str()) : std::u16string();
}

void TemplateGroupEditDialog::SetEditText(UINT id, const std::u16string& text, int limit) {
  BWEditText10* edit = EditOf(m_hWnd, id);
  if (!edit) return;
  edit->Engine().SetMaxLength(limit);
  edit->SetText(text.c_str());
}

void TemplateGroupEditDialog::FocusName() {
  if (BWEditText10* edit = EditOf(m_hWnd, kNameEditId)) edit->Engine().SelectAll();
  if (CBxDlgItem* item = FindItem(kNameEditId)) item->SetFocus();
}

BOOL TemplateGroupEditDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  record_.Load();
  CenterWindow();
  // The record must be loaded by now, since a remembered folder takes precedence over the default
  // one for a new group.
  output_ = TemplateGroupRecord{};
  if (addMode_) {
    SetFieldText(output_.name, MakeNewGroupName(*list_));
    SetFieldText(output_.folder,
                 record_.lastFolder.empty() ? GetNewGroupDefaultFolder() : record_.lastFolder);
  } else {
    output_ = input_;
  }
  SetEditText(kNameEditId, std::u16string(FieldText(output_.name)), kNameLimit);
  SetEditText(kFolderEditId, std::u16string(FieldText(output_.folder)), kFolderLimit);
  if (addMode_) SetWindowTextW(m_hWnd, kAddCaption);
  SetItemHelpId(0xFFFF, addMode_ ? kAddHelp : kChangeHelp);
  FocusName();
  // FALSE tells Windows that the focus is already set; TRUE would move it away from the name
  // field.
  return FALSE;
}

void TemplateGroupEditDialog::OnOK() {
  std::u16string folder = EditText(kFolderEditId);
  // The backslash goes on before the comparison and the length check, so both see the folder as it
  // would be stored. A typed folder of 259 characters without one becomes 260 and is refused
  // below.
  AppendBackslash(folder);
  // An unchanged folder needs no storing, because in change mode output_ began as a copy of
  // input_. In add mode input_ is blank, so the folder shown is compared with an empty text.
  if (folder != FieldText(input_.folder)) {
    // The record's field holds 259 characters and the NUL: a longer folder
    // is refused here rather than stored cut short.
    if (folder.size() >= std::size(output_.folder)) {
      if (CBxDlgItem* item = FindItem(kFolderEditId)) item->SetFocus();
      return;
    }
    SetFieldText(output_.folder, folder);
    // Remembered before the name is checked, and saved when the window goes, so the folder is
    // offered for the next new group even if this dialog is cancelled after a refused name.
    record_.lastFolder = folder;
  }
  const std::u16string name = EditText(kNameEditId);
  if (name.empty()) {
    ReportError(kEmptyGroupName, 1, nullptr);
    FocusName();
    return;
  }
  // The group being changed is still in the list under its old name. Without this exception,
  // changing only the folder would be refused as a name already in use.
  const bool ownName = !addMode_ && name == FieldText(input_.name);
  if (!ownName && list_->ContainsName(name)) {
    ReportError(kGroupNameInUse, 1, nullptr);
    FocusName();
    return;
  }
  SetFieldText(output_.name, name);
  EndDialog(IDOK);
}

void TemplateGroupEditDialog::OnBrowse() {
  FolderSelectionRequest request;
  request.owner = m_hWnd;
  FolderSelection chosen;
  // Not built yet: the folder selection starts at Myhome, not at the typed
  // folder; it waits for a starting folder in the folder selection.
  if (RunFolderSelection(request, &chosen) != IDOK) return;
  // Only the edit field changes here; the path reaches output_ through OnOK, with the same checks
  // as a typed one.
  SetEditText(kFolderEditId, chosen.path, kFolderLimit);
}

LRESULT TemplateGroupEditDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && LOWORD(wParam) == kBrowseId) {
    OnBrowse();
    return 0;
  }
  // Saving happens here rather than in OnOK, so the record is written however the dialog ends. The
  // message still goes on to the base class.
  if (message == WM_DESTROY) {
    record_.used = 1;
    record_.Save();
  }
  return CBxDialog::WindowProc(message, wParam, lParam);
}

}  // namespace core::filefront
