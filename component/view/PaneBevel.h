// Small drawing steps the pane's child windows share: solid fills and
// one-pixel lines in a colour.
#pragma once

#include "win/Windows.h"

void FillPaneRect(HDC dc, const RECT& rect, COLORREF colour);
// A one-pixel line from (x1, y1) up to, not including, (x2, y2).
void DrawPaneLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, int style = PS_SOLID);
