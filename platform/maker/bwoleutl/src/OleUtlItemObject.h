// Gives a client item its object, however the object was made.
#pragma once

#include "bwoleutl/OleUtlItem.h"

// The item holds the object (a reference of its own), takes the class's
// ProgID text and the extent the object reports.
void OleUtlTakeItemObject(COleUtlClientItem* item, IUnknown* object, REFCLSID clsid);

// The object of a compound file as it is now, read from a copy of the
// file's root storage (the file stays untouched), and its class.
HRESULT OleUtlLoadFileObject(LPCOLESTR fileName, IUnknown** object, CLSID* clsid);
