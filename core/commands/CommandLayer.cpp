#include "CommandLayer.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <map>

#include "../app/CoreErrors.h"
#include "../app/FrameServices.h"
#include "../app/MacroCommandLine.h"
#include "../app/StatusElements.h"
#include "../app/SystemMacroStore.h"
#include "../maclib/CommandCheckState.h"
#include "../maclib/UserCommands.h"
#include "../proxies/ScriptCalls.h"
#include "../proxies/ScriptObjectProxy.h"
#include "../proxies/WellKnownProxies.h"
#include "CommandEvents.h"
#include "CommandStatus.h"
#include "DocumentCommands.h"
#include "FindResultWindow.h"
#include "HelpContext.h"
#include "OptionCommands.h"
#include "PartsRegistrationCommands.h"
#include "ToggleCommandChecks.h"
#include "bwpre/Errors.h"

namespace core {

namespace {

std::map<uint32_t, shared::CommandHandler>& StandInHandlers() {
  static std::map<uint32_t, shared::CommandHandler> handlers;
  return handlers;
}

// Starts at the value for ordinary commands, so a query outside a running handler gets 1.
int32_t& RunningArgument() {
  static int32_t argument = kCommandArgumentOfCommands;
  return argument;
}

// The running command's argument, given back to the command around it when
// the handler ends or throws.
class RunningArgumentScope {
 public:
  // Saves the surrounding value before overwriting it. If 1792 runs with 2 and its handler runs
  // another command with 1, that one sees 1, the rest of 1792 sees 2 again, and afterwards the
  // value is back at 1.
  explicit RunningArgumentScope(int32_t argument) : outer_(RunningArgument()) {
    RunningArgument() = argument;
  }
  ~RunningArgumentScope() { RunningArgument() = outer_; }
  RunningArgumentScope(const RunningArgumentScope&) = delete;
  RunningArgumentScope& operator=(const RunningArgumentScope&) = delete;

 private:
  int32_t outer_;
};

// The commands before which the component leaves its input mode, and the
// method that makes it leave.
constexpr int32_t kLeaveModeFirstMethod = 5008;
constexpr uint32_t kLeaveModeFirstCommands[] = {26, 2691};
// No number stands in both lists, so the order in which they are tested does not matter.
constexpr uint32_t kEndInputModeCommands[] = {
    101,  102,  103,  104,  106,  108,  109,  144,  146,  147,  148,  149,  152,  177,
    178,  179,  220,  1729, 1730, 1756, 1757, 1758, 1786, 2010, 2011, 2014, 2019, 2020,
    2032, 2134, 2135, 2136, 2608, 2718, 2723, 2848, 3305, 3306, 3338, 3339};

template <size_t N>
bool IsOneOf(uint32_t command, const uint32_t (&commands)[N]) {
  // A linear search, so the lists need not stay sorted.
  return std::find(std::begin(commands), std::end(commands), command) != std::end(commands);
}

void LeaveInputModeBefore(uint32_t command) {
  if (IsOneOf(command, kEndInputModeCommands)) {
    ExecuteCommandNumber(kEndInputModeMethod);
  } else if (IsOneOf(command, kLeaveModeFirstCommands)) {
    ExecuteCommandNumber(kLeaveModeFirstMethod);
  }
}

// Must be called inside a catch block: elsewhere std::current_exception gives a null pointer. The
// code it yields is discarded, so nothing is reported.
void DropCaughtException() { ErrorCodeFromException(std::current_exception()); }

// The handler's run with its bookkeeping before and its error report.
int RunHandler(uint32_t command, shared::CommandHandler handler, int32_t argument) {
  // An exception in these steps cancels the command before its handler runs and, unlike an error
  // of the handler itself, is not reported.
  try {
    NoteCommandHelpId(static_cast<int32_t>(command));
    RememberLastCommand(static_cast<int32_t>(command), TRUE);
    AddCommandHistory(command);
    FlushPendingPaints();
  } catch (...) {
    DropCaughtException();
    return shared::kCommandCancelled;
  }
  try {
    // Lives inside the try block, so unwinding has already restored the outer argument when the
    // catch below reports the error.
    const RunningArgumentScope running(argument);
    return handler(command);
  } catch (...) {
    // Reporting can throw as well; catching that here lets RunCommand still reach its refresh and
    // return an answer.
    try {
      ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())), 1,
                  nullptr);
    } catch (...) {
      DropCaughtException();
    }
  }
  return shared::kCommandCancelled;
}

void RefreshAfterCommand() {
  if (IsTerminating()) return;
  SyncCommandLineShown();
  if (!TakeRefreshFlag()) ResetStatusElement(u"ComHistory");
  // A window that cannot answer (no current pane, a missing setup) leaves
  // the checks as they are: the command has run, and its caller (the start,
  // the end of a macro, a key) goes on with its answer.
  try {
    const CWindowProxy window;
    UpdateToggleCommandChecks(window.Object(), 0);
  } catch (...) {
    DropCaughtException();
  }
}

// The name found for the number is the single argument of "Run". Only the outcome of the call
// decides the result; the value the command hands back is not looked at.
int RunUserCommand(uint32_t command) {
  const std::u16string name = GetUserCommandName(command);
  if (name.empty()) return shared::kCommandCancelled;
  const CApplicationProxy application;
  CScriptObjectProxy commandSet(application.TryGetCommandSet());
  shared::CScriptString text;
  text.SetText(name.c_str());
  const shared::ScriptArg arg = shared::ScriptArg::InitString(text);
  const shared::ScriptArg* args[] = {&arg};
  shared::OwnedScriptValue answer;
  return TryCallMethodByName(commandSet.Object(), u"Run", &answer, 1, args) == kCallDone
             ? shared::kCommandDone
             : shared::kCommandCancelled;
}

}  // namespace

void AddStandInCommandHandlers(std::span<const shared::CommandTableEntry> entries) {
  for (const shared::CommandTableEntry& entry : entries) {
    StandInHandlers()[entry.number] = entry.handler;
  }
}

shared::CommandHandler FindCommandHandler(uint32_t command) {
  const auto standIn = StandInHandlers().find(command);
  if (standIn != StandInHandlers().end()) return standIn->second;
  const shared::CommandTableEntry* entry = FindCommandTableEntry(command);
  return entry ? entry->handler : nullptr;
}

int GetCommandGrayoutStatus(uint32_t command) {
  CScriptObjectProxy status(u"DravStatus");
  shared::OwnedScriptValue answer;
  const shared::ScriptArg arg = shared::ScriptArg::InitLong(static_cast<int32_t>(command));
  const shared::ScriptArg* args[] = {&arg};
  // A failed call gives 2, which is not 0, so RunCommand goes ahead when the status cannot be had.
  if (TryCallMethodByName(status.Object(), u"GetGrayoutStatus", &answer, 1, args) != kCallDone) {
    return kGrayoutStatusNoStatusObject;
  }
  return answer.IsMissing() ? kGrayoutStatusNoStatusObject : answer.ToLong();
}

// The gray-out check comes before the input mode is left, so a greyed command does not disturb
// what the user is doing. An exception from that check, from leaving the mode or from a user
// command passes to the caller, because only RunHandler and the refresh catch theirs.
int RunCommand(uint32_t command, int32_t argument) {
  const QueueBusyScope queue;
  if (GetCommandGrayoutStatus(command) == 0) return shared::kCommandCancelled;
  LeaveInputModeBefore(command);
  const shared::CommandHandler handler = FindCommandHandler(command);
  if (!handler) return RunUserCommand(command);
  const int answer = RunHandler(command, handler, argument);
  // Reached after a cancelled or failed handler too, since RunHandler turns exceptions into an
  // answer.
  RefreshAfterCommand();
  return answer;
}

int RunCommand(uint32_t command) { return RunCommand(command, kCommandArgumentOfCommands); }

int32_t RunningCommandArgument() { return RunningArgument(); }

int RunCommandQueued(uint32_t command) {
  const QueueBusyScope busy;
  return RunCommand(command);
}

int SetCommandCheckState(uint32_t command, bool on) {
  return ApplyCommandCheckState(command, on ? 1 : 0);
}

void ShowCommandHelp(uint32_t) {}

namespace {

void CallPrintOut(IScriptObject* control, const PrintOutArguments& args) {
  using shared::ScriptArg;
  // The arguments go by position, so a first page number not given still fills the sixth place
  // with the missing value; leaving it out would shift the three after it. With the defaults the
  // list is 1, 1, 0, 1, false, 1, false, 1, false.
  const ScriptArg values[] = {
      ScriptArg::InitShort(args.targetPage),
      ScriptArg::InitLong(args.from),
      ScriptArg::InitLong(args.to),
      ScriptArg::InitLong(args.copies),
      ScriptArg::InitBool(args.pageNumber),
      args.initialPageNumber ? ScriptArg::InitLong(*args.initialPageNumber)
                             : shared::GetMissingArg(),
      ScriptArg::InitBool(args.reversePrint),
      ScriptArg::InitShort(args.pageType),
      ScriptArg::InitBool(args.printToFile),
  };
  // Holds pointers into the array above, so both must live until the call returns.
  const ScriptArg* list[std::size(values)];
  for (size_t i = 0; i < std::size(values); ++i) list[i] = &values[i];
  shared::OwnedScriptValue result;
  CallMethodByName(control, u"PrintOut", &result, static_cast<uint32_t>(std::size(values)), list);
}

}  // namespace

void PrintOut(IScriptObject* control, const PrintOutArguments& args) {
  if (!control) SprRaiseError(SprErrObjectRequired);
  CallPrintOut(control, args);
}

void DocumentPrintOut(const PrintOutArguments& args) {
  const CScriptObjectProxy document(TryGetGlobalObject(u"Document"));
  shared::OwnedScriptValue control;
  TryGetPropertyByName(document.Object(), u"Control", &control);
  const CScriptObjectProxy held(control.GetObject());
  CallPrintOut(held.Object(), args);
}

void CommandLayerCleanup() {
  StandInHandlers().clear();
  ForgetPalettesKeptHidden();
  ReleaseFindResultWindow();
  ForgetFigureRegistrationPick();
}

}  // namespace core
