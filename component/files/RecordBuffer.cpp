#include "files/RecordBuffer.h"

#include <cstring>
#include <new>

#include "shared/ByteOrder.h"
#include "shared/DocumentError.h"

namespace {
constexpr uint32_t kU16Bytes = 2;
constexpr uint32_t kU32Bytes = 4;
}  // namespace

RecordBuffer::RecordBuffer() : bytes_(kCapacity) {}

void RecordBuffer::PutBytes(const void* bytes, uint32_t count) {
  if (count > bytes_.size() - length_) throw std::bad_alloc();
  std::memcpy(bytes_.data() + length_, bytes, count);
  length_ += count;
}

void RecordBuffer::PutU8(uint8_t value) { PutBytes(&value, 1); }

void RecordBuffer::PutU16(uint16_t value) {
  uint8_t b[kU16Bytes];
  shared::PutU16BE(b, value);
  PutBytes(b, sizeof b);
}

void RecordBuffer::PutU16LE(uint16_t value) {
  uint8_t b[kU16Bytes];
  shared::PutU16LE(b, value);
  PutBytes(b, sizeof b);
}

void RecordBuffer::PutU32(uint32_t value) {
  uint8_t b[kU32Bytes];
  shared::PutU32BE(b, value);
  PutBytes(b, sizeof b);
}

uint32_t RecordBuffer::WriteTo(StreamElement* stream) {
  const int32_t written = VdaWriteElementBytes(stream->element, stream->position, bytes_.data(),
                                               static_cast<int32_t>(length_));
  if (written > 0) stream->position += written;
  const uint32_t given = length_;
  length_ = 0;
  cursor_ = 0;
  if (written < 0 || static_cast<uint32_t>(written) < given) ThrowDocumentError(kMediumFullError);
  return given;
}

uint32_t RecordBuffer::ReadFrom(StreamElement* stream, uint32_t count) {
  if (count > bytes_.size()) bytes_.resize(count);
  const int32_t read = VdaReadElementBytes(stream->element, stream->position, bytes_.data(),
                                           static_cast<int32_t>(count));
  length_ = read > 0 ? static_cast<uint32_t>(read) : 0;
  cursor_ = 0;
  stream->position += static_cast<int32_t>(length_);
  return length_;
}

const uint8_t* RecordBuffer::Take(uint32_t count) {
  if (count > length_ - cursor_) {
    cursor_ = length_;
    return nullptr;
  }
  const uint8_t* at = bytes_.data() + cursor_;
  cursor_ += count;
  return at;
}

uint16_t RecordBuffer::GetU16() {
  const uint8_t* at = Take(kU16Bytes);
  return at ? shared::ReadU16BE(at) : 0;
}

uint16_t RecordBuffer::GetU16LE() {
  const uint8_t* at = Take(kU16Bytes);
  return at ? shared::ReadU16LE(at) : 0;
}

uint32_t RecordBuffer::GetU32() {
  const uint8_t* at = Take(kU32Bytes);
  return at ? shared::ReadU32BE(at) : 0;
}

std::u16string RecordBuffer::GetUnits(uint32_t count) {
  std::u16string units;
  units.reserve(count);
  for (uint32_t i = 0; i < count; ++i) units.push_back(static_cast<char16_t>(GetU16()));
  return units;
}
