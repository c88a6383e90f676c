// Small helpers that several parts of the component share: byte order of the
// document file's record stream, a cursor over a byte buffer, the
// stored-value comparison, and two scope guards.
#pragma once

#include <cstddef>
#include <cstdint>

#include "files/AutoBackup.h"
#include "bwpre/Errors.h"
#include "shared/ByteOrder.h"
#include "zidu/Exceptions.h"

inline void WriteUInt32BigEndian(uint8_t* destination, uint32_t value) {
  shared::PutU32BE(destination, value);
}
inline void ReadUInt32BigEndian(uint32_t* value, const uint8_t* source) {
  *value = shared::ReadU32BE(source);
}
inline void WriteUInt32LittleEndian(uint8_t* destination, uint32_t value) {
  shared::PutU32LE(destination, value);
}
inline void ReadUInt32LittleEndian(uint32_t* value, const uint8_t* source) {
  *value = shared::ReadU32LE(source);
}

// A little-endian cursor over a buffer of known size. The buffers come from
// files, so every access is bounded: a read or write that does not fit in
// what is left answers false and leaves the value, the buffer and the
// cursor as they were.
class ByteCursor {
 public:
  ByteCursor(uint8_t* data, size_t size) : data_(data), size_(size) {}

  bool ReadInt32(int32_t* value) {
    if (!Fits(sizeof(int32_t))) return false;
    *value = shared::ReadI32LE(data_ + offset_);
    offset_ += sizeof(int32_t);
    return true;
  }
  bool ReadInt16(int16_t* value) {
    if (!Fits(sizeof(int16_t))) return false;
    *value = shared::ReadI16LE(data_ + offset_);
    offset_ += sizeof(int16_t);
    return true;
  }
  bool WriteInt16(int16_t value) {
    if (!Fits(sizeof(int16_t))) return false;
    shared::PutI16LE(data_ + offset_, value);
    offset_ += sizeof(int16_t);
    return true;
  }
  size_t Offset() const { return offset_; }

 private:
  bool Fits(size_t bytes) const { return size_ - offset_ >= bytes; }

  uint8_t* data_;
  size_t size_;
  size_t offset_ = 0;
};

inline bool IsDifferentFromStored(const int32_t* stored, int32_t value) { return *stored != value; }

// Holds a caught class-library exception; on leaving its scope with one
// held, clears the macro run time's error state and deletes the exception.
class CaughtExceptionGuard {
 public:
  CaughtExceptionGuard() = default;
  ~CaughtExceptionGuard() {
    if (!exception_) return;
    SprClearErrorState();
    exception_->Delete();
  }
  CaughtExceptionGuard(const CaughtExceptionGuard&) = delete;
  CaughtExceptionGuard& operator=(const CaughtExceptionGuard&) = delete;

  void Hold(CException* exception) { exception_ = exception; }
  CException* Get() const { return exception_; }

 private:
  CException* exception_ = nullptr;
};

// Allows the automatic backup again when it leaves its scope, also by an
// exception; the page operations open the busy section first.
class AutoBackupGuard {
 public:
  AutoBackupGuard() = default;
  ~AutoBackupGuard() { ReleaseAutoBackup(); }
  AutoBackupGuard(const AutoBackupGuard&) = delete;
  AutoBackupGuard& operator=(const AutoBackupGuard&) = delete;
};
