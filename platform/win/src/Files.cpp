/*
 * Carries out Windows file calls with POSIX ones. Wide paths are converted to Linux paths, the
 * system call is made on those, and most failures pass through one helper that stores the errno as
 * the Win32 last error. The temporary-path call rests on one private folder, made on first use and
 * removed when the process that made it exits. Copies are written to a replacement file that takes
 * the target's place on commit, so a copy that fails midway leaves the old target as it was.
 */
#include "win/Files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "win/FileReplacement.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

// mkdtemp overwrites the six X's in place and needs them at the very end of the string.
constexpr char kTempFolderPattern[] = "/bwtmpXXXXXX";
constexpr char16_t kTempSuffix[] = u".TMP";
constexpr size_t kTempPrefixUnits = 3;
// Four hexadecimal digits give 0x10000 different names for one folder and prefix.
constexpr UINT kTempNumbers = 0x10000;
// 100 ns steps between 1601-01-01 and 1970-01-01.
constexpr uint64_t kUnixEpochAsFileTime = 116444736000000000ull;
constexpr uint64_t kFileTimeStepsPerSecond = 10000000ull;
constexpr uint64_t kNanosecondsPerStep = 100;
constexpr size_t kCopyChunkBytes = 1 << 16;

// Returning FALSE lets callers write "return Fail(errno)"; in GetTempFileNameW the same value
// serves as the failing 0.
BOOL Fail(int error) {
  SetLastError(win::Win32ErrorOfErrno(error));
  return FALSE;
}

std::optional<std::string> LinuxPath(LPCWSTR path) {
  if (!path) return std::nullopt;
  return win::LinuxPathFromWindows(path);
}

// Removed when the program that made it ends; a forked copy of that
// program that ends leaves it to the program.
struct PrivateTempFolder {
  std::once_flag made;
  std::string path;
  pid_t owner = 0;

  ~PrivateTempFolder() {
    // An empty path means the folder could not be made, so there is nothing to remove.
    if (path.empty() || owner != ::getpid()) return;
    std::error_code ignored;
    // The overload with an error code reports a failed removal without a filesystem exception,
    // which would end the program if it left a destructor.
    std::filesystem::remove_all(path, ignored);
  }
};

// The folder is made by the first caller while others wait. A failed mkdtemp still counts as done,
// so path then stays empty for the rest of the process and is not tried again.
PrivateTempFolder& TempFolder() {
  static PrivateTempFolder folder;
  std::call_once(folder.made, [] {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + kTempFolderPattern;
    if (!mkdtemp(pattern.data())) return;
    folder.path = pattern;
    folder.owner = ::getpid();
  });
  return folder;
}

// Fills the digits from the right and drops what lies above 16 bits: 0x2F gives "002F".
std::u16string Hex4(UINT n) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  std::u16string out(4, u'0');
  for (int i = 3; i >= 0; --i, n >>= 4) out[static_cast<size_t>(i)] = kDigits[n & 0xF];
  return out;
}

}  // namespace

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
  const std::string& folder = TempFolder().path;
  if (folder.empty()) {
    SetLastError(static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    return 0;
  }
  const std::u16string path = win::WindowsPathFromLinux(folder) + u"\\";
  // The terminator needs room too: for a path of 10 units a size of 10 answers 11 and writes
  // nothing, while a size of 11 writes the path and answers 10.
  if (!buffer || size <= path.size()) return static_cast<DWORD>(path.size() + 1);
  path.copy(buffer, path.size());
  buffer[path.size()] = 0;
  return static_cast<DWORD>(path.size());
}

// A nonzero unique just builds the name and touches no file. Zero searches for a free number and
// leaves an empty file behind to hold the name.
UINT GetTempFileNameW(LPCWSTR folder, LPCWSTR prefix, UINT unique, LPWSTR out) {
  if (!folder || !out) {
    SetLastError(static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    return 0;
  }
  std::u16string base(folder);
  if (!base.empty() && base.back() != u'\\') base += u'\\';
  base += std::u16string(prefix ? prefix : u"").substr(0, kTempPrefixUnits);
  auto name = [&](UINT n) { return base + Hex4(n) + kTempSuffix; };
  auto give = [&](const std::u16string& path) -> bool {
    if (path.size() >= MAX_PATH) return false;
    path.copy(out, path.size());
    out[path.size()] = 0;
    return true;
  };
  if (unique != 0) {
    const UINT n = unique % kTempNumbers;
    return give(name(n)) ? n : 0;
  }
  static UINT next = static_cast<UINT>(::getpid());
  for (UINT tries = 0; tries < kTempNumbers; ++tries) {
    // Keeps n within 1 to 0xFFFF, since 0 is the failure answer: next at 65535 gives 1.
    const UINT n = (next++ % (kTempNumbers - 1)) + 1;
    const std::u16string path = name(n);
    const std::optional<std::string> linux = win::LinuxPathFromWindows(path);
    // The length is tested before the file is made, so that give cannot refuse a name whose file
    // already exists.
    if (!linux || path.size() >= MAX_PATH) break;
    // O_EXCL tests for the name and takes it in one step, so two processes cannot both get it; a
    // taken name moves on to the next number.
    const int fd = ::open(linux->c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
    if (fd >= 0) {
      ::close(fd);
      give(path);
      return n;
    }
    if (errno != EEXIST) return Fail(errno);
  }
  SetLastError(static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  return 0;
}

BOOL CreateDirectoryW(LPCWSTR path, SECURITY_ATTRIBUTES*) {
  const std::optional<std::string> linux = LinuxPath(path);
  if (!linux) return Fail(ENOENT);
  return ::mkdir(linux->c_str(), 0700) == 0 ? TRUE : Fail(errno);
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  const std::optional<std::string> linux = LinuxPath(path);
  if (!linux) return Fail(ENOENT);
  return ::rmdir(linux->c_str()) == 0 ? TRUE : Fail(errno);
}

BOOL DeleteFileW(LPCWSTR path) {
  const std::optional<std::string> linux = LinuxPath(path);
  if (!linux) return Fail(ENOENT);
  if (::unlink(linux->c_str()) == 0) return TRUE;
  if (errno != ENOENT) return Fail(errno);
  // The system tells a missing folder from a missing file in it.
  struct stat folder {};
  // A bare file name has an empty parent, which stands for the current folder.
  const std::string parent = std::filesystem::path(*linux).parent_path().string();
  const bool folderThere =
      ::stat(parent.empty() ? "." : parent.c_str(), &folder) == 0 && S_ISDIR(folder.st_mode);
  return Fail(folderThere ? ENOENT : ENOTDIR);
}

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL failIfExists) {
  const std::optional<std::string> source = LinuxPath(from);
  const std::optional<std::string> target = LinuxPath(to);
  if (!source || !target) return Fail(ENOENT);
  std::error_code error;
  if (failIfExists && std::filesystem::exists(*target, error)) {
    SetLastError(static_cast<DWORD>(ERROR_FILE_EXISTS));
    return FALSE;
  }
  const int in = ::open(source->c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return Fail(errno);
  win::FileReplacement copy(*target);
  uint8_t chunk[kCopyChunkBytes];
  ssize_t n = 0;
  while ((n = ::read(in, chunk, sizeof chunk)) != 0) {
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // Saved first, because close may change errno.
      const int readError = errno;
      ::close(in);
      return Fail(readError);
    }
    // After a failed write the replacement holds its error, so the Commit below refuses and Error
    // gives the cause.
    if (!copy.Write(chunk, static_cast<size_t>(n))) break;
  }
  ::close(in);
  return copy.Commit() ? TRUE : Fail(copy.Error());
}

BOOL BwCanOpenFileForReading(LPCWSTR path) {
  const std::optional<std::string> linux = LinuxPath(path);
  if (!linux) return FALSE;
  std::FILE* file = std::fopen(linux->c_str(), "rb");
  if (!file) return FALSE;
  std::fclose(file);
  return TRUE;
}

BOOL BwGetFileWriteTime(LPCWSTR path, FILETIME* lastWrite) {
  const std::optional<std::string> linux = LinuxPath(path);
  struct stat info {};
  if (!linux || !lastWrite || ::stat(linux->c_str(), &info) != 0) return Fail(ENOENT);
  // A time 1.5 s after 1970 adds 15000000 steps. Times before 1970 work as well: the negative
  // seconds wrap in unsigned arithmetic and the sum wraps back.
  const uint64_t steps = kUnixEpochAsFileTime +
                         static_cast<uint64_t>(info.st_mtim.tv_sec) * kFileTimeStepsPerSecond +
                         static_cast<uint64_t>(info.st_mtim.tv_nsec) / kNanosecondsPerStep;
  lastWrite->dwLowDateTime = static_cast<DWORD>(steps);
  lastWrite->dwHighDateTime = static_cast<DWORD>(steps >> 32);
  return TRUE;
}

// Names come in the order the folder yields them, subfolders included. A null or unreadable folder
// gives an empty list, with no last error set.
std::vector<std::u16string> BwFolderFileNames(LPCWSTR folder) {
  std::vector<std::u16string> names;
  const std::optional<std::string> linux = LinuxPath(folder);
  if (!linux) return names;
  DIR* dir = ::opendir(linux->c_str());
  if (!dir) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    names.push_back(win::Utf8ToWide(name));
  }
  ::closedir(dir);
  return names;
}
