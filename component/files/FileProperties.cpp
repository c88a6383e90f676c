/*
 * Moves a document's properties between a property object and the root storage of its file. The
 * two functions that take a handle do the transfer; the two that take a name open the file, call
 * them and close it again.
 */
#include "files/FileProperties.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "bwvda/VdaStorage.h"
#include "com/Storage.h"
#include "win/Paths.h"

namespace {

// The storage interface of an open file's root, released with it.
class RootStorage {
 public:
  RootStorage(VdaHandle file, int kind) {
    // A null storage_ marks failure: callers test it through get(), and the destructor then
    // releases nothing.
    if (VdaOrd71(file, kind, &storage_) != 0) storage_ = nullptr;
  }
  ~RootStorage() {
    if (storage_) storage_->Release();
  }
  RootStorage(const RootStorage&) = delete;
  RootStorage& operator=(const RootStorage&) = delete;
  IStorage* get() const { return storage_; }

 private:
  IStorage* storage_ = nullptr;
};

// A document file opened by name, closed with this object.
class NamedFile {
 public:
  NamedFile(const std::u16string& fileName, uint32_t mode) {
    const std::optional<std::string> path = win::LinuxPathFromWindows(fileName);
    std::error_code error;
    // Checked before the library is asked, so a missing file or a folder leaves the handle at
    // kVdaNoHandle.
    if (!path || !std::filesystem::is_regular_file(*path, error)) return;
    if (VdaOpenFile(fileName.c_str(), mode, &file_) != 0) file_ = kVdaNoHandle;
  }
  ~NamedFile() {
    if (file_ != kVdaNoHandle) VdaOrd61(file_);
  }
  NamedFile(const NamedFile&) = delete;
  NamedFile& operator=(const NamedFile&) = delete;
  VdaHandle get() const { return file_; }

 private:
  VdaHandle file_ = kVdaNoHandle;
};

}  // namespace

bool ReadFileProperties(VdaHandle file, HDOCPROP properties) {
  RootStorage root(file, kVdaInterfaceRead);
  return root.get() && DocPropReadFromStorage(properties, root.get()) == 0;
}

bool WriteFileProperties(VdaHandle file, HDOCPROP properties) {
  RootStorage root(file, kVdaInterfaceWrite);
  return root.get() && DocPropWriteToStorage(properties, root.get()) == 0;
}

bool ReadPropertiesOfFile(const std::u16string& fileName, HDOCPROP properties) {
  NamedFile file(fileName, kVdaFileRead);
  return file.get() != kVdaNoHandle && ReadFileProperties(file.get(), properties);
}

bool WritePropertiesOfFile(const std::u16string& fileName, HDOCPROP properties) {
  NamedFile file(fileName, kVdaFileChange);
  // The order matters: the root storage is released when WriteFileProperties returns, before the
  // commit, and a failed write skips the commit, so the file is closed uncommitted.
  return file.get() != kVdaNoHandle && WriteFileProperties(file.get(), properties) &&
         VdaCommitFile(file.get()) == 0;
}
