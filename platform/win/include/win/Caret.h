// The caret: the one text-insertion mark of the window thread, owned by one
// window at a time.
//
// As Win32: CreateCaret replaces any caret (the new one starts hidden, at
// client (0, 0)); hiding is counted, and ShowCaret undoes one HideCaret (a
// shown caret stays shown); ShowCaret, HideCaret and the position calls fail
// without a caret, and ShowCaret and HideCaret also for a window that does not
// own it (a null window stands for the owner). A caret whose window was
// destroyed is gone. Blinking is not drawn: the window that owns a caret
// paints it itself where it needs one.
#pragma once

#include "win/Geometry.h"
#include "win/Handles.h"
#include "win/WinTypes.h"

BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);

// The window owning the caret (null without one) and whether the caret is
// shown, for tests and for painting.
HWND BwGetCaretWindow();
bool BwIsCaretShown();
