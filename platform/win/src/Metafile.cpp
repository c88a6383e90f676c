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

BOOL EnumMetaFile(HDC dc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data) {
  constexpr size_t kHeaderBytes = 18;
  constexpr size_t kHeaderWords = 9;
  constexpr size_t kRecordHeaderBytes = 6;
  auto bytes = FindMetafile(HandleKind::kMetaFile, metafile);
  if (!bytes || !proc || bytes->size() < kHeaderBytes) return FALSE;
  const BYTE* bits = bytes->data();
  if ((bits[2] | (bits[3] << 8)) != kHeaderWords) return FALSE;
  const WORD objects = static_cast<WORD>(bits[10] | (bits[11] << 8));
  std::vector<HGDIOBJ> table(std::max<size_t>(objects, 1), nullptr);
  // Each record is handed over in a block of its own, aligned for the
  // record's fields, so that a callback reading past it is caught.
  size_t at = kHeaderBytes;
  while (at + kRecordHeaderBytes <= bytes->size()) {
    const uint32_t words =
        static_cast<uint32_t>(bits[at]) | (static_cast<uint32_t>(bits[at + 1]) << 8) |
        (static_cast<uint32_t>(bits[at + 2]) << 16) | (static_cast<uint32_t>(bits[at + 3]) << 24);
    const WORD function = static_cast<WORD>(bits[at + 4] | (bits[at + 5] << 8));
    if (words < 3 || words > (bytes->size() - at) / 2) return FALSE;
    if (function == META_EOF) return TRUE;
    const size_t size = static_cast<size_t>(words) * 2;
    std::vector<WORD> record((size + 1) / 2 + 1, 0);
    std::copy_n(bits + at, size, reinterpret_cast<BYTE*>(record.data()));
    if (!proc(dc, reinterpret_cast<HANDLETABLE*>(table.data()),
              reinterpret_cast<METARECORD*>(record.data()), objects, data)) {
      return FALSE;
    }
    at += size;
  }
  // Without an end record the bytes must end with the last whole record.
  return at == bytes->size() ? TRUE : FALSE;
}
