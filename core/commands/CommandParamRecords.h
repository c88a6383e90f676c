// The persisted records of the parts and reference-figure dialogs and
// commands, and the parts codes of the old-macro settings interface that
// read and write them.
//
// Each record's fields, types and defaults come from its field list
// resource (ProfileRecord.h); CommandParamRecord holds the numbers (16-bit
// fields widened) and texts by field index. A record whose registry key
// does not exist yet loads its defaults.
#pragma once

#include <array>
#include <cstdint>

#include "../app/DialogValueRecord.h"
#include "shared/ScriptValue.h"
#include "zidu/ZString.h"

namespace core {

// The records by id.
inline constexpr uint16_t kPartsPaletteRecord = 72;
inline constexpr uint16_t kPartsPlacementRecord = 83;
inline constexpr uint16_t kPartsRegistrationRecord = 98;
inline constexpr uint16_t kRefFigurePlacementRecord = 107;
inline constexpr uint16_t kRefFigureRegistrationRecord = 108;
inline constexpr uint16_t kRefFigurePaletteRecord = 109;
inline constexpr uint16_t kMeasurePaletteRecord = 126;
inline constexpr uint16_t kFigureRegistrationRecord = 143;
inline constexpr uint16_t kPartsDialogRecord = 149;
inline constexpr uint16_t kRefFigureListRecord = 152;
inline constexpr uint16_t kCommand2728Record = 160;

class CommandParamRecord : public DialogValueRecord {
 public:
  static constexpr uint16_t kMostFields = 8;
  explicit CommandParamRecord(uint16_t id) : DialogValueRecord(id) {}

  // Field index (from 1) of a number or text field; another index reads
  // as 0 or empty and is not kept.
  int32_t Number(uint16_t index) const;
  void SetNumber(uint16_t index, int32_t value);
  const CString& Text(uint16_t index) const;
  void SetText(uint16_t index, const CString& text);

 protected:
  void ExchangeField(uint16_t index, uint16_t type, int direction) override;

 private:
  std::array<int32_t, kMostFields> numbers_{};
  std::array<CString, kMostFields> texts_{};
};

// The old-macro interface's parts codes (1, 2, 16-18, 24-28, 34, 60, 65
// and the measure method 33) on value, read or written in place.
bool IsPartsOldMacroCode(int32_t code);
void PartsOldMacroCodes(int32_t code, shared::ScriptValue& value);

// Stores the parts palette's display kind (1 or 2, record 72) and the
// parts view style (0 to 3, record 83); nothing for other values.
void SetPartsPaletteView(int16_t kind, int32_t style);
// Record 126 field 1 := value.
void SetMeasureMethod(int32_t value);

}  // namespace core
