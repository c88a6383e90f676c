/*
 * Reports control events to accessibility clients; without a window nothing is sent.
 */
#include "ControlNumbers.h"

#include "win/WinEvents.h"

void BxRaiseControlEvent(DWORD event, HWND window, LONG childId) {
  if (window) NotifyWinEvent(event, window, OBJID_CLIENT, childId);
}
