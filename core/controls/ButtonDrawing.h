// The drawing routines the picture buttons, the picture option button,
// the pop-up menu button and the bitmap labels share: button frames, the
// checked face's dither and bitmaps drawn plainly, masked, embossed or on
// the dither.
#pragma once

#include <cstddef>

#include "win/Gdi.h"
#include "win/Palette.h"

// A ring one pixel wide just inside the rectangle: top and left in one
// system colour, bottom and right in another.
void DrawRing(HDC dc, const RECT& rect, int topLeft, int bottomRight);

// DrawButtonFrame and DrawTextButtonFrame flags.
inline constexpr UINT kFrameShrink = 0x01;
inline constexpr UINT kFrameDefault = 0x02;
inline constexpr UINT kFramePushed = 0x04;
inline constexpr UINT kFrameChecked = 0x08;
inline constexpr UINT kFrameNoFill = 0x10;

// Fills the rectangle with the face colour (unless kFrameNoFill) and draws
// two rings inward: raised, or sunken with kFramePushed or kFrameChecked.
// kFrameShrink leaves the rectangle at the interior (2 pixels in).
void DrawButtonFrame(HDC dc, RECT* rect, UINT flags);
// The text button's frame: the face (the highlight colour when checked),
// a dark ring for the default button, then one shadow ring for a pushed
// default button or two rings, sunken when pushed or checked. Each ring
// moves the rectangle in by a pixel under kFrameShrink.
void DrawTextButtonFrame(HDC dc, RECT* rect, UINT flags);

// Fills the rectangle with the halftone checkerboard: the first colour at
// the device context's origin and wherever x + y is even, the second
// elsewhere. (The checked face behind a face-aware bitmap is the dither
// bitmap's: rows 0xAA and 0x55 in turn, bit 7 leftmost, the face colour on
// the 0 bits and the highlight on the 1 bits.)
void FillCheckedDither(HDC dc, const RECT& rect, COLORREF first, COLORREF second);

// The window's text centred on one line in the rectangle, in the window's
// font: the button text colour, or when disabled grey over a highlight
// copy a pixel down and right.
void DrawButtonCaption(HDC dc, HWND hwnd, const RECT& inside, bool enabled);

// DrawButtonBitmap flags.
inline constexpr UINT kBitmapStretch = 0x01;
inline constexpr UINT kBitmapCentre = 0x04;
inline constexpr UINT kBitmapMasked = 0x08;
inline constexpr UINT kBitmapFaceAware = 0x10;
inline constexpr UINT kBitmapEmbossed = 0x20;
inline constexpr UINT kBitmapCheckedFace = 0x40;
inline constexpr UINT kBitmapBackgroundPalette = 0x80;

// Draws the bitmap into the rectangle: stretched to it, centred or at its
// top-left corner. Masked: the left half is an AND mask, the right half
// the picture. Face-aware: drawn alone, or embossed (the highlight colour
// a pixel down and right of the shadow colour wherever the bitmap is not
// face or highlight), or on the dither (face-coloured pixels show it).
void DrawButtonBitmap(HDC dc, const RECT& rect, HBITMAP bitmap, UINT flags);

// A logical palette of the colour table of the packed DIB of size bytes;
// null without a table or for a block that does not hold what its header
// says (PackedImage.h).
HPALETTE CreateDibPalette(const BITMAPINFO* packed, size_t size);
// Draws the packed DIB of size bytes into the rectangle as DrawButtonBitmap
// places a bitmap, with the palette selected (as a background palette with
// kBitmapBackgroundPalette) and realised. The rows are read where the
// block's layout puts them (after the colour masks of a BI_BITFIELDS
// image); a block that does not hold what its header says draws nothing.
void DrawPackedDib(HDC dc, const RECT& rect, const BITMAPINFO* packed, size_t size,
                   HPALETTE palette, UINT flags);
