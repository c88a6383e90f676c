// The accessibility events the core's windows and controls raise. The
// system's event call is looked up by name, so a system without it raises
// nothing; creation, removal and the like are raised only as the user's
// "EventFlags" setting allows.
#pragma once

#include "win/Handles.h"
#include "win/WinTypes.h"

// Raises the event through the system's NotifyWinEvent, when there is one.
void RaiseWinEvent(DWORD event, HWND window, LONG objectId, LONG childId);
// The value "EventFlags" of the accessibility settings key; 0 when the key
// or a 4-byte REG_DWORD value is missing.
DWORD AccessibilityEventFlags();
// Raises the event only when bit (event AND 31) of "EventFlags" is set
// (TRUE), else FALSE; the value is read at every call, so a change takes
// effect at once.
BOOL RaiseWinEventIfEnabled(DWORD event, HWND window, LONG objectId, LONG childId);
