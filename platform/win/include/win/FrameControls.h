// Three-dimensional edges and the standard button pictures, drawn with the
// system colours: what windowless dialog controls use to look like the
// standard ones.
#pragma once

#include "win/Gdi.h"

// DrawEdge: edge kinds (inner and outer bits) and the sides to draw.
inline constexpr UINT BDR_RAISEDOUTER = 0x0001;
inline constexpr UINT BDR_SUNKENOUTER = 0x0002;
inline constexpr UINT BDR_RAISEDINNER = 0x0004;
inline constexpr UINT BDR_SUNKENINNER = 0x0008;
inline constexpr UINT EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr UINT EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr UINT EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
inline constexpr UINT BF_LEFT = 0x0001;
inline constexpr UINT BF_TOP = 0x0002;
inline constexpr UINT BF_RIGHT = 0x0004;
inline constexpr UINT BF_BOTTOM = 0x0008;
inline constexpr UINT BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr UINT BF_ADJUST = 0x2000;
// Draws the outer and inner one-pixel lines of the edge on the sides asked
// for: raised lines are light at the top and left and dark at the bottom
// and right, sunken lines the other way. With BF_ADJUST the rectangle
// shrinks by the edge. FALSE for a missing DC or rectangle.
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);

// DrawFrameControl: DFC_SCROLL arrows and DFC_BUTTON pictures.
inline constexpr UINT DFC_SCROLL = 3;
inline constexpr UINT DFC_BUTTON = 4;
inline constexpr UINT DFCS_SCROLLUP = 0x0000;
inline constexpr UINT DFCS_SCROLLDOWN = 0x0001;
inline constexpr UINT DFCS_SCROLLLEFT = 0x0002;
inline constexpr UINT DFCS_SCROLLRIGHT = 0x0003;
inline constexpr UINT DFCS_BUTTONCHECK = 0x0000;
inline constexpr UINT DFCS_BUTTONRADIO = 0x0004;
inline constexpr UINT DFCS_BUTTON3STATE = 0x0008;
inline constexpr UINT DFCS_BUTTONPUSH = 0x0010;
inline constexpr UINT DFCS_INACTIVE = 0x0100;
inline constexpr UINT DFCS_PUSHED = 0x0200;
inline constexpr UINT DFCS_CHECKED = 0x0400;
// Draws a push button face (raised, or sunken when pushed), a check box or
// a three-state box (a sunken white box, grey when inactive or pushed, with
// a check mark when checked; the mark is grey for a checked three-state
// box) or a radio button (a round sunken white dot with a black centre
// when checked) filling the rectangle; or a scroll arrow button (a raised
// face with a solid triangle pointing up, down, left or right; pushed: a
// flat shadow frame and the triangle one pixel down and right; inactive:
// the triangle grey over a white one). FALSE for another type.
BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state);
