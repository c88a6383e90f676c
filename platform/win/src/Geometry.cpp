/*
 * Rectangle arithmetic on half-open rectangles: left and top lie inside, right and bottom outside,
 * so a width or height of zero or less means empty. No state is kept, and a null pointer gives
 * FALSE, except in IsRectEmpty, which counts null as empty. The combining functions finish reading
 * their inputs before writing out, so out may be one of them.
 */
#include "win/Geometry.h"

#include <algorithm>

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
  if (!rect) return FALSE;
  *rect = RECT{left, top, right, bottom};
  return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT to, const RECT* from) {
  if (!to || !from) return FALSE;
  *to = *from;
  return TRUE;
}

BOOL IsRectEmpty(const RECT* rect) {
  return !rect || rect->right <= rect->left || rect->bottom <= rect->top;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
  if (!a || !b) return FALSE;
  return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}

BOOL PtInRect(const RECT* rect, POINT p) {
  return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left += dx;
  rect->right += dx;
  rect->top += dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL InflateRect(LPRECT rect, int dx, int dy) {
  if (!rect) return FALSE;
  rect->left -= dx;
  rect->right += dx;
  rect->top -= dy;
  rect->bottom += dy;
  return TRUE;
}

BOOL IntersectRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  // Inputs that are apart or only touch give crossed or equal edges: spans 0 to 5 and 8 to 9 give
  // left 8, right 5.
  if (IsRectEmpty(&r)) {
    SetRectEmpty(out);
    return FALSE;
  }
  *out = r;
  return TRUE;
}

BOOL UnionRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  // An empty input adds nothing, wherever its coordinates lie.
  if (IsRectEmpty(a)) return IsRectEmpty(b) ? (SetRectEmpty(out), FALSE) : (*out = *b, TRUE);
  if (IsRectEmpty(b)) return *out = *a, TRUE;
  *out = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return TRUE;
}

BOOL SubtractRect(LPRECT out, const RECT* a, const RECT* b) {
  if (!out || !a || !b) return FALSE;
  RECT r = *a;
  RECT cut;
  if (IntersectRect(&cut, a, b)) {
    bool fullWidth = cut.left <= a->left && cut.right >= a->right;
    bool fullHeight = cut.top <= a->top && cut.bottom >= a->bottom;
    if (fullWidth && fullHeight) {
      SetRectEmpty(out);
      return FALSE;
    }
    // Only a strip across a whole side leaves a rectangle: 0,0,10,10 minus 6,0,20,10 leaves
    // 0,0,6,10. A corner or middle overlap leaves a unchanged.
    if (fullWidth && cut.top <= a->top)
      r.top = cut.bottom;
    else if (fullWidth && cut.bottom >= a->bottom)
      r.bottom = cut.top;
    else if (fullHeight && cut.left <= a->left)
      r.left = cut.right;
    else if (fullHeight && cut.right >= a->right)
      r.right = cut.left;
  }
  *out = r;
  return !IsRectEmpty(&r);
}
