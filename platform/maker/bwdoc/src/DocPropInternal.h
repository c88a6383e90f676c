// What the library's own files share.
#pragma once

#include <string>
#include <string_view>

#include "bwdoc/DocProp.h"

// Keeps the password a request's handler offered on a live property object
// (replacing one offered before); kDocPropErrBadObject for a dead one.
int BwDocOfferPassword(HDOCPROP properties, std::u16string_view password);

// The use and the file style a live object is bound to (DocPropBindFile);
// false for a dead object.
bool BwDocBinding(HDOCPROP properties, VdaHandle* use, std::u16string* style);
