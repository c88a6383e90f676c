// Handle types of the window system and of GDI.
//
// Every handle is a 32-bit number from the process-wide handle table (see
// BwHandle below) carried in a pointer-sized type, so handles can cross the
// macro boundary as 32-bit values and come back checked: a stale or unknown
// handle is refused by every call that takes it.
#pragma once

#include "win/WinTypes.h"

struct HWND__;
using HWND = HWND__*;
struct HDC__;
using HDC = HDC__*;
using HGDIOBJ = void*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;
struct HPEN__;
using HPEN = HPEN__*;
struct HFONT__;
using HFONT = HFONT__*;
struct HRGN__;
using HRGN = HRGN__*;
struct HPALETTE__;
using HPALETTE = HPALETTE__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HMENU__;
using HMENU = HMENU__*;
struct HACCEL__;
using HACCEL = HACCEL__*;
struct HHOOK__;
using HHOOK = HHOOK__*;
struct HIMAGELIST__;
using HIMAGELIST = HIMAGELIST__*;
using HGLOBAL = HANDLE;

// The 32-bit number of a handle, and the handle of a number (no check: the
// calls that take the handle check it).
inline DWORD BwHandleValue(const void* handle) {
  return static_cast<DWORD>(reinterpret_cast<uintptr_t>(handle));
}
template <typename H>
H BwHandleFromValue(DWORD value) {
  return reinterpret_cast<H>(static_cast<uintptr_t>(value));
}
