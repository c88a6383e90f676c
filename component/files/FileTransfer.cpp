#include "files/FileTransfer.h"

#include <optional>

#include "files/TransferDialog.h"
#include "shared/DocumentError.h"
#include "win/Input.h"
#include "win/Window.h"

namespace file_transfer {

namespace {

constexpr INT_PTR kDialogFailed = -1;
constexpr int32_t kAbandonDownload = 1;
constexpr int32_t kAbandonUpload = 2;

struct TransferError {
  int32_t reported;
  shared::DocumentErrorCode code;
};
constexpr TransferError kTransferErrors[] = {
    {0, kErrCancelled},
    {kVdaErrTransferCancelled, kErrCancelled},
    {kVdaErrBadName, kErrBadRemoteName},
    {kVdaErrRemoteNotFound, kErrRemoteNotFound},
    {kVdaErrRemoteRefused, kErrRemoteRefused},
};

// Runs the dialog for one transfer with the callback installed on the
// file; nullopt when the transfer ended well, else what the dialog reported
// (0 for a cancel without an error).
template <class SetCallback>
std::optional<int32_t> RunDialog(const RemoteFile& file, HWND parent, int direction,
                                 uint32_t flags, SetCallback setCallback) {
  CTransferDialog dialog(parent);
  // Without the callback the dialog would never hear the transfer end.
  if (const VdaResult installed =
          setCallback(file.Handle(), &CTransferDialog::OnTransferNotice, &dialog);
      installed != 0) {
    return installed < 0 ? installed : 0;
  }
  dialog.SetTransfer(file.Handle(), direction);
  dialog.SetDownloadFlags(flags);
  const INT_PTR ended = dialog.DoModal();
  setCallback(file.Handle(), nullptr, nullptr);
  const int32_t reported = dialog.GetResult();
  if (ended == kDialogFailed || ended == IDCANCEL || reported < 0) {
    return reported < 0 ? reported : 0;
  }
  return std::nullopt;
}

}  // namespace

shared::DocumentErrorCode TransferErrorCode(int32_t reported) {
  for (const TransferError& error : kTransferErrors) {
    if (error.reported == reported) return error.code;
  }
  return kErrTransferFailed;
}

RemoteFile::RemoteFile(const std::u16string& name) {
  const VdaResult opened = VdaOpenRemote(name.c_str(), &handle_);
  if (opened != 0) {
    handle_ = kVdaNoHandle;
    ThrowDocumentError(TransferErrorCode(opened));
  }
  if (VdaRemoteLocalName(handle_, &localName_) != 0) {
    VdaCloseRemote(handle_);
    handle_ = kVdaNoHandle;
    ThrowDocumentError(kErrTransferFailed);
  }
}

RemoteFile::~RemoteFile() {
  if (handle_ != kVdaNoHandle) VdaCloseRemote(handle_);
}

void Download(const RemoteFile& file, HWND parent, bool prohibitCache) {
  const std::optional<int32_t> failed =
      RunDialog(file, parent, CTransferDialog::kDownload,
                prohibitCache ? kDownloadFlagsNoCache : kDownloadFlags, &VdaSetDownloadCallback);
  if (failed) {
    VdaAbandonDownload(file.Handle(), kAbandonDownload, 0);
    ThrowDocumentError(TransferErrorCode(*failed));
  }
  if (!parent) return;
  // The user goes on where the dialog interrupted: the window the parent's
  // top-level window last had active comes forward, and what the dialog
  // covered is drawn again at once.
  if (const HWND top = GetAncestor(parent, GA_ROOT)) SetForegroundWindow(GetLastActivePopup(top));
  InvalidateRect(parent, nullptr, TRUE);
  UpdateWindow(parent);
}

void Upload(const RemoteFile& file, HWND parent) {
  const std::optional<int32_t> failed =
      RunDialog(file, parent, CTransferDialog::kUpload, 0, &VdaSetUploadCallback);
  if (failed) {
    VdaAbandonUpload(file.Handle(), kAbandonUpload, 0);
    ThrowDocumentError(TransferErrorCode(*failed));
  }
}

}  // namespace file_transfer
