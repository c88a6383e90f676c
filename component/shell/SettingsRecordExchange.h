// One pass over a settings record of the core, in either direction: "set"
// reads the record's fields into the component, "get" writes the
// component's values into the record. Each record layout is written once,
// as a list of exchanges, and serves both directions.
//
// Fields are little-endian; 16-bit fields move the low 16 bits of their
// value; a double kept as a whole number is truncated toward zero on set
// (held to the 32-bit range, NaN giving 0, so that no record value can
// overflow the conversion) and written back as a double on get.
//
// A string holder field is 8 bytes: the 32-bit pointer handle of the
// caller's CScriptString and 4 zero bytes. Set assigns the caller's holder
// to the component's (sharing a borrowed text, copying an owned one); get
// assigns the component's holder to the caller's. A slot whose handle names
// nothing is skipped in both directions.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "shared/ByteOrder.h"
#include "shared/ScriptString.h"
#include "win/PointerHandles.h"

class SettingsRecordExchange {
 public:
  enum class Direction { kGet, kSet };

  SettingsRecordExchange(uint8_t* record, Direction direction)
      : record_(record), direction_(direction) {}

  bool IsSet() const { return direction_ == Direction::kSet; }
  uint8_t* Record() const { return record_; }

  template <typename T>
  void Byte(size_t offset, T& value) {
    if (IsSet()) {
      value = static_cast<T>(record_[offset]);
    } else {
      record_[offset] = static_cast<uint8_t>(value);
    }
  }
  template <typename T>
  void Word(size_t offset, T& value) {
    if (IsSet()) {
      value = static_cast<T>(shared::ReadU16LE(record_ + offset));
    } else {
      shared::PutU16LE(record_ + offset, static_cast<uint16_t>(value));
    }
  }
  template <typename T>
  void Long(size_t offset, T& value) {
    if (IsSet()) {
      value = static_cast<T>(shared::ReadI32LE(record_ + offset));
    } else {
      shared::PutI32LE(record_ + offset, static_cast<int32_t>(value));
    }
  }
  void Real(size_t offset, double& value) {
    if (IsSet()) {
      value = shared::ReadF64LE(record_ + offset);
    } else {
      shared::PutF64LE(record_ + offset, value);
    }
  }
  void TruncatedReal(size_t offset, int32_t& value) {
    if (IsSet()) {
      value = TruncateToLong(shared::ReadF64LE(record_ + offset));
    } else {
      shared::PutF64LE(record_ + offset, value);
    }
  }
  static int32_t TruncateToLong(double real) {
    if (std::isnan(real)) return 0;
    constexpr double kMin = std::numeric_limits<int32_t>::min();
    constexpr double kMax = std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(std::clamp(std::trunc(real), kMin, kMax));
  }
  template <size_t N>
  void Bytes(size_t offset, std::array<uint8_t, N>& value) {
    Bytes(offset, value.data(), N);
  }
  void Bytes(size_t offset, uint8_t* value, size_t count) {
    for (size_t i = 0; i < count; ++i) Byte(offset + i, value[i]);
  }
  void StringHolder(size_t offset, shared::CScriptString& value) {
    auto* holder = static_cast<shared::CScriptString*>(
        BwPointerFromHandle(shared::ReadU32LE(record_ + offset)));
    if (!holder) return;
    if (IsSet()) {
      value.Assign(*holder);
    } else {
      holder->Assign(value);
    }
  }

 private:
  uint8_t* record_;
  Direction direction_;
};
