/*
 * Carries out the action bound to a key or menu item and reduces the outcome to a status number.
 * The script entry point copies the value argument into an owned value; ExecuteAssignedAction then
 * dispatches on the kind and stops any exception the action raises, so a failed action still
 * yields a number.
 */
#include "KeyAssignedExecution.h"

#include <exception>

#include "../commands/CommandLayer.h"
#include "../commands/DocumentCommands.h"
#include "../commands/StartupCommands.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "FrameServices.h"
#include "MacroEngineHost.h"
#include "bwpre/Errors.h"

namespace core {

namespace {

constexpr int32_t kKeyAssignmentSource = 2;

int32_t RunSystemMacro(const shared::ScriptValue& value) {
  EnsureMacroExecLibrary();
  if (GetCommandGrayoutStatus(kRunMacroCommand) == 0) return kMacrosGreyedOut;
  shared::CScriptString name;
  value.ToScriptString(name);
  // The lookup decides only the answer: the library call below is made even when the name is not
  // found.
  const int32_t result = HasSystemMacro(name) ? kAssignedActionDone : kSystemMacroNotFound;
  ExecuteCommandNumber(kEndInputModeMethod);
  const shared::ScriptArg args[] = {shared::ScriptArg::InitString(name),
                                    shared::ScriptArg::InitLong(1)};
  const shared::ScriptArg* list[] = {&args[0], &args[1]};
  RunNamedFunction(u"MACLIB_RunSystemMacro", nullptr, 2, list);
  return result;
}

void RunStatement(const shared::ScriptValue& value) {
  shared::CScriptString name;
  value.ToScriptString(name);
  // Set after the conversion above, so a value that cannot become text leaves the queue unmarked.
  SetMacroQueueBusy();
  RunNamedFunction(name.Text(), nullptr);
  ClearMacroQueueBusy();
}

}  // namespace

int32_t ExecuteAssignedAction(int32_t kind, const shared::ScriptValue& value) {
  try {
    switch (kind) {
      case kRunSystemMacro:
        return RunSystemMacro(value);
      case kRunCommand:
        SetCommandSource(kKeyAssignmentSource);
        RunCommandAndResetSource(static_cast<uint32_t>(value.ToLong()));
        return kAssignedActionDone;
      case kRunStatement:
        RunStatement(value);
        return kAssignedActionDone;
      default:
        return kAssignedActionDone;
    }
  } catch (...) {
    // A failure here answers 101, the same as success and as an unknown kind.
    ErrorCodeFromException(std::current_exception());
    return kAssignedActionDone;
  }
}

void DravExecuteAssignedAction(shared::ArgFrame* frame, shared::ScriptValue* result) {
  shared::OwnedScriptValue value;
  frame->CopyArg(1, value);
  result->SetLong(ExecuteAssignedAction(frame->GetLongArg(0), value));
}

}  // namespace core
