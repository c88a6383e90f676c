// The record a window hands the owner of an owner-drawn item (WM_DRAWITEM)
// and the states and actions it carries.
#pragma once

#include "win/Geometry.h"
#include "win/Handles.h"
#include "win/WinTypes.h"

// The parent of an owner-drawn control gets WM_DRAWITEM (wParam the
// control's id, lParam a DRAWITEMSTRUCT) for each item to show.
inline constexpr UINT WM_DRAWITEM = 0x002B;
// An owner-drawn item's size is asked for with WM_MEASUREITEM (lParam a
// MEASUREITEMSTRUCT).
inline constexpr UINT WM_MEASUREITEM = 0x002C;

inline constexpr UINT ODT_LISTBOX = 2;
inline constexpr UINT ODT_COMBOBOX = 3;

inline constexpr UINT ODA_DRAWENTIRE = 0x0001;
inline constexpr UINT ODA_SELECT = 0x0002;
inline constexpr UINT ODA_FOCUS = 0x0004;

inline constexpr UINT ODS_SELECTED = 0x0001;
inline constexpr UINT ODS_GRAYED = 0x0002;
inline constexpr UINT ODS_DISABLED = 0x0004;
inline constexpr UINT ODS_CHECKED = 0x0008;
inline constexpr UINT ODS_FOCUS = 0x0010;
inline constexpr UINT ODS_COMBOBOXEDIT = 0x1000;

struct DRAWITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;  // -1 for an empty list's focus item
  UINT itemAction;
  UINT itemState;
  HWND hwndItem;
  HDC hDC;
  RECT rcItem;
  ULONG_PTR itemData;
};

// The item size the owner of an owner-drawn list gives when asked with
// WM_MEASUREITEM: a fixed-height list asks once, when it is created, and
// takes itemHeight (1 to 255) as the height of all its lines.
struct MEASUREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  UINT itemID;
  UINT itemWidth;
  UINT itemHeight;
  ULONG_PTR itemData;
};

// A sorted owner-drawn list without texts asks its owner where a new item
// goes (wParam the control's id, lParam a COMPAREITEMSTRUCT): the answer is
// negative when item 1 comes before item 2, 0 when they are equal, positive
// when it comes after. The new item is item 1, with itemID1 -1.
inline constexpr UINT WM_COMPAREITEM = 0x0039;
struct COMPAREITEMSTRUCT {
  UINT CtlType;
  UINT CtlID;
  HWND hwndItem;
  UINT itemID1;
  ULONG_PTR itemData1;
  UINT itemID2;
  ULONG_PTR itemData2;
  DWORD dwLocaleId;
};

// A list with LBS_WANTKEYBOARDINPUT hands its owner each key pressed
// (WM_VKEYTOITEM) and, when it holds no texts, each character typed
// (WM_CHARTOITEM): wParam's low word the key or character, its high word
// the list's current item; lParam the list. The answer -2 means the owner
// did everything, -1 that the list does what it does by default, a
// non-negative index that the list moves its selection to that item.
inline constexpr UINT WM_VKEYTOITEM = 0x002E;
inline constexpr UINT WM_CHARTOITEM = 0x002F;
