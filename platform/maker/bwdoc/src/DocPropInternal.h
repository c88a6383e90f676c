// What the library's own files share.
#pragma once

#include "bwdoc/DocProp.h"

// A new property object, neither attached nor in write mode.
HDOCPROP DocPropCreate();
