// The run time's timers: one collection of named timer objects per
// process, which the host offers to macros as the root object's "Timers".
//
// The collection (an automation object) has the members, by name in any
// case:
//   Add(name)      a new timer of that name, disabled, interval 0; names
//                  need not be unique
//   Item(key)      (also the default member) the timer of that 1-based
//                  index, or the first of that name; an unknown key fails
//                  with DISP_E_BADINDEX (the run time's "illegal call")
//   Remove(key)    stops that timer and takes it out; later ones move down
//   Count          read-only: the number of timers
// A timer has the members Name (read-only text), Interval (milliseconds),
// Enable (boolean) and Tag (any value the macro keeps with it; Tag(index)
// is one element of an indexed tag, empty until put).
//
// An enabled timer with an interval above 0 runs on a thread timer of the
// window layer (so it follows the test clock, win/Timer.h); each time it
// falls due the run time hands the timer object to the handler the host
// set. Changing Interval or Enable restarts or stops it.
#pragma once

#include "bwpre/ScriptObject.h"

// The collection as a run-time object, with a reference for the caller.
IScriptObject* SprTimers();
// The host's handler of a fired timer (null: fired timers are ignored).
// The timer object is lent for the call.
using SprTimerHandler = void (*)(IScriptObject* timer);
void SprSetTimerHandler(SprTimerHandler handler);
// Stops and removes every timer (the run time's unload).
void SprClearTimers();
