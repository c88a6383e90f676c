// CRecordBuffer: the document files' record buffer. A record is assembled
// in it and handed to a stream element in one transfer, or read from the
// element in one transfer and then taken apart field by field. Each put and
// get family has a byte order: the native document's records are
// big-endian (the unmarked names), the older formats' little-endian (LE);
// a double is stored as its eight bytes in memory order (little-endian) by
// both.
//
// Writing: Reserve, then the puts; a put that would pass the reserved
// capacity throws the framework's memory exception before it stores
// anything. Reading: ReadFrom a whole record, then the gets; a get past the
// bytes read answers 0 (and an empty text) and leaves the cursor at the
// end, so a short or damaged record never reads outside the buffer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "bwvda/VdaContainer.h"

class CRecordBuffer {
 public:
  // The size the document files' readers and writers reserve.
  static constexpr uint32_t kDocumentCapacity = 6500;

  CRecordBuffer() = default;
  CRecordBuffer(const CRecordBuffer&) = delete;
  CRecordBuffer& operator=(const CRecordBuffer&) = delete;

  // A new empty buffer of len bytes (the old one freed); the cursor at its
  // start.
  uint8_t* Reserve(uint32_t len);

  void PutU8(uint8_t value);
  void PutU16(uint16_t value);
  void PutI16(int16_t value) { PutU16(static_cast<uint16_t>(value)); }
  void PutU32(uint32_t value);
  void PutI32(int32_t value) { PutU32(static_cast<uint32_t>(value)); }
  void PutU32Pair(uint32_t first, uint32_t second);
  // Four 32-bit values: left, top, right, bottom.
  void PutRect(const int32_t (&values)[4]);
  void PutDouble(double value);
  void PutBytes(const void* bytes, uint32_t count);
  // count UTF-16 units; units past the text's end are written 0.
  void PutUnits(std::u16string_view text, uint32_t count);
  void PutU16LE(uint16_t value);
  void PutU32LE(uint32_t value);

  uint8_t GetU8();
  uint16_t GetU16();
  int16_t GetI16() { return static_cast<int16_t>(GetU16()); }
  uint32_t GetU32();
  int32_t GetI32() { return static_cast<int32_t>(GetU32()); }
  void GetRect(int32_t (&values)[4]);
  double GetDouble();
  // count bytes into target (zeros past the bytes read).
  void GetBytes(void* target, uint32_t count);
  // count units, cut at the first NUL.
  std::u16string GetUnits(uint32_t count);
  uint16_t GetU16LE();
  uint32_t GetU32LE();
  // Moves the cursor on by count bytes (at most to the end).
  void Skip(uint32_t count);

  // Writes the bytes put so far at the stream's position and empties the
  // buffer for the next record; the count. A failing library call raises
  // its translated error, fewer bytes taken than given raise 0x2020CCD.
  uint32_t WriteTo(VdaHandle stream);
  // Reads len bytes at the stream's position into the buffer (a new one
  // when len passes the capacity); len when all came, else 0. The cursor
  // goes to the buffer's start.
  uint32_t ReadFrom(VdaHandle stream, uint32_t len);

  uint32_t Length() const { return length_; }
  uint32_t Capacity() const { return capacity_; }
  const uint8_t* Data() const { return buffer_.get(); }

 private:
  uint8_t* Place(uint32_t count);
  const uint8_t* Take(uint32_t count);

  uint32_t capacity_ = 0;
  uint32_t length_ = 0;
  uint32_t cursor_ = 0;
  std::unique_ptr<uint8_t[]> buffer_;
};

// The code raised when a stream takes fewer bytes than it was given.
inline constexpr int32_t kMediumFullError = 0x2020CCD;
