// Calls into objects of the macro run time by member name and by dispatch
// id, calls of the run time's named functions and function values, and the
// members of its records: the one layer through which the drawing component
// and the application core reach what they never link against.
//
// Every call reserves its arguments in a frame on the run time's value
// stack (ScriptArgFrame) and gives the stack back on every way out. The
// unguarded forms let the run time's errors pass as exceptions; a null
// object raises the class library's OLE exception E_UNEXPECTED. A name
// unknown to the object answers FALSE and invokes nothing.
//
// Results: GetPropertyByName leaves the caller's value untouched until the
// member is known, then releases and empties it before the member runs;
// CallMethodByName releases and empties it before the lookup. A call made
// without a result value answers into a value of its own, released when
// the call ends: a member may call back into this layer, so no call keeps
// its answer in storage another call could replace.
//
// Guarded forms (Try...) answer kCallDone, kCallNoMember for a null object
// or an unknown member (the run time's error state untouched), or the code
// of a caught run-time or class-library exception (ScriptErrorCodeFromException)
// with the error state cleared. Nothing is reported.
#pragma once

#include <cstdint>
#include <exception>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

namespace shared {

inline constexpr int kCallDone = 0;
inline constexpr int kCallNoMember = 1;

// Answers of TryGetRecordMember.
inline constexpr int kRecordRead = 0;
inline constexpr int kRecordNotRead = 1;
inline constexpr int kRecordFailed = 2;

// By name. A put's new value is its last argument; the arguments before it
// are index arguments.
BOOL GetPropertyByName(IScriptObject* object, const char16_t* name, ScriptValue* result,
                       uint32_t count = 0, const ScriptArg* const* args = nullptr);
BOOL PutPropertyByName(IScriptObject* object, const char16_t* name, uint32_t count,
                       const ScriptArg* const* args);
BOOL CallMethodByName(IScriptObject* object, const char16_t* name, ScriptValue* result,
                      uint32_t count = 0, const ScriptArg* const* args = nullptr);
// Puts by reference (invoke flag 8).
BOOL PutRefPropertyByNameV(IScriptObject* object, const char16_t* name, uint32_t count,
                           const ScriptArg* const* args);

inline BOOL GetPropertyByName(IScriptObject* object, const CScriptString& name, ScriptValue* result,
                              uint32_t count = 0, const ScriptArg* const* args = nullptr) {
  return GetPropertyByName(object, name.Text(), result, count, args);
}
inline BOOL PutPropertyByName(IScriptObject* object, const CScriptString& name, uint32_t count,
                              const ScriptArg* const* args) {
  return PutPropertyByName(object, name.Text(), count, args);
}
inline BOOL CallMethodByName(IScriptObject* object, const CScriptString& name, ScriptValue* result,
                             uint32_t count = 0, const ScriptArg* const* args = nullptr) {
  return CallMethodByName(object, name.Text(), result, count, args);
}

int TryGetPropertyByName(IScriptObject* object, const char16_t* name, ScriptValue* result,
                         uint32_t count = 0, const ScriptArg* const* args = nullptr);
int TryPutPropertyByName(IScriptObject* object, const char16_t* name, uint32_t count,
                         const ScriptArg* const* args);
int TryCallMethodByName(IScriptObject* object, const char16_t* name, ScriptValue* result,
                        uint32_t count = 0, const ScriptArg* const* args = nullptr);
int TryPutRefPropertyByName(IScriptObject* object, const char16_t* name, uint32_t count,
                            const ScriptArg* const* args);

// By dispatch id: no name is looked up; the object is invoked with the id,
// no name and flags (2 get, 4 put, 1 method). The result (a local value
// when none is given) is released and emptied first.
void InvokeByIdV(IScriptObject* object, LONG id, DWORD flags, ScriptValue* result, uint32_t count,
                 const ScriptArg* const* args);
void GetPropertyById(IScriptObject* object, LONG id, ScriptValue* result, uint32_t count = 0,
                     const ScriptArg* const* args = nullptr);
void PutPropertyById(IScriptObject* object, LONG id, uint32_t count, const ScriptArg* const* args);
void CallMethodById(IScriptObject* object, LONG id, ScriptValue* result, uint32_t count = 0,
                    const ScriptArg* const* args = nullptr);

// A function of the run time's libraries by name. The guarded form answers
// kCallDone or the caught exception's code (the error state cleared); the
// unguarded form lets errors pass and answers kCallDone.
int RunNamedFunction(const char16_t* name, ScriptValue* result, uint32_t count = 0,
                     const ScriptArg* const* args = nullptr);
int RunNamedFunctionUnguarded(const char16_t* name, ScriptValue* result, uint32_t count = 0,
                              const ScriptArg* const* args = nullptr);
// Calls a function value (its default member as a method) into result,
// which is released and emptied first.
void CallFunctionValue(IScriptObject* function, ScriptValue* result, uint32_t count = 0,
                       const ScriptArg* const* args = nullptr);

// Record members by a path of keys. Only a record (type 19) or an array
// (type 18) is read: anything else answers FALSE and leaves result as it
// is. The run time answers a missing member by not reading it (FALSE).
BOOL GetRecordMember(const ScriptValue& record, ScriptValue* result, uint32_t keyCount,
                     const ScriptArg* const* keys);
// kRecordRead, kRecordNotRead, or kRecordFailed after a caught exception.
int TryGetRecordMember(const ScriptValue& record, ScriptValue* result, uint32_t keyCount,
                       const ScriptArg* const* keys);
// Writes value under the key path, making the records missing on the way.
void SetRecordMember(ScriptValue* record, const ScriptArg& value, uint32_t keyCount,
                     const ScriptArg* const* keys);
// 1 written, 0 after a caught exception (the reverse of the other guarded
// forms).
int TrySetRecordMember(ScriptValue* record, const ScriptArg& value, uint32_t keyCount,
                       const ScriptArg* const* keys);
// TRUE when every key is found, each but the last naming a record.
BOOL RecordPathExists(const ScriptValue& record, uint32_t keyCount, const ScriptArg* const* keys);

// The run time's current error code: its result code when that has high
// bits set (above 0xFFFF, compared unsigned), else its error number.
int32_t GetLastScriptErrorCode();
// The code of a caught exception: the current error's code for the run
// time's own exception; otherwise the run time maps the exception into its
// error state and the code is that error's, or 1 when it cannot map it. A
// class-library exception (CException*) is deleted. The error state is
// left as it is.
int32_t ScriptErrorCodeFromException(const std::exception_ptr& caught);

// The process-wide scratch values: the converted keys of one record access
// at a time. GetScratchValues gives room for at least n (growing replaces
// the array, so no pointer into it is kept across calls); ClearScratchValues
// releases the first n and empties them; FreeScratchValues gives the array
// back (the library's unload).
ScriptValue* GetScratchValues(uint32_t n);
void ClearScratchValues(uint32_t n);
void FreeScratchValues();

}  // namespace shared
