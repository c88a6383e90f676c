#include "bwvda/VdaFolderInfo.h"

#include <atomic>
#include <cstdlib>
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

std::u16string MyhomeFolder() {
  const char* set = std::getenv("BW_MYHOME");
  // The variable holds the path in UTF-8.
  return set && *set ? win::Utf8ToWide(set) : u"C:\\Myhome";
}

}  // namespace

VdaResult VdaGetFolderInfo(int32_t kind, VdaObject* path, VdaObject* idList) {
  BwVdaProbe().Record("VdaGetFolderInfo", {kind});
  if (path) *path = nullptr;
  if (idList) *idList = nullptr;
  if (const std::optional<int32_t> failed = BwVdaProbe().TakeFailure("VdaGetFolderInfo")) {
    return *failed;
  }
  if (kind != kVdaFolderMyhome) return kVdaErrNotFound;
  const std::u16string folder = MyhomeFolder();
  LPITEMIDLIST list = ILCreateFromPathW(folder.c_str());
  if (!list) return kVdaErrBadName;
  if (idList && !LeavesOutList()) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(list);
    *idList =
        VdaNewObjectWith(0, kVdaTagIdList, std::vector<uint8_t>(bytes, bytes + ILGetSize(list)));
  }
  ILFree(list);
  if (path && !LeavesOutPath()) {
    const VdaResult made = VdaObjectFromText(folder.c_str(), 0, 0, path);
    if (made < 0) {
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
