// The document's members of files, printing, export, automatic backup, the
// undo history and macros.
//
// File members come in pairs: a plain member and its xbw twin. While the
// document's xbwDravik flag is on, the plain member hands the call to the
// core's function of the twin's name instead of acting; otherwise both run
// the checks below and then the document file command.
//
// The load, insert and save members run the document file commands
// (files/DocumentFileCommands.h).
#include <algorithm>
#include <optional>

#include "bwdoc/DocProp.h"
#include "bwpre/ScriptObject.h"
#include "edit/UndoManager.h"
#include "files/AutoBackup.h"
#include "files/DocFileInfo.h"
#include "files/DravDocFile.h"
#include "files/DravDocMacrosSite.h"
#include "files/FigureEditRecord.h"
#include "files/FileCommandsHook.h"
#include "files/FileProperties.h"
#include "files/PrintHook.h"
#include "files/PrintJob.h"
#include "interaction/SelectionManager.h"
#include "shared/DocumentError.h"
#include "shared/ScriptString.h"
#include "shell/DocumentMacroCommands.h"
#include "shell/DravControlApp.h"
#include "shell/DravDoc.h"
#include "shell/DravDocMemberHandlers.h"
#include "shell/DravDocMemberSupport.h"
#include "shell/MacrosSite.h"
#include "win/Timer.h"
#include "zidu/Exceptions.h"

namespace dravdoc_members {

namespace {

using enum HandOffArg;
using State = CDocumentFileState;

constexpr shared::DocumentErrorCode kErrCommandFailed = 0x2020BC2;
constexpr shared::DocumentErrorCode kErrOutOfMemory = 0x20209BD;
constexpr shared::DocumentErrorCode kErrNoPrinting = 0x2020AEC;

// The value picks the class of command that CheckFileCommand asks the file state about, and
// whether the file-command flag is raised first. kNone skips both.
enum class FileCheck : uint8_t {
  kNone,
  // Needs the file record, then the command check of its class; the flag
  // tells whether the file-command flag is set (unless the document runs
  // embedded or as an in-place server).
  kReplacing,
  kReplacingWithFlag,
  kSaving,
  kSavingWithFlag,
};

// The checks before a file command; false when there is no file record.
bool CheckFileCommand(CDravDoc& doc, FileCheck check) {
  // True without looking for a file record, so a caller that needs one with kNone has to test for
  // it itself, as TwinFileCommand does.
  if (check == FileCheck::kNone) return true;
  CDravDocFile* file = doc.GetFile();
  if (!file) return false;
  const bool embedded = doc.IsRunEmbedded();
  // The flag is raised before the command check and is not taken back here if that check raises.
  if ((check == FileCheck::kReplacingWithFlag || check == FileCheck::kSavingWithFlag) &&
      !embedded && !doc.IsInplaceServer()) {
    doc.MemberState().fileCommand = true;
  }
  const bool saving = check == FileCheck::kSaving || check == FileCheck::kSavingWithFlag;
  // The function returns true whenever this call comes back, so a refused command is stopped only
  // by an error raised from it.
  file->State().CheckCommandAllowed(saving ? State::kSavingCommand : State::kReplacingCommand,
                                    embedded, doc.GetFigureEditExecution() == 1);
  return true;
}

// A plain member: the hand-off while xbwDravik is on, else its twin.
// A member with a file command runs it after the checks.
void PlainFileMember(CDravDoc& doc, const char16_t* twin, ArgFrame* frame, ScriptValue* result,
                     std::initializer_list<HandOffArg> kinds, FileCheck check,
                     std::optional<FileMember> command = std::nullopt) {
  ClearErrorState();
  if (doc.MemberState().dravik) {
    // The hand-off comes before the checks: on this way neither the file record nor the command
    // class is tested here. The kinds list describes the arguments in order and is used only for
    // this call.
    HandOffToCore(doc, twin, frame, result, kinds);
    return;
  }
  // The checks run even when no command is given; the command runs only after they pass.
  if (CheckFileCommand(doc, check) && command) RunFileMember(doc, *command, frame, result);
}

void TwinFileCommand(CDravDoc& doc, FileCheck check, FileMember command, ArgFrame* frame,
                     ScriptValue* result) {
  ClearErrorState();
  // With kNone a file record is still required. Without one the member does nothing and leaves the
  // result untouched.
  if (check == FileCheck::kNone ? doc.GetFile() != nullptr : CheckFileCommand(doc, check)) {
    RunFileMember(doc, command, frame, result);
  }
}

// The file state's flags.
State* FileState(CDravDoc& doc) { return doc.GetFile() ? &doc.GetFile()->State() : nullptr; }

void ReturnStateFlag(CDravDoc& doc, ScriptValue* result, uint32_t bit) {
  ClearErrorState();
  const State* state = FileState(doc);
  // Without a file record this is False, which a host cannot tell from a cleared flag.
  result->SetBoolean(state && state->Has(bit));
}

// Withdraws every BAM update code and posts the one the state selects.
void RepostBAMCode(CDravDoc& doc, const State& state) {
  // Withdrawing every code first leaves at most one posted, whichever stood before. A
  // BAMUpdateCode of 0 means that the state calls for none.
  for (uint32_t code : State::kBAMCodes) doc.CancelUpdateCode(code);
  if (const uint32_t code = state.BAMUpdateCode()) doc.PostUpdateCode(code);
}

void PutStateFlag(CDravDoc& doc, ArgFrame* frame, uint32_t bit, bool repostsBAM = false) {
  ClearErrorState();
  // The argument is read before the state is looked up, so it is read also when there is no file
  // record.
  const bool on = frame->GetBooleanArg(0);
  State* state = FileState(doc);
  if (!state) return;
  // Set must stay first in the condition: the bit has to be stored for every caller, while the
  // repost follows only when Set answers true and the member asked for it.
  if (state->Set(bit, on) && repostsBAM) RepostBAMCode(doc, *state);
}

// Field is a pointer to a member of the file state, so one template serves all the numeric
// members; the puts below work the same way.
template <typename Field>
void ReturnStateLong(CDravDoc& doc, ScriptValue* result, Field field) {
  ClearErrorState();
  const State* state = FileState(doc);
  result->SetLong(state ? state->*field : 0);
}

template <typename Field>
void PutStateLong(CDravDoc& doc, ArgFrame* frame, Field field) {
  ClearErrorState();
  const int32_t value = frame->GetLongArg(0);
  // The number is stored as given, with no range test, so whoever uses the field must cope with
  // any value.
  if (State* state = FileState(doc)) state->*field = value;
}

template <typename Field>
void ReturnStateBool(CDravDoc& doc, ScriptValue* result, Field field) {
  ClearErrorState();
  const State* state = FileState(doc);
  // Any nonzero field reads as True; PutStateBool stores only 1 or 0.
  result->SetBoolean(state && state->*field != 0);
}

template <typename Field>
void PutStateBool(CDravDoc& doc, ArgFrame* frame, Field field) {
  ClearErrorState();
  const bool on = frame->GetBooleanArg(0);
  // Turned into 1 or 0 because these fields are read back by comparing with 0, not as a VARIANT
  // boolean.
  if (State* state = FileState(doc)) state->*field = on ? 1 : 0;
}

template <typename Field>
void ReturnStateText(CDravDoc& doc, ScriptValue* result, Field field) {
  ClearErrorState();
  const State* state = FileState(doc);
  // The conditional gives a string of its own, so the returned text does not depend on the state's
  // field.
  ReturnText(result, state ? state->*field : std::u16string());
}

template <typename Field>
void PutStateText(CDravDoc& doc, ArgFrame* frame, Field field) {
  ClearErrorState();
  std::u16string text = TextArg(frame, 0);
  // The text is taken from the frame first and then moved into the state; without a file record it
  // is simply discarded.
  if (State* state = FileState(doc)) state->*field = std::move(text);
}

// A document that cannot prepare printing refuses with 0x2020AEC; the job
// itself holds off the automatic backup.
void RunPrintMember(CDravDoc& doc, ArgFrame* frame, ScriptValue* result, int kind) {
  ClearErrorState();
  // Text editing is ended before the file test, so it has ended even when printing is then
  // refused.
  doc.EndTextEditing(true);
  if (!doc.GetFile()) ThrowDocumentError(kErrNoPrinting);
  RunPrint(doc, frame, result, kind);
}

// Gives a reference into the document's member state, so the puts change the settings in place and
// need no file record.
AnimatedGifSettings& Gif(CDravDoc& doc) { return doc.MemberState().gif; }

void ReturnShort(ScriptValue* result, int16_t value) {
  ClearErrorState();
  result->SetShort(value);
}

void StoreShort(int16_t& field, ArgFrame* frame) {
  ClearErrorState();
  // Stored without a range test; a start page after the end page, or a negative width, is accepted
  // here.
  field = frame->GetShortArg(0);
}

void ReturnBool(ScriptValue* result, int32_t value) {
  ClearErrorState();
  result->SetBoolean(value != 0);
}

void StoreBool(int32_t& field, ArgFrame* frame) {
  ClearErrorState();
  // Kept as 1 or 0 in a 32-bit field, which ReturnBool turns back into a boolean by testing for
  // nonzero.
  field = frame->GetBooleanArg(0) ? 1 : 0;
}

// The animation's extent over its page range.
FDMRECT AnimationExtent(CDravDoc& doc) {
  const AnimatedGifSettings& gif = Gif(doc);
  // Zeroed first, so if the call leaves the rectangle alone the width and height members answer 0.
  FDMRECT extent{};
  doc.GetAnimationExtent(&extent, gif.startPage, gif.endPage);
  return extent;
}

}  // namespace

// The load and insert members and their twins.
void LoadCopy(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  // The pattern of the pairs below: the plain member names its twin and the argument kinds for the
  // hand-off, then the command it runs itself when xbwDravik is off.
  PlainFileMember(doc, u"xbwLoadCopy", frame, result, {kFileName, kText, kText, kTextOrMissing},
                  FileCheck::kNone, FileMember::kLoadCopy);
}
// The twin never looks at xbwDravik; it runs the command here in either state, provided there is a
// file record.
void XbwLoadCopy(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kNone, FileMember::kLoadCopy, frame, result);
}
void LoadFormat(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  PlainFileMember(doc, u"xbwLoadFormat", frame, result,
                  {kFileName, kText, kBoolean, kBoolean, kBoolean}, FileCheck::kNone,
                  FileMember::kLoadFormat);
}
void XbwLoadFormat(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kNone, FileMember::kLoadFormat, frame, result);
}
// The kinds follow the script argument order and must change together with the member's argument
// list, because the hand-off takes each argument by its position.
void InsertDocumentOverlap(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  PlainFileMember(doc, u"xbwInsertDocumentOverlap", frame, result,
                  {kFileName, kText, kAny, kAny, kAny, kAny, kAny, kText, kTextOrMissing},
                  FileCheck::kNone, FileMember::kInsertDocumentOverlap);
}
void XbwInsertDocumentOverlap(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kNone, FileMember::kInsertDocumentOverlap, frame, result);
}
void InsertDocumentPage(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  PlainFileMember(doc, u"xbwInsertDocumentPage", frame, result,
                  {kFileName, kText, kAny, kAny, kAny, kText, kTextOrMissing}, FileCheck::kNone,
                  FileMember::kInsertDocumentPage);
}
void XbwInsertDocumentPage(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kNone, FileMember::kInsertDocumentPage, frame, result);
}
void InsertReferFig(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  PlainFileMember(doc, u"xbwInsertReferFig", frame, result, {kFileName, kText}, FileCheck::kNone,
                  FileMember::kInsertReferFig);
}
void XbwInsertReferFig(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kNone, FileMember::kInsertReferFig, frame, result);
}
// Takes just a file name and a text, like InsertReferFig; the two differ only in the twin's name
// and in the command they run.
void InsertDocumentText(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  PlainFileMember(doc, u"xbwInsertDocumentText", frame, result, {kFileName, kText},
                  FileCheck::kNone, FileMember::kInsertDocumentText);
}
void XbwInsertDocumentText(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kNone, FileMember::kInsertDocumentText, frame, result);
}

// The save members and their twins.
void SaveAs(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  PlainFileMember(doc, u"xbwSaveAs", frame, result,
                  {kFileName, kText, kText, kText, kLong, kText, kBoolean},
                  FileCheck::kReplacingWithFlag, FileMember::kSaveAs);
}
void XbwSaveAs(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kReplacing, FileMember::kSaveAs, frame, result);
}
// Has the same arguments as SaveAs but uses kNone: neither the command check nor the file-command
// flag applies to a copy.
void SaveCopyAs(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  PlainFileMember(doc, u"xbwSaveCopyAs", frame, result,
                  {kFileName, kText, kText, kText, kLong, kText, kBoolean}, FileCheck::kNone,
                  FileMember::kSaveCopyAs);
}
void XbwSaveCopyAs(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kNone, FileMember::kSaveCopyAs, frame, result);
}

// Embedded with xbwDravik on, the container saves the object itself.
void Save(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  if (doc.MemberState().dravik && doc.IsRunEmbedded()) {
    // Marked as modified first, because a container commonly asks the object whether it is dirty
    // before storing it and may skip an unchanged one.
    doc.SetModifiedFlag(true);
    if (IOleClientSite* site = doc.GetClientSite()) site->SaveObject();
    // The answer is 0 with or without a client site, and SaveObject's own result is not passed on.
    result->SetLong(0);
    return;
  }
  // Reached with xbwDravik off, or with it on in a document that is not embedded; in the second
  // case PlainFileMember hands the save to the core.
  PlainFileMember(doc, u"xbwSave", frame, result, {}, FileCheck::kSavingWithFlag,
                  FileMember::kSave);
}
void XbwSave(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kSaving, FileMember::kSave, frame, result);
}
void XbwSaveBackUp(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kNone, FileMember::kSaveBackUp, frame, result);
}
void SaveBackUp(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  if (doc.MemberState().dravik) {
    HandOffToCore(doc, u"xbwSaveBackUp", frame, result, {});
    return;
  }
  // Ends in the twin, so this plain member also does nothing without a file record, a test
  // PlainFileMember does not make for kNone.
  XbwSaveBackUp(doc, frame, result);
}
void SaveArea(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  PlainFileMember(doc, u"xbwSaveArea", frame, result,
                  {kFileName, kText, kText, kText, kLong, kText, kBoolean}, FileCheck::kNone,
                  FileMember::kSaveArea);
}
void XbwSaveArea(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kNone, FileMember::kSaveArea, frame, result);
}
// Compared with SaveArea, two kAny arguments stand between the texts and the number, so the later
// arguments move up by two positions.
void SavePage(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  PlainFileMember(doc, u"xbwSavePage", frame, result,
                  {kFileName, kText, kText, kText, kAny, kAny, kLong, kText, kBoolean},
                  FileCheck::kNone, FileMember::kSavePage);
}
void XbwSavePage(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kNone, FileMember::kSavePage, frame, result);
}
// One text more than SaveText and no number, unlike the page and area saves.
void SaveReferFig(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  PlainFileMember(doc, u"xbwSaveReferFig", frame, result,
                  {kFileName, kText, kText, kText, kText, kBoolean}, FileCheck::kNone,
                  FileMember::kSaveReferFig);
}
void XbwSaveReferFig(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kNone, FileMember::kSaveReferFig, frame, result);
}
void SaveText(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  PlainFileMember(doc, u"xbwSaveText", frame, result, {kFileName, kText, kText, kText, kBoolean},
                  FileCheck::kNone, FileMember::kSaveText);
}
void XbwSaveText(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kNone, FileMember::kSaveText, frame, result);
}

void XbwOpen(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  // Set whatever the state of the document, embedded or not, and before the hand-off, so the flag
  // is already up while the core opens the file.
  doc.MemberState().fileCommand = true;
  // Opening goes to the core in every case; xbwDravik is not consulted and no file command is run
  // here.
  HandOffToCore(doc, u"xbwOpen", frame, result,
                {kFileName, kText, kTextOrMissing, kTextOrMissing, kBoolean, kBoolean, kLong});
}

// The next two have no plain twin in this group. Both make the replacing check, so the file state
// can refuse them, and neither raises the file-command flag.
void XbwReplaceDocumentInformation(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kReplacing, FileMember::kReplaceDocumentInformation, frame,
                  result);
}
void XbwReleaseDocumentHandle(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  TwinFileCommand(doc, FileCheck::kReplacing, FileMember::kReleaseDocumentHandle, frame, result);
}

// Whether the document's own information may be handed out: a host that
// restricts the file commands gets it only with the restriction lifted or
// in mode 2 of its own restriction; an embedded document or one editing a
// figure for another program never shows its own.
bool ShowsOwnInformation(CDravDoc& doc, const CDocumentFileState& state) {
  // The order decides: this flag alone is enough, even for an embedded document and with kBAM set.
  // Next, kBAM9Spec with mode 2 is enough. Only when neither holds do kBAM, embedding and the
  // client figure edit hide the information.
  if (state.Has(CDocumentFileState::kSpecialBAM)) return true;
  if (state.Has(CDocumentFileState::kBAM9Spec) && state.GetBAM9ExecMode() == 2) return true;
  return !state.Has(CDocumentFileState::kBAM) && !doc.IsRunEmbedded() &&
         doc.GetFigureEditExecution() != CDravDoc::kFigureEditForClient;
}

// The document information object: without a file record the result stays
// untouched; the property host stands for the document's own object, a
// new host (which keeps its own empty object) for a hidden one.
void GetInformation(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  CDravDocFile* file = doc.GetFile();
  if (!file) return;
  if (!ShowsOwnInformation(doc, file->State())) {
    IScriptObject* empty = nullptr;
    // Every failure to create the host is reported as lack of memory, whatever the HRESULT was.
    if (FAILED(CoCreateInstance(CLSID_DocPropertyHost, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IScriptObject, reinterpret_cast<void**>(&empty)))) {
      ThrowDocumentError(kErrOutOfMemory);
    }
    // The reference that came from CoCreateInstance goes to the result, so there is no AddRef
    // here, unlike for the file's own host below.
    result->InitObject(empty, shared::kInitObjectOwner);
    return;
  }
  IScriptObject* host = file->GetPropertyHost();
  if (!host) {
    // A file record without a property host gives an empty value, while a missing file record
    // leaves the result alone.
    result->SetEmpty();
    return;
  }
  // The file keeps its own reference, so the result needs one more to release later; without it
  // the host could be freed while the file still uses it.
  host->AddRef();
  result->InitObject(host, shared::kInitObjectOwner);
}

void GetPath(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  ReturnText(result, doc.GetFileInfo().ReportedPath());
}

// The document's own information (its document-property object): a
// missing object or an answer other than 0 gives the empty value.
HDOCPROP OwnProperties(CDravDoc& doc) {
  return doc.GetFile() ? doc.GetFile()->GetDocumentProperties() : nullptr;
}
std::u16string OwnText(CDravDoc& doc, int item) {
  HDOCPROP own = OwnProperties(doc);
  std::u16string text;
  // Cleared after a failed read as well, so text written before the failure is not returned.
  if (!own || DocPropGetText(own, item, &text) != 0) text.clear();
  return text;
}

void GetTitle(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  ReturnText(result, OwnText(doc, file_properties::kTitleItem));
}

// The title a save writes as the file's Comment; the library's -6 is its
// lack of memory (0x20209BD), any other refusal 0x2020BC2.
void PutTitle(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  constexpr int kDocPropOutOfMemory = -6;
  ClearErrorState();
  HDOCPROP own = OwnProperties(doc);
  // Writing without a property object is an error, whereas GetTitle answers an empty text in the
  // same case.
  if (!own) ThrowDocumentError(kErrCommandFailed);
  shared::CScriptString text;
  frame->GetStringArg(0, text);
  // Copied into a string of its own, because the library takes a text that ends in NUL.
  const std::u16string title(text.View());
  const int answer = DocPropSetText(own, file_properties::kTitleItem, title.c_str());
  // Must come before the general test below, which would otherwise report lack of memory as a
  // failed command.
  if (answer == kDocPropOutOfMemory) ThrowDocumentError(kErrOutOfMemory);
  if (answer != 0) ThrowDocumentError(kErrCommandFailed);
}

void GetTemplate(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  ReturnText(result, OwnText(doc, file_properties::kTemplateItem));
}
void GetType(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  ReturnText(result, OwnText(doc, file_properties::kFormatItem));
}
void GetForceEditing(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  HDOCPROP own = OwnProperties(doc);
  int64_t forced = 0;
  // True needs all three: an own property object, a read that answers 0, and a nonzero number. A
  // failed read therefore counts as not forced.
  result->SetBoolean(own &&
                     DocPropGetNumber(own, file_properties::kForceEditingItem, &forced) == 0 &&
                     forced != 0);
}

void GetXbwLastSaveType(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateText(doc, result, &State::xbwLastSaveType);
}
void GetReferenceSave(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateFlag(doc, result, State::kReferenceSave);
}
void GetIsNew(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateFlag(doc, result, State::kIsNew);
}
void GetXbwMakeBackFile(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateFlag(doc, result, State::kMakeBackFile);
}
void PutXbwMakeBackFile(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateFlag(doc, frame, State::kMakeBackFile);
}
void GetXbwSpecialBAM(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateFlag(doc, result, State::kSpecialBAM);
}
// Unlike kBAM and kBAM9Spec, changing this flag does not repost the BAM update code.
void PutXbwSpecialBAM(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateFlag(doc, frame, State::kSpecialBAM);
}
void GetXbwProhibitURLCache(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateFlag(doc, result, State::kProhibitURLCache);
}
void PutXbwProhibitURLCache(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateFlag(doc, frame, State::kProhibitURLCache);
}
// Asks for the repost, since the update code the state selects can depend on this flag; when Set
// answers false the posted codes stay as they are.
void PutXbwBAM(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateFlag(doc, frame, State::kBAM, true);
}
void GetXbwBAM9Spec(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateFlag(doc, result, State::kBAM9Spec);
}
// Reposts like kBAM. The flag also matters to ShowsOwnInformation, where it opens the information
// only together with execution mode 2.
void PutXbwBAM9Spec(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateFlag(doc, frame, State::kBAM9Spec, true);
}
void GetXbwBAM9ExecMode(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  const State* state = FileState(doc);
  result->SetLong(state ? state->GetBAM9ExecMode() : 0);
}
void PutXbwBAM9ExecMode(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int32_t mode = frame->GetLongArg(0);
  State* state = FileState(doc);
  // The mode goes through the state's setter and not straight into a field; only when that answers
  // true is the BAM code chosen again.
  if (state && state->SetBAM9ExecMode(mode)) RepostBAMCode(doc, *state);
}

void GetXbwCheckPasswordResult(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateLong(doc, result, &State::xbwCheckPasswordResult);
}
void PutXbwCheckPasswordResult(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateLong(doc, frame, &State::xbwCheckPasswordResult);
}
// The HTML members from here on only hold what the host puts, for other code to read. Nothing is
// compared between them, so a page start behind the page end is kept as given.
void GetXbwHtmlSaveKind(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateLong(doc, result, &State::xbwHtmlSaveKind);
}
void PutXbwHtmlSaveKind(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateLong(doc, frame, &State::xbwHtmlSaveKind);
}
void GetXbwHtmlUploadKind(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateLong(doc, result, &State::xbwHtmlUploadKind);
}
void PutXbwHtmlUploadKind(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateLong(doc, frame, &State::xbwHtmlUploadKind);
}
void GetXbwHtmlImageSize(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateLong(doc, result, &State::xbwHtmlImageSize);
}
void PutXbwHtmlImageSize(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateLong(doc, frame, &State::xbwHtmlImageSize);
}
void GetXbwHtmlPageStart(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateLong(doc, result, &State::xbwHtmlPageStart);
}
void PutXbwHtmlPageStart(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateLong(doc, frame, &State::xbwHtmlPageStart);
}
void GetXbwHtmlPageEnd(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateLong(doc, result, &State::xbwHtmlPageEnd);
}
void PutXbwHtmlPageEnd(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateLong(doc, frame, &State::xbwHtmlPageEnd);
}
void GetXbwHtmlImageType(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateLong(doc, result, &State::xbwHtmlImageType);
}
void PutXbwHtmlImageType(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateLong(doc, frame, &State::xbwHtmlImageType);
}
void GetXbwHtmlWordCode(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateLong(doc, result, &State::xbwHtmlWordCode);
}
void PutXbwHtmlWordCode(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateLong(doc, frame, &State::xbwHtmlWordCode);
}
// The text members answer an empty string without a file record, the same as for a path that was
// never set.
void GetXbwHtmlSavePath(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateText(doc, result, &State::xbwHtmlSavePath);
}
void PutXbwHtmlSavePath(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateText(doc, frame, &State::xbwHtmlSavePath);
}
void GetXbwHtmlUploadURL(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateText(doc, result, &State::xbwHtmlUploadURL);
}
void PutXbwHtmlUploadURL(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateText(doc, frame, &State::xbwHtmlUploadURL);
}
// Kept as a number in the state, though the host sees a boolean; the four yes/no members from here
// on share this form.
void GetXbwHtmlBackImage(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateBool(doc, result, &State::xbwHtmlBackImage);
}
void PutXbwHtmlBackImage(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateBool(doc, frame, &State::xbwHtmlBackImage);
}
void GetXbwSaveWorkSpace(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateBool(doc, result, &State::xbwSaveWorkSpace);
}
void PutXbwSaveWorkSpace(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateBool(doc, frame, &State::xbwSaveWorkSpace);
}
void GetXbwSaveTemplate(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateBool(doc, result, &State::xbwSaveTemplate);
}
void PutXbwSaveTemplate(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateBool(doc, frame, &State::xbwSaveTemplate);
}
void GetXbwSaveUnusedReferFig(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnStateBool(doc, result, &State::xbwSaveUnusedReferFig);
}
void PutXbwSaveUnusedReferFig(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  PutStateBool(doc, frame, &State::xbwSaveUnusedReferFig);
}

void GetXbwDravik(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ReturnBool(result, doc.MemberState().dravik);
}
void PutXbwDravik(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  // Takes effect with the next call, as the plain members read it each time. It lives in the
  // document's member state, so it can be set without a file record.
  doc.MemberState().dravik = frame->GetBooleanArg(0);
}

void GetXbwDocObject(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  result->SetBoolean(doc.GetContainerFlag26());
}

void GetXdeVizarud9Exec(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  // True only for the value 1; the client figure edit or any other mode reads as False unless it
  // has that value.
  ReturnBool(result, doc.GetFigureEditExecution() == 1);
}
void PutXdeVizarud9Exec(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  // False stores 0 whatever mode was set before, so a put also ends a mode other than 1.
  doc.SetFigureEditExecution(frame->GetBooleanArg(0) ? 1 : 0);
}

void GetXdeVizarudName(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  // The name comes from the figure-edit record; without such a record the answer is empty.
  const FigureEditRecord* record = doc.GetFigureEditRecord();
  ReturnText(result, record ? FigureEditClientName(*record) : std::u16string());
}
// The put reads its value and keeps nothing.
void PutXdeVizarudName(CDravDoc&, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  TextArg(frame, 0);
}

// The five print members differ only in the kind they pass. Ending text editing, testing for the
// file record and running the job all happen in RunPrintMember.
void PrintOut(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  RunPrintMember(doc, frame, result, kPrintOutKind);
}
void XbwExpandPrintOut(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  RunPrintMember(doc, frame, result, kExpandPrintKind);
}
void XbwLayoutPrintOut(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  RunPrintMember(doc, frame, result, kLayoutPrintKind);
}
void XbwTackPrintOut(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  RunPrintMember(doc, frame, result, kTackPrintKind);
}
void XbwPartPrintOut(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  RunPrintMember(doc, frame, result, kPartPrintKind);
}

// (path, first page, last page, transparency, transparent colour, extent
// flag, height, width, delay).
void SaveGIFAnimation(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  const std::u16string path = TextArg(frame, 0);
  // Everything passed on comes from the arguments; the AGif settings are not used here. Arguments
  // 6 and 7 are height and then width, so swapping them would go unnoticed by the types. path must
  // outlive the call, as only its pointer is passed.
  result->SetLong(doc.SaveGifAnimation(
      path.c_str(), frame->GetShortArg(1), frame->GetShortArg(2), frame->GetBooleanArg(3) ? 1 : 0,
      static_cast<COLORREF>(frame->GetLongArg(4)), frame->GetBooleanArg(5) ? 1 : 0,
      frame->GetShortArg(6), frame->GetShortArg(7), frame->GetShortArg(8)));
}

// The AGif members read and write the document's animation settings directly. Each put only stores
// its value, so the host may set them in any order.
void GetAGifStartPage(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnShort(r, Gif(doc).startPage);
}
void PutAGifStartPage(CDravDoc& doc, ArgFrame* f, ScriptValue*) {
  StoreShort(Gif(doc).startPage, f);
}
void GetAGifEndPage(CDravDoc& doc, ArgFrame*, ScriptValue* r) { ReturnShort(r, Gif(doc).endPage); }
void PutAGifEndPage(CDravDoc& doc, ArgFrame* f, ScriptValue*) { StoreShort(Gif(doc).endPage, f); }
void GetAGifWidth(CDravDoc& doc, ArgFrame*, ScriptValue* r) { ReturnShort(r, Gif(doc).width); }
void PutAGifWidth(CDravDoc& doc, ArgFrame* f, ScriptValue*) { StoreShort(Gif(doc).width, f); }
void GetAGifHeight(CDravDoc& doc, ArgFrame*, ScriptValue* r) { ReturnShort(r, Gif(doc).height); }
void PutAGifHeight(CDravDoc& doc, ArgFrame* f, ScriptValue*) { StoreShort(Gif(doc).height, f); }
void GetAGifDelay(CDravDoc& doc, ArgFrame*, ScriptValue* r) { ReturnShort(r, Gif(doc).delay); }
void PutAGifDelay(CDravDoc& doc, ArgFrame* f, ScriptValue*) { StoreShort(Gif(doc).delay, f); }
void GetAGifTransparent(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnBool(r, Gif(doc).transparent);
}
void PutAGifTransparent(CDravDoc& doc, ArgFrame* f, ScriptValue*) {
  StoreBool(Gif(doc).transparent, f);
}
// Exposed as ratio but kept in keepRatio; the put below writes the same field.
void GetAGifRatio(CDravDoc& doc, ArgFrame*, ScriptValue* r) { ReturnBool(r, Gif(doc).keepRatio); }
void PutAGifRatio(CDravDoc& doc, ArgFrame* f, ScriptValue*) { StoreBool(Gif(doc).keepRatio, f); }
void GetAGifMinimumRect(CDravDoc& doc, ArgFrame*, ScriptValue* r) {
  ReturnBool(r, Gif(doc).minimumRect);
}
void PutAGifMinimumRect(CDravDoc& doc, ArgFrame* f, ScriptValue*) {
  StoreBool(Gif(doc).minimumRect, f);
}
// Depends on the start and end pages set before, and the extent is worked out anew on each call. A
// left edge of 100 and a right edge of 350 give 250.
void GetAGifMinimumWidth(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  const FDMRECT extent = AnimationExtent(doc);
  result->SetLong(extent.right - extent.left);
}
void GetAGifMinimumHeight(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  const FDMRECT extent = AnimationExtent(doc);
  // Makes its own extent call, so a host asking for both width and height has the page range
  // measured twice.
  result->SetLong(extent.bottom - extent.top);
}

void GetXbwCanAutoBackUp(CDravDoc&, ArgFrame*, ScriptValue* result) {
  // True only while nobody holds off the backup; a single holder is enough to make it False. The
  // count is asked without a document, so it is not this document's alone.
  ReturnBool(result, GetAutoBackupBusyCount() == 0);
}

void GetXbwBackedUp(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  // Macros are tracked apart from the figures, so a document whose drawing is backed up still
  // reads False while its macros have changes.
  ReturnBool(result, doc.IsBackedUp() && !doc.AreMacrosDirty());
}

// The value goes into the changed-since-backup flag as it is: False marks
// the document backed up.
void PutXbwBackedUp(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  doc.SetChangedSinceBackup(frame->GetBooleanArg(0));
}

void GetXbwLapseOfTimeAfterOperation(CDravDoc&, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  result->SetLong(GetIdleSeconds());
}

// Neither this nor the matching end member uses the document. Nothing here ties an end to its
// start, so the host must balance the two calls itself.
void XbwStartProhibitAutoBackUp(CDravDoc&, ArgFrame*, ScriptValue*) {
  ClearErrorState();
  ProhibitAutoBackup();
}
void XbwEndProhibitAutoBackUp(CDravDoc&, ArgFrame*, ScriptValue*) {
  ClearErrorState();
  ReleaseAutoBackup();
}

void XbwBackupStart(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int32_t category = frame->GetLongArg(0);
  if (CSelectionManager* selection = doc.GetSelectionManager()) {
    // The current selection is copied into the working slot before the undo group opens; the slot
    // is cleared first so nothing of an earlier selection stays.
    selection->ClearSlot(CSelectionManager::kWorkingSlot);
    selection->CopySlot(CSelectionManager::kWorkingSlot, CSelectionManager::kCurrentSlot);
  }
  // The group stays open after the member returns. The host must close it with XbwBackupFinalize,
  // or drop it with XbwBackupRecover.
  if (CUndoManager* undo = doc.GetUndoManager()) undo->BeginGroup(category, nullptr);
}

void XbwBackupFinalize(CDravDoc& doc, ArgFrame*, ScriptValue*) {
  ClearErrorState();
  if (CUndoManager* undo = doc.GetUndoManager()) undo->EndGroup();
}

void XbwBackupRecover(CDravDoc& doc, ArgFrame*, ScriptValue*) {
  ClearErrorState();
  // Aborts the open group where XbwBackupFinalize would end it; a start is to be followed by one
  // of the two, not both.
  if (CUndoManager* undo = doc.GetUndoManager()) undo->AbortGroup();
}

void GetUndoHistory(CDravDoc& doc, ArgFrame*, ScriptValue* result) {
  ClearErrorState();
  CUndoManager* undo = doc.GetUndoManager();
  // A document without an undo manager answers 0, the same as an empty history.
  result->SetLong(undo ? undo->GetHistoryCount() : 0);
}

void SetUndoHistory(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int32_t levels = frame->GetLongArg(0);
  // The number goes to the undo manager as given, negative values included; this member sets no
  // limits of its own.
  if (CUndoManager* undo = doc.GetUndoManager()) undo->SetMaxLevels(levels);
}

void ClearUndoHistory(CDravDoc& doc, ArgFrame*, ScriptValue*) {
  ClearErrorState();
  if (CUndoManager* undo = doc.GetUndoManager()) undo->ClearAll();
}

// Without an argument the macro engine object itself (Nothing without
// one, also when no engine can be made); with one, what the engine's
// default member answers for it.
void GetDocumentMacros(CDravDoc& doc, ArgFrame* frame, ScriptValue* result) {
  ClearErrorState();
  // The holder is made on first use and then kept, so later calls reach the same engine.
  if (!doc.GetMacroHolder()) {
    try {
      doc.SetMacroHolder(std::make_unique<CDravDocMacrosSite>(&doc, true));
    } catch (CException* e) {
      // MFC exceptions are caught by pointer, and Delete frees this one. When the site's
      // constructor raises, no holder is stored, so the next call tries again.
      e->Delete();
      result->InitObject(nullptr, shared::kInitObjectOwner);
      return;
    }
  }
  doc.GetMacroHolder()->GetMacros(frame, result);
}

void XbwFinishExecMacro(CDravDoc& doc, ArgFrame*, ScriptValue*) {
  ClearErrorState();
  doc.FinishMacroExecution();
}

// Runs numbered command funcNo of the document's macro command set with the
// argument and result objects; the command set's runner asks them for their
// interfaces (0x2020BC2 when either is missing) and releases them on every
// way out.
void MC(CDravDoc& doc, ArgFrame* frame, ScriptValue*) {
  ClearErrorState();
  const int32_t number = frame->GetLongArg(0);
  // Releases one reference when it goes out of scope. It must not be copied, because each copy
  // would release the same object again.
  struct HeldArgument {
    IUnknown* object;
    ~HeldArgument() {
      if (object) object->Release();
    }
  };
  // Both objects are taken before the command starts and held through it. They are released here
  // on return or when the command raises, results first; a null object is passed on and not
  // released.
  const HeldArgument arguments{frame->PeekArg(1).GetInterface()};
  const HeldArgument results{frame->PeekArg(2).GetInterface()};
  RunDocumentMacroCommand(doc.GetMacroCommandSet(), number, arguments.object, results.object);
}

}  // namespace dravdoc_members
