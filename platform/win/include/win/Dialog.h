// Dialog boxes made from dialog templates, and the standard "Button" and
// "Static" controls they hold.
//
// A template is a DLGTEMPLATE or a DLGTEMPLATEEX (second word 0xFFFF) as
// resource compilers write them: header, menu, class and title (each a
// 0xFFFF ordinal or a NUL-terminated UTF-16 string), the font when the
// style has DS_SETFONT, then the items, each on a 4-byte boundary. Dialog
// units are turned into pixels with the dialog font's base units.
//
// The dialog window class "#32770" runs DefDlgProcW: it keeps the dialog
// procedure, the result of EndDialog, the default button's id and the
// dialog font, and answers DM_GETDEFID, DM_SETDEFID and WM_NEXTDLGCTL.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win/Window.h"

using DLGPROC = INT_PTR (*)(HWND, UINT, WPARAM, LPARAM);

// Dialog styles.
inline constexpr DWORD DS_SETFONT = 0x0040;
inline constexpr DWORD DS_MODALFRAME = 0x0080;
inline constexpr DWORD DS_NOIDLEMSG = 0x0100;
inline constexpr DWORD DS_CONTROL = 0x0400;
inline constexpr DWORD DS_CENTER = 0x0800;
inline constexpr DWORD DS_SHELLFONT = DS_SETFONT | 0x0008;
// WS_GROUP shares its bit with WS_MINIMIZEBOX; in a control it starts a
// group of controls.
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;

// The two headers, packed as in the template (2-byte alignment).
#pragma pack(push, 2)
struct DLGTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  WORD cdit;
  short x;
  short y;
  short cx;
  short cy;
};
struct DLGITEMTEMPLATE {
  DWORD style;
  DWORD dwExtendedStyle;
  short x;
  short y;
  short cx;
  short cy;
  WORD id;
};
#pragma pack(pop)
using LPCDLGTEMPLATEW = const DLGTEMPLATE*;

// Messages of dialogs.
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
// A list box asks its parent for the brush of its background (wParam the
// device context, lParam the list box); 0 keeps COLOR_WINDOW.
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT DM_GETDEFID = WM_USER + 0;
inline constexpr UINT DM_SETDEFID = WM_USER + 1;
// High word of DM_GETDEFID's answer when there is a default id.
inline constexpr WORD DC_HASDEFID = 0x534B;

// Answers of WM_GETDLGCODE besides those of Window.h.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// The predefined control classes of a template item (ordinal after 0xFFFF).
inline constexpr WORD kDialogClassButton = 0x0080;
inline constexpr WORD kDialogClassEdit = 0x0081;
inline constexpr WORD kDialogClassStatic = 0x0082;
inline constexpr WORD kDialogClassListBox = 0x0083;
inline constexpr WORD kDialogClassScrollBar = 0x0084;
inline constexpr WORD kDialogClassComboBox = 0x0085;
inline constexpr char16_t WC_BUTTONW[] = u"Button";
inline constexpr char16_t WC_STATICW[] = u"Static";

// Button styles, messages, states and notifications.
inline constexpr DWORD BS_PUSHBUTTON = 0x0;
inline constexpr DWORD BS_DEFPUSHBUTTON = 0x1;
inline constexpr DWORD BS_CHECKBOX = 0x2;
inline constexpr DWORD BS_AUTOCHECKBOX = 0x3;
inline constexpr DWORD BS_RADIOBUTTON = 0x4;
inline constexpr DWORD BS_3STATE = 0x5;
inline constexpr DWORD BS_AUTO3STATE = 0x6;
inline constexpr DWORD BS_GROUPBOX = 0x7;
inline constexpr DWORD BS_USERBUTTON = 0x8;
inline constexpr DWORD BS_AUTORADIOBUTTON = 0x9;
inline constexpr DWORD BS_OWNERDRAW = 0xB;
inline constexpr DWORD BS_TYPEMASK = 0xF;
inline constexpr UINT BM_GETCHECK = 0x00F0;
inline constexpr UINT BM_SETCHECK = 0x00F1;
inline constexpr UINT BM_GETSTATE = 0x00F2;
inline constexpr UINT BM_SETSTATE = 0x00F3;
inline constexpr UINT BM_SETSTYLE = 0x00F4;
inline constexpr UINT BM_CLICK = 0x00F5;
inline constexpr UINT BM_SETIMAGE = 0x00F7;
inline constexpr LRESULT BST_UNCHECKED = 0;
inline constexpr LRESULT BST_CHECKED = 1;
inline constexpr LRESULT BST_INDETERMINATE = 2;
inline constexpr LRESULT BST_PUSHED = 4;
inline constexpr LRESULT BST_FOCUS = 8;
inline constexpr WORD BN_CLICKED = 0;
inline constexpr WORD BN_DOUBLECLICKED = 5;

// Static styles.
inline constexpr DWORD SS_LEFT = 0x00;
inline constexpr DWORD SS_CENTER = 0x01;
inline constexpr DWORD SS_RIGHT = 0x02;
inline constexpr DWORD SS_ICON = 0x03;
inline constexpr DWORD SS_USERITEM = 0x0A;
inline constexpr DWORD SS_OWNERDRAW = 0x0D;
inline constexpr DWORD SS_ENHMETAFILE = 0x0F;
inline constexpr DWORD SS_TYPEMASK = 0x1F;
inline constexpr DWORD SS_NOPREFIX = 0x80;
inline constexpr DWORD SS_CENTERIMAGE = 0x200;

// A template taken apart: names are ordinals when `...IsOrdinal`, else
// strings; creation data is kept byte for byte.
struct BwDialogName {
  bool isOrdinal = false;
  WORD ordinal = 0;
  std::u16string text;
};
struct BwDialogItem {
  DWORD helpId = 0;  // DLGTEMPLATEEX only
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  DWORD id = 0;  // 16 bits in a DLGTEMPLATE
  BwDialogName windowClass;
  BwDialogName title;
  std::vector<BYTE> creationData;
};
struct BwDialogTemplate {
  bool extended = false;
  WORD version = 1;  // DLGTEMPLATEEX: dlgVer
  DWORD helpId = 0;
  DWORD style = 0;
  DWORD exStyle = 0;
  short x = 0, y = 0, cx = 0, cy = 0;
  BwDialogName menu;
  BwDialogName windowClass;
  std::u16string title;
  // With DS_SETFONT: the point size, face and (extended) weight, italic,
  // character set.
  WORD pointSize = 0;
  WORD weight = 0;
  BYTE italic = 0;
  BYTE charSet = 0;
  std::u16string face;
  std::vector<BwDialogItem> items;
};

// Takes a template of `size` bytes apart; false when it is cut short (its
// item count or a string passes the end) or malformed. Nothing past `size`
// is read.
bool BwParseDialogTemplate(const void* data, size_t size, BwDialogTemplate* out);
// Writes a template in its own form (extended or not); items 4-byte
// aligned from the start of the block.
std::vector<BYTE> BwWriteDialogTemplate(const BwDialogTemplate& dialog);
// The bytes a template at `data` may occupy when the layer knows its block
// (a loaded resource or a global memory block); SIZE_MAX otherwise.
size_t BwKnownTemplateExtent(const void* data);

// Creates the dialog (hidden unless its style has WS_VISIBLE) with its
// controls, sends WM_SETFONT and WM_INITDIALOG (lParam `param`) and, when
// that answers nonzero, focuses the first tab item. Null when the template
// is refused, a control class is unknown or the dialog is ended during
// WM_INITDIALOG.
HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param);
// Creates the dialog, disables the owner, shows the dialog and runs the
// thread's messages through IsDialogMessageW until EndDialog; answers its
// result, -1 when the dialog could not be made.
INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATEW dialogTemplate, HWND parent,
                                DLGPROC proc, LPARAM param);
// Marks the dialog ended with result; a modal run ends and destroys it, a
// modeless dialog is only hidden. FALSE for a window that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);
// Whether EndDialog was called for the dialog, and with what result.
bool BwDialogEnded(HWND dialog, INT_PTR* result);
// The dialog class's procedure: the dialog procedure first; when it answers
// nonzero that is the answer, else the default handling.
LRESULT DefDlgProcW(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Dialog units to pixels with the dialog's font: x * baseX / 4, y * baseY / 8.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
// MAKELONG(baseX, baseY) of the system font.
LONG GetDialogBaseUnits();
// The next (previous) control of control's group: groups start at a control
// with WS_GROUP; only visible, enabled controls count; wraps round in the
// group.
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int max);
BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text);
UINT IsDlgButtonChecked(HWND dialog, int id);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
