// Dialog 122 "ﾄﾚｰｽ", the modeless tool window of the trace mode, and its
// persisted value record 22, whose field 4 is the plane the trace draws on.
// The dialog manager creates the window by id.
//
// Not built yet: waits for the dialog's template and its controls. Until
// then the window is the dialog manager's empty dialog of its id.
#pragma once

#include <cstddef>
#include <cstdint>

#include "../app/DialogValueRecord.h"

namespace core {

inline constexpr uint32_t kTraceDialogId = 122;
inline constexpr uint16_t kTraceRecordId = 22;

// Record 22: five 32-bit fields.
class CTraceValueRecord : public NumbersRecord<5> {
 public:
  static constexpr size_t kPlaneField = 4;

  CTraceValueRecord() : NumbersRecord<5>(kTraceRecordId) {}
  int32_t& Plane() { return values[kPlaneField - 1]; }
};

}  // namespace core
