#include "win/Metafile.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "HandleTable.h"

namespace {

using win::detail::HandleKind;
using win::detail::HandleTable;
using MetafileBytes = std::vector<BYTE>;

uint32_t AddMetafile(HandleKind kind, const BYTE* bits, UINT size) {
  if (!bits && size) return 0;
  auto bytes = std::make_shared<MetafileBytes>(bits, bits + size);
  return HandleTable::Instance().Add(kind, std::move(bytes));
}

std::shared_ptr<MetafileBytes> FindMetafile(HandleKind kind, const void* handle) {
  return HandleTable::Instance().GetAs<MetafileBytes>(BwHandleValue(handle), kind);
}

UINT CopyOut(HandleKind kind, const void* handle, UINT size, void* bits) {
  auto bytes = FindMetafile(kind, handle);
  if (!bytes) return 0;
  if (!bits) return static_cast<UINT>(bytes->size());
  UINT n = std::min<UINT>(size, static_cast<UINT>(bytes->size()));
  std::copy_n(bytes->data(), n, static_cast<BYTE*>(bits));
  return n;
}

BOOL Delete(HandleKind kind, const void* handle) {
  if (!FindMetafile(kind, handle)) return FALSE;
  HandleTable::Instance().Remove(BwHandleValue(handle));
  return TRUE;
}

uint32_t Copy(HandleKind kind, const void* handle, LPCWSTR file) {
  auto bytes = FindMetafile(kind, handle);
  if (!bytes || file) return 0;
  return AddMetafile(kind, bytes->data(), static_cast<UINT>(bytes->size()));
}

}  // namespace

HMETAFILE SetMetaFileBitsEx(UINT size, const BYTE* bits) {
  return BwHandleFromValue<HMETAFILE>(AddMetafile(HandleKind::kMetaFile, bits, size));
}

UINT GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID bits) {
  return CopyOut(HandleKind::kMetaFile, metafile, size, bits);
}

BOOL DeleteMetaFile(HMETAFILE metafile) { return Delete(HandleKind::kMetaFile, metafile); }

HMETAFILE CopyMetaFileW(HMETAFILE metafile, LPCWSTR file) {
  return BwHandleFromValue<HMETAFILE>(Copy(HandleKind::kMetaFile, metafile, file));
}

HENHMETAFILE SetEnhMetaFileBits(UINT size, const BYTE* bits) {
  return BwHandleFromValue<HENHMETAFILE>(AddMetafile(HandleKind::kEnhMetaFile, bits, size));
}

UINT GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE bits) {
  return CopyOut(HandleKind::kEnhMetaFile, metafile, size, bits);
}

BOOL DeleteEnhMetaFile(HENHMETAFILE metafile) { return Delete(HandleKind::kEnhMetaFile, metafile); }

HENHMETAFILE CopyEnhMetaFileW(HENHMETAFILE metafile, LPCWSTR file) {
  return BwHandleFromValue<HENHMETAFILE>(Copy(HandleKind::kEnhMetaFile, metafile, file));
}
