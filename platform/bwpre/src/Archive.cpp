/*
 * Writes run-time values to a byte archive and reads them back. A value becomes a 32-bit type code
 * followed by its little-endian payload, and records nest by writing each key and member the same
 * way. Writing goes through Write and Reserve, where one archive only adds up sizes and another
 * fills a buffer, so the same code can measure a value and then store it. Reading rebuilds values
 * recursively, checking counts and nesting depth before it relies on them. Input that breaks the
 * layout ends in the bad-format exception, while a value of an unsupported type raises a type
 * mismatch.
 */
#include "bwpre/Archive.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bwpre/Errors.h"
#include "bwpre/Record.h"
#include "win/ByteOrder.h"
#include "zidu/Exceptions.h"

namespace {

[[noreturn]] void ThrowBadFormat() {
  AfxThrowOleDispatchExceptionScode(static_cast<SCODE>(kSprArchiveBadFormat), u"Bad file format");
}

void WriteU32(SprArchive* archive, uint32_t v) {
  uint8_t bytes[4];
  win::PutU32LE(bytes, v);
  archive->Write(bytes, sizeof bytes);
}

uint32_t ReadU32(SprArchive* archive) {
  uint8_t bytes[4];
  archive->Read(bytes, sizeof bytes);
  return win::ReadU32LE(bytes);
}

// The block's count includes the closing NUL, which is not stored: a block with count 4 writes the
// length 3 and then 6 bytes. A null block is written as length 0, so it reads back as an allocated
// empty text.
void WriteText(SprArchive* archive, const SprTextBlock* block) {
  const uint32_t units = block ? block->count - 1 : 0;
  WriteU32(archive, units);
  std::vector<uint8_t> bytes(size_t{units} * 2);
  for (uint32_t i = 0; i < units; ++i) win::PutU16LE(&bytes[size_t{i} * 2], block->units[i]);
  archive->Write(bytes.data(), static_cast<uint32_t>(bytes.size()));
}

// A count of items of at least itemBytes each, checked against what is left.
uint32_t ReadCount(SprArchive* archive, uint32_t itemBytes) {
  const uint32_t count = ReadU32(archive);
  // Dividing what is left avoids the overflow that multiplying the count could cause. With 20
  // bytes left and items of 8 bytes, a count of 2 passes and 3 is refused, before the caller
  // allocates or loops on it.
  if (itemBytes != 0 && count > archive->Remaining() / itemBytes) ThrowBadFormat();
  return count;
}

void WriteValue(SprArchive* archive, const SprValue* value);

void WriteRecord(SprArchive* archive, const SprValue* record) {
  // The count goes first because ReadRecord loops by it; no end mark follows the members.
  WriteU32(archive, SprArrayCount(&record->payload));
  for (const SprRecordEntry* cursor = SprArrayFirst(&record->payload); cursor;
       cursor = SprArrayNext(cursor)) {
    WriteValue(archive, SprCursorKey(cursor));
    WriteValue(archive, SprCursorValue(cursor));
  }
}

void WriteValue(SprArchive* archive, const SprValue* value) {
  // References are followed first, so the archive holds the value referred to and never a
  // reference.
  value = SprValueResolve(value);
  const uint32_t type = SprTypeOf(value->tag);
  uint8_t bytes[8];
  switch (type) {
    case kSprTypeEmpty:
      WriteU32(archive, type);
      return;
    case kSprTypeBoolean:
    case kSprTypeByte:
      WriteU32(archive, type);
      archive->Write(&value->payload.u8, 1);
      return;
    case kSprTypeShort:
      WriteU32(archive, type);
      win::PutI16LE(bytes, value->payload.i16);
      archive->Write(bytes, 2);
      return;
    case kSprTypeLong:
      WriteU32(archive, type);
      win::PutI32LE(bytes, value->payload.i32);
      archive->Write(bytes, 4);
      return;
    case kSprTypeSingle:
      WriteU32(archive, type);
      win::PutU32LE(bytes, std::bit_cast<uint32_t>(value->payload.f32));
      archive->Write(bytes, 4);
      return;
    case kSprTypeDouble:
      WriteU32(archive, type);
      win::PutF64LE(bytes, value->payload.f64);
      archive->Write(bytes, 8);
      return;
    case kSprTypeString:
      WriteU32(archive, type);
      WriteText(archive, static_cast<const SprTextBlock*>(value->payload.ptr));
      return;
    case kSprTypeBinary:
      WriteU32(archive, type);
      WriteU32(archive, value->payload.binary.length);
      archive->Write(value->payload.binary.data, value->payload.binary.length);
      return;
    case kSprTypeArray:
    case kSprTypeRecord:
      // Arrays and records share the record code and layout. ReadValue therefore needs only the
      // record case, and an array comes back tagged as a record.
      WriteU32(archive, kSprTypeRecord);
      WriteRecord(archive, value);
      return;
    default:
      // Types with no stored form, such as objects, stop here before their type code is written.
      SprRaiseError(SprErrTypeMismatch);
  }
}

// Holds a value read so far; releases it when a later read fails.
class ReadValueGuard {
 public:
  // Starting as empty makes the destructor valid even if the read fails before it stores anything.
  ReadValueGuard() : value_(SprEmptyValue) {}
  ~ReadValueGuard() { SprValueRelease(&value_); }
  ReadValueGuard(const ReadValueGuard&) = delete;
  ReadValueGuard& operator=(const ReadValueGuard&) = delete;
  SprValue* Get() { return &value_; }

 private:
  SprValue value_;
};

void ReadValue(SprArchive* archive, SprValue* value, uint32_t depth);

void ReadRecord(SprArchive* archive, SprValue* value, uint32_t depth) {
  // The outermost value has depth 0 and each nested one adds 1. Only records are tested, since
  // only they recurse, and this keeps deeply nested input from exhausting the stack.
  if (depth >= kSprArchiveMaxDepth) ThrowBadFormat();
  // The value becomes a valid empty record before any member is read, so that whoever holds it can
  // release the members gathered so far when a later read throws.
  SprArrayInit(&value->payload);
  value->tag = kSprOwnedRecordTag;
  // A member takes at least its key's and its value's type codes.
  const uint32_t count = ReadCount(archive, 8);
  for (uint32_t i = 0; i < count; ++i) {
    ReadValueGuard key;
    ReadValue(archive, key.Get(), depth + 1);
    const uint32_t keyType = SprTypeOf(key.Get()->tag);
    // Keys are limited to longs and strings; any other type in key position makes the archive
    // invalid.
    if (keyType != kSprTypeLong && keyType != kSprTypeString) ThrowBadFormat();
    ReadValueGuard member;
    ReadValue(archive, member.Get(), depth + 1);
    // The member is complete before its slot is requested, so a failed read leaves no half-filled
    // slot in the record.
    SprValueMoveInto(SprArraySlotFor(value, key.Get()), member.Get());
  }
}

// In the scalar cases the tag is set after the payload has been read. If Read throws, the value
// keeps its earlier tag and its release does not act on a partial payload.
void ReadValue(SprArchive* archive, SprValue* value, uint32_t depth) {
  const uint32_t type = ReadU32(archive);
  uint8_t bytes[8];
  switch (type) {
    case kSprTypeEmpty:
      value->tag = kSprEmptyTag;
      return;
    case kSprTypeBoolean:
    case kSprTypeByte:
      archive->Read(&value->payload.u8, 1);
      value->tag = SprValueTypeTable[type];
      return;
    case kSprTypeShort:
      archive->Read(bytes, 2);
      value->payload.i16 = win::ReadI16LE(bytes);
      value->tag = kSprShortTag;
      return;
    case kSprTypeLong:
      archive->Read(bytes, 4);
      value->payload.i32 = win::ReadI32LE(bytes);
      value->tag = kSprLongTag;
      return;
    case kSprTypeSingle:
      archive->Read(bytes, 4);
      value->payload.f32 = std::bit_cast<float>(win::ReadU32LE(bytes));
      value->tag = kSprSingleTag;
      return;
    case kSprTypeDouble:
      archive->Read(bytes, 8);
      value->payload.f64 = win::ReadF64LE(bytes);
      value->tag = kSprDoubleTag;
      return;
    case kSprTypeString: {
      const uint32_t units = ReadCount(archive, 2);
      std::vector<uint8_t> data(size_t{units} * 2);
      archive->Read(data.data(), static_cast<uint32_t>(data.size()));
      // The block is allocated only after the bytes have arrived, so a failed read has no block to
      // leak. The extra unit is for the NUL, which count includes: 3 stored units give a count of
      // 4.
      SprTextBlock* block = SprStringAlloc(units + 1);
      for (uint32_t i = 0; i < units; ++i) block->units[i] = win::ReadU16LE(&data[size_t{i} * 2]);
      block->units[units] = 0;
      value->payload.ptr = block;
      value->tag = kSprOwnedStringTag;
      return;
    }
    case kSprTypeBinary: {
      // The length is checked against the remaining bytes before the vector is sized by it, so a
      // false length cannot cause a huge allocation.
      const uint32_t length = ReadCount(archive, 1);
      std::vector<uint8_t> data(length);
      archive->Read(data.data(), length);
      SprValueFromBytes(value, data.data(), length);
      return;
    }
    case kSprTypeRecord:
      ReadRecord(archive, value, depth);
      return;
    default:
      ThrowBadFormat();
  }
}

}  // namespace

const uint8_t* SprArchiveBlockImage() {
  // "BLK" and its NUL, then the node's version 1 and a reserved word.
  static constexpr uint8_t kImage[kSprArchiveBlockImageSize] = {'B', 'L', 'K', 0, 1, 0,
                                                                0,   0,   0,   0, 0, 0};
  return kImage;
}

void SprValueArchive::AddBlockNode() {
  uint8_t* node = Reserve(kSprArchiveBlockNodeSize);
  // Null means that the archive is only measuring: the node's size has been counted and there is
  // nowhere to put its bytes.
  if (!node) return;
  std::memcpy(node, SprArchiveBlockImage(), kSprArchiveBlockImageSize);
  win::PutU32LE(node + kSprArchiveBlockImageSize, 1);
}

void SprValueArchive::Write(const void* data, uint32_t size) {
  uint8_t* target = Reserve(size);
  // A size of 0 skips the copy, because memcpy needs valid pointers even for no bytes.
  if (target && size) std::memcpy(target, data, size);
}

void SprValueArchive::Read(void*, uint32_t) { ThrowBadFormat(); }

uint8_t* SprCountingArchive::Reserve(uint32_t n) {
  // Tested before adding, so the 32-bit total cannot wrap to a small size that a caller would then
  // allocate.
  if (n > UINT32_MAX - size_) ThrowBadFormat();
  size_ += n;
  return nullptr;
}

uint8_t* SprBufferWriteArchive::Reserve(uint32_t n) {
  // Compared with what is left, so that no count wraps: a request larger
  // than the whole buffer is refused as one larger than the rest.
  if (n > size_ - used_) ThrowBadFormat();
  // Without a buffer the space is still counted and limited, but the null return makes Write skip
  // its copy.
  uint8_t* at = buffer_ ? buffer_ + used_ : nullptr;
  used_ += n;
  return at;
}

void SprBufferReadArchive::Write(const void*, uint32_t) { ThrowBadFormat(); }

void SprBufferReadArchive::Read(void* data, uint32_t size) {
  // The used part never exceeds the size, so the subtraction cannot wrap. With 10 bytes of which 6
  // are used, a request for 4 passes and one for 5 is refused.
  if (size > size_ - used_) ThrowBadFormat();
  if (size) std::memcpy(data, bytes_ + used_, size);
  used_ += size;
}

void SprArchiveWriteValue(SprArchive* archive, const SprValue* value) {
  WriteValue(archive, value);
}

void SprArchiveReadDefault(SprArchive* archive, SprValue* value) {
  // Reading into a guarded value first leaves the caller's value untouched when the archive turns
  // out to be bad.
  ReadValueGuard read;
  ReadValue(archive, read.Get(), 0);
  SprValueMoveInto(value, read.Get());
}

void SprArchiveReadValue(SprArchive* archive, SprValue* value, SprArchiveReadRoutine routine) {
  // The old content goes before the routine runs, so it is lost even if the routine then fails.
  SprValueRelease(value);
  routine(archive, value);
}
