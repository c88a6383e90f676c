/*
 * Keeps a table of macros due by the clock and runs them from timer ticks, beside a one-shot debug
 * request, a resource check and a shared hook object. The natives that set a macro find its entry
 * by time or by interval, or append one, and then restart a tick timer. RunTimedMacros compares
 * the entries with the clock and starts at most one macro per call. The searches walk the keys 1
 * to the count, so removal renumbers the entries. A debug request travels in its timer's tags from
 * PostDebugRequest to OnDebugPost, which removes the timer before acting.
 */
#include "TimedMacros.h"

#include <exception>
#include <string>

#include "../commands/GrayoutModes.h"
#include "../commands/StartupCommands.h"
#include "../maclib/SystemServices.h"
#include "../proxies/ScriptObjectProxy.h"
#include "CoreErrors.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "MacroCommandLine.h"
#include "MacroEditorManager.h"
#include "MacroEngineHost.h"
#include "MacroTimerList.h"
#include "ObjectAccessors.h"
#include "ObjectCreation.h"
#include "bwmisc32/MiscSystemInfo.h"
#include "bwpre/Record.h"
#include "win/Input.h"
#include "win/MessageBox.h"
#include "win/Text.h"

namespace core {

namespace {

using shared::ScriptArg;

constexpr int32_t kMinutesPerHour = 60;
constexpr int32_t kHoursPerDay = 24;
constexpr int32_t kSecondsPerMinute = 60;
// Debug-post requests.
constexpr int32_t kDebugPostInterval = 10;
constexpr int32_t kDone = 1;
// Answered both for an operation that is neither add nor remove and for a removal that finds no
// matching entry.
constexpr int32_t kNotDone = -1;
constexpr int32_t kAdd = 1;
constexpr int32_t kRemove = 0;

// Holds one reference of its own from the first successful GetMacroHook until ReleaseMacroHook;
// callers get a further reference each time.
IScriptObject* macroHook = nullptr;
// True while a RunTimedMacros call is on the stack, including the time its macro runs, so that a
// tick arriving meanwhile starts nothing.
bool runnerBusy = false;

struct ClockTime {
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

// Calls a run-time function and returns its answer as text. A failed call gives an empty text, and
// a conversion that raises is turned into an error code here, so neither reaches the caller as an
// exception.
std::u16string TextOfFunction(const char16_t* name, std::initializer_list<ScriptArg> args) {
  shared::OwnedScriptValue answer;
  if (RunLibraryFunction(name, args, &answer) != kCallDone) return {};
  shared::CScriptString text;
  try {
    answer.ToScriptString(text);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
  }
  return std::u16string(text.View());
}

// Converts by way of a script value, so the script run time's own conversion rules apply; a text
// that raises there counts as 0.
int32_t IntegerOfText(const std::u16string& text) {
  shared::OwnedScriptValue value;
  value.InitFromScriptString(shared::CScriptString(text.c_str()));
  try {
    return value.ToLong();
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
    return 0;
  }
}

// The text before the first ":" and the text after it, cut by the run
// time's "Left" and "Right".
std::pair<std::u16string, std::u16string> SplitAtColon(const std::u16string& text) {
  const size_t colon = text.find(u':');
  // Without a colon the whole text is the head, which is how the last part of a time comes through
  // a further split unchanged.
  if (colon == std::u16string::npos) return {text, {}};
  const std::u16string head = TextOfFunction(
      u"Left", {ScriptArg::InitWideString(text.c_str()), ScriptArg::InitLong(int32_t(colon))});
  // The tail's length leaves out the head and the colon itself: for "12:34:56" the colon is at 2,
  // so "Left" takes 2 characters and "Right" takes 8 - 2 - 1 = 5, giving "12" and "34:56".
  const std::u16string tail = TextOfFunction(
      u"Right", {ScriptArg::InitWideString(text.c_str()),
                 ScriptArg::InitLong(static_cast<int32_t>(text.size() - colon - 1))});
  return {head, tail};
}

// The time "ThisTime" answers ("H:M:S").
ClockTime ReadClock() {
  const auto [hour, rest] = SplitAtColon(TextOfFunction(u"ThisTime", {}));
  // The second split works on what followed the hour, so "34:56" becomes minute 34 and second 56.
  const auto [minute, second] = SplitAtColon(rest);
  return {IntegerOfText(hour), IntegerOfText(minute), IntegerOfText(second)};
}

// Members of the table's entries.
int32_t EntryLong(int32_t entry, const char16_t* key) {
  const ScriptArg keys[] = {ScriptArg::InitLong(entry), ScriptArg::InitWideString(key)};
  const ScriptArg* list[] = {&keys[0], &keys[1]};
  shared::OwnedScriptValue value;
  // A member that cannot be read counts as 0, which for the status is the same as kTimedWaiting.
  if (TryGetRecordMember(MacroTimerList(), &value, 2, list) != shared::kRecordRead) return 0;
  return value.ToLong();
}

std::u16string EntryText(int32_t entry, const char16_t* key) {
  const ScriptArg keys[] = {ScriptArg::InitLong(entry), ScriptArg::InitWideString(key)};
  const ScriptArg* list[] = {&keys[0], &keys[1]};
  shared::OwnedScriptValue value;
  shared::CScriptString text;
  if (TryGetRecordMember(MacroTimerList(), &value, 2, list) == shared::kRecordRead) {
    value.ToScriptString(text);
  }
  return std::u16string(text.View());
}

void SetEntry(int32_t entry, const char16_t* key, const ScriptArg& value) {
  const ScriptArg keys[] = {ScriptArg::InitLong(entry), ScriptArg::InitWideString(key)};
  // The two keys form a path: first the entry's number in the table, then the member's name inside
  // that entry's record.
  const ScriptArg* list[] = {&keys[0], &keys[1]};
  TrySetRecordMember(&MacroTimerList(), value, 2, list);
}

int32_t EntryCount() {
  const shared::ScriptValue& table = MacroTimerList();
  // The table need not be a record yet, for instance before anything was registered; it then
  // counts as empty and the loops over it do nothing.
  if (table.Type() != shared::ScriptType::Record) return 0;
  return static_cast<int32_t>(SprArrayCount(&table.payload));
}

// hour:minute plus hours:minutes, minutes carried into hours and hours
// wrapped at 24.
std::pair<int32_t, int32_t> AddInterval(int32_t hour, int32_t minute, int32_t hours,
                                        int32_t minutes) {
  minute += minutes;
  // The carry is done once, not in a loop, so both minute values must be below 60 and the hours
  // must add up to less than 48. For 23:50 plus 0:20 the minute becomes 70, then 10 with a carry,
  // and the hour 24 wraps to 0, giving 0:10.
  if (minute >= kMinutesPerHour) {
    minute -= kMinutesPerHour;
    ++hour;
  }
  hour += hours;
  if (hour >= kHoursPerDay) hour -= kHoursPerDay;
  return {hour, minute};
}

// Counts the interval from the current time, not from the run that was due, so runs that were
// missed are dropped and do not follow in a burst. With an interval of 0:10 at 14:55:30 the next
// run is at 15:05; the seconds are left out.
void MoveToNextInterval(int32_t entry, const ClockTime& now) {
  const auto [hour, minute] =
      AddInterval(now.hour, now.minute, EntryLong(entry, kTimedIntervalHours),
                  EntryLong(entry, kTimedIntervalMinutes));
  SetEntry(entry, kTimedHour, ScriptArg::InitLong(hour));
  SetEntry(entry, kTimedMinute, ScriptArg::InitLong(minute));
}

// The key of the first entry of that kind whose two members hold the
// values; the count + 1 when none does.
int32_t FindEntry(const char16_t* first, int32_t a, const char16_t* second, int32_t b,
                  int32_t kind) {
  const int32_t count = EntryCount();
  for (int32_t i = 1; i <= count; ++i) {
    // The kind is tested first because both kinds share one table and the hour and minute members
    // exist in both.
    if (EntryLong(i, kTimedKind) != kind) continue;
    if (EntryLong(i, first) == a && EntryLong(i, second) == b) return i;
  }
  // This position has two uses: an add writes there and so appends, and a removal sees that it
  // lies beyond the count and reports that nothing matched.
  return count + 1;
}

// "Item"(name) of the run time's "Timers", added when that raises.
IScriptObject* TimerOfName(const char16_t* name) {
  CScriptObjectProxy timers(TryGetGlobalObject(u"Timers"));
  if (timers.IsNull()) return nullptr;
  IScriptObject* timer =
      TryCallForObject(timers.Object(), u"Item", ScriptArg::InitWideString(name));
  // Looking the name up before adding it lets a repeated registration reuse the timer that already
  // ticks for its kind.
  if (!timer) timer = TryCallForObject(timers.Object(), u"Add", ScriptArg::InitWideString(name));
  return timer;
}

void RestartTickTimer(const char16_t* name) {
  CScriptObjectProxy timer(TimerOfName(name));
  // The timer is switched off while its interval is set and on again afterwards, so the new
  // interval applies from a fresh start.
  TryPutLong(timer.Object(), u"Enable", 0);
  TryPutLong(timer.Object(), u"Interval", kTimedMacroTickInterval);
  TryPutLong(timer.Object(), u"Enable", 1);
}

void RemoveTimer(const char16_t* name) {
  CScriptObjectProxy timers(TryGetGlobalObject(u"Timers"));
  TryCallWith(timers.Object(), u"Remove", {ScriptArg::InitWideString(name)});
}

// Removes the entry at position, the ones after it moving one key down;
// an empty table loses its timer.
void RemoveEntry(int32_t position, const char16_t* timerName) {
  shared::ScriptValue& table = MacroTimerList();
  shared::OwnedScriptValue rest;
  rest.InitRecord();
  const int32_t count = EntryCount();
  // Two counters run side by side: i walks the old keys and key the new ones, and key stands still
  // at the removed entry. Removing 2 from four entries moves 3 to 2 and 4 to 3.
  for (int32_t i = 1, key = 1; i <= count; ++i) {
    if (i == position) continue;
    shared::OwnedScriptValue entry;
    const ScriptArg at = ScriptArg::InitLong(i);
    const ScriptArg* keys[] = {&at};
    if (GetRecordMember(table, &entry, 1, keys)) shared::AssignRuntimeSlot(rest, key, entry);
    ++key;
  }
  // The old table is cleared after the loop because the remaining entries are read from it until
  // then.
  table.Clear();
  table.Copy(rest);
  table.MakeOwned();
  if (EntryCount() == 0) {
    RemoveTimer(timerName);
    ResetMacroTimerList();
  }
}

// Writes the members common to both kinds, overwriting an entry already at that position. The
// interval members are not among them; DravSetOnIntervalMacro adds those itself afterwards.
void WriteEntry(int32_t position, int32_t kind, int32_t nameKind, int32_t window,
                const shared::CScriptString& name, int32_t hour, int32_t minute, int32_t status) {
  SetEntry(position, kTimedKind, ScriptArg::InitLong(kind));
  SetEntry(position, kTimedNameKind, ScriptArg::InitLong(nameKind));
  SetEntry(position, kTimedWindow, ScriptArg::InitLong(window));
  SetEntry(position, kTimedName, ScriptArg::InitWideString(name.Text()));
  SetEntry(position, kTimedHour, ScriptArg::InitLong(hour));
  SetEntry(position, kTimedMinute, ScriptArg::InitLong(minute));
  SetEntry(position, kTimedStatus, ScriptArg::InitLong(status));
}

void StartTimedMacro(int32_t entry) {
  // The name is copied out before anything starts, since the macro may itself register or remove
  // entries and so change the table.
  const std::u16string name = EntryText(entry, kTimedName);
  switch (EntryLong(entry, kTimedNameKind)) {
    case kTimedSystemMacro:
      EnsureMacroExecLibrary();
      RunLibraryFunctionUnguarded(
          u"MACLIB_RunSystemMacro",
          {ScriptArg::InitWideString(name.c_str()), ScriptArg::InitLong(1)});
      return;
    case kTimedStatement:
      EnsureMacroExecLibrary();
      RunLibraryFunctionUnguarded(u"MACLIB_RunStatement", {ScriptArg::InitWideString(name.c_str()),
                                                           ScriptArg::InitLong(1)});
      return;
    case kTimedCommand:
      RunCommandAndResetSource(CommandIdFromName(name.c_str()));
      return;
    // An entry with another name kind starts nothing, though RunTimedMacros has already marked it
    // as done.
    default:
      return;
  }
}

// Ties the busy flag to a scope, so it is cleared on every way out of the runner, including an
// exception from the started macro. Copying is ruled out because a second object's end would clear
// the flag too early.
class RunnerBusy {
 public:
  RunnerBusy() { runnerBusy = true; }
  ~RunnerBusy() { runnerBusy = false; }
  RunnerBusy(const RunnerBusy&) = delete;
  RunnerBusy& operator=(const RunnerBusy&) = delete;
};

void WarnWithMaxCheckPaused(const char16_t* text) {
  CScriptObjectProxy timers(TryGetGlobalObject(u"Timers"));
  CScriptObjectProxy timer(
      TryCallForObject(timers.Object(), u"Item", ScriptArg::InitWideString(kMaxCheckTimer)));
  // The message box runs its own message loop, in which timers go on ticking; with the check timer
  // still enabled, a second warning could open over the first.
  TryPutBoolean(timer.Object(), u"Enable", false);
  const auto ansi = [](const char16_t* wide) {
    // The first call, with length -1, measures the text including its terminating zero. If it
    // fails, the buffer still has one zero character and reads as an empty text.
    const int size = WideCharToMultiByte(CP_ACP, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide, -1, out.data(), size, nullptr, nullptr);
    return out;
  };
  MessageBoxA(nullptr, ansi(text).c_str(), ansi(kResourceWarningCaption).c_str(), MB_ICONHAND);
  TryPutBoolean(timer.Object(), u"Enable", true);
}

}  // namespace

int32_t RunTimedMacros() {
  // Returns before touching the table, as the outer call may still be working with its entries.
  if (runnerBusy) return 1;
  const RunnerBusy busy;
  const ClockTime now = ReadClock();
  const int32_t seconds =
      (now.hour * kMinutesPerHour + now.minute) * kSecondsPerMinute + now.second;
  int32_t candidate = 0;
  const int32_t count = EntryCount();
  for (int32_t i = 1; i <= count; ++i) {
    // Start and end are seconds since midnight, and both belong to the window. An entry for 9:05
    // with a window of 60 starts at (9 * 60 + 5) * 60 = 32700 and ends at 32760, so it can still
    // start at 9:06:00.
    const int32_t start =
        (EntryLong(i, kTimedHour) * kMinutesPerHour + EntryLong(i, kTimedMinute)) *
        kSecondsPerMinute;
    const int32_t end = start + EntryLong(i, kTimedWindow);
    if (seconds < start || seconds > end) {
      // Outside its window an entry goes back to waiting; that re-arms a time-of-day entry that
      // has run for its next window.
      SetEntry(i, kTimedStatus, ScriptArg::InitLong(kTimedWaiting));
      // Only an interval entry whose window lies behind the clock is moved. Moving one that is
      // still ahead would push it away at each tick, and it would never come due.
      if (end < seconds && EntryLong(i, kTimedKind) == kIntervalMacro) MoveToNextInterval(i, now);
    } else if (candidate == 0 && EntryLong(i, kTimedStatus) == kTimedWaiting) {
      candidate = i;
    }
  }
  // While a window of this thread has the mouse captured, as during a drag, nothing starts. The
  // candidate is not marked yet, so a later tick inside its window tries again.
  if (candidate == 0 || GetCapture() != nullptr) return 0;
  // The entry is marked and moved on before the macro starts, because the macro can change the
  // table and the position might then mean another entry.
  SetEntry(candidate, kTimedStatus, ScriptArg::InitLong(kTimedDone));
  if (EntryLong(candidate, kTimedKind) == kIntervalMacro) MoveToNextInterval(candidate, now);
  StartTimedMacro(candidate);
  return 0;
}

// Stores the request in the tags of a timer and returns; the work is done by OnDebugPost on the
// timer's tick.
void PostDebugRequest(int32_t kind, IScriptObject* target) {
  CScriptObjectProxy timers(TryGetGlobalObject(u"Timers"));
  CScriptObjectProxy timer(
      TryCallForObject(timers.Object(), u"Add", ScriptArg::InitWideString(kDebugPostTimer)));
  if (timer.IsNull()) return;
  TryPutLong(timer.Object(), u"Interval", kDebugPostInterval);
  shared::OwnedScriptValue request;
  request.SetLong(kind);
  shared::OwnedScriptValue object;
  shared::MakeObjectValueOrNothing(object, target);
  try {
    PutTag(timer.Object(), 1, request);
    PutTag(timer.Object(), 2, object);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
    return;
  }
  // The timer is enabled last, when both tags are in place. If storing a tag raises, the function
  // has returned before this point.
  TryPutLong(timer.Object(), u"Enable", 1);
}

void OnDebugPost() {
  CScriptObjectProxy root(TryGetRootObject());
  CScriptObjectProxy timers(root.GetObjectProperty(u"Timers"));
  CScriptObjectProxy timer(
      TryCallForObject(timers.Object(), u"Item", ScriptArg::InitWideString(kDebugPostTimer)));
  if (timer.IsNull()) return;
  shared::OwnedScriptValue request;
  shared::OwnedScriptValue object;
  try {
    GetTag(timer.Object(), 1, request);
    GetTag(timer.Object(), 2, object);
  } catch (...) {
    ErrorCodeFromException(std::current_exception());
    return;
  }
  // Both tags have been read by now, so the timer can go. Removing it before the request is
  // carried out keeps a long request from being started again by the next tick and leaves the name
  // free for a new post.
  TryPutBoolean(timer.Object(), u"Enable", false);
  TryCallWith(timers.Object(), u"Remove", {ScriptArg::InitWideString(kDebugPostTimer)});
  IScriptObject* target = nullptr;
  shared::StoreValueObject(object, target);
  CScriptObjectProxy held(target);
  // A request without an object passes the script's Nothing object, so the library function still
  // receives an object argument.
  const ScriptArg argument = ScriptArg::InitObject(target ? target : SprNothingObject);
  switch (request.ToLong()) {
    case kDebugMacroRequest:
      SetGrayoutMode(kDebuggerGrayoutMode);
      RunLibraryFunction(u"MACLIB_DebugMacroObject", {argument});
      // The gray-out mode covers just the library call and is taken back before the macro goes to
      // the editor.
      ResetGrayoutMode(kDebuggerGrayoutMode);
      EditMacroAfterDebug(target);
      return;
    case kRunProjectRequest:
      RunCommandLineItem(target);
      return;
    default:
      return;
  }
}

void StartMaxCheckTimer() {
  CScriptObjectProxy timers(TryGetGlobalObject(u"Timers"));
  CScriptObjectProxy timer(
      TryCallForObject(timers.Object(), u"Add", ScriptArg::InitWideString(kMaxCheckTimer)));
  TryPutLong(timer.Object(), u"Interval", kMaxCheckInterval);
  TryPutBoolean(timer.Object(), u"Enable", true);
}

void CheckResources() {
  CScriptObjectProxy root(TryGetRootObject());
  if (root.IsNull()) return;
  // The two checks are independent, so when both values are low the second box follows once the
  // first is closed.
  if (MiscGetFreeResources(0) < kLowResourcePercent) WarnWithMaxCheckPaused(kLowResourceText);
  if (MiscGetFreeVirtualMemory() < kLowVirtualMemory) WarnWithMaxCheckPaused(kLowMemoryText);
}

IScriptObject* GetMacroHook() {
  // The object is made on first use and then shared. After a failed creation the variable stays
  // null, so the next call tries again.
  if (!macroHook) macroHook = CreateObjectByProgID(shared::CScriptString(kMacroHookProgId));
  if (macroHook) macroHook->AddRef();
  return macroHook;
}

void ReleaseMacroHook() { shared::ReleaseHeldInterface(macroHook); }

void DravSetOnTimeMacro(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const int32_t operation = frame->GetLongArg(0);
  const int32_t hour = frame->GetLongArg(1);
  const int32_t minute = frame->GetLongArg(2);
  const ClockTime now = ReadClock();
  const int32_t status = now.hour * kMinutesPerHour + now.minute < hour * kMinutesPerHour + minute
                             ? kTimedDone
                             : kTimedWaiting;
  // Only time-of-day entries are matched: an interval entry whose next run
  // falls at that time is another registration and must not be replaced
  // or removed.
  const int32_t position = FindEntry(kTimedHour, hour, kTimedMinute, minute, kTimeOfDayMacro);
  // Adding at a time that already has a time-of-day entry replaces that entry. The arguments for
  // the window (3), the name (4) and the name kind (5) are read for an add only.
  if (operation == kAdd) {
    shared::CScriptString name;
    frame->GetStringArg(4, name);
    WriteEntry(position, kTimeOfDayMacro, frame->GetLongArg(5), frame->GetLongArg(3), name, hour,
               minute, status);
    RestartTickTimer(kOnTimeMacroTimer);
    result->SetLong(kDone);
    return;
  }
  if (operation != kRemove || position > EntryCount()) {
    result->SetLong(kNotDone);
    return;
  }
  RemoveEntry(position, kOnTimeMacroTimer);
  result->SetLong(kDone);
}

void DravSetOnIntervalMacro(shared::ArgFrame* frame, shared::ScriptValue* result) {
  const int32_t operation = frame->GetLongArg(0);
  const int32_t hours = frame->GetLongArg(1);
  const int32_t minutes = frame->GetLongArg(2);
  const ClockTime now = ReadClock();
  // Entries of an interval are found by their interval, never by the time
  // of their next run, which moves; and only among interval entries, so
  // that a time-of-day entry is never taken for one.
  const int32_t position =
      FindEntry(kTimedIntervalHours, hours, kTimedIntervalMinutes, minutes, kIntervalMacro);
  if (operation == kAdd) {
    shared::CScriptString name;
    frame->GetStringArg(4, name);
    // The first run is due one whole interval from now, not at once.
    const auto [hour, minute] = AddInterval(now.hour, now.minute, hours, minutes);
    WriteEntry(position, kIntervalMacro, frame->GetLongArg(5), frame->GetLongArg(3), name, hour,
               minute, kTimedWaiting);
    // FindEntry looks for these two members, so without them a later add would append a duplicate
    // and a removal would find nothing.
    SetEntry(position, kTimedIntervalHours, ScriptArg::InitLong(hours));
    SetEntry(position, kTimedIntervalMinutes, ScriptArg::InitLong(minutes));
    RestartTickTimer(kOnIntervalMacroTimer);
    result->SetLong(kDone);
    return;
  }
  if (operation != kRemove || position > EntryCount()) {
    result->SetLong(kNotDone);
    return;
  }
  RemoveEntry(position, kOnIntervalMacroTimer);
  result->SetLong(kDone);
}

void DravLoadDravMacTorvin(shared::ArgFrame* frame, shared::ScriptValue*) {
  CScriptObjectProxy hook(GetMacroHook());
  if (hook.IsNull()) return;
  CScriptObjectProxy a(ObjectArgument(frame, 0));
  CScriptObjectProxy b(ObjectArgument(frame, 1));
  // The hook is given its second object only after the load has succeeded; on failure it is left
  // as it was.
  if (TryCallWith(a.Object(), u"LoadObject",
                  {ScriptArg::InitWideString(u"DravMacTorvin"),
                   ScriptArg::InitObject(hook.Object())}) != kCallDone) {
    return;
  }
  TryCallWith(hook.Object(), u"xbwSetDravMac", {ScriptArg::InitObject(b.Object())});
}

// Unloads the object but keeps the shared hook; giving that up is the separate step of
// DravReleaseDravMacTorvin.
void DravUnloadDravMacTorvin(shared::ArgFrame* frame, shared::ScriptValue*) {
  CScriptObjectProxy a(ObjectArgument(frame, 0));
  TryCallWith(a.Object(), u"UnloadObject", {ScriptArg::InitWideString(u"DravMacTorvin")});
}

void DravReleaseDravMacTorvin(shared::ArgFrame*, shared::ScriptValue*) { ReleaseMacroHook(); }

}  // namespace core
