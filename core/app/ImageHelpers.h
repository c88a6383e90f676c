// Bitmaps made from packed device-independent images (a BITMAPINFOHEADER,
// its colour table of PaletteBytes bytes, then the pixel rows), as the
// framework's image controls show them.
#pragma once

#include "win/Gdi.h"
#include "win/WinTypes.h"

namespace core {

// The size an image is shown at: width and height when both are above 0,
// fitted inside them at the image's proportions when keepAspect is set;
// else the image's own size.
SIZE ImageTargetSize(LONG imageWidth, LONG imageHeight, int width, int height, bool keepAspect);

// A bitmap of the image's own size and bit count (at most 24 bits per
// pixel) holding its pixels. Null for a null image, when the target size
// has a side of 1 or less, or when the bitmap cannot be made.
HBITMAP CreateBitmapFromImage(const BITMAPINFOHEADER* image, int width, int height,
                              bool keepAspect);

// Modes of CreateMaskedBitmap: the mask (the left picture) or any other
// value for the picture itself (the right one).
inline constexpr int kMaskedBitmapMask = 1;

// The image holds two pictures side by side; the target size is taken from
// half the image. The bitmap of the target size shows the whole image
// stretched to twice its width, moved so that the chosen half fills it:
// the mask as a 1-bit picture whose colour table is white, then black, the
// picture at the image's bit count (at most 24). Null as for
// CreateBitmapFromImage.
HBITMAP CreateMaskedBitmap(const BITMAPINFOHEADER* image, int width, int height, bool keepAspect,
                           int mode);

}  // namespace core
