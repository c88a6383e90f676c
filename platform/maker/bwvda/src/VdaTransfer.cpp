/*
 * Serves remote file names from a folder on the local disk: an http or https name maps to a path
 * below that folder, and a transfer is a file copy. Opening a name makes an entry in a shared,
 * mutex-guarded table together with an empty temporary local copy. Downloads fill that copy from
 * the remote file, and uploads put its content in the remote file's place. Transfers run to their
 * end inside the start call and report their outcome through the callback installed for that
 * direction, so callbacks must be set first. Closing the handle drops the entry and its leftover
 * files.
 */
#include "bwvda/VdaTransfer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "VdaInternal.h"
#include "bwvda/VdaFormats.h"
#include "com/Storage.h"
#include "win/Paths.h"
#include "win/Text.h"

namespace {

namespace fs = std::filesystem;

// Both the size of one copy step and the limit up to which a file is copied without progress
// notices.
constexpr size_t kPieceBytes = 64 * 1024;
constexpr uint32_t kProgressPiece = 1;
constexpr size_t kMostExtensionUnits = 8;

struct Transfer {
  VdaTransferCallback callback = nullptr;
  void* context = nullptr;
};

struct RemoteFile {
  fs::path remote;
  fs::path local;
  Transfer download;
  Transfer upload;
  // The remote file an upload replaced, kept until the file is closed.
  std::optional<fs::path> replaced;
  // Tells "nothing to undo" apart from "uploaded where no file was before"; replaced is empty in
  // both cases.
  bool uploaded = false;
};

// The mutex isn't recursive, so it is held for table access only and never while a callback runs;
// a callback may therefore call these entries again.
struct RemoteTable {
  std::mutex mutex;
  std::map<VdaHandle, RemoteFile> files;
};

RemoteTable& Remotes() {
  // Allocated once and never freed, so the table stays usable while other static objects are
  // destroyed at exit.
  static RemoteTable* table = new RemoteTable;
  return *table;
}

// Logs the call with the probe, then takes a failure planned for that entry. Callers return such a
// failure before they touch the table or the disk.
std::optional<VdaResult> EnterTransferEntry(std::string_view entry, std::vector<int64_t> args) {
  BwVdaProbe().Record(entry, std::move(args));
  return BwVdaProbe().TakeFailure(entry);
}

// The environment is read at each call, and an empty BW_REMOTE_ROOT or XDG_DATA_HOME counts as
// unset. Handles already open keep the path they were opened with.
fs::path RemoteFolder() {
  if (const char* root = std::getenv("BW_REMOTE_ROOT"); root && *root) return root;
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data) {
    return fs::path(data) / "dravik" / "remote";
  }
  const char* home = std::getenv("HOME");
  return fs::path(home ? home : "/") / ".local" / "share" / "dravik" / "remote";
}

constexpr std::u16string_view kSchemes[] = {u"http://", u"https://"};

// The name after its scheme; nullopt when it has none the library takes.
std::optional<std::u16string_view> AfterScheme(std::u16string_view name) {
  for (std::u16string_view scheme : kSchemes) {
    if (name.size() >= scheme.size() && VdaSameName(name.substr(0, scheme.size()), scheme)) {
      return name.substr(scheme.size());
    }
  }
  return std::nullopt;
}

bool AcceptablePart(std::u16string_view part) {
  // Refusing empty parts also refuses doubled and trailing slashes; refusing the dot parts keeps
  // the name from climbing out of the folder.
  if (part.empty() || part == u"." || part == u"..") return false;
  // The explicit length 4 keeps the NUL in the searched set; without it the view would end before
  // the NUL.
  return part.find_first_of(std::u16string_view(u"\\?#\0", 4)) == std::u16string_view::npos;
}

// Where the remote file of the name lies in the remote folder; nullopt for
// a name that is refused.
std::optional<fs::path> RemotePath(std::u16string_view name) {
  const std::optional<std::u16string_view> rest = AfterScheme(name);
  if (!rest) return std::nullopt;
  const fs::path folder = RemoteFolder();
  fs::path path = folder;
  size_t parts = 0;
  size_t at = 0;
  while (true) {
    const size_t slash = rest->find(u'/', at);
    const std::u16string_view part = rest->substr(at, slash - at);
    if (!AcceptablePart(part)) return std::nullopt;
    // A part holds no slash, so appending it can't be taken for an absolute path that replaces the
    // folder.
    path /= win::WideToUtf8(part);
    ++parts;
    if (slash == std::u16string_view::npos) break;
    at = slash + 1;
  }
  // A host and a file at least.
  if (parts < 2) return std::nullopt;
  // Links inside the folder may not lead out of it.
  std::error_code error;
  // The weak form accepts a path whose end doesn't exist yet, as for a new upload or folder. Both
  // sides are resolved because the folder itself may be reached through a link.
  const fs::path realFolder = fs::weakly_canonical(folder, error);
  if (error) return std::nullopt;
  const fs::path real = fs::weakly_canonical(path, error);
  if (error) return std::nullopt;
  const fs::path inside = real.lexically_relative(realFolder);
  if (inside.empty() || *inside.begin() == "..") return std::nullopt;
  return path;
}

// The local copy's extension: the remote file's, when it is short and
// plain.
std::string LocalExtension(const fs::path& remote) {
  const std::string extension = remote.extension().string();
  // The extension counts its dot, so 2 to 9 characters pass: ".gz" does, a lone "." doesn't.
  if (extension.size() < 2 || extension.size() > kMostExtensionUnits + 1) return {};
  for (size_t i = 1; i < extension.size(); ++i) {
    const char c = extension[i];
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain) return {};
  }
  return extension;
}

std::optional<fs::path> MakeLocalCopy(const fs::path& remote) {
  std::error_code error;
  const fs::path folder = fs::temp_directory_path(error);
  if (error) return std::nullopt;
  const std::string extension = LocalExtension(remote);
  std::string pattern = (folder / "dravik-transfer-XXXXXX").string() + extension;
  // mkstemps creates the file and writes the chosen name into pattern; the suffix length tells it
  // where the X run ends. The empty file stays after the close and holds the name.
  const int descriptor = mkstemps(pattern.data(), static_cast<int>(extension.size()));
  if (descriptor < 0) return std::nullopt;
  close(descriptor);
  return fs::path(pattern);
}

// A name beside path that no file has yet.
fs::path UnusedBeside(const fs::path& path, const char* what) {
  // Staying in the same directory lets the upload swap files by rename. With process 42, "a.txt"
  // and "upload" give "a.txt.~upload-42-0", then "-1" if that is taken.
  for (unsigned n = 0;; ++n) {
    fs::path candidate = path;
    candidate +=
        std::string(".~") + what + "-" + std::to_string(getpid()) + "-" + std::to_string(n);
    std::error_code error;
    if (!fs::exists(candidate, error)) return candidate;
  }
}

// Halves a 64-bit size for the notice: 0x100000005 becomes high 1, low 5.
void Split(uint64_t value, uint32_t* high, uint32_t* low) {
  *high = static_cast<uint32_t>(value >> 32);
  *low = static_cast<uint32_t>(value);
}

// Tells the transfer's callback, when one is installed.
void Tell(const Transfer& transfer, uint32_t kind, uint32_t state, uint64_t total, uint64_t done) {
  if (!transfer.callback) return;
  VDATRANSFERNOTICE notice{};
  notice.kind = kind;
  notice.context = transfer.context;
  notice.progressState = state;
  Split(total, &notice.totalHigh, &notice.totalLow);
  Split(done, &notice.doneHigh, &notice.doneLow);
  transfer.callback(&notice);
}

// The finished notice carries the result code in totalHigh, so a receiver must look at kind before
// reading that field as a size.
void TellFailure(const Transfer& transfer, VdaResult result) {
  if (!transfer.callback) return;
  VDATRANSFERNOTICE notice{};
  notice.kind = kVdaNoticeFinished;
  notice.context = transfer.context;
  notice.totalHigh = static_cast<uint32_t>(result);
  transfer.callback(&notice);
}

// Copies from into to in pieces, telling the transfer's progress; false
// when a read or a write failed.
bool CopyTelling(const fs::path& from, const fs::path& to, const Transfer& transfer,
                 uint32_t progressKind) {
  std::ifstream in(from, std::ios::binary);
  std::ofstream out(to, std::ios::binary | std::ios::trunc);
  // Opening has already created or emptied the target by now, so after false the caller must clean
  // it up: a download empties the local copy, an upload removes the staged file.
  if (!in || !out) return false;
  std::error_code error;
  const uint64_t total = fs::file_size(from, error);
  if (error) return false;
  // A file of 150000 bytes is told as starting at 0, then 65536 and 131072, then complete at
  // 150000.
  const bool tells = total > kPieceBytes;
  if (tells) Tell(transfer, progressKind, kVdaProgressStarting, total, 0);
  std::vector<char> piece(kPieceBytes);
  uint64_t done = 0;
  while (done < total) {
    in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
    const std::streamsize got = in.gcount();
    // The count is tested, not the stream, because the last short read sets the stream's fail
    // state although it delivered data. Zero bytes here mean the file became shorter than total.
    if (got <= 0) return false;
    out.write(piece.data(), got);
    if (!out) return false;
    done += static_cast<uint64_t>(got);
    if (tells) {
      Tell(transfer, progressKind, done >= total ? kVdaProgressComplete : kProgressPiece, total,
           done);
    }
  }
  // Buffered bytes may fail only when written out, so the flush comes before success is judged.
  out.flush();
  return static_cast<bool>(out);
}

// The remote file of the handle, copied, under the table's lock.
std::optional<RemoteFile> Find(VdaHandle remote) {
  // Working on a copy lets a transfer run unlocked; a callback changed meanwhile takes effect with
  // the next transfer.
  std::lock_guard lock(Remotes().mutex);
  const auto it = Remotes().files.find(remote);
  if (it == Remotes().files.end()) return std::nullopt;
  return it->second;
}

// The member pointer picks the download or upload slot. A null callback turns notices off.
VdaResult SetCallback(VdaHandle remote, VdaTransferCallback callback, void* context,
                      Transfer RemoteFile::*which) {
  std::lock_guard lock(Remotes().mutex);
  const auto it = Remotes().files.find(remote);
  if (it == Remotes().files.end()) return kVdaErrBadHandle;
  it->second.*which = {callback, context};
  return 0;
}

}  // namespace

bool VdaIsRemoteName(std::u16string_view name) { return AfterScheme(name).has_value(); }

// The remote file needn't exist: a missing one is reported by the download, and an upload may
// create it. The handle is cleared first, so a failed open leaves none behind.
VdaResult VdaOpenRemote(const char16_t* name, VdaHandle* remote) {
  if (!remote) return kVdaErrBadObject;
  *remote = kVdaNoHandle;
  if (auto failed = EnterTransferEntry("VdaOpenRemote", {})) return *failed;
  if (!name) return kVdaErrBadName;
  const std::optional<fs::path> path = RemotePath(name);
  if (!path) return kVdaErrBadName;
  const std::optional<fs::path> local = MakeLocalCopy(*path);
  if (!local) return kVdaErrRemoteRefused;
  std::lock_guard lock(Remotes().mutex);
  *remote = VdaNewHandle();
  RemoteFile& file = Remotes().files[*remote];
  file.remote = *path;
  file.local = *local;
  return 0;
}

VdaResult VdaCreateRemoteFolder(const char16_t* name) {
  if (auto failed = EnterTransferEntry("VdaCreateRemoteFolder", {})) return *failed;
  if (!name) return kVdaErrBadName;
  const std::optional<fs::path> path = RemotePath(name);
  if (!path) return kVdaErrBadName;
  std::error_code error;
  // The link itself is examined, so a dangling link also counts as an existing name.
  if (fs::exists(fs::symlink_status(*path, error))) return STG_E_FILEALREADYEXISTS;
  if (!fs::is_directory(path->parent_path(), error)) return kVdaErrRemoteRefused;
  return fs::create_directory(*path, error) ? 0 : kVdaErrRemoteRefused;
}

// The entry leaves the table before its files are deleted, so a second close finds a bad handle.
// Deleting the replaced file makes the upload final.
VdaResult VdaCloseRemote(VdaHandle remote) {
  if (auto failed = EnterTransferEntry("VdaCloseRemote", {remote})) return *failed;
  RemoteFile file;
  {
    std::lock_guard lock(Remotes().mutex);
    const auto it = Remotes().files.find(remote);
    if (it == Remotes().files.end()) return kVdaErrBadHandle;
    file = std::move(it->second);
    Remotes().files.erase(it);
  }
  std::error_code ignored;
  fs::remove(file.local, ignored);
  if (file.replaced) fs::remove(*file.replaced, ignored);
  return 0;
}

VdaResult VdaRemoteLocalName(VdaHandle remote, std::u16string* windowsPath) {
  const std::optional<RemoteFile> file = Find(remote);
  if (!file) return kVdaErrBadHandle;
  if (!windowsPath) return kVdaErrBadObject;
  *windowsPath = win::WindowsPathFromLinux(file->local.string());
  return 0;
}

VdaResult VdaSetDownloadCallback(VdaHandle remote, VdaTransferCallback callback, void* context) {
  if (auto failed = EnterTransferEntry("VdaSetDownloadCallback", {remote, callback != nullptr})) {
    return *failed;
  }
  return SetCallback(remote, callback, context, &RemoteFile::download);
}

VdaResult VdaSetUploadCallback(VdaHandle remote, VdaTransferCallback callback, void* context) {
  if (auto failed = EnterTransferEntry("VdaSetUploadCallback", {remote, callback != nullptr})) {
    return *failed;
  }
  return SetCallback(remote, callback, context, &RemoteFile::upload);
}

// Returns 0 even when the copy fails; the caller learns of that through the download callback
// alone. The flags are only logged.
VdaResult VdaStartDownload(VdaHandle remote, uint32_t flags) {
  if (auto failed = EnterTransferEntry("VdaStartDownload", {remote, flags})) return *failed;
  const std::optional<RemoteFile> file = Find(remote);
  if (!file) return kVdaErrBadHandle;
  std::error_code error;
  if (!fs::is_regular_file(file->remote, error)) {
    TellFailure(file->download, kVdaErrRemoteNotFound);
    return 0;
  }
  if (!CopyTelling(file->remote, file->local, file->download, kVdaNoticeDownloadProgress)) {
    // Emptied so that a partial copy isn't taken for the whole file.
    fs::resize_file(file->local, 0, error);
    TellFailure(file->download, kVdaErrRemoteRefused);
    return 0;
  }
  Tell(file->download, kVdaNoticeDownloadDone, kVdaProgressComplete, 0, 0);
  return 0;
}

VdaResult VdaStartUpload(VdaHandle remote, uint32_t flags) {
  if (auto failed = EnterTransferEntry("VdaStartUpload", {remote, flags})) return *failed;
  const std::optional<RemoteFile> file = Find(remote);
  if (!file) return kVdaErrBadHandle;
  std::error_code error;
  // The content is first written beside the target, so a failed copy leaves the remote file
  // untouched.
  const fs::path staged = UnusedBeside(file->remote, "upload");
  if (!fs::is_directory(file->remote.parent_path(), error) ||
      !CopyTelling(file->local, staged, file->upload, kVdaNoticeUploadProgress)) {
    fs::remove(staged, error);
    TellFailure(file->upload, kVdaErrRemoteRefused);
    return 0;
  }
  std::optional<fs::path> replaced;
  if (fs::exists(file->remote, error)) {
    replaced = UnusedBeside(file->remote, "previous");
    fs::rename(file->remote, *replaced, error);
  }
  // error still holds the result of the check or of moving the old file aside; after a failure
  // there the new file isn't moved in.
  if (!error) fs::rename(staged, file->remote, error);
  if (error) {
    std::error_code ignored;
    fs::remove(staged, ignored);
    // Puts the old file back under its name.
    if (replaced) fs::rename(*replaced, file->remote, ignored);
    TellFailure(file->upload, kVdaErrRemoteRefused);
    return 0;
  }
  {
    std::lock_guard lock(Remotes().mutex);
    // Looked up again because the copy ran unlocked and the handle may have been closed meanwhile.
    const auto it = Remotes().files.find(remote);
    if (it != Remotes().files.end()) {
      std::error_code ignored;
      // Only the latest replaced file is kept, so abandoning undoes the last upload, not earlier
      // ones.
      if (it->second.replaced) fs::remove(*it->second.replaced, ignored);
      it->second.replaced = replaced;
      it->second.uploaded = true;
    }
  }
  Tell(file->upload, kVdaNoticeUploadDone, kVdaProgressComplete, 0, 0);
  return 0;
}

VdaResult VdaAbandonDownload(VdaHandle remote, int32_t how, int32_t reserved) {
  if (auto failed = EnterTransferEntry("VdaAbandonDownload", {remote, how, reserved})) {
    return *failed;
  }
  const std::optional<RemoteFile> file = Find(remote);
  if (!file) return kVdaErrBadHandle;
  std::error_code ignored;
  // Drops what was downloaded but keeps the file and the handle, so the download can be started
  // again.
  fs::resize_file(file->local, 0, ignored);
  return 0;
}

VdaResult VdaAbandonUpload(VdaHandle remote, int32_t how, int32_t reserved) {
  if (auto failed = EnterTransferEntry("VdaAbandonUpload", {remote, how, reserved})) {
    return *failed;
  }
  std::lock_guard lock(Remotes().mutex);
  const auto it = Remotes().files.find(remote);
  if (it == Remotes().files.end()) return kVdaErrBadHandle;
  RemoteFile& file = it->second;
  if (!file.uploaded) return 0;
  std::error_code ignored;
  // The rename overwrites the uploaded file with the earlier one; without an earlier file, the
  // uploaded one is deleted.
  if (file.replaced) {
    fs::rename(*file.replaced, file.remote, ignored);
  } else {
    fs::remove(file.remote, ignored);
  }
  // Cleared so that a second abandon does nothing and the close has no replaced file to delete.
  file.replaced.reset();
  file.uploaded = false;
  return 0;
}

// Counts handles opened and not yet closed; abandoning a transfer doesn't lower it.
int VdaRemoteCount() {
  std::lock_guard lock(Remotes().mutex);
  return static_cast<int>(Remotes().files.size());
}
