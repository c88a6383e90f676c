/*
 * Lets a macro run an interactive command as a function and wait for the user's input.
 * DravStdFunctionMacro arms the process-wide state, runs the command and, when a dialog reported a
 * positive value, stays in WaitInNestedLoop until EndStdFunctionWait puts "Revolve". Recursive
 * edits end a nested loop through the dialog they watch: NoteDialogOpened picks it and
 * NoteDialogClosed puts its value. The answer an event leaves for the waiting macro is held apart
 * from that state, in a slot of its own.
 */
#include "StdFunctionWait.h"

#include <exception>
#include <memory>

#include "../commands/CommandLayer.h"
#include "../commands/GrayoutModes.h"
#include "../maclib/SystemServices.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "GuardedMembers.h"
#include "bwpre/Errors.h"

namespace core {

AutoAnswerScope::AutoAnswerScope() : saved_(GetMessageBoxAutoAnswer()) {}
AutoAnswerScope::~AutoAnswerScope() { SetMessageBoxAutoAnswer(saved_); }

IScriptObject* WorkPlace() {
  CScriptObjectProxy root(TryGetRootObject());
  return root.GetObjectProperty(u"WorkPlace");
}

namespace {

constexpr int32_t kNoStdFunctionValue = -1;
constexpr UINT kStdFunctionErrorButtons = 1;
// What "Dispel" is given after the wait of a standard-function call.
constexpr int32_t kDispelStdFunctionLoops = 2;

struct StdFunctionState {
  bool active = false;
  int32_t value = kNoStdFunctionValue;
  // Differs from seenReports while a dialog's report has not yet been noticed by
  // EndStdFunctionWait.
  int32_t reports = 0;
  int32_t seenReports = 0;
  int32_t reportedValue = 0;
  bool recursiveEditActive = false;
  int32_t watchedDialog = 0;
  bool recursiveGreyout = false;
};

StdFunctionState& StdFunction() {
  static StdFunctionState state;
  return state;
}

void PutRevolve(int32_t value) {
  CScriptObjectProxy workPlace(WorkPlace());
  TryPutLong(workPlace.Object(), u"Revolve", value);
}

// Commands whose message boxes may still be answered automatically when a
// macro runs them as a standard function: they ask nothing the macro's
// user must decide.
constexpr uint32_t kKeepAutoAnswerCommands[] = {2,    16,   26,   59,   60,   61,   63,   76,
                                                209,  1775, 1776, 1777, 1786, 1808, 1809, 1810,
                                                1811, 2032, 2088, 2271, 2589, 2691};

bool KeepsAutoAnswer(uint32_t command) {
  for (uint32_t kept : kKeepAutoAnswerCommands) {
    if (kept == command) return true;
  }
  return false;
}

int RunStdFunctionCommand(uint32_t command) {
  // Made before the mode is set to 0, so the caller's mode comes back on every way out, a throwing
  // handler included.
  const AutoAnswerScope autoAnswer;
  const shared::CommandHandler handler = FindCommandHandler(command);
  if (!handler) return kStdFunctionNotRun;
  if (!KeepsAutoAnswer(command)) SetMessageBoxAutoAnswer(0);
  try {
    return handler(command);
  } catch (...) {
    ReportError(static_cast<uint32_t>(ErrorCodeFromException(std::current_exception())),
                kStdFunctionErrorButtons, nullptr);
    return kStdFunctionNotRun;
  }
}

// Runs the nested loop until the wait is ended; the value "Revolve" was
// put with.
int32_t WaitInNestedLoop() {
  CScriptObjectProxy workPlace(WorkPlace());
  shared::OwnedScriptValue answer;
  if (TryGetPropertyByName(workPlace.Object(), u"Revolve", &answer) != kCallDone) return 0;
  const shared::ScriptArg dispel = shared::ScriptArg::InitLong(kDispelStdFunctionLoops);
  const shared::ScriptArg* args[] = {&dispel};
  // Called after the loop has returned but before the conversion, so it also runs when the answer
  // turns out not to be a number.
  TryCallMethodByName(workPlace.Object(), u"Dispel", nullptr, 1, args);
  try {
    return answer.ToLong();
  } catch (const CSprException&) {
    SprClearErrorState();
    return 0;
  }
}

}  // namespace

void ReportStdFunctionResult(int32_t value) {
  StdFunctionState& state = StdFunction();
  if (!state.active) return;
  ++state.reports;
  state.reportedValue = value;
}

int32_t StdFunctionReportedValue() { return StdFunction().reportedValue; }
int32_t GetStdFunctionValue() { return StdFunction().value; }

// With one report already seen (1 against 1) a call puts "Revolve" and clears the counts. If a
// second dialog has reported meanwhile (2 against 1), the call answers 2, marks it seen and leaves
// the loop running; the next call without a new report ends it.
int32_t EndStdFunctionWait(int32_t value) {
  StdFunctionState& state = StdFunction();
  if (!state.active) return 0;
  if (state.reports != state.seenReports) {
    state.seenReports = state.reports;
    return state.reports;
  }
  state.reportedValue = 0;
  PutRevolve(value);
  state.reports = 0;
  state.seenReports = 0;
  return 0;
}

int32_t WatchedDialog() { return StdFunction().watchedDialog; }
void ClearWatchedDialog() { StdFunction().watchedDialog = 0; }

void NoteDialogOpened(int32_t id) {
  constexpr int32_t kNeverWatched = 122;
  StdFunctionState& state = StdFunction();
  if (state.recursiveEditActive && state.watchedDialog == 0 && id != kNeverWatched) {
    state.watchedDialog = id;
  }
}

void NoteDialogClosed(int32_t id, int32_t value) {
  StdFunctionState& state = StdFunction();
  if (!state.recursiveEditActive || id != state.watchedDialog) return;
  // Cleared first, so that the next dialog to open can be watched. The depth test then keeps
  // "Revolve" from being put when no nested loop runs; an unreadable depth counts as 0.
  state.watchedDialog = 0;
  CScriptObjectProxy workPlace(WorkPlace());
  if (TryReadLong(workPlace.Object(), u"RevolveDepth").value_or(0) != 0) PutRevolve(value);
}

void EnterRecursiveGreyout(uint32_t second) {
  SetGrayoutMode(kRecursiveGreyoutFirst);
  SetGrayoutMode(second);
  StdFunction().recursiveGreyout = true;
}

// Undoes the pair in reverse order. The mode given to EnterRecursiveGreyout is not remembered, so
// second must be the same one here.
void LeaveRecursiveGreyout(uint32_t second) {
  ResetGrayoutMode(second);
  ResetGrayoutMode(kRecursiveGreyoutFirst);
  StdFunction().recursiveGreyout = false;
}

// The initialisers read the outer edit's values before the body overwrites them; scopes therefore
// have to end in the reverse order of their start.
RecursiveEditScope::RecursiveEditScope()
    : outerActive_(StdFunction().recursiveEditActive), outerWatched_(StdFunction().watchedDialog) {
  StdFunction().recursiveEditActive = true;
  StdFunction().watchedDialog = 0;
}

RecursiveEditScope::~RecursiveEditScope() {
  StdFunction().recursiveEditActive = outerActive_;
  StdFunction().watchedDialog = outerWatched_;
}

bool RecursiveGreyoutOn() { return StdFunction().recursiveGreyout; }

void DravStdFunctionMacro(shared::ArgFrame* frame, shared::ScriptValue* result) {
  StdFunctionState& state = StdFunction();
  const auto command = static_cast<uint32_t>(frame->GetLongArg(0));
  // Set before the command runs, because its dialogs read the preset while they open.
  state.value = frame->GetLongArg(1);
  state.active = true;
  int32_t answer = RunStdFunctionCommand(command);
  if (state.reportedValue > 0) {
    // Marks the command's own reports as seen. Otherwise the first EndStdFunctionWait would take
    // them for new ones, answer their count and leave the macro waiting.
    state.seenReports = state.reports;
    answer = WaitInNestedLoop();
  }
  result->SetLong(answer);
  state.active = false;
  state.value = kNoStdFunctionValue;
}

namespace {
std::unique_ptr<shared::OwnedScriptValue>& ResultSlot() {
  static std::unique_ptr<shared::OwnedScriptValue> result;
  return result;
}
}  // namespace

// The slot keeps ownership: the pointer is good only until the next SetRecursiveEditResult or
// ClearRecursiveEditResult.
const shared::ScriptValue* RecursiveEditResult() { return ResultSlot().get(); }

void SetRecursiveEditResult(const shared::ScriptValue& value) {
  // The copy is complete before the old answer goes, so value may be the held answer itself.
  auto fresh = std::make_unique<shared::OwnedScriptValue>();
  fresh->Copy(value);
  ResultSlot() = std::move(fresh);
}

void ClearRecursiveEditResult() { ResultSlot().reset(); }

}  // namespace core
