// The Windows folder and the old existence test of a file.
//
// The Windows folder is "C:\WINDOWS", inside the folder that stands for
// drive C: (Paths.h); a program looks there for the system's own files.
#pragma once

#include "win/WinTypes.h"

inline constexpr char kWindowsDirectory[] = "C:\\WINDOWS";

// Copies the folder (without a closing "\") and answers its length; when
// size is too small, answers the size needed with the NUL and copies
// nothing.
UINT GetWindowsDirectoryA(LPSTR buffer, UINT size);

using HFILE = int;
inline constexpr HFILE HFILE_ERROR = -1;
inline constexpr UINT OF_EXIST = 0x4000;
inline constexpr int OFS_MAXPATHNAME = 128;
struct OFSTRUCT {
  BYTE cBytes = sizeof(OFSTRUCT);
  BYTE fFixedDisk = 0;
  WORD nErrCode = 0;
  WORD Reserved1 = 0;
  WORD Reserved2 = 0;
  CHAR szPathName[OFS_MAXPATHNAME] = {};
};

// Only the existence test is offered: with OF_EXIST, a value other than
// HFILE_ERROR when the file (a Windows path in the system code page) can
// be opened for reading, its path in szPathName (cut to fit); otherwise
// HFILE_ERROR with the error in nErrCode (ERROR_FILE_NOT_FOUND), and
// ERROR_INVALID_PARAMETER for any other style.
HFILE OpenFile(LPCSTR fileName, OFSTRUCT* info, UINT style);
