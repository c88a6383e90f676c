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
// The check of an item is a radio mark instead of a tick.
inline constexpr UINT MFT_RADIOCHECK = 0x0200;

// The menu bar of a top-level window: SetMenu puts it on (null takes it
// off) within the window's rectangle, so the client area loses (gains)
// SM_CYMENU pixels; the window does not own the menu. FALSE for a child
// window.
BOOL SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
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
// Sets or clears the item's MF_CHECKED bit as check says (item as for
// GetMenuState); answers the bit it had, 0xFFFFFFFF when there is no such
// item. The check shows as a tick.
UINT CheckMenuItem(HMENU menu, UINT item, UINT check);
// Gives the item check (a command id or, with MF_BYPOSITION, a position)
// a radio mark (MF_CHECKED | MFT_RADIOCHECK) and takes the check from the
// other items first..last of the same menu; FALSE when check lies outside
// the range or names no item.
BOOL CheckMenuRadioItem(HMENU menu, UINT first, UINT last, UINT check, UINT flags);
// Replaces the item (named as for RemoveMenu) by one of the new flags,
// command id and text; FALSE when there is no such item.
BOOL ModifyMenuW(HMENU menu, UINT position, UINT flags, UINT_PTR item, LPCWSTR text);

// The window's system menu: its own copy, made at the first call (Restore,
// Move, Size, Minimize, Maximize, a separator and Close, by their SC_
// command ids), which the caller may change and which lasts as long as the
// window. With revert the copy is destroyed and the answer is null; null
// too for a handle that is no window.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

// TrackPopupMenu flags: answer the chosen command instead of sending it.
inline constexpr UINT TPM_RETURNCMD = 0x0100;
inline constexpr UINT TPM_NONOTIFY = 0x0080;

// The menu's messages to the window that tracks it.
// WM_INITMENUPOPUP: wParam the popup about to show, lParam's low word its
// position in the menu that holds it (0 for the tracked popup itself).
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
// WM_MENUSELECT: wParam's low word the item's command id (its position for
// an item that opens a sub-menu), its high word the item's flags with
// MF_HILITE; lParam the menu. The menu's closing comes as flags 0xFFFF and
// menu 0.
inline constexpr UINT WM_MENUSELECT = 0x011F;
// WM_MENUCHAR: wParam's low word the character typed, its high word
// MF_POPUP; lParam the menu. The answer's high word says what the menu
// does: MNC_IGNORE, MNC_CLOSE, MNC_EXECUTE or MNC_SELECT the item at the
// answer's low word.
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT MF_HILITE = 0x0080;
inline constexpr WORD MNC_IGNORE = 0;
inline constexpr WORD MNC_CLOSE = 1;
inline constexpr WORD MNC_EXECUTE = 2;
inline constexpr WORD MNC_SELECT = 3;

// Shows the popup at the screen point for the user to choose from. Nothing
// is drawn here: a popup user (BwSetPopupMenuUser) or responder
// (BwSetPopupMenuResponder) stands for the user and answers the command id
// chosen (0: the menu dismissed); without either every popup is dismissed.
// Unless TPM_NONOTIFY, the window gets WM_INITMENUPOPUP for the popup
// before the user acts and the closing WM_MENUSELECT after. A grayed or disabled item, a separator or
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

// What the user does inside a tracked popup, for tests: each step reaches
// the tracking window as the menu's messages.
class BwPopupMenuSession {
 public:
  BwPopupMenuSession(HMENU menu, HWND window, UINT flags)
      : menu_(menu), window_(window), flags_(flags) {}
  HMENU Menu() const { return menu_; }
  POINT At() const { return at_; }
  // Moves the selection to the item at position of menu (the tracked popup
  // or a sub-menu of it): an item that opens a sub-menu gets it
  // initialised (WM_INITMENUPOPUP), then WM_MENUSELECT tells the item.
  // FALSE when there is no such item.
  BOOL Select(HMENU menu, int position);
  // Types a character no item takes (WM_MENUCHAR); the window's answer. An
  // answer of MNC_EXECUTE chooses the item at its low word (an item of a
  // command, not a sub-menu); MNC_CLOSE closes the menu.
  LRESULT Type(char16_t character, HMENU menu);
  // The command chosen by a typed character (0 none); whether the menu
  // was closed by one.
  UINT Executed() const { return executed_; }
  bool Closed() const { return closed_; }

 private:
  friend BOOL TrackPopupMenu(HMENU, UINT, int, int, int, HWND, const RECT*);
  HMENU menu_;
  HWND window_;
  UINT flags_;
  POINT at_{0, 0};
  UINT executed_ = 0;
  bool closed_ = false;
};
// For tests: the user of the next popups; it answers the command chosen
// (0: dismissed, unless a typed character chose one). An empty function
// removes it; while it is set it stands for the user instead of the
// responder.
using BwPopupMenuUser = std::function<UINT(BwPopupMenuSession& session)>;
void BwSetPopupMenuUser(BwPopupMenuUser user);
