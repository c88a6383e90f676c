#include "BxFileInfo.h"

#include "bwvda/VdaFileUse.h"

int CBxFileInfo::OpenFile(const CBxWString& path, int openMode, int shareMode) {
  const int result = Open(path, shareMode & 0xF, openMode == 0 ? 1 : 0);
  if (result >= 0) path_ = path;
  return result;
}

int CBxFileInfo::Close() {
  path_ = CBxWString();
  return CStorageFile::Close();
}

bool CBxFileInfo::IsReadOnly() const {
  if (IsFree()) return false;
  uint32_t state = 0;
  if (VdaFileState(static_cast<LPCWSTR>(path_), &state) < 0) return false;
  const uint32_t part = state & kVdaStateMask;
  return part == kVdaStateReadOnlyFile || part == kVdaStateReadOnlyFolder ||
         part == kVdaStateProtectedDisk;
}

int CBxFileInfo::CheckAccess(int mode) const {
  if (IsFree()) return kStorageNothingOpen;
  if (mode < 0 || mode > 6) return kStorageBadArgument;
  uint32_t state = 0;
  if (const VdaResult status = VdaFileState(static_cast<LPCWSTR>(path_), &state); status < 0)
    return MapStorageError(status);
  if ((mode == 1 || mode == 2) && IsReadOnly()) return 1;
  return 0;
}

int CBxFileInfo::GetKindText(CBxWString& /*out*/) const { return kStorageBadArgument; }
