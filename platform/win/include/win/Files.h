// Files and folders by Windows path: the temporary folder and temporary
// names, folders made and removed, files deleted and copied, the names in a
// folder and a file's last-write time.
//
// The temporary folder is private: the first call of GetTempPathW makes a
// folder of its own for the process with mkdtemp (mode 0700, below
// $TMPDIR, else /tmp), so another user can neither take a temporary name
// first nor redirect it. The folder is removed, with what is left in it,
// when the process ends normally.
#pragma once

#include <string>
#include <vector>

#include "win/Registry.h"  // FILETIME
#include "win/WinTypes.h"

inline constexpr LONG ERROR_FILE_EXISTS = 80;

// The private temporary folder with a closing "\"; its length (without the
// NUL), or the length needed (with it) when size is too small, 0 when the
// folder cannot be made.
DWORD GetTempPathW(DWORD size, LPWSTR buffer);
// With unique 0: creates an empty file folder\<prefix's first 3
// characters><4 hexadecimal digits>.TMP under a name no file has yet and
// answers the number used; with another unique, only forms the name. 0 on
// failure. out holds MAX_PATH units.
UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR out);

BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES* attributes);
// An empty folder only.
BOOL RemoveDirectoryW(LPCWSTR path);
BOOL DeleteFileW(LPCWSTR path);
// With failIfExists an existing target is kept (ERROR_FILE_EXISTS); the
// copy is written beside the target and renamed over it, so a failed copy
// leaves the old target whole.
BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists);
// TRUE when the file can be opened for reading.
BOOL BwCanOpenFileForReading(LPCWSTR path);
// The file's last-write time (100 ns steps since 1601); FALSE when it does
// not exist.
BOOL BwGetFileWriteTime(LPCWSTR path, FILETIME* lastWrite);
// The names in a folder ("." and ".." left out); empty when it cannot be
// read.
std::vector<std::u16string> BwFolderFileNames(LPCWSTR folder);
