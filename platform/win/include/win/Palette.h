// Logical palettes and the screen's system palette.
//
// The screen is true colour unless a test makes it a palette device
// (BwSetPaletteDisplay): then every DC but a printer's reports RC_PALETTE,
// 256 palette entries and the 20 reserved static colours, and realising a
// palette lays its colours into the system palette's 236 free entries.
// Pixels stay true colour either way: what is drawn keeps its exact colours,
// as if the palette realised last held them.
#pragma once

#include "win/Gdi.h"

struct PALETTEENTRY {
  BYTE peRed;
  BYTE peGreen;
  BYTE peBlue;
  BYTE peFlags;  // PC_RESERVED, PC_EXPLICIT, PC_NOCOLLAPSE or 0
};
struct LOGPALETTE {
  WORD palVersion;  // 0x300
  WORD palNumEntries;
  PALETTEENTRY palPalEntry[1];
};
inline constexpr WORD kLogPaletteVersion = 0x300;
inline constexpr BYTE PC_RESERVED = 0x01;
inline constexpr BYTE PC_EXPLICIT = 0x02;
inline constexpr BYTE PC_NOCOLLAPSE = 0x04;

// GetStockObject: the 20 static colours (the system palette's entries 0-9
// and 246-255), the palette of every new DC.
inline constexpr int DEFAULT_PALETTE = 15;
// GetObjectType's kind of a palette; GetObjectW gives its entry count (a
// WORD).
inline constexpr UINT OBJ_PAL = 12;
inline constexpr int SIZEPALETTE = 104;
inline constexpr int NUMRESERVED = 106;

// palNumEntries from 1 to 1024 entries, version 0x300; null otherwise
// (ERROR_INVALID_PARAMETER).
HPALETTE CreatePalette(const LOGPALETTE* palette);
// 256 entries: the 20 static colours at 0-9 and 246-255, between them the
// 6 x 6 x 6 colour cube of the levels 0, 51, 102, 153, 204 and 255 (red
// slowest) and 20 grey steps (12 to 240 by 12). hdc may be null.
HPALETTE CreateHalftonePalette(HDC hdc);
// Selects palette into hdc and answers the one it held; with background
// TRUE a later RealizePalette only takes free entries. Null for a bad DC or
// palette. A palette selected into a DC is not deleted (DeleteObject FALSE).
HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL background);
// Lays the DC's palette into the system palette and answers how many of its
// entries took an entry there that held another colour: in the foreground
// the free entries 10-245 are given to the palette's colours (static
// colours and repeats take none), in the background only free entries not
// yet taken. 0 on a screen that is no palette device or for the default
// palette; GDI_ERROR for a bad DC. A foreground realisation through a
// window's DC that changed entries is announced to every top-level window
// (WM_PALETTECHANGED, wParam the window) before the call returns; a window
// that becomes the active one on a palette device is sent
// WM_QUERYNEWPALETTE after its WM_ACTIVATE.
UINT RealizePalette(HDC hdc);
// Copies count entries from start; with entries null answers the number of
// entries. 0 for a bad palette or a start past its end.
UINT GetPaletteEntries(HPALETTE palette, UINT start, UINT count, PALETTEENTRY* entries);
// The index of the entry nearest to colour (least sum of squared
// differences, the first of equals); CLR_INVALID for a bad palette.
UINT GetNearestPaletteIndex(HPALETTE palette, COLORREF colour);
// The system palette's entries; 0 on a screen that is no palette device.
UINT GetSystemPaletteEntries(HDC hdc, UINT start, UINT count, PALETTEENTRY* entries);

// A test makes the screen a palette device, or true colour again; either
// puts the system palette back to the static colours alone.
void BwSetPaletteDisplay(bool palette);
bool BwIsPaletteDisplay();
