// The folder history and the floppy drive of the typed-data library's
// stand-in (VdaFolderHistory.h).
#include "bwvda/VdaFolderHistory.h"

#include <algorithm>
#include <mutex>
#include <set>

namespace {

// One lock guards the whole record, and each function below holds it for its full body. The folder
// list belongs to the stage, not to a handle: a handle is only a number that must be in the set,
// so two open handles read and change the same list.
struct HistoryStage {
  std::mutex mutex;
  std::vector<std::u16string> folders;
  std::set<VdaFolderHistory> handles;
  // Counts up from 1 and is not rewound by BwVdaResetFolderHistory, so a handle opened before a
  // reset stays bad instead of matching a newer one.
  VdaFolderHistory nextHandle = 1;
  std::u16string floppy;
};

// Allocated once and not deleted, so the stage and its mutex stay usable even by code that runs
// during static destruction.
HistoryStage& Stage() {
  static HistoryStage* stage = new HistoryStage;
  return *stage;
}

}  // namespace

VdaResult VdaOpenFolderHistory(VdaFolderHistory* history) {
  if (!history) return kVdaErrBadObject;
  HistoryStage& stage = Stage();
  std::lock_guard lock(stage.mutex);
  *history = stage.nextHandle++;
  stage.handles.insert(*history);
  return 0;
}

VdaResult VdaCloseFolderHistory(VdaFolderHistory history) {
  HistoryStage& stage = Stage();
  std::lock_guard lock(stage.mutex);
  // erase gives the number of entries removed, so closing a handle twice, or one that was not
  // opened, returns kVdaErrBadHandle.
  return stage.handles.erase(history) ? 0 : kVdaErrBadHandle;
}

VdaResult VdaAddFolderHistory(VdaFolderHistory history, const char16_t* folder) {
  HistoryStage& stage = Stage();
  std::lock_guard lock(stage.mutex);
  if (!stage.handles.count(history)) return kVdaErrBadHandle;
  if (!folder || !*folder) return kVdaErrBadName;
  const std::u16string path(folder);
  // Removing an equal entry first turns the insert into a move to the front: with A, B, C stored,
  // adding C gives C, A, B. The comparison is exact, so paths that differ only in case are kept as
  // two entries.
  std::erase(stage.folders, path);
  stage.folders.insert(stage.folders.begin(), path);
  // The newest folder is at the front, so cutting the tail drops the oldest.
  if (stage.folders.size() > static_cast<size_t>(kVdaFolderHistoryLimit)) {
    stage.folders.resize(kVdaFolderHistoryLimit);
  }
  return 0;
}

VdaResult VdaReadFolderHistory(VdaFolderHistory history, std::vector<std::u16string>* folders) {
  HistoryStage& stage = Stage();
  std::lock_guard lock(stage.mutex);
  if (!stage.handles.count(history)) return kVdaErrBadHandle;
  if (!folders) return kVdaErrBadObject;
  *folders = stage.folders;
  return 0;
}

VdaResult VdaClearFolderHistory(VdaFolderHistory history) {
  HistoryStage& stage = Stage();
  std::lock_guard lock(stage.mutex);
  if (!stage.handles.count(history)) return kVdaErrBadHandle;
  // Empties the list for every open handle; the handles themselves stay open.
  stage.folders.clear();
  return 0;
}

VdaResult VdaGetFloppyDrive(std::u16string* root) {
  if (!root) return kVdaErrBadObject;
  HistoryStage& stage = Stage();
  std::lock_guard lock(stage.mutex);
  // An empty string means no drive is set, so BwVdaSetFloppyDrive with an empty root takes the
  // drive away.
  if (stage.floppy.empty()) return kVdaErrNotFound;
  *root = stage.floppy;
  return 0;
}

void BwVdaSetFloppyDrive(std::u16string root) {
  HistoryStage& stage = Stage();
  std::lock_guard lock(stage.mutex);
  stage.floppy = std::move(root);
}

void BwVdaResetFolderHistory() {
  HistoryStage& stage = Stage();
  std::lock_guard lock(stage.mutex);
  stage.folders.clear();
  stage.handles.clear();
  stage.floppy.clear();
}

int BwVdaFolderHistoryHandles() {
  HistoryStage& stage = Stage();
  std::lock_guard lock(stage.mutex);
  return static_cast<int>(stage.handles.size());
}
