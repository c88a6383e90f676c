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
