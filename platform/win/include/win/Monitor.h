// The display monitors: which monitor a window, point or rectangle lies on
// and that monitor's rectangle and work area. The primary monitor is the
// screen of SystemInfo.h (its work area that of SPI_GETWORKAREA); tests may
// place further monitors beside it.
#pragma once

#include "win/Geometry.h"
#include "win/Handles.h"

struct HMONITOR__;
using HMONITOR = HMONITOR__*;

inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
  DWORD cbSize;
  RECT rcMonitor;
  RECT rcWork;
  DWORD dwFlags;
};
using LPMONITORINFO = MONITORINFO*;

// The monitor that holds the largest part of the rectangle (the first of
// equal parts); with no part on any monitor the flags choose: null, the
// primary monitor, or the one nearest to the rectangle.
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
// The monitor whose rectangle holds the point (right and bottom edges
// excluded); otherwise as MonitorFromRect.
HMONITOR MonitorFromPoint(POINT point, DWORD flags);
// MonitorFromRect of the window's screen rectangle; null for a window that
// is not live.
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// FALSE for a handle that names no monitor, or cbSize below the record.
BOOL GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info);

// Test support: the monitors beside the primary one (each's work area is
// its whole rectangle); an empty list leaves the primary one alone. The
// handles of the monitors replaced no longer answer.
void BwSetSecondaryMonitors(const RECT* rects, int count);
