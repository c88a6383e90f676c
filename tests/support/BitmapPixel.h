// The colour of a bitmap's pixel, read through a memory device context, for
// tests of controls that hold bitmaps.
#pragma once

#include "win/Gdi.h"
#include "win/Windows.h"

namespace testsupport {

// CLR_INVALID for a null bitmap.
inline COLORREF BitmapPixel(HBITMAP bitmap, int x = 0, int y = 0) {
  if (!bitmap) return CLR_INVALID;
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ kept = SelectObject(dc, bitmap);
  const COLORREF colour = GetPixel(dc, x, y);
  SelectObject(dc, kept);
  DeleteDC(dc);
  return colour;
}

}  // namespace testsupport
