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

// A new file beside path under a name nobody else uses: its descriptor, or
// -1 with errno set.
int CreateSiblingFile(const std::string& path, std::string* created) {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  for (int attempt = 0; attempt < kNameTries; ++attempt) {
    std::string name = path + ".~" + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
                       "-" + std::to_string(random() % kRandomNames);
    const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
    if (fd >= 0) {
      *created = std::move(name);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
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
  fd_ = CreateSiblingFile(target_, &temporary_);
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
