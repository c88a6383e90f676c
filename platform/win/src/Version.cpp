/*
 * Answers the Win32 version queries from one process-wide version record that the Bw functions
 * replace or restore; the record has no lock, so set it before other threads ask.
 */
#include "win/Version.h"

#include "win/WinTypes.h"

namespace {

struct WindowsVersion {
  DWORD major;
  DWORD minor;
  DWORD build;
  DWORD platform;
};

constexpr WindowsVersion kDefaultVersion = {4, 0, 1381, VER_PLATFORM_WIN32_NT};

WindowsVersion& CurrentVersion() {
  static WindowsVersion version = kDefaultVersion;
  return version;
}

template <typename Info>
BOOL FillVersion(Info* info) {
  // The size must equal that of the plain A or W structure, so a caller passing a larger one is
  // refused with its fields untouched.
  if (!info || info->dwOSVersionInfoSize != sizeof(Info)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  const WindowsVersion& version = CurrentVersion();
  info->dwMajorVersion = version.major;
  info->dwMinorVersion = version.minor;
  info->dwBuildNumber = version.build;
  info->dwPlatformId = version.platform;
  info->szCSDVersion[0] = 0;
  return TRUE;
}

}  // namespace

BOOL GetVersionExA(OSVERSIONINFOA* info) { return FillVersion(info); }
BOOL GetVersionExW(OSVERSIONINFOW* info) { return FillVersion(info); }

DWORD GetVersion() {
  const WindowsVersion& version = CurrentVersion();
  const DWORD low = (version.major & 0xFF) | ((version.minor & 0xFF) << 8);
  if (version.platform != VER_PLATFORM_WIN32_NT) return low | 0x80000000u;
  // Major is in byte 0, minor in byte 1 and the build above them: 4.0 build 1381 gives 0x05650004.
  return low | ((version.build & 0x7FFF) << 16);
}

void BwSetWindowsVersion(DWORD major, DWORD minor, DWORD build, DWORD platform) {
  CurrentVersion() = {major, minor, build, platform};
}

void BwResetWindowsVersion() { CurrentVersion() = kDefaultVersion; }
