// The parts of a scroll bar, shared by the bars of a window's frame and the
// scroll-bar control: where the arrows and the thumb lie, which part a
// point hits, and the drawing.
#pragma once

#include <functional>

#include "WindowManager.h"

namespace win::detail {

// Arrow size, thumb start and thumb length along the bar.
struct BarLayout {
  int length;
  int arrow;
  int thumbStart;
  int thumbLength;
};

// The highest position the range and page allow.
int ScrollMaxPos(const ScrollState& s);
BarLayout LayOutBar(const ScrollState& s, const RECT& r, bool vertical);
// SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN or SB_THUMBPOSITION for a
// point at distance at from the bar's start.
int BarPartAt(const BarLayout& l, int at);
// Draws the bar in r through fill (a rectangle in one colour): the track,
// the two arrow boxes and, unless disabled or unable to scroll, the thumb.
void DrawBar(const ScrollState& s, const RECT& r, bool vertical, bool disabled,
             const std::function<void(const RECT&, COLORREF)>& fill);
// A window of the scroll-bar class that is a bar (not a size box).
bool IsScrollBarControl(HWND hwnd);
LRESULT ScrollBarControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win::detail
