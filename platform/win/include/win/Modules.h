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

// With LOAD_LIBRARY_AS_DATAFILE the module's file is read, not loaded: none
// of its code runs and GetProcAddress finds nothing in it, but its resources
// are found under the handle answered (the resource block the build embeds
// in the section ".bwres"; a module without one has no resources). Such a
// handle has its lowest bit set, and each load makes a new one, released by
// FreeLibrary. Null (ERROR_MOD_NOT_FOUND, or ERROR_BAD_FORMAT for a file
// that is no 64-bit ELF module) when the file cannot be used. Without the
// flag, as LoadLibrary; file must be null.
inline constexpr DWORD LOAD_LIBRARY_AS_DATAFILE = 0x00000002;
HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags);
HMODULE LoadLibraryExA(LPCSTR fileName, HANDLE file, DWORD flags);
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
