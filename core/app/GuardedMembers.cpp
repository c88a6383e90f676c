/*
 * Turns member access on run-time objects into plain C++ results. A converted property read passes
 * two gates: ReadValue rejects a failed call or an empty value, then Converted runs the conversion
 * and turns a run-time exception into an empty result. Puts wrap their value in a single argument
 * and share one helper. Functions that answer an object hand over a reference the caller has to
 * release.
 */
#include "GuardedMembers.h"

#include "../proxies/ScriptObjectProxy.h"
#include "bwpre/Errors.h"
#include "win/Handles.h"

namespace core {

namespace {

// Reads the property into value; false when it cannot be read or holds
// the empty value.
bool ReadValue(IScriptObject* object, const char16_t* name, shared::ScriptValue& value,
               const shared::ScriptArg* index = nullptr) {
  // The array is filled even without an index, but then a count of 0 and a null pointer are passed
  // in its place.
  const shared::ScriptArg* args[] = {index};
  if (TryGetPropertyByName(object, name, &value, index ? 1 : 0, index ? args : nullptr) !=
      kCallDone) {
    return false;
  }
  return !value.IsMissing();
}

// The result type follows the conversion: a lambda answering int32_t gives optional<int32_t>. Only
// CSprException is caught, so any other exception still reaches the caller. The error state is
// cleared so that a failed conversion leaves no trace for later calls.
template <typename Convert>
auto Converted(const shared::ScriptValue& value, Convert convert)
    -> std::optional<decltype(convert(value))> {
  try {
    return convert(value);
  } catch (const CSprException&) {
    SprClearErrorState();
    return std::nullopt;
  }
}

// The outcome of the put is dropped, so callers cannot tell whether it worked. The temporary
// argument they pass in lives until this call returns, which keeps the pointer in args valid.
void PutArg(IScriptObject* object, const char16_t* name, const shared::ScriptArg& arg) {
  const shared::ScriptArg* args[] = {&arg};
  TryPutPropertyByName(object, name, 1, args);
}

}  // namespace

std::optional<int32_t> TryReadLong(IScriptObject* object, const char16_t* name,
                                   const shared::ScriptArg* index) {
  shared::OwnedScriptValue value;
  if (!ReadValue(object, name, value, index)) return std::nullopt;
  return Converted(value, [](const shared::ScriptValue& v) { return v.ToLong(); });
}

std::optional<bool> TryReadBoolean(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  if (!ReadValue(object, name, value)) return std::nullopt;
  return Converted(value, [](const shared::ScriptValue& v) { return v.ToBoolean(); });
}

std::optional<double> TryReadReal(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  if (!ReadValue(object, name, value)) return std::nullopt;
  return Converted(value, [](const shared::ScriptValue& v) { return v.ToReal(); });
}

bool TryReadText(IScriptObject* object, const char16_t* name, shared::CScriptString& text) {
  shared::OwnedScriptValue value;
  if (!ReadValue(object, name, value)) return false;
  // Converting into a separate string keeps the caller's text unchanged if the conversion fails.
  // The lambda answers true only because Converted needs a value to wrap.
  shared::CScriptString read;
  const auto done = Converted(value, [&read](const shared::ScriptValue& v) {
    v.ToScriptString(read);
    return true;
  });
  if (!done) return false;
  text.Assign(read);
  return true;
}

IScriptObject* TryReadObject(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  if (!ReadValue(object, name, value)) return nullptr;
  // The type is tested before the payload is read as an object; a property holding a number
  // therefore answers null.
  if (SprTypeOf(value.tag) != kSprTypeObject || !SprValueIsValidRef(&value)) return nullptr;
  // This extra reference is the caller's, and keeps the object alive after value is destroyed at
  // the end of the function.
  value.payload.object->AddRef();
  return value.payload.object;
}

std::optional<int32_t> TryCallForLong(IScriptObject* object, const char16_t* method) {
  shared::OwnedScriptValue value;
  // Applies the same two tests to a method's answer as ReadValue does to a property, so a method
  // that answers nothing is not converted.
  if (TryCallMethodByName(object, method, &value) != kCallDone || value.IsMissing()) {
    return std::nullopt;
  }
  return Converted(value, [](const shared::ScriptValue& v) { return v.ToLong(); });
}

void TryPutLong(IScriptObject* object, const char16_t* name, int32_t value) {
  PutArg(object, name, shared::ScriptArg::InitLong(value));
}

void TryPutReal(IScriptObject* object, const char16_t* name, double value) {
  PutArg(object, name, shared::ScriptArg::InitDouble(value));
}

void TryPutBoolean(IScriptObject* object, const char16_t* name, bool value) {
  PutArg(object, name, shared::ScriptArg::InitBool(value));
}

void TryPutText(IScriptObject* object, const char16_t* name, const char16_t* text) {
  PutArg(object, name, shared::ScriptArg::InitWideString(text));
}

IScriptObject* TryCallForObject(IScriptObject* object, const char16_t* method,
                                const shared::ScriptArg& argument) {
  const shared::ScriptArg* args[] = {&argument};
  shared::OwnedScriptValue item;
  if (TryCallMethodByName(object, method, &item, 1, args) != kCallDone) return nullptr;
  // Follows the rule of TryReadObject: the type first, then the reference, then an AddRef for the
  // caller.
  if (SprTypeOf(item.tag) != kSprTypeObject || !SprValueIsValidRef(&item)) return nullptr;
  item.payload.object->AddRef();
  return item.payload.object;
}

void TryPutObject(IScriptObject* object, const char16_t* name, IScriptObject* value) {
  PutArg(object, name, shared::ScriptArg::InitObject(value));
}

// The property is read as a signed long, and the cast to DWORD keeps its 32 bits unsigned: -2
// becomes 0xFFFFFFFE. An unreadable property gives 0.
HWND ApplicationWindow() {
  CScriptObjectProxy root(TryGetRootObject());
  return BwHandleFromValue<HWND>(
      static_cast<DWORD>(TryReadLong(root.Object(), u"hWnd").value_or(0)));
}

}  // namespace core
