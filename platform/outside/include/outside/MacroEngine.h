// The outside macro engines as the system meets them: the classes
// "BW.Macros.1" and "BW.Macros.2" of the module "BWMACROS.dll", which
// registers both (DllRegisterServer).
//
// An engine answers the run time's object interface (IScriptObject, its
// automation slots GetIDsOfNames and Invoke) and IPersistStorage. Its
// members, by name in any case:
//   Parent    property: the object the engine belongs to (put an object,
//             or the long 0 for none; read back as that object or empty)
//   ReadOnly  boolean property
//   Saved     boolean property: reads true while nothing changed since the
//             last save or load; putting true marks the macros saved
//   Count     read-only long: the number of macros
//   Add       method (name): a new macro, returned as an automation object
//             with the text properties Name, Script and Comments
//   Item      method (1-based number or name): that macro
//   HandsOff  read-only boolean of this stand-in: true while the engine has
//             handed off its storage (HandsOffStorage, until SaveCompleted
//             gives one back)
//   Run       method (macro name, then the macro's arguments): runs that
//             macro; a name no macro has raises the run-time error 35
//   Runs      read-only text of this stand-in: a note of each run so far,
//             one a line, `Name(arg, arg)` (texts in double quotes, numbers
//             in decimal, True or False, objects as "object")
//   CountFails long property of this stand-in: while it is not 0, reading
//             Count raises that run-time error through the macro run time,
//             as a failing engine does (0 at first)
// Changing a macro or adding one makes the engine dirty.
//
// A run follows the macro's Script, one statement a line. The stand-in
// knows one statement:
//   Raise number[, "description"[, "help file"[, help context[, source]]]]
// which raises that error through the macro run time, as an error a macro
// does not handle: the run time's error record holds it (result code
// 0x800A0000 | number) and its exception leaves the run. Other lines do
// nothing.
//
// The engine keeps its macros in the storage it is given: a sub-storage
// "BaseStorage" holding the stream "Macros" (u32 count, then per macro its
// name, script and comments, each as a u32 count of UTF-16 units and the
// units; little-endian). Load reads it (none: no macros); Save writes it,
// replacing what was there.
#pragma once

#include "com/Guid.h"

namespace outside {

inline constexpr CLSID kMacroEngine1Clsid = com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8A01");
inline constexpr CLSID kMacroEngine2Clsid = com::MakeGuid("6B3A2F10-7C41-4E2B-9D5A-1F0C3B7E8A02");
inline constexpr const char16_t* kMacroEngine1ProgId = u"BW.Macros.1";
inline constexpr const char16_t* kMacroEngine2ProgId = u"BW.Macros.2";
inline constexpr const char16_t* kMacroEngineModule = u"BWMACROS.dll";
inline constexpr const char16_t* kMacroEngineStorage = u"BaseStorage";
inline constexpr const char16_t* kMacroEngineStream = u"Macros";

}  // namespace outside
