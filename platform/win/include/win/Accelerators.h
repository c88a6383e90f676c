// Accelerator tables: the key-to-command tables a window loads from its
// module's resources (ACCELERATORS in a resource script) or builds itself.
//
// As Win32: LoadAccelerators of a module's table answers the same handle
// every time it is asked for the same table, which stays until the process
// ends; DestroyAcceleratorTable frees a table and answers FALSE for a handle
// that is no table. A handle answered by CreateAcceleratorTable belongs to
// its caller.
#pragma once

#include "win/Handles.h"
#include "win/WinTypes.h"

// Flags of an entry (fVirt).
inline constexpr BYTE FVIRTKEY = 0x01;
inline constexpr BYTE FNOINVERT = 0x02;
inline constexpr BYTE FSHIFT = 0x04;
inline constexpr BYTE FCONTROL = 0x08;
inline constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

// The table named by an integer id (MAKEINTRESOURCE) or a name in the
// module's resources; null when the module has none of that name.
HACCEL LoadAcceleratorsW(HINSTANCE module, LPCWSTR name);
HACCEL LoadAcceleratorsA(HINSTANCE module, LPCSTR name);
// A table of count entries (null for none or a count below 1).
HACCEL CreateAcceleratorTableW(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
// With a null out, the number of entries; else copies at most count entries
// and answers how many were copied. 0 for a handle that is no table.
int CopyAcceleratorTableW(HACCEL table, ACCEL* out, int count);
