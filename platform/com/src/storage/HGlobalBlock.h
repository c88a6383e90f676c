// A global memory block used as the bytes of a stream or lock bytes: the
// block's size is the stream's size, and the block is resized with it.
#pragma once

#include <cstdint>

#include "com/Storage.h"

namespace com::storage {

// The block a stream or lock bytes is made over: a new empty movable one
// when *block is null. E_OUTOFMEMORY when none can be made, E_INVALIDARG
// when the given block cannot be locked.
HRESULT UsableBlock(HGLOBAL* block);

class HGlobalBlock {
 public:
  HGlobalBlock(HGLOBAL block, bool freeOnRelease) : block_(block), freeOnRelease_(freeOnRelease) {}
  ~HGlobalBlock() {
    if (freeOnRelease_) GlobalFree(block_);
  }
  HGlobalBlock(const HGlobalBlock&) = delete;
  HGlobalBlock& operator=(const HGlobalBlock&) = delete;

  HGLOBAL Handle() const { return block_; }
  uint64_t Size() const { return GlobalSize(block_); }
  // Copies what lies in [offset, offset + bytes) within the size.
  ULONG ReadAt(uint64_t offset, void* out, ULONG bytes) const;
  // Grows the block as needed. STG_E_MEDIUMFULL when it cannot grow.
  HRESULT WriteAt(uint64_t offset, const void* data, ULONG bytes);
  // New bytes are zeros. A fixed block may move, and then gets a new handle.
  HRESULT SetSize(uint64_t size);

 private:
  HGLOBAL block_;
  bool freeOnRelease_;
};

}  // namespace com::storage
