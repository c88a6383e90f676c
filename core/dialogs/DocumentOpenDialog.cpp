#include "DocumentOpenDialog.h"

#include "../app/CoreErrors.h"
#include "../filefront/DefaultFilePath.h"
#include "../filefront/DocumentOpenPath.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr UINT kFailureButtons = 1;
constexpr UINT kNotOfKindButtons = 2;

}  // namespace

CDocumentOpenDialog::CDocumentOpenDialog(uint32_t optionFlags, uint32_t command)
    : CBxFileSelectDialog(kDocumentOpenDialogId, nullptr),
      optionFlags_(optionFlags),
      command_(command) {
  kind = 1;
  // The dialog opens in the application's default folder for files.
  const std::u16string folder = GetAppDefaultFilePath();
  if (!folder.empty()) initialFolder = win::WideToAnsiLenient(folder);
}

bool CDocumentOpenDialog::ActOnChoice(const std::string& path) {
  filefront::DocumentRequest request(filefront::DocumentRequest::kOpen);
  request.path = win::AnsiToWideLenient(path);
  uint32_t error = 0;
  const int checked = CheckDocumentFile(request.path, &request.password, &error, 0, 0, 0, nullptr);
  if (checked == 0) {
    if (PasswordPromptCancelled() == 2) {
      PasswordPromptCancelled() = 1;
      EndDialog(IDCANCEL);
      return false;
    }
    ReportError(error, error == kNotOfKindMessage ? kNotOfKindButtons : kFailureButtons, nullptr);
    return false;
  }
  request.mode = checked == 2 ? kLoadModeReadOnly : kLoadModeNormal;
  request.recordHistory = 1;
  const uint32_t loaded = LoadDocument(request);
  if (loaded != 0) {
    ReportError(loaded, kFailureButtons, nullptr);
    return false;
  }
  return true;
}

}  // namespace core
