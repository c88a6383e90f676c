// The controller's requests that the file dialogs' commands make of the
// source: a new folder, stopping its work, the clip folders, the sort
// columns and their order, the view flags, and a list of paths as the
// view's content.
#include <string>
#include <utility>
#include <vector>

#include "CatalogBrowser.h"
#include "CatalogObjects.h"
#include "bwvda/VdaFolderHistory.h"
#include "win/ListControls.h"

namespace {

// The status flags' bit that forbids a new folder.
constexpr uint32_t kStatusNoNewFolder = 0x400;

}  // namespace

// The status bit is tested before the source is asked, so a folder that forbids new folders gets
// no command. A negative result is a failure; zero and above count as success.
BOOL CCatalogBrowser::NewFolder() {
  if (!source_ || (statusFlags_ & kStatusNoNewFolder)) return FALSE;
  return source_->Command(kCatalogCommandNewFolder, nullptr) >= 0;
}

BOOL CCatalogBrowser::StopWork() {
  return source_ && source_->Command(kCatalogCommandStop, nullptr) >= 0;
}

BOOL CCatalogBrowser::RegisterCurrentLocation() {
  return source_ && source_->Command(kCatalogCommandRegisterLocation, nullptr) >= 0;
}

// The guard is set up before the tests, so it covers the early return for an empty selection too.
BOOL CCatalogBrowser::RegisterSelectedInClipFolder() {
  if (!source_) return FALSE;
  VdaObject items = SelectedItems(1);
  CatalogHeld guard{items};
  if (!items || CatalogListCount(items) == 0) return FALSE;
  return source_->Command(kCatalogCommandRegisterItems, items) >= 0;
}

// The label falls back to the path in two cases: the entry is not marked as named, or its name
// reads as empty. An entry with neither text is left out, and the limit counts the entries kept,
// not those looked at.
std::vector<CCatalogBrowser::ClipFolder> CCatalogBrowser::ClipFolders() {
  std::vector<ClipFolder> folders;
  VdaObject list = nullptr;
  if (!source_ || source_->GetClipFolders(0, &list) < 0) return folders;
  CatalogHeld guard{list};
  for (VdaObject entry : CatalogListEntries(list)) {
    if (folders.size() >= static_cast<size_t>(kCatalogClipFolderLimit)) break;
    const auto* fields = CatalogRecordOf<VdaCatalogClipFolder>(entry, kVdaTagCatalogClipFolder);
    if (!fields) continue;
    ClipFolder folder;
    folder.path = CatalogRecordText(entry, fields->path);
    folder.text = fields->named ? CatalogRecordText(entry, fields->name) : folder.path;
    if (folder.text.empty()) folder.text = folder.path;
    if (!folder.text.empty()) folders.push_back(std::move(folder));
  }
  return folders;
}

// The index is checked against the fixed limit before the source is asked, and against the list's
// real size afterwards. The guard holds the list until Navigate returns, since the entry handed
// over came out of that list.
BOOL CCatalogBrowser::GoToClipFolder(int index) {
  VdaObject list = nullptr;
  if (!source_ || index < 0 || index >= kCatalogClipFolderLimit ||
      source_->GetClipFolders(0, &list) < 0) {
    return FALSE;
  }
  CatalogHeld guard{list};
  const std::vector<VdaObject> entries = CatalogListEntries(list);
  if (static_cast<size_t>(index) >= entries.size() ||
      !CatalogRecordOf<VdaCatalogClipFolder>(entries[index], kVdaTagCatalogClipFolder)) {
    return FALSE;
  }
  return Navigate(kCatalogGoToEntry, entries[index]);
}

CCatalogBrowser::SortColumns CCatalogBrowser::SortColumnList() {
  SortColumns columns;
  VdaObject list = nullptr;
  LONG current = -1;
  if (!source_ || source_->GetColumns(0, &list, &current) < 0) return columns;
  CatalogHeld guard{list};
  const std::vector<VdaObject> entries = CatalogListEntries(list);
  for (size_t index = 0; index < entries.size(); ++index) {
    const auto* fields = CatalogRecordOf<VdaCatalogColumn>(entries[index], kVdaTagCatalogColumn);
    // Stopping here rather than skipping keeps names[i] the heading of column i, which is how
    // current and SortByColumn count.
    if (!fields) break;
    columns.names.push_back(CatalogRecordText(entries[index], fields->heading));
    if (static_cast<LONG>(index) == current) {
      columns.current = current;
      columns.orderFlag = (fields->flags & kCatalogColumnOrderFlag) != 0;
    }
  }
  return columns;
}

// The sort is asked for again on the column that is already current. No order is passed, so the
// reversal itself is left to SortByColumn.
BOOL CCatalogBrowser::ReverseSortOrder() {
  const SortColumns columns = SortColumnList();
  if (columns.current < 0) return FALSE;
  return SortByColumn(columns.current) ? TRUE : FALSE;
}

DWORD CCatalogBrowser::ViewFlags() {
  DWORD flags = 0;
  if (!source_ || source_->GetViewFlags(0, &flags) < 0) return 0;
  return flags;
}

// Asks the source itself instead of calling ViewFlags, whose 0 could be a failure as well as an
// empty set.
BOOL CCatalogBrowser::ToggleFoldersByName() {
  DWORD flags = 0;
  if (!source_ || source_->GetViewFlags(0, &flags) < 0) return FALSE;
  // Both order bits are cleared and exactly one is put back. As-sorted turns into by-name, even if
  // both were set; by-name alone, or neither bit, turns into as-sorted.
  const DWORD kept = flags & ~(kCatalogViewFoldersAsSorted | kCatalogViewFoldersByName);
  const DWORD order =
      (flags & kCatalogViewFoldersAsSorted) ? kCatalogViewFoldersByName : kCatalogViewFoldersAsSorted;
  return source_->SetViewFlags(0, kept | order) >= 0;
}

BOOL CCatalogBrowser::ShowPaths(const std::vector<std::u16string>& paths) {
  if (!source_) return FALSE;
  VdaObject list = CatalogTextList(paths);
  if (!list) return FALSE;
  CatalogHeld guard{list};
  return source_->ShowPaths(0, list) >= 0;
}

BOOL CCatalogBrowser::ClearFolderHistory() {
  if (!folderHistory_) return FALSE;
  const bool cleared = VdaClearFolderHistory(folderHistory_) >= 0;
  // The handle is closed even if the clearing failed, and the member is zeroed in the same step so
  // that it cannot be closed twice.
  VdaCloseFolderHistory(std::exchange(folderHistory_, 0));
  std::u16string folder;
  // Goes to the folder already shown once more, now without the old history. The method's result
  // reports the clearing alone, not this step.
  if (CurrentFolder(&folder) && !folder.empty()) Navigate(kCatalogGoToPath, folder.data());
  return cleared ? TRUE : FALSE;
}

// Answers -1 when there is no floppy drive, 0 when going to it failed and 1 when it worked.
int CCatalogBrowser::GoToFloppyDrive() {
  std::u16string root;
  if (VdaGetFloppyDrive(&root) < 0 || root.empty()) return -1;
  return Navigate(kCatalogGoToPath, root.data()) ? 1 : 0;
}
