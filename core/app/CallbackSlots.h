// The process-wide callback slots through which macros can replace some of
// the core's answers: a slot names a macro function (kind 1), or holds a
// native function of the slot's signature (kind 2), or is empty.
//
// 17 slots, empty at load; InitCallbackSlots names the default macro
// functions of slots 0 to 13 at start-up, and the declare-function natives
// of the macro library put a macro's own function in their place. An index
// outside 0..16 names no slot (setting it does nothing, invoking it answers
// as an empty slot).
//
// The invokers take the slot, the result and the slot's arguments: kind 1
// runs the named macro function through the run time with the arguments as
// macro arguments (texts as wide strings, values by reference; its errors
// pass to the caller) and answers the run's answer; kind 2 calls the native
// function with the result and the raw arguments and answers its answer.
// An empty slot, or a native function of another signature, calls nothing
// and answers -2.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr int kCallbackSlotCount = 17;
inline constexpr int kEmptyCallbackSlot = -2;
// Slots 0 to 13 have default macro functions.
inline constexpr int kDefaultCallbackSlots = 14;

enum class CallbackKind : uint16_t { Empty = 0, MacroName = 1, Native = 2 };

// The native functions, by the arguments after the result.
using CallbackNoArgs = int (*)(shared::ScriptValue* result);
using CallbackValues2 = int (*)(shared::ScriptValue* result, shared::ScriptValue* first, shared::ScriptValue* second);
using CallbackLong = int (*)(shared::ScriptValue* result, int32_t number);
using CallbackText = int (*)(shared::ScriptValue* result, const char16_t* text);
using CallbackLongText = int (*)(shared::ScriptValue* result, int32_t number, const char16_t* text);
using CallbackTextShort = int (*)(shared::ScriptValue* result, const char16_t* text, int16_t number);
using CallbackTextValue = int (*)(shared::ScriptValue* result, const char16_t* text, shared::ScriptValue* value);
using CallbackLongBoolObject = int (*)(shared::ScriptValue* result, int32_t number, bool flag,
                                       IScriptObject* object);
using CallbackTextTextValue = int (*)(shared::ScriptValue* result, const char16_t* first,
                                      const char16_t* second, shared::ScriptValue* value);
using CallbackValues3 = int (*)(shared::ScriptValue* result, shared::ScriptValue* first, shared::ScriptValue* second,
                                shared::ScriptValue* third);
using CallbackFunction =
    std::variant<std::monostate, CallbackNoArgs, CallbackValues2, CallbackLong, CallbackText,
                 CallbackLongText, CallbackTextShort, CallbackTextValue, CallbackLongBoolObject,
                 CallbackTextTextValue, CallbackValues3>;

struct CallbackSlot {
  CallbackKind kind = CallbackKind::Empty;
  std::unique_ptr<char16_t[]> name;  // kind 1: the macro function's name
  CallbackFunction function;         // kind 2
};

// The default macro function of slots 0 to 13 (null for any other slot).
const char16_t* DefaultCallbackName(int16_t index);
// Names the default macro function in slots 0 to 13.
void InitCallbackSlots();
// Clears the slot, then keeps a copy of the name (kind 1).
void SetCallbackSlotName(int16_t index, const char16_t* name);
// Clears the slot, then keeps the function (kind 2).
void SetCallbackSlotFunction(int16_t index, CallbackFunction function);
// Frees a kind 1 name and empties the slot.
void ClearCallbackSlot(int16_t index);
// The slot when it is not empty, else null.
const CallbackSlot* GetCallback(int16_t index);
// Empties every slot, freeing the names (when the application ends).
void ResetCallbacks();

// The invokers, by the arguments after the result.
int InvokeCallbackSlot(int16_t index, shared::ScriptValue* result);
int InvokeCallbackSlot(int16_t index, shared::ScriptValue* result, shared::ScriptValue* first,
                       shared::ScriptValue* second);
int InvokeCallbackSlot(int16_t index, shared::ScriptValue* result, int32_t number);
int InvokeCallbackSlot(int16_t index, shared::ScriptValue* result, const char16_t* text);
int InvokeCallbackSlot(int16_t index, shared::ScriptValue* result, int32_t number, const char16_t* text);
int InvokeCallbackSlot(int16_t index, shared::ScriptValue* result, const char16_t* text, int16_t number);
int InvokeCallbackSlot(int16_t index, shared::ScriptValue* result, const char16_t* text,
                       shared::ScriptValue* value);
int InvokeCallbackSlot(int16_t index, shared::ScriptValue* result, int32_t number, bool flag,
                       IScriptObject* object);
int InvokeCallbackSlot(int16_t index, shared::ScriptValue* result, const char16_t* first,
                       const char16_t* second, shared::ScriptValue* value);
int InvokeCallbackSlot(int16_t index, shared::ScriptValue* result, shared::ScriptValue* first, shared::ScriptValue* second,
                       shared::ScriptValue* third);

}  // namespace core
