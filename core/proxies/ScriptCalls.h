// Calls into objects and functions of the macro run time by name: the
// global objects, members of run-time objects, named functions of the
// registered libraries, and the turning of a caught exception into the run
// time's error code.
//
// Least form of the by-name layer: the generic calls the core's frame needs
// now; the typed proxies of every run-time object follow with that layer.
//
// Arguments are descriptors (shared::ScriptArg) converted into a frame on
// the run time's value stack for the length of the call. The unguarded
// forms let run-time errors pass as exceptions; the Try forms answer 0 when
// called, 1 for a null object or an unknown member, else the code of the
// caught run-time or class-library exception, with the run time's error
// state cleared and nothing reported (the result keeps what it held).
#pragma once

#include <cstdint>
#include <exception>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptValue.h"

namespace core {

inline constexpr int kCallDone = 0;
inline constexpr int kCallNoMember = 1;

// The run time's global object of that name, AddRef'd, or null.
IScriptObject* GetGlobalObject(const char16_t* name);
// The same; a class-library exception of the lookup gives null.
IScriptObject* TryGetGlobalObject(const char16_t* name);
// The root (Application) object, AddRef'd, or null.
IScriptObject* GetRootObject();
IScriptObject* TryGetRootObject();

// TRUE when the member exists (and was called). A null result sends the
// answer into a scratch value that is released after the call.
BOOL CallMethodByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                      uint32_t count = 0, const shared::ScriptArg* const* args = nullptr);
// Result is released and emptied before the member runs.
BOOL GetPropertyByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                       uint32_t count = 0, const shared::ScriptArg* const* args = nullptr);
// The value is the last argument.
BOOL PutPropertyByName(IScriptObject* object, const char16_t* name, uint32_t count,
                       const shared::ScriptArg* const* args);

int TryCallMethodByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                        uint32_t count = 0, const shared::ScriptArg* const* args = nullptr);
int TryGetPropertyByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                         uint32_t count = 0, const shared::ScriptArg* const* args = nullptr);
int TryPutPropertyByName(IScriptObject* object, const char16_t* name, uint32_t count,
                         const shared::ScriptArg* const* args);

// Runs a function of the registered libraries by name with result (null:
// a scratch value); errors pass to the caller. Answers 0.
int RunNamedFunctionUnguarded(const char16_t* name, shared::ScriptValue* result, uint32_t count = 0,
                              const shared::ScriptArg* const* args = nullptr);

// The run time's current error code: its result code when that is above
// 0xFFFF (compared unsigned), else its error number.
int32_t GetLastScriptErrorCode();
// The code of a caught exception: the current error's code for the run
// time's own exception; otherwise the run time maps the exception into its
// error state and the code is that error's, or 1 when it cannot map it. A
// class-library exception (CException*) is deleted. The error state is
// left as it is.
int32_t ScriptErrorCodeFromException(const std::exception_ptr& caught);

// The process-wide scratch values of the by-name calls: room for at least
// n values; FreeScratchValues releases them (the command server object's
// last release).
shared::ScriptValue* GetScratchValues(uint32_t n);
void FreeScratchValues();

}  // namespace core
