/*
 * Lets a macro start an interactive command and wait, in a nested loop, until the user has
 * finished it. The entry points first disable the floating dialogs, then start the command through
 * its handler or through the drawing component, enter the greyout, wait on "Revolve", and undo
 * these steps in reverse order. Exceptions from the handler, the component and the wait are turned
 * into codes or a plain failure, so the greyout and the dialogs are restored after them too.
 */
#include "RecursiveEdit.h"

#include <exception>

#include "../commands/CommandLayer.h"
#include "../dialogs/FactoryDialogs.h"
#include "../maclib/SystemServices.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "DialogManager.h"
#include "MacroCommandLine.h"
#include "MacroEngineHost.h"
#include "StdFunctionWait.h"
#include "bwpre/Errors.h"
#include "bwpre/Stack.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptArgFrame.h"

namespace core {

namespace {

constexpr uint32_t kPartsInputCommand = 1812;
constexpr uint32_t kPartsInputPalette = 172;
constexpr uint32_t kGuidePostCommand = 2748;
constexpr uint32_t kGuidePostPalette = 209;

struct DimensionCommandRange {
  uint32_t first;
  uint32_t last;
};
// The dimension commands, whose wait leaves the dimension modes usable.
constexpr DimensionCommandRange kDimensionCommands[] = {{180, 185},   {188, 188},   {192, 192},
                                                        {197, 197},   {260, 260},   {273, 273},
                                                        {1717, 1728}, {1731, 1731}, {2368, 2371}};

// The parts windows (172, 209, 369) are switched through their parts
// control, so that their own window keeps taking the mouse for the command
// that waits; the other palettes as whole windows.
bool IsFloatingDialogEnabled(CBxDialog* dialog) {
  if (auto* parts = dynamic_cast<CPartsWindow*>(dialog)) {
    return parts->IsPartsControlEnabled() != FALSE;
  }
  return IsWindowEnabled(dialog->GetSafeHwnd()) != FALSE;
}

// Must switch the same thing that IsFloatingDialogEnabled reads, or the saved state would be put
// back on the wrong window.
void EnableFloatingDialog(CBxDialog* dialog, bool enable) {
  if (auto* parts = dynamic_cast<CPartsWindow*>(dialog)) {
    parts->EnablePartsControl(enable ? TRUE : FALSE);
    return;
  }
  EnableWindow(dialog->GetSafeHwnd(), enable ? TRUE : FALSE);
}

// Reads "Revolve" of "WorkPlace": the host's nested loop runs until the
// wait is ended, and the value it was ended with comes back. Errors
// become their code.
int32_t WaitForRevolve(shared::OwnedScriptValue& answer) {
  CScriptObjectProxy workPlace(WorkPlace());
  try {
    // The property read itself blocks for the whole wait. A false answer means that the member
    // does not exist; it is raised as an error so that it takes the same way out as the others.
    if (!shared::GetPropertyByName(workPlace.Object(), u"Revolve", &answer)) {
      SprRaiseError(SprErrMemberNotFound);
    }
    return 0;
  } catch (...) {
    return ErrorCodeFromException(std::current_exception());
  }
}

int32_t RunHandler(shared::CommandHandler handler, uint32_t command) {
  try {
    return handler(command) == shared::kCommandDone ? 0 : kRecursiveEditNotDone;
  } catch (...) {
    return ErrorCodeFromException(std::current_exception());
  }
}

// Answers 0 only when the handler reports done and the wait then ends with the value 0. Every
// other outcome is a nonzero code: no handler, a handler or wait that failed, or another end
// value.
int32_t RecursiveEdit(uint32_t command) {
  const shared::CommandHandler handler = FindCommandHandler(command);
  if (!handler) return kRecursiveEditNoCommand;
  const int32_t started = RunHandler(handler, command);
  // A command that did not start has nothing to wait for, so the function leaves before the
  // greyout is entered.
  if (started != 0) return started;
  // Worked out once, so that entering and leaving the greyout use the same value.
  const uint32_t second = RecursiveGreyoutSecondFor(command);
  EnterRecursiveGreyout(second);
  shared::OwnedScriptValue answer;
  const int32_t waited = WaitForRevolve(answer);
  LeaveRecursiveGreyout(second);
  // Tested only after the greyout has been left, so a failed wait does not leave the commands
  // grey.
  if (waited != 0) return waited;
  try {
    // The conversion can raise for a value that is not a number, hence the try block.
    return answer.ToLong() == 0 ? 0 : kRecursiveEditNotDone;
  } catch (...) {
    return ErrorCodeFromException(std::current_exception());
  }
}

// Calls "EC" of the drawing component with the native's own arguments,
// copied into a frame of their own so the component sees them unchanged.
// False when the component has no "EC" or refused the command: it then
// asks for no input, and nothing would ever end a wait for one.
bool CallComponentCommand(IScriptObject* document, const shared::ArgFrame& given) {
  const uint32_t count = given.count;
  try {
    shared::ScriptArgFrame frame(0, nullptr);
    shared::ArgFrame* copied = frame.Frame();
    // Room is made on the value stack before the count is set and the slots are filled; each slot
    // is then found by its index from first.
    copied->first = SprStackGrow(&SprValueStack, copied->first + count);
    copied->count = static_cast<uint16_t>(count);
    copied->flags = static_cast<uint16_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
      auto& slot =
          static_cast<shared::ScriptValue&>(*SprStackAt(&SprValueStack, copied->first + i));
      slot.Copy(given.PeekArg(i));
    }
    const LONG id = document->GetMemberId(u"EC");
    if (id == kSprUnknownMember) return false;
    shared::OwnedScriptValue ignored;
    // The value that "EC" returns is not looked at; only an exception counts as a refusal.
    document->InvokeMember(id, u"EC", kSprInvokeMethod, copied, &ignored);
    return true;
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
    return false;
  }
}

}  // namespace

// Saves each window's state before disabling it, at the same position as its id in
// kFloatingDialogIds. A palette that belongs to the command itself is skipped and not marked as
// saved, so the restore leaves it alone too. Command 0 exempts none.
FloatingDialogStates DisableFloatingDialogs(uint32_t command) {
  FloatingDialogStates states;
  for (size_t i = 0; i < kFloatingDialogIds.size(); ++i) {
    const uint32_t id = kFloatingDialogIds[i];
    if (id == kPartsInputPalette && command == kPartsInputCommand) continue;
    if (id == kGuidePostPalette && command == kGuidePostCommand) continue;
    CBxDialog* dialog = FindDialogWindow(id);
    if (!dialog || !dialog->GetSafeHwnd()) continue;
    states.saved[i] = true;
    states.enabled[i] = IsFloatingDialogEnabled(dialog);
    EnableFloatingDialog(dialog, false);
  }
  return states;
}

// The windows are looked up again by id, because one may have been closed during the wait. A
// dialog that was already disabled before stays disabled.
void RestoreFloatingDialogs(const FloatingDialogStates& states) {
  for (size_t i = 0; i < kFloatingDialogIds.size(); ++i) {
    if (!states.saved[i]) continue;
    CBxDialog* dialog = FindDialogWindow(kFloatingDialogIds[i]);
    if (dialog && dialog->GetSafeHwnd()) EnableFloatingDialog(dialog, states.enabled[i]);
  }
}

// Both ends of a range belong to it: 185 gives the dimension value, 186 lies in no range and gives
// the general one.
uint32_t RecursiveGreyoutSecondFor(uint32_t command) {
  for (const DimensionCommandRange& range : kDimensionCommands) {
    if (command >= range.first && command <= range.last) return kDimensionGreyoutSecond;
  }
  return kRecursiveGreyoutSecond;
}

// The command number is read before any window is disabled. The scope objects last until the
// function returns, so they cover the whole wait and the restore.
void DravEnterRecursiveEdit(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const auto command = static_cast<uint32_t>(frame->GetLongArg(0));
  const AutoAnswerScope autoAnswer;
  const RecursiveEditScope editing;
  SetMessageBoxAutoAnswer(0);
  const FloatingDialogStates states = DisableFloatingDialogs(command);
  const int32_t answer = RecursiveEdit(command);
  RestoreFloatingDialogs(states);
  result->SetLong(answer);
}

// Unlike DravEnterRecursiveEdit, it answers the value produced during the edit instead of a code.
// The result is emptied at the start and stays empty when there is no "Document", when the
// component refuses, when the wait fails or ends with false, or when nothing was produced.
void DravEnterRecursiveEditEx(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const FloatingDialogStates states = DisableFloatingDialogs(0);
  const AutoAnswerScope autoAnswer;
  result->SetEmpty();
  CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  SetMessageBoxAutoAnswer(0);
  if (!document.IsNull() && CallComponentCommand(document.Object(), *frame)) {
    EnterRecursiveGreyout();
    shared::OwnedScriptValue answer;
    const int32_t waited = WaitForRevolve(answer);
    LeaveRecursiveGreyout();
    bool decided = false;
    if (waited == 0) {
      try {
        decided = answer.ToBoolean();
      } catch (...) {
        ErrorCodeFromException(std::current_exception());
      }
    }
    const shared::ScriptValue* produced = RecursiveEditResult();
    if (decided && produced) {
      // Copied before the clearing call, since produced is only a pointer to a value kept
      // elsewhere.
      result->Copy(*produced);
      ClearRecursiveEditResult();
    }
  }
  RestoreFloatingDialogs(states);
}

// Starts nothing itself: it hands the same number to the macro host and to the command line, so
// both know the pending command, and answers 0.
void DravSetEnterFunctionCid(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const int32_t command = frame->GetLongArg(0);
  GetMacroEngineHost().pendingCommand = command;
  NoteLineEnterCommand(command);
  result->SetLong(0);
}

}  // namespace core
