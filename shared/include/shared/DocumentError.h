// Raising the drawing component's errors through the macro run time.
//
// Every error of the component leaves as the run time's exception
// (CSprException): RaiseDocumentError records the code in the run time's
// error record (help file "DRAV_ERR.HLP" found through the module, help
// context code + 0x30000, flags 0x60000, result E_UNEXPECTED, empty
// description) and ThrowDocumentError records and throws it.
#pragma once

#include <cstdint>

#include "shared/DocumentErrorCode.h"

// The component's "not connected / internal step failed" error.
inline constexpr shared::DocumentErrorCode kErrNotConnected = 0x20209B9;
// The flags every component error is recorded with.
inline constexpr uint32_t kDocumentErrorFlags = 0x60000;

// Records code as the run time's pending error; does not leave the caller.
// A code at or below 0 records kErrNotConnected: throwing after it must not
// raise whatever stale error the run time happens to hold.
void RaiseDocumentError(int32_t code);
// Records code and throws it; never returns.
[[noreturn]] void ThrowDocumentError(shared::DocumentErrorCode code);
