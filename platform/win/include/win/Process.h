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

// Waits up to timeout milliseconds (INFINITE: without limit) for a started
// process to end: WAIT_OBJECT_0 with its exit code, or WAIT_TIMEOUT.
// WAIT_FAILED for a process this program did not start or already waited
// for.
DWORD BwWaitForProcess(DWORD processId, DWORD timeout, DWORD* exitCode);
