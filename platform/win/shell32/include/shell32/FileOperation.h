// The shell's file operation: copying files into a folder.
#pragma once

#include "win/Handles.h"
#include "win/WinTypes.h"

inline constexpr UINT FO_COPY = 0x0002;
inline constexpr WORD FOF_SILENT = 0x0004;
inline constexpr WORD FOF_NOCONFIRMATION = 0x0010;

struct SHFILEOPSTRUCTA {
  HWND hwnd = nullptr;
  UINT wFunc = 0;
  LPCSTR pFrom = nullptr;  // file paths, each ended by a NUL, the list by a second
  LPCSTR pTo = nullptr;    // the destination folder, ended by two NULs
  WORD fFlags = 0;
  BOOL fAnyOperationsAborted = FALSE;
};

// FO_COPY: copies each file into the folder under its own name. A file of
// that name already there is replaced only with FOF_NOCONFIRMATION: there
// is no one to ask, so without it the file is left alone and counted as
// aborted. 0 when every file was copied; otherwise non-zero (and for any
// other operation).
int SHFileOperationA(SHFILEOPSTRUCTA* operation);
