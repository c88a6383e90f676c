// Automation objects as objects of the run time.
//
// A macro reaches an automation object (IDispatch) that is no run-time
// object through a wrapper: a member call asks the object for the member's
// id by name (GetIDsOfNames; a call by id uses the id) and invokes it
// (Invoke), converting the arguments and the result:
//   run-time value        VARIANT
//   empty                 VT_EMPTY
//   boolean               VT_BOOL
//   byte, short           VT_I2 (VT_I2 comes back as a short)
//   long                  VT_I4
//   single, double        VT_R4, VT_R8
//   text                  VT_BSTR
//   object, interface     VT_DISPATCH when the object answers IDispatch,
//                         else VT_UNKNOWN
//   Nothing               VT_DISPATCH with a null pointer
//   record                VT_DISPATCH: a read-only record object of the
//                         record's named members, nested records likewise
//                         (NewRecordValueObject, bwpre/MacroValueObjects.h)
// A VT_DISPATCH result becomes an object value (wrapped again when it is no
// run-time object; Nothing for a null pointer), VT_UNKNOWN an interface
// value. Any other argument raises a type mismatch (13), also a record with
// a member keyed by a number (an array: the com layer has no SAFEARRAY); any
// other result type converts as the automation layer converts it to text.
//
// Errors: an unknown name raises "member not found" (438); Invoke's failures
// raise the matching run-time error (438, 13, 449, 450), or, for any other
// failure, an error carrying the object's result code and its description.
//
// Method calls and gets invoke with DISPATCH_METHOD | DISPATCH_PROPERTYGET;
// a put passes its value (the frame's last argument) as the named argument
// DISPID_PROPERTYPUT.
#pragma once

#include "bwpre/ScriptObject.h"
#include "com/Dispatch.h"

// The object itself when it is a run-time object (it answers
// IID_IScriptObject), else a new wrapper that holds a reference on it; with
// a reference for the caller. Null for null.
IScriptObject* SprObjectFromDispatch(IDispatch* object);

// The run time's CreateObject: the object of the class the COM class
// registry names for progId, made in process (IDispatch) and reached as
// above, with a reference for the caller. A ProgID the registry does not
// know, or a class that cannot be made, raises "ActiveX component can't
// create object" (429); a null or empty ProgID raises the illegal-call
// error.
inline constexpr int32_t SprErrCannotCreateObject = 429;
IScriptObject* SprCreateObject(const char16_t* progId);

// The VARIANT of a run-time value as an argument converts (see above); out
// is overwritten, not cleared. Raises a type mismatch for a value that has
// no automation form.
void SprValueToVariant(const SprValue* value, VARIANT* out);

// The run-time value of a VARIANT as an automation result converts (see
// above); a by-reference VARIANT gives the value it refers to. result is
// released first.
void SprValueFromVariant(const VARIANT& in, SprValue* result);
