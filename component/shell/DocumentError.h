// Raising the component's errors: document errors go through the macro run
// time (shared/DocumentError.h); exhausted memory leaves as the out-of-memory
// exception instead.
#pragma once

#include "shared/DocumentError.h"

[[noreturn]] void ThrowMemoryException();
