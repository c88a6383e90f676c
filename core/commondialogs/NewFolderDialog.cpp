#include "NewFolderDialog.h"

#include <optional>

#include "FileAccess.h"
#include "MessageBoxes.h"
#include "PathUtilities.h"
#include "ShortenTextToWidth.h"
#include "win/Text.h"

namespace {

constexpr int kOneButton = 1;
// Nothing is at the path: the name is free for the new folder.
constexpr int kNothingThere = -101;
// A folder of that name exists.
constexpr int kAlreadyThere = -2;
// The longest path the folder may get, in bytes of the system code page.
constexpr size_t kLongestPath = MAX_PATH - 1;

}  // namespace

CNewFolderDialog::CNewFolderDialog(const char* folder, BOOL nameOnly, CWnd* owner)
    : CBxDialog(kTemplateId, owner), folder_(folder ? folder : ""), nameOnly_(nameOnly != FALSE) {}

uint32_t CNewFolderDialog::MessageOfTestResult(int result) {
  switch (result) {
    case 0:
    case kNothingThere:
      return 0;
    case -7:
      return 0x0401038F;
    case -5:
    case -1:
      return 0x0401038E;
    case -2:
      return 0x0401038D;
    default:
      break;
  }
  // The drive, path and access failures say what opening says of them.
  if ((result <= -103 && result >= -108) || result == -4) {
    return core::files::GetOpenErrorMessage(result);
  }
  return kBadNameMessage;
}

BOOL CNewFolderDialog::OnInitDialog() {
  CBxDialog::OnInitDialog();
  if (CBxDlgItem* label = FindItem(kFolderLabelId)) {
    RECT r{};
    label->GetItemRect(&r);
    label->SetWindowText(
        core::ShortenPathToWidth(win::AnsiToWideLenient(folder_), r.right - r.left).c_str());
  }
  FocusName();
  return FALSE;
}

void CNewFolderDialog::FocusName() {
  if (CBxDlgItem* edit = FindItem(kNameEditId)) edit->SetFocus();
}

void CNewFolderDialog::OnOK() {
  CBxDlgItem* edit = FindItem(kNameEditId);
  const std::optional<std::string> typed =
      edit ? win::WideToAnsi(edit->GetWindowText()) : std::optional<std::string>(std::string());
  auto refuse = [this](uint32_t message, const core::messages::MessageInsert* inserts) {
    core::messages::ShowMessageBox(message, inserts, kOneButton, 0, 0, nullptr);
    FocusName();
  };
  if (!typed) return refuse(kUnwritableNameMessage, nullptr);
  const std::string& name = *typed;
  if (name.empty()) return refuse(kNoNameMessage, nullptr);
  if (nameOnly_) {
    name_ = name;
    CBxDialog::OnOK();
    return;
  }
  if (name.find_first_of("\\/") != std::string::npos) return refuse(kBadNameMessage, nullptr);
  const std::string path = core::paths::JoinPath(folder_, name);
  // A name the file system could not take is refused before it is tried.
  if (path.size() > kLongestPath) return refuse(kBadNameMessage, nullptr);
  CBxFileInfo* info = core::files::GetFreeFileInfo();
  int result = core::files::OpenFileItem(info, path, 0, 0, 1, nullptr, false, false);
  info->Close();
  // A path that opens names a file or folder already there, which the new
  // folder cannot take: it is refused as the library refuses a folder.
  if (result == 0 && core::files::ItemExists(path)) result = kAlreadyThere;
  const uint32_t message = MessageOfTestResult(result);
  if (message == 0) {
    name_ = name;
    CBxDialog::OnOK();
    return;
  }
  // The drive of the path names the one that is not ready.
  const std::string folder = core::paths::GetFolderPart(path);
  const std::string drive = folder.substr(0, std::min<size_t>(2, folder.size()));
  const core::messages::MessageInsert place[] = {{"PLACE01", drive.c_str()}};
  refuse(message, result == -108 ? place : nullptr);
}
