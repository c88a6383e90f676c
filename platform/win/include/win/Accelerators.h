// Accelerator tables: loaded from a module's RT_ACCELERATOR resources and used
// by a message loop to turn key messages into WM_COMMAND.
//
// A resource table is a run of 8-byte entries {flags, key, command, padding}
// (little-endian words), the last one flagged 0x80. TranslateAcceleratorW
// matches entries in table order:
// - an FVIRTKEY entry matches WM_KEYDOWN or WM_SYSKEYDOWN whose virtual key is
//   the entry's key, when Shift, Ctrl and Alt are down exactly as the entry's
//   FSHIFT, FCONTROL and FALT say (by GetKeyState, which follows the message
//   being handled);
// - any other entry matches WM_CHAR or WM_SYSCHAR whose character is the
//   entry's key, when Alt is down exactly as FALT says (the character already
//   carries Shift and Ctrl).
// The first match sends WM_COMMAND (wParam MAKELONG(command, 1), lParam 0) to
// the window and answers 1. There are no menus here, so no command is greyed
// out and none goes as WM_SYSCOMMAND.
//
// As in Win32, loading a module's table again answers the same handle as
// long as that table lives, so windows that load their table each time they
// start do not pile up copies.
#pragma once

#include "win/Handles.h"
#include "win/Window.h"

inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

// One entry: flags (fVirt), key and command.
struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

// The table of resource name in module; null (GetLastError as FindResourceW
// leaves it, or ERROR_RESOURCE_DATA_NOT_FOUND for a malformed table) when
// there is none. Each call makes a new table.
HACCEL LoadAcceleratorsW(HINSTANCE module, LPCWSTR name);
// 1 when msg matched an entry and WM_COMMAND was sent to hwnd; 0 otherwise
// (also for an invalid window, ERROR_INVALID_WINDOW_HANDLE, or an invalid
// table, ERROR_INVALID_HANDLE).
int TranslateAcceleratorW(HWND hwnd, HACCEL table, LPMSG msg);
// FALSE for a table that is not live.
BOOL DestroyAcceleratorTable(HACCEL table);
// With a null out, the number of entries; else copies at most count entries
// and answers how many were copied. 0 for a handle that is no table.
int CopyAcceleratorTableW(HACCEL table, ACCEL* out, int count);
