// Remote files of the typed-data library and their transfers. A remote file
// is named by a URL ("http://host/folder/name.bdd", also "https://"); a
// program reads it after a download into a local copy and writes it by
// writing the local copy and uploading it. The library tells the program
// how a transfer goes through a notification callback installed on the
// remote file, one for downloads and one for uploads.
//
// Rules of this stand-in:
// - The remote side is a local folder: BW_REMOTE_ROOT when set, else
//   $XDG_DATA_HOME/dravik/remote (~/.local/share when unset). The URL's host
//   and path are folders and the file below it ("http://h/a/b.bdd" is
//   <folder>/h/a/b.bdd). A name whose host or path holds an empty part, ".",
//   "..", a backslash, a NUL, "?" or "#", or that leads through a link out
//   of the folder, is refused (kVdaErrBadName): no name reaches outside it.
// - VdaOpenRemote checks the name and makes the local copy: a new empty
//   file among the system's temporary files carrying the name's extension;
//   VdaCloseRemote removes it.
// - A transfer copies the whole file when it starts, in pieces of 64 KiB,
//   and calls the callback as it goes: a first progress notification
//   (state 0, nothing transferred yet), one per piece (state 1, state 15
//   for the last) and the end (kind 3 after a download, 5 after an upload;
//   kind 1 with the error as result when the transfer failed). A file of
//   one piece or less ends without progress notifications. A callback that
//   only posts messages finds them waiting when the start returns.
// - A download of a missing remote file ends with kVdaErrRemoteNotFound; an
//   upload into a remote folder that does not exist, or that cannot be
//   written, ends with kVdaErrRemoteRefused. An upload replaces the remote
//   file only once the new one is whole; the replaced file is kept until
//   the remote file is closed, so abandoning the upload puts it back.
//   Abandoning a download empties the local copy.
// - Transfer flags are taken as the library takes them (0x20000000, with
//   0x10 for "no cache"); the stand-in keeps no cache, so each download
//   fetches the file again.
// - The probe (BwVdaProbe) logs each entry with its integer arguments and
//   can make it fail by its name ("VdaStartDownload" ...).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "bwvda/VdaContainer.h"

inline constexpr VdaResult kVdaErrRemoteNotFound = kVdaErrorBase + 0x35;
inline constexpr VdaResult kVdaErrTransferCancelled = kVdaErrorBase + 0x36;
inline constexpr VdaResult kVdaErrRemoteRefused = kVdaErrorBase + 0x37;

// Transfer flags.
inline constexpr uint32_t kVdaTransferStart = 0x20000000;
inline constexpr uint32_t kVdaTransferNoCache = 0x10;

// Notification kinds.
inline constexpr uint32_t kVdaNoticeFinished = 1;
inline constexpr uint32_t kVdaNoticeDownloadProgress = 2;
inline constexpr uint32_t kVdaNoticeDownloadDone = 3;
inline constexpr uint32_t kVdaNoticeUploadProgress = 4;
inline constexpr uint32_t kVdaNoticeUploadDone = 5;
// Progress states with fixed percentages: nothing yet, everything.
inline constexpr uint32_t kVdaProgressStarting = 0;
inline constexpr uint32_t kVdaProgressComplete = 15;

// One notification. Sizes are 64 bits as high and low half; a kind-1
// notification carries the transfer's result in totalHigh. The context is
// the one given when the callback was installed (pointer-sized here, so the
// fields after it lie where this build puts them).
struct VDATRANSFERNOTICE {
  uint32_t kind;
  uint32_t reserved[2];
  void* context;
  uint32_t progressState;
  uint32_t totalHigh;
  uint32_t totalLow;
  uint32_t doneHigh;
  uint32_t doneLow;
};
using VdaTransferCallback = int32_t (*)(const VDATRANSFERNOTICE* notice);

// Whether a file name names a remote file (a URL of a scheme the library
// transfers).
bool VdaIsRemoteName(std::u16string_view name);
// Opens the remote file of the name (not looked up yet) and makes its
// local copy.
VdaResult VdaOpenRemote(const char16_t* name, VdaHandle* remote);
// Closes it: the local copy goes, and the file an upload replaced.
VdaResult VdaCloseRemote(VdaHandle remote);
// The Windows path of the local copy.
VdaResult VdaRemoteLocalName(VdaHandle remote, std::u16string* windowsPath);
// Installs (null removes) the callback of the remote file's downloads and
// uploads; context comes back in each notification.
VdaResult VdaSetDownloadCallback(VdaHandle remote, VdaTransferCallback callback, void* context);
VdaResult VdaSetUploadCallback(VdaHandle remote, VdaTransferCallback callback, void* context);
// Starts a transfer with the flags; a failure to start is answered, later
// failures come in the end notification.
VdaResult VdaStartDownload(VdaHandle remote, uint32_t flags);
VdaResult VdaStartUpload(VdaHandle remote, uint32_t flags);
// Abandons the remote file's download or upload (how and reserved as the
// library takes them: 1, 0 and 2, 0).
VdaResult VdaAbandonDownload(VdaHandle remote, int32_t how, int32_t reserved);
VdaResult VdaAbandonUpload(VdaHandle remote, int32_t how, int32_t reserved);
// Makes the remote folder of the name ("http://host/folder/new"); the
// folder it goes into must be there already. kVdaErrBadName for a name
// refused as above or of a host alone, STG_E_FILEALREADYEXISTS when
// something of that name is there, kVdaErrRemoteRefused when the folder it
// goes into is missing or cannot be written.
VdaResult VdaCreateRemoteFolder(const char16_t* name);
// Remote files open now (for tests that check nothing is left open).
int VdaRemoteCount();
