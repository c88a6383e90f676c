// Guarded member access on run-time objects for the frame's handlers,
// which never raise to their caller: a missing object or member, a
// run-time error or a value that does not convert reads as nothing (the
// error state cleared) and a put that fails changes nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "../proxies/ScriptCalls.h"
#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"
#include "win/Handles.h"

namespace core {

// The application's main window: the root object's "hWnd"; null when it
// cannot be read.
HWND ApplicationWindow();

// Whether the run time has an application (root) object.
inline bool HasApplicationObject() {
  IScriptObject* root = TryGetRootObject();
  if (!root) return false;
  root->Release();
  return true;
}

// Whether the object has a member of that name (false for null).
inline bool HasMember(IScriptObject* object, const char16_t* name) {
  return object && object->GetMemberId(name) != kSprUnknownMember;
}

// A property (with an optional index argument) converted, or nothing.
std::optional<int32_t> TryReadLong(IScriptObject* object, const char16_t* name,
                                   const shared::ScriptArg* index = nullptr);
std::optional<bool> TryReadBoolean(IScriptObject* object, const char16_t* name);
std::optional<double> TryReadReal(IScriptObject* object, const char16_t* name);
// FALSE (text unchanged) when it cannot be read.
bool TryReadText(IScriptObject* object, const char16_t* name, shared::CScriptString& text);
// The object a property holds, AddRef'd, or null.
IScriptObject* TryReadObject(IScriptObject* object, const char16_t* name);

// A method without arguments whose answer is converted to an integer.
std::optional<int32_t> TryCallForLong(IScriptObject* object, const char16_t* method);

void TryPutLong(IScriptObject* object, const char16_t* name, int32_t value);
void TryPutBoolean(IScriptObject* object, const char16_t* name, bool value);
void TryPutReal(IScriptObject* object, const char16_t* name, double value);
void TryPutText(IScriptObject* object, const char16_t* name, const char16_t* text);
// Puts an object value (Nothing for null).
void TryPutObject(IScriptObject* object, const char16_t* name, IScriptObject* value);

// The object a method called with one argument answers, AddRef'd, or
// null.
IScriptObject* TryCallForObject(IScriptObject* object, const char16_t* method,
                                const shared::ScriptArg& argument);
// The member "Item"(index) of a collection, AddRef'd, or null.
inline IScriptObject* TryCollectionItem(IScriptObject* collection, int32_t index) {
  return TryCallForObject(collection, u"Item", shared::ScriptArg::InitLong(index));
}

// Calls visit with each member of a collection ("Count", then "Item" 1 to
// "Count"; members that cannot be had are skipped); stops when visit
// answers false. Answers false when stopped.
template <typename Visit>
bool ForEachItem(IScriptObject* collection, Visit visit) {
  const int32_t count = TryReadLong(collection, u"Count").value_or(0);
  for (int32_t i = 1; i <= count; ++i) {
    IScriptObject* item = TryCollectionItem(collection, i);
    if (!item) continue;
    const bool goOn = visit(item);
    item->Release();
    if (!goOn) return false;
  }
  return true;
}

}  // namespace core
