/*
 * Reports a fixed Windows directory and tests whether a Windows path names a readable regular file
 * on the Linux side.
 */
#include "win/WindowsDirectory.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

#include "win/Paths.h"
#include "win/Text.h"

UINT GetWindowsDirectoryA(LPSTR buffer, UINT size) {
  constexpr UINT length = sizeof kWindowsDirectory - 1;
  // A size equal to length also fails, as the terminator needs one more; the buffer then stays
  // untouched.
  if (!buffer || size <= length) return length + 1;
  std::memcpy(buffer, kWindowsDirectory, length + 1);
  return length;
}

HFILE OpenFile(LPCSTR fileName, OFSTRUCT* info, UINT style) {
  if (!info) return HFILE_ERROR;
  *info = OFSTRUCT{};
  if (style != OF_EXIST || !fileName) {
    info->nErrCode = static_cast<WORD>(ERROR_INVALID_PARAMETER);
    return HFILE_ERROR;
  }
  const std::optional<std::u16string> wide = win::AnsiToWide(fileName);
  // A failed conversion leaves path empty, so it ends as file not found below.
  const std::optional<std::string> path = wide ? win::LinuxPathFromWindows(*wide) : std::nullopt;
  // The type check precedes the trial open, which could block on a pipe.
  struct stat status {};
  if (!path || ::stat(path->c_str(), &status) != 0 || !S_ISREG(status.st_mode) ||
      !std::ifstream(*path, std::ios::binary)) {
    info->nErrCode = static_cast<WORD>(ERROR_FILE_NOT_FOUND);
    return HFILE_ERROR;
  }
  // Cuts long names, leaving the last byte to the zeros set above as terminator.
  const size_t copied = std::min(std::strlen(fileName), sizeof info->szPathName - 1);
  std::memcpy(info->szPathName, fileName, copied);
  // The file was opened and closed again: the answer is no open handle.
  return 1;
}
