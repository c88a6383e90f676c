// Global memory blocks, as the clipboard and data exchange pass them.
//
// Every block, fixed or moveable, is a handle: its bytes are reached with
// GlobalLock (a fixed block's handle is not itself a pointer here). New
// blocks are zero-filled.
#pragma once

#include "win/Handles.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

HGLOBAL GlobalAlloc(UINT flags, size_t bytes);
// Keeps the first bytes; a grown block is zero-filled. Locked blocks are
// not moved: a new size is refused while the block is locked.
HGLOBAL GlobalReAlloc(HGLOBAL block, size_t bytes, UINT flags);
LPVOID GlobalLock(HGLOBAL block);
// FALSE once the lock count is back to 0.
BOOL GlobalUnlock(HGLOBAL block);
size_t GlobalSize(HGLOBAL block);
// Answers null when freed, the block itself when the handle is bad.
HGLOBAL GlobalFree(HGLOBAL block);
