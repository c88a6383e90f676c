// Small helpers of the standard controls: the string search of lists whose
// item data are texts, the measuring of a text in a window's font and the
// context menu of the text controls, the accessible texts of the string
// table.
#pragma once

#include <string>

#include "com/Bstr.h"
#include "com/HResult.h"
#include "com/Variant.h"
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

// The context menu of the text controls (menu resource 32000 of the class
// library's resources): its six commands 32001 (undo), 32002 (cut), 32003
// (copy), 32004 (paste), 32005 (delete) and 32006 (select all) are enabled
// by the bits 0x01 to 0x20 of availability (a clear bit greys its item).
// The control's window comes to the foreground and the popup is tracked at
// the screen point with the control as the command target, so that the
// chosen command arrives as a WM_COMMAND. FALSE when the menu cannot be
// loaded.
inline constexpr UINT kEditContextMenu = 32000;
inline constexpr UINT kEditMenuFirstCommand = 32001;
inline constexpr int kEditMenuCommands = 6;
BOOL TrackEditContextMenu(HWND control, POINT screen, UINT availability);

// The accessible names, roles, values and actions of the controls are
// texts of the core's string table. The text of a string resource; empty
// when it cannot be loaded.
std::u16string BxResourceText(UINT id);
// The text of a string resource as a new BSTR for an accessible answer:
// S_OK, S_FALSE (null) when it cannot be loaded, E_OUTOFMEMORY.
HRESULT BxAnswerResourceText(UINT id, BSTR* out);
// A role of the controls' own, given as the text of a string resource
// rather than a role number: VT_BSTR in the variant, or the error of
// BxAnswerResourceText with the variant left empty.
HRESULT BxAnswerResourceRole(UINT id, VARIANT* role);

// Whether the screen point lies in the window's rectangle (right and
// bottom outside): the first step of the accessible hit tests. False
// without a window.
bool BxWindowHolds(HWND window, LONG x, LONG y);

// Whether the active window belongs to the program of the window: the
// controls' accessible objects answer focusable only then.
bool BxApplicationIsActive(HWND window);
