// The file-find tool "ZOZIZO.EXE", started by its bare file name so that
// it is found as any program named without a folder: command 2952 starts it
// reporting its results to the hidden receiver (FindResultWindow.h), which
// opens the found documents when the tool has finished; command 2953
// starts its quick search with the main window's handle instead.
#pragma once

#include <cstdint>

#include "shared/ScriptString.h"
#include "win/WinTypes.h"

namespace core {

inline constexpr uint32_t kFindToolFailedCode = 0x02020BC1;
inline constexpr size_t kMostCommandLineCharacters = 1024;

// Starts the program of a command line (its first word, the rest its
// arguments) and answers its process id; the handles are closed at once.
// A line above 1024 characters, or a program that cannot be started,
// raises the run time's illegal-call error.
DWORD RunCommandLine(const shared::CScriptString& commandLine);

// Commands 2952 and 2953: 1; a start that fails is reported (0x02020BC1).
int StartFindTool(uint32_t command);
int StartQuickFindTool(uint32_t command);
int FindToolCommand(uint32_t command);

}  // namespace core
