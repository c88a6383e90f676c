// The document information commands of the macros: the summary properties
// of the document or of a file, through the document-property library,
// written by name (182) and read as seventeen named items (342).
#include <memory>
#include <string>

#include "files/DocFileLayer.h"
#include "files/DocumentInformation.h"
#include "files/FilePassword.h"
#include "shell/DravDoc.h"
#include "files/DravDocFile.h"
#include "commands/MacroCommandSet.h"
#include "bwdoc/DocProp.h"
#include "bwpre/MacroCommandObjects.h"
#include "shared/DocumentError.h"

namespace {

constexpr int32_t kErrPasswordNotAccepted = 0x2020CC8;
constexpr LONG kMsgPasswordRefused = 0x2020EE8;
constexpr int kPropertiesForWriting = 2;
constexpr int kPropertiesForReading = 0;
constexpr int kOpenFlag = 1;
constexpr int kLastWritableResult = 2;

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
  void Release() { ReleaseDocProperties(&host_, &properties_); }

 private:
  IScriptObject* host_ = nullptr;
  HDOCPROP properties_ = nullptr;
};

// Ends a command for a result of the library: a negative one raises its
// document error; true for a positive one (the file is protected), which
// ends the command quietly.
bool StopsCommand(int result) {
  if (result < 0) ThrowDocumentError(DocumentErrorFromDocProp(result));
  return result > 0;
}

}  // namespace

// 182: argument 0 the file (the document's own properties when omitted),
// 1 the pairs of item name and value (required), 2 the file's password.
void CMacroCommandSet::SetDocumentInformation() {
  if (args_->IsMissing(1)) Raise(kErrMissingArgument);
  const bool ofFile = !args_->IsMissing(0);
  HDOCPROP properties = document_->GetFile()->GetDocumentProperties();
  std::unique_ptr<FileProperties> opened;
  if (ofFile) {
    opened = std::make_unique<FileProperties>();
    const char16_t* file = args_->GetString(0);
    if (StopsCommand(
            DocPropOpen(opened->Get(), file ? file : u"", kPropertiesForWriting, kOpenFlag))) {
      return;
    }
    if (DocPropIsSameDocument(opened->Get(), properties)) {
      opened.reset();
    } else {
      const int prepared = DocPropPrepareWrite(opened->Get());
      if (prepared < 0 || prepared > kLastWritableResult) {
        StopsCommand(prepared);
        return;
      }
      properties = opened->Get();
    }
    const bool passwordGiven = !args_->IsMissing(2);
    const char16_t* given = passwordGiven ? args_->GetString(2) : nullptr;
    const std::u16string password = given ? given : u"";
    // The file commands' check: the host's answer to the password request
    // alone opens no protected file.
    if (CheckFilePassword(properties, password) != FilePasswordCheck::kOpens) {
      if (passwordGiven) document_->FireInquire(kMsgPasswordRefused, 1, 1);
      if (!AskFilePassword(*document_)) Raise(kErrPasswordNotAccepted);
    } else if (DocPropIsProtected(properties)) {
      DocPropSetPassword(properties, password.c_str());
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
      if (DocPropSetText(properties, item.item, value ? value : u"") != 0) Raise(kErrNoTarget);
    }
  }
  if (opened) DocPropCommit(opened->Get());
}

// 342: [k][1] the name and [k][2] the value of item k, 1 to 17; an item
// the properties do not hold is the empty text.
void CMacroCommandSet::GetDocumentInformation() {
  HDOCPROP properties = document_->GetFile()->GetDocumentProperties();
  std::unique_ptr<FileProperties> opened;
  if (!args_->IsMissing(0)) {
    opened = std::make_unique<FileProperties>();
    const char16_t* file = args_->GetString(0);
    if (DocPropOpen(opened->Get(), file ? file : u"", kPropertiesForReading, kOpenFlag) != 0) {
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
