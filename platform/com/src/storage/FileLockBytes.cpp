/*
 * Presents a file as ILockBytes and gives the compound file code two operations on an ILockBytes:
 * take a snapshot and replace the contents. Open and Create enter the file's real path and mode in
 * a process-wide table, and the destructor takes the entry out again. Reads and writes go by
 * offset through one descriptor, which stays unset after Create until ReplaceContents has put a
 * file in place. SnapshotLockBytes and ReplaceLockBytes use From to find out whether they hold a
 * FileLockBytes; if so they work on its descriptor or swap the file, otherwise they go through
 * memory.
 */
#include "storage/FileLockBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>

#include "com/ComApi.h"
#include "win/FileReplacement.h"
#include "win/Paths.h"

namespace com::storage {

namespace {

// Asks an ILockBytes whether it is our file object; the answer is the object
// itself, without a reference.
constexpr IID kIidFileLockBytes = com::MakeGuid("6C1D0A52-7E0B-4C3A-9F49-5A0E2C6B1F10");

constexpr DWORD kAccessMask = 0x3;
constexpr DWORD kShareMask = 0x70;
constexpr size_t kWriteBuffer = 1 << 20;

// Share modes are values, not flags, so they are compared whole. STGM_SHARE_DENY_READ (0x30)
// contains the bits of both STGM_SHARE_EXCLUSIVE (0x10) and STGM_SHARE_DENY_WRITE (0x20), and a
// bit test would mix them up.
bool DeniesRead(DWORD share) {
  return share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_READ;
}
bool DeniesWrite(DWORD share) {
  return share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE;
}
bool Writes(DWORD mode) { return (mode & kAccessMask) != STGM_READ; }

// The files this process has open as compound files, with their modes, so
// that a second open that the first one's share mode forbids (or that would
// break it) fails as it would between two programs.
struct OpenFileTable {
  std::mutex mutex;
  std::multimap<std::string, DWORD> modes;
};

// The table is allocated once and never destroyed, so a file object released while the program is
// exiting can still take out its entry.
OpenFileTable& OpenFiles() {
  static auto* table = new OpenFileTable;
  return *table;
}

// The check runs both ways: each side's share mode must allow the other's access. Two STGM_READ
// opens with STGM_SHARE_DENY_WRITE can live together, but adding an STGM_READWRITE open with
// STGM_SHARE_DENY_NONE fails, because the existing share denies writing. Reading needs no test of
// its own, since every open counts as a reader.
bool Conflicts(DWORD existing, DWORD wanted) {
  DWORD se = existing & kShareMask;
  DWORD sw = wanted & kShareMask;
  return DeniesRead(se) || (Writes(wanted) && DeniesWrite(se)) || DeniesRead(sw) ||
         (Writes(existing) && DeniesWrite(sw));
}

bool RegisterOpen(const std::string& path, DWORD mode) {
  auto& table = OpenFiles();
  // The check and the insertion happen under one lock; otherwise two threads could both find no
  // conflict and both register.
  std::lock_guard lock(table.mutex);
  auto [first, last] = table.modes.equal_range(path);
  for (auto it = first; it != last; ++it) {
    if (Conflicts(it->second, mode)) return false;
  }
  table.modes.emplace(path, mode);
  return true;
}

void UnregisterOpen(const std::string& path, DWORD mode) {
  auto& table = OpenFiles();
  std::lock_guard lock(table.mutex);
  auto [first, last] = table.modes.equal_range(path);
  for (auto it = first; it != last; ++it) {
    // Entries with the same path and mode are interchangeable, so the first match will do. Only
    // one is removed, because the others belong to objects that are still open.
    if (it->second == mode) {
      table.modes.erase(it);
      return;
    }
  }
}

// Maps the errno values that have a clear storage error; the caller supplies the result for the
// rest, so the same errno can end as a write fault in one place and a failed save in another.
HRESULT ErrorFromErrno(int error, HRESULT otherwise) {
  switch (error) {
    case ENOENT:
      return STG_E_FILENOTFOUND;
    case ENOTDIR:
      return STG_E_PATHNOTFOUND;
    case EACCES:
    case EPERM:
    case EROFS:
      return STG_E_ACCESSDENIED;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return STG_E_MEDIUMFULL;
    case ENOMEM:
      return STG_E_INSUFFICIENTMEMORY;
    default:
      return otherwise;
  }
}

// One version of a file, read through its own descriptor, which keeps the
// bytes readable after the file is replaced.
class FdByteSource : public ByteSource {
 public:
  explicit FdByteSource(int fd) : fd_(fd) {
    struct stat st {};
    size_ = fstat(fd_, &st) == 0 ? static_cast<uint64_t>(st.st_size) : 0;
  }
  ~FdByteSource() override { close(fd_); }
  uint64_t Size() const override { return size_; }
  // Reads in a loop because pread may return fewer bytes than asked. What lies past the end of the
  // file is filled with zeros and still counts as success: 512 bytes read at offset 512 of a
  // 600-byte file give 88 bytes from the file and 424 zeros.
  HRESULT ReadAt(uint64_t offset, void* out, size_t bytes) const override {
    auto* dest = static_cast<uint8_t*>(out);
    while (bytes > 0) {
      ssize_t n = pread(fd_, dest, bytes, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return STG_E_READFAULT;
      if (n == 0) {
        std::memset(dest, 0, bytes);
        return S_OK;
      }
      dest += n;
      offset += static_cast<uint64_t>(n);
      bytes -= static_cast<size_t>(n);
    }
    return S_OK;
  }

 private:
  int fd_;
  uint64_t size_ = 0;
};

// Writes an image into a new file through a buffer.
class ReplacementImageSink : public ImageSink {
 public:
  explicit ReplacementImageSink(win::FileReplacement& file) : file_(file) {
    buffer_.reserve(kWriteBuffer);
  }
  // Small writes are gathered until the buffer holds exactly kWriteBuffer bytes. With 10 bytes
  // waiting, a write of 2,500,000 first adds 1,048,566 to fill the buffer, drains it, and sends
  // the remaining 1,451,434 straight to the file. The direct path requires an empty buffer, or
  // bytes would reach the file out of order. A partly filled buffer stays here until the owner
  // calls Drain.
  HRESULT Write(const void* bytes, size_t count) override {
    auto* p = static_cast<const uint8_t*>(bytes);
    while (count > 0) {
      // What is left of a large write once the buffer is out goes to the
      // file without passing through it.
      if (buffer_.empty() && count >= kWriteBuffer) {
        return file_.Write(p, count) ? S_OK : ErrorFromErrno(file_.Error(), STG_E_WRITEFAULT);
      }
      size_t piece = std::min(count, kWriteBuffer - buffer_.size());
      buffer_.insert(buffer_.end(), p, p + piece);
      p += piece;
      count -= piece;
      if (buffer_.size() == kWriteBuffer) {
        if (HRESULT hr = Drain(); FAILED(hr)) return hr;
      }
    }
    return S_OK;
  }
  HRESULT Drain() {
    if (!file_.Write(buffer_.data(), buffer_.size())) {
      return ErrorFromErrno(file_.Error(), STG_E_WRITEFAULT);
    }
    buffer_.clear();
    return S_OK;
  }

 private:
  win::FileReplacement& file_;
  std::vector<uint8_t> buffer_;
};

// A bare name such as "a.stg" gives ".", "/a.stg" gives "/", and "/x/a.stg" gives "/x".
std::string FolderOf(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The name under which the open-file table knows a file: its real path, or,
// for a file yet to be made, its folder's real path and its name.
std::string CanonicalPath(const std::string& path) {
  char resolved[PATH_MAX];
  // The result also becomes the object's path_, so a file opened through a symbolic link is
  // replaced at its real place and the link itself stays.
  if (realpath(path.c_str(), resolved)) return resolved;
  size_t slash = path.rfind('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!realpath(FolderOf(path).c_str(), resolved)) return path;
  std::string folder = resolved;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

HRESULT FileLockBytes::Open(const std::string& path, DWORD mode, ComPtr<FileLockBytes>* out) {
  // The file is opened before it is registered, so a missing or forbidden file reports its own
  // error rather than a share violation. Until the object takes over the descriptor, each failing
  // path must close it here.
  int fd = open(path.c_str(), (Writes(mode) ? O_RDWR : O_RDONLY) | O_CLOEXEC);
  if (fd < 0) return ErrorFromErrno(errno, STG_E_ACCESSDENIED);
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(fd);
    return STG_E_ACCESSDENIED;
  }
  std::string key = CanonicalPath(path);
  if (!RegisterOpen(key, mode)) {
    close(fd);
    return STG_E_SHAREVIOLATION;
  }
  auto* bytes = new FileLockBytes(key, mode);
  bytes->fd_ = fd;
  bytes->registered_ = true;
  *out = ComPtr<FileLockBytes>::Adopt(bytes);
  return S_OK;
}

HRESULT FileLockBytes::Create(const std::string& path, DWORD mode, ComPtr<FileLockBytes>* out) {
  struct stat st {};
  if (stat(FolderOf(path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return STG_E_PATHNOTFOUND;
  std::string key = CanonicalPath(path);
  if (!RegisterOpen(key, mode)) return STG_E_SHAREVIOLATION;
  // No descriptor is opened, and an existing file is not touched. Until ReplaceContents succeeds,
  // ReadAt, WriteAt, SetSize and Snapshot return STG_E_INVALIDHANDLE, and Stat reports size 0.
  auto* bytes = new FileLockBytes(key, mode);
  bytes->registered_ = true;
  *out = ComPtr<FileLockBytes>::Adopt(bytes);
  return S_OK;
}

FileLockBytes* FileLockBytes::From(ILockBytes* bytes) {
  void* object = nullptr;
  if (!bytes || FAILED(bytes->QueryInterface(kIidFileLockBytes, &object))) return nullptr;
  // QueryInterface stored a FileLockBytes pointer in the void pointer, so this cast restores
  // exactly that type. The result is borrowed: it must not be released, and it is valid only while
  // the caller's own reference lives.
  return static_cast<FileLockBytes*>(object);
}

FileLockBytes::~FileLockBytes() {
  if (fd_ >= 0) close(fd_);
  if (deleteOnRelease_) unlink(path_.c_str());
  // The entry goes last, so a conflicting open cannot register while this object is still closing
  // or unlinking the file.
  if (registered_) UnregisterOpen(path_, mode_);
}

// Also answers kIidFileLockBytes, with no reference, for From.
HRESULT FileLockBytes::QueryInterface(REFIID iid, void** object) {
  if (object && iid == kIidFileLockBytes) {
    *object = this;
    return S_OK;
  }
  return SimpleUnknown::QueryInterface(iid, object);
}

HRESULT FileLockBytes::ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG bytes, ULONG* read) {
  if (read) *read = 0;
  if (!buffer) return STG_E_INVALIDPOINTER;
  if (fd_ < 0) return STG_E_INVALIDHANDLE;
  ULONG done = 0;
  while (done < bytes) {
    ssize_t n = pread(fd_, static_cast<uint8_t*>(buffer) + done, bytes - done,
                      static_cast<off_t>(offset.QuadPart + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return STG_E_READFAULT;
    // Reaching the end of the file is a success with a short count: 20 bytes asked at offset 90 of
    // a 100-byte file give S_OK and *read = 10. On a read error *read stays 0, even if some bytes
    // were already copied.
    if (n == 0) break;
    done += static_cast<ULONG>(n);
  }
  if (read) *read = done;
  return S_OK;
}

HRESULT FileLockBytes::WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG bytes,
                               ULONG* written) {
  if (written) *written = 0;
  if (!buffer) return STG_E_INVALIDPOINTER;
  if (!Writes(mode_)) return STG_E_ACCESSDENIED;
  if (fd_ < 0) return STG_E_INVALIDHANDLE;
  ULONG done = 0;
  while (done < bytes) {
    ssize_t n = pwrite(fd_, static_cast<const uint8_t*>(buffer) + done, bytes - done,
                       static_cast<off_t>(offset.QuadPart + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return ErrorFromErrno(errno, STG_E_WRITEFAULT);
    done += static_cast<ULONG>(n);
  }
  if (written) *written = done;
  return S_OK;
}

HRESULT FileLockBytes::Flush() { return fd_ >= 0 && fsync(fd_) != 0 ? STG_E_WRITEFAULT : S_OK; }

HRESULT FileLockBytes::SetSize(ULARGE_INTEGER size) {
  if (!Writes(mode_)) return STG_E_ACCESSDENIED;
  if (fd_ < 0) return STG_E_INVALIDHANDLE;
  if (ftruncate(fd_, static_cast<off_t>(size.QuadPart)) != 0) {
    return ErrorFromErrno(errno, STG_E_WRITEFAULT);
  }
  return S_OK;
}

HRESULT FileLockBytes::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT FileLockBytes::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) {
  return STG_E_INVALIDFUNCTION;
}

HRESULT FileLockBytes::Stat(STATSTG* stat, DWORD flags) {
  if (!stat) return STG_E_INVALIDPOINTER;
  *stat = STATSTG{};
  stat->type = STGTY_LOCKBYTES;
  struct stat st {};
  if (fd_ >= 0 && fstat(fd_, &st) == 0) stat->cbSize.QuadPart = static_cast<ULONGLONG>(st.st_size);
  stat->grfMode = mode_;
  if (!(flags & STATFLAG_NONAME)) {
    std::u16string name = win::WindowsPathFromLinux(path_);
    // The name is allocated with CoTaskMemAlloc, so it is the caller's to free with CoTaskMemFree.
    // Callers that want only the size pass STATFLAG_NONAME and have nothing to free.
    stat->pwcsName = static_cast<LPOLESTR>(CoTaskMemAlloc((name.size() + 1) * sizeof(OLECHAR)));
    if (!stat->pwcsName) return STG_E_INSUFFICIENTMEMORY;
    std::copy(name.begin(), name.end(), stat->pwcsName);
    stat->pwcsName[name.size()] = u'\0';
  }
  return S_OK;
}

HRESULT FileLockBytes::Snapshot(std::shared_ptr<const ByteSource>* source) {
  if (fd_ < 0) return STG_E_INVALIDHANDLE;
  // The duplicate keeps the present file alive after ReplaceContents closes fd_. Both descriptors
  // share one file position, which does no harm because pread does not use it. WriteAt and SetSize
  // change this same file, so their changes do show in a snapshot.
  int copy = fcntl(fd_, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return STG_E_TOOMANYOPENFILES;
  *source = std::make_shared<FdByteSource>(copy);
  return S_OK;
}

HRESULT FileLockBytes::ReplaceContents(const ImageWriter& write) {
  if (!Writes(mode_)) return STG_E_ACCESSDENIED;
  win::FileReplacement file(path_);
  if (file.Error() != 0) return ErrorFromErrno(file.Error(), STG_E_CANTSAVE);
  ReplacementImageSink sink(file);
  HRESULT hr = write(sink);
  // The sink may still hold the tail of the image, so it must be drained before Commit. A failure
  // up to this point returns with fd_ and the old file as they were.
  if (SUCCEEDED(hr)) hr = sink.Drain();
  if (FAILED(hr)) return hr;
  if (!file.Commit()) return ErrorFromErrno(file.Error(), STG_E_CANTSAVE);
  // After the commit the old descriptor still refers to the replaced file; later reads must go
  // through the descriptor of the new one.
  if (fd_ >= 0) close(fd_);
  fd_ = file.ReleaseDescriptor();
  return S_OK;
}

HRESULT SnapshotLockBytes(ILockBytes* bytes, std::shared_ptr<const ByteSource>* source) {
  if (FileLockBytes* file = FileLockBytes::From(bytes)) return file->Snapshot(source);
  STATSTG stat{};
  if (HRESULT hr = bytes->Stat(&stat, STATFLAG_NONAME); FAILED(hr)) return hr;
  std::vector<uint8_t> image;
  try {
    image.resize(static_cast<size_t>(stat.cbSize.QuadPart));
  } catch (const std::bad_alloc&) {
    return STG_E_INSUFFICIENTMEMORY;
  }
  uint64_t done = 0;
  while (done < image.size()) {
    // ULONG has 32 bits, so large images move in pieces of at most 1 GiB: 2.5 GiB takes reads of
    // 1, 1 and 0.5 GiB if each is met in full.
    ULONG piece = static_cast<ULONG>(std::min<uint64_t>(image.size() - done, 1u << 30));
    ULONG read = 0;
    ULARGE_INTEGER at{};
    at.QuadPart = done;
    if (HRESULT hr = bytes->ReadAt(at, image.data() + done, piece, &read); FAILED(hr)) return hr;
    if (read == 0) break;
    done += read;
  }
  // If the object ran out of bytes before the size it reported, the image is cut to what was
  // really read.
  image.resize(done);
  *source = std::make_shared<MemoryByteSource>(std::move(image));
  return S_OK;
}

HRESULT ReplaceLockBytes(ILockBytes* bytes, const ImageWriter& write) {
  if (FileLockBytes* file = FileLockBytes::From(bytes)) return file->ReplaceContents(write);
  // The whole image is built before the target is touched, so a writer that fails leaves the old
  // bytes alone. Once SetSize has run, a later failure can leave the target partly written.
  MemoryImageSink sink;
  if (HRESULT hr = write(sink); FAILED(hr)) return hr;
  ULARGE_INTEGER size{};
  size.QuadPart = sink.bytes.size();
  if (HRESULT hr = bytes->SetSize(size); FAILED(hr)) return hr;
  uint64_t done = 0;
  while (done < sink.bytes.size()) {
    ULONG piece = static_cast<ULONG>(std::min<uint64_t>(sink.bytes.size() - done, 1u << 30));
    ULONG written = 0;
    ULARGE_INTEGER at{};
    at.QuadPart = done;
    HRESULT hr = bytes->WriteAt(at, sink.bytes.data() + done, piece, &written);
    if (FAILED(hr)) return hr;
    // A successful call that wrote nothing would otherwise repeat this loop forever.
    if (written == 0) return STG_E_WRITEFAULT;
    done += written;
  }
  return bytes->Flush();
}

}  // namespace com::storage
