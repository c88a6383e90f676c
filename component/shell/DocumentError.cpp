#include "DocumentError.h"

#include <new>

void ThrowMemoryException() { throw std::bad_alloc(); }
