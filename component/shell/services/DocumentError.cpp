/*
 * Delegates to the class library's thrower, so control never comes back.
 */
#include "shell/services/DocumentError.h"

#include "zidu/Exceptions.h"

void ThrowMemoryException() { AfxThrowMemoryException(); }
