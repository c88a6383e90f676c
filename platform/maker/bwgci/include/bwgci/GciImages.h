// Images of the graphics library: pictures of 1, 4, 8 or 24 bits a pixel
// that a caller fills from a device-independent bitmap and draws into a
// rectangle, through a one-bit mask where wanted.
#pragma once

#include <cstdint>

#include "bwgci/GciDraw.h"
#include "win/Gdi.h"

struct GciImage;
using HGCIIMAGE = GciImage*;

// A new image of width x height pixels (1 to 16384 each), all black; null
// for a size or bit count out of range (the library's last error, as
// GciQueryContext with a null context gives, is GCI_ERROR_BAD_ARGUMENT) or
// an image beyond kGciMaxBitmapBytes (GCI_ERROR_NO_MEMORY).
HGCIIMAGE GciNewImage(LONG width, LONG height, int bitCount);
// FALSE for a null or unknown image (freed already, or never made).
BOOL GciDeleteImage(HGCIIMAGE image);

// Copies the pixels of a packed device-independent bitmap into the image:
// the header (BITMAPINFOHEADER, with biClrUsed or 2^bitCount colours
// after it for 1, 4 and 8 bits) must give the image's width, its height
// (rows bottom first for a positive height, top first for a negative one),
// one plane, its bit count and no compression; bits holds the rows, each
// padded to 4 bytes. FALSE (nothing copied) for anything else.
BOOL GciCopyImage(HGCIIMAGE image, const void* bits, const BITMAPINFO* header);

// The colour of an image pixel (its palette colour for 1 to 8 bits);
// CLR_INVALID outside the image or for an unknown image.
COLORREF GciImagePixel(HGCIIMAGE image, LONG x, LONG y);

// Draws the image with its top-left pixel at the rectangle's top-left
// corner, as much as the rectangle (right and bottom outside) holds, inside
// the clip. With a mask (a one-bit image of the image's size) a pixel whose
// mask dot is set (palette index 1) is copied; the others follow the
// background raster operation: GCI_ROP_KEEP keeps the destination,
// GCI_ROP_COPY copies the image there too. Without a mask every pixel is
// copied. FALSE (GCI_ERROR_BAD_ARGUMENT) for another operation, a mask of
// another size or bit count, or an unknown image.
inline constexpr int GCI_ROP_KEEP = 170;
BOOL GciDrawImageRect(HGCI context, const RECT* rect, HGCIIMAGE image, HGCIIMAGE mask,
                      int backgroundRop);
