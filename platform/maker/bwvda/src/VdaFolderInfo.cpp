/*
 * Answers queries for the Myhome folder with typed objects, one holding the path text and one the
 * bytes of a shell item id list. The folder in use is one process-wide string under a mutex;
 * VdaSetFolderInfo fills it, BwVdaResetFolderInfo empties it, and while it is empty queries fall
 * back to the BW_MYHOME variable or a fixed path. The query and the setter both record their call
 * with the probe first and return a failure taken from it before doing their work.
 */
#include "bwvda/VdaFolderInfo.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "VdaInternal.h"
#include "win/ShellIdList.h"
#include "win/Text.h"

namespace {

std::atomic<bool>& LeavesOutPath() {
  static std::atomic<bool> leaves{false};
  return leaves;
}

std::atomic<bool>& LeavesOutList() {
  static std::atomic<bool> leaves{false};
  return leaves;
}

// An unset and an empty variable both give the fixed path. It is read again on each call, so a
// later change takes effect.
std::u16string MyhomeFolder() {
  const char* set = std::getenv("BW_MYHOME");
  // The variable holds the path in UTF-8.
  return set && *set ? win::Utf8ToWide(set) : u"C:\\Myhome";
}

// The Myhome in use when one was set (empty: none).
std::mutex currentMutex;
std::u16string& CurrentMyhome() {
  static std::u16string current;
  return current;
}

// Returns a copy, taken under the lock, so the caller can use it while another thread sets a new
// folder.
std::u16string FolderOfKind(int32_t kind) {
  if (kind == kVdaFolderCurrentMyhome) {
    std::lock_guard lock(currentMutex);
    if (!CurrentMyhome().empty()) return CurrentMyhome();
  }
  return MyhomeFolder();
}

}  // namespace

VdaResult VdaGetFolderInfo(int32_t kind, VdaObject* path, VdaObject* idList) {
  BwVdaProbe().Record("VdaGetFolderInfo", {kind});
  // Cleared before the first possible return, so a caller sees null objects after each failure.
  if (path) *path = nullptr;
  if (idList) *idList = nullptr;
  if (const std::optional<int32_t> failed = BwVdaProbe().TakeFailure("VdaGetFolderInfo")) {
    return *failed;
  }
  if (kind != kVdaFolderMyhome && kind != kVdaFolderCurrentMyhome) return kVdaErrNotFound;
  const std::u16string folder = FolderOfKind(kind);
  LPITEMIDLIST list = ILCreateFromPathW(folder.c_str());
  // The list is built even when the caller wants only the path, so a folder the shell cannot turn
  // into a list fails both requests.
  if (!list) return kVdaErrBadName;
  // With the list left out, the call still returns 0 and *idList stays null.
  if (idList && !LeavesOutList()) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(list);
    *idList =
        VdaNewObjectWith(0, kVdaTagIdList, std::vector<uint8_t>(bytes, bytes + ILGetSize(list)));
  }
  // The typed object was built from a vector copy of the bytes, so the list can go now, whether or
  // not it was used.
  ILFree(list);
  if (path && !LeavesOutPath()) {
    const VdaResult made = VdaObjectFromText(folder.c_str(), 0, 0, path);
    if (made < 0) {
      // Undoes the first object when the second fails, so the caller never has to free anything
      // after an error.
      if (idList && *idList) VdaFreeObject(*idList);
      if (idList) *idList = nullptr;
      return made;
    }
  }
  return 0;
}

void BwVdaFolderInfoLeavesOut(bool leavePath, bool leaveList) {
  LeavesOutPath() = leavePath;
  LeavesOutList() = leaveList;
}

VdaResult VdaSetFolderInfo(int32_t kind, const char16_t* path) {
  BwVdaProbe().Record("VdaSetFolderInfo", {kind});
  if (const std::optional<int32_t> failed = BwVdaProbe().TakeFailure("VdaSetFolderInfo")) {
    return *failed;
  }
  if (kind != kVdaFolderCurrentMyhome) return kVdaErrNotFound;
  // A null path is treated as empty and ends in kVdaErrBadName, with the earlier folder kept. The
  // size test below leaves "C:\" (3 characters) alone, while "C:\Work\" becomes "C:\Work".
  std::u16string folder = path ? path : u"";
  // Kept as kind 1 gives it: without a final "\" (a root keeps its own).
  if (folder.size() > 3 && folder.back() == u'\\') folder.pop_back();
  if (folder.empty()) return kVdaErrBadName;
  std::lock_guard lock(currentMutex);
  CurrentMyhome() = folder;
  return 0;
}

void BwVdaResetFolderInfo() {
  std::lock_guard lock(currentMutex);
  CurrentMyhome().clear();
}
