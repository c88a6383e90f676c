// The core's side of the by-name layer: the calls by name and by dispatch
// id, named functions, function values and record members of the shared
// layer (shared/ByNameCalls.h), and what only the core has: the named
// global objects resolved through the current document, dotted object
// paths and the root object.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptValue.h"

namespace core {

using shared::CallFunctionValue;
using shared::CallMethodById;
using shared::CallMethodByName;
using shared::ClearScratchValues;
using shared::FreeScratchValues;
using shared::GetLastScriptErrorCode;
using shared::GetPropertyById;
using shared::GetPropertyByName;
using shared::GetRecordMember;
using shared::GetScratchValues;
using shared::InvokeByIdV;
using shared::kCallDone;
using shared::kCallNoMember;
using shared::PutPropertyById;
using shared::PutPropertyByName;
using shared::PutRefPropertyByNameV;
using shared::RecordPathExists;
using shared::RunNamedFunction;
using shared::RunNamedFunctionUnguarded;
using shared::ScriptErrorCodeFromException;
using shared::SetRecordMember;
using shared::TryCallMethodByName;
using shared::TryGetPropertyByName;
using shared::TryGetRecordMember;
using shared::TryPutPropertyByName;
using shared::TryPutRefPropertyByName;
using shared::TrySetRecordMember;

// TRUE while a current document exists.
BOOL HasCurrentDocument();

// The global object of that name, AddRef'd, or null. While a current
// document exists, these names (any case) are resolved through it:
// "Document" (the document itself), "Border" and "Interior" (its
// properties), "Range" (its method), "Pages" (its method with the argument
// omitted), "Page" (the current page of Pages), "Panes" (Windows, its
// Current window, that window's Panes with the argument omitted) and "Pane"
// (the current pane of Panes); errors of these lookups pass to the caller.
// Every other name, and every name without a current document, is the run
// time's global of that name; an exception there gives null (the error
// state cleared).
IScriptObject* ResolveGlobalObject(const char16_t* name);
IScriptObject* GetGlobalObject(const char16_t* name);
// The same; every exception gives null (the error state cleared).
IScriptObject* TryGetGlobalObject(const char16_t* name);
// The root (Application) object, AddRef'd, or null.
IScriptObject* GetRootObject();
IScriptObject* TryGetRootObject();

// The object a dotted path names, AddRef'd, or null ("Document.InputSetup":
// a global object, then a property of it per further part). A path whose
// first part is shorter than two characters names nothing. A member that
// cannot be read is reported (ReportError, the read's code, button style 1)
// and ends the walk with null; a member that holds no live object ends it
// with null silently.
IScriptObject* GetObjectByPath(const char16_t* path);

}  // namespace core
