// Invalidation and painting of windows, and window pictures.
//
// Each top-level window paints into its own pixel surface of its window size;
// its children paint into the same surface inside their own client areas.
// A window's update region collects invalidated parts of its client area;
// while it is not empty the window gets WM_PAINT (once, however often it was
// invalidated) until BeginPaint/EndPaint, ValidateRect or DefWindowProc
// empties it. Invalidating a window without WS_CLIPCHILDREN invalidates the
// children it covers too.
#pragma once

#include "win/Window.h"

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
  BOOL fRestore;
  BOOL fIncUpdate;
  BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Sends WM_PAINT now to the window (and then its children) when its update
// region is not empty.
BOOL UpdateWindow(HWND hwnd);
// Holds the window and its children against drawing: they get no WM_PAINT
// until the lock is taken off with a null window, when all of them are
// drawn again. One window at a time: FALSE while another is locked, or for
// a handle that is no window. A destroyed window's lock goes with it.
BOOL LockWindowUpdate(HWND hwnd);
inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);

// Sends WM_ERASEBKGND when erasing was asked; the DC is clipped to the
// update region, which is then empty.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A DC of the client area (GetDC) or of the whole window (GetWindowDC);
// GetDC(nullptr) is a DC of the desktop (screen size, drawing is discarded).
// GetDC(GetDesktopWindow()) is a DC of the screen, in screen coordinates:
// what it draws lands in the top-level windows it covers (each pixel in
// the topmost visible window there) and, outside them, in the desktop's
// own background; what it reads is what the screen shows. Drawing over a
// window there does not invalidate it, so an inverting drawing done twice
// leaves the screen as it was (drag rectangles).
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
inline constexpr DWORD DCX_WINDOW = 0x00000001;
inline constexpr DWORD DCX_CACHE = 0x00000002;
inline constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
inline constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
inline constexpr DWORD DCX_LOCKWINDOWUPDATE = 0x00000400;
// GetDC, or GetWindowDC with DCX_WINDOW; of the desktop window the
// screen's DC either way. The clip region and the other flags are not
// used: children are clipped as GetDC clips them.
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
HWND WindowFromDC(HDC hdc);

inline constexpr UINT SW_SCROLLCHILDREN = 0x0001;
inline constexpr UINT SW_INVALIDATE = 0x0002;
inline constexpr UINT SW_ERASE = 0x0004;
// Moves the pixels of the scroll rectangle (whole client area when null)
// by (dx, dy) inside the clip rectangle, moves the update region along, and
// answers the uncovered part in updateRegion/updateRect. ScrollWindow also
// moves the children and invalidates the uncovered part.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip,
                   HRGN updateRegion, LPRECT updateRect, UINT flags);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
// Moves the pixels of the scroll rectangle of the DC (its clip box when
// null) by (dx, dy), drawing only inside the clip rectangle (and the DC's
// own clip), and answers the part of the scroll rectangle inside the clip
// rectangle that got no pixels in updateRegion (replaced) and updateRect
// (its bounds); both may be null. Logical coordinates; invalidates nothing.
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN updateRegion,
              LPRECT updateRect);

// Writes the surface of hwnd's top-level window as an 8-bit RGB PNG of the
// window's size; false when the window is unknown or the file cannot be
// written. path is a Linux path.
bool BwWriteWindowPng(HWND hwnd, const char* path);
