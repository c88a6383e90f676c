/*
 * Keeps one record in a heap block whose capacity_, length_ and cursor_ are shared by writing and
 * reading. The put methods pass through Place, which checks the room and advances length_ and
 * cursor_ together. Reads go through Take, which moves cursor_ alone and answers null once the
 * record is exhausted; the typed gets turn that null into zero. Both directions need the block in
 * place first: Reserve before the puts, ReadFrom before the gets.
 */
#include "files/RecordBuffer.h"

#include <algorithm>
#include <cstring>

#include "bwvda/VdaStorage.h"
#include "files/DocFileLayer.h"
#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"
#include "zidu/Exceptions.h"

namespace {
constexpr uint32_t kU16Bytes = 2;
constexpr uint32_t kU32Bytes = 4;
constexpr uint32_t kDoubleBytes = 8;
constexpr size_t kRectValues = 4;
}  // namespace

// The counters are zeroed before the allocation, so if it throws the object is left empty and
// consistent. A length of 0 allocates nothing and returns null.
uint8_t* CRecordBuffer::Reserve(uint32_t len) {
  buffer_.reset();
  capacity_ = 0;
  length_ = 0;
  cursor_ = 0;
  if (len) buffer_ = std::make_unique<uint8_t[]>(len);
  capacity_ = len;
  return buffer_.get();
}

uint8_t* CRecordBuffer::Place(uint32_t count) {
  // Comparing with the room left avoids the overflow that length_ + count could have. With
  // capacity 6500 and length 6498, a PutU32 asks for 4 bytes, finds 2 and throws with the counters
  // unchanged.
  if (count > capacity_ - length_) AfxThrowMemoryException();
  uint8_t* at = buffer_.get() + cursor_;
  length_ += count;
  cursor_ += count;
  return at;
}

void CRecordBuffer::PutBytes(const void* bytes, uint32_t count) {
  uint8_t* at = Place(count);
  if (count) std::memcpy(at, bytes, count);
}

void CRecordBuffer::PutU8(uint8_t value) { *Place(1) = value; }
void CRecordBuffer::PutU16(uint16_t value) { shared::PutU16BE(Place(kU16Bytes), value); }
void CRecordBuffer::PutU32(uint32_t value) { shared::PutU32BE(Place(kU32Bytes), value); }
void CRecordBuffer::PutU16LE(uint16_t value) { shared::PutU16LE(Place(kU16Bytes), value); }
void CRecordBuffer::PutU32LE(uint32_t value) { shared::PutU32LE(Place(kU32Bytes), value); }

void CRecordBuffer::PutU32Pair(uint32_t first, uint32_t second) {
  PutU32(first);
  PutU32(second);
}

void CRecordBuffer::PutRect(const int32_t (&values)[4]) {
  for (int32_t v : values) PutI32(v);
}

void CRecordBuffer::PutDouble(double value) { shared::PutF64LE(Place(kDoubleBytes), value); }

void CRecordBuffer::PutUnits(std::u16string_view text, uint32_t count) {
  // Exactly count units are stored, so the field has a fixed width: longer text is cut, and text
  // that fills it gets no closing zero.
  for (uint32_t i = 0; i < count; ++i) PutU16(i < text.size() ? text[i] : 0);
}

const uint8_t* CRecordBuffer::Take(uint32_t count) {
  // With 6 bytes read and the cursor at 4, a GetU32 fails and moves the cursor to 6, so later
  // non-empty gets fail too instead of picking up the 2 leftover bytes.
  if (count > length_ - std::min(cursor_, length_)) {
    cursor_ = length_;
    return nullptr;
  }
  const uint8_t* at = buffer_.get() + cursor_;
  cursor_ += count;
  return at;
}

uint8_t CRecordBuffer::GetU8() {
  const uint8_t* at = Take(1);
  return at ? *at : 0;
}

uint16_t CRecordBuffer::GetU16() {
  const uint8_t* at = Take(kU16Bytes);
  return at ? shared::ReadU16BE(at) : 0;
}

uint32_t CRecordBuffer::GetU32() {
  const uint8_t* at = Take(kU32Bytes);
  return at ? shared::ReadU32BE(at) : 0;
}

uint16_t CRecordBuffer::GetU16LE() {
  const uint8_t* at = Take(kU16Bytes);
  return at ? shared::ReadU16LE(at) : 0;
}

uint32_t CRecordBuffer::GetU32LE() {
  const uint8_t* at = Take(kU32Bytes);
  return at ? shared::ReadU32LE(at) : 0;
}

void CRecordBuffer::GetRect(int32_t (&values)[4]) {
  for (size_t i = 0; i < kRectValues; ++i) values[i] = GetI32();
}

double CRecordBuffer::GetDouble() {
  const uint8_t* at = Take(kDoubleBytes);
  return at ? shared::ReadF64LE(at) : 0.0;
}

void CRecordBuffer::GetBytes(void* target, uint32_t count) {
  const uint8_t* at = Take(count);
  if (at) {
    std::memcpy(target, at, count);
  } else if (count) {
    std::memset(target, 0, count);
  }
}

std::u16string CRecordBuffer::GetUnits(uint32_t count) {
  std::u16string text;
  bool ended = false;
  // The loop goes on after a zero unit so that the cursor passes the whole field: for count 4 and
  // the units A, 0, B, 0 the text is "A" and 8 bytes are consumed.
  for (uint32_t i = 0; i < count; ++i) {
    const char16_t unit = static_cast<char16_t>(GetU16());
    if (!unit) ended = true;
    if (!ended) text.push_back(unit);
  }
  return text;
}

void CRecordBuffer::Skip(uint32_t count) { cursor_ += std::min(count, length_ - cursor_); }

uint32_t CRecordBuffer::WriteTo(VdaHandle stream) {
  uint32_t written = 0;
  ThrowIfFailedResult(VdaOrd80(stream, buffer_.get(), length_, kVdaTransferAtPosition, &written));
  // The count is saved and the buffer emptied before the short-write check, so that error leaves
  // it empty, while a failing call above throws with the record still held.
  const uint32_t given = length_;
  length_ = 0;
  cursor_ = 0;
  if (written < given) ThrowDocumentError(kMediumFullError);
  return written;
}

uint32_t CRecordBuffer::ReadFrom(VdaHandle stream, uint32_t len) {
  if (len > capacity_) Reserve(len);
  cursor_ = 0;
  uint32_t read = 0;
  ThrowIfFailedResult(VdaOrd78(stream, buffer_.get(), len, kVdaTransferAtPosition, &read));
  if (read != len) return 0;
  // Set only after a full read, since the gets take length_ as their limit.
  length_ = len;
  return len;
}
