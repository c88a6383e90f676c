// Calls into objects of the macro run time by member name: properties of the
// host application, of the core's command server object, of inserted
// controls, and of the objects and records that macros hand over.
//
// The calls by name and the record members are the shared by-name layer
// (shared/ByNameCalls.h), which the core uses as well; this file adds the
// component's own: the property read through the object's automation name
// lookup, the named global objects and the host's full-screen state.
#pragma once

#include <cstdint>

#include "bwpre/ScriptObject.h"
#include "shared/ByNameCalls.h"
#include "shared/ScriptString.h"
#include "shared/ScriptValue.h"
#include "win/Handles.h"

using shared::CallMethodByName;
using shared::GetPropertyByName;
using shared::GetRecordMember;
using shared::PutPropertyByName;
using shared::SetRecordMember;

// Gets a property through the object's automation name lookup; the name is
// in the system code page. Out of memory in the lookup raises the class
// library's memory exception; any other failure counts as unknown (FALSE).
BOOL GetPropertyById(IScriptObject* object, const char* name, shared::ScriptValue* result);

// The host application's main window: the run time's root object's
// "hWnd"; null without a root object or when it cannot be read.
HWND GetHostMainWindow();

// The run time's named global object (AddRef'd), or null.
IScriptObject* GetGlobalObjectByName(const char16_t* name);

// The host application's "DisplayFullScreen" read by name and converted to a
// boolean; without a host object, or when the call fails in any way, not
// full screen.
bool IsHostDisplayFullScreen(IScriptObject* host);
