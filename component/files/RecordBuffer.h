// The document file's record buffer: records of the document's elements
// are assembled in it and handed to a stream element in one transfer, or
// read from the element in one transfer and taken apart value by value.
// Integers go most significant byte first unless the accessor says LE.
//
// It holds what the page records need. The buffer never grows past its
// capacity when writing: a value that would pass it throws std::bad_alloc.
// Not built yet: waits for document files, which complete it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bwvda/VdaData.h"

// An element of a document file read or written in order: each transfer
// starts where the previous one ended.
struct StreamElement {
  HVDAELEM element = nullptr;
  int32_t position = 0;
};

class RecordBuffer {
 public:
  static constexpr uint32_t kCapacity = 6500;

  RecordBuffer();

  void PutU8(uint8_t value);
  void PutU16(uint16_t value);
  void PutU16LE(uint16_t value);
  void PutU32(uint32_t value);
  void PutI32(int32_t value) { PutU32(static_cast<uint32_t>(value)); }
  void PutBytes(const void* bytes, uint32_t count);

  // Hands the buffered bytes to the element and empties the buffer; the
  // bytes written. Fewer bytes taken than given raise 0x2020CCD.
  uint32_t WriteTo(StreamElement* stream);
  // Replaces the buffer's contents with up to count bytes of the element
  // (enlarging the buffer first when count passes it); the bytes read.
  uint32_t ReadFrom(StreamElement* stream, uint32_t count);

  // Readers over the bytes last read, in order; a value past the end
  // reads as 0 and leaves the cursor at the end.
  uint16_t GetU16();
  uint16_t GetU16LE();
  uint32_t GetU32();
  int32_t GetI32() { return static_cast<int32_t>(GetU32()); }
  std::u16string GetUnits(uint32_t count);

  uint32_t Length() const { return length_; }

 private:
  const uint8_t* Take(uint32_t count);

  std::vector<uint8_t> bytes_;
  uint32_t length_ = 0;
  uint32_t cursor_ = 0;
};

// The code raised when an element takes fewer bytes than it was given.
inline constexpr int32_t kMediumFullError = 0x2020CCD;
