// The standard tree-view control "SysTreeView32": items under a parent with
// a text (or a text asked of the parent, TVN_GETDISPINFOW), a data word, an
// image and a selected image, a state and a child count; the caret
// (selected) item, the drop-highlighted item and the first visible item.
//
// An item handle stays valid until its item is deleted; handles of deleted
// items are never handed out again, and messages given one answer 0.
//
// Layout: one row of the item height per visible item (an item whose
// ancestors are all expanded), from the first visible one down. A row
// starts with its level's indent (one more with TVS_LINESATROOT), the
// button cell (TVS_HASBUTTONS) in the indent's last step, the image
// (with an image list), then the label. An item shows a button when it
// has children or its child count says so (TVIF_CHILDREN 1), whether or
// not it has any.
//
// Painting: the window colour, the lines (TVS_HASLINES), the buttons (a
// box with a plus when collapsed, a minus when expanded), the images (an
// item with TVIS_CUT blended half with the background) and the labels. The
// drop-highlighted item's label is highlighted; the caret's is too while
// no drop highlight exists, in the highlight colour while the control has
// the focus, else in the button face colour with TVS_SHOWSELALWAYS.
//
// The user: a click on a button toggles the item; a click on a row selects
// its item (TVN_SELCHANGINGW, refusable, then TVN_SELCHANGEDW, action
// TVC_BYMOUSE) and a double click toggles it; moving the pointer with the
// left button held from a row by more than the drag distance tells
// TVN_BEGINDRAGW (not with TVS_DISABLEDRAGDROP). Up and Down, Home and End
// select (TVC_BYKEYBOARD); + and - (the number pad's) expand and collapse;
// Left collapses an expanded item, else selects its parent; Right expands
// a collapsed item with a button, else selects its first child. The user's
// expanding and collapsing tell TVN_ITEMEXPANDINGW first (a non-zero
// answer refuses it), then TVN_ITEMEXPANDEDW. Collapsing an item over the
// caret moves the caret to it (TVC_UNKNOWN).
//
// Scrolling: the first visible item moves by the vertical scroll bar
// messages (WM_VSCROLL), TVM_SELECTITEM with TVGN_FIRSTVISIBLE, and as far
// as needed to show the caret and the item TVM_ENSUREVISIBLE names; never
// further than to show the last row on the last whole line.
//
// Label editing: TVM_EDITLABELW asks the parent (TVN_BEGINLABELEDITW; a
// non-zero answer refuses) and puts an edit control over the label. The
// edit ends with TVM_ENDEDITLABELNOW (wParam TRUE: cancelled), Enter or
// Escape typed (WM_CHAR) into it, or its loss of the focus; the parent
// hears TVN_ENDLABELEDITW with the new text (null when cancelled; the edit
// is still there for TVM_GETEDITCONTROL while it hears it), and its
// TRUE answer makes that text the item's (a callback item keeps asking).
#pragma once

#include "win/ImageList.h"
#include "win/Notify.h"
#include "win/Window.h"

inline constexpr char16_t WC_TREEVIEWW[] = u"SysTreeView32";

struct TreeItemTag;
using HTREEITEM = TreeItemTag*;

inline const HTREEITEM TVI_ROOT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x10000));
inline const HTREEITEM TVI_FIRST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFF));
inline const HTREEITEM TVI_LAST = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFE));
// Among its siblings by its text (without regard to case; a callback text
// counts as empty), after those with the same text.
inline const HTREEITEM TVI_SORT = reinterpret_cast<HTREEITEM>(static_cast<intptr_t>(-0x0FFFD));

// Window styles.
inline constexpr DWORD TVS_HASBUTTONS = 0x0001;
inline constexpr DWORD TVS_HASLINES = 0x0002;
inline constexpr DWORD TVS_LINESATROOT = 0x0004;
inline constexpr DWORD TVS_EDITLABELS = 0x0008;
inline constexpr DWORD TVS_DISABLEDRAGDROP = 0x0010;
inline constexpr DWORD TVS_SHOWSELALWAYS = 0x0020;

inline constexpr UINT TV_FIRST = 0x1100;
// lParam: a TVINSERTSTRUCTW; answers the new item, null on failure.
inline constexpr UINT TVM_INSERTITEMW = TV_FIRST + 50;
// lParam: the item (TVI_ROOT: every item). TRUE when deleted.
inline constexpr UINT TVM_DELETEITEM = TV_FIRST + 1;
// wParam: TVE_EXPAND, TVE_COLLAPSE or TVE_TOGGLE; lParam: the item. The
// parent is not asked. TRUE when the item could take that state (an item
// without children expands only when its child count says it has some).
inline constexpr UINT TVM_EXPAND = TV_FIRST + 2;
// wParam: TRUE for the label's rectangle only, FALSE for the whole row;
// lParam: a RECT whose first bytes hold the item on the way in. Client
// coordinates; FALSE when the item is not visible (a collapsed ancestor).
inline constexpr UINT TVM_GETITEMRECT = TV_FIRST + 4;
inline constexpr UINT TVM_GETCOUNT = TV_FIRST + 5;
// The indent of a level in pixels (19 until set).
inline constexpr UINT TVM_GETINDENT = TV_FIRST + 6;
// wParam: TVSIL_NORMAL; lParam: the image list (the caller keeps it).
// Answers the previous one.
inline constexpr UINT TVM_GETIMAGELIST = TV_FIRST + 8;
inline constexpr UINT TVM_SETIMAGELIST = TV_FIRST + 9;
inline constexpr WPARAM TVSIL_NORMAL = 0;
// wParam: a TVGN_ code; lParam: the item it starts from (for the codes
// that need one). Answers the item found, null when there is none.
inline constexpr UINT TVM_GETNEXTITEM = TV_FIRST + 10;
// wParam: TVGN_CARET (the parent hears TVN_SELCHANGINGW and
// TVN_SELCHANGEDW with TVC_UNKNOWN; the item's ancestors expand and it
// scrolls into view), TVGN_DROPHILITE or TVGN_FIRSTVISIBLE; lParam: the
// item or null (none).
inline constexpr UINT TVM_SELECTITEM = TV_FIRST + 11;
// lParam: a TVITEMW whose hItem names the item and whose mask tells what
// to fill (TVIF_TEXT into pszText/cchTextMax, TVIF_PARAM, TVIF_STATE,
// TVIF_IMAGE, TVIF_SELECTEDIMAGE, TVIF_CHILDREN).
inline constexpr UINT TVM_GETITEMW = TV_FIRST + 62;
// lParam: a TVITEMW: what its mask names is stored (the state bits of
// stateMask). TRUE when the item exists.
inline constexpr UINT TVM_SETITEMW = TV_FIRST + 63;
// lParam: the item whose label to edit; answers the edit, null when
// refused.
inline constexpr UINT TVM_EDITLABELW = TV_FIRST + 65;
inline constexpr UINT TVM_GETEDITCONTROL = TV_FIRST + 15;
// The rows that fit in the client area whole.
inline constexpr UINT TVM_GETVISIBLECOUNT = TV_FIRST + 16;
// lParam: a TVHITTESTINFO whose pt (client coordinates) is given; fills
// flags and hItem and answers the item (null for none).
inline constexpr UINT TVM_HITTEST = TV_FIRST + 17;
// lParam: the item; its ancestors expand and it scrolls into view.
inline constexpr UINT TVM_ENSUREVISIBLE = TV_FIRST + 20;
// wParam: TRUE cancels the edit, FALSE keeps its text. TRUE when one ran.
inline constexpr UINT TVM_ENDEDITLABELNOW = TV_FIRST + 22;
inline constexpr UINT TVM_GETITEMHEIGHT = TV_FIRST + 28;

inline constexpr UINT TVGN_ROOT = 0x0000;
inline constexpr UINT TVGN_NEXT = 0x0001;
inline constexpr UINT TVGN_PREVIOUS = 0x0002;
inline constexpr UINT TVGN_PARENT = 0x0003;
inline constexpr UINT TVGN_CHILD = 0x0004;
inline constexpr UINT TVGN_FIRSTVISIBLE = 0x0005;
inline constexpr UINT TVGN_NEXTVISIBLE = 0x0006;
inline constexpr UINT TVGN_PREVIOUSVISIBLE = 0x0007;
inline constexpr UINT TVGN_DROPHILITE = 0x0008;
inline constexpr UINT TVGN_CARET = 0x0009;

inline constexpr UINT TVE_COLLAPSE = 0x0001;
inline constexpr UINT TVE_EXPAND = 0x0002;
inline constexpr UINT TVE_TOGGLE = 0x0003;

inline constexpr UINT TVIF_TEXT = 0x0001;
inline constexpr UINT TVIF_IMAGE = 0x0002;
inline constexpr UINT TVIF_PARAM = 0x0004;
inline constexpr UINT TVIF_STATE = 0x0008;
inline constexpr UINT TVIF_HANDLE = 0x0010;
inline constexpr UINT TVIF_SELECTEDIMAGE = 0x0020;
inline constexpr UINT TVIF_CHILDREN = 0x0040;
// cChildren: the item has children the parent does not tell yet (a button).
inline constexpr int I_CHILDRENCALLBACK = -1;

inline constexpr UINT TVIS_SELECTED = 0x0002;
inline constexpr UINT TVIS_CUT = 0x0004;
inline constexpr UINT TVIS_DROPHILITED = 0x0008;
inline constexpr UINT TVIS_BOLD = 0x0010;
inline constexpr UINT TVIS_EXPANDED = 0x0020;
inline constexpr UINT TVIS_OVERLAYMASK = 0x0F00;

// A text the parent gives when asked (TVN_GETDISPINFOW; the list view's
// LVN_GETDISPINFOW too).
inline const LPWSTR LPSTR_TEXTCALLBACKW = reinterpret_cast<LPWSTR>(static_cast<intptr_t>(-1));

// Where a point lies (TVM_HITTEST).
inline constexpr UINT TVHT_NOWHERE = 0x0001;
inline constexpr UINT TVHT_ONITEMICON = 0x0002;
inline constexpr UINT TVHT_ONITEMLABEL = 0x0004;
inline constexpr UINT TVHT_ONITEMINDENT = 0x0008;
inline constexpr UINT TVHT_ONITEMBUTTON = 0x0010;
inline constexpr UINT TVHT_ONITEMRIGHT = 0x0020;
inline constexpr UINT TVHT_ONITEMSTATEICON = 0x0040;
inline constexpr UINT TVHT_ONITEM = TVHT_ONITEMICON | TVHT_ONITEMLABEL | TVHT_ONITEMSTATEICON;
inline constexpr UINT TVHT_ABOVE = 0x0100;
inline constexpr UINT TVHT_BELOW = 0x0200;
inline constexpr UINT TVHT_TORIGHT = 0x0400;
inline constexpr UINT TVHT_TOLEFT = 0x0800;

// Notifications to the parent (WM_NOTIFY).
inline constexpr UINT TVN_FIRST = static_cast<UINT>(-400);
inline constexpr UINT TVN_SELCHANGINGW = TVN_FIRST - 50;
inline constexpr UINT TVN_SELCHANGEDW = TVN_FIRST - 51;
inline constexpr UINT TVN_GETDISPINFOW = TVN_FIRST - 52;
inline constexpr UINT TVN_ITEMEXPANDINGW = TVN_FIRST - 54;
inline constexpr UINT TVN_ITEMEXPANDEDW = TVN_FIRST - 55;
inline constexpr UINT TVN_BEGINDRAGW = TVN_FIRST - 56;
inline constexpr UINT TVN_BEGINLABELEDITW = TVN_FIRST - 59;
inline constexpr UINT TVN_ENDLABELEDITW = TVN_FIRST - 60;

// The cause of a selection change (NMTREEVIEWW action).
inline constexpr UINT TVC_UNKNOWN = 0x0000;
inline constexpr UINT TVC_BYMOUSE = 0x0001;
inline constexpr UINT TVC_BYKEYBOARD = 0x0002;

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

struct TVHITTESTINFO {
  POINT pt;
  UINT flags;
  HTREEITEM hItem;
};

// Selection changes, expansion and drags: action is the TVC_ or TVE_ code;
// itemOld and itemNew carry hItem, state and lParam.
struct NMTREEVIEWW {
  NMHDR hdr;
  UINT action;
  TVITEMW itemOld;
  TVITEMW itemNew;
  POINT ptDrag;
};

// TVN_GETDISPINFOW (item.pszText/cchTextMax: the buffer to fill), and the
// label editing notifications.
struct NMTVDISPINFOW {
  NMHDR hdr;
  TVITEMW item;
};
