// Whether the calling process may read or write a block of its memory,
// asked of the system's map of the process's pages at each call (slow:
// for checking arguments, not in loops).
#pragma once

#include "win/WinTypes.h"

// FALSE when every byte of the block lies in pages the process may write
// (read); TRUE otherwise, and for a null pointer with a size above 0. A
// block of 0 bytes is never bad.
BOOL IsBadWritePtr(LPVOID block, UINT_PTR size);
BOOL IsBadReadPtr(const void* block, UINT_PTR size);
