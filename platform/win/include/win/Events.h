// Event objects: a signalled state, set and reset by their holders; a named
// event is found again by its name (in the system code page) while any
// handle to it is open. Headless and in-process: the other programs that
// would open an event by name are stand-ins in this process.
#pragma once

#include "win/Process.h"
#include "win/WinTypes.h"

inline constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
inline constexpr DWORD EVENT_ALL_ACCESS = 0x1F0003;
inline constexpr LONG ERROR_ALREADY_EXISTS = 183;

// A new event, or the open one of that name (GetLastError then
// ERROR_ALREADY_EXISTS); the security attributes are not used.
HANDLE CreateEventA(void* attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
// The open event of that name, or null (ERROR_FILE_NOT_FOUND).
HANDLE OpenEventA(DWORD access, BOOL inherit, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Closes an event handle; the event goes with its last handle.
BOOL CloseHandle(HANDLE handle);
// Nothing runs beside the window thread, so nothing can set the event
// while this waits: it answers the state as it is (an auto-reset event is
// reset by a successful wait).
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);
