// The process-wide callback slots through which the application library
// calls back into macro functions registered by name, or into native
// functions. Which slot serves which callback is the library's.
//
// 17 slots, empty at load; an index outside 0..16 names no slot (setting
// it does nothing, calling it answers as an empty slot).
#pragma once

#include <cstdint>
#include <memory>

#include "shared/ScriptValue.h"

namespace core {

inline constexpr int kCallbackSlotCount = 17;
inline constexpr int kEmptyCallbackSlot = -2;

enum class CallbackKind : uint16_t { Empty = 0, MacroName = 1, Native = 2 };

// A native callback of one value, and of a result and two values.
using CallbackFunction = int (*)(shared::ScriptValue* value);
using CallbackFunction2 = int (*)(shared::ScriptValue* result, shared::ScriptValue* first,
                                  shared::ScriptValue* second);

struct CallbackSlot {
  CallbackKind kind = CallbackKind::Empty;
  std::unique_ptr<char16_t[]> name;       // kind 1: the macro function's name
  CallbackFunction function = nullptr;    // kind 2, called with one value
  CallbackFunction2 function2 = nullptr;  // kind 2, called with a result and two values
};

// Clears the slot, then keeps a copy of the name (kind 1).
void SetCallbackName(int16_t index, const char16_t* name);
// Clears the slot, then keeps the function (kind 2).
void SetCallbackFunction(int16_t index, CallbackFunction function, CallbackFunction2 function2);
// Frees a kind 1 name and empties the slot.
void ClearCallback(int16_t index);
// The slot when it is not empty, else null.
const CallbackSlot* GetCallback(int16_t index);
// Kind 1: runs the named macro function with value as its result and no
// arguments (errors pass to the caller) and answers its answer; kind 2:
// the function's answer for value; an empty slot calls nothing and
// answers -2.
int CallCallback(int16_t index, shared::ScriptValue* value);
// Kind 1: runs the named function with first and second (by reference)
// and result; kind 2: the function with (result, first, second); an empty
// slot answers -2.
int CallCallback2(int16_t index, shared::ScriptValue* result, shared::ScriptValue* first,
                  shared::ScriptValue* second);
// Empties every slot (at unload).
void ResetCallbacks();

}  // namespace core
