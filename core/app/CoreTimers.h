// The core's timer natives: the dispatch of a fired run-time timer by its
// name, the start of the resource-check timer and the bracket that pauses
// automatic backup around modal work.
#pragma once

#include "shared/ScriptValue.h"

namespace core {

// Runs the handler of the timer's "Name" (compared exactly, case
// included); other names do nothing.
void DispatchTimer(IScriptObject* timer);

void DravOnTimer(shared::ArgFrame* frame, shared::ScriptValue* result);
void DravRealizeTimerEnd();
void DravStartProhibitAutoBackup();
void DravEndProhibitAutoBackup();

}  // namespace core
