/*
 * Runs a command line inside a toolbar: a statement typed there goes into a history, is written
 * into a project item's script and is handed over to be run. Toggling the line on shows the
 * toolbar, sets a gray-out mode and switches to the line's own key set; closing it undoes these
 * and then runs a command left pending. The shown flag, saved key set, pending command and project
 * item are shared by these functions as file-level variables without locking.
 */
#include "MacroCommandLine.h"

#include <exception>

#include "../commands/CommandLayer.h"
#include "../commands/DocumentCommands.h"
#include "../commands/GrayoutModes.h"
#include "../maclib/Toolboxes.h"
#include "../proxies/DocumentAccess.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CommandLineNatives.h"
#include "CoreErrors.h"
#include "EditModeTable.h"
#include "GuardedMembers.h"
#include "KeyAssignmentSets.h"
#include "MacroCalls.h"
#include "MacroEngineHost.h"
#include "MacroVisor.h"
#include "ModalState.h"
#include "ObjectAccessors.h"
#include "ObjectCreation.h"
#include "TimedMacros.h"
#include "win/Handles.h"
#include "win/Input.h"
#include "win/Window.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr int32_t kEnterKey = 0x0D;
constexpr int32_t kUpKey = 0x26;
constexpr int32_t kDownKey = 0x28;
constexpr int32_t kVisorKey = 0x71;
constexpr int32_t kEscapeKey = 0x1B;
constexpr char16_t kProjectItemProgId[] = u"BW.ProjectItem.1";
constexpr char16_t kItemName[] = u"ｺﾏﾝﾄﾞﾗｲﾝ";
constexpr char16_t kMainElement[] = u"Main";
constexpr int32_t kMacroElementType = 2;
constexpr int32_t kLineFontPoints = 13;

bool commandLineShown = false;
int32_t savedKeyAssignmentSet = 0;
// The command to run when the line closes: first taken from the document's edit mode, then
// replaced by any command noted while a statement runs.
int32_t pendingLineCommand = 0;
// Holds one reference, given up in ReleaseCommandLine.
IScriptObject* commandLineItem = nullptr;

bool StatementRunning() { return GetMacroEngineHost().commandLineRunning != 0; }

IScriptObject* Toolbar() {
  CScriptObjectProxy toolBars(TryGetGlobalObject(u"ToolBars"));
  return TryCallForObject(toolBars.Object(), u"Item",
                          ScriptArg::InitWideString(kCommandLineToolbar));
}

// The line's edit control, AddRef'd, or null.
IScriptObject* EditControl() {
  CScriptObjectProxy toolbar(Toolbar());
  CScriptObjectProxy controls(TryReadObject(toolbar.Object(), u"Controls"));
  return TryCollectionItem(controls.Object(), 1);
}

void TellComponentShown(int32_t shown) {
  LONG value = shown;
  DocumentAccessSetByCode(kCommandLineShownCode, &value);
}

void ShowHistoryText(const std::u16string& text) {
  CScriptObjectProxy control(EditControl());
  TryPutText(control.Object(), u"Text", text.c_str());
}

// The project item that runs the statements, made once, with the macro
// libraries and the hook loaded into it every time.
IScriptObject* CommandLineItem() {
  if (!commandLineItem) {
    commandLineItem = CreateObjectByProgID(shared::CScriptString(kProjectItemProgId));
    // The pointer stays null after a failed creation, so the next statement tries again.
    if (!commandLineItem) return nullptr;
    TryPutText(commandLineItem, u"Name", kItemName);
    CScriptObjectProxy elements(TryReadObject(commandLineItem, u"Elements"));
    CScriptObjectProxy main(
        TryCallForObject(elements.Object(), u"Add", ScriptArg::InitWideString(kMainElement)));
    TryPutLong(main.Object(), u"Type", kMacroElementType);
    TryPutText(commandLineItem, u"StartMacro", kMainElement);
  }
  LoadMacroLibrariesInto(commandLineItem);
  CScriptObjectProxy hook(GetMacroHook());
  if (!hook.IsNull()) {
    TryCallWith(
        commandLineItem, u"LoadObject",
        {ScriptArg::InitWideString(u"DravMacTorvin"), ScriptArg::InitObject(hook.Object())});
  }
  // Borrowed: no reference is added for the caller, who must not release it.
  return commandLineItem;
}

void RunCommandLineText() {
  EnsureMacroExecLibrary();
  CScriptObjectProxy control(EditControl());
  shared::CScriptString typed;
  TryReadText(control.Object(), u"Text", typed);
  std::u16string statement;
  // ShowCommandLine makes the control multi-line, so its text can hold line breaks. They are
  // dropped without a space: "a", a break and "b" give "ab".
  for (char16_t c : typed.View()) {
    if (c != u'\r' && c != u'\n') statement += c;
  }
  {
    const ScriptArg missing = ScriptArg::InitMissing();
    const ScriptArg* args[] = {&missing};
    TryPutPropertyByName(control.Object(), u"Text", 1, args);
  }
  const shared::CScriptString runnable =
      StatementToCallForm(shared::CScriptString(statement.c_str()));
  // The history keeps the statement as typed, not its call form, so Up brings back what the user
  // wrote. It is recorded even if the project item cannot be made.
  GetCommandLineHistory().Add(statement);
  IScriptObject* item = CommandLineItem();
  if (!item) return;
  CScriptObjectProxy elements(TryReadObject(item, u"Elements"));
  CScriptObjectProxy main(
      TryCallForObject(elements.Object(), u"Item", ScriptArg::InitWideString(kMainElement)));
  TryPutText(main.Object(), u"Script", runnable.Text());
  PostDebugRequest(kRunProjectRequest, item);
}

void CloseLine() {
  // Hiding comes first because it resets the line's gray-out mode; the pending command's gray-out
  // status is tested afterwards and would otherwise be judged under that mode.
  HideCommandLine();
  commandLineShown = false;
  RunPendingCommands();
}

}  // namespace

int ToggleCommandLine(uint32_t) {
  if (commandLineShown) {
    CloseLine();
    return shared::kCommandDone;
  }
  ShowCommandLine();
  commandLineShown = true;
  // Read before the switch below, since HideCommandLine needs the earlier set to go back to.
  savedKeyAssignmentSet = ReadKeyAssignmentSetNumber();
  SelectKeyAssignmentSet(kCommandLineKeySet);
  return shared::kCommandDone;
}

void CommandLineHistory::Add(const std::u16string& statement) {
  // Only a repeat of the newest statement is dropped: a, b, b keeps two entries, while a, b, a
  // keeps three. Beyond kMostNodes the oldest goes.
  if (statements_.empty() || statements_.back() != statement) {
    statements_.push_back(statement);
    if (Count() > kMostNodes) statements_.pop_front();
  }
  // One past the newest entry, so the next Back answers the statement just added.
  cursor_ = statements_.size();
}

// With three statements the cursor goes 3, 2, 1, 0 and then stays at 0, repeating the oldest. The
// reference points into the history, so it must be used before the next Add or Clear.
const std::u16string& CommandLineHistory::Back() {
  static const std::u16string empty;
  if (statements_.empty()) return empty;
  if (cursor_ > 0) --cursor_;
  return *std::next(statements_.begin(), static_cast<std::ptrdiff_t>(cursor_));
}

const std::u16string& CommandLineHistory::Forward() {
  static const std::u16string empty;
  // Stops one past the newest entry, where the answer is empty.
  if (cursor_ < statements_.size()) ++cursor_;
  if (cursor_ >= statements_.size()) return empty;
  return *std::next(statements_.begin(), static_cast<std::ptrdiff_t>(cursor_));
}

void CommandLineHistory::Clear() {
  statements_.clear();
  cursor_ = 0;
}

CommandLineHistory& GetCommandLineHistory() {
  static CommandLineHistory history;
  return history;
}

void DravCmdLineKeyDown(shared::ArgFrame* frame, shared::ScriptValue*) {
  const ModalStateScope modal;
  // While the run level is not 0 every key is refused with a beep, Escape included.
  if (GetMacroEngineHost().runLevel != 0) {
    MessageBeep(0);
    return;
  }
  switch (frame->GetLongArg(0)) {
    case kEnterKey:
      RunCommandLineText();
      return;
    case kUpKey: {
      const std::u16string& text = GetCommandLineHistory().Back();
      // With no history the text being typed is left alone. Down has no such test, so stepping
      // past the newest statement blanks the line.
      if (!text.empty()) ShowHistoryText(text);
      return;
    }
    case kDownKey:
      ShowHistoryText(GetCommandLineHistory().Forward());
      return;
    case kVisorKey:
      OpenMacroVisor(0);
      ShowMacroVisorDialog();
      CloseLine();
      return;
    case kEscapeKey:
      CloseLine();
      return;
    default:
      return;
  }
}

void ShowCommandLine() {
  CScriptObjectProxy control(EditControl());
  TryPutBoolean(control.Object(), u"MultiLine", true);
  if (OpenDocumentCount() > 0) {
    ExecuteCommandNumber(kEndInputModeMethod);
    CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
    // Replaces any earlier pending command; with no document open the old value stays. An
    // unreadable edit mode counts as 0.
    pendingLineCommand =
        CommandForEditMode(TryCallForLong(document.Object(), u"GetEditMode").value_or(0));
  }
  SetToolBarVisible(kCommandLineToolbar, true);
  TryCallWith(control.Object(), u"SetFocus", {});
  CScriptObjectProxy font(TryReadObject(control.Object(), u"Font"));
  if (!font.IsNull()) {
    TryPutLong(font.Object(), u"Size", kLineFontPoints);
    TryPutBoolean(control.Object(), u"Ambient", false);
    const ScriptArg value = ScriptArg::InitObject(font.Object());
    const ScriptArg* args[] = {&value};
    TryPutRefPropertyByName(control.Object(), u"Font", 1, args);
  }
  SetGrayoutMode(kCommandLineGrayoutMode);
  TellComponentShown(1);
}

// Leaves commandLineShown as it is: CloseLine clears it afterwards, and SyncCommandLineShown does
// so once the toolbar is found hidden. Errors end the clean-up early but do not reach the caller.
void HideCommandLine() {
  try {
    CScriptObjectProxy control(EditControl());
    const ScriptArg missing = ScriptArg::InitMissing();
    const ScriptArg* args[] = {&missing};
    TryPutPropertyByName(control.Object(), u"Text", 1, args);
    SetToolBarVisible(kCommandLineToolbar, false);
    TellComponentShown(0);
    ResetGrayoutMode(kCommandLineGrayoutMode);
    CScriptObjectProxy documents(TryGetGlobalObject(u"Documents"));
    const int32_t count = OpenDocumentCount();
    for (int32_t i = 1; i <= count; ++i) {
      CScriptObjectProxy document(TryCollectionItem(documents.Object(), i));
      TryCallWith(document.Object(), u"xbwFinishExecMacro", {});
    }
    CScriptObjectProxy window(TryGetGlobalObject(u"Window"));
    // Focus returns to the current window, or the application is made active when no handle can be
    // read.
    if (const std::optional<int32_t> handle = TryReadLong(window.Object(), u"WindowHandle")) {
      SetFocus(BwHandleFromValue<HWND>(static_cast<DWORD>(*handle)));
    } else {
      CScriptObjectProxy root(TryGetRootObject());
      TryPutLong(root.Object(), u"Active", 1);
    }
    // Restored only while the line's set is still current, so a set chosen in the meantime is
    // kept.
    if (ReadKeyAssignmentSetNumber() == kCommandLineKeySet) {
      SelectKeyAssignmentSet(savedKeyAssignmentSet);
    }
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
}

void SyncCommandLineShown() {
  if (StatementRunning()) return;
  // Only ever clears the flag; a toolbar made visible by other means does not count as an open
  // line.
  if (!IsToolBarVisible(kCommandLineToolbar)) commandLineShown = false;
}

void HideCommandLineIfShown() {
  if (StatementRunning() || !commandLineShown) return;
  HideCommandLine();
}

void NoteLineEnterCommand(int32_t command) {
  // Commands outside a running statement are ignored, which keeps the one derived from the edit
  // mode.
  if (StatementRunning()) pendingLineCommand = command;
}

void RunPendingCommands() {
  MacroEngineHost& host = GetMacroEngineHost();
  // The host's command wins: with 7 there and 5 here, 7 is taken and 5 is dropped, because both
  // are cleared below. A greyed-out command is dropped too, not kept for later.
  const int32_t command = host.pendingCommand != 0 ? host.pendingCommand : pendingLineCommand;
  if (command != 0 && GetCommandGrayoutStatus(static_cast<uint32_t>(command)) != 0) {
    RunCommand(static_cast<uint32_t>(command));
  }
  host.pendingCommand = 0;
  pendingLineCommand = 0;
}

void RunCommandLineItem(IScriptObject* item) {
  MacroEngineHost& host = GetMacroEngineHost();
  // While this is set, the toolbar's state is not synchronised, the line is not hidden by
  // HideCommandLineIfShown, and commands are noted as pending.
  host.commandLineRunning = 1;
  try {
    RunLibraryFunction(
        u"MACLIB_RunProjectObject",
        {ScriptArg::InitObject(item ? item : SprNothingObject), ScriptArg::InitLong(1)});
  } catch (...) {
    // Without this reset the line would go on behaving as if a statement were running.
    host.commandLineRunning = 0;
    throw;
  }
  host.commandLineRunning = 0;
  // Focus and caret go back to the line so that the next statement can be typed at once.
  CScriptObjectProxy control(EditControl());
  TryCallWith(control.Object(), u"SetFocus", {});
  TryCallWith(control.Object(), u"SetCaretPosition",
              {ScriptArg::InitLong(0), ScriptArg::InitLong(0)});
}

// Drops the state only; the toolbar, gray-out mode and key set are not touched, so a line still
// open should be closed first.
void ReleaseCommandLine() {
  GetCommandLineHistory().Clear();
  shared::ReleaseHeldInterface(commandLineItem);
  commandLineShown = false;
  pendingLineCommand = 0;
}

}  // namespace core
