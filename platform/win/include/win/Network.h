// The system's dialogs that connect and disconnect network drives. This
// layer has no network drives to offer: both dialogs answer as if the user
// cancelled them, so callers take their cancel path and change nothing.
#pragma once

#include "win/Handles.h"
#include "win/WinTypes.h"

inline constexpr DWORD ERROR_CANCELLED = 1223;
// The resource type of both dialogs: disk resources.
inline constexpr DWORD RESOURCETYPE_DISK = 0x1;

// NO_ERROR when a drive was connected; ERROR_CANCELLED here, always.
DWORD WNetConnectionDialog(HWND owner, DWORD type);
// NO_ERROR when a drive was disconnected; ERROR_CANCELLED here, always.
DWORD WNetDisconnectDialog(HWND owner, DWORD type);
