// The shell's item identifier lists: a folder or file named as a sequence of
// items, each a 16-bit byte count (counting itself) and that many bytes
// less two, ended by an item of count 0.
//
// Lists of this layer name places of the file system: the first item holds
// the drive ("C:"), each further one a folder or file name, as UTF-16
// units. A list of the drive alone is the drive's root. The empty list (the
// terminator alone) is the desktop, which has no path. Lists are made by
// ILCreateFromPathW and ILClone and freed by ILFree.
#pragma once

#include "win/WinTypes.h"

#pragma pack(push, 1)
struct SHITEMID {
  USHORT cb;
  BYTE abID[1];
};
struct ITEMIDLIST {
  SHITEMID mkid;
};
#pragma pack(pop)
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

// The bytes of the list with its terminator; 0 for null.
UINT ILGetSize(LPCITEMIDLIST list);
// A copy of the list (ILGetSize bytes); null for null.
LPITEMIDLIST ILClone(LPCITEMIDLIST list);
void ILFree(LPITEMIDLIST list);
// The list of a full path ("C:\a\b", either separator, a final separator
// allowed); null for a path without a drive or with an empty name inside.
// The place need not exist.
LPITEMIDLIST ILCreateFromPathW(LPCWSTR path);
// The path of a list into path (MAX_PATH units with its NUL): the drive,
// "\" and the names joined by "\" (the root "C:\"). FALSE, with path
// empty, for the desktop, a list whose items are not this layer's, or a
// path longer than MAX_PATH - 1 units.
BOOL SHGetPathFromIDListW(LPCITEMIDLIST list, LPWSTR path);
