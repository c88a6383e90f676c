// The OLE run library's collection (BWAPRUN): an automation object holding
// a list of values in the order they were added, handed to a container that
// reads it by name. It holds texts (dropped file names) or values of any
// kind (the arguments of an event passed on to macros).
//
// Its members: "Count" (property, the number of values) and "Item"
// (property with one argument, the 1-based position; also the default
// member), which answers a copy of the value; a position outside 1 to Count
// fails with DISP_E_BADINDEX.
#pragma once

#include "com/Dispatch.h"

// A new empty collection with one reference for the caller; null when it
// cannot be made.
IDispatch* AprCreateStringCollection();
// Appends a copy of text (NUL-terminated UTF-16); FALSE for a null text, an
// object that is not a string collection of this library, or when memory
// runs out.
BOOL AprStringCollectionAdd(IDispatch* collection, LPCWSTR text);
// Appends a copy of value; a by-reference value is copied as the value it
// refers to, so the collection never points into the caller's memory. FALSE
// for a null value, an object that is not a collection of this library, a
// value that cannot be copied, or when memory runs out (nothing is added).
BOOL AprCollectionAddValue(IDispatch* collection, const VARIANT* value);
