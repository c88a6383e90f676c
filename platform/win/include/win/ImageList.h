// Image lists: rows of same-sized images with optional masks, drawn
// transparently.
#pragma once

#include "win/Gdi.h"

inline constexpr UINT ILC_MASK = 0x0001;
inline constexpr UINT ILC_COLOR = 0x0000;
inline constexpr UINT ILC_COLOR4 = 0x0004;
inline constexpr UINT ILC_COLOR8 = 0x0008;
inline constexpr UINT ILC_COLOR24 = 0x0018;
inline constexpr UINT ILC_COLOR32 = 0x0020;
inline constexpr UINT ILD_NORMAL = 0x0000;
inline constexpr UINT ILD_TRANSPARENT = 0x0001;
inline constexpr UINT ILD_BLEND50 = 0x0004;
inline constexpr UINT ILD_MASK = 0x0010;
// Bits 8 to 11 of a drawing style: the overlay (1 to 15) drawn over the image.
inline constexpr UINT ILD_OVERLAYMASK = 0x0F00;
constexpr UINT INDEXTOOVERLAYMASK(UINT overlay) { return overlay << 8; }
inline constexpr COLORREF CLR_NONE = 0xFFFFFFFF;
inline constexpr COLORREF CLR_DEFAULT = 0xFF000000;

HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// The bitmap is cut into images of the list's width from the left (its width
// must be a multiple of it); mask is a monochrome bitmap whose white pixels
// are transparent (ignored without ILC_MASK). Answers the index of the first
// image added, or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// Pixels of colour key become transparent (and black in the stored image).
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF key);
// ILD_NORMAL fills transparent pixels with the list's background colour
// unless it is CLR_NONE (the default); ILD_TRANSPARENT leaves them; ILD_MASK
// draws the mask (black opaque, white transparent); ILD_BLEND50 mixes
// every drawn pixel half and half with COLOR_HIGHLIGHT.
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);
// As ImageList_Draw, within dx x dy pixels of the image (0: all of it),
// transparent pixels filled with `background` (CLR_DEFAULT: the list's
// own, CLR_NONE: left); with ILD_BLEND50 every drawn pixel is mixed half
// and half with `foreground` (CLR_DEFAULT: COLOR_HIGHLIGHT, CLR_NONE: no
// blend). The overlay the style names (ILD_OVERLAYMASK) is drawn over it.
BOOL ImageList_DrawEx(HIMAGELIST list, int index, HDC hdc, int x, int y, int dx, int dy,
                      COLORREF background, COLORREF foreground, UINT style);
// Makes the image overlay 1 to 15: a drawing style naming that overlay
// (INDEXTOOVERLAYMASK) draws the image over the one drawn, the same way.
// FALSE for another overlay number or an image the list does not have.
BOOL ImageList_SetOverlayImage(HIMAGELIST list, int image, int overlay);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_GetIconSize(HIMAGELIST list, int* cx, int* cy);
COLORREF ImageList_SetBkColor(HIMAGELIST list, COLORREF colour);
// index -1 removes every image.
BOOL ImageList_Remove(HIMAGELIST list, int index);
