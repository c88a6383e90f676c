/*
 * Runs two password prompts: one tests what is typed against a protected file, the other compares
 * it with a password already given. Both prepare the same edit when they start, and on OK they
 * read it as code page text, refuse an empty or wrong entry with a message each, and reach the
 * base class's OnOK only once the entry is accepted. AskDocumentPassword asks IsProtected before
 * DoModal, so an unprotected file brings up no dialog; the protection found then also decides
 * which test Accepts uses.
 */
#include "DocumentPasswordDialog.h"

#include "../framework/AliasWnd.h"
#include "../framework/BxFileInfo.h"
#include "FileAccess.h"
#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "ShortenTextToWidth.h"
#include "win/Text.h"

namespace {

constexpr int kOneButton = 1;
constexpr UINT kEditId = CPasswordDialog::kPasswordEditId;

// The edit: a wrapper bound to the dialog's window of it.
class PasswordEdit {
 public:
  explicit PasswordEdit(HWND dialog) {
    edit_.BindControlWindow(::GetDlgItem(dialog, static_cast<int>(kEditId)));
  }
  CBxAliasWnd* operator->() { return &edit_; }

 private:
  CBxAliasWnd edit_;
};

// The edit shows "*" for each character and takes at most limit.
void PrepareEdit(HWND dialog, int limit) {
  PasswordEdit edit(dialog);
  edit->SetEditPasswordCharDirect(u'*');
  edit->SetEditLongDirect(limit);
}

// The entry in the system code page.
std::string Entry(HWND dialog) {
  PasswordEdit edit(dialog);
  return win::WideToAnsiLenient(std::u16string(static_cast<LPCWSTR>(edit->GetEditTextDirect())));
}

// A refused entry: the edit is emptied and takes the focus.
void EmptyEdit(CBxDialog& dialog) {
  PasswordEdit(dialog.GetSafeHwnd())->SetEditTextDirect(u"");
  if (CBxDlgItem* item = dialog.FindItem(kEditId)) item->SetFocus();
}

void ShowMessage(uint32_t id) {
  core::messages::ShowMessageBox(id, nullptr, kOneButton, 0, 0, nullptr);
}

bool IsControlFileProtected(int protection) { return protection == 2; }

std::string PathOf(const CBxFileInfo& file) {
  return win::WideToAnsiLenient(std::u16string(static_cast<LPCWSTR>(file.Path())));
}

}  // namespace

CPasswordDialog::CPasswordDialog(const char* path, CWnd* parent) : CBxDialog(kTemplateId, parent) {
  CBxFileInfo* info = core::files::GetFreeFileInfo();
  // With share mode 1 a plain success comes back as 0 even for a read-only file, since OpenOnce
  // answers -1 only for share mode 0.
  if (info && path &&
      core::files::OpenFileItem(info, path, 0, 1, 1, nullptr, false, false) == 0) {
    file_ = info;
    ownsFile_ = true;
  }
}

CPasswordDialog::CPasswordDialog(CBxFileInfo* file, CWnd* parent)
    : CBxDialog(kTemplateId, parent), file_(file) {}

CPasswordDialog::~CPasswordDialog() {
  // The object belongs to the pool in FileAccess, so it is closed and not deleted.
  if (ownsFile_) file_->Close();
}

BOOL CPasswordDialog::IsProtected() {
  if (protection_ == -1) protection_ = file_ ? core::files::CheckItemPassword(file_) : 0;
  return protection_ == 1 || protection_ == 2;
}

int CPasswordDialog::MaxLength() const {
  if (!file_) return kMaxPasswordLength;
  const std::string path = PathOf(*file_);
  std::string extension = core::paths::GetExtension(path);
  // Setting bit 0x20 lowers ASCII letters: 'B' (0x42) becomes 'b' (0x62), so "BXW" matches as
  // well.
  for (char& c : extension) c = static_cast<char>(c | 0x20);
  return extension == "bxw" ? kMaxControlFilePasswordLength : kMaxPasswordLength;
}

BOOL CPasswordDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  PrepareEdit(m_hWnd, MaxLength());
  if (CBxDlgItem* label = FindItem(kNameLabelId); label && !hideName) {
    RECT r{};
    label->GetItemRect(&r);
    const std::u16string name =
        !displayName.empty() ? win::AnsiToWideLenient(displayName)
        : file_             ? std::u16string(static_cast<LPCWSTR>(file_->Path()))
                            : std::u16string();
    label->SetWindowText(core::ShortenPathToWidth(name, r.right - r.left).c_str());
  }
  if (CBxDlgItem* item = FindItem(kEditId)) item->SetFocus();
  // FALSE tells Windows that the focus is already set; with TRUE it would move it to the first
  // control of the dialog.
  return FALSE;
}

bool CPasswordDialog::Accepts(const std::string& entry) {
  if (!file_) return false;
  // Called for its effect: it fills protection_, which would still be -1 if nobody had asked
  // before.
  IsProtected();
  if (IsControlFileProtected(protection_)) {
    const std::string path = PathOf(*file_);
    // Only 0 accepts; -1 is a mismatch and 1 a file that cannot be tested, and both are refused.
    return core::files::CheckFilePassword(path, entry.c_str()) == 0;
  }
  return file_->CheckPassword(CBxWString(win::AnsiToWideLenient(entry).c_str())) == 1;
}

void CPasswordDialog::OnOK() {
  const std::string entry = Entry(m_hWnd);
  if (entry.empty()) {
    ShowMessage(kEmptyPasswordMessage);
    if (CBxDlgItem* item = FindItem(kEditId)) item->SetFocus();
    return;
  }
  if (!Accepts(entry)) {
    ShowMessage(kWrongPasswordMessage);
    EmptyEdit(*this);
    return;
  }
  // Set only after the test, so Password() stays empty when the user cancels.
  password_ = entry;
  CBxDialog::OnOK();
}

// A null password is kept as an empty one, which no entry can match, because OnOK refuses an empty
// entry first.
CConfirmPasswordDialog::CConfirmPasswordDialog(const char* password, CWnd* parent)
    : CBxDialog(kTemplateId, parent), password_(password ? password : "") {}

BOOL CConfirmPasswordDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  PrepareEdit(m_hWnd, CPasswordDialog::kMaxPasswordLength);
  if (CBxDlgItem* item = FindItem(kEditId)) item->SetFocus();
  return FALSE;
}

void CConfirmPasswordDialog::OnOK() {
  const std::string entry = Entry(m_hWnd);
  if (entry.empty()) {
    ShowMessage(CPasswordDialog::kEmptyPasswordMessage);
    if (CBxDlgItem* item = FindItem(kEditId)) item->SetFocus();
    return;
  }
  // Byte for byte: a password differing only in letter case is another.
  if (entry != password_) {
    ShowMessage(CPasswordDialog::kWrongPasswordMessage);
    EmptyEdit(*this);
    return;
  }
  CBxDialog::OnOK();
}

namespace core::files {

PasswordAnswer AskDocumentPassword(CBxFileInfo* file, CWnd* parent, std::string* password) {
  // Emptied before anything else, so the answers other than kAccepted leave no old text behind;
  // password must not be null.
  password->clear();
  CPasswordDialog dialog(file, parent);
  if (!dialog.IsProtected()) return PasswordAnswer::kNotProtected;
  if (dialog.DoModal() != IDOK) return PasswordAnswer::kCancelled;
  *password = dialog.Password();
  return PasswordAnswer::kAccepted;
}

}  // namespace core::files
