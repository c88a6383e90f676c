// Gives a client item its object, however the object was made.
#pragma once

#include "bwoleutl/OleUtlItem.h"

// The item holds the object (a reference of its own), takes the class's
// ProgID text and (unless told not to) the extent the object reports.
void OleUtlTakeItemObject(COleUtlClientItem* item, IUnknown* object, REFCLSID clsid,
                          bool takeExtent = true);
