/*
 * Lets the user pick a target, a format and a range for the current document, writes the document
 * to a file in the working folder and hands that file to the target. The dialog restores the last
 * choice from its record when it opens and stores the new one on OK. SendStep then works from the
 * stored choice, so it belongs after a run that ended with OK. A whole drawing is written by the
 * document's own copy call, while pages go through the range pane and the page save shared with
 * the partial-save commands.
 */
#include "SendDocument.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "../app/CoreErrors.h"
#include "../app/DialogManager.h"
#include "../app/GuardedMembers.h"
#include "../app/MacroCalls.h"
#include "../app/ObjectCreation.h"
#include "../app/SettingsLibrary.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "DocumentOpenPath.h"
#include "DocumentSaving.h"
#include "SaveRangePanes.h"
#include "SaveVariants.h"
#include "shared/CommandTableEntry.h"
#include "win/Dialog.h"
#include "win/ListControls.h"
#include "win/Text.h"
#include "win/Windows.h"

namespace core {

namespace {

using shared::ScriptArg;

// The utility's calls take the style kind of saving.
constexpr int32_t kSaveStyles = 1;
// The dialog's own help context (the framework's id of the dialog itself).
constexpr UINT kDialogSelf = 0xFFFF;
// Background pages: the pane starts this many pages above a page below 1.
constexpr int32_t kBackgroundPageOffset = 8;
// xbwSaveCopyAs's save plane of the whole drawing.
constexpr int32_t kWholeDrawingPlane = 1;

std::u16string FileTitle(const std::u16string& path) {
  std::u16string title;
  SplitPath(path, nullptr, &title, nullptr);
  return title;
}

// A text answer of the document utility; the call's error code otherwise.
uint32_t UtilityText(IScriptObject* utility, const char16_t* name,
                     std::initializer_list<ScriptArg> args, std::u16string* text) {
  shared::OwnedScriptValue answer;
  const int code = TryCallWith(utility, name, args, &answer);
  // On failure the caller's text stays as it was, so the code must be tested before the text is
  // used.
  if (code != kCallDone) return static_cast<uint32_t>(code);
  shared::CScriptString read;
  answer.ToScriptString(read);
  *text = std::u16string(read.View());
  return 0;
}

}  // namespace

// The index ties each stored field to its member, and other indexes are ignored. The direction is
// passed on unchanged, so one mapping serves both loading and saving.
void SendRecord::ExchangeField(uint16_t index, uint16_t type, int direction) {
  if (index == 1) ExchangeTextAsWide(index, &target, type, direction);
  if (index == 2) ExchangeLong(index, &format, type, direction);
  if (index == 3) ExchangeLong(index, &range, type, direction);
}

IMPLEMENT_DYNAMIC(CSendDocumentDialog, CSendDialog)

CSendDocumentDialog::CSendDocumentDialog(int sendCommand, CSendToList* targets)
    : CSendDialog(targets), sendCommand_(sendCommand) {}

CSendDocumentDialog::~CSendDocumentDialog() = default;

BOOL CSendDocumentDialog::OnInitDialog() {
  CScriptObjectProxy utility(CreateDocumentUtility());
  shared::OwnedScriptValue list;
  if (TryCallWith(utility.Object(), u"GetStyleList",
                  {ScriptArg::InitLong(kSaveStyles), ScriptArg::InitWideString(kSendStyleList)},
                  &list) != kCallDone) {
    return TRUE;
  }
  const std::vector<std::u16string> formats = UtilityListTexts(list);
  // The record is loaded first and its values are set, together with the formats, before the base
  // class initialises the dialog.
  record_.Load();
  SetTargetName(static_cast<LPCWSTR>(record_.target));
  SetFormatIndex(record_.format);
  // The record counts ranges from 1 and the dialog from 0: stored 1 becomes mode 0, and any other
  // value opens as pages. OnOK maps the mode back.
  SetRangeMode(record_.range == kWholeDrawing ? 0 : 1);
  AddFormats(formats);
  CSendDialog::OnInitDialog();
  // The captions are set after the base initialisation, and an item that is not found is simply
  // passed over.
  if (CBxDlgItem* whole = FindItem(kWholeId)) whole->SetWindowText(u"図面(&A)");
  if (CBxDlgItem* pages = FindItem(kRangeId)) pages->SetWindowText(u"ﾍﾟｰｼﾞを指定(&P)");
  SetItemHelpId(kDialogSelf, kSendDialogHelpContext);
  return TRUE;
}

void CSendDocumentDialog::OnOK() {
  // The base class goes first; the format list is read from its window afterwards, so that window
  // must still exist at this point.
  CSendDialog::OnOK();
  HWND combo = ::GetDlgItem(m_hWnd, kFormatListId);
  const LRESULT chosen = ::SendMessageW(combo, CB_GETCURSEL, 0, 0);
  formatText_.clear();
  // CB_GETCURSEL answers a negative value when nothing is chosen, and the format text then stays
  // empty.
  if (chosen >= 0) {
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(chosen), 0);
    if (length > 0) {
      // The length leaves out the closing null, so the buffer gets one more unit: a text of 3
      // units needs 4. Assigning through c_str() then drops the null and anything after it.
      std::u16string text(static_cast<size_t>(length) + 1, u'\0');
      ::SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(chosen),
                     reinterpret_cast<LPARAM>(text.data()));
      formatText_ = text.c_str();
    }
  }
  std::u16string target;
  GetTargetName(&target);
  record_.target = CString(target.c_str());
  record_.format = GetFormatIndex();
  record_.range = GetRangeMode() != 0 ? kPages : kWholeDrawing;
  record_.Save();
}

// The error variable drives the sequence: each step that can fail runs only while it is 0, so the
// first failure is kept and the later steps are skipped. An exception is turned into a code as
// well, which leaves one place that reports.
uint32_t CSendDocumentDialog::SendStep(const std::u16string& formatText, int range) {
  uint32_t error = 0;
  try {
    WCHAR folder[bwregst::kTextBufferUnits] = {};
    // Without a working folder there is nowhere to write the file.
    if (BwRegstGetWorkFolder::Call(folder) != ERROR_SUCCESS) error = kSendFailedMessage;
    CScriptObjectProxy utility(CreateDocumentUtility());
    std::u16string style;
    if (!error) {
      error = UtilityText(utility.Object(), u"LookUpNameConvert",
                          {ScriptArg::InitWideString(formatText.c_str()),
                           ScriptArg::InitLong(kSaveStyles), ScriptArg::InitWideString(kSendStyleList)},
                          &style);
    }
    std::u16string suffix;
    if (!error) {
      shared::OwnedScriptValue suffixes;
      const int code = TryCallWith(utility.Object(), u"GetDefaultSuffix",
                                   {ScriptArg::InitWideString(formatText.c_str()),
                                    ScriptArg::InitLong(kSaveStyles),
                                    ScriptArg::InitWideString(kSendStyleList)},
                                   &suffixes);
      shared::CScriptString read;
      // Only a failed call is an error here; an answer without the member leaves the suffix empty.
      if (code != kCallDone) {
        error = static_cast<uint32_t>(code);
      } else if (ReadListMember(suffixes, ScriptArg::InitWideString(u"RECOMMENDSUFFIX"),
                                u"RECOMMENDSUFFIX", read)) {
        suffix = std::u16string(read.View());
      }
    }
    CDocumentProxy document;
    const bool isNew = DocumentFlag(document.Object(), u"IsNew");
    std::u16string path;
    if (!error) {
      // A new document is named by its "Name"; any other gives the title of its full path, so its
      // old suffix is replaced by the format's.
      const std::u16string name = isNew ? DocumentText(document.Object(), u"Name")
                                        : FileTitle(DocumentText(document.Object(), u"FullName"));
      const std::u16string file = name + u"." + suffix;
      error = UtilityText(utility.Object(), u"JoinFilePath",
                          {ScriptArg::InitWideString(folder), ScriptArg::InitWideString(file.c_str())},
                          &path);
    }
    // The targets take the file by its name in the system code page: a
    // name it cannot hold is refused before anything is written, so no
    // working copy is left behind that nothing would remove.
    std::optional<std::string> systemPath;
    if (!error) {
      systemPath = win::WideToAnsi(path);
      if (!systemPath) error = kSendFailedMessage;
    }
    if (!error && range == kWholeDrawing) {
      // The template switch is turned off before the copy is made, and the result of this put is
      // not looked at.
      TryPutBoolean(document.Object(), u"xbwSaveTemplate", false);
      const int code = TryCallWith(
          document.Object(), u"xbwSaveCopyAs",
          {ScriptArg::InitWideString(path.c_str()), ScriptArg::InitMissing(), ScriptArg::InitMissing(),
           ScriptArg::InitMissing(), ScriptArg::InitLong(kWholeDrawingPlane),
           ScriptArg::InitWideString(style.c_str()), ScriptArg::InitBool(false)});
      if (code != kCallDone) error = static_cast<uint32_t>(code);
    } else if (!error) {
      CScriptObjectProxy pane(TryGetGlobalObject(u"Pane"));
      const SendPageRange start =
          SendPageRangeStart(TryReadLong(pane.Object(), u"ViewPage").value_or(1));
      // Cancelled: nothing is sent, nothing reported.
      const std::optional<uint32_t> saved = SavePageRangeForSend(sendCommand_, start, path, style);
      if (!saved) return 0;
      error = *saved;
    }
    // Reached with error 0 only if the conversion above gave a value, so systemPath can be
    // dereferenced. Send answers just success or failure, hence the one fixed message.
    if (!error && !Send(*systemPath, nullptr, isNew)) error = kSendFailedMessage;
  } catch (...) {
    error = static_cast<uint32_t>(ErrorCodeFromException(std::current_exception()));
  }
  if (error) ReportError(error, 1, nullptr);
  return error;
}

// View page -2 gives background page 6 as first and last (-2 + 8), while 7 stays normal page 7.
SendPageRange SendPageRangeStart(int32_t viewPage) {
  if (viewPage < 1) {
    const int32_t page = viewPage + kBackgroundPageOffset;
    return {page, page, true};
  }
  return {viewPage, viewPage, false};
}

std::optional<uint32_t> SavePageRangeForSend(int sendCommand, const SendPageRange& start,
                                             const std::u16string& path,
                                             const std::u16string& style) {
  SavePageRange range;
  range.pageKind = start.background ? kBackgroundPageKind : kNormalPageKind;
  range.firstPage = start.first;
  range.lastPage = start.last;
  // Only OK goes on to save. Cancel (2) and a pane the runner refused (-1) both give the empty
  // result, which SendStep treats as nothing to send.
  if (RunSavePageRangePane(sendCommand, range) != 1) return std::nullopt;
  // The pages go without heading, password or keyword, all planes, not
  // reference-only.
  SaveAsRequest request;
  request.fileName = path;
  request.savePlane = 1;
  request.type = style;
  request.readOnly = 0;
  CDocumentProxy document;
  // This also replaces the shared save range of the partial-save commands with the pages chosen
  // here.
  return SavePageRangeOf(document.Object(), range, request);
}

int RunSendCommand(uint32_t command) {
  CSendDocumentDialog dialog(static_cast<int>(command));
  // Prepare has to succeed before the dialog is run; its failure is reported as a missing target.
  if (!dialog.Prepare()) {
    ReportError(kNoSendTargetMessage, 1, nullptr);
    return shared::kCommandDone;
  }
  const int answer = RunDialogById(CSendDialog::kTemplateId, &dialog, nullptr);
  if (answer == IDCANCEL) return shared::kCommandCancelled;
  // A dialog that did not run chose nothing to send.
  if (answer != IDOK) return shared::kCommandDone;
  // The returned code is dropped because SendStep has already reported it; the command counts as
  // done even if the sending failed.
  dialog.SendStep(dialog.FormatText(), dialog.ChosenRange());
  return shared::kCommandDone;
}

}  // namespace core
