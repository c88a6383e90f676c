// The status bar window (class "msctls_statusbar32", registered by
// InitCommonControls): a strip along the bottom of its parent's client
// area, divided into parts, each with a text.
//
// The bar places itself at the bottom of its parent, as wide as the
// parent's client area and kStatusBarHeight pixels high, when it is made
// and whenever it gets WM_SIZE (the parent passes its own on). A part ends
// at the right edge given for it; -1 stands for the bar's right edge.
//
// In simple mode (SB_SIMPLE TRUE) the bar shows one text across its whole
// width instead of its parts: the simple text, set and read with the part
// number SB_SIMPLEID. The parts keep their texts meanwhile and show again
// when simple mode ends.
#pragma once

#include "win/Window.h"

inline constexpr char16_t STATUSCLASSNAMEW[] = u"msctls_statusbar32";
inline constexpr DWORD SBARS_SIZEGRIP = 0x0100;
inline constexpr UINT SB_SETTEXTW = WM_USER + 11;
inline constexpr UINT SB_GETTEXTW = WM_USER + 13;
inline constexpr UINT SB_GETTEXTLENGTHW = WM_USER + 12;
inline constexpr UINT SB_SETPARTS = WM_USER + 4;
inline constexpr UINT SB_GETPARTS = WM_USER + 6;
inline constexpr UINT SB_SIMPLE = WM_USER + 9;
inline constexpr UINT SB_ISSIMPLE = WM_USER + 14;
// The part number of the simple text.
inline constexpr UINT SB_SIMPLEID = 0x00FF;
// At most this many parts.
inline constexpr int kStatusBarMaxParts = 256;
inline constexpr int kStatusBarHeight = 20;
