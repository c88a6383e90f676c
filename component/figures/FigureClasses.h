// The record storage the figure classes build on: a record held inside the
// object, or one allocated to the size asked.
#pragma once

#include <cstdint>
#include <vector>

#include "figures/FigureObject.h"

// A record held inside the object.
template <uint32_t Capacity>
class CInlineRecordFigure : public CFigureObject {
 public:
  static constexpr uint32_t kCapacity = Capacity;
  uint8_t* GetRecord() override { return record_; }
  using CFigureObject::GetRecord;
  // The inline record holds any record up to its capacity.
  bool ReserveRecord(int32_t length, int) override {
    return length >= 0 && static_cast<uint32_t>(length) <= Capacity;
  }

 private:
  uint8_t record_[Capacity] = {};
};

inline constexpr uint32_t kSimpleRecordCapacity = 6500;
inline constexpr uint32_t kCompositeRecordCapacity = 28000;

// A record allocated to the size asked of ReserveRecord; null until then.
class CAllocatedRecordFigure : public CFigureObject {
 public:
  uint8_t* GetRecord() override { return record_.empty() ? nullptr : record_.data(); }
  using CFigureObject::GetRecord;
  // Bit 0 of exact asks for exactly length bytes; otherwise the record only
  // grows. Refuses a negative length or one above 28000 bytes.
  bool ReserveRecord(int32_t length, int exact) override;

 private:
  std::vector<uint8_t> record_;
};
