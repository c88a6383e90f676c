// Layered windows: a top-level window with the extended style WS_EX_LAYERED
// is drawn with a constant alpha or with one colour left transparent. The
// window keeps what SetLayeredWindowAttributes gave it until the style is
// taken away again.
//
// Not built yet: waits for windows drawn over each other with their
// alpha; a layered window is drawn opaque.
//
// SetLayeredWindowAttributes has C linkage: the window library offers it by
// name, as callers that run on systems without layered windows look it up
// (GetModuleHandle("USER32.DLL"), then GetProcAddress) instead of linking
// it.
#pragma once

#include "win/Handles.h"
#include "win/SystemInfo.h"
#include "win/WinTypes.h"

inline constexpr DWORD WS_EX_LAYERED = 0x00080000;

// The flags of the attributes: which of the two takes effect.
inline constexpr DWORD LWA_COLORKEY = 0x00000001;
inline constexpr DWORD LWA_ALPHA = 0x00000002;

// Keeps the colour key, the alpha (0 transparent to 255 opaque) and the
// flags. FALSE, the window unchanged, for no window
// (ERROR_INVALID_WINDOW_HANDLE) and for a window without WS_EX_LAYERED
// (ERROR_INVALID_PARAMETER).
extern "C" BOOL SetLayeredWindowAttributes(HWND hwnd, COLORREF key, BYTE alpha, DWORD flags);
// What the window keeps; each out pointer may be null. FALSE
// (ERROR_INVALID_PARAMETER) for a window that is not layered or was given no
// attributes since it became layered, and for no window
// (ERROR_INVALID_WINDOW_HANDLE).
BOOL GetLayeredWindowAttributes(HWND hwnd, COLORREF* key, BYTE* alpha, DWORD* flags);
