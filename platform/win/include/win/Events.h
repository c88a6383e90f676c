// Event objects: a signalled state, set and reset by their holders; a named
// event is found again by its name (in the system code page) while any
// handle to it is open.
//
// Named events reach other programs: each has a rendezvous (a FIFO) in the
// event folder, which the programs this one starts inherit through the
// environment (BW_EVENT_FOLDER, a private folder made with mkdtemp). A
// program that opens the name without holding the event itself gets a
// handle whose SetEvent writes to the rendezvous; the holder's waits see
// it.
//
// Waits block the calling thread up to their time-out; a wait thread may
// wait on an event or a process while the window thread sets, closes or
// polls.
#pragma once

#include "win/Process.h"
#include "win/WinTypes.h"

inline constexpr DWORD EVENT_MODIFY_STATE = 0x0002;
inline constexpr DWORD EVENT_ALL_ACCESS = 0x1F0003;
inline constexpr LONG ERROR_ALREADY_EXISTS = 183;

// A new event, or the open one of that name (GetLastError then
// ERROR_ALREADY_EXISTS); the security attributes are not used.
HANDLE CreateEventA(void* attributes, BOOL manualReset, BOOL initialState, LPCSTR name);
// The open event of that name (in this program, or held by another), or
// null (ERROR_FILE_NOT_FOUND).
HANDLE OpenEventA(DWORD access, BOOL inherit, LPCSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Closes an event, process or file-mapping handle; an event or a mapping
// goes with its last handle.
// Closing wakes no waiter: a wait on a closed handle ends at its
// time-out.
BOOL CloseHandle(HANDLE handle);
// Waits up to milliseconds (INFINITE: without limit) for the event to be
// signalled (an auto-reset event is reset by a successful wait) or the
// process to end: WAIT_OBJECT_0, WAIT_TIMEOUT, or WAIT_FAILED for a handle
// that is none of these.
DWORD WaitForSingleObject(HANDLE handle, DWORD milliseconds);

// Ends a started process at once; its exit code becomes exitCode. FALSE
// (ERROR_ACCESS_DENIED) when it has already ended.
BOOL TerminateProcess(HANDLE process, UINT exitCode);

// Waits up to milliseconds for one of the handles (events or processes, as
// WaitForSingleObject) or for a message in the calling thread's queue:
// WAIT_OBJECT_0 + i for handle i (the lowest ready one), WAIT_OBJECT_0 +
// count for a message (left in the queue), WAIT_TIMEOUT. Waiting for all
// handles is not offered (WAIT_FAILED); every kind of message wakes it.
inline constexpr DWORD QS_ALLINPUT = 0x04FF;
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll,
                                DWORD milliseconds, DWORD wakeMask);
