// The run time's archive of values: a value written with
// SprArchiveWriteValue is rebuilt by SprArchiveReadValue, so that a record
// can be kept as bytes (a registry value, a file) and read back.
//
// Choices of this run time:
// - The form (little-endian): u32 type code, then by type: empty nothing;
//   boolean and byte one byte; short i16; long i32; single and double their
//   IEEE bits (4 and 8 bytes); string u32 unit count (without the NUL) and
//   the UTF-16 units; binary u32 length and the bytes; record (and array)
//   u32 member count, then per member its key (a long or a string value in
//   this form) and its value. A by-reference value is written as the value it
//   refers to.
// - Objects, interfaces and call objects cannot be kept: writing one raises
//   the type-mismatch error.
// - Reading past the end of the bytes, an unknown type code, a count larger
//   than the bytes left or records nested deeper than kSprArchiveMaxDepth
//   raise the class library's dispatch exception with the code 0x800A0141
//   (the run time's "bad file format", 321).
#pragma once

#include <cstdint>

#include "bwpre/Value.h"

inline constexpr uint32_t kSprArchiveBadFormat = 0x800A0141;
inline constexpr uint32_t kSprArchiveMaxDepth = 64;

// Where an archive's bytes go or come from.
class SprArchive {
 public:
  virtual ~SprArchive() = default;
  virtual void Write(const void* data, uint32_t size) = 0;
  virtual void Read(void* data, uint32_t size) = 0;
  // Bytes that a read can still take (0 for an archive being written).
  virtual uint32_t Remaining() const = 0;
};

// The bytes of a block node that the value writers put before a block of
// their own: this run time's 12-byte image, which AddBlockNode follows with
// the 32-bit word 1 (little-endian).
inline constexpr uint32_t kSprArchiveBlockImageSize = 12;
inline constexpr uint32_t kSprArchiveBlockNodeSize = 16;
const uint8_t* SprArchiveBlockImage();

// An archive being written that value writers may also fill in place: the
// counting archive of a first pass and the bounded archive of the second.
class SprValueArchive : public SprArchive {
 public:
  // Takes the next n bytes: where they are to be written, or null for an
  // archive that only counts. More bytes than are left raise the archive's
  // overflow (the bad-format exception) and take nothing.
  virtual uint8_t* Reserve(uint32_t n) = 0;
  // Reserves 16 bytes and writes a block node into them: the block image
  // and the word 1.
  void AddBlockNode();
  void Write(const void* data, uint32_t size) override;
  void Read(void*, uint32_t) override;
  uint32_t Remaining() const override { return 0; }
};

// Counts the bytes written, keeps none.
class SprCountingArchive final : public SprValueArchive {
 public:
  uint8_t* Reserve(uint32_t n) override;
  uint32_t Size() const { return size_; }

 private:
  uint32_t size_ = 0;
};

// Writes into a buffer of a fixed size (the size a counting pass found);
// writing or reserving past its end raises the bad-format exception.
class SprBufferWriteArchive final : public SprValueArchive {
 public:
  SprBufferWriteArchive(uint8_t* buffer, uint32_t size) : buffer_(buffer), size_(size) {}
  uint8_t* Reserve(uint32_t n) override;
  uint32_t Written() const { return used_; }

 private:
  uint8_t* buffer_;
  uint32_t size_;
  uint32_t used_ = 0;
};

// Reads from bytes that outlive it.
class SprBufferReadArchive final : public SprArchive {
 public:
  SprBufferReadArchive(const uint8_t* bytes, uint32_t size) : bytes_(bytes), size_(size) {}
  void Write(const void*, uint32_t) override;
  void Read(void* data, uint32_t size) override;
  uint32_t Remaining() const override { return size_ - used_; }

 private:
  const uint8_t* bytes_;
  uint32_t size_;
  uint32_t used_ = 0;
};

void SprArchiveWriteValue(SprArchive* archive, const SprValue* value);

// Reads one value into an owned value.
using SprArchiveReadRoutine = void (*)(SprArchive* archive, SprValue* value);
void SprArchiveReadDefault(SprArchive* archive, SprValue* value);
// Releases value, then fills it with routine.
void SprArchiveReadValue(SprArchive* archive, SprValue* value, SprArchiveReadRoutine routine);
