// System colours and metrics: fixed values (the classic desktop scheme and a
// 1280 x 1024 screen), so that every run draws the same pixels. The colours
// can be changed for the process, as the user changes them on the desktop.
#pragma once

#include "win/Handles.h"

using COLORREF = DWORD;
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) {
  return static_cast<COLORREF>(r | (g << 8) | (b << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }
// The palette-relative form of a colour (high byte 2): on a palette
// display the nearest colour of the selected palette; the colour itself on
// a true-colour one.
constexpr COLORREF PALETTERGB(BYTE r, BYTE g, BYTE b) { return 0x02000000 | RGB(r, g, b); }

inline constexpr int COLOR_SCROLLBAR = 0;
inline constexpr int COLOR_BACKGROUND = 1;
inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_INACTIVECAPTION = 3;
inline constexpr int COLOR_MENU = 4;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWFRAME = 6;
inline constexpr int COLOR_MENUTEXT = 7;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_CAPTIONTEXT = 9;
inline constexpr int COLOR_ACTIVEBORDER = 10;
inline constexpr int COLOR_INACTIVEBORDER = 11;
inline constexpr int COLOR_APPWORKSPACE = 12;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_BTNSHADOW = 16;
inline constexpr int COLOR_GRAYTEXT = 17;
inline constexpr int COLOR_BTNTEXT = 18;
inline constexpr int COLOR_INACTIVECAPTIONTEXT = 19;
inline constexpr int COLOR_BTNHIGHLIGHT = 20;
inline constexpr int COLOR_3DDKSHADOW = 21;
inline constexpr int COLOR_3DLIGHT = 22;
inline constexpr int COLOR_INFOTEXT = 23;
inline constexpr int COLOR_INFOBK = 24;
inline constexpr int COLOR_3DFACE = COLOR_BTNFACE;
inline constexpr int COLOR_3DSHADOW = COLOR_BTNSHADOW;
inline constexpr int COLOR_3DHIGHLIGHT = COLOR_BTNHIGHLIGHT;

// 0 for an index outside the table.
DWORD GetSysColor(int index);
// A stock brush of the colour (never deleted); null outside the table. The
// brush follows its colour when SetSysColors changes it.
HBRUSH GetSysColorBrush(int index);
// Sets count colours, elements[i] to values[i], for the whole process;
// indexes outside the table are passed over. FALSE only for missing
// arrays. The windows are not told (WM_SYSCOLORCHANGE is not sent).
BOOL SetSysColors(int count, const INT* elements, const COLORREF* values);

inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;
inline constexpr int SM_CXVSCROLL = 2;
inline constexpr int SM_CYHSCROLL = 3;
inline constexpr int SM_CYCAPTION = 4;
inline constexpr int SM_CXBORDER = 5;
inline constexpr int SM_CYBORDER = 6;
inline constexpr int SM_CXDLGFRAME = 7;
inline constexpr int SM_CYDLGFRAME = 8;
inline constexpr int SM_CYVTHUMB = 9;
inline constexpr int SM_CXHTHUMB = 10;
inline constexpr int SM_CXICON = 11;
inline constexpr int SM_CYICON = 12;
inline constexpr int SM_CXCURSOR = 13;
inline constexpr int SM_CYCURSOR = 14;
inline constexpr int SM_CYMENU = 15;
inline constexpr int SM_CXFULLSCREEN = 16;
// Nonzero while the mouse buttons are swapped (0 unless set).
inline constexpr int SM_SWAPBUTTON = 23;
inline constexpr int SM_CYFULLSCREEN = 17;
inline constexpr int SM_CYVSCROLL = 20;
inline constexpr int SM_CXHSCROLL = 21;
inline constexpr int SM_CXMIN = 28;
inline constexpr int SM_CYMIN = 29;
inline constexpr int SM_CXSIZE = 30;
inline constexpr int SM_CYSIZE = 31;
inline constexpr int SM_CXFRAME = 32;
inline constexpr int SM_CYFRAME = 33;
inline constexpr int SM_CXDOUBLECLK = 36;
inline constexpr int SM_CYDOUBLECLK = 37;
// Whether the system handles double-byte characters: the layer stands for a
// Japanese system, so TRUE.
inline constexpr int SM_DBCSENABLED = 42;
inline constexpr int SM_CXEDGE = 45;
inline constexpr int SM_CYEDGE = 46;
inline constexpr int SM_CXSMICON = 49;
inline constexpr int SM_CYSMICON = 50;
inline constexpr int SM_CXDRAG = 68;
inline constexpr int SM_CYDRAG = 69;
inline constexpr int SM_MOUSEWHEELPRESENT = 75;
inline constexpr int SM_CXVIRTUALSCREEN = 78;
inline constexpr int SM_CYVIRTUALSCREEN = 79;

// 0 for an index outside the table.
int GetSystemMetrics(int index);
// Test helper: answers value for index from now on in this process, as a
// user's changed desktop metrics would (a scroll-bar height of 17, say);
// BwResetSystemMetrics puts every metric back.
void BwSetSystemMetric(int index, int value);
void BwResetSystemMetrics();

inline constexpr UINT SPI_GETICONTITLELOGFONT = 0x001F;
inline constexpr UINT SPI_GETWORKAREA = 0x0030;
inline constexpr UINT SPI_GETWHEELSCROLLLINES = 0x0068;
inline constexpr UINT SPI_SETWHEELSCROLLLINES = 0x0069;
// The wheel setting that scrolls a page per notch.
inline constexpr UINT WHEEL_PAGESCROLL = 0xFFFFFFFF;
// SPI_GETWORKAREA (a RECT: the screen less a 30-pixel task bar at the
// bottom), SPI_GETWHEELSCROLLLINES (a UINT: 3 until SPI_SETWHEELSCROLLLINES
// sets param for the process), SPI_GETICONTITLELOGFONT (a LOGFONTW: the
// icon titles' font, 9 points of the Japanese UI Gothic face); FALSE for
// other actions.
BOOL SystemParametersInfoW(UINT action, UINT param, LPVOID out, UINT winIni);
// The same answers, but the icon-title font, whose 8-bit record this layer
// does not make, is refused (FALSE).
BOOL SystemParametersInfoA(UINT action, UINT param, LPVOID out, UINT winIni);
