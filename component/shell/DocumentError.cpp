/*
 * Turns exhausted memory into the exception that AfxThrowMemoryException throws.
 */
#include "shell/DocumentError.h"

#include "zidu/Exceptions.h"

void ThrowMemoryException() { AfxThrowMemoryException(); }
