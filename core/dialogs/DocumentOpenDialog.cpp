#include "DocumentOpenDialog.h"

#include "../app/CoreErrors.h"
#include "../filefront/DefaultFilePath.h"
#include "../filefront/DocumentOpenPath.h"
#include "../framework/BxFileInfo.h"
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

int CDocumentOpenDialog::AcceptOpenChoice(FileOpenResult* result) {
  if (!result || result->kind != 1 || result->paths.size() != 1) return 0;
  // The object the list's choice keeps on the file holds it alone: it goes
  // before the loader opens the file.
  if (result->firstItem) {
    result->firstItem->Close();
    result->firstItem = nullptr;
  }
  filefront::DocumentRequest request(filefront::DocumentRequest::kOpen);
  request.path = win::AnsiToWideLenient(result->paths.front());
  uint32_t error = 0;
  const int checked = CheckDocumentFile(request.path, &request.password, &error, 0, 0, 0, nullptr);
  if (checked == 0) {
    if (PasswordPromptCancelled() == 2) {
      PasswordPromptCancelled() = 1;
      return 2;
    }
    ReportError(error, error == kNotOfKindMessage ? kNotOfKindButtons : kFailureButtons, nullptr);
    return 0;
  }
  request.mode = checked == 2 ? kLoadModeReadOnly : kLoadModeNormal;
  request.recordHistory = 1;
  const uint32_t loaded = LoadDocument(request);
  if (loaded != 0) {
    ReportError(loaded, kFailureButtons, nullptr);
    return 0;
  }
  return 1;
}

}  // namespace core
