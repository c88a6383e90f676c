// Raising the component's errors: document errors go through the macro run
// time (shared/DocumentError.h); exhausted memory leaves as the class
// library's memory exception instead (a CMemoryException*, caught as
// CException*).
#pragma once

#include "shared/DocumentError.h"

[[noreturn]] void ThrowMemoryException();
