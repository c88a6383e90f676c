#include "win/FileReplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "win/Files.h"

namespace win {

namespace {

constexpr int kNameTries = 100;
constexpr unsigned kRandomNames = 100000;
constexpr mode_t kPermissionBits = 07777;
constexpr mode_t kNewFileMode = 0666;

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a path stands for: a symbolic link's end, else the path itself.
std::string ReplacedFile(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

// A name beside path that nobody else uses, made by make (which answers 0
// or an errno, EEXIST when the name is taken): 0 with *made set, or the
// errno of the failure.
template <typename Make>
int NameBeside(const std::string& path, std::string* made, Make make) {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string name = path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                       "-" + std::to_string(random() % kRandomNames);
    const int error = make(name);
    if (error == 0) {
      *made = std::move(name);
      return 0;
    }
    if (error != EEXIST) return error;
  }
  return EEXIST;
}

// A new file in path's folder that has no name, so that nothing is left
// behind when the process dies before the commit: its descriptor, or -1
// with errno set. errno is EOPNOTSUPP when the file system (or the kernel)
// cannot make such files.
int CreateAnonymousFile(const std::string& path) {
  const int fd = ::open(FolderOf(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, kNewFileMode);
  // A kernel without unnamed files takes the flag for O_DIRECTORY alone.
  if (fd < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;
  return fd;
}

// A new named file beside path: its descriptor, or -1 with errno set.
int CreateSiblingFile(const std::string& path, std::string* created) {
  int fd = -1;
  const int error = NameBeside(path, created, [&fd](const std::string& name) {
    fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    return fd >= 0 ? 0 : errno;
  });
  if (error != 0) errno = error;
  return error == 0 ? fd : -1;
}

// Gives the unnamed file of fd a name beside path: 0, or the errno of the
// failure. Linking through /proc needs no privilege; AT_EMPTY_PATH is
// tried where /proc is missing.
int NameAnonymousFile(int fd, const std::string& path, std::string* named) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  return NameBeside(path, named, [&](const std::string& name) {
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return errno;
    return ::linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
  });
}

// The rename is written to the disk with the folder; a folder that cannot
// be synced still holds the new file.
void SyncFolder(const std::string& path) {
  const int folder = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return;
  ::fsync(folder);
  ::close(folder);
}

}  // namespace

FileReplacement::FileReplacement(const std::string& path) : target_(ReplacedFile(path)) {
  if (target_.empty()) {
    Fail(ENOENT);
    return;
  }
  fd_ = CreateAnonymousFile(target_);
  if (fd_ < 0 && errno == EOPNOTSUPP) fd_ = CreateSiblingFile(target_, &temporary_);
  if (fd_ < 0) Fail(errno);
}

FileReplacement::~FileReplacement() {
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !temporary_.empty()) ::unlink(temporary_.c_str());
}

void FileReplacement::Fail(int error) {
  if (error_ == 0) error_ = error != 0 ? error : EIO;
}

bool FileReplacement::Write(const void* bytes, size_t count) {
  if (error_ != 0 || committed_) return false;
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (count > 0) {
    const ssize_t n = ::write(fd_, p, count);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(n < 0 ? errno : EIO);
      return false;
    }
    p += n;
    count -= static_cast<size_t>(n);
  }
  return true;
}

bool FileReplacement::Commit() {
  if (error_ != 0 || committed_) return false;
  if (::fsync(fd_) != 0) {
    Fail(errno);
    return false;
  }
  struct stat old {};
  if (::stat(target_.c_str(), &old) == 0) ::fchmod(fd_, old.st_mode & kPermissionBits);
  // An unnamed file gets its name only now; it is renamed over the target
  // at once (a link cannot replace a file).
  if (temporary_.empty()) {
    if (const int error = NameAnonymousFile(fd_, target_, &temporary_); error != 0) {
      Fail(error);
      return false;
    }
  }
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
    Fail(errno);
    return false;
  }
  committed_ = true;
  SyncFolder(target_);
  return true;
}

int FileReplacement::ReleaseDescriptor() {
  if (!committed_) return -1;
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

int ReplaceFileContents(const std::string& path, std::span<const uint8_t> bytes) {
  FileReplacement file(path);
  if (file.Write(bytes)) file.Commit();
  return file.Error();
}

DWORD Win32ErrorOfErrno(int error) {
  switch (error) {
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:  // a folder given where a file is meant, as the system answers it
      return ERROR_ACCESS_DENIED;
    case EEXIST:
      return static_cast<DWORD>(ERROR_FILE_EXISTS);
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EIO:
      return ERROR_WRITE_FAULT;
    default:
      return static_cast<DWORD>(ERROR_INVALID_PARAMETER);
  }
}

}  // namespace win
