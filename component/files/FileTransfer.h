// The download of a remote file before a command reads it and the upload
// after a command wrote it, each through the transfer dialog
// (files/TransferDialog.h), and the codes their failures raise.
#pragma once

#include <string>

#include "bwvda/VdaTransfer.h"
#include "shared/DocumentErrorCode.h"
#include "win/Handles.h"

namespace file_transfer {

inline constexpr shared::DocumentErrorCode kErrCancelled = 0x2020CE9;
inline constexpr shared::DocumentErrorCode kErrRemoteNotFound = 0x2020CD2;
inline constexpr shared::DocumentErrorCode kErrBadRemoteName = 0x2020CD3;
inline constexpr shared::DocumentErrorCode kErrTransferFailed = 0x2020CD4;
inline constexpr shared::DocumentErrorCode kErrRemoteRefused = 0x2020CD6;
// Download flags: the library's start flag, and "no cache" when the
// document's file state prohibits the cache.
inline constexpr uint32_t kDownloadFlags = kVdaTransferStart;
inline constexpr uint32_t kDownloadFlagsNoCache = kVdaTransferStart | kVdaTransferNoCache;

// The code a command fails with for the error a transfer reported (0 when
// it was cancelled without one).
shared::DocumentErrorCode TransferErrorCode(int32_t reported);

// A remote file a command reads or writes, closed (its local copy removed)
// with the command. Opening a name the library refuses raises its code.
class RemoteFile {
 public:
  explicit RemoteFile(const std::u16string& name);
  ~RemoteFile();
  RemoteFile(const RemoteFile&) = delete;
  RemoteFile& operator=(const RemoteFile&) = delete;

  VdaHandle Handle() const { return handle_; }
  // The Windows path of the local copy the command reads or writes.
  const std::u16string& LocalName() const { return localName_; }

 private:
  VdaHandle handle_ = kVdaNoHandle;
  std::u16string localName_;
};

// Downloads the remote file into its local copy with the dialog owned by
// parent (null: no owner); then the window its top-level window last had
// active (a dialog of its own, or itself) comes to the front and parent is
// repainted at once. A cancelled or failed download is abandoned and
// raises its code.
void Download(const RemoteFile& file, HWND parent, bool prohibitCache);
// Uploads the local copy; a cancelled or failed upload is abandoned (the
// remote file stays as it was) and raises its code.
void Upload(const RemoteFile& file, HWND parent);

}  // namespace file_transfer
