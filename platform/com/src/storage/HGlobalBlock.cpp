/*
 * Backs both the HGLOBAL stream and the HGLOBAL lock bytes with offset-based access to a global
 * memory block. The block is locked only for the length of each copy, so it can be resized between
 * calls.
 */
#include "storage/HGlobalBlock.h"

#include <algorithm>
#include <cstring>

namespace com::storage {

HRESULT UsableBlock(HGLOBAL* block) {
  if (!*block) {
    *block = GlobalAlloc(GMEM_MOVEABLE, 0);
    return *block ? S_OK : E_OUTOFMEMORY;
  }
  if (!GlobalLock(*block)) return E_INVALIDARG;
  GlobalUnlock(*block);
  return S_OK;
}

ULONG HGlobalBlock::ReadAt(uint64_t offset, void* out, ULONG bytes) const {
  uint64_t size = Size();
  if (offset >= size || bytes == 0) return 0;
  // Cuts the read at the end: 5 bytes at offset 8 of a 10-byte block give 2.
  auto count = static_cast<ULONG>(std::min<uint64_t>(bytes, size - offset));
  auto* base = static_cast<const uint8_t*>(GlobalLock(block_));
  if (!base) return 0;
  std::memcpy(out, base + offset, count);
  GlobalUnlock(block_);
  return count;
}

HRESULT HGlobalBlock::SetSize(uint64_t size) {
  if (size == Size()) return S_OK;
  if (size > SIZE_MAX) return STG_E_MEDIUMFULL;
  HGLOBAL resized = GlobalReAlloc(block_, static_cast<SIZE_T>(size), GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (!resized) return STG_E_MEDIUMFULL;
  // The handle changes only on success; after a failed GlobalReAlloc the old block is still valid
  // and still owned.
  block_ = resized;
  return S_OK;
}

HRESULT HGlobalBlock::WriteAt(uint64_t offset, const void* data, ULONG bytes) {
  if (bytes == 0) return S_OK;
  uint64_t end = offset + bytes;
  if (end > Size()) {
    if (HRESULT hr = SetSize(end); FAILED(hr)) return hr;
  }
  auto* base = static_cast<uint8_t*>(GlobalLock(block_));
  if (!base) return STG_E_INVALIDHANDLE;
  std::memcpy(base + offset, data, bytes);
  GlobalUnlock(block_);
  return S_OK;
}

}  // namespace com::storage
