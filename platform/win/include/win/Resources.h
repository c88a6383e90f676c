// Resources of a module: string tables, bitmaps, cursors, dialogs and the rest.
//
// A module's resource script is compiled by windres into the standard .res
// form and embedded into the module; when the module loads it registers that
// block here (BwRegisterModuleResources, called by the build's generated
// code), and the calls below find resources by module, type and name.
#pragma once

#include "win/WinTypes.h"

struct HRSRC__;
using HRSRC = HRSRC__*;
using HGLOBAL = HANDLE;

inline LPWSTR MAKEINTRESOURCEW(WORD id) { return reinterpret_cast<LPWSTR>(static_cast<ULONG_PTR>(id)); }
inline LPSTR MAKEINTRESOURCEA(WORD id) { return reinterpret_cast<LPSTR>(static_cast<ULONG_PTR>(id)); }
inline bool IS_INTRESOURCE(const void* p) { return reinterpret_cast<ULONG_PTR>(p) < 0x10000; }

// The numbers of the types that calls taking a type as a number use.
inline constexpr WORD kResourceTypeBitmap = 2;
inline constexpr WORD kResourceTypeMenu = 4;
inline constexpr WORD kResourceTypeDialog = 5;
inline constexpr WORD kResourceTypeString = 6;
inline constexpr WORD kResourceTypeGroupIcon = 14;

inline const LPCWSTR RT_CURSOR = MAKEINTRESOURCEW(1);
inline const LPCWSTR RT_BITMAP = MAKEINTRESOURCEW(kResourceTypeBitmap);
inline const LPCWSTR RT_ICON = MAKEINTRESOURCEW(3);
inline const LPCWSTR RT_MENU = MAKEINTRESOURCEW(kResourceTypeMenu);
inline const LPCWSTR RT_DIALOG = MAKEINTRESOURCEW(kResourceTypeDialog);
inline const LPCWSTR RT_STRING = MAKEINTRESOURCEW(kResourceTypeString);
inline const LPCWSTR RT_ACCELERATOR = MAKEINTRESOURCEW(9);
inline const LPCWSTR RT_RCDATA = MAKEINTRESOURCEW(10);
inline const LPCWSTR RT_GROUP_CURSOR = MAKEINTRESOURCEW(12);
inline const LPCWSTR RT_GROUP_ICON = MAKEINTRESOURCEW(kResourceTypeGroupIcon);

// Type and name are integer ids (MAKEINTRESOURCE) or names ("#12" is id 12;
// names compare without regard to case). Of several languages the first
// stored one is found.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type);
// As FindResourceW, but only the resource stored in that language
// (MAKELANGID) is found.
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
inline constexpr WORD MAKELANGID(WORD primary, WORD sub) {
  return static_cast<WORD>((sub << 10) | primary);
}
inline constexpr WORD LANG_JAPANESE = 0x11;
inline constexpr WORD SUBLANG_DEFAULT = 0x01;
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// As Win32: copies string id into buffer (at most max - 1 units and a NUL) and
// answers its length; with max 0, buffer receives a pointer to the read-only
// string itself (not NUL-terminated) and the length is answered. 0 when the
// string does not exist.
int LoadStringW(HINSTANCE module, UINT id, LPWSTR buffer, int max);
int LoadStringA(HINSTANCE module, UINT id, LPSTR buffer, int max);

// Registers the resource block of the module that holds anchor; the module
// unregisters it (same anchor) when it unloads. Answers true.
bool BwRegisterModuleResources(const void* anchor, const unsigned char* data, unsigned long size);
void BwUnregisterModuleResources(const void* anchor);
