// Image lists of pictures made of filled rectangles, for tests of code that
// draws icons.
#pragma once

#include <initializer_list>

#include "win/Windows.h"

namespace testsupport {

struct Fill {
  RECT rect;
  COLORREF colour;
};

// A strip of `count` images of size x size pixels, the fills painted over
// it in order (strip coordinates), with the pixels of colour `key` clear.
// The caller destroys the list.
inline HIMAGELIST FilledImageList(int size, int count, COLORREF key,
                                  std::initializer_list<Fill> fills) {
  HDC screen = GetDC(nullptr);
  HBITMAP strip = CreateCompatibleBitmap(screen, size * count, size);
  HDC memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  HGDIOBJ old = SelectObject(memory, strip);
  for (const Fill& f : fills) {
    HBRUSH brush = CreateSolidBrush(f.colour);
    FillRect(memory, &f.rect, brush);
    DeleteObject(brush);
  }
  SelectObject(memory, old);
  DeleteDC(memory);
  HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR24 | ILC_MASK, count, 1);
  ImageList_AddMasked(list, strip, key);
  DeleteObject(strip);
  return list;
}

}  // namespace testsupport
