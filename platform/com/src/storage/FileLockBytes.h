// ILockBytes over a file, and the medium operations the compound file codec
// needs from any ILockBytes: a read-only snapshot of the current bytes, and
// replacing all bytes with a new image.
//
// A file is replaced by writing the new image into a new file in the same
// folder, flushing it to disk and renaming it over the old one; until the
// rename the old file is untouched, and a snapshot taken before keeps
// reading the old bytes. Other lock bytes are replaced by building the image
// in memory first and then writing it in one pass.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "com/SimpleUnknown.h"
#include "com/Storage.h"
#include "storage/ComPtr.h"
#include "storage/CompoundFileWriter.h"

namespace com::storage {

using ImageWriter = std::function<HRESULT(ImageSink&)>;

class FileLockBytes final : public SimpleUnknown<ILockBytes, IID_ILockBytes> {
 public:
  // An existing file. STG_E_FILENOTFOUND, STG_E_PATHNOTFOUND,
  // STG_E_ACCESSDENIED or STG_E_SHAREVIOLATION when it cannot be opened so.
  static HRESULT Open(const std::string& path, DWORD mode, ComPtr<FileLockBytes>* out);
  // A file that is made (or replaced) by the first ReplaceContents.
  static HRESULT Create(const std::string& path, DWORD mode, ComPtr<FileLockBytes>* out);
  // The file object behind an ILockBytes, or null when it is another kind.
  static FileLockBytes* From(ILockBytes* bytes);

  HRESULT QueryInterface(REFIID iid, void** object) override;
  HRESULT ReadAt(ULARGE_INTEGER offset, void* buffer, ULONG bytes, ULONG* read) override;
  HRESULT WriteAt(ULARGE_INTEGER offset, const void* buffer, ULONG bytes, ULONG* written) override;
  HRESULT Flush() override;
  HRESULT SetSize(ULARGE_INTEGER size) override;
  HRESULT LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) override;
  HRESULT UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER bytes, DWORD lockType) override;
  HRESULT Stat(STATSTG* stat, DWORD flags) override;

  HRESULT Snapshot(std::shared_ptr<const ByteSource>* source);
  HRESULT ReplaceContents(const ImageWriter& write);
  void DeleteOnRelease() { deleteOnRelease_ = true; }
  const std::string& Path() const { return path_; }

 private:
  FileLockBytes(std::string path, DWORD mode) : path_(std::move(path)), mode_(mode) {}
  ~FileLockBytes();

  std::string path_;
  DWORD mode_;
  int fd_ = -1;
  bool registered_ = false;
  bool deleteOnRelease_ = false;
};

HRESULT SnapshotLockBytes(ILockBytes* bytes, std::shared_ptr<const ByteSource>* source);
HRESULT ReplaceLockBytes(ILockBytes* bytes, const ImageWriter& write);

}  // namespace com::storage
