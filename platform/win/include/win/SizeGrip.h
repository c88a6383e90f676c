// The standard scroll-bar class ("ScrollBar"): the size box and size grip
// a resizable window shows in its bottom-right corner. Its other styles make
// a scroll-bar control (win/ScrollBarControl.h).
#pragma once

#include "win/Window.h"

inline constexpr LPCWSTR WC_SCROLLBARW = u"ScrollBar";
// With SBS_SIZEBOX or SBS_SIZEGRIP: the box takes the system scroll-bar
// size (SM_CXVSCROLL by SM_CYHSCROLL) in the bottom-right corner of the
// rectangle it is created with.
inline constexpr DWORD SBS_SIZEBOXBOTTOMRIGHTALIGN = 0x0004;
inline constexpr DWORD SBS_SIZEBOX = 0x0008;
// A size box drawn as the grip of a window's corner. Pressing the left
// button on a size box and moving the mouse sizes the box's parent window
// by the move (its top-left corner stays; SetWindowPos keeps a sizable
// window within its tracking sizes) until the button goes up.
inline constexpr DWORD SBS_SIZEGRIP = 0x0010;
