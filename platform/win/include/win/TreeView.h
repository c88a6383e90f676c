// The standard tree-view control "SysTreeView32", headless: items under a
// parent with a text and a data word, the caret (selected) item and the
// drop-highlighted item. Nothing is drawn; changes invalidate the control.
//
// An item handle stays valid until its item is deleted; handles of deleted
// items are never handed out again, and messages given one answer 0.
#pragma once

#include "win/Window.h"

inline constexpr char16_t WC_TREEVIEWW[] = u"SysTreeView32";

struct TreeItemTag;
using HTREEITEM = TreeItemTag*;

inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));

inline constexpr UINT TV_FIRST = 0x1100;
// lParam: a TVINSERTSTRUCTW; answers the new item, null on failure.
inline constexpr UINT TVM_INSERTITEMW = TV_FIRST + 50;
// lParam: the item (TVI_ROOT: every item). TRUE when deleted.
inline constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
inline constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
// wParam: TVGN_CARET or TVGN_DROPHILITE; lParam: the item or null (none).
inline constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
// wParam: a TVGN_ code; lParam: the item it starts from (for the codes
// that need one). Answers the item found, null when there is none.
inline constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
// lParam: a TVITEMW whose hItem names the item and whose mask tells what
// to fill (TVIF_TEXT into pszText/cchTextMax, TVIF_PARAM, TVIF_STATE).
inline constexpr UINT TVM_GETITEMW = TV_FIRST + 62;

inline constexpr UINT TVGN_ROOT = 0x0000;
inline constexpr UINT TVGN_NEXT = 0x0001;
inline constexpr UINT TVGN_PARENT = 0x0003;
inline constexpr UINT TVGN_CHILD = 0x0004;
inline constexpr UINT TVGN_DROPHILITE = 0x0008;
inline constexpr UINT TVGN_CARET = 0x0009;

inline constexpr UINT TVIF_TEXT = 0x0001;
inline constexpr UINT TVIF_PARAM = 0x0004;
inline constexpr UINT TVIF_STATE = 0x0008;
inline constexpr UINT TVIF_HANDLE = 0x0010;

inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_DROPHILITED = 0x0008;

struct TVITEMW {
  UINT mask;
  HTREEITEM hItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  int iSelectedImage;
  int cChildren;
  LPARAM lParam;
};

struct TVINSERTSTRUCTW {
  HTREEITEM hParent;
  HTREEITEM hInsertAfter;
  TVITEMW item;
};
