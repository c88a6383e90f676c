#include "SaveAsDialog.h"

#include "../app/ApplicationSettings.h"
#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/NameCompare.h"
#include "../commondialogs/DocumentPasswordDialog.h"
#include "../commondialogs/FileAccess.h"
#include "../commondialogs/PathUtilities.h"
#include "../framework/BxFileInfo.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DefaultFilePath.h"
#include "DocumentSaving.h"
#include "FileHelpers.h"
#include "SavePanes.h"
#include "SaveVariants.h"
#include "win/Text.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr char kSaveStyleList[] = "DravikV11.0Save";
constexpr char kRecordPath[] = "\\Dravik\\11.0\\USER\\Dialog2\\";
// The plain layout (the save template 31037: template 31036 with the style
// and heading rows), the details button and the opened file handed back.
// The dialog saves to files, not addresses: no address mode.
constexpr uint32_t kSaveAsOptionFlags = FileDialogFlags::PlainLayout |
                                        FileDialogFlags::DetailsButton |
                                        FileDialogFlags::ReturnOpenedFile;
constexpr uint16_t kSecondRecord = 2004;
constexpr uint32_t kSecondRecordItems = 2950;
constexpr UINT kRefusalButtons = 2;
constexpr int kNoteLeftGap = 8;
constexpr int kNoteRightGap = 208;
constexpr int kNoteTopGap = 3;

struct ModeCaption {
  int32_t mode;
  const char16_t* caption;
  uint16_t record;
  DWORD help;
};
constexpr ModeCaption kModeCaptions[] = {
    {kSaveAsStartMode, u"名前を付けて保存", 2003, 20201},
    {kSaveSelectionMode, u"一部保存（選択図形）", 2024, 20210},
    {kSavePageMode, u"一部保存（ページ）", 2025, 20212},
    {kSaveTextMode, u"一部保存（文書）", 2026, 20215},
    {kSaveReferFigMode, u"一部保存（参照図形）", 2027, 20217},
};
constexpr char16_t kCopyCaption[] = u"複製を保存";
constexpr DWORD kCopyHelp = 20280;

// The error codes an existing file's access state is refused with.
struct StateMessage {
  int state;
  uint32_t message;
};
constexpr StateMessage kStateMessages[] = {
    {-255, 0x02030A66}, {-7, 0x02030A2A}, {-5, 0x02030A2B}, {-4, 0x02030A2C}, {-3, 0x02030A29},
};
constexpr int kFileExists = -1;
constexpr int kNotWritable = -3;
// The open result of a file that is still to be made, and the access
// check's answer for a read-only file.
constexpr int kFileToBeMade = -101;
constexpr int kReadOnlyAccess = -1;

std::string Ansi(const std::u16string& text) { return win::WideToAnsiLenient(text); }
std::u16string Wide(const std::string& text) { return win::AnsiToWideLenient(text); }

bool IsCopyStyle(const std::u16string& style) {
  for (const char16_t* s : {u"DXF", u"DXFV14.0", u"DWF"}) {
    if (SameNameIgnoringCase(style, s)) return true;
  }
  return false;
}

}  // namespace

int ChosenFileState(const FileDialogResult* result) {
  // The family's open tells whether the file exists (it opened) or is to
  // be made; the access check of an existing one whether it may be
  // written.
  if (!result || !result->file || result->openCode == kFileToBeMade) return 0;
  const int access = files::CheckFileAccess(result->file, 1);
  return access == 0 ? kFileExists : access == kReadOnlyAccess ? kNotWritable : access;
}

uint32_t RefusalMessageOfState(int fileState) {
  for (const StateMessage& row : kStateMessages) {
    if (row.state == fileState) return row.message;
  }
  return 0;
}

CDocumentSaveDialog::CDocumentSaveDialog(IScriptObject* document, const char* styleList)
    : CBxFileDialog(styleList ? styleList : kSaveStyleList), document_(document) {}

CDocumentSaveDialog::~CDocumentSaveDialog() {
  if (noteWindow_ && IsWindow(noteWindow_)) ::DestroyWindow(noteWindow_);
}

IScriptObject* CDocumentSaveDialog::Document() const {
  if (document_) return document_;
  CDocumentProxy current;
  // The global keeps the document alive while the dialog runs.
  return current.Object();
}

bool CDocumentSaveDialog::SavesACopyOfTheDocument() const {
  IScriptObject* document = Document();
  return DocumentFlag(document, u"xbwRunEmbedded") || DocumentFlag(document, u"xdeVizarud9Exec") ||
         IsSavableMessagingDocument(document);
}

void CDocumentSaveDialog::BeforeDoModal() {
  recordPath = kRecordPath;
  flags |= kSaveAsOptionFlags;
  recordId2 = kSecondRecord;
  record2Items = kSecondRecordItems;
  IScriptObject* document = Document();
  // A new document has no file, so no password or keyword to keep. A
  // failed read is reported; the dialog still gets its caption and name.
  if (!DocumentFlag(document, u"IsNew")) {
    bool protectedFile = false;
    std::u16string keywordText;
    uint32_t code = ReadInformationFlag(document, u"HasPassword", &protectedFile);
    if (code == 0) code = ReadInformationText(document, u"Keyword", &keywordText);
    if (code != 0) {
      ReportError(code, kSaveQuestionButtons, nullptr);
    } else {
      hasPassword = hadPassword = protectedFile ? 1 : 0;
      if (hasPassword) password = kKeptPasswordPlaceholder;
      keyword = keywordText;
    }
  }
  referenceOnly = filefront::IsReferenceOnlySave(document) ? 1 : 0;
  for (const ModeCaption& row : kModeCaptions) {
    if (row.mode != startMode) continue;
    caption = Ansi(row.caption);
    recordId = row.record;
  }
  if (startMode == kSaveAsStartMode && SavesACopyOfTheDocument()) caption = Ansi(kCopyCaption);
  const std::u16string path = DocumentText(document, u"Path");
  initialPath = Ansi(path.empty() || path.starts_with(u"http:") ? GetAppDefaultFilePath() : path);
  defaultLocation = kLocationMyhome;
  if (startMode == kSaveAsStartMode) {
    SaveNameSuggestion suggestion;
    if (SuggestSaveName(document, suggestion) == 0) {
      if (!suggestion.folder.empty()) initialPath = Ansi(suggestion.folder);
      fileName = Ansi(suggestion.name);
      if (!suggestion.style.empty()) SetCurrentStyle(Ansi(suggestion.style).c_str());
      SetHeading(Ansi(DocumentText(document, u"Title")).c_str());
    }
  }
  std::vector<std::string> native;
  for (const char16_t* style : kNativeSaveStyles) native.push_back(Ansi(style));
  SetStyleLists({native, {}});
  CBxFileDialog::BeforeDoModal();
}

BOOL CDocumentSaveDialog::OnInitDialog() {
  const BOOL answer = CBxFileDialog::OnInitDialog();
  for (const ModeCaption& row : kModeCaptions) {
    if (row.mode == startMode) SetItemHelpId(kOwnHelpItem, row.help);
  }
  if (startMode == kSaveAsStartMode && caption == Ansi(kCopyCaption)) {
    SetItemHelpId(kOwnHelpItem, kCopyHelp);
  }
  // The note of an earlier run went with that run's window.
  if (!noteWindow_ || !::IsWindow(noteWindow_)) {
    noteWindow_ = CreateWindowExW(0, u"Static", kCompressNoteText, WS_CHILD | WS_VISIBLE, 0, 0, 0,
                                  0, m_hWnd, reinterpret_cast<HMENU>(kCompressNoteId), nullptr,
                                  nullptr);
    PlaceFormatNote();
  }
  RefreshFormatNote();
  return answer;
}

void CDocumentSaveDialog::PlaceFormatNote() {
  CBxDlgItem* list = FindItem(kStyleComboId);
  if (!noteWindow_ || !list) return;
  RECT r{};
  list->GetItemRect(&r);
  // Where the style list reaches the window's edge, it gives up the room
  // the note needs, so that the note stays in sight.
  RECT client{};
  ::GetClientRect(m_hWnd, &client);
  const LONG listRight = client.right - kNoteRightGap;
  if (r.right > listRight && listRight > r.left) {
    r.right = listRight;
    list->MoveItem(r);
  }
  ::MoveWindow(noteWindow_, r.right + kNoteLeftGap, r.top + kNoteTopGap,
               kNoteRightGap - kNoteLeftGap, r.bottom - r.top - kNoteTopGap, TRUE);
}

void CDocumentSaveDialog::ArrangeControls() {
  CBxFileDialog::ArrangeControls();
  // The note keeps its place beside the style list as the window sizes.
  PlaceFormatNote();
}

void CDocumentSaveDialog::OnStyleChanged() {
  CBxFileDialog::OnStyleChanged();
  RefreshFormatNote();
}

void CDocumentSaveDialog::RefreshFormatNote() {
  if (!noteWindow_) return;
  const SaveStyleRecord* style = SelectedStyle();
  const std::u16string key = style && style->key ? Wide(*style->key) : u"";
  const bool compressed = SameNameIgnoringCase(key, kStyleV90Compress) ||
                          SameNameIgnoringCase(key, kStyleV90CompressTemplate);
  ::ShowWindow(noteWindow_, compressed ? SW_SHOW : SW_HIDE);
}

int CDocumentSaveDialog::AcceptResult(FileDialogResult* result) {
  std::string folder, name, headingText, style;
  GetResults(&folder, &name, &headingText, &style, nullptr);
  chosenFolder = Wide(folder);
  // The name as typed when the family keeps none of its own yet.
  chosenName = Wide(name.empty() ? NameFieldText() : name);
  heading = Wide(headingText);
  styleName = Wide(style);
  fileObject_ = result ? result->file : nullptr;
  const std::u16string objectPath = fileObject_ ? fileObject_->Path().str() : u"";
  fullPath = result && result->kind == 1 ? Wide(result->path)
             : !objectPath.empty()       ? objectPath
                                         : Wide(paths::CombinePath(name, folder));
  remote = 0;
  int accepted = CheckChoice(ChosenFileState(result));
  if (accepted && !SettlePassword()) accepted = 0;
  if (!accepted && fileObject_) {
    fileObject_->Close();
    if (result) result->file = nullptr;
    fileObject_ = nullptr;
  }
  return accepted;
}

int CDocumentSaveDialog::CheckChoice(int fileState) {
  if (SameNameIgnoringCase(styleName, kStyleV31) ||
      SameNameIgnoringCase(styleName, kStyleV31Template)) {
    const int shortName = IsValidShortFileName(chosenName);
    const uint32_t message = shortName == kShortNameBadCharacter ? kShortNameBadCharacterMessage
                             : shortName == kShortNameTooLong    ? kShortNameTooLongMessage
                                                                 : 0;
    if (message && ReportError(message, kSaveQuestionButtons, nullptr) != kSaveAnswerYes) return 0;
  }
  if (fileState == 0) return 1;
  IScriptObject* document = Document();
  if (!SameNameIgnoringCase(fullPath, DocumentText(document, u"FullName"))) {
    if (const uint32_t message = RefusalMessageOfState(fileState)) {
      ReportError(message, kRefusalButtons, nullptr);
      return 0;
    }
    if (fileState != kFileExists) return 0;
    shared::CScriptString shown;
    MakeDocumentDisplayName(shared::CScriptString(chosenName.c_str()), shown);
    return ReportErrorWithPlace(kFileExistsQuestion, kSaveQuestionButtons, shown.Text()) ==
                   kSaveAnswerYes
               ? 1
               : 0;
  }
  bool readOnly = false, editable = true;
  const bool readError = ReadInformationFlag(document, u"ReadOnly", &readOnly) != 0 ||
                                     ReadInformationFlag(document, u"Editable", &editable) != 0;
  // A state that cannot be read counts as not writable.
  if (readError) readOnly = true;
  if (readOnly || !editable || startMode != kSaveAsStartMode) {
    ReportError(kOwnFileNotWritable, kSaveQuestionButtons, nullptr);
    return 0;
  }
  if (fileState != kFileExists) return 1;
  return ReportError(kOwnFileExistsQuestion, kSaveQuestionButtons, nullptr) == kSaveAnswerYes ? 1
                                                                                              : 0;
}

bool CDocumentSaveDialog::SettlePassword() {
  if (!hasPassword) {
    keepPassword = 0;
    password.clear();
    return true;
  }
  if (password == kKeptPasswordPlaceholder) {
    keepPassword = 1;
    return true;
  }
  keepPassword = 0;
  CConfirmPasswordDialog confirm(Ansi(password).c_str(), this);
  return confirm.DoModal() == IDOK;
}

void CDocumentSaveDialog::OnAccepted(FileDialogResult* result) {
  if (fileObject_) fileObject_->Close();
  if (result) result->file = nullptr;
  fileObject_ = nullptr;
  SaveChoice();
}

uint32_t CDocumentSaveDialog::SaveChoice() {
  IScriptObject* document = Document();
  TrimOldFormatInformation(styleName, heading, keyword);
  if (referenceOnly &&
      ReportError(kReferenceOnlyQuestion, kSaveQuestionButtons, nullptr) != kSaveAnswerYes) {
    saveResult = 0;
    return 0;
  }
  if (startMode == kSaveAsStartMode || startMode == kSavePageMode) {
    TryPutBoolean(document, u"xbwSaveWorkSpace", saveWorkspace != 0);
  }
  if (startMode == kSaveAsStartMode) {
    TryPutBoolean(document, u"xbwSaveUnusedReferFig", saveUnusedReferFig != 0);
  }
  SaveAsRequest request;
  request.fileName = fullPath;
  request.comment = heading;
  // The untouched placeholder keeps the document's password (a missing
  // argument); an unchecked password box takes it away.
  if (!keepPassword) request.password = password;
  request.clearPassword = hadPassword && !hasPassword;
  request.keyword = keyword;
  request.savePlane = savePlane;
  request.type = styleName;
  request.readOnly = referenceOnly;
  request.textCodeSet = textCodeSet;
  uint32_t code = 0;
  switch (startMode) {
    case kSaveAsStartMode:
      request.copy = IsCopyStyle(styleName) || SavesACopyOfTheDocument() ? 1 : 0;
      request.remote = remote;
      TryPutBoolean(document, u"xbwSaveTemplate", false);
      code = SaveDocumentAs(document, request);
      break;
    case kSaveSelectionMode:
      code = SaveArea(document, request);
      break;
    case kSavePageMode:
      code = SavePage(document, request);
      break;
    case kSaveTextMode:
      code = SaveText(document, request);
      break;
    case kSaveReferFigMode:
      code = SaveReferFig(document, request);
      break;
    default:
      break;
  }
  saveResult = code;
  if (code != 0) {
    ReportError(code, kSaveQuestionButtons, nullptr);
    return code;
  }
  // The folder of the save becomes the default folder of the file dialogs,
  // unless the file options fix one or the file went to a remote place.
  int32_t formatRead = 0, fixedFolder = 0;
  shared::CScriptString fixed;
  GetFileOptionSettings(formatRead, fixedFolder, fixed);
  if (fixedFolder == 0 && !remote) SetAppDefaultFilePath(chosenFolder);
  // Not built yet: the file-system layer keeps no list of changed files to
  // tell of the save.
  return 0;
}

void CDocumentSaveDialog::BeforeNameFocus() { RunSaveDetailsPane(*this); }

SaveAsOutcome RunSaveAsDialog(int32_t startMode, uint32_t optionFlags) {
  CDocumentProxy document;
  CDocumentSaveDialog dialog(document.Object());
  dialog.startMode = startMode;
  dialog.flags |= optionFlags;
  SaveAsOutcome outcome;
  const int answer = RunDialogById(kSaveAsDialogId, &dialog, nullptr);
  outcome.answer = answer == kSaveAsCancelled ? kSaveAsCancelled : answer;
  outcome.remote = dialog.remote != 0;
  return outcome;
}

}  // namespace core
