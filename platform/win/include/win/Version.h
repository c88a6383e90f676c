// The version of the operating system the program believes it runs on.
//
// One process-wide setting answers GetVersionEx: Windows NT 4.0 (build
// 1381, platform VER_PLATFORM_WIN32_NT) unless a test or the host sets
// another, so that the branches the system takes on other versions can be
// reached.
#pragma once

#include "win/WinTypes.h"

inline constexpr DWORD VER_PLATFORM_WIN32s = 0;
inline constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
inline constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFOA {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  CHAR szCSDVersion[128];
};
static_assert(sizeof(OSVERSIONINFOA) == 148);

struct OSVERSIONINFOW {
  DWORD dwOSVersionInfoSize;
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  WCHAR szCSDVersion[128];
};

// FALSE (ERROR_INSUFFICIENT_BUFFER) unless dwOSVersionInfoSize is the
// record's size.
BOOL GetVersionExA(OSVERSIONINFOA* info);
BOOL GetVersionExW(OSVERSIONINFOW* info);

// The same setting packed: the major version in the low byte, the minor in
// the next, the build in the high word; on Windows 9x (a platform other
// than VER_PLATFORM_WIN32_NT) the top bit is set and the build is not given.
DWORD GetVersion();

// Sets what GetVersionEx and GetVersion answer; BwResetWindowsVersion restores NT 4.0.
void BwSetWindowsVersion(DWORD major, DWORD minor, DWORD build, DWORD platform);
void BwResetWindowsVersion();
