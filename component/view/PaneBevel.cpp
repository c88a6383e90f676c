/*
 * Each call makes its own brush or pen and deletes it; the pen is first deselected, as GDI needs
 * before deletion.
 */
#include "view/PaneBevel.h"

void FillPaneRect(HDC dc, const RECT& rect, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

void DrawPaneLine(HDC dc, int x1, int y1, int x2, int y2, COLORREF colour, int style) {
  HPEN pen = CreatePen(style, 1, colour);
  HGDIOBJ old = SelectObject(dc, pen);
  MoveToEx(dc, x1, y1, nullptr);
  LineTo(dc, x2, y2);
  SelectObject(dc, old);
  DeleteObject(pen);
}
