/*
 * Holds the API functions that create, open and recognise compound files, on a named file or on
 * the caller's ILockBytes. Creating and opening follow the same path: check the mode, obtain the
 * medium, fill a RootState, and hand it to StorageObject::OpenRoot. Opening reads the existing
 * contents through a snapshot, while creating starts from an empty element. The two recognising
 * functions only compare the first bytes with the signature and open no storage.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <random>

#include "storage/CompoundFileFormat.h"
#include "storage/CompoundFileReader.h"
#include "storage/FileLockBytes.h"
#include "storage/StorageObject.h"
#include "win/Paths.h"

using com::storage::ComPtr;
using com::storage::FileLockBytes;
using com::storage::RootState;

namespace {

// Both open functions refuse these flags. The create functions check them one by one, since each
// accepts a different set.
constexpr DWORD kRootOnlyFlags = STGM_CREATE | STGM_CONVERT | STGM_DELETEONRELEASE;

// The share and access rules for a root storage (see com/Storage.h).
HRESULT CheckRootMode(DWORD mode) {
  DWORD access = mode & com::storage::kStgmAccessMask;
  DWORD share = mode & com::storage::kStgmShareMask;
  if (access == 0x3 || share > STGM_SHARE_DENY_NONE ||
      (share != 0 && share < STGM_SHARE_EXCLUSIVE)) {
    return STG_E_INVALIDFLAG;
  }
  // A transacted root may use any share mode that passed the test above, including none given. A
  // direct root is held to stricter rules: writing needs STGM_SHARE_EXCLUSIVE, and reading needs
  // that or STGM_SHARE_DENY_WRITE. So STGM_READWRITE with STGM_SHARE_DENY_WRITE passes only
  // together with STGM_TRANSACTED.
  if (mode & STGM_TRANSACTED) return S_OK;
  if (access != STGM_READ) return share == STGM_SHARE_EXCLUSIVE ? S_OK : STG_E_INVALIDFLAG;
  return share == STGM_SHARE_EXCLUSIVE || share == STGM_SHARE_DENY_WRITE ? S_OK : STG_E_INVALIDFLAG;
}

// A name for a temporary compound file that no file has yet.
std::string TemporaryFilePath() {
  // The counter keeps names apart between threads of this process, and the process id keeps them
  // apart between processes.
  static std::atomic<unsigned> counter{0};
  const char* folder = std::getenv("TMPDIR");
  std::string base = folder && *folder ? folder : "/tmp";
  std::random_device random;
  for (;;) {
    std::string path = base + "/~stg" + std::to_string(getpid()) + "-" + std::to_string(counter++) +
                       "-" + std::to_string(random() % 1000000) + ".tmp";
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link also counts as a name in use.
    if (lstat(path.c_str(), &st) != 0) return path;
  }
}

HRESULT OpenRootOnMedium(ComPtr<ILockBytes> medium, std::u16string name, DWORD mode, SNB exclude,
                         IStorage** storage) {
  std::shared_ptr<const com::storage::ByteSource> source;
  // The medium is read and parsed before it is moved into the root, so bytes that are not a valid
  // compound file fail here with no root made.
  if (HRESULT hr = com::storage::SnapshotLockBytes(medium.get(), &source); FAILED(hr)) return hr;
  com::storage::CompoundFile file;
  if (HRESULT hr = com::storage::ReadCompoundFile(source, &file); FAILED(hr)) return hr;
  auto root = std::make_shared<RootState>();
  root->medium = std::move(medium);
  root->committed = file.root;
  root->version = file.version;
  root->name = std::move(name);
  return com::storage::StorageObject::OpenRoot(std::move(root), mode, exclude, storage);
}

// How a new root meets what its medium held before.
enum class OldContent {
  // Overwritten with an empty compound file at once.
  Overwritten,
  // Kept whole until the root is first written (its first commit, or a
  // direct root's release), so that a save that fails before then loses
  // nothing.
  KeptUntilWritten,
};

// Opens an empty compound file on medium.
HRESULT CreateRootOnMedium(ComPtr<ILockBytes> medium, std::u16string name, DWORD mode,
                           OldContent old, IStorage** storage) {
  auto root = std::make_shared<RootState>();
  root->medium = std::move(medium);
  root->committed = std::make_shared<com::storage::Element>();
  root->version = com::storage::kVersion3;
  root->name = std::move(name);
  if (old == OldContent::KeptUntilWritten) {
    // Marks the root as having something to write although nothing has changed yet; this is what
    // makes the first commit or release replace the old file even if the new storage stays empty.
    root->dirty = true;
  } else if (HRESULT hr = root->WriteToMedium(*root->committed); FAILED(hr)) {
    return hr;
  }
  return com::storage::StorageObject::OpenRoot(std::move(root), mode, nullptr, storage);
}

HRESULT LinuxPath(LPCOLESTR name, std::string* path) {
  auto converted = win::LinuxPathFromWindows(name);
  if (!converted) return STG_E_PATHNOTFOUND;
  *path = *converted;
  return S_OK;
}

}  // namespace

HRESULT StgCreateDocfile(LPCOLESTR name, DWORD mode, DWORD, IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (HRESULT hr = CheckRootMode(mode); FAILED(hr)) return hr;
  // A new storage has to be written, so read access is refused.
  if ((mode & com::storage::kStgmAccessMask) == STGM_READ || (mode & STGM_CONVERT)) {
    return STG_E_INVALIDFLAG;
  }
  std::string path;
  if (!name) {
    path = TemporaryFilePath();
  } else if (HRESULT hr = LinuxPath(name, &path); FAILED(hr)) {
    return hr;
  }
  struct stat st {};
  // A path made by TemporaryFilePath goes through the same test as a given one. An existing file
  // needs STGM_CREATE, and a directory is refused even with it.
  const bool exists = stat(path.c_str(), &st) == 0;
  if (exists) {
    if (!(mode & STGM_CREATE)) return STG_E_FILEALREADYEXISTS;
    if (S_ISDIR(st.st_mode)) return STG_E_ACCESSDENIED;
  }
  ComPtr<FileLockBytes> file;
  if (HRESULT hr = FileLockBytes::Create(path, mode, &file); FAILED(hr)) return hr;
  if (mode & STGM_DELETEONRELEASE) file->DeleteOnRelease();
  // Path() is the resolved real path, so the storage's name can differ from the name passed in.
  std::u16string windowsName = win::WindowsPathFromLinux(file->Path());
  // A new file is there at once; an existing one is replaced only by the
  // first write, whole (FileLockBytes::ReplaceContents).
  return CreateRootOnMedium(ComPtr<ILockBytes>::Share(file.get()), windowsName, mode,
                            exists ? OldContent::KeptUntilWritten : OldContent::Overwritten,
                            storage);
}

HRESULT StgOpenStorage(LPCOLESTR name, IStorage*, DWORD mode, SNB exclude, DWORD,
                       IStorage** storage) {
  if (!storage) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (!name) return STG_E_INVALIDNAME;
  if (HRESULT hr = CheckRootMode(mode); FAILED(hr)) return hr;
  // An exclude list is accepted only in transacted mode.
  if ((mode & kRootOnlyFlags) || (exclude && !(mode & STGM_TRANSACTED))) return STG_E_INVALIDFLAG;
  std::string path;
  if (HRESULT hr = LinuxPath(name, &path); FAILED(hr)) return hr;
  ComPtr<FileLockBytes> file;
  if (HRESULT hr = FileLockBytes::Open(path, mode, &file); FAILED(hr)) return hr;
  std::u16string windowsName = win::WindowsPathFromLinux(file->Path());
  // The root takes its own reference to the file, so the file stays open and registered after the
  // local pointer goes.
  return OpenRootOnMedium(ComPtr<ILockBytes>::Share(file.get()), windowsName, mode, exclude,
                          storage);
}

HRESULT StgCreateDocfileOnILockBytes(ILockBytes* bytes, DWORD mode, DWORD, IStorage** storage) {
  if (!storage || !bytes) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (HRESULT hr = CheckRootMode(mode); FAILED(hr)) return hr;
  if ((mode & com::storage::kStgmAccessMask) == STGM_READ ||
      (mode & (STGM_CONVERT | STGM_DELETEONRELEASE))) {
    return STG_E_INVALIDFLAG;
  }
  // The caller's bytes have no file name, so the root's name is empty. Their old content is
  // overwritten at once, with no STGM_CREATE required.
  return CreateRootOnMedium(ComPtr<ILockBytes>::Share(bytes), u"", mode, OldContent::Overwritten,
                            storage);
}

HRESULT StgOpenStorageOnILockBytes(ILockBytes* bytes, IStorage*, DWORD mode, SNB exclude, DWORD,
                                   IStorage** storage) {
  if (!storage || !bytes) return STG_E_INVALIDPOINTER;
  *storage = nullptr;
  if (HRESULT hr = CheckRootMode(mode); FAILED(hr)) return hr;
  if ((mode & kRootOnlyFlags) || (exclude && !(mode & STGM_TRANSACTED))) return STG_E_INVALIDFLAG;
  return OpenRootOnMedium(ComPtr<ILockBytes>::Share(bytes), u"", mode, exclude, storage);
}

HRESULT StgIsStorageFile(LPCOLESTR name) {
  if (!name) return STG_E_INVALIDNAME;
  std::string path;
  if (HRESULT hr = LinuxPath(name, &path); FAILED(hr)) return hr;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == EACCES ? STG_E_ACCESSDENIED : STG_E_FILENOTFOUND;
  uint8_t start[sizeof com::storage::kSignature] = {};
  ssize_t got = pread(fd, start, sizeof start, 0);
  close(fd);
  // A file shorter than the signature gives a short count and so S_FALSE, not an error; the same
  // answer covers a failed read.
  bool matches = got == static_cast<ssize_t>(sizeof start) &&
                 std::memcmp(start, com::storage::kSignature, sizeof start) == 0;
  return matches ? S_OK : S_FALSE;
}

HRESULT StgIsStorageILockBytes(ILockBytes* bytes) {
  if (!bytes) return STG_E_INVALIDPOINTER;
  uint8_t start[sizeof com::storage::kSignature] = {};
  ULONG got = 0;
  HRESULT hr = bytes->ReadAt(ULARGE_INTEGER{}, start, sizeof start, &got);
  // Unlike the file version, a failed read is returned as an error here; only a short or different
  // start gives S_FALSE.
  if (FAILED(hr)) return hr;
  bool matches =
      got == sizeof start && std::memcmp(start, com::storage::kSignature, sizeof start) == 0;
  return matches ? S_OK : S_FALSE;
}
