// The processes this program started and has not waited for: the waits of
// Process.cpp and the process handles of Events.cpp share them.
#pragma once

#include <sys/types.h>

namespace win::detail {

// Adds a started process.
void AddStartedProcess(pid_t pid);
// Takes the process out for one owner to reap; false when it is not one.
bool TakeStartedProcess(pid_t pid);

}  // namespace win::detail
