// The clipboard, within the process.
//
// Data handed to SetClipboardData belongs to the clipboard from then on: it
// is freed (GlobalFree, or DeleteObject for CF_BITMAP) when it is replaced or
// the clipboard is emptied (CF_METAFILEPICT with its metafile,
// CF_ENHMETAFILE by DeleteEnhMetaFile). CF_TEXT and CF_UNICODETEXT stand in
// for each other: asking for the missing one converts the other (code page
// 932); so do CF_DIB and CF_BITMAP (a packed DIB of the bitmap's depth, and a
// bitmap of the DIB's pixels). A format set with null data is rendered on
// demand by the owner (WM_RENDERFORMAT), also when it is asked for through
// its stand-in. Registered format names share the numbers of
// RegisterWindowMessage.
#pragma once

#include "win/Window.h"

inline constexpr UINT CF_TEXT = 1;
inline constexpr UINT CF_BITMAP = 2;
inline constexpr UINT CF_METAFILEPICT = 3;
inline constexpr UINT CF_DIB = 8;
inline constexpr UINT CF_UNICODETEXT = 13;
inline constexpr UINT CF_PALETTE = 9;
inline constexpr UINT CF_ENHMETAFILE = 14;
inline constexpr UINT WM_RENDERFORMAT = 0x0305;
inline constexpr UINT WM_DESTROYCLIPBOARD = 0x0307;
inline constexpr UINT WM_DRAWCLIPBOARD = 0x0308;
inline constexpr UINT WM_CHANGECBCHAIN = 0x030D;

UINT RegisterClipboardFormatW(LPCWSTR name);
UINT RegisterClipboardFormatA(LPCSTR name);
int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int max);
// The name in the ANSI code page, cut to max - 1 bytes; its length in bytes.
int GetClipboardFormatNameA(UINT format, LPSTR buffer, int max);
// Fails while another thread has the clipboard open.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// Needs the clipboard open; the opener becomes the owner.
BOOL EmptyClipboard();
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// The format after previous (0: the first), in the order they were set, then
// the stand-in formats made of them (text, DIB, bitmap); 0 after the last.
UINT EnumClipboardFormats(UINT previous);
// The number of formats set (the stand-ins made of them not counted).
int CountClipboardFormats();
HWND GetClipboardOwner();

// The clipboard viewer chain. The window becomes the first viewer and hears
// WM_DRAWCLIPBOARD at once and whenever the clipboard's content has changed
// (when the clipboard is closed after EmptyClipboard or SetClipboardData);
// each viewer passes the message on to the next viewer, which this call
// answers (null: none). ChangeClipboardChain takes a window out: the first
// viewer hears WM_CHANGECBCHAIN (removed window, its next viewer) and passes
// it on, so that the window before the removed one takes its next viewer.
// A first viewer that no longer exists is dropped from the chain.
HWND SetClipboardViewer(HWND viewer);
BOOL ChangeClipboardChain(HWND remove, HWND next);
HWND GetClipboardViewer();
