// The standard list box, combo box and list-view controls, headless.
//
// The classes "LISTBOX", "COMBOBOX" and "SysListView32" exist in every
// process (registered on their first use by name). Each keeps its items in
// memory: a text and a data word per item; changes invalidate the control
// so that its owner sees a repaint.
//
// A list box paints its items one line of the item height each from the
// top, a multi-column one column after column from the left, on the brush
// its parent answers to WM_CTLCOLORLISTBOX (COLOR_WINDOW for none): an
// owner-drawn list (LBS_OWNERDRAWFIXED) asks its
// parent with WM_DRAWITEM for each line shown, any other list draws the
// items' texts. A one-column list scrolls (LB_SETTOPINDEX, its vertical
// bar, the keys keeping the selection in sight) no further than to show
// its last item on its last whole line. An owner-drawn list asks its
// parent for its line height when created (WM_MEASUREITEM); without
// LBS_HASSTRINGS it keeps the value LB_ADDSTRING gives as the item's data
// and no text. A click on a line or the arrow keys, Home and End select an
// item; with LBS_NOTIFY the parent then hears LBN_SELCHANGE (and LBN_DBLCLK
// for a double click). An owner-drawn combo box (CBS_OWNERDRAWFIXED) asks
// its parent to draw the chosen item in its field (ODS_COMBOBOXEDIT); the
// up and down arrows choose the item before or after and tell the parent
// CBN_SELCHANGE.
//
// A list view in report view (LVS_REPORT) shows a header line and one row
// per item from the top (no scrolling): the item's label in the first
// column after its small icon, the sub-items in the other columns. A
// selected row is highlighted over its label, over the whole row with
// LVS_EX_FULLROWSELECT; an owner-drawn one (LVS_OWNERDRAWFIXED) asks its
// parent with WM_DRAWITEM (ODT_LISTVIEW) for each row instead. A click on
// the label (anywhere on the row's columns with LVS_EX_FULLROWSELECT)
// selects the item and focuses it, a click elsewhere clears the selection;
// the parent hears NM_CLICK (NM_RCLICK, NM_DBLCLK) as WM_NOTIFY after it.
// The arrow keys, Home and End move the focus and the selection.
// LVM_EDITLABELW puts an edit over the label (LVN_BEGINLABELEDITW asks the
// parent first); Enter or leaving the edit ends it with LVN_ENDLABELEDITW
// carrying the new text, Escape with a null text; the parent's TRUE keeps
// the new text.
//
// List and combo boxes answer the same item messages with LB_ERR (-1) for
// an index outside the list and LB_ERRSPACE (-2) when the item cannot be
// stored. The find messages compare a prefix (LB_FINDSTRING) or the whole
// text (LB_FINDSTRINGEXACT) without regard to case, starting after the
// index in wParam (-1: from the first item) and wrapping round the list.
#pragma once

#include "win/Notify.h"
#include "win/OwnerDraw.h"
#include "win/TreeView.h"
#include "win/Window.h"

inline constexpr char16_t WC_LISTBOXW[] = u"LISTBOX";
inline constexpr char16_t WC_COMBOBOXW[] = u"COMBOBOX";
inline constexpr char16_t WC_LISTVIEWW[] = u"SysListView32";
// The heading line of a list view in report view, a child window of the
// view (LVM_GETHEADER): it shows the headings and a press on one tells the
// view's parent LVN_COLUMNCLICK.
inline constexpr char16_t WC_HEADERW[] = u"SysHeader32";

inline constexpr LRESULT LB_OKAY = 0;
inline constexpr LRESULT LB_ERR = -1;
inline constexpr LRESULT LB_ERRSPACE = -2;
inline constexpr LRESULT CB_OKAY = 0;
inline constexpr LRESULT CB_ERR = -1;
inline constexpr LRESULT CB_ERRSPACE = -2;

// List box messages: lParam of the text messages is a UTF-16 text.
inline constexpr UINT LB_ADDSTRING = 0x0180;
// wParam: the index the text takes (-1: at the end).
inline constexpr UINT LB_INSERTSTRING = 0x0181;
inline constexpr UINT LB_DELETESTRING = 0x0182;
inline constexpr UINT LB_RESETCONTENT = 0x0184;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETCURSEL = 0x0188;
// lParam: a buffer large enough for LB_GETTEXTLEN characters and a 0.
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_FINDSTRING = 0x018F;
inline constexpr UINT LB_GETITEMDATA = 0x0199;
inline constexpr UINT LB_SETITEMDATA = 0x019A;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
// The height of the items in pixels (1 to 255; 16 until set); wParam the
// item, which a fixed-height list does not look at. A height outside that
// range answers LB_ERR and changes nothing.
inline constexpr UINT LB_SETITEMHEIGHT = 0x01A0;
inline constexpr UINT LB_GETITEMHEIGHT = 0x01A1;
// wParam: the width in pixels of a multi-column list's columns (from 1;
// 100 until set).
inline constexpr UINT LB_SETCOLUMNWIDTH = 0x0195;
// wParam: the item; lParam: the RECT that receives its rectangle in the
// client area. LB_ERR for no such item.
inline constexpr UINT LB_GETITEMRECT = 0x0198;
// The rest of the list box message numbers, for list windows of their own
// that answer them (the standard list box does not).
inline constexpr UINT LB_SELITEMRANGEEX = 0x0183;
inline constexpr UINT LB_SETSEL = 0x0185;
inline constexpr UINT LB_GETSEL = 0x0187;
inline constexpr UINT LB_SELECTSTRING = 0x018C;
inline constexpr UINT LB_GETTOPINDEX = 0x018E;
inline constexpr UINT LB_GETSELCOUNT = 0x0190;
inline constexpr UINT LB_GETSELITEMS = 0x0191;
inline constexpr UINT LB_GETHORIZONTALEXTENT = 0x0193;
inline constexpr UINT LB_SETTOPINDEX = 0x0197;
inline constexpr UINT LB_SELITEMRANGE = 0x019B;
inline constexpr UINT LB_SETANCHORINDEX = 0x019C;
inline constexpr UINT LB_GETANCHORINDEX = 0x019D;
inline constexpr UINT LB_SETCARETINDEX = 0x019E;
inline constexpr UINT LB_GETCARETINDEX = 0x019F;
inline constexpr UINT LB_ITEMFROMPOINT = 0x01A9;

// List and combo box styles.
inline constexpr DWORD LBS_NOTIFY = 0x0001;
// LB_ADDSTRING puts the item in order: texts without regard to case, the
// items of an owner-drawn list without texts as its owner answers
// WM_COMPAREITEM.
inline constexpr DWORD LBS_SORT = 0x0002;
inline constexpr DWORD LBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD LBS_HASSTRINGS = 0x0040;
inline constexpr DWORD LBS_NOINTEGRALHEIGHT = 0x0100;
// Any number of items may be selected (LB_SETSEL, LB_GETSEL,
// LB_GETSELCOUNT, LB_GETSELITEMS; single-selection lists answer LB_ERR to
// all but LB_GETSEL): a plain click or a key selects one item only, a
// click with Ctrl turns an item's mark over, with Shift marks the items
// from the anchor (the last item clicked without Shift) to the one
// clicked. The caret, the item with the focus, is LB_GETCARETINDEX (and
// LB_SETCARETINDEX, which moves no mark); LB_GETCURSEL answers it too.
inline constexpr DWORD LBS_EXTENDEDSEL = 0x0800;
// The items run down columns as high as the list (rows of the item height)
// and the columns side by side, each LB_SETCOLUMNWIDTH wide. Made with
// WS_HSCROLL it scrolls by whole columns: its bar counts the columns and
// shows those the width holds as its page; Left and Right move to the item
// in the neighbouring column.
inline constexpr DWORD LBS_MULTICOLUMN = 0x0200;
// The owner hears the keys and characters (WM_VKEYTOITEM, WM_CHARTOITEM).
inline constexpr DWORD LBS_WANTKEYBOARDINPUT = 0x0400;
// The scroll bar stays shown, disabled, while everything fits.
inline constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
// A drop-down combo box (an edit field over its list) and a drop-down-list
// one (a field showing the chosen item): the window is the field, as high
// as the field's item height (CB_SETITEMHEIGHT -1) and its frame; the
// height it is created or sized with is the height field and open list
// take together. A drop-down combo box's field takes typed characters
// (Backspace takes the last one back): after each change the parent hears
// CBN_EDITUPDATE, the field is shown again, then CBN_EDITCHANGE; the
// selection becomes the first item that begins with the field's text
// (none when no item does) without CBN_SELCHANGE. Texts set by message
// tell nothing.
inline constexpr DWORD CBS_DROPDOWN = 0x0002;
inline constexpr DWORD CBS_DROPDOWNLIST = 0x0003;
inline constexpr DWORD CBS_AUTOHSCROLL = 0x0040;
// An owner-drawn combo box asks its parent when it is created for the
// height of its field (WM_MEASUREITEM, itemID -1) and of its list's lines
// (itemID 0); answers outside 1 to 255 keep the heights it had.
inline constexpr DWORD CBS_OWNERDRAWFIXED = 0x0010;
inline constexpr DWORD CBS_HASSTRINGS = 0x0200;
// Notifications to the list box's parent (WM_COMMAND high word).
inline constexpr WORD LBN_SELCHANGE = 1;
inline constexpr WORD LBN_DBLCLK = 2;
// A notifying list's gain and loss of the focus.
inline constexpr WORD LBN_SETFOCUS = 4;
inline constexpr WORD LBN_KILLFOCUS = 5;

// Owner drawing (WM_DRAWITEM with a DRAWITEMSTRUCT): win/OwnerDraw.h.

// Combo box messages, the list box's twins on the combo box's list.
inline constexpr UINT CB_ADDSTRING = 0x0143;
inline constexpr UINT CB_DELETESTRING = 0x0144;
inline constexpr UINT CB_GETCOUNT = 0x0146;
inline constexpr UINT CB_GETCURSEL = 0x0147;
inline constexpr UINT CB_GETLBTEXT = 0x0148;
inline constexpr UINT CB_GETLBTEXTLEN = 0x0149;
inline constexpr UINT CB_INSERTSTRING = 0x014A;
inline constexpr UINT CB_RESETCONTENT = 0x014B;
inline constexpr UINT CB_FINDSTRING = 0x014C;
inline constexpr UINT CB_SETCURSEL = 0x014E;
inline constexpr UINT CB_GETITEMDATA = 0x0150;
inline constexpr UINT CB_SETITEMDATA = 0x0151;
inline constexpr UINT CB_FINDSTRINGEXACT = 0x0158;
// The edit field and list geometry of a combo box.
inline constexpr UINT CB_GETEDITSEL = 0x0140;
inline constexpr UINT CB_LIMITTEXT = 0x0141;
inline constexpr UINT CB_SETEDITSEL = 0x0142;
// wParam: the item to start after (-1: from the first); lParam: a text.
// Selects the first later item whose text begins with it (without regard
// to case, wrapping round) and answers its index; CB_ERR, the selection
// kept, when none does. LB_SELECTSTRING is the list box's twin.
inline constexpr UINT CB_SELECTSTRING = 0x014D;
inline constexpr UINT CB_GETDROPPEDCONTROLRECT = 0x0152;
// wParam -1: the height of the field; 0: the height of the list's items
// (1 to 255; 16 until set). A height outside that range answers CB_ERR.
inline constexpr UINT CB_SETITEMHEIGHT = 0x0153;
inline constexpr UINT CB_GETITEMHEIGHT = 0x0154;
// The least width of the open list (wParam, pixels; 0 until set). Both
// answer the width the list opens with, never narrower than the combo
// box; CB_ERR for a width below 0.
inline constexpr UINT CB_GETDROPPEDWIDTH = 0x015F;
inline constexpr UINT CB_SETDROPPEDWIDTH = 0x0160;
inline constexpr UINT CB_GETTOPINDEX = 0x015B;
inline constexpr UINT CB_SETTOPINDEX = 0x015C;
// The combo box's list: shown (wParam TRUE) or closed, and whether it is
// shown. A shown list is a pop-up window of the class "ComboLBox" below
// the combo box, as wide as it, showing as many items as the combo's
// list height holds (at least one); it draws its items as the combo's
// field does (an owner-drawn combo's parent gets WM_DRAWITEM for them,
// hwndItem the combo box) and a click on an item chooses it and closes the
// list.
//
// Opening (a click on the field, F4, Alt+Down) tells the parent
// CBN_DROPDOWN before the list shows. Closing tells CBN_SELENDOK (Enter,
// F4, Alt+Up, a click on an item or on the field) or CBN_SELENDCANCEL
// (Escape, CB_SHOWDROPDOWN FALSE) while the list is still shown, then
// CBN_CLOSEUP once it has gone. A combo box losing the focus tells
// CBN_SELENDCANCEL whether its list is open or not (and closes it); it tells
// CBN_SETFOCUS and CBN_KILLFOCUS when it gets and loses the focus. While
// the list is open the arrows, Home and End move the selection with a
// CBN_SELCHANGE each.
inline constexpr UINT CB_SHOWDROPDOWN = 0x014F;
inline constexpr UINT CB_GETDROPPEDSTATE = 0x0157;
// Notifications to the combo box's parent (WM_COMMAND high word).
inline constexpr WORD CBN_SELCHANGE = 1;
inline constexpr WORD CBN_SETFOCUS = 3;
inline constexpr WORD CBN_KILLFOCUS = 4;
inline constexpr WORD CBN_EDITCHANGE = 5;
inline constexpr WORD CBN_EDITUPDATE = 6;
inline constexpr WORD CBN_DROPDOWN = 7;
inline constexpr WORD CBN_CLOSEUP = 8;
inline constexpr WORD CBN_SELENDOK = 9;
inline constexpr WORD CBN_SELENDCANCEL = 10;

// List-view window styles. The view types: LVS_ICON with a normal image
// list (LVSIL_NORMAL) lays the items out in a grid of cells from the top
// left, row after row, each its icon centred over its label; without one
// it is drawn as LVS_SMALLICON; LVS_LIST lays the items out in columns of the list's
// column width, top to bottom and then left to right, scrolling sideways
// by whole columns; LVS_SMALLICON puts each item where LVM_SETITEMPOSITION
// placed it (new items below the last one).
inline constexpr DWORD LVS_ICON = 0x0000;
inline constexpr DWORD LVS_REPORT = 0x0001;
inline constexpr DWORD LVS_SMALLICON = 0x0002;
inline constexpr DWORD LVS_LIST = 0x0003;
inline constexpr DWORD LVS_TYPEMASK = 0x0003;
// One selected item at most: a click with Ctrl held selects only that item.
inline constexpr DWORD LVS_SINGLESEL = 0x0004;
inline constexpr DWORD LVS_SHOWSELALWAYS = 0x0008;
inline constexpr DWORD LVS_AUTOARRANGE = 0x0100;
inline constexpr DWORD LVS_EDITLABELS = 0x0200;
inline constexpr DWORD LVS_OWNERDRAWFIXED = 0x0400;
inline constexpr DWORD LVS_NOSCROLL = 0x2000;
inline constexpr DWORD LVS_NOCOLUMNHEADER = 0x4000;
inline constexpr UINT ODT_LISTVIEW = 102;
// Extended list-view styles (LVM_SETEXTENDEDLISTVIEWSTYLE).
inline constexpr DWORD LVS_EX_GRIDLINES = 0x0001;
inline constexpr DWORD LVS_EX_CHECKBOXES = 0x0004;
inline constexpr DWORD LVS_EX_HEADERDRAGDROP = 0x0010;
inline constexpr DWORD LVS_EX_FULLROWSELECT = 0x0020;

inline constexpr UINT LVM_FIRST = 0x1000;
// Colours: the background, the text and the text's background (CLR_NONE
// is kept as given). The setters answer TRUE.
inline constexpr UINT LVM_GETBKCOLOR = LVM_FIRST + 0;
inline constexpr UINT LVM_SETBKCOLOR = LVM_FIRST + 1;
inline constexpr UINT LVM_GETTEXTCOLOR = LVM_FIRST + 35;
inline constexpr UINT LVM_SETTEXTCOLOR = LVM_FIRST + 36;
inline constexpr UINT LVM_GETTEXTBKCOLOR = LVM_FIRST + 37;
inline constexpr UINT LVM_SETTEXTBKCOLOR = LVM_FIRST + 38;
// wParam: LVSIL_NORMAL (the icon view's) or LVSIL_SMALL (every other
// view's); lParam: the image list. Answers the previous one.
inline constexpr UINT LVM_GETIMAGELIST = LVM_FIRST + 2;
inline constexpr UINT LVM_SETIMAGELIST = LVM_FIRST + 3;
inline constexpr WPARAM LVSIL_NORMAL = 0;
inline constexpr WPARAM LVSIL_SMALL = 1;
// lParam: a text; answers its width in pixels in the view's font.
inline constexpr UINT LVM_GETSTRINGWIDTHW = LVM_FIRST + 87;
// wParam: the item; lParam: a RECT whose left is LVIR_BOUNDS (the row over
// every column), LVIR_ICON, LVIR_LABEL or LVIR_SELECTBOUNDS (icon and
// label). FALSE for no such item.
inline constexpr UINT LVM_GETITEMRECT = LVM_FIRST + 14;
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_ICON = 1;
inline constexpr int LVIR_LABEL = 2;
inline constexpr int LVIR_SELECTBOUNDS = 3;
// wParam: the item; lParam: a RECT whose top is the sub-item (column) and
// left LVIR_BOUNDS or LVIR_LABEL: the cell. FALSE for no such item or column.
inline constexpr UINT LVM_GETSUBITEMRECT = LVM_FIRST + 56;
// lParam: an LVHITTESTINFO; answers the item under pt, -1 for none.
inline constexpr UINT LVM_HITTEST = LVM_FIRST + 18;
// Report view scrolling: the first row shown; the rows that fit under
// the header; wParam: the item made visible (scrolling as little as
// possible; lParam TRUE accepts a partly shown row); wParam and lParam:
// pixels to scroll sideways (ignored) and down, whole rows. Rows scroll by
// the window's vertical bar, the wheel (three rows a notch) and the keys.
inline constexpr UINT LVM_GETTOPINDEX = LVM_FIRST + 39;
inline constexpr UINT LVM_GETCOUNTPERPAGE = LVM_FIRST + 40;
inline constexpr UINT LVM_ENSUREVISIBLE = LVM_FIRST + 19;
inline constexpr UINT LVM_SCROLL = LVM_FIRST + 20;
inline constexpr UINT LVM_GETEDITCONTROL = LVM_FIRST + 24;
// The header child window (see WC_HEADERW).
inline constexpr UINT LVM_GETHEADER = LVM_FIRST + 31;
// wParam: the number of items about to be inserted (room is made for
// them); answers TRUE.
inline constexpr UINT LVM_SETITEMCOUNT = LVM_FIRST + 47;
// wParam: the item; lParam: MAKELPARAM(x, y), its small-icon view place
// (client coordinates of its top-left corner at no scrolling).
inline constexpr UINT LVM_SETITEMPOSITION = LVM_FIRST + 15;
// wParam: the item; lParam: a POINT that receives its place.
inline constexpr UINT LVM_GETITEMPOSITION = LVM_FIRST + 16;
// wParam: the item (-1 ends the editing without keeping it); answers the
// edit, null when the parent refused or there is no such item.
inline constexpr UINT LVM_EDITLABELW = LVM_FIRST + 118;
// wParam: the column; FALSE for no such column.
inline constexpr UINT LVM_DELETECOLUMN = LVM_FIRST + 28;
// wParam: the column; lParam: an LVCOLUMNW (LVCF_FMT, LVCF_WIDTH, LVCF_TEXT,
// LVCF_SUBITEM).
inline constexpr UINT LVM_GETCOLUMNW = LVM_FIRST + 95;
// lParam: an LVITEMW naming iItem and iSubItem: the text (LVIF_TEXT), the
// image (LVIF_IMAGE), the states of stateMask (LVIF_STATE), the data word.
inline constexpr UINT LVM_GETITEMW = LVM_FIRST + 75;
inline constexpr UINT LVM_GETITEMCOUNT = LVM_FIRST + 4;
inline constexpr UINT LVM_DELETEITEM = LVM_FIRST + 8;
inline constexpr UINT LVM_DELETEALLITEMS = LVM_FIRST + 9;
// wParam: the styles to change (0: all); lParam: their new values. Answers
// the styles held before.
inline constexpr UINT LVM_SETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 54;
inline constexpr UINT LVM_GETEXTENDEDLISTVIEWSTYLE = LVM_FIRST + 55;
// wParam: the item to start after (-1: from the first); lParam: the
// LVNI_ flags the item must have (LVNI_ALL: any). Answers the first later
// item with them, -1 when there is none.
inline constexpr UINT LVM_GETNEXTITEM = LVM_FIRST + 12;
// wParam: the column; answers its width in pixels, 0 for no such column.
inline constexpr UINT LVM_GETCOLUMNWIDTH = LVM_FIRST + 29;
// wParam: the column; lParam: the width. FALSE for no such column.
inline constexpr UINT LVM_SETCOLUMNWIDTH = LVM_FIRST + 30;
// wParam: the item (-1: every item); lParam: an LVITEMW whose state and
// stateMask give the states to change. Only one item has LVIS_FOCUSED: a
// newly focused item takes it from the other.
inline constexpr UINT LVM_SETITEMSTATE = LVM_FIRST + 43;
// wParam: the item; lParam: the states asked for. Answers those it has.
inline constexpr UINT LVM_GETITEMSTATE = LVM_FIRST + 44;
inline constexpr UINT LVM_GETSELECTEDCOUNT = LVM_FIRST + 50;
// wParam: the number of columns; lParam: the int array. The order of the
// columns from left to right (new columns keep their insertion order).
// Controls older than 4.70 do not know them and answer 0.
inline constexpr UINT LVM_SETCOLUMNORDERARRAY = LVM_FIRST + 58;
inline constexpr UINT LVM_GETCOLUMNORDERARRAY = LVM_FIRST + 59;
// lParam: an LVITEMW; answers the new item's index, -1 on failure.
inline constexpr UINT LVM_INSERTITEMW = LVM_FIRST + 77;
// wParam: the index the column takes; lParam: an LVCOLUMNW (LVCF_WIDTH
// gives its width, else 0; LVCF_SUBITEM the sub-item number it keeps, else
// its index). Answers its index, -1 on failure.
inline constexpr UINT LVM_INSERTCOLUMNW = LVM_FIRST + 97;
// wParam: the item; lParam: an LVITEMW whose pszText and cchTextMax give the
// buffer. Answers the characters copied.
inline constexpr UINT LVM_GETITEMTEXTW = LVM_FIRST + 115;
// wParam: the item; lParam: an LVITEMW whose pszText is the text of its
// iSubItem.
inline constexpr UINT LVM_SETITEMTEXTW = LVM_FIRST + 116;

inline constexpr UINT LVIF_TEXT = 0x0001;
inline constexpr UINT LVIF_IMAGE = 0x0002;
inline constexpr UINT LVIF_PARAM = 0x0004;
inline constexpr UINT LVIF_STATE = 0x0008;

inline constexpr UINT LVIS_FOCUSED = 0x0001;
inline constexpr UINT LVIS_SELECTED = 0x0002;
inline constexpr UINT LVIS_CUT = 0x0004;
inline constexpr UINT LVIS_DROPHILITED = 0x0008;
inline constexpr UINT LVIS_OVERLAYMASK = 0x0F00;

inline constexpr UINT LVNI_ALL = 0x0000;
inline constexpr UINT LVNI_FOCUSED = 0x0001;
inline constexpr UINT LVNI_SELECTED = 0x0002;
inline constexpr UINT LVNI_CUT = 0x0004;
inline constexpr UINT LVNI_DROPHILITED = 0x0008;

// An item's text or image that its parent gives each time it is needed,
// through LVN_GETDISPINFOW (an item's pszText LPSTR_TEXTCALLBACKW, which
// the tree view shares, iImage I_IMAGECALLBACK, or no image given with a
// callback text); LVM_GETITEMW of such an item asks the parent too.
inline constexpr int I_IMAGECALLBACK = -1;

inline constexpr UINT LVCF_FMT = 0x0001;
inline constexpr UINT LVCF_WIDTH = 0x0002;
inline constexpr UINT LVCF_TEXT = 0x0004;
inline constexpr UINT LVCF_SUBITEM = 0x0008;

struct LVCOLUMNW {
  UINT mask;
  int fmt;
  int cx;
  LPWSTR pszText;
  int cchTextMax;
  int iSubItem;
};

struct LVITEMW {
  UINT mask;
  int iItem;
  int iSubItem;
  UINT state;
  UINT stateMask;
  LPWSTR pszText;
  int cchTextMax;
  int iImage;
  LPARAM lParam;
};

inline constexpr int LVCFMT_LEFT = 0;
inline constexpr int LVCFMT_RIGHT = 1;
inline constexpr int LVCFMT_CENTER = 2;

inline constexpr UINT LVHT_NOWHERE = 0x0001;
inline constexpr UINT LVHT_ONITEMICON = 0x0002;
inline constexpr UINT LVHT_ONITEMLABEL = 0x0004;
struct LVHITTESTINFO {
  POINT pt;
  UINT flags;
  int iItem;
  int iSubItem;
};

inline constexpr UINT LVN_FIRST = static_cast<UINT>(-100);
// Sent with an NMLISTVIEW for each item whose states changed (uChanged
// LVIF_STATE, the old and new states), after the change.
inline constexpr UINT LVN_ITEMCHANGED = LVN_FIRST - 1;

struct NMLISTVIEW {
  NMHDR hdr;
  int iItem;
  int iSubItem;
  UINT uNewState;
  UINT uOldState;
  UINT uChanged;
  POINT ptAction;
  LPARAM lParam;
};
// Sent with an NMLISTVIEW: a press on a column's heading (iSubItem the
// column; iItem -1); a drag started with the left button on an item (iItem,
// ptAction the press point).
inline constexpr UINT LVN_COLUMNCLICK = LVN_FIRST - 8;
inline constexpr UINT LVN_BEGINDRAG = LVN_FIRST - 9;
// Sent with an NMLVDISPINFOW asking for the parts of an item's text
// (LVIF_TEXT, into pszText of cchTextMax characters) and image
// (LVIF_IMAGE) that the parent keeps; the parent may point pszText at a
// text of its own instead of filling the buffer.
inline constexpr UINT LVN_GETDISPINFOW = LVN_FIRST - 77;
// Sent with an NMLVKEYDOWN for every key pressed in the view (WM_KEYDOWN),
// before the view moves its focus for it; flags is 0.
inline constexpr UINT LVN_KEYDOWN = LVN_FIRST - 55;
struct NMLVKEYDOWN {
  NMHDR hdr;
  WORD wVKey;
  UINT flags;
};
inline constexpr UINT LVN_BEGINLABELEDITW = LVN_FIRST - 75;
inline constexpr UINT LVN_ENDLABELEDITW = LVN_FIRST - 76;
struct NMLVDISPINFOW {
  NMHDR hdr;
  LVITEMW item;
};

// Appends count items at the end of a list view, each with its label and
// image given by the parent (as LVM_INSERTITEMW with LPSTR_TEXTCALLBACKW
// and no image), laid out and repainted once for all of them: the way a
// long list is filled without a relayout per item. Answers the index of
// the first new item; -1 for a window that is no list view, a count below
// 1, or memory running out (nothing is added then).
int BwListViewAppendCallbackItems(HWND list, int count);

// Test support: whether list-view controls keep extended styles, as common
// controls from version 4.70 on do (TRUE, the default). Controls of an
// older version answer LVM_GETEXTENDEDLISTVIEWSTYLE with 0 whatever was set.
void BwSetListViewExtendedStyles(BOOL supported);
