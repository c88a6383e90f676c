/*
 * Routes a fired run-time timer to the core routine listed under its name. DravOnTimer takes the
 * timer object from the call's first argument, and DispatchTimer reads its name and searches one
 * constant table. The other natives forward straight to the resource-check start and to the begin
 * and end of a modal state.
 */
#include "CoreTimers.h"

#include <string_view>

#include "../filefront/AutoBackup.h"
#include "../maclib/SystemServices.h"
#include "../proxies/ScriptObjectProxy.h"
#include "GuardedMembers.h"
#include "MacroCalls.h"
#include "MacroEngineHost.h"
#include "ModalState.h"
#include "TimedMacros.h"

namespace core {

namespace {

using TimerHandler = void (*)();

struct TimerEntry {
  std::u16string_view name;
  TimerHandler handler;
};

void RunTimedMacrosHandler() { RunTimedMacros(); }

constexpr TimerEntry kTimerHandlers[] = {
    {kToolboxRealizeTimer, &RealizeToolboxes},
    {kDebugPostTimer, &OnDebugPost},
    {kIntervalBackupTimer, &OnIntervalTick},
    {kIdleBackupTimer, &OnIdleTick},
    {kOnTimeMacroTimer, &RunTimedMacrosHandler},
    {kOnIntervalMacroTimer, &RunTimedMacrosHandler},
    {kMaxCheckTimer, &CheckResources},
};

}  // namespace

void DispatchTimer(IScriptObject* timer) {
  shared::CScriptString name;
  // A timer whose name cannot be read runs no handler.
  if (!TryReadText(timer, u"Name", name)) return;
  for (const TimerEntry& entry : kTimerHandlers) {
    if (entry.name == name.View()) {
      entry.handler();
      // The first match ends the search, so one firing runs at most one handler.
      return;
    }
  }
}

void DravOnTimer(shared::ArgFrame* frame, shared::ScriptValue*) {
  CScriptObjectProxy timer(ObjectArgument(frame, 0));
  DispatchTimer(timer.Object());
}

void DravRealizeTimerEnd() { StartMaxCheckTimer(); }

void DravStartProhibitAutoBackup() { BeginModalState(); }

void DravEndProhibitAutoBackup() { EndModalState(); }

}  // namespace core
