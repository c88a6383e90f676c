// Accessibility events: NotifyWinEvent, which callers look up by name in
// "USER32.DLL" (GetProcAddress) as it is missing on older systems, and a
// record of the events raised, for tests.
#pragma once

#include <vector>

#include "win/Window.h"

inline constexpr DWORD EVENT_OBJECT_CREATE = 0x8000;
inline constexpr DWORD EVENT_OBJECT_DESTROY = 0x8001;
inline constexpr DWORD EVENT_OBJECT_SHOW = 0x8002;
inline constexpr DWORD EVENT_OBJECT_HIDE = 0x8003;
inline constexpr DWORD EVENT_OBJECT_REORDER = 0x8004;
inline constexpr DWORD EVENT_OBJECT_FOCUS = 0x8005;
inline constexpr DWORD EVENT_OBJECT_SELECTION = 0x8006;
inline constexpr DWORD EVENT_OBJECT_SELECTIONADD = 0x8007;
inline constexpr DWORD EVENT_OBJECT_SELECTIONREMOVE = 0x8008;
inline constexpr DWORD EVENT_OBJECT_STATECHANGE = 0x800A;
inline constexpr DWORD EVENT_OBJECT_NAMECHANGE = 0x800C;
inline constexpr DWORD EVENT_OBJECT_VALUECHANGE = 0x800E;
// Sent to a window to ask for its accessible object (wParam: flags, lParam:
// the object id); 0 when the window has none of its own.
inline constexpr UINT WM_GETOBJECT = 0x003D;
inline constexpr LONG OBJID_WINDOW = 0;
inline constexpr LONG OBJID_CLIENT = -4;
inline constexpr LONG CHILDID_SELF = 0;

// Records the event (BwWinEventLog).
extern "C" void NotifyWinEvent(DWORD event, HWND hwnd, LONG idObject, LONG idChild);
using NotifyWinEventProc = void (*)(DWORD, HWND, LONG, LONG);

struct BwWinEvent {
  DWORD event;
  HWND hwnd;
  LONG idObject;
  LONG idChild;
};
// The events raised since the last clear, in order.
std::vector<BwWinEvent> BwWinEventLog();
void BwClearWinEventLog();
