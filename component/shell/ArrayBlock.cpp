/*
 * Loads and reads a block that packs several arrays: a 16-bit count, one descriptor per array,
 * then the element data. Attach must supply the storage block first; ReadFromStream can then
 * refill it, and the element readers find their data through the descriptors. count_ mirrors the
 * number at the front of the block and limits which descriptors may be read.
 */
#include "shell/ArrayBlock.h"

#include <algorithm>

#include "files/StorageErrors.h"
#include "win/ByteOrder.h"

namespace {

constexpr shared::DocumentErrorCode kErrShortContent = 0x2020CF2;
constexpr shared::DocumentErrorCode kErrNoMemory = 0x20209BD;
constexpr uint32_t kOffsetField = 2;
constexpr uint32_t kLengthField = 6;

}  // namespace

// With readCount zero the block's content is ignored and the object reports no arrays until a
// stream is read. If the count cannot be read, the previously attached block and count stay in
// place.
int CArrayBlock::Attach(MISCBLOCK block, int readCount) {
  if (!block) return 0;
  uint16_t count = 0;
  if (readCount) {
    uint8_t bytes[kCountBytes] = {};
    if (MiscBlockRead(block, 0, kCountBytes, bytes) != kCountBytes) return 0;
    count = win::ReadU16LE(bytes);
  }
  block_ = block;
  count_ = count;
  return 1;
}

// Leaves the block attached but cleared, and returns 0 so that callers can hand the result
// straight back.
uint32_t CArrayBlock::Fail(shared::DocumentErrorCode code, shared::DocumentErrorCode* error) {
  MiscBlockClear(block_);
  count_ = 0;
  if (error) *error = code;
  return 0;
}

shared::DocumentErrorCode CArrayBlock::ReadExact(IStream* stream, void* buffer, uint32_t bytes) {
  ULONG read = 0;
  const HRESULT hr = stream->Read(buffer, bytes, &read);
  if (FAILED(hr)) return MapStorageError(hr);
  // A stream may succeed yet deliver fewer bytes than asked for, so the number read is checked as
  // well as the HRESULT.
  return read == bytes ? 0 : kErrShortContent;
}

uint32_t CArrayBlock::ReadFromStream(IStream* stream, uint32_t size,
                                     shared::DocumentErrorCode* error) {
  if (!block_) return 0;
  MiscBlockClear(block_);
  count_ = 0;
  if (size < kCountBytes || !stream) return Fail(kErrShortContent, error);
  uint8_t head[kCountBytes];
  if (auto code = ReadExact(stream, head, kCountBytes)) return Fail(code, error);
  if (MiscBlockInsert(block_, 0, kCountBytes, head) != kCountBytes)
    return Fail(kErrNoMemory, error);
  const uint16_t count = win::ReadU16LE(head);
  uint32_t at = kCountBytes;
  for (uint32_t i = 0; i < count; ++i) {
    // at never exceeds size, because it grows only by amounts already checked against the rest;
    // the unsigned subtraction therefore cannot wrap.
    if (size - at < kDescriptorBytes) return Fail(kErrShortContent, error);
    uint8_t descriptor[kDescriptorBytes];
    if (auto code = ReadExact(stream, descriptor, kDescriptorBytes)) return Fail(code, error);
    if (MiscBlockInsert(block_, at, kDescriptorBytes, descriptor) != kDescriptorBytes) {
      return Fail(kErrNoMemory, error);
    }
    at += kDescriptorBytes;
  }
  uint8_t piece[kCopyPieceBytes];
  while (at < size) {
    const uint32_t bytes = std::min(size - at, kCopyPieceBytes);
    if (auto code = ReadExact(stream, piece, bytes)) return Fail(code, error);
    if (MiscBlockInsert(block_, at, bytes, piece) != bytes) return Fail(kErrNoMemory, error);
    at += bytes;
  }
  // Set only once all bytes are stored, so a load that fails midway never exposes descriptors of a
  // partial block.
  count_ = count;
  if (error) *error = 0;
  return size;
}

bool CArrayBlock::ReadDescriptor(uint32_t array, Descriptor* descriptor) const {
  if (!block_ || array >= count_) return false;
  uint8_t bytes[kDescriptorBytes];
  // Descriptors are packed without padding: element size at byte 0, data offset at 2, data length
  // at 6.
  if (MiscBlockRead(block_, kCountBytes + array * kDescriptorBytes, kDescriptorBytes, bytes) !=
      kDescriptorBytes) {
    return false;
  }
  descriptor->elementSize = win::ReadU16LE(bytes);
  descriptor->offset = win::ReadU32LE(bytes + kOffsetField);
  descriptor->length = win::ReadU32LE(bytes + kLengthField);
  return true;
}

uint32_t CArrayBlock::GetElementCount(uint32_t array) const {
  Descriptor d;
  if (!ReadDescriptor(array, &d) || d.elementSize == 0) return 0;
  // Counts whole elements only: a length of 10 with 4-byte elements gives 2.
  return d.length / d.elementSize;
}

uint32_t CArrayBlock::ReadElements(uint32_t array, uint32_t first, uint32_t count,
                                   void* destination) const {
  Descriptor d;
  if (count == 0 || !destination || !ReadDescriptor(array, &d) || d.elementSize == 0) return 0;
  // Widened to 64 bits because a large first times the element size could wrap in 32 bits and pass
  // the range check.
  const uint64_t start = uint64_t{first} * d.elementSize;
  if (start >= d.length) return 0;
  const uint64_t dataStart = kCountBytes + uint64_t{count_} * kDescriptorBytes;
  const uint64_t blockBytes = MiscBlockSize(block_);
  // Descriptor offsets count from the end of the descriptor table, not from the start of the
  // block.
  const uint64_t from = dataStart + d.offset + start;
  if (from >= blockBytes) return 0;
  // The smallest of three limits wins: the array's rest, the request and the block's rest. With
  // 4-byte elements, length 10, first 1 and count 5, start is 4 and at most 6 bytes are copied;
  // the result is 1, although 2 bytes of a partial element also reach the destination.
  const uint64_t bytes =
      std::min({uint64_t{d.length} - start, uint64_t{count} * d.elementSize, blockBytes - from});
  const uint32_t read =
      MiscBlockRead(block_, static_cast<uint32_t>(from), static_cast<uint32_t>(bytes), destination);
  return read / d.elementSize;
}
