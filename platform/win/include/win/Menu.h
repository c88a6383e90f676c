// Menus: menu objects built item by item or from a menu template
// (RT_MENU resources), and what their items hold. Nothing here shows a
// menu: the menus are what the program's code reads, builds and hands on.
//
// A menu template is a header {version 0, offset 0} followed by items, each
// a WORD of flags, for an item that is no popup a WORD command id, then the
// item's NUL-terminated UTF-16 text; a popup's items follow it up to the one
// flagged MF_END, and the menu itself ends at its own item flagged MF_END.
// An item with id 0 and empty text is a separator.
#pragma once

#include <functional>

#include "win/Geometry.h"
#include "win/Handles.h"
#include "win/Resources.h"
#include "win/WinTypes.h"

inline constexpr UINT MF_STRING = 0x0000;
inline constexpr UINT MF_ENABLED = 0x0000;
inline constexpr UINT MF_GRAYED = 0x0001;
inline constexpr UINT MF_DISABLED = 0x0002;
inline constexpr UINT MF_CHECKED = 0x0008;
inline constexpr UINT MF_POPUP = 0x0010;
inline constexpr UINT MF_MENUBARBREAK = 0x0020;
inline constexpr UINT MF_MENUBREAK = 0x0040;
inline constexpr UINT MF_END = 0x0080;
inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

HMENU CreateMenu();
HMENU CreatePopupMenu();
// Destroys the menu and the popups it holds; FALSE for a handle that is no
// menu.
BOOL DestroyMenu(HMENU menu);
BOOL IsMenu(HMENU menu);
// Appends an item: with MF_POPUP item is the popup's HMENU (the menu then
// owns it), else the command id. text is ignored for MF_SEPARATOR.
BOOL AppendMenuW(HMENU menu, UINT flags, UINT_PTR item, LPCWSTR text);
// -1 for a handle that is no menu.
int GetMenuItemCount(HMENU menu);
// The command id of the item at position; 0xFFFFFFFF for a popup or a
// position outside the menu.
UINT GetMenuItemID(HMENU menu, int position);
HMENU GetSubMenu(HMENU menu, int position);
// The item's text (at most max - 1 units and a NUL), its length answered;
// with a null text, the length alone. 0 when there is no such item. item is
// a command id (searched in popups too) or, with MF_BYPOSITION, a position.
int GetMenuStringW(HMENU menu, UINT item, LPWSTR text, int max, UINT flags);
// The item's flags (MF_GRAYED, MF_CHECKED, MF_POPUP, MF_SEPARATOR, ...);
// 0xFFFFFFFF when there is no such item.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);

// Inserts an item before the one named by position (MF_BYPOSITION; a
// position at or past the end appends) or by command id (searched in this
// menu's own items); flags and item as for AppendMenuW. FALSE when the menu
// or the named item does not exist.
BOOL InsertMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);
// Takes the item out of the menu without destroying a popup it holds (the
// caller keeps it). item is a position with MF_BYPOSITION, else a command
// id of the menu's own items. FALSE when there is no such item.
BOOL RemoveMenu(HMENU menu, UINT item, UINT flags);

// A menu from a template in memory; the template is trusted to be whole, as
// Win32 trusts it. Null for a template of another version (the extended
// templates of version 1 are not read here).
HMENU LoadMenuIndirectW(const void* menuTemplate);
// The template holds UTF-16 texts for both forms.
HMENU LoadMenuIndirectA(const void* menuTemplate);
// The module's RT_MENU resource; null when there is none or the template
// runs past the resource's end.
HMENU LoadMenuW(HINSTANCE module, LPCWSTR name);
HMENU LoadMenuA(HINSTANCE module, LPCSTR name);

// Sets the item's MF_GRAYED and MF_DISABLED bits to those of enable
// (MF_ENABLED clears both); answers the bits it had, 0xFFFFFFFF when there
// is no such item (item as for GetMenuState).
UINT EnableMenuItem(HMENU menu, UINT item, UINT enable);

// TrackPopupMenu flags: answer the chosen command instead of sending it.
inline constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr UINT TPM_NONOTIFY = 0x0080;

// Shows the popup at the screen point for the user to choose from. Nothing
// is drawn here: a popup responder (BwSetPopupMenuResponder) stands for the
// user and answers the command id chosen (0: the menu dismissed); without
// one every popup is dismissed. A grayed or disabled item, a separator or
// an id the popup does not hold cannot be chosen (counted as dismissed).
// With TPM_RETURNCMD the answer is the chosen id (0 for none); else a
// chosen id is sent to the window as WM_COMMAND (id, 0) and the answer is
// TRUE. FALSE (0) for a handle that is no menu or no window given.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND window,
                    const RECT* rect);

// For tests: the user's answer to the next popups (the popup, the point);
// an empty function removes it.
using BwPopupMenuResponder = std::function<UINT(HMENU menu, POINT at)>;
void BwSetPopupMenuResponder(BwPopupMenuResponder responder);
