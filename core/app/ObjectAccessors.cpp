/*
 * Reads, writes and calls members of run-time objects by name. Each access checks the object,
 * packs its arguments into a list of pointers and passes them to the by-name call; an answer lands
 * in a local value and is converted from there. Objects are handed out with a reference of their
 * own, which the caller must release.
 */
#include "ObjectAccessors.h"

#include <vector>

#include "../proxies/ScriptCalls.h"
#include "MacroCalls.h"
#include "bwpre/Errors.h"
#include "shared/ScriptArgFrame.h"
#include "zidu/Exceptions.h"

namespace core {

namespace {

// Stands in front of the by-name calls, so a null object ends in the run time's error and never
// reaches them.
IScriptObject* Required(IScriptObject* object) {
  if (!object) SprRaiseError(SprErrObjectRequired);
  return object;
}

using ArgList = MacroArgList;

void Get(IScriptObject* object, const char16_t* name, shared::ScriptValue& value) {
  GetPropertyByName(Required(object), name, &value);
}

void Put(IScriptObject* object, const char16_t* name, const shared::ScriptArg& value) {
  // The array holds the address of the caller's argument, which must live until the put returns.
  const shared::ScriptArg* args[] = {&value};
  PutPropertyByName(Required(object), name, 1, args);
}

// The live object a value holds, AddRef'd, or null.
IScriptObject* ObjectOf(const shared::ScriptValue& value) {
  // Both tests must pass before the payload is used as an object: the type tag alone does not show
  // that the reference is live.
  if (SprTypeOf(value.tag) != kSprTypeObject || !SprValueIsValidRef(&value)) return nullptr;
  IScriptObject* object = value.payload.object;
  // The extra reference lets the object outlive the value it was read from.
  object->AddRef();
  return object;
}

}  // namespace

int32_t GetLongMember(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  Get(object, name, value);
  return value.ToLong();
}

int16_t GetShortMember(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  Get(object, name, value);
  // The conversion is checked, so 40000, above the 16-bit limit of 32767, raises an error instead
  // of wrapping to a negative number.
  return value.ToShortChecked();
}

bool GetBooleanMember(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  Get(object, name, value);
  return value.ToBoolean();
}

void GetTextMember(IScriptObject* object, const char16_t* name, shared::CScriptString& text) {
  shared::OwnedScriptValue value;
  Get(object, name, value);
  value.ToScriptString(text);
}

IScriptObject* GetObjectMember(IScriptObject* object, const char16_t* name) {
  shared::OwnedScriptValue value;
  Get(object, name, value);
  return ObjectOf(value);
}

// The answer goes straight into the caller's value without conversion. An empty argument list
// makes this a plain get, as GetRevolve uses it.
void GetValueMember(IScriptObject* object, const char16_t* name, shared::ScriptValue& result,
                    std::initializer_list<shared::ScriptArg> args) {
  const ArgList list(args);
  GetPropertyByName(Required(object), name, &result, list.Count(), list.Pointers());
}

void PutLongMember(IScriptObject* object, const char16_t* name, int32_t value) {
  Put(object, name, shared::ScriptArg::InitLong(value));
}

void PutBooleanMember(IScriptObject* object, const char16_t* name, bool value) {
  Put(object, name, shared::ScriptArg::InitBool(value));
}

void PutTextMember(IScriptObject* object, const char16_t* name, const char16_t* text) {
  Put(object, name, shared::ScriptArg::InitWideString(text));
}

// The order of the list matters: index arguments first and the new value last. PutTag passes two,
// the index and then the value.
void PutValueMember(IScriptObject* object, const char16_t* name,
                    std::initializer_list<shared::ScriptArg> args) {
  const ArgList list(args);
  PutPropertyByName(Required(object), name, list.Count(), list.Pointers());
}

BOOL CallMethodVarArgs(IScriptObject* object, const char16_t* name,
                       std::initializer_list<shared::ScriptArg> args, shared::ScriptValue* result) {
  const ArgList list(args);
  return CallMethodByName(Required(object), name, result, list.Count(), list.Pointers());
}

IScriptObject* CallObjectMember(IScriptObject* object, const char16_t* name,
                                std::initializer_list<shared::ScriptArg> args) {
  // Whether the method exists is not checked: a missing one leaves the answer empty, so the caller
  // gets null just as for a method that answers no object.
  shared::OwnedScriptValue answer;
  CallMethodVarArgs(object, name, args, &answer);
  return ObjectOf(answer);
}

IScriptObject* CallDefaultMember(IScriptObject* collection, const shared::ScriptArg& indexOrKey) {
  shared::OwnedScriptValue answer;
  const shared::ScriptArg* args[] = {&indexOrKey};
  // The default member is called by its identifier rather than by a name, so the argument frame is
  // built here instead of inside a by-name call.
  shared::ScriptArgFrame frame(1, args);
  SprCallObject(Required(collection), frame.Frame(), kSprDefaultMember, kSprInvokeMethod, &answer);
  return ObjectOf(answer);
}

int32_t GetCountGuarded(IScriptObject* collection) {
  try {
    // Only class-library exceptions give 0; anything else thrown passes on to the caller. The
    // exception is caught by pointer, so it has to be disposed of with Delete before returning.
    return GetLongMember(collection, u"Count");
  } catch (CException* e) {
    e->Delete();
    return 0;
  }
}

}  // namespace core
