// The core's timers: the dispatch of a fired timer, the registration of
// timed macros, their runner, the low-resource check and the macro hook.
#include <gtest/gtest.h>

#include "../commands/CommandLayer.h"
#include "CoreTimers.h"
#include "MacroHostingTestSupport.h"
#include "ObjectAccessors.h"
#include "SystemServices.h"
#include "bwmisc32/MiscSystemInfo.h"
#include "bwpre/Record.h"
#include "win/Input.h"
#include "win/MessageBox.h"
#include "win/Timer.h"

namespace {

using macrotest::ArgText;
using macrotest::MacroHostingTest;
using macrotest::TextOf;
using shared::ScriptArg;

// The operation argument of both registering natives. Another value, such as 7, is answered with
// -1.
constexpr int32_t kAdd = 1;
constexpr int32_t kRemove = 0;

// Seconds since midnight, the unit SprSetTimeOfDay takes: Seconds(10, 0, 30) is 36030.
int32_t Seconds(int32_t hour, int32_t minute, int32_t second = 0) {
  return (hour * 60 + minute) * 60 + second;
}

// Drives the timers in two ways. Fire calls the dispatch directly with a timer's name, while
// BwAdvanceClock lets the timers held by the run time fall due by themselves. The time of day is
// set separately from that clock.
class TimedMacros : public MacroHostingTest {
 protected:
  void SetUp() override {
    MacroHostingTest::SetUp();
    UseSystemMacroFile({});
  }
  // The resource figures are set outside the fixture and would carry over into later tests. The
  // debug target gives up its values before the base class takes the objects down.
  void TearDown() override {
    MiscSetFreeResources(std::nullopt);
    MiscSetFreeVirtualMemory(std::nullopt);
    if (debugTarget) debugTarget->ReleaseValues();
    MacroHostingTest::TearDown();
  }

  // Runs the native with its six arguments in the order operation, hour, minute, window, name,
  // kind, and returns its answer: 1 when done, -1 when refused. The window is the number of
  // seconds after the due time in which the macro may still start.
  int32_t Register(const char16_t* native, int32_t operation, int32_t hour, int32_t minute,
                   int32_t window = 60, const char16_t* name = u"Tick", int32_t kind = 1) {
    shared::OwnedScriptValue result;
    EXPECT_EQ(Run(native,
                  {ScriptArg::InitLong(operation), ScriptArg::InitLong(hour),
                   ScriptArg::InitLong(minute), ScriptArg::InitLong(window),
                   ScriptArg::InitWideString(name), ScriptArg::InitLong(kind)},
                  &result),
              0);
    return result.ToLong();
  }
  int32_t AtTime(int32_t op, int32_t h, int32_t m, int32_t window = 60,
                 const char16_t* name = u"Tick", int32_t kind = 1) {
    return Register(u"DRAV_SETONTIMEMACRO", op, h, m, window, name, kind);
  }
  int32_t AtInterval(int32_t op, int32_t h, int32_t m, int32_t window = 60,
                     const char16_t* name = u"Tick", int32_t kind = 1) {
    return Register(u"DRAV_SETONINTERVALMACRO", op, h, m, window, name, kind);
  }

  // The table's entries as macros read them.
  int32_t Entries() {
    // The table need not be a record, for instance while nothing is registered; that counts as no
    // entries.
    const shared::ScriptValue& table = core::MacroTimerList();
    return table.Type() == shared::ScriptType::Record
               ? static_cast<int32_t>(SprArrayCount(&table.payload))
               : 0;
  }
  // Entries are numbered from 1, and both the entry and the key must exist. The reference points
  // into the live table, so read it again after a registration, a removal or a timer call.
  const shared::ScriptValue& Member(int32_t entry, const char16_t* key) {
    shared::OwnedScriptValue index;
    index.SetLong(entry);
    const SprValue* record = SprArrayFind(&core::MacroTimerList(), &index);
    EXPECT_NE(record, nullptr);
    const SprValue* value = coretest::MemberOf(*record, key);
    EXPECT_NE(value, nullptr);
    return *static_cast<const shared::ScriptValue*>(value);
  }
  std::pair<int32_t, int32_t> NextRun(int32_t entry) {
    return {Member(entry, core::kTimedHour).ToLong(), Member(entry, core::kTimedMinute).ToLong()};
  }

  // Fires a timer of that name as the host does.
  void Fire(const char16_t* name) {
    // The object carries just a Name, which is all the dispatch gets to go by. No timer of that
    // name has to exist in the run time's collection.
    coretest::FakeScriptObject& timer = Object();
    timer.Property(u"Name", coretest::TextValue(name));
    ASSERT_EQ(Run(u"DRAV_ONTIMER", {ScriptArg::InitObject(&timer)}), 0);
  }
  // A timer the run time already holds, enabled (interval 0: it never
  // falls due by itself).
  void AddTimer(const char16_t* name) {
    shared::OwnedScriptValue timer;
    ASSERT_EQ(core::TryCallWith(runTimeTimers, u"Add", {ScriptArg::InitWideString(name)}, &timer),
              core::kCallDone);
    // GetObject hands out a reference of its own, which is given back below once the timer is
    // enabled.
    IScriptObject* added = timer.GetObject();
    core::TryPutBoolean(added, u"Enable", true);
    added->Release();
  }
  // A timer that cannot be read counts as not enabled, so false alone does not tell a stopped
  // timer from a missing one.
  bool Enabled(const char16_t* name) {
    IScriptObject* timer = RunTimeTimer(name);
    const bool enabled = core::TryReadBoolean(timer, u"Enable").value_or(false);
    if (timer) timer->Release();
    return enabled;
  }
  // -1 marks an interval that could not be read, as distinct from the interval 0 of a timer that
  // never falls due.
  int32_t Interval(const char16_t* name) {
    IScriptObject* timer = RunTimeTimer(name);
    const int32_t interval = core::TryReadLong(timer, u"Interval").value_or(-1);
    if (timer) timer->Release();
    return interval;
  }
  // The one-shot "DebugPost" as the macro editor leaves it: Tag(1) the
  // request (1: debug a macro object), Tag(2) the object.
  void MakeDebugPost() {
    // An existing timer is left alone, since adding the same name again would make a second one.
    if (RunTimeTimerCount(u"DebugPost") > 0) return;
    AddTimer(u"DebugPost");
    if (!debugTarget) debugTarget = &Object();
    IScriptObject* timer = RunTimeTimer(u"DebugPost");
    shared::OwnedScriptValue request;
    request.SetLong(1);
    core::PutTag(timer, 1, request);
    shared::OwnedScriptValue target;
    shared::MakeObjectValueOrNothing(target, debugTarget);
    core::PutTag(timer, 2, target);
    timer->Release();
  }
  // Made by the first MakeDebugPost and kept for later ones, so that a test can compare it with
  // the object handed to the debugger.
  coretest::FakeScriptObject* debugTarget = nullptr;

  // Lists the system macros first and then the statements, each group in call order, so the result
  // is not a timeline across the two. The calls pile up over the whole test: later expectations
  // repeat the earlier names.
  std::vector<std::u16string> Started() {
    std::vector<std::u16string> names;
    for (const char16_t* function : {u"MACLIB_RunSystemMacro", u"MACLIB_RunStatement"}) {
      for (const coretest::FakeCall* call : library->CallsOf(function)) {
        names.push_back(ArgText(*call, 0));
        EXPECT_EQ(call->args.at(1).ToLong(), 1);
      }
    }
    return names;
  }
};

TEST_F(TimedMacros, TheTimersAreDispatchedByTheirExactNames) {
  AddTimer(u"TBXRealizeTimer");
  struct Case {
    const char16_t* name;
    bool toolboxTimerStopped;
    bool debugRun;
  };
  // Names are compared with their case: "tbxrealizetimer" and "debugpost" dispatch nothing.
  const Case cases[] = {{u"TBXRealizeTimer", true, false},  {u"tbxrealizetimer", false, false},
                        {u"TBXREALIZETIMER", false, false}, {u"DebugPost", false, true},
                        {u"debugpost", false, false},       {u"Other", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name, c.name + std::char_traits<char16_t>::length(c.name)));
    // The first case stops this timer, so it is enabled again before each one.
    IScriptObject* toolbox = RunTimeTimer(u"TBXRealizeTimer");
    core::TryPutBoolean(toolbox, u"Enable", true);
    toolbox->Release();
    // The case that runs the debug post removes its timer, and the next pass adds a new one. That
    // one is still there when the names are checked after the loop.
    MakeDebugPost();
    // The library keeps its calls from all cases, so each case is judged by the difference.
    const size_t debugRuns = library->CallsOf(u"MACLIB_DebugMacroObject").size();
    Fire(c.name);
    EXPECT_EQ(!Enabled(u"TBXRealizeTimer"), c.toolboxTimerStopped);
    EXPECT_EQ(library->CallsOf(u"MACLIB_DebugMacroObject").size() - debugRuns,
              c.debugRun ? 1u : 0u);
  }
  // A value that is no timer object dispatches nothing.
  EXPECT_EQ(Run(u"DRAV_ONTIMER", {ScriptArg::InitLong(5)}), 0);
  EXPECT_EQ(Run(u"DRAV_ONTIMER", {}), 0);
  // The debug post took its timer away and handed its object over.
  EXPECT_EQ(RunTimeTimerNames(), (std::vector<std::u16string>{u"TBXRealizeTimer", u"DebugPost"}));
  const auto debugged = library->CallsOf(u"MACLIB_DebugMacroObject");
  ASSERT_EQ(debugged.size(), 1u);
  EXPECT_EQ(debugged[0]->args.at(0).payload.object, debugTarget);
}

TEST_F(TimedMacros, TheRunTimesCheckTimerIsAddedOnEveryCallAndStarted) {
  // Two calls leave two timers of the same name; the second call does not look for the first.
  ASSERT_EQ(Run(u"DRAV_REALIZETIMEREND", {}), 0);
  ASSERT_EQ(Run(u"DRAV_REALIZETIMEREND", {}), 0);
  EXPECT_EQ(RunTimeTimerNames(),
            (std::vector<std::u16string>{u"xbwMaxCheckTimer", u"xbwMaxCheckTimer"}));
  shared::OwnedScriptValue timer;
  core::TryCallWith(runTimeTimers, u"Item", {ScriptArg::InitWideString(u"xbwMaxCheckTimer")},
                    &timer);
  IScriptObject* check = timer.GetObject();
  EXPECT_EQ(core::TryReadLong(check, u"Interval"), 30000);
  EXPECT_EQ(core::TryReadBoolean(check, u"Enable"), true);
  check->Release();
}

TEST_F(TimedMacros, ARegisteredMacroStartsWhenTheRunTimesTimerFallsDue) {
  // At 9:59 the timer fires but the entry is not due. At 10:00:30 it is 30 seconds into its window
  // of 120, so the next firing starts it.
  SprSetTimeOfDay(Seconds(9, 59));
  ASSERT_EQ(AtTime(kAdd, 10, 0, 120, u"Morning"), 1);
  EXPECT_EQ(RunTimeTimerNames(), std::vector<std::u16string>{u"OnTimeMacro"});
  BwAdvanceClock(1000);
  EXPECT_TRUE(Started().empty());
  SprSetTimeOfDay(Seconds(10, 0, 30));
  BwAdvanceClock(1000);
  EXPECT_EQ(Started(), std::vector<std::u16string>{u"Morning"});
  // Removing the only entry stops its timer: nothing fires any more.
  ASSERT_EQ(AtTime(kRemove, 10, 0), 1);
  EXPECT_TRUE(RunTimeTimerNames().empty());
  SprSetTimeOfDay(Seconds(10, 1));
  // This entry is already due when it is added at 10:01, so only its removal before the clock
  // moves keeps it from starting.
  ASSERT_EQ(AtTime(kAdd, 10, 1, 120, u"Later"), 1);
  ASSERT_EQ(AtTime(kRemove, 10, 1), 1);
  BwAdvanceClock(5000);
  EXPECT_EQ(Started(), std::vector<std::u16string>{u"Morning"});
}

TEST_F(TimedMacros, TheBackupBracketIsAModalInterval) {
  ASSERT_EQ(Run(u"DRAV_STARTPROHIBITAUTOBACKUP", {}), 0);
  ASSERT_EQ(Run(u"DRAV_ENDPROHIBITAUTOBACKUP", {}), 0);
  // The codes are recorded in call order, so the list also shows that the start came before the
  // end.
  EXPECT_EQ(access.Codes(), (std::vector<LONG>{2, 3}));
}

TEST_F(TimedMacros, OneTimeRegisteredTwiceIsOneEntryAndRemovingItRemovesTheTimer) {
  SprSetTimeOfDay(Seconds(9, 0));
  EXPECT_EQ(AtTime(kAdd, 10, 30, 60, u"First"), 1);
  // The same time of day finds the first entry and overwrites its name and window instead of
  // adding another.
  EXPECT_EQ(AtTime(kAdd, 10, 30, 120, u"Second"), 1);
  ASSERT_EQ(Entries(), 1);
  EXPECT_EQ(TextOf(Member(1, core::kTimedName)), u"Second");
  EXPECT_EQ(Member(1, core::kTimedWindow).ToLong(), 120);
  EXPECT_EQ(Member(1, core::kTimedKind).ToLong(), core::kTimeOfDayMacro);
  EXPECT_EQ(Member(1, core::kTimedStatus).ToLong(), core::kTimedDone);  // registered before
  ASSERT_EQ(RunTimeTimerNames(), std::vector<std::u16string>{u"OnTimeMacro"});
  EXPECT_EQ(Interval(u"OnTimeMacro"), 1000);
  EXPECT_TRUE(Enabled(u"OnTimeMacro"));

  // No entry has this time, so the removal is refused and the one for 10:30 stays.
  EXPECT_EQ(AtTime(kRemove, 11, 0), -1);
  EXPECT_EQ(AtTime(kRemove, 10, 30), 1);
  EXPECT_EQ(Entries(), 0);
  EXPECT_TRUE(RunTimeTimerNames().empty());
  // The entry is already gone, so removing it again is refused as well.
  EXPECT_EQ(AtTime(kRemove, 10, 30), -1);
  EXPECT_EQ(AtTime(7, 10, 30), -1);
}

TEST_F(TimedMacros, AnIntervalIsCountedFromNowAcrossMidnight) {
  struct Case {
    int32_t now;
    int32_t hours;
    int32_t minutes;
    std::pair<int32_t, int32_t> next;
  };
  // 23:30 plus 0:45 is 24:15, which wraps to 0:15. 10:50 plus 1:20 has 70 minutes, which carry
  // into the hour and give 12:10. 22:10 plus 2:00 wraps to 0:10.
  const Case cases[] = {{Seconds(23, 30), 0, 45, {0, 15}},
                        {Seconds(10, 50), 1, 20, {12, 10}},
                        {Seconds(22, 10), 2, 0, {0, 10}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.now);
    // Emptying the table makes the new entry number 1 in each case.
    core::ResetMacroTimerList();
    SprSetTimeOfDay(c.now);
    EXPECT_EQ(AtInterval(kAdd, c.hours, c.minutes), 1);
    EXPECT_EQ(NextRun(1), c.next);
    EXPECT_EQ(Member(1, core::kTimedIntervalHours).ToLong(), c.hours);
    EXPECT_EQ(Member(1, core::kTimedIntervalMinutes).ToLong(), c.minutes);
    EXPECT_EQ(Member(1, core::kTimedStatus).ToLong(), 0);
  }
  // Three registrations still leave a single interval timer.
  EXPECT_EQ(RunTimeTimerNames(), std::vector<std::u16string>{u"OnIntervalMacro"});
}

TEST_F(TimedMacros, RemovingAnIntervalTakesTheIntervalEntryNeverATimeOfDayEntry) {
  SprSetTimeOfDay(Seconds(8, 0));
  // The numbers 0 and 30 mean half past midnight here and a length of half an hour in the next
  // line. The removal must tell the two apart by kind, not by the numbers.
  AtTime(kAdd, 0, 30, 60, u"AtHalfPast");
  AtInterval(kAdd, 0, 30, 60, u"EveryHalfHour");
  AtInterval(kAdd, 1, 0, 60, u"EveryHour");
  ASSERT_EQ(Entries(), 3);
  EXPECT_EQ(AtInterval(kRemove, 0, 20), -1);
  EXPECT_EQ(AtInterval(kRemove, 0, 30), 1);
  ASSERT_EQ(Entries(), 2);
  EXPECT_EQ(TextOf(Member(1, core::kTimedName)), u"AtHalfPast");
  // The entries close up after a removal: EveryHour moves from number 3 to number 2.
  EXPECT_EQ(TextOf(Member(2, core::kTimedName)), u"EveryHour");
  EXPECT_EQ(AtInterval(kRemove, 0, 30), -1);
}

TEST_F(TimedMacros, ATimeOfDayEntryNeverTakesTheIntervalEntryDueThen) {
  SprSetTimeOfDay(Seconds(8, 0));
  ASSERT_EQ(AtInterval(kAdd, 0, 30, 60, u"EveryHalfHour"), 1);
  // The interval entry's next run is 8:30, the very time registered below. Matching on hour and
  // minute alone would overwrite it.
  ASSERT_EQ(NextRun(1), std::make_pair(8, 30));
  EXPECT_EQ(AtTime(kAdd, 8, 30, 60, u"AtHalfPast"), 1);
  ASSERT_EQ(Entries(), 2);
  EXPECT_EQ(TextOf(Member(1, core::kTimedName)), u"EveryHalfHour");
  EXPECT_EQ(Member(1, core::kTimedKind).ToLong(), core::kIntervalMacro);
  EXPECT_EQ(TextOf(Member(2, core::kTimedName)), u"AtHalfPast");
  EXPECT_EQ(AtTime(kRemove, 8, 30), 1);
  ASSERT_EQ(Entries(), 1);
  EXPECT_EQ(TextOf(Member(1, core::kTimedName)), u"EveryHalfHour");
  // The interval entry is still due at 8:30, yet a time-of-day removal does not see it.
  EXPECT_EQ(AtTime(kRemove, 8, 30), -1);
}

TEST_F(TimedMacros, APassedIntervalMovesOnFromNow) {
  SprSetTimeOfDay(Seconds(23, 0));
  AtInterval(kAdd, 0, 15, 60);
  EXPECT_EQ(NextRun(1), std::make_pair(23, 15));
  // 23:50 is 35 minutes after the due time, far beyond the window of 60 seconds, so the run is
  // dropped. The next one counts from now: 23:50 plus 0:15 gives 0:05, not 23:30.
  SprSetTimeOfDay(Seconds(23, 50));
  Fire(u"OnIntervalMacro");
  EXPECT_EQ(NextRun(1), std::make_pair(0, 5));
  EXPECT_TRUE(Started().empty());
}

TEST_F(TimedMacros, OfTwoDueEntriesOneStartsPerCall) {
  // Both entries are due: their windows of 600 seconds last until 12:10 and 12:11. Each call
  // starts one of them, in table order, and marks it done, so the third call finds nothing to
  // start.
  SprSetTimeOfDay(Seconds(12, 2));
  AtTime(kAdd, 12, 0, 600, u"SystemOne", core::kTimedSystemMacro);
  AtTime(kAdd, 12, 1, 600, u"x = 1", core::kTimedStatement);
  Fire(u"OnTimeMacro");
  EXPECT_EQ(Started(), std::vector<std::u16string>{u"SystemOne"});
  Fire(u"OnTimeMacro");
  EXPECT_EQ(Started(), (std::vector<std::u16string>{u"SystemOne", u"x = 1"}));
  Fire(u"OnTimeMacro");
  EXPECT_EQ(Started().size(), 2u);
  EXPECT_EQ(Member(1, core::kTimedStatus).ToLong(), core::kTimedDone);
  // Once its window is over the entry waits for the next day.
  SprSetTimeOfDay(Seconds(12, 20));
  Fire(u"OnTimeMacro");
  EXPECT_EQ(Member(1, core::kTimedStatus).ToLong(), core::kTimedWaiting);
  EXPECT_EQ(Member(2, core::kTimedStatus).ToLong(), core::kTimedWaiting);
  EXPECT_EQ(NextRun(1), std::make_pair(12, 0));
}

TEST_F(TimedMacros, WhileTheMouseIsCapturedNoneStarts) {
  WNDCLASSW wc{};
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"BwTimedMacroDrag";
  RegisterClassW(&wc);
  // Mouse capture needs a window to hold it; this one exists for that alone.
  HWND window = CreateWindowExW(0, u"BwTimedMacroDrag", u"", WS_POPUP, 0, 0, 10, 10, nullptr,
                                nullptr, nullptr, nullptr);
  SprSetTimeOfDay(Seconds(6, 0));
  AtTime(kAdd, 6, 0, 60, u"Morning");
  SetCapture(window);
  Fire(u"OnTimeMacro");
  EXPECT_TRUE(Started().empty());
  // A start held back by the capture does not use up the entry. It stays waiting, and the next
  // call still finds it within its window.
  EXPECT_EQ(Member(1, core::kTimedStatus).ToLong(), core::kTimedWaiting);
  ReleaseCapture();
  Fire(u"OnTimeMacro");
  EXPECT_EQ(Started(), std::vector<std::u16string>{u"Morning"});
  DestroyWindow(window);
}

TEST_F(TimedMacros, LowResourcesShowAStopBoxWithTheCheckTimerPaused) {
  // Adds the check timer, whose pausing and restarting is observed below.
  ASSERT_EQ(Run(u"DRAV_REALIZETIMEREND", {}), 0);
  std::vector<bool> enabledDuring;
  // The responder runs while the box is up, the one moment at which the paused timer can be seen.
  // It also fills the list of boxes that Texts() reads.
  BwSetMessageBoxResponder(
      [&](HWND owner, std::u16string_view text, std::u16string_view caption, UINT style) {
        boxes.push_back({std::u16string(text), std::u16string(caption), style});
        EXPECT_EQ(owner, nullptr);
        enabledDuring.push_back(Enabled(u"xbwMaxCheckTimer"));
        return IDOK;
      });
  struct Case {
    int32_t resources;
    uint32_t memory;
    std::vector<std::u16string> texts;
  };
  // The limits are exact: 15 is enough and 14 is low; 0x200000 is enough and one less is low. When
  // both are low there are two boxes, the resources first.
  const Case cases[] = {{15, 0x200000, {}},
                        {14, 0x200000, {core::kLowResourceText}},
                        {15, 0x1FFFFF, {core::kLowMemoryText}},
                        {3, 0, {core::kLowResourceText, core::kLowMemoryText}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.resources);
    boxes.clear();
    enabledDuring.clear();
    MiscSetFreeResources(c.resources);
    MiscSetFreeVirtualMemory(c.memory);
    Fire(u"xbwMaxCheckTimer");
    EXPECT_EQ(Texts(), c.texts);
    for (const coretest::ShownBox& box : boxes) {
      EXPECT_EQ(box.caption, u"Dravik");
      EXPECT_EQ(box.style, MB_ICONHAND);
    }
    // One entry per box, all false: the timer was off during each of them, and on again
    // afterwards.
    EXPECT_EQ(enabledDuring, std::vector<bool>(c.texts.size(), false));
    EXPECT_TRUE(Enabled(u"xbwMaxCheckTimer"));
  }
}

TEST_F(TimedMacros, TheHookIsLoadedIntoObjectsThatTakeItAndReleasedOnRequest) {
  coretest::FakeScriptObject& taker = Outside(u"taker");
  coretest::FakeScriptObject& refuser = Object();
  coretest::FakeScriptObject& second = Object();
  ASSERT_EQ(Run(u"DRAV_LOADDRAVMACTORVIN",
                {ScriptArg::InitObject(&refuser), ScriptArg::InitObject(&second)}),
            0);
  // The hook object is made even though the first object refuses it, but it is not handed the
  // second object then.
  coretest::FakeScriptObject* hook = made.at(core::kMacroHookProgId);
  EXPECT_TRUE(hook->CallsOf(u"xbwSetDravMac").empty());
  // Neither missing arguments nor a number in place of an object is an error; the natives still
  // return 0.
  EXPECT_EQ(Run(u"DRAV_LOADDRAVMACTORVIN", {}), 0);
  EXPECT_EQ(Run(u"DRAV_UNLOADDRAVMACTORVIN", {ScriptArg::InitLong(1)}), 0);
  ASSERT_EQ(Run(u"DRAV_LOADDRAVMACTORVIN",
                {ScriptArg::InitObject(&taker), ScriptArg::InitObject(&second)}),
            0);
  const auto loaded = taker.CallsOf(u"LoadObject");
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(ArgText(*loaded[0], 0), u"DravMacTorvin");
  // The object gets the hook itself under the name DravMacTorvin, and the hook gets the second
  // object.
  EXPECT_EQ(loaded[0]->args.at(1).payload.object, hook);
  const auto set = hook->CallsOf(u"xbwSetDravMac");
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0]->args.at(0).payload.object, &second);
  // Two loads create the hook once: the first one is kept and used again.
  EXPECT_EQ(std::count(created.begin(), created.end(), core::kMacroHookProgId), 1);
  ASSERT_EQ(Run(u"DRAV_UNLOADDRAVMACTORVIN", {ScriptArg::InitObject(&taker)}), 0);
  EXPECT_EQ(ArgText(*taker.CallsOf(u"UnloadObject").at(0), 0), u"DravMacTorvin");
  // The recorded values are dropped first, so that the count read next does not include references
  // held by the recordings.
  taker.ReleaseValues();
  hook->ReleaseValues();
  const ULONG held = hook->refs;
  ASSERT_EQ(Run(u"DRAV_RELEASEDRAVMACTORVIN", {}), 0);
  EXPECT_EQ(hook->refs, held - 1);
  // The first release gives back the core's single reference; another one finds nothing left and
  // must not lower the count again.
  ASSERT_EQ(Run(u"DRAV_RELEASEDRAVMACTORVIN", {}), 0);
  EXPECT_EQ(hook->refs, held - 1);
}

TEST_F(TimedMacros, TheHookMadeByItsProgIdIsHandedTheSecondObject) {
  // Here the hook comes from the class registry instead of the fixture's fakes, so its call is
  // read from the recorder's log.
  UseClassRegistry();
  coretest::FakeScriptObject& taker = Outside(u"taker");
  coretest::FakeScriptObject& second = Object();
  ASSERT_EQ(Run(u"DRAV_LOADDRAVMACTORVIN",
                {ScriptArg::InitObject(&taker), ScriptArg::InitObject(&second)}),
            0);
  EXPECT_EQ(created, std::vector<std::u16string>{core::kMacroHookProgId});
  EXPECT_EQ(recorder.Log(), u"BW.DravMacroHook.3.xbwSetDravMac(object)\n");
  const auto loaded = taker.CallsOf(u"LoadObject");
  ASSERT_EQ(loaded.size(), 1u);
  EXPECT_EQ(ArgText(*loaded[0], 0), u"DravMacTorvin");
  // The test holds no pointer to this hook, so it can check just that an object was passed.
  EXPECT_EQ(SprTypeOf(loaded[0]->args.at(1).tag), kSprTypeObject);
}

// Command handlers are plain function pointers and cannot capture, so the record lives outside the
// test and is cleared before use.
std::vector<uint32_t> namedCommandsRun;
int RecordNamedCommand(uint32_t command) {
  namedCommandsRun.push_back(command);
  return shared::kCommandDone;
}

TEST_F(TimedMacros, ACommandEntryRunsTheCommandOfItsName) {
  // Static, so that the tables remain valid for the core after they are handed over.
  static const core::CommandNameEntry kNames[] = {{u"Redraw", 3111}};
  static const shared::CommandTableEntry kCommands[] = {{3111, &RecordNamedCommand}};
  core::SetCommandNameTable(kNames);
  core::AddStandInCommandHandlers(kCommands);
  status->On(u"GetGrayoutStatus",
             [](const auto&, SprValue* result) { frametest::AnswerLong(result, 1); });
  namedCommandsRun.clear();
  SprSetTimeOfDay(Seconds(7, 0));
  // The entry says "redraw" and the table "Redraw": command names match without regard to case,
  // unlike the timer names.
  AtTime(kAdd, 7, 0, 60, u"redraw", core::kTimedCommand);
  Fire(u"OnTimeMacro");
  EXPECT_EQ(namedCommandsRun, std::vector<uint32_t>{3111});
  // 0 stands for a name that is not in the table.
  EXPECT_EQ(core::CommandIdFromName(u"Unknown"), 0u);
  // Takes the table away again, so that later tests do not find its names.
  core::SetCommandNameTable({});
}

TEST_F(TimedMacros, TheNamedOneShotTimerIsAddedAndCancelled) {
  core::SetNamedOneShotTimer(u"Later", 500);
  ASSERT_EQ(RunTimeTimerNames(), std::vector<std::u16string>{u"Later"});
  EXPECT_EQ(Interval(u"Later"), 500);
  EXPECT_TRUE(Enabled(u"Later"));
  // The empty name cancels without saying which timer is meant, so the core has to remember the
  // one it set.
  core::SetNamedOneShotTimer(u"", 0);
  EXPECT_FALSE(Enabled(u"Later"));
}

}  // namespace
