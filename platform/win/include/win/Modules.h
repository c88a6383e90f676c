// Modules loaded by name: LoadLibrary, GetProcAddress, FreeLibrary.
//
// A module is a shared library. Its handle is its load address, as on
// Windows. Module names are Windows file names: "x.dll" (or "x") is the
// shared library "libx.so"; a name with a folder is converted as win/Paths.h
// says; a bare name is looked for in the program's own folder, then in the
// absolute folders of BW_LIBRARY_PATH (colon-separated), and nowhere else:
// not in the current directory and not through the dynamic loader's search.
#pragma once

#include "win/WinTypes.h"

HMODULE LoadLibraryW(LPCWSTR fileName);
HMODULE LoadLibraryA(LPCSTR fileName);
BOOL FreeLibrary(HMODULE module);
// name may also be an ordinal (MAKEINTRESOURCE-style: a value below 0x10000),
// found in the module's ordinal table (win/OrdinalTable.h).
FARPROC GetProcAddress(HMODULE module, LPCSTR name);

// null asks for the program itself. "USER32.DLL" (or "USER32", any case)
// answers the window library, which offers the system's window entries by
// name.
HMODULE GetModuleHandleW(LPCWSTR moduleName);
HMODULE GetModuleHandleA(LPCSTR moduleName);
// The module's Windows path ("Z:\...\BWDRAV11.dll").
DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size);
DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size);

// A test stands for an older system whose window library lacks an entry:
// GetProcAddress on the window library answers null (ERROR_PROC_NOT_FOUND)
// for a withdrawn name until the entries are restored.
void BwWithdrawWindowLibraryEntry(LPCSTR name);
void BwRestoreWindowLibraryEntries();

// The module that holds an address (code or data): how a library finds its
// own instance handle.
HMODULE BwModuleFromAddress(const void* address);
