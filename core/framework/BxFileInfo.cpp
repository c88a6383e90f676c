#include "BxFileInfo.h"

#include <memory>
#include <string>

#include "bwdoc/DocProp.h"
#include "bwvda/VdaFileUse.h"
#include "bwvda/VdaKinds.h"
#include "com/Storage.h"

namespace {

struct PropertiesFree {
  void operator()(DocPropObject* properties) const { DocPropFree(properties); }
};
using OwnedProperties = std::unique_ptr<DocPropObject, PropertiesFree>;

// The document properties kept in the file at path: none (and 0) for a file
// that is no container, which keeps none; else a negative error when they
// cannot be read, or when the file cannot be reached at its path (gone,
// moved, refused): such a file is not taken for one without properties.
int ReadProperties(const CBxWString& path, OwnedProperties* out) {
  const auto* name = reinterpret_cast<LPCOLESTR>(static_cast<LPCWSTR>(path));
  const HRESULT kind = StgIsStorageFile(name);
  if (kind == S_FALSE) return 0;
  if (FAILED(kind)) return MapStorageError(kind);
  if (kind != S_OK) return kStorageBadArgument;
  IStorage* root = nullptr;
  if (const HRESULT opened =
          StgOpenStorage(name, nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &root);
      FAILED(opened))
    return MapStorageError(opened);
  OwnedProperties properties(DocPropCreate());
  const int read = properties ? DocPropReadFromStorage(properties.get(), root) : -1;
  root->Release();
  if (read < 0) return read;
  *out = std::move(properties);
  return 0;
}

}  // namespace

int CBxFileInfo::OpenFile(const CBxWString& path, int openMode, int shareMode) {
  const int result = Open(path, shareMode & 0xF, openMode == 0 ? 1 : 0);
  if (result >= 0) path_ = path;
  return result;
}

int CBxFileInfo::AttachDocument(VdaHandle handle) {
  if (handle == kVdaNoHandle) return kStorageNothingOpen;
  if (!IsFree()) return kStorageBadArgument;
  std::u16string path;
  if (const VdaResult status = VdaFileUsePath(handle, &path); status < 0)
    return MapStorageError(status);
  Attach(handle);
  if (IsFree()) return kStorageBadArgument;
  path_ = path.c_str();
  return 0;
}

int CBxFileInfo::Close() {
  // A refused close (busy, or the library's failure) leaves the file open,
  // and the object answers for it by its path until it does close.
  const int result = CStorageFile::Close();
  if (result >= 0) path_ = CBxWString();
  return result;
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

int CBxFileInfo::CheckPassword(const CBxWString& password) const {
  if (IsFree()) return kStorageNothingOpen;
  OwnedProperties properties;
  if (const int error = ReadProperties(path_, &properties); error < 0) return error;
  if (!properties) return 1;
  const std::u16string typed(static_cast<LPCWSTR>(password));
  const int answer = DocPropCheckPassword(properties.get(), typed.c_str());
  return answer < 0 ? answer : answer == 1 ? 1 : 0;
}

int CBxFileInfo::IsProtected() const {
  if (IsFree()) return kStorageNothingOpen;
  OwnedProperties properties;
  if (const int error = ReadProperties(path_, &properties); error < 0) return error;
  if (!properties) return 0;
  return DocPropIsProtected(properties.get());
}

int CBxFileInfo::GetKindText(CBxWString& out) const {
  if (IsFree()) return kStorageNothingOpen;
  std::u16string kind;
  if (const VdaResult status = VdaFileKind(FileHandle(), &kind); status < 0) {
    return status == kVdaErrNotFound ? MapStorageError(STG_E_FILENOTFOUND)
                                     : MapStorageError(status);
  }
  out = kind.c_str();
  return 0;
}
