// A global memory block used as the bytes of a stream or lock bytes. The
// logical size is kept apart from the block's size, which only grows (by
// half again at least): the block may be larger than the stream, whose
// size Stat gives.
#pragma once

#include <cstdint>

#include "com/Storage.h"

namespace com::storage {

class HGlobalBlock {
 public:
  HGlobalBlock(HGLOBAL block, bool freeOnRelease)
      : block_(block), freeOnRelease_(freeOnRelease), size_(GlobalSize(block)) {}
  ~HGlobalBlock() {
    if (freeOnRelease_) GlobalFree(block_);
  }
  HGlobalBlock(const HGlobalBlock&) = delete;
  HGlobalBlock& operator=(const HGlobalBlock&) = delete;

  HGLOBAL Handle() const { return block_; }
  uint64_t Size() const { return size_; }
  // Copies what lies in [offset, offset + bytes) within the size.
  ULONG ReadAt(uint64_t offset, void* out, ULONG bytes) const;
  // Grows the block as needed. STG_E_MEDIUMFULL when it cannot grow.
  HRESULT WriteAt(uint64_t offset, const void* data, ULONG bytes);
  HRESULT SetSize(uint64_t size);

 private:
  HGLOBAL block_;
  bool freeOnRelease_;
  uint64_t size_;
};

}  // namespace com::storage
