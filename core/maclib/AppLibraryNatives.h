// The application library's table of macro-callable functions (the APLIB_
// natives), which the run time finds by name through the library object's
// interface part (BWAppLib.h).
//
// Not built yet: waits for the library's native families; the table holds
// only the natives through which the start-up macros name a macro function
// of their own for one of the core's callback slots (CallbackSlots.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "shared/NameTable.h"

namespace core {

const shared::DeziClassDescriptor& AppLibraryDescriptor();

// A declare-function native and the callback slot it fills. Each takes the
// name of a macro function (a required string), empties the slot (freeing
// the name it held) and keeps a copy of the new name there; it declares no
// result.
struct DeclareFunctionNative {
  std::u16string_view name;
  int16_t slot;
};
// The declare-function natives, in table order.
std::span<const DeclareFunctionNative> DeclareFunctionNatives();

}  // namespace core
