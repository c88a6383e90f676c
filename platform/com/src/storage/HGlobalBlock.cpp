#include "storage/HGlobalBlock.h"

#include <algorithm>
#include <cstring>

namespace com::storage {

ULONG HGlobalBlock::ReadAt(uint64_t offset, void* out, ULONG bytes) const {
  if (offset >= size_ || bytes == 0) return 0;
  auto count = static_cast<ULONG>(std::min<uint64_t>(bytes, size_ - offset));
  auto* base = static_cast<const uint8_t*>(GlobalLock(block_));
  if (!base) return 0;
  std::memcpy(out, base + offset, count);
  GlobalUnlock(block_);
  return count;
}

HRESULT HGlobalBlock::SetSize(uint64_t size) {
  SIZE_T capacity = GlobalSize(block_);
  if (size > capacity) {
    // Growing by half again at least keeps many small writes linear.
    uint64_t grown = std::max<uint64_t>(size, capacity + capacity / 2);
    if (grown > SIZE_MAX || !GlobalReAlloc(block_, static_cast<SIZE_T>(grown), GMEM_MOVEABLE)) {
      return STG_E_MEDIUMFULL;
    }
  }
  if (size > size_) {
    auto* base = static_cast<uint8_t*>(GlobalLock(block_));
    if (!base) return STG_E_INVALIDHANDLE;
    std::memset(base + size_, 0, static_cast<size_t>(size - size_));
    GlobalUnlock(block_);
  }
  size_ = size;
  return S_OK;
}

HRESULT HGlobalBlock::WriteAt(uint64_t offset, const void* data, ULONG bytes) {
  if (bytes == 0) return S_OK;
  uint64_t end = offset + bytes;
  if (end > size_) {
    if (HRESULT hr = SetSize(end); FAILED(hr)) return hr;
  }
  auto* base = static_cast<uint8_t*>(GlobalLock(block_));
  if (!base) return STG_E_INVALIDHANDLE;
  std::memcpy(base + offset, data, bytes);
  GlobalUnlock(block_);
  return S_OK;
}

}  // namespace com::storage
