// What the library's own files share.
#pragma once

#include <string_view>

#include "bwdoc/DocProp.h"

// Keeps the password a request's handler offered on a live property object
// (replacing one offered before); kDocPropErrBadObject for a dead one.
int BwDocOfferPassword(HDOCPROP properties, std::u16string_view password);
