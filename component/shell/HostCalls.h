// Calls into objects of the macro run time by member name: properties of the
// host application, of the core's command server object, of inserted
// controls, and of the objects and records that macros hand over.
//
// Every call reserves its arguments in a frame on the run time's value
// stack, asks the object for the member's id (-1: unknown, the call answers
// FALSE and invokes nothing), invokes it, and gives the stack back, also
// when the invoke raises; the exception then passes on unchanged. The
// object must be valid: it is not tested for null.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"

// Puts the member (flag 4); the value is the last argument. The run time's
// result is discarded.
BOOL PutPropertyByName(IScriptObject* object, const char16_t* name, uint32_t count,
                       const shared::ScriptArg* const* args);
BOOL PutPropertyByName(IScriptObject* object, const shared::CScriptString& name, uint32_t count,
                       const shared::ScriptArg* const* args);

// Gets the member (flag 3) into result, which is released and emptied
// first; for an unknown name result is left untouched.
BOOL GetPropertyByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                       uint32_t count = 0, const shared::ScriptArg* const* args = nullptr);
BOOL GetPropertyByName(IScriptObject* object, const shared::CScriptString& name,
                       shared::ScriptValue* result, uint32_t count = 0,
                       const shared::ScriptArg* const* args = nullptr);

// Calls the method (flag 1); without a result the answer goes into a
// scratch value that is released after the call.
BOOL CallMethodByName(IScriptObject* object, const char16_t* name, shared::ScriptValue* result,
                      uint32_t count = 0, const shared::ScriptArg* const* args = nullptr);
BOOL CallMethodByName(IScriptObject* object, const shared::CScriptString& name,
                      shared::ScriptValue* result, uint32_t count = 0,
                      const shared::ScriptArg* const* args = nullptr);

// Gets a property through the object's automation name lookup; the name is
// in the system code page. Out of memory in the lookup raises the class
// library's memory exception; any other failure counts as unknown (FALSE).
BOOL GetPropertyById(IScriptObject* object, const char* name, shared::ScriptValue* result);

// The run time's named global object (AddRef'd), or null.
IScriptObject* GetGlobalObjectByName(const char16_t* name);

// Writes value into the record under the key path.
void SetRecordMember(shared::ScriptValue* record, const shared::ScriptArg& value, uint32_t keyCount,
                     const shared::ScriptArg* const* keys);
// Reads the member under the key path into result (cleared first); only for
// a record value (type 18 or 19): anything else answers FALSE and leaves
// result untouched.
BOOL GetRecordMember(const shared::ScriptValue& record, shared::ScriptValue* result,
                     uint32_t keyCount, const shared::ScriptArg* const* keys);

// The host application's "DisplayFullScreen" read by name and converted to a
// boolean; without a host object, or when the call fails in any way, not
// full screen.
bool IsHostDisplayFullScreen(IScriptObject* host);
