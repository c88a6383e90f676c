// CArrayBlock: a numbered set of arrays of fixed-size elements in one
// movable memory block (bwmisc32), the form older documents keep their
// macro data in (the stream "Data" of the storage "V6Data": the block
// written out byte for byte).
//
// Block layout, little-endian: u16 array count N; N descriptors of 10
// bytes {u16 element size (0: no elements), u32 offset of the array's first
// byte within the data area, u32 length in bytes}; the data area from
// 2 + 10 N on. An array has length / element size elements.
//
// The block belongs to whoever attached it; destroying a CArrayBlock leaves
// it alone. Stored offsets and lengths come from outside: element reads
// never reach past the data area (a damaged descriptor gives fewer
// elements, never bytes of other memory).
#pragma once

#include <cstdint>

#include "bwmisc32/MiscBlock.h"
#include "com/Storage.h"
#include "shared/DocumentErrorCode.h"

class CArrayBlock {
 public:
  static constexpr uint32_t kCountBytes = 2;
  static constexpr uint32_t kDescriptorBytes = 10;
  static constexpr uint32_t kCopyPieceBytes = 256;

  CArrayBlock() = default;

  // 1, or 0 for a null block or a block whose count cannot be read. With
  // readCount 0 the block counts as empty (N = 0); with 1 N is read from
  // its first two bytes.
  int Attach(MISCBLOCK block, int readCount);
  MISCBLOCK GetBlock() const { return block_; }
  uint16_t GetArrayCount() const { return count_; }

  // Empties the attached block and reads size bytes of the stream into
  // it: size on success; 0 on failure, with the block emptied again and
  // the error in *error (when given): 0x2020CF2 for content shorter than its
  // header and descriptors claim, 0x20209BD when the block cannot grow, the
  // mapped storage error when a read fails.
  uint32_t ReadFromStream(IStream* stream, uint32_t size, shared::DocumentErrorCode* error);

  // 0 when detached, out of range or of element size 0.
  uint32_t GetElementCount(uint32_t array) const;
  // Copies up to count whole elements from element first on into
  // destination: the number copied, 0 when nothing was. A request past the
  // array's end is cut at the end.
  uint32_t ReadElements(uint32_t array, uint32_t first, uint32_t count, void* destination) const;

 private:
  struct Descriptor {
    uint16_t elementSize = 0;
    uint32_t offset = 0;
    uint32_t length = 0;
  };
  bool ReadDescriptor(uint32_t array, Descriptor* descriptor) const;
  // Reads exactly bytes; 0, or the error of the short or failed read.
  static shared::DocumentErrorCode ReadExact(IStream* stream, void* buffer, uint32_t bytes);
  uint32_t Fail(shared::DocumentErrorCode code, shared::DocumentErrorCode* error);

  MISCBLOCK block_ = 0;
  uint16_t count_ = 0;
};
