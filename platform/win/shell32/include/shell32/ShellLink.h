// Shortcut files read through the shell-link object (IShellLinkA with
// IPersistFile).
//
// Shortcuts of this layer are text files in the initialisation-file form
// (Profile.h), one section "[Shortcut]":
//   Path=<the target's Windows path: a program, a file or a folder>
//   Printer=<the name of a printer, for a shortcut to a printer>
// A file without the section is no shortcut: Load refuses it. A shortcut
// naming neither a path nor a printer loads, and gives an empty path and
// no list.
#pragma once

#include "com/Guid.h"
#include "com/Persist.h"
#include "com/Unknown.h"
#include "win/ShellIdList.h"
#include "win/WinTypes.h"

inline constexpr CLSID CLSID_ShellLink = com::MakeGuid("00021401-0000-0000-C000-000000000046");
inline constexpr IID IID_IShellLinkA = com::MakeGuid("000214EE-0000-0000-C000-000000000046");
inline constexpr IID IID_IPersistFile = com::MakeGuid("0000010B-0000-0000-C000-000000000046");


struct IPersistFile : IPersist {
  // S_OK once loaded; E_FAIL for a file that cannot be read or is no
  // shortcut (the object keeps what it held).
  virtual HRESULT Load(LPCWSTR fileName, DWORD mode) = 0;

 protected:
  ~IPersistFile() = default;
};

struct IShellLinkA : IUnknown {
  // The target's path in the code page into file (size bytes): S_OK, or
  // S_FALSE with file empty when the shortcut has no path. findData and
  // flags are not used.
  virtual HRESULT GetPath(LPSTR file, int size, void* findData, DWORD flags) = 0;
  // A new list of the target (freed by ILFree): the path's place or the
  // printer; S_FALSE with *list null when the shortcut names neither.
  virtual HRESULT GetIDList(LPITEMIDLIST* list) = 0;

 protected:
  ~IShellLinkA() = default;
};

// Makes the shell-link object (what CoCreateInstance gives for
// CLSID_ShellLink): iid IID_IShellLinkA or IID_IPersistFile, both served by
// the one object.
HRESULT BwCreateShellLink(REFIID iid, void** object);
