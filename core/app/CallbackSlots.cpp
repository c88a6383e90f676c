/*
 * Dispatches the core's callbacks through one process-wide table whose entries are found by index.
 * Setters fill an entry with a copied macro name or a typed function pointer, and GetCallback
 * filters out the empty ones. The public InvokeCallbackSlot overloads differ in their argument
 * lists; they pack the same values twice, as macro arguments and raw, and pass both to Invoke,
 * which uses the set that fits the entry's kind. InitCallbackSlots has to run before the default
 * names answer, and names set later replace them.
 */
#include "CallbackSlots.h"

#include <array>
#include <initializer_list>
#include <string_view>

#include "MacroCalls.h"

namespace core {

namespace {

using shared::ScriptArg;
using shared::ScriptValue;

// The position in this list is the slot number, so inserting or reordering a name moves the later
// defaults to other slots. For example, DRAV_CB_OnClickGadget is slot 4 because it stands fifth.
constexpr std::array<const char16_t*, kDefaultCallbackSlots> kDefaultNames = {
    u"DRAV_QuerySystemRegDataArray",
    u"DRAV_QueryDialogRegData",
    u"DRAV_CB_ConvertDialogName",
    u"DRAV_CB_ConvertProjectName",
    u"DRAV_CB_OnClickGadget",
    u"DRAV_CB_HelpConvertFileIDtoFileName",
    u"Drav_FontNameChange",
    u"PMR_GetFontSizeList",
    u"DRAV_CB_DisplayInformation",
    u"DRAV_CB_ExecuteMenuMacro",
    u"DRAV_GetInitialKeyAssign",
    u"DRAV_GetInitialKeyMode",
    u"DRAV_ExecuteMacro",
    u"DRAV_QuerySystemRegDataValue",
};

// A function-local static is built on first use, so the table is ready even for a caller that runs
// during static initialisation.
std::array<CallbackSlot, kCallbackSlotCount>& Slots() {
  static std::array<CallbackSlot, kCallbackSlotCount> slots;
  return slots;
}

// Both bounds are tested before the cast, since a negative index such as -1 would turn into a huge
// size_t. The setters and GetCallback all rely on this null answer for range checking.
CallbackSlot* SlotAt(int16_t index) {
  return index >= 0 && index < kCallbackSlotCount ? &Slots()[static_cast<size_t>(index)] : nullptr;
}

// One invoker: the macro function with the macro arguments, or the native
// function of type F with the raw ones.
template <class F, class... Raw>
int Invoke(int16_t index, ScriptValue* result, std::initializer_list<ScriptArg> macroArgs,
           Raw... raw) {
  const CallbackSlot* slot = GetCallback(index);
  if (!slot) return kEmptyCallbackSlot;
  // The argument list is a named local so that the array behind Pointers() lives until the macro
  // run has returned.
  if (slot->kind == CallbackKind::MacroName) {
    const MacroArgList list(macroArgs);
    return RunNamedFunctionUnguarded(slot->name.get(), result, list.Count(), list.Pointers());
  }
  // get_if answers null when the variant holds another signature, so a CallbackLong function in a
  // slot invoked with a text is not called and -2 comes back. The second test covers a stored null
  // function pointer.
  const F* function = std::get_if<F>(&slot->function);
  return function && *function ? (*function)(result, raw...) : kEmptyCallbackSlot;
}

}  // namespace

const char16_t* DefaultCallbackName(int16_t index) {
  return index >= 0 && index < kDefaultCallbackSlots ? kDefaultNames[static_cast<size_t>(index)]
                                                      : nullptr;
}

void InitCallbackSlots() {
  // Slots 14 to 16 are left as they are, while a name or function already in slots 0 to 13 is
  // replaced.
  for (int16_t i = 0; i < kDefaultCallbackSlots; ++i) SetCallbackSlotName(i, DefaultCallbackName(i));
}

void SetCallbackSlotName(int16_t index, const char16_t* name) {
  CallbackSlot* slot = SlotAt(index);
  if (!slot) return;
  // The old contents go first, so name must not point to the text this slot already holds.
  ClearCallbackSlot(index);
  // A null name is stored as an empty text and the slot still becomes kind 1, so it does not count
  // as empty afterwards.
  const std::u16string_view text = name ? name : u"";
  // make_unique zero-fills the array, and the extra element therefore stays as the terminator that
  // copy does not write.
  slot->name = std::make_unique<char16_t[]>(text.size() + 1);
  text.copy(slot->name.get(), text.size());
  slot->kind = CallbackKind::MacroName;
}

void SetCallbackSlotFunction(int16_t index, CallbackFunction function) {
  CallbackSlot* slot = SlotAt(index);
  if (!slot) return;
  ClearCallbackSlot(index);
  // Nothing checks the function here: with a null pointer or an empty variant the slot is marked
  // Native, GetCallback returns it, and Invoke is what answers -2.
  slot->function = function;
  slot->kind = CallbackKind::Native;
}

void ClearCallbackSlot(int16_t index) {
  // Assigning a fresh slot releases the old name through its unique_ptr and resets kind and
  // function together.
  if (CallbackSlot* slot = SlotAt(index)) *slot = CallbackSlot{};
}

const CallbackSlot* GetCallback(int16_t index) {
  const CallbackSlot* slot = SlotAt(index);
  return slot && slot->kind != CallbackKind::Empty ? slot : nullptr;
}

void ResetCallbacks() {
  for (CallbackSlot& slot : Slots()) slot = CallbackSlot{};
}

int InvokeCallbackSlot(int16_t index, ScriptValue* result) {
  return Invoke<CallbackNoArgs>(index, result, {});
}

int InvokeCallbackSlot(int16_t index, ScriptValue* result, ScriptValue* first,
                       ScriptValue* second) {
  // By-reference arguments let the macro function write back into the caller's values, matching
  // the pointers that a native function gets.
  return Invoke<CallbackValues2>(index, result,
                                 {ScriptArg::InitByRef(first), ScriptArg::InitByRef(second)},
                                 first, second);
}

int InvokeCallbackSlot(int16_t index, ScriptValue* result, int32_t number) {
  return Invoke<CallbackLong>(index, result, {ScriptArg::InitLong(number)}, number);
}

int InvokeCallbackSlot(int16_t index, ScriptValue* result, const char16_t* text) {
  return Invoke<CallbackText>(index, result, {ScriptArg::InitWideString(text)}, text);
}

int InvokeCallbackSlot(int16_t index, ScriptValue* result, int32_t number, const char16_t* text) {
  return Invoke<CallbackLongText>(
      index, result, {ScriptArg::InitLong(number), ScriptArg::InitWideString(text)}, number, text);
}

int InvokeCallbackSlot(int16_t index, ScriptValue* result, const char16_t* text, int16_t number) {
  // The argument order alone separates this overload from the number-and-text one, and the number
  // travels as a short here, so the macro argument type and CallbackTextShort must change
  // together.
  return Invoke<CallbackTextShort>(
      index, result, {ScriptArg::InitWideString(text), ScriptArg::InitShort(number)}, text, number);
}

int InvokeCallbackSlot(int16_t index, ScriptValue* result, const char16_t* text,
                       ScriptValue* value) {
  return Invoke<CallbackTextValue>(
      index, result, {ScriptArg::InitWideString(text), ScriptArg::InitByRef(value)}, text, value);
}

int InvokeCallbackSlot(int16_t index, ScriptValue* result, int32_t number, bool flag,
                       IScriptObject* object) {
  return Invoke<CallbackLongBoolObject>(
      index, result,
      {ScriptArg::InitLong(number), ScriptArg::InitBool(flag), ScriptArg::InitObject(object)},
      number, flag, object);
}

int InvokeCallbackSlot(int16_t index, ScriptValue* result, const char16_t* first,
                       const char16_t* second, ScriptValue* value) {
  return Invoke<CallbackTextTextValue>(index, result,
                                       {ScriptArg::InitWideString(first),
                                        ScriptArg::InitWideString(second),
                                        ScriptArg::InitByRef(value)},
                                       first, second, value);
}

int InvokeCallbackSlot(int16_t index, ScriptValue* result, ScriptValue* first, ScriptValue* second,
                       ScriptValue* third) {
  return Invoke<CallbackValues3>(
      index, result,
      {ScriptArg::InitByRef(first), ScriptArg::InitByRef(second), ScriptArg::InitByRef(third)},
      first, second, third);
}

}  // namespace core
