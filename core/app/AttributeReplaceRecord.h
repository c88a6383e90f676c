// The persisted values of the attribute-replace dialogs: dialog value
// record 203 ("Dravik\11.0\USER\Dialog2\203"), eighteen fields exchanged by
// index: 1 to 8 and 13 to 16 are 16-bit values, 9 and 10 decimals (8-byte
// values), 11 and 12 32-bit values, 17 and 18 texts. The defaults are the
// record's descriptor (core/app/resources/D11COM.rc).
#pragma once

#include <array>
#include <cstdint>

#include "DialogValueRecord.h"
#include "zidu/ZString.h"

namespace core {

inline constexpr uint16_t kAttributeReplaceRecordId = 203;

class AttributeReplaceRecord : public DialogValueRecord {
 public:
  AttributeReplaceRecord() : DialogValueRecord(kAttributeReplaceRecordId) {}

  // Fields 1 to 8, then 13 to 16.
  std::array<int16_t, 12> shorts{};
  std::array<double, 2> decimals{};  // fields 9, 10
  std::array<int32_t, 2> longs{};    // fields 11, 12
  std::array<CString, 2> texts;      // fields 17, 18

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override;
};

}  // namespace core
