// The document information commands of the macros: the summary properties
// of the document or of a file (those the file keeps in itself), through
// the document-property library, written by name (182) and read as
// seventeen named items (342).
#include <memory>
#include <optional>
#include <string>

#include "bwdoc/DocProp.h"
#include "bwpre/MacroCommandObjects.h"
#include "commands/MacroCommandSet.h"
#include "files/DocFileLayer.h"
#include "files/DocumentInformation.h"
#include "files/DravDocFile.h"
#include "files/FilePassword.h"
#include "files/FileProperties.h"
#include "shared/DocumentError.h"
#include "shell/DravDoc.h"
#include "win/Paths.h"

namespace {

constexpr int32_t kErrPasswordNotAccepted = 0x2020CC8;
constexpr LONG kMsgPasswordRefused = 0x2020EE8;

// The items 182 writes: title, keywords and current editor (each the
// item 342 reads back).
struct WritableItem {
  const char16_t* name;
  int item;
};
constexpr WritableItem kWritableItems[] = {
    {u"見出し", 9}, {u"キーワード", 24}, {u"現在編集者", 11}};

// A property object opened on a file for one command, closed and freed
// when the command ends.
class FileProperties {
 public:
  FileProperties() { CreateSummaryObject(&host_, &properties_); }
  ~FileProperties() {
    if (host_ || properties_) ReleaseDocProperties(&host_, &properties_);
  }
  FileProperties(const FileProperties&) = delete;
  FileProperties& operator=(const FileProperties&) = delete;
  HDOCPROP Get() const { return properties_; }

 private:
  IScriptObject* host_ = nullptr;
  HDOCPROP properties_ = nullptr;
};

// Whether the named file is the one the document is bound to.
bool IsOwnFile(const CDravDocFile& file, const std::u16string& name) {
  if (file.State().Has(CDocumentFileState::kIsNew) || file.FullName().empty()) return false;
  const std::optional<std::string> own = win::LinuxPathFromWindows(file.FullName());
  const std::optional<std::string> named = win::LinuxPathFromWindows(name);
  return own && named && *own == *named;
}

}  // namespace

// 182: argument 0 the file (the document's own properties when omitted),
// 1 the pairs of item name and value (required), 2 the file's password.
// A file's properties are read from the file and the change is written
// back into it; when the file is the document's own, the document's own
// information takes the change too, so that its next save keeps it.
void CMacroCommandSet::SetDocumentInformation() {
  if (args_->IsMissing(1)) Raise(kErrMissingArgument);
  HDOCPROP properties = document_->GetFile()->GetDocumentProperties();
  HDOCPROP alsoOwn = nullptr;
  std::unique_ptr<FileProperties> opened;
  std::u16string file;
  if (!args_->IsMissing(0)) {
    const char16_t* name = args_->GetString(0);
    file = name ? name : u"";
    opened = std::make_unique<FileProperties>();
    if (!opened->Get() || !ReadPropertiesOfFile(file, opened->Get())) Raise(kErrNoTarget);
    if (IsOwnFile(*document_->GetFile(), file)) alsoOwn = properties;
    properties = opened->Get();
    const bool passwordGiven = !args_->IsMissing(2);
    const char16_t* given = passwordGiven ? args_->GetString(2) : nullptr;
    std::u16string password = given ? given : u"";
    // The file commands' check; the password the host's handler gives is
    // checked the same way, its answer alone opens no protected file.
    if (CheckFilePassword(properties, password) != FilePasswordCheck::kOpens) {
      if (passwordGiven) document_->FireInquire(kMsgPasswordRefused, 1, 1);
      std::optional<std::u16string> offered = AskFilePassword(*document_, properties);
      if (!offered || CheckFilePassword(properties, *offered) != FilePasswordCheck::kOpens) {
        Raise(kErrPasswordNotAccepted);
      }
    }
  }
  const int16_t count = args_->GetCount(1);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t nameAt[] = {i, 0};
    const int32_t valueAt[] = {i, 1};
    const char16_t* name = args_->GetStringAt(1, 2, nameAt);
    if (!name) continue;
    for (const WritableItem& item : kWritableItems) {
      if (std::u16string_view(name) != item.name) continue;
      const char16_t* value = args_->GetStringAt(1, 2, valueAt);
      if (DocPropSetText(properties, item.item, value ? value : u"") != 0 ||
          (alsoOwn && DocPropSetText(alsoOwn, item.item, value ? value : u"") != 0)) {
        Raise(kErrNoTarget);
      }
    }
  }
  if (opened && !WritePropertiesOfFile(file, properties)) Raise(kErrNoTarget);
}

// 342: [k][1] the name and [k][2] the value of item k, 1 to 17; an item
// the properties do not hold is the empty text.
void CMacroCommandSet::GetDocumentInformation() {
  HDOCPROP properties = document_->GetFile()->GetDocumentProperties();
  std::unique_ptr<FileProperties> opened;
  if (!args_->IsMissing(0)) {
    opened = std::make_unique<FileProperties>();
    const char16_t* file = args_->GetString(0);
    if (!opened->Get() || !ReadPropertiesOfFile(file ? file : u"", opened->Get())) {
      Raise(kErrNoTarget);
    }
    properties = opened->Get();
  }
  int32_t k = 1;
  for (const DocumentInformationItem& item : kDocumentInformationItems) {
    std::u16string value;
    const int answer = ReadDocumentInformationItem(properties, item, &value);
    if (answer != 0 && answer != kDocPropNotPresent) Raise(kErrNoTarget);
    const MacroSubscript nameAt[] = {k, 1};
    const MacroSubscript valueAt[] = {k, 2};
    result_->SetArrayText(item.name, 2, nameAt);
    result_->SetArrayString(value, 2, valueAt);
    ++k;
  }
}
