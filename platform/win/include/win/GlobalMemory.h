// Global memory blocks (GlobalAlloc and its family), as the clipboard and
// storage-on-memory calls hand them around.
//
// A fixed block's handle is its address. A movable block's handle is an
// opaque value that GlobalLock turns into the block's current address; the
// block keeps its place while it is locked and may move when it is resized
// unlocked. Every handle is checked against the process-wide table of live
// blocks: an unknown or freed handle fails (GlobalSize answers 0, GlobalLock
// null, GlobalFree gives the handle back) with ERROR_INVALID_HANDLE.
#pragma once

#include "win/Resources.h"
#include "win/WinTypes.h"

inline constexpr UINT GMEM_FIXED = 0x0000;
inline constexpr UINT GMEM_MOVEABLE = 0x0002;
inline constexpr UINT GMEM_ZEROINIT = 0x0040;
inline constexpr UINT GMEM_SHARE = 0x2000;
inline constexpr UINT GMEM_DDESHARE = GMEM_SHARE;
inline constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;
inline constexpr UINT GPTR = GMEM_FIXED | GMEM_ZEROINIT;

// Null (ERROR_NOT_ENOUGH_MEMORY) when the block cannot be had.
HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes);
// Test support: the next `count` calls of GlobalAlloc answer null as if the
// memory had run out; 0 lets every call allocate again.
void BwFailGlobalAllocations(UINT count);
// Test support: the number of blocks allocated and not yet freed.
SIZE_T BwCountGlobalBlocks();
// Null on success, the handle when it is not a live block.
HGLOBAL GlobalFree(HGLOBAL block);
// The block's address; each call adds one to the block's lock count.
LPVOID GlobalLock(HGLOBAL block);
// FALSE once the lock count is back to 0 (and for a fixed block).
BOOL GlobalUnlock(HGLOBAL block);
SIZE_T GlobalSize(HGLOBAL block);
// Grows or shrinks a block, keeping its bytes (new ones zero with
// GMEM_ZEROINIT). A movable block keeps its handle; a locked movable block
// and a fixed block move only when flags holds GMEM_MOVEABLE (a fixed block
// then gets a new handle, its address). Null, with the block untouched, when
// it cannot be done.
HGLOBAL GlobalReAlloc(HGLOBAL block, SIZE_T bytes, UINT flags);
// The handle of the block at address (a locked movable block's address, or a
// fixed block's); null for any other address.
HGLOBAL GlobalHandle(LPCVOID address);

// The machine's memory as GlobalMemoryStatus reports it (sizes in bytes).
struct MEMORYSTATUS {
  DWORD dwLength;
  DWORD dwMemoryLoad;
  SIZE_T dwTotalPhys;
  SIZE_T dwAvailPhys;
  SIZE_T dwTotalPageFile;
  SIZE_T dwAvailPageFile;
  SIZE_T dwTotalVirtual;
  SIZE_T dwAvailVirtual;
};
using LPMEMORYSTATUS = MEMORYSTATUS*;

// Fills the record from the machine (/proc/meminfo), or with the available
// physical memory a test has set.
void GlobalMemoryStatus(LPMEMORYSTATUS status);
// Test support: GlobalMemoryStatus answers bytes as the available physical
// memory from now on; 0 goes back to the machine's own figure.
void BwSetAvailablePhysicalMemory(SIZE_T bytes);
