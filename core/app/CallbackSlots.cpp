#include "CallbackSlots.h"

#include <array>
#include <string_view>

#include "../proxies/ScriptCalls.h"

namespace core {

namespace {

std::array<CallbackSlot, kCallbackSlotCount>& Slots() {
  static std::array<CallbackSlot, kCallbackSlotCount> slots;
  return slots;
}

CallbackSlot* SlotAt(int16_t index) {
  return index >= 0 && index < kCallbackSlotCount ? &Slots()[static_cast<size_t>(index)] : nullptr;
}

}  // namespace

void SetCallbackName(int16_t index, const char16_t* name) {
  CallbackSlot* slot = SlotAt(index);
  if (!slot) return;
  ClearCallback(index);
  const std::u16string_view text = name ? name : u"";
  slot->name = std::make_unique<char16_t[]>(text.size() + 1);
  text.copy(slot->name.get(), text.size());
  slot->kind = CallbackKind::MacroName;
}

void SetCallbackFunction(int16_t index, CallbackFunction function, CallbackFunction2 function2) {
  CallbackSlot* slot = SlotAt(index);
  if (!slot) return;
  ClearCallback(index);
  slot->function = function;
  slot->function2 = function2;
  slot->kind = CallbackKind::Native;
}

void ClearCallback(int16_t index) {
  if (CallbackSlot* slot = SlotAt(index)) *slot = CallbackSlot{};
}

const CallbackSlot* GetCallback(int16_t index) {
  const CallbackSlot* slot = SlotAt(index);
  return slot && slot->kind != CallbackKind::Empty ? slot : nullptr;
}

int CallCallback(int16_t index, shared::ScriptValue* value) {
  const CallbackSlot* slot = GetCallback(index);
  if (!slot) return kEmptyCallbackSlot;
  if (slot->kind == CallbackKind::MacroName) {
    return RunNamedFunctionUnguarded(slot->name.get(), value);
  }
  return slot->function ? slot->function(value) : kEmptyCallbackSlot;
}

int CallCallback2(int16_t index, shared::ScriptValue* result, shared::ScriptValue* first,
                  shared::ScriptValue* second) {
  const CallbackSlot* slot = GetCallback(index);
  if (!slot) return kEmptyCallbackSlot;
  if (slot->kind == CallbackKind::MacroName) {
    const shared::ScriptArg firstArg = shared::ScriptArg::InitByRef(first);
    const shared::ScriptArg secondArg = shared::ScriptArg::InitByRef(second);
    const shared::ScriptArg* args[] = {&firstArg, &secondArg};
    return RunNamedFunctionUnguarded(slot->name.get(), result, 2, args);
  }
  return slot->function2 ? slot->function2(result, first, second) : kEmptyCallbackSlot;
}

void ResetCallbacks() {
  for (CallbackSlot& slot : Slots()) slot = CallbackSlot{};
}

}  // namespace core
