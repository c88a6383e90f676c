// The OLE run library's string collection (BWAPRUN): an automation object
// holding a list of texts in the order they were added, handed to a
// container that reads it by name.
//
// Its members: "Count" (property, the number of texts) and "Item" (property
// with one argument, the 1-based position; also the default member), which
// answers the text as a string; a position outside 1 to Count fails with
// DISP_E_BADINDEX.
#pragma once

#include "com/Dispatch.h"

// A new empty collection with one reference for the caller; null when it
// cannot be made.
IDispatch* AprCreateStringCollection();
// Appends a copy of text (NUL-terminated UTF-16); FALSE for a null text or
// an object that is not a string collection of this library.
BOOL AprStringCollectionAdd(IDispatch* collection, LPCWSTR text);
