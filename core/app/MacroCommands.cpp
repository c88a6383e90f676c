/*
 * Runs the macro commands of the menus and toolbars and moves macro texts into and out of the
 * document. RunMacroCommand finds the handler of a number in kMacroCommands and calls it; several
 * handlers end the current input mode before they open a dialog. A text from the macro-list
 * control passes through StoreDocumentMacro, if need be ConvertOldMacroText, and then
 * StoreDocumentMacroText, which asks before it replaces a macro with a different script.
 * GetDocumentMacroText goes the other way, from a selected figure to the script it names. Commands
 * 142 and 143 share the macro engine host, whose execution library has to be ensured before its
 * dialogs open.
 */
#include "MacroCommands.h"

#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "../commands/AttributeSync.h"
#include "../commands/DialogRunners.h"
#include "../commands/DocumentCommands.h"
#include "../commands/PartsRegistrationCommands.h"
#include "../dialogs/CommandDialogs.h"
#include "../maclib/ToolbarElements.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/SelectionProxies.h"
#include "CoreErrors.h"
#include "DialogManager.h"
#include "DialogValueRecord.h"
#include "GuardedMembers.h"
#include "InputEvents.h"
#include "MacroCalls.h"
#include "MacroEngineHost.h"
#include "MacroVisor.h"
#include "ModalState.h"
#include "NameCompare.h"
#include "StatusElements.h"
#include "outside/MacroOpenDialogs.h"
#include "win/GlobalMemory.h"
#include "win/Modules.h"
#include "win/Text.h"

namespace core {

namespace {

using shared::kCommandCancelled;
using shared::kCommandDone;

constexpr int32_t kRunFigureMacroMethod = 702;
constexpr int32_t kRunGroupFigureMacroMethod = 10110;
constexpr char16_t kFigureMacroGuidance[] = u"図形ﾏｸﾛ実行";
// The macro-list control's members by dispatch id.
constexpr LONG kEntryExistsId = 40;
constexpr LONG kEntryRefusedId = 44;
constexpr LONG kStoreAsIsId = 47;
constexpr LONG kEntryTextId = 58;
constexpr uint32_t kMacroEntryRefused = 0x02030F8B;
constexpr uint32_t kReplaceSystemMacroQuestion = 0x0203114F;
constexpr uint32_t kReplaceDocumentMacroQuestion = 0x02031150;
constexpr int kAnswerYes = 5;
constexpr char16_t kMacroConverterLibrary[] = u"D11SMFC.DLL";
constexpr WORD kMacroConverterExport = 10;
// The map-making toolbar, shown in map mode 3 beside its palette; the
// toolbox items of command 3228 show the current map mode.
constexpr int32_t kMapToolbarMode = 3;
constexpr int32_t kMapModeCommand = 3228;

// Operations 4 and 5 of the macro engine's open dialogs.
enum class OpenDialogsOperation { Four, Five };

// The open dialogs' interface, AddRef'd, or null when the object is
// missing or does not offer it.
outside::IMacroOpenDialogs* OpenDialogsInterface() {
  // The host keeps its own reference to this object. Only the interface returned below carries a
  // new one, which the caller has to release.
  IScriptObject* object = GetMacroEngineHost().openDialogs;
  outside::IMacroOpenDialogs* dialogs = nullptr;
  if (!object || FAILED(object->QueryInterface(outside::kMacroOpenDialogsIid,
                                               reinterpret_cast<void**>(&dialogs)))) {
    return nullptr;
  }
  return dialogs;
}

// The document is looked up at the time of the call, so OnEditMark gets the one that is current
// after the engine's dialog has closed.
void RefreshCaptionMarks() {
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  OnEditMark(document.Object());
}

// Commands 142 and 143: the engine's dialog for the execution library,
// with the macro start refused meanwhile (commandInProgress).
int RunOpenDialogsCommand(OpenDialogsOperation operation) {
  // This has to come first, because host.execLibrary is handed to either operation below.
  EnsureMacroExecLibrary();
  const ModalStateScope modal;
  // Operation 5 ends the input mode before the status bar is locked, operation 4 after it.
  // Whatever ending the mode does to the status bar therefore falls outside the lock in one case
  // and inside it in the other.
  if (operation == OpenDialogsOperation::Five) ExecuteCommandNumber(kEndInputModeMethod);
  const StatusBarLockScope lock(TRUE);
  if (operation == OpenDialogsOperation::Four) ExecuteCommandNumber(kEndInputModeMethod);
  outside::IMacroOpenDialogs* dialogs = OpenDialogsInterface();
  if (!dialogs) return kCommandCancelled;
  MacroEngineHost& host = GetMacroEngineHost();
  // A count rather than a flag lets a nested run go from 1 to 2 and back without clearing the
  // outer one. It is lowered on the normal and on the throwing path; if either missed it, macro
  // starts would stay refused.
  ++host.commandInProgress;
  LONG answer = 0;
  try {
    answer = operation == OpenDialogsOperation::Four ? dialogs->Operation4(host.execLibrary)
                                                     : dialogs->Operation5(host.execLibrary);
  } catch (...) {
    --host.commandInProgress;
    dialogs->Release();
    throw;
  }
  --host.commandInProgress;
  dialogs->Release();
  // The two operations read the answer differently: an answer of 2 means done for operation 4,
  // which only takes 0 as cancelled, but cancelled for operation 5, which only takes 1 as done.
  // Operation 4 also refreshes the marks after a cancelled dialog.
  if (operation == OpenDialogsOperation::Four) {
    RefreshCaptionMarks();
    return answer == 0 ? kCommandCancelled : kCommandDone;
  }
  if (answer != 1) return kCommandCancelled;
  RefreshCaptionMarks();
  return kCommandDone;
}

int MacroDialogCommand(uint32_t) { return RunOpenDialogsCommand(OpenDialogsOperation::Four); }
int MacroRunCommand(uint32_t) { return RunOpenDialogsCommand(OpenDialogsOperation::Five); }

int FigureMacroCommand(uint32_t) {
  ExecuteCommandNumber(kEndInputModeMethod);
  ExecuteCommandNumber(kRunFigureMacroMethod);
  // The guidance is put last, so that a text the two commands may leave in the same status element
  // does not replace it.
  ShowStatusText(u"InputMode", kFigureMacroGuidance);
  return kCommandDone;
}

int MacroVisorCommand(uint32_t) {
  ExecuteCommandNumber(kEndInputModeMethod);
  const StatusBarLockScope lock(TRUE);
  OpenMacroVisor(0);
  return kCommandDone;
}

// Answering done keeps 1670 and 2269 handled commands. Without their rows in the table
// RunMacroCommand would answer cancelled for them.
int NoEffectCommand(uint32_t) { return kCommandDone; }

int GroupFigureMacroCommand(uint32_t) {
  CScriptObjectProxy setup(GetObjectByPath(u"Document.EditSetup"));
  // A property that cannot be read counts as false, so the command is then cancelled and method
  // 10110 is not run. Unlike command 144, this handler does not end the input mode itself.
  if (!TryReadBoolean(setup.Object(), u"IsExistGroupFigMacro").value_or(false)) {
    return kCommandCancelled;
  }
  ExecuteCommandNumber(kRunGroupFigureMacroMethod);
  return kCommandDone;
}

int PartsMacroCommand(uint32_t) {
  ExecuteCommandNumber(kEndInputModeMethod);
  CPartsMacroDialog dialog(false);
  RunDialogById(kPartsMacroDialogId, &dialog, nullptr);
  return kCommandDone;
}

int MacroSetEditCommand(uint32_t) {
  EnsureMacroExecLibrary();
  const ModalStateScope modal;
  EditPasteMacros();
  return kCommandDone;
}

int MacroConvertCommand(uint32_t) {
  ExecuteCommandNumber(kEndInputModeMethod);
  const ModalStateScope modal;
  CCommandDialog dialog(kMacroConvertDialogId);
  RunDialogById(kMacroConvertDialogId, &dialog, nullptr);
  return kCommandDone;
}

// Unlike command 2608, this handler neither ends the input mode nor holds the modal state itself.
int MacroBoxConvertCommand(uint32_t) {
  CCommandDialog dialog(kMacroBoxConvertDialogId);
  RunDialogById(kMacroBoxConvertDialogId, &dialog, nullptr);
  return kCommandDone;
}

// The rows are not in numeric order (2269 stands before 2248), so the search in RunMacroCommand
// has to stay linear. The first match wins, so a number may stand here only once.
constexpr shared::CommandTableEntry kMacroCommands[] = {
    {142, &MacroDialogCommand},       {143, &MacroRunCommand},         {144, &FigureMacroCommand},
    {145, &MacroVisorCommand},        {1670, &NoEffectCommand},        {2269, &NoEffectCommand},
    {2248, &PartsMacroCommand},       {2309, &MacroSetEditCommand},    {2608, &MacroConvertCommand},
    {2848, &GroupFigureMacroCommand}, {2928, &MacroBoxConvertCommand},
};

// The old-macro text converter, loaded on first use and kept; while it is
// missing each use looks for it again, so one installed later is found.
using ConvertMacroTextFn = HGLOBAL (*)(LPCSTR text);
ConvertMacroTextFn MacroTextConverter() {
  static HMODULE library = nullptr;
  if (!library) library = LoadLibraryW(kMacroConverterLibrary);
  if (!library) return nullptr;
  // A library without this export gives a null pointer, which ConvertOldMacroText treats like a
  // missing library. The library is not freed here, so the pointer returned stays usable.
  return reinterpret_cast<ConvertMacroTextFn>(
      GetProcAddress(library, MAKEINTRESOURCEA(kMacroConverterExport)));
}

int32_t ControlAnswer(IScriptObject* control, LONG id, const shared::ScriptArg* argument) {
  shared::OwnedScriptValue answer;
  // The array has one element even when argument is null; the count of 0 passed below then makes
  // it a call without arguments.
  const shared::ScriptArg* args[] = {argument};
  CallMethodById(control, id, &answer, argument ? 1 : 0, args);
  return answer.ToLong();
}

}  // namespace

std::optional<std::u16string> ConvertOldMacroText(std::u16string_view text) {
  const ConvertMacroTextFn convert = MacroTextConverter();
  if (!convert) return std::nullopt;
  const std::optional<std::string> ansi = win::WideToAnsi(text);
  if (!ansi) return std::nullopt;
  HGLOBAL converted = convert(ansi->c_str());
  if (!converted) return std::nullopt;
  // The outside block is read only within its size, ended or not.
  const auto* bytes = static_cast<const char*>(GlobalLock(converted));
  // The block may be larger than its text: 16 bytes holding 5 characters and a terminator give a
  // length of 5, and 16 bytes without a terminator give 16. A failed lock gives the empty text.
  const std::string_view answer =
      bytes ? std::string_view(bytes, strnlen(bytes, GlobalSize(converted))) : std::string_view();
  // The wide copy has to be made before the block is unlocked and freed, because answer only
  // points into it.
  std::optional<std::u16string> result = win::AnsiToWide(answer);
  GlobalUnlock(converted);
  GlobalFree(converted);
  return result;
}

bool StoreDocumentMacroText(const char16_t* name, std::u16string_view compared,
                            std::u16string_view text, int32_t kind, SameScriptMacro same) {
  CScriptObjectProxy macros(GetObjectByPath(u"Document.DocumentMacros"));
  CScriptObjectProxy stored(
      TryCallForObject(macros.Object(), u"Item", shared::ScriptArg::InitWideString(name)));
  if (!stored.IsNull()) {
    shared::CScriptString script;
    TryReadText(stored.Object(), u"Script", script);
    // The sameness test uses compared, while text is what gets stored; the two differ when the
    // caller has converted the macro. With Replace, an equal script goes straight on to the
    // deletion without a question.
    if (SameNameIgnoringCase(script.View(), compared)) {
      if (same == SameScriptMacro::Keep) return false;
    } else if (ReportError(kind == 1 ? kReplaceSystemMacroQuestion : kReplaceDocumentMacroQuestion,
                           0, nullptr) != kAnswerYes) {
      return false;
    }
    // The old macro is deleted only after the question has been answered, so a refusal leaves it
    // untouched, and before Add, so that the name is free again.
    TryCallWith(stored.Object(), u"Delete", {});
  }
  CScriptObjectProxy added(
      TryCallForObject(macros.Object(), u"Add", shared::ScriptArg::InitWideString(name)));
  TryPutText(added.Object(), u"Script", std::u16string(text).c_str());
  return true;
}

int RunMacroCommand(uint32_t command) {
  for (const shared::CommandTableEntry& entry : kMacroCommands) {
    if (entry.number == command) return entry.handler(command);
  }
  return kCommandCancelled;
}

BOOL RunNamedMacro(int32_t kind, const char16_t* name) {
  constexpr int32_t kSystemMacros = 1;
  constexpr int32_t kDocumentMacros = 2;
  IScriptObject* collection = nullptr;
  if (kind == kSystemMacros) {
    CScriptObjectProxy root(TryGetRootObject());
    // The collection is kept beyond this block, while the root's proxy ends with it; the macros
    // proxy below takes the collection over.
    collection = TryReadObject(root.Object(), u"SystemMacros");
  } else if (kind == kDocumentMacros) {
    CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
    collection = TryReadObject(document.Object(), u"DocumentMacros");
  } else {
    return TRUE;
  }
  CScriptObjectProxy macros(collection);
  const shared::ScriptArg argument = shared::ScriptArg::InitWideString(name);
  const shared::ScriptArg* args[] = {&argument};
  try {
    shared::OwnedScriptValue ignored;
    CallMethodById(macros.Object(), kSprDefaultMember, &ignored, 1, args);
  } catch (...) {
    // Called for its effect on the error state; the code it returns is dropped. The exception ends
    // here and reaches the caller only as FALSE.
    ErrorCodeFromException(std::current_exception());
    return FALSE;
  }
  return TRUE;
}

void GetDocumentMacroText(int32_t kind, int32_t index, shared::CScriptString& text) {
  // Both constants are 2 but belong to different numberings: this one is the kind given to this
  // function, the next one the kind that RunNamedMacro expects.
  constexpr int32_t kFigureMacro = 2;
  constexpr int32_t kDocumentMacros = 2;
  const CRangeProxy range;
  const shared::CScriptString name =
      kind == kFigureMacro ? range.xbwGetFigMacroOne(index) : range.xbwGetEditMacroOne(index);
  // The macro is called through the collection's default member before its script is looked up. If
  // that call raises, the function returns here and text keeps its content.
  if (name.Length() == 0 || !RunNamedMacro(kDocumentMacros, name.Text())) return;
  CScriptObjectProxy macros(GetObjectByPath(u"Document.DocumentMacros"));
  CScriptObjectProxy macro(
      TryCallForObject(macros.Object(), u"Item", shared::ScriptArg::InitWideString(name.Text())));
  TryReadText(macro.Object(), u"Script", text);
}

namespace {

constexpr uint16_t kMacroOptionsRecord = 139;

class MacroOptionsRecord : public DialogValueRecord {
 public:
  MacroOptionsRecord() : DialogValueRecord(kMacroOptionsRecord) {}
  // Both options start at 0, so a field that is not exchanged leaves its option off.
  int32_t editStartMacros = 0;
  int32_t debugFigureMacros = 0;

 protected:
  // Picks the member by field number, and direction is passed on unchanged. Field numbers other
  // than 1 and 2 exchange nothing.
  void ExchangeField(uint16_t index, uint16_t type, int direction) override {
    if (index == 1) ExchangeLong(index, &editStartMacros, type, direction);
    if (index == 2) ExchangeLong(index, &debugFigureMacros, type, direction);
  }
};

}  // namespace

BOOL ReadPartsMacroOption() {
  MacroOptionsRecord record;
  record.Load();
  // Only the value 1 counts as on; 0, 2 or -1 all read as FALSE. The record is loaded anew at each
  // call, so a changed option takes effect at the next one.
  return record.debugFigureMacros == 1 ? TRUE : FALSE;
}

BOOL ReadPartsMacroStoredFlag() {
  MacroOptionsRecord record;
  record.Load();
  return record.editStartMacros == 1 ? TRUE : FALSE;
}

void StoreDocumentMacro(IScriptObject* control, int32_t entry, const char16_t* name, int32_t kind) {
  const shared::ScriptArg at = shared::ScriptArg::InitLong(entry);
  if (ControlAnswer(control, kEntryExistsId, &at) == 0) return;
  // Only the low 16 bits of the answer count: 0x0000FFFF refuses the entry, 0x00010000 does not.
  if ((ControlAnswer(control, kEntryRefusedId, nullptr) & 0xFFFF) != 0) {
    ReportError(kMacroEntryRefused, 0, nullptr);
    return;
  }
  // The name is tested after the refusal, so a refused entry is reported even when the name is
  // empty.
  if (!name || !*name) return;
  shared::OwnedScriptValue shown;
  const shared::ScriptArg* atArgs[] = {&at};
  GetPropertyById(control, kEntryTextId, &shown, 1, atArgs);
  shared::CScriptString text;
  shown.ToScriptString(text);
  const std::u16string kept = ControlAnswer(control, kStoreAsIsId, nullptr) != 0
                                  ? std::u16string(text.View())
                                  : ConvertOldMacroText(text.View()).value_or(u"");
  // The text goes in as the control gave it for the comparison and as kept for storing, so a
  // converted macro is compared by its unconverted text.
  StoreDocumentMacroText(name, text.View(), kept, kind, SameScriptMacro::Replace);
}

BOOL IsMapToolbarVisible() { return IsToolBarVisible(kMapToolbar) ? TRUE : FALSE; }

// Mode 3 passes true to ShowMapToolbar, while 2, for example, passes false. The toolbar is
// switched first, and then each element of the command gets the number itself, not just on or off.
void SetMapMode(int32_t mode) {
  ShowMapToolbar(mode == kMapToolbarMode);
  ForEachCommandElement(kMapModeCommand,
                        [mode](IScriptObject* element) { TryPutLong(element, u"Mode", mode); });
}

}  // namespace core
