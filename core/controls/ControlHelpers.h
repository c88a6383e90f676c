// Small helpers of the standard controls: the string search of lists whose
// item data are texts, and the measuring of a text in a window's font.
#pragma once

#include "win/Geometry.h"
#include "win/Handles.h"
#include "win/WinTypes.h"

// The index of the first item of the list box (LB_GETCOUNT,
// LB_GETITEMDATA: each item's data a UTF-16 text) that matches the text,
// visiting every item once from start on and going on at 0 after the last
// (from 3 of 5: 3, 4, 0, 1, 2). Exact: the item has the text's length and
// characters; else the item begins with the text. Without caseSensitive,
// A-Z match a-z. -1 for a null text, a start outside the list or no match;
// an item without data matches nothing.
int FindListString(HWND list, LPCWSTR text, int start, BOOL exact, BOOL caseSensitive);

// The size of the multibyte text (code page 932) in the window's own font
// (WM_GETFONT) in its whole-window device context; without a window, the
// application's main window. An empty size when there is no window.
SIZE GetWindowTextExtent(const char* text, HWND window);
