// Starting outside programs: a program and an argument vector, never a
// shell, so no argument can change what runs.
//
// The program is a Windows path, or a bare file name ("DRAVIK11.EXE"):
// a bare name is looked up as Windows looks up registered programs, in the
// default value of "SOFTWARE\Microsoft\Windows\CurrentVersion\App
// Paths\<name>" below HKEY_LOCAL_MACHINE (a Windows path), and otherwise in
// the folder of the running program. A program file "x.exe" that does not
// exist stands for the Linux program "x". The arguments reach the program
// unchanged, as UTF-8, after its own path.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "win/WinTypes.h"

inline constexpr DWORD INFINITE = 0xFFFFFFFF;
inline constexpr DWORD WAIT_OBJECT_0 = 0;
inline constexpr DWORD WAIT_TIMEOUT = 258;
inline constexpr DWORD WAIT_FAILED = 0xFFFFFFFF;

inline constexpr char16_t kAppPathsKey[] =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\";

// TRUE when the program was started (its process id in *processId when
// given); FALSE with the last error ERROR_FILE_NOT_FOUND when the program
// cannot be found, or the system's error when it cannot be started.
BOOL BwCreateProcess(const char16_t* program, const std::vector<std::u16string>& arguments,
                     DWORD* processId);

// A stand-in for the system's start of programs, for tests whose programs
// lie outside: while one is set, BwCreateProcess (and so CreateProcessA and
// ShellExecuteExA) hands it the program as given and the arguments instead
// of starting anything. It answers the started process's id, or nothing for
// a program that cannot be found. Null goes back to real starts.
using BwProcessStartResponder = std::function<std::optional<DWORD>(
    const std::u16string& program, const std::vector<std::u16string>& arguments)>;
void BwSetProcessStartResponder(BwProcessStartResponder responder);

// A process handle for a process this program started (WaitForSingleObject
// and GetExitCodeProcess take it; CloseHandle closes it); null for one it
// did not start.
HANDLE BwOpenProcessHandle(DWORD processId);
inline constexpr DWORD STILL_ACTIVE = 259;
// The exit code, or STILL_ACTIVE while the process runs.
BOOL GetExitCodeProcess(HANDLE process, DWORD* exitCode);

// CreateProcessA with the command line given as a program and an argument
// vector (the program's own path is not repeated among the arguments).
// The process handle in info->hProcess and its id in info->dwProcessId; no
// thread handle (null).
inline constexpr DWORD NORMAL_PRIORITY_CLASS = 0x00000020;
inline constexpr DWORD CREATE_DEFAULT_ERROR_MODE = 0x04000000;
inline constexpr DWORD STARTF_USESHOWWINDOW = 0x00000001;
struct STARTUPINFOA {
  DWORD cb = sizeof(STARTUPINFOA);
  DWORD dwFlags = 0;
  WORD wShowWindow = 0;
};
struct PROCESS_INFORMATION {
  HANDLE hProcess = nullptr;
  HANDLE hThread = nullptr;
  DWORD dwProcessId = 0;
  DWORD dwThreadId = 0;
};
BOOL CreateProcessA(LPCSTR application, const std::vector<std::string>& arguments,
                    DWORD creationFlags, const STARTUPINFOA* startup, PROCESS_INFORMATION* info);
// Programs here have no input queue to wait for: 0 at once for a process
// handle, WAIT_FAILED for anything else.
DWORD WaitForInputIdle(HANDLE process, DWORD milliseconds);

// Waits up to timeout milliseconds (INFINITE: without limit) for a started
// process to end: WAIT_OBJECT_0 with its exit code, or WAIT_TIMEOUT.
// WAIT_FAILED for a process this program did not start or already waited
// for.
DWORD BwWaitForProcess(DWORD processId, DWORD timeout, DWORD* exitCode);
