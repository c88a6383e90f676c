// Bitmaps, cursors and icons from a module's resources, and the cursor.
//
// RT_BITMAP holds a DIB without file header; RT_GROUP_CURSOR and
// RT_GROUP_ICON list the images of RT_CURSOR (a hot spot, then the image)
// and RT_ICON. Of several images the one nearest the standard size (32 x 32)
// is taken. With a null module, the standard cursors and icons (IDC_*,
// IDI_*) are answered; they carry no picture here.
#pragma once

#include "win/Gdi.h"
#include "win/Resources.h"

inline const LPCWSTR IDC_ARROW = MAKEINTRESOURCEW(32512);
inline const LPCWSTR IDC_IBEAM = MAKEINTRESOURCEW(32513);
inline const LPCWSTR IDC_WAIT = MAKEINTRESOURCEW(32514);
inline const LPCWSTR IDC_CROSS = MAKEINTRESOURCEW(32515);
inline const LPCWSTR IDC_UPARROW = MAKEINTRESOURCEW(32516);
inline const LPCWSTR IDC_SIZENWSE = MAKEINTRESOURCEW(32642);
inline const LPCWSTR IDC_SIZENESW = MAKEINTRESOURCEW(32643);
inline const LPCWSTR IDC_SIZEWE = MAKEINTRESOURCEW(32644);
inline const LPCWSTR IDC_SIZENS = MAKEINTRESOURCEW(32645);
inline const LPCWSTR IDC_SIZEALL = MAKEINTRESOURCEW(32646);
inline const LPCWSTR IDC_NO = MAKEINTRESOURCEW(32648);
inline const LPCWSTR IDC_HAND = MAKEINTRESOURCEW(32649);
inline const LPCWSTR IDC_APPSTARTING = MAKEINTRESOURCEW(32650);
inline const LPCWSTR IDC_HELP = MAKEINTRESOURCEW(32651);
inline const LPCWSTR IDI_APPLICATION = MAKEINTRESOURCEW(32512);
inline const LPCWSTR IDI_HAND = MAKEINTRESOURCEW(32513);
inline const LPCWSTR IDI_QUESTION = MAKEINTRESOURCEW(32514);
inline const LPCWSTR IDI_EXCLAMATION = MAKEINTRESOURCEW(32515);
inline const LPCWSTR IDI_ASTERISK = MAKEINTRESOURCEW(32516);

// A device-dependent bitmap (32 bits per pixel, or 1 for a monochrome DIB).
HBITMAP LoadBitmapW(HINSTANCE module, LPCWSTR name);
HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name);
HCURSOR LoadCursorW(HINSTANCE module, LPCWSTR name);
HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name);
HICON LoadIconW(HINSTANCE module, LPCWSTR name);
HICON LoadIconA(HINSTANCE module, LPCSTR name);

inline constexpr UINT IMAGE_BITMAP = 0;
inline constexpr UINT IMAGE_ICON = 1;
inline constexpr UINT IMAGE_CURSOR = 2;
inline constexpr UINT LR_DEFAULTCOLOR = 0x0000;
inline constexpr UINT LR_MONOCHROME = 0x0001;
inline constexpr UINT LR_LOADTRANSPARENT = 0x0020;
inline constexpr UINT LR_DEFAULTSIZE = 0x0040;
inline constexpr UINT LR_CREATEDIBSECTION = 0x2000;
inline constexpr UINT LR_SHARED = 0x8000;
// From the module's resources. LR_LOADTRANSPARENT turns the pixels of the
// colour of the first pixel into the window colour; LR_MONOCHROME makes a
// monochrome bitmap; cx, cy (0 = the image's own) choose among a group's
// images and scale a bitmap.
HANDLE LoadImageW(HINSTANCE module, LPCWSTR name, UINT type, int cx, int cy, UINT flags);

// The resource id of the image of a group resource (the RT_GROUP_ICON data
// for an icon, RT_GROUP_CURSOR for a cursor) nearest the standard size, or
// cx by cy; 0 when the directory is of the other kind or lists no image.
// The directory must hold the entries its count gives.
int LookupIconIdFromDirectory(PBYTE directory, BOOL icon);
int LookupIconIdFromDirectoryEx(PBYTE directory, BOOL icon, int cx, int cy, UINT flags);
// An icon or cursor from the data of one RT_ICON or RT_CURSOR resource (a
// cursor's begins with its hot spot), of size bytes: null (ERROR_INVALID_DATA)
// when the image does not fit in them or is not a DIB this layer draws, and
// (ERROR_INVALID_PARAMETER) for a format version other than 0x30000. The
// image keeps its own size; cx, cy and flags are not used.
inline constexpr DWORD kIconResourceVersion = 0x00030000;
HICON CreateIconFromResource(PBYTE bits, DWORD size, BOOL icon, DWORD version);
HICON CreateIconFromResourceEx(PBYTE bits, DWORD size, BOOL icon, DWORD version, int cx, int cy,
                               UINT flags);

// The icon at the index of an icon file (an .ico file: its directory and
// images), named by a Linux path, a Windows path, or a bare file name looked
// for in the Windows folder's SYSTEM folder, then in the Windows folder;
// with index 0xFFFFFFFF the number of icons the file holds, as a
// handle value. Null when the file cannot be read, holds no icons or the
// index is beyond them; a valid icon's handle value is always above 32.
HICON ExtractIconA(HINSTANCE module, LPCSTR fileName, UINT index);

BOOL DestroyCursor(HCURSOR cursor);
BOOL DestroyIcon(HICON icon);
struct ICONINFO {
  BOOL fIcon;
  DWORD xHotspot;
  DWORD yHotspot;
  HBITMAP hbmMask;
  HBITMAP hbmColor;
};
// The caller owns the two bitmaps answered.
BOOL GetIconInfo(HICON icon, ICONINFO* info);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

// The cursor shape: answers the previous one.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// Answers the new display count; the cursor shows while it is 0 or more.
int ShowCursor(BOOL show);
// The display count as it stands, read without changing it.
int BwCursorShowCount();
