/*
 * Lists one folder of backup files and hands them out one at a time to an automation caller. Open
 * fills a list of Windows paths and sets a cursor to its start, Get moves the cursor and wraps a
 * path in a new item object, and Release blanks a path in the list. Get therefore answers nothing
 * until an Open has found something. Both kinds of object reach callers through dispatch maps and
 * count themselves in the module's shared counter.
 */
#include "BackupDirectory.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "bwvda/VdaBackup.h"
#include "com/DispatchMap.h"
#include "win/Paths.h"

namespace outside::backups {

namespace {

namespace fs = std::filesystem;

class BackupItem final : public com::DispatchObject {
 public:
  BackupItem(std::u16string fullName, std::atomic<LONG>& live)
      : fullName_(std::move(fullName)), live_(live) {
    // The counter is held by reference, so it must outlive the item; the destructor takes this one
    // back.
    ++live_;
  }
  std::u16string FullName() const { return fullName_; }

 protected:
  ~BackupItem() override { --live_; }
  const com::DispatchMap& GetDispatchMap() const override;

 private:
  std::u16string fullName_;
  std::atomic<LONG>& live_;
};

constexpr com::DispatchEntry kItemEntries[] = {
    com::DispatchObject::Property<&BackupItem::FullName, nullptr>(u"FullName", 1),
};
// Defined after the table it points to, which is why GetDispatchMap is only declared inside the
// class.
constexpr com::DispatchMap kItemMap{nullptr, kItemEntries};
const com::DispatchMap& BackupItem::GetDispatchMap() const { return kItemMap; }

// The data library's records beside a file in use (".<name>.holder") and
// the temporary file of a backup being written ("<name>.~<process>-<n>")
// are no backups.
bool IsNoBackup(const std::string& name) {
  return name.empty() || name[0] == '.' || name.find(".~") != std::string::npos;
}

// The backup files of a folder, oldest first.
std::vector<std::u16string> ListBackups(const std::u16string& folder) {
  const std::optional<std::string> local = win::LinuxPathFromWindows(folder);
  if (!local) return {};
  struct Found {
    fs::file_time_type time;
    std::string name;
  };
  std::vector<Found> found;
  std::error_code error;
  // A folder that cannot be opened sets error, so the loop ends at once and the list is empty.
  for (fs::directory_iterator it(*local, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (!it->is_regular_file(error) || IsNoBackup(name)) continue;
    found.push_back({it->last_write_time(error), name});
  }
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    // The name breaks ties, so files written at the same time come in a fixed order whatever order
    // the folder gives them in.
    return a.time != b.time ? a.time < b.time : a.name < b.name;
  });
  std::vector<std::u16string> names;
  for (const Found& f : found) names.push_back(win::WindowsPathFromLinux(*local + "/" + f.name));
  return names;
}

class BackupDirectory final : public com::DispatchObject {
 public:
  explicit BackupDirectory(std::atomic<LONG>& live) : live_(live) { ++live_; }

  bool Open(std::u16string_view product, LONG /*kind*/, LONG /*flags*/) {
    const std::u16string folder = VdaBackupFolder(product);
    // A product without a folder gives an empty list, so Open answers FALSE; an earlier list is
    // replaced either way.
    pending_ = folder.empty() ? std::vector<std::u16string>{} : ListBackups(folder);
    next_ = 0;
    return !pending_.empty();
  }
  IDispatch* Get() {
    // Skips the entries that Release has blanked.
    while (next_ < pending_.size()) {
      const std::u16string& name = pending_[next_++];
      if (!name.empty()) return new BackupItem(name, live_);
    }
    return nullptr;
  }
  void Release(IDispatch* item) {
    auto* ours = dynamic_cast<BackupItem*>(item);
    if (!ours) return;
    // The entry is blanked and not erased, so next_ still points at the same following backup. The
    // match is by path, not by object.
    std::replace(pending_.begin(), pending_.end(), ours->FullName(), std::u16string());
  }
  void Close() {
    pending_.clear();
    next_ = 0;
  }

 protected:
  ~BackupDirectory() override { --live_; }
  const com::DispatchMap& GetDispatchMap() const override;

 private:
  std::atomic<LONG>& live_;
  std::vector<std::u16string> pending_;
  size_t next_ = 0;
};

constexpr com::DispatchEntry kDirectoryEntries[] = {
    com::DispatchObject::Method<&BackupDirectory::Open>(u"Open", 1),
    com::DispatchObject::Method<&BackupDirectory::Get>(u"Get", 2),
    com::DispatchObject::Method<&BackupDirectory::Release>(u"Release", 3),
    com::DispatchObject::Method<&BackupDirectory::Close>(u"Close", 4),
};
constexpr com::DispatchMap kDirectoryMap{nullptr, kDirectoryEntries};
const com::DispatchMap& BackupDirectory::GetDispatchMap() const { return kDirectoryMap; }

}  // namespace

IDispatch* NewBackupDirectory(std::atomic<LONG>& live) { return new BackupDirectory(live); }

}  // namespace outside::backups
