#include "DocumentSaving.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "../app/ApplicationSettings.h"
#include "../app/CoreErrors.h"
#include "../app/DocumentFileNatives.h"
#include "../app/FrameServices.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/NameCompare.h"
#include "../app/ObjectCreation.h"
#include "../app/StatusElements.h"
#include "../app/WindowCaptions.h"
#include "../commondialogs/FileAccess.h"
#include "../commondialogs/PathUtilities.h"
#include "../framework/BxFileInfo.h"
#include "../maclib/DocumentHelper.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DefaultFilePath.h"
#include "DocumentOpenPath.h"
#include "SaveAsDialog.h"
#include "bwpre/Errors.h"
#include "win/Text.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr size_t kOldStyleMostBytes = 60;
constexpr size_t kV90MostUnits = 60;
// The normal open mode: of history entries and of a document's use of its
// file.
constexpr int32_t kHistoryMode = 4;
constexpr int32_t kRemoteDeleteMode = 3;
constexpr size_t kMostDisplayBytes = 40;
constexpr size_t kLeadCutDisplayBytes = 39;
constexpr char16_t kLoadStyleList[] = u"DravikV11.0Load";

// The helper's access errors and the messages a save reports for them.
struct HelperError {
  int32_t code;
  uint32_t message;
};
constexpr std::array<HelperError, 20> kSaveHelperErrors = {{
    {-111, 0x02030A26}, {-110, 0x02030A27}, {-109, 0x02030A28}, {-108, 0x02030A21},
    {-107, 0x02030A1D}, {-102, 0x02030A1D}, {-6, 0x02030A1D},   {-106, 0x0104000A},
    {-105, 0x02030A20}, {-104, 0x02030A1F}, {-103, 0x02030A1E}, {-99, 0x02030A66},
    {-8, 0x02030A29},   {-3, 0x02030A29},   {-7, 0x02030A2A},   {-5, 0x02030A2B},
    {-4, 0x02030A2C},
}};
// A helper error of no row still names a file that cannot be used.
constexpr uint32_t kUnlistedHelperError = 0x02030A1D;

// The access errors after which an overwrite save offers the save-as
// dialog instead of giving up.
bool OffersSaveAs(uint32_t error) {
  return (error >= 0x02030A1E && error <= 0x02030A21) ||
         (error >= 0x02030A29 && error <= 0x02030A2C);
}

// The utility's path type of a path, or nullopt after an error (its code
// in *error).
std::optional<int32_t> PathType(const std::u16string& path, uint32_t* error) {
  CScriptObjectProxy utility(CreateDocumentUtility());
  shared::OwnedScriptValue type;
  const int code = TryCallWith(utility.Object(), u"CheckPathType",
                               {ScriptArg::InitWideString(path.c_str())}, &type);
  if (code != kCallDone) {
    if (error) *error = code == shared::kCallNoMember ? kUnlistedHelperError : code;
    return std::nullopt;
  }
  return type.ToLong();
}

}  // namespace

bool IsUtilityList(const shared::ScriptValue& value) {
  const SprValue* resolved = SprValueResolve(&value);
  const uint32_t type = SprTypeOf(resolved->tag);
  return type == kSprTypeRecord || (type == kSprTypeObject && SprValueIsValidRef(resolved));
}

std::vector<std::u16string> UtilityListTexts(const shared::ScriptValue& list) {
  std::vector<std::u16string> texts;
  const shared::ScriptValue* value = static_cast<const shared::ScriptValue*>(SprValueResolve(&list));
  if (value->Type() == shared::ScriptType::Object) {
    IScriptObject* object = value->GetObject();
    const int32_t count = TryReadLong(object, u"Count").value_or(0);
    for (int32_t i = 1; i <= count; ++i) {
      const std::string digits = std::to_string(i);
      texts.push_back(DocumentText(object, std::u16string(digits.begin(), digits.end()).c_str()));
    }
    if (object) object->Release();
    return texts;
  }
  for (int32_t i = 1;; ++i) {
    shared::OwnedScriptValue item;
    const ScriptArg key = ScriptArg::InitLong(i);
    const ScriptArg* keys[] = {&key};
    if (shared::TryGetRecordMember(*value, &item, 1, keys) != shared::kRecordRead) break;
    shared::CScriptString text;
    item.ToScriptString(text);
    texts.emplace_back(text.View());
  }
  return texts;
}

namespace {

// Whether the style is one the document utility lists for loading.
bool IsLoadableStyle(const std::u16string& style) {
  CScriptObjectProxy utility(CreateDocumentUtility());
  shared::OwnedScriptValue list;
  if (TryCallWith(utility.Object(), u"GetStyleList",
                  {ScriptArg::InitLong(2), ScriptArg::InitWideString(kLoadStyleList)},
                  &list) != kCallDone) {
    return false;
  }
  const std::vector<std::u16string> styles = UtilityListTexts(list);
  return std::any_of(styles.begin(), styles.end(),
                     [&](const std::u16string& s) { return SameNameIgnoringCase(s, style); });
}

// The extension of the old-format file that a save in the new style
// replaces, or empty when the pair offers no deletion.
std::u16string OldFormatExtension(const std::u16string& type, const std::u16string& oldStyle) {
  if (type == kStyleV90Template) {
    if (oldStyle == kStyleV31Template) return u"BUD";
    if (oldStyle == kStyleV30Template || oldStyle == kStyleV31 || oldStyle == kStyleV30 ||
        oldStyle == kStyleV20) {
      return u"BTD";
    }
    return u"";
  }
  if (type == kStyleV90) {
    if (oldStyle == kStyleV31) return u"BBD";
    if (oldStyle == kStyleV30) return u"BAD";
    if (oldStyle == kStyleV20) return u"BSD";
  }
  return u"";
}

// Offers to delete the old-format file that the save just replaced. Its
// errors are not reported.
void OfferOldFormatDeletion(const std::u16string& fileName, const std::u16string& type,
                            const std::u16string& oldStyle, const std::u16string& oldPath) {
  const std::u16string extension = OldFormatExtension(type, oldStyle);
  if (extension.empty()) return;
  std::u16string folder, title;
  SplitPath(fileName, &folder, &title, nullptr);
  const std::u16string source = folder + title + u"." + extension;
  CScriptObjectProxy utility(CreateDocumentUtility());
  auto samePath = [&](const std::u16string& other) {
    shared::OwnedScriptValue same;
    return TryCallWith(utility.Object(), u"IsSamePath",
                       {ScriptArg::InitWideString(oldPath.c_str()),
                        ScriptArg::InitWideString(other.c_str())},
                       &same) == kCallDone &&
           same.ToBoolean();
  };
  // A save under the old file's own name wrote over it: that file is the
  // new one and is never offered for deletion.
  if (!samePath(source) || samePath(fileName)) return;
  uint32_t error = 0;
  const std::optional<int32_t> pathType = PathType(oldPath, &error);
  if (!pathType) return;
  const bool remote = *pathType == kRemotePathType;
  CScriptObjectProxy helper(GetDocumentHelper());
  if (helper.IsNull()) return;
  if (CheckDocumentPath(helper.Object(), oldPath.c_str(), remote ? kRemoteOpenFlags : 0, 1, 1,
                        nullptr, 0, remote ? 1 : 0) != 0) {
    return;
  }
  const bool readOnly = DocumentFlag(helper.Object(), u"ReadOnly");
  CloseHelperDocument(helper.Object());
  if (readOnly) return;
  if (ReportError(kDeleteOldFormatQuestion, kSaveQuestionButtons, nullptr) != kSaveAnswerYes) return;
  CScriptObjectProxy root(TryGetRootObject());
  if (remote) {
    TryCallWith(root.Object(), u"DeleteFile",
                {ScriptArg::InitWideString(oldPath.c_str()), ScriptArg::InitLong(kRemoteDeleteMode)});
  } else {
    TryCallWith(root.Object(), u"DeleteFile", {ScriptArg::InitWideString(oldPath.c_str())});
  }
}

// Cuts text at the first occurrence of a piece.
void CutAt(std::string& text, std::string_view piece) {
  const size_t at = text.find(piece);
  if (at != std::string::npos) text.resize(at);
}

std::u16string UpperCase(std::u16string_view text) {
  std::u16string upper(text);
  for (char16_t& c : upper) {
    if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
  }
  return upper;
}

}  // namespace

void SplitPath(const std::u16string& path, std::u16string* folder, std::u16string* title,
               std::u16string* name) {
  const size_t slash = path.find_last_of(u"\\/");
  const std::u16string file = slash == std::u16string::npos ? path : path.substr(slash + 1);
  if (folder) *folder = slash == std::u16string::npos ? u"" : path.substr(0, slash + 1);
  if (name) *name = file;
  if (title) {
    const size_t dot = file.find_last_of(u'.');
    *title = dot == std::u16string::npos ? file : file.substr(0, dot);
  }
}


bool DocumentFlag(IScriptObject* document, const char16_t* name) {
  return TryReadBoolean(document, name).value_or(false);
}

std::u16string DocumentText(IScriptObject* document, const char16_t* name) {
  shared::CScriptString text;
  TryReadText(document, name, text);
  return std::u16string(text.View());
}

namespace {

// The information member's value into *value; 0, or the read's error.
uint32_t ReadInformationMember(IScriptObject* document, const char16_t* name,
                               shared::OwnedScriptValue* value, bool* offered) {
  CScriptObjectProxy information(TryReadObject(document, u"Information"));
  const int code = shared::TryGetPropertyByName(information.Object(), name, value);
  *offered = code == kCallDone;
  return code == kCallDone || code == shared::kCallNoMember ? 0 : static_cast<uint32_t>(code);
}

}  // namespace

uint32_t ReadInformationFlag(IScriptObject* document, const char16_t* name, bool* value) {
  shared::OwnedScriptValue read;
  bool offered = false;
  const uint32_t code = ReadInformationMember(document, name, &read, &offered);
  if (offered) *value = read.ToBoolean();
  return code;
}

uint32_t ReadInformationText(IScriptObject* document, const char16_t* name,
                             std::u16string* value) {
  shared::OwnedScriptValue read;
  bool offered = false;
  const uint32_t code = ReadInformationMember(document, name, &read, &offered);
  if (offered) {
    shared::CScriptString text;
    read.ToScriptString(text);
    *value = std::u16string(text.View());
  }
  return code;
}

bool IsSavableMessagingDocument(IScriptObject* document) {
  if (!DocumentFlag(document, u"xbwBAM")) return false;
  if (!DocumentFlag(document, u"xbwBAM9Spec")) return true;
  const int32_t mode = TryReadLong(document, u"xbwBAM9ExecMode").value_or(0);
  return mode == 1 || mode == 2;
}

uint32_t SaveMarkedInPlace(IScriptObject* document) {
  TryPutBoolean(document, u"xbwSpecialBAM", true);
  const uint32_t code = SaveInPlace(document);
  TryPutBoolean(document, u"xbwSpecialBAM", false);
  return code;
}

int32_t& LastSaveResult() {
  static int32_t result = 0;
  return result;
}

int32_t& LastSaveAsResult() {
  static int32_t result = 0;
  return result;
}

bool IsV90Family(std::u16string_view style) {
  for (const char16_t* s : {kStyleV90, kStyleV90Template, kStyleV90Compress,
                            kStyleV90CompressTemplate}) {
    if (SameNameIgnoringCase(style, s)) return true;
  }
  return false;
}

bool IsOldStyle(std::u16string_view style) {
  for (const char16_t* s : {kStyleV31, kStyleV31Template, kStyleV30, kStyleV30Template,
                            kStyleV20}) {
    if (SameNameIgnoringCase(style, s)) return true;
  }
  return false;
}

int TrimOldFormatInformation(std::u16string_view style, std::u16string& text1,
                             std::u16string& text2) {
  int cut = 0;
  if (IsOldStyle(style)) {
    for (std::u16string* text : {&text1, &text2}) {
      const std::string bytes = win::WideToAnsiLenient(*text);
      if (bytes.size() <= kOldStyleMostBytes) continue;
      // A cut through a two-byte character drops its lead byte as well.
      *text = win::AnsiToWideLenient(paths::CutToBytes(bytes, kOldStyleMostBytes));
      cut = 1;
    }
    return cut;
  }
  if (IsV90Family(style)) {
    for (std::u16string* text : {&text1, &text2}) {
      if (text->size() <= kV90MostUnits) continue;
      // A character outside the basic plane is kept whole or dropped, never
      // cut in half.
      const bool splitsPair = (*text)[kV90MostUnits - 1] >= 0xD800 &&
                              (*text)[kV90MostUnits - 1] <= 0xDBFF;
      text->resize(splitsPair ? kV90MostUnits - 1 : kV90MostUnits);
      cut = 1;
    }
  }
  return cut;
}

void PutBackupOnSave(IScriptObject* document) {
  AutoBackupSettings backup{};
  GetAutoBackupSettings(backup);
  TryPutLong(document, u"xbwMakeBackFile", backup[0]);
}

namespace {

// Cuts the heading and keyword that the document's file carries to what
// the style it was read in keeps, before the save writes them again: the
// texts are read from and written back to the document's use of its file
// (the information's "xbwDocHandle"). A document without a use of its file
// has nothing to cut.
void TrimFileInformation(IScriptObject* document) {
  std::u16string style;
  if (ReadInformationText(document, u"xbwPreConvertType", &style) != 0) return;
  CScriptObjectProxy information(TryReadObject(document, u"Information"));
  const std::optional<int32_t> handle = TryReadLong(information.Object(), u"xbwDocHandle");
  if (!handle || *handle == 0) return;
  CBxFileInfo* file = files::GetFreeFileInfo();
  if (!file || file->AttachDocument(static_cast<VdaHandle>(*handle)) != 0) return;
  CBxWString heading, keyword;
  file->GetText31000002(heading);
  file->GetText31000005(keyword);
  std::u16string text1 = heading.str();
  std::u16string text2 = keyword.str();
  if (TrimOldFormatInformation(style, text1, text2)) {
    // The element the reads opened takes no writes: the writes open their
    // own.
    file->CloseStream();
    file->SetText31000002(CBxWString(text1.c_str()));
    file->SetText31000005(CBxWString(text2.c_str()));
  }
  file->Close();
}

}  // namespace

uint32_t SaveInPlace(IScriptObject* document) {
  CBusyState busy;
  TrimFileInformation(document);
  PutBackupOnSave(document);
  int code = TryCallWith(document, u"Save", {});
  if (code == shared::kCallNoMember) code = static_cast<int>(kSilentSaveRefused);
  LastSaveResult() = code;
  return static_cast<uint32_t>(code);
}

IScriptObject* OpenWithHelperForSave(const std::u16string& path, uint32_t* error, int32_t remote) {
  if (error) *error = 0;
  IScriptObject* helper = GetDocumentHelper();
  const int32_t code = CheckDocumentPath(helper, path.c_str(), remote == 1 ? kRemoteOpenFlags : 0,
                                         1, 1, nullptr, 0, remote);
  if (code == 0) return helper;
  uint32_t message = kUnlistedHelperError;
  for (const HelperError& row : kSaveHelperErrors) {
    if (row.code == code) message = row.message;
  }
  if (error) *error = message;
  if (helper) {
    CloseHelperDocument(helper);
    helper->Release();
  }
  return nullptr;
}

void CloseHelperDocument(IScriptObject* helper) {
  TryCallWith(helper, u"xbwDocClose", {});
  TryCallWith(helper, u"Close", {});
}

namespace {

// An overwrite save that ended before writing anything: the error is
// reported and kept as the save's result, so that a close waiting on the
// save keeps the document.
int32_t ReportSaveFailure(uint32_t error) {
  ReportError(error, kSaveQuestionButtons, nullptr);
  LastSaveResult() = static_cast<int32_t>(error);
  return 1;
}

}  // namespace

int32_t SaveDocument(IScriptObject* document) {
  bool saveAs = false;
  if (IsSavableMessagingDocument(document) || DocumentFlag(document, u"xbwRunEmbedded")) {
    saveAs = SaveMarkedInPlace(document) != 0;
  } else if (DocumentFlag(document, u"IsNew")) {
    // A new document has no file to check: it goes to the save-as dialog
    // without an access error about the file it does not have.
    saveAs = true;
  } else {
    const std::u16string fullName = DocumentText(document, u"FullName");
    uint32_t error = 0;
    const std::optional<int32_t> pathType = PathType(fullName, &error);
    if (!pathType) return ReportSaveFailure(error);
    CScriptObjectProxy helper(OpenWithHelperForSave(
        fullName, &error, *pathType == kRemotePathType ? 1 : 0));
    if (!helper.IsNull()) CloseHelperDocument(helper.Object());
    if (error != 0) {
      if (!OffersSaveAs(error)) return ReportSaveFailure(error);
      ReportError(error, kSaveQuestionButtons, nullptr);
      saveAs = true;
    } else {
      bool readOnly = false, editable = true;
      uint32_t readError = ReadInformationFlag(document, u"ReadOnly", &readOnly);
      if (readError == 0) readError = ReadInformationFlag(document, u"Editable", &editable);
      if (readError != 0) return ReportSaveFailure(readError);
      if (readOnly || !editable) {
        saveAs = true;
      } else {
        std::u16string style = DocumentText(document, u"Type");
        if (const uint32_t code = ReadInformationText(document, u"xbwPreConvertType", &style)) {
          return ReportSaveFailure(code);
        }
        int32_t formatRead = 0, fixedFolder = 0;
        shared::CScriptString folder;
        GetFileOptionSettings(formatRead, fixedFolder, folder);
        const bool inPlace =
            IsV90Family(style) ||
            ((SameNameIgnoringCase(style, kStyleV31) ||
              SameNameIgnoringCase(style, kStyleV31Template)) &&
             (style == DocumentText(document, u"xbwLastSaveType") || formatRead != 0));
        if (inPlace) {
          ReportError(SaveInPlace(document), kSaveQuestionButtons, nullptr);
          return 1;
        }
        saveAs = true;
      }
    }
  }
  if (!saveAs) return 1;
  return RunSaveAsDialog(kSaveAsStartMode, 0).answer == kSaveAsCancelled ? 2 : 1;
}

uint32_t SaveDocumentAs(IScriptObject* document, const SaveAsRequest& request) {
  CBusyState busy;
  LastSaveAsResult() = 0;
  const std::u16string oldStyle = DocumentText(document, u"Type");
  const std::u16string oldPath = DocumentText(document, u"FullName");
  PutBackupOnSave(document);
  // The same password argument goes to the save and to the binding of the
  // document to its new file.
  const auto passwordArgument = [&request] {
    return request.password.empty() && !request.clearPassword
               ? ScriptArg::InitMissing()
               : ScriptArg::InitWideString(request.password.c_str());
  };
  const int code = TryCallWith(
      document,
      // While the document hands its public file members to the core
      // (xbwDravik), the member comes back to the core's save function,
      // which calls the private twin around its caption and saved-state
      // work.
      request.copy ? u"SaveCopyAs" : u"SaveAs",
      {ScriptArg::InitWideString(request.fileName.c_str()),
       ScriptArg::InitWideString(request.comment.c_str()),
       passwordArgument(),
       request.keyword.empty() ? ScriptArg::InitMissing()
                               : ScriptArg::InitWideString(request.keyword.c_str()),
       ScriptArg::InitLong(request.savePlane), ScriptArg::InitWideString(request.type.c_str()),
       ScriptArg::InitLong(request.readOnly)});
  if (code != kCallDone) {
    const uint32_t failed =
        code == shared::kCallNoMember ? kSilentSaveRefused : static_cast<uint32_t>(code);
    LastSaveAsResult() = static_cast<int32_t>(failed);
    return failed;
  }
  if (!request.copy && DocumentFlag(document, u"xbwDravik")) {
    // The twin writes the file only; the document is bound to its new file
    // here, as the core's own save function would.
    TryCallWith(document, u"xbwReplaceDocumentInformation",
                {ScriptArg::InitWideString(request.fileName.c_str()),
                 passwordArgument(),
                 ScriptArg::InitLong(kHistoryMode)});
    // The core's save function registered the document under the name it
    // had before this binding: it runs again under the new one, so that a
    // link to the new file finds the running document and the old file's
    // name no longer does.
    try {
      RegisterDocumentMoniker(document);
    } catch (...) {
      // The file is saved and bound; a document that cannot register
      // stays unregistered, as one without the member does.
      SprClearErrorState();
    }
  }
  if (!request.copy) RefreshWindowCaptions(document, request.remote != 0);
  if (DocumentFlag(document, u"xbwBAM") &&
      TryReadLong(document, u"xbwBAM9ExecMode").value_or(0) == 3) {
    // Not built yet: the hand-off of the saved file to the communication
    // program (xbwBwEditParam) waits for that program's stand-in.
    TryPutBoolean(document, u"xbwBAM", false);
  }
  if (IsLoadableStyle(request.type)) {
    AddRecentFile(document, shared::CScriptString(request.fileName.c_str()), false, false,
                  kHistoryMode);
  }
  if (!request.copy) OfferOldFormatDeletion(request.fileName, request.type, oldStyle, oldPath);
  return 0;
}

uint32_t SuggestSaveName(IScriptObject* document, SaveNameSuggestion& out) {
  out = SaveNameSuggestion{};
  const bool special = DocumentFlag(document, u"IsNew") || IsSavableMessagingDocument(document) ||
                       DocumentFlag(document, u"xbwRunEmbedded") ||
                       DocumentFlag(document, u"xdeVizarud9Exec");
  bool editable = true;
  if (!special) {
    if (const uint32_t code = ReadInformationFlag(document, u"Editable", &editable)) return code;
  }
  if (special || !editable) {
    out.folder = GetAppDefaultFilePath();
    return 0;
  }
  const std::u16string type = DocumentText(document, u"Type");
  const std::u16string fullName = DocumentText(document, u"FullName");
  uint32_t error = 0;
  const std::optional<int32_t> pathType = PathType(fullName, &error);
  if (!pathType) return error;
  std::u16string folder, title, fileName;
  SplitPath(fullName, &folder, &title, &fileName);
  int32_t formatRead = 0, fixedFolder = 0;
  shared::CScriptString fixed;
  GetFileOptionSettings(formatRead, fixedFolder, fixed);
  if (IsV90Family(type)) {
    out.name = DocumentText(document, u"Name");
  } else if (type == DocumentText(document, u"xbwLastSaveType") || formatRead != 0) {
    out.name = fileName;
  } else {
    const bool isTemplate = type == kStyleV90Template || type == kStyleV31Template ||
                            type == kStyleV30Template;
    // The core writes extensions in lower case.
    out.name = title + (isTemplate ? u".bdt" : u".bdd");
  }
  out.folder = *pathType == kRemotePathType ? GetAppDefaultFilePath() : folder;
  out.style = type;
  return 0;
}

int IsValidShortFileName(std::u16string_view name) {
  const std::u16string upper = UpperCase(name);
  if (upper.find_first_of(u" \u3000+,;=[]") != std::u16string::npos) {
    return kShortNameBadCharacter;
  }
  // Positions from 1, as the run time's FindC counts them.
  const size_t length = upper.size();
  const size_t dot = upper.find(u'.');
  if (dot == std::u16string::npos) return length > 8 ? kShortNameTooLong : 0;
  const size_t position = dot + 1;
  if (position > 9) return kShortNameTooLong;
  if (upper.find(u'.', dot + 1) != std::u16string::npos) return kShortNameTooLong;
  if (length > position + 3) return kShortNameTooLong;
  return 0;
}

void MakeDocumentDisplayName(const shared::CScriptString& caption, shared::CScriptString& name) {
  std::string text = win::WideToAnsiLenient(caption.View());
  CutAt(text, win::WideToAnsiLenient(kCompressedSuffix));
  CutAt(text, win::WideToAnsiLenient(kCompressedTemplateSuffix));
  if (text.size() > kMostDisplayBytes) {
    // Whether byte 40 leads a two-byte character: counted from the start,
    // since a trail byte may look like a lead byte.
    size_t at = 0;
    bool leads = false;
    while (at < kMostDisplayBytes) {
      const bool lead = ::IsDBCSLeadByte(static_cast<BYTE>(text[at]));
      if (at == kMostDisplayBytes - 1) leads = lead;
      at += lead ? 2 : 1;
    }
    text.resize(leads ? kLeadCutDisplayBytes : kMostDisplayBytes);
    text += "...";
  }
  CutAt(text, win::WideToAnsiLenient(kUnsavedMark));
  std::string quoted = "'";
  for (const char c : text) {
    quoted += c;
    if (c == '&') quoted += '&';
  }
  quoted += "'";
  name.SetText(win::AnsiToWideLenient(quoted).c_str());
}

int AskWithDocumentName(uint32_t code, UINT buttons) {
  CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
  shared::CScriptString caption, name;
  TryReadText(window.Object(), u"Caption", caption);
  MakeDocumentDisplayName(caption, name);
  return ReportErrorWithPlace(code, buttons, name.Text());
}

}  // namespace core
