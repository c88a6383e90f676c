// Calls of the macro hosting code on outside objects and on the macro
// library's functions, with the arguments written as a list. The guarded
// forms swallow the run time's errors (the error state cleared) and answer
// kCallDone, kCallNoMember or the caught error's code; the unguarded ones
// let the errors pass.
#pragma once

#include <initializer_list>
#include <vector>

#include "../proxies/ScriptCalls.h"
#include "shared/ScriptValue.h"

namespace core {

// The argument descriptors of a list, as the by-name calls take them.
class MacroArgList {
 public:
  MacroArgList(std::initializer_list<shared::ScriptArg> args) : args_(args) {
    for (const shared::ScriptArg& arg : args_) pointers_.push_back(&arg);
  }
  uint32_t Count() const { return static_cast<uint32_t>(pointers_.size()); }
  const shared::ScriptArg* const* Pointers() const { return pointers_.data(); }

 private:
  std::vector<shared::ScriptArg> args_;
  std::vector<const shared::ScriptArg*> pointers_;
};

// TRUE when argument i lies beyond the frame's count or is missing or
// empty (type 1).
inline BOOL ArgIsMissing(const shared::ArgFrame* frame, uint32_t i) {
  return i >= frame->count || frame->PeekArg(i).IsMissing() ? TRUE : FALSE;
}

// The value as a signed 8-bit number through the run time's integer
// conversion; outside -128 to 127 the run time's overflow error is raised.
inline int ScriptValueToChar(const shared::ScriptValue& value) { return value.ToByteChecked(); }

// The live object argument i holds, AddRef'd; null for any other value.
inline IScriptObject* ObjectArgument(const shared::ArgFrame* frame, uint32_t i) {
  const shared::ScriptValue& value = frame->PeekArg(i);
  if (SprTypeOf(SprValueResolve(&value)->tag) != kSprTypeObject) return nullptr;
  if (!SprValueIsValidRef(SprValueResolve(&value))) return nullptr;
  return value.GetObject();
}

inline int TryCallWith(IScriptObject* object, const char16_t* name,
                       std::initializer_list<shared::ScriptArg> args,
                       shared::ScriptValue* result = nullptr) {
  const MacroArgList list(args);
  return TryCallMethodByName(object, name, result, list.Count(), list.Pointers());
}

inline int TryPutWith(IScriptObject* object, const char16_t* name, const shared::ScriptArg& value) {
  const shared::ScriptArg* args[] = {&value};
  return TryPutPropertyByName(object, name, 1, args);
}

inline int RunLibraryFunction(const char16_t* name, std::initializer_list<shared::ScriptArg> args,
                              shared::ScriptValue* result = nullptr) {
  const MacroArgList list(args);
  return RunNamedFunction(name, result, list.Count(), list.Pointers());
}

inline void RunLibraryFunctionUnguarded(const char16_t* name,
                                        std::initializer_list<shared::ScriptArg> args,
                                        shared::ScriptValue* result = nullptr) {
  const MacroArgList list(args);
  RunNamedFunctionUnguarded(name, result, list.Count(), list.Pointers());
}

}  // namespace core
