/*
 * Sets up a save dialog for a single file style and turns the user's choice into a path.
 * BeforeDoModal fills in the dialog's fields before it runs. When a file is chosen, AcceptResult
 * works out its full path and state and lets CheckChoice decide; only a choice that is taken
 * reaches m_path. The answer 0 leaves the dialog open for another choice.
 */
#include "GifFileDialog.h"

#include "../app/CoreErrors.h"
#include "../app/SystemHelpers.h"
#include "../commondialogs/PathUtilities.h"
#include "../filefront/DocumentSaving.h"
#include "../filefront/SaveAsDialog.h"
#include "../framework/BxFileInfo.h"
#include "win/Text.h"

namespace core {

namespace {

constexpr char16_t kCaption[] = u"ｱﾆﾒｰｼｮﾝGIFﾌｧｲﾙの保存";
constexpr char16_t kStyleLabel[] = u"GIFﾌｧｲﾙ";
constexpr char kPattern[] = "*.GIF";
constexpr char kExtension[] = "gif";
constexpr char kRecordPath[] = "\\Dravik\\11.0\\USER\\Dialog2\\";
constexpr char16_t kPictureFolderValue[] = u"Image";
// Files at internet addresses, the plain layout, the opened file handed
// back and no heading row.
constexpr uint32_t kOptionFlags = FileDialogFlags::UrlMode | FileDialogFlags::PlainLayout |
                                  FileDialogFlags::ReturnOpenedFile | FileDialogFlags::NoHeading;
constexpr UINT kRefusalButtons = 2;
constexpr int kFileExists = -1;

std::string Ansi(const std::u16string& text) { return win::WideToAnsiLenient(text); }
std::u16string Wide(const std::string& text) { return win::AnsiToWideLenient(text); }

}  // namespace

CGifFileDialog::CGifFileDialog() : CBxFileDialog(nullptr) {}

void CGifFileDialog::BeforeDoModal() {
  caption = Ansi(kCaption);
  SetFixedStyleLabel(Ansi(kStyleLabel).c_str());
  filterPattern = kPattern;
  defaultExtensions = {kExtension};
  // Added to the flags already set, which stay as they were.
  flags |= kOptionFlags;
  recordId = kRecordId;
  recordPath = kRecordPath;
  shared::CScriptString folder;
  GetInstallFolderPath(shared::CScriptString(kPictureFolderValue), folder);
  initialPath = Ansi(std::u16string(folder.View()));
  // Called last, so that the base class starts from the values set above.
  CBxFileDialog::BeforeDoModal();
}

BOOL CGifFileDialog::OnInitDialog() {
  const BOOL answer = CBxFileDialog::OnInitDialog();
  SetItemHelpId(kOwnHelpItem, kHelpId);
  return answer;
}

// State 0 is taken at once. A state with a refusal message is reported and refused, -1 asks
// whether to replace the file, and whatever is left is refused silently. On a refusal m_path keeps
// its earlier value.
int CGifFileDialog::CheckChoice(const std::u16string& path, const std::u16string& name,
                                int fileState) {
  if (fileState == 0) {
    m_path = path;
    return 1;
  }
  if (const uint32_t message = RefusalMessageOfState(fileState)) {
    ReportError(message, kRefusalButtons, nullptr);
    return 0;
  }
  if (fileState != kFileExists) return 0;
  shared::CScriptString shown;
  MakeDocumentDisplayName(shared::CScriptString(name.c_str()), shown);
  if (ReportErrorWithPlace(kFileExistsQuestion, kSaveQuestionButtons, shown.Text()) !=
      kSaveAnswerYes) {
    return 0;
  }
  m_path = path;
  return 1;
}

int CGifFileDialog::AcceptResult(FileDialogResult* result) {
  std::string folder, name;
  GetResults(&folder, &name, nullptr, nullptr, nullptr);
  if (name.empty()) name = NameFieldText();
  CBxFileInfo* file = result ? result->file : nullptr;
  const std::u16string objectPath = file ? file->Path().str() : u"";
  // The path comes from the first source that has one: the result's own path when its kind is 1,
  // then the path of the opened file, then the folder and name read from the dialog.
  const std::u16string path = result && result->kind == 1 ? Wide(result->path)
                              : !objectPath.empty()       ? objectPath
                                                          : Wide(paths::CombinePath(name, folder));
  // The state is read from the result before the file is closed and taken out of it below.
  const int accepted = CheckChoice(path, Wide(name), ChosenFileState(result));
  // The picture is written by name later: the opened file is closed
  // either way. Not built yet: the file layer's notice that the chosen
  // file changed waits for the file layer's change notices.
  if (file) {
    file->Close();
    // Cleared so that the caller is not handed a closed file. A file is found only through a
    // result, so result is not null here.
    result->file = nullptr;
  }
  return accepted;
}

}  // namespace core
