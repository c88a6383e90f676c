// Files dropped from the shell onto a window (the SHELL32 side of
// WM_DROPFILES).
//
// A window that accepts files (DragAcceptFiles, the WS_EX_ACCEPTFILES
// style) is posted WM_DROPFILES with an HDROP in wParam. The HDROP is a
// movable global memory block laid out as the shell lays it out: a 20-byte
// header {u32 offset of the names, i32 x, i32 y, u32 non-client flag, u32
// wide flag} (little-endian) followed by the names, each NUL-terminated, and
// one more NUL. The receiver reads it with DragQueryFileW and DragQueryPoint
// and frees it with DragFinish.
#pragma once

#include <string>
#include <vector>

#include "win/GlobalMemory.h"
#include "win/Handles.h"
#include "win/Window.h"

struct HDROP__;
using HDROP = HDROP__*;

inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;

// Sets or clears the window's WS_EX_ACCEPTFILES.
void DragAcceptFiles(HWND hwnd, BOOL accept);
// index 0xFFFFFFFF: the number of names. A null buffer: the length of name
// index (without the NUL). Otherwise copies at most max - 1 units and a NUL
// and answers the units copied; 0 for an index past the names or a bad drop.
UINT DragQueryFileW(HDROP drop, UINT index, LPWSTR buffer, UINT max);
// The drop point in the client coordinates of the window dropped on; TRUE
// when it lies in the client area (FALSE for a non-client drop or a bad
// drop).
BOOL DragQueryPoint(HDROP drop, POINT* point);
// Frees the drop.
void DragFinish(HDROP drop);

// Input for tests: drops names at a client point of window as the shell
// does (posts WM_DROPFILES with a new drop) when the window accepts files;
// FALSE (nothing posted) otherwise.
BOOL BwFeedDropFiles(HWND hwnd, POINT clientPoint, const std::vector<std::u16string>& names);
